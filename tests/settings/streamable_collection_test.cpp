// Named collections: finding items by name without case, deleting, removing and moving them
// together with their registry subkeys, display names and item assignment.
#include "settings/streamable_collection.h"

#include "platform/registry/registry.h"
#include "routines/registry_helpers.h"
#include "settings/upload_profiles.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"
#include "support/test_env.h"
#include "support/texts.h"

#include <gtest/gtest.h>

namespace {

// Checks TStreamableCollection through upload-profile containers. It covers lookup by name
// ignoring case, free numbered names, name lists with their objects, display names of unnamed
// items, and Assign between items. Delete, Remove and Move are checked on the in-memory collection
// and on the subkeys under the profiles key. CollectionNames reads the names held in memory, and
// StoredNames reads the subkeys that exist in the registry. Each test that uses the registry runs
// in a TRegistryScope and reloads it before checking what a restart would see.
const QString StoredProfilesKey = InternetRegKey + "Profiles";

// Returns names without their objects (false), in collection order, as a list gtest can compare.
QStringList CollectionNames(const TStreamableCollection& Collection)
{
    TStringList names;
    Collection.GetItemNames(names, false);
    return Lines(names);
}

QStringList StoredNames()
{
    TRegistry registry;
    TStringList names;
    // OpenKey may not create the key, so a missing profiles key gives an empty list.
    if (registry.OpenKey(StoredProfilesKey, false))
        registry.GetKeyNames(names);
    return Lines(names);
}

void AddProfiles(TUploadProfileContainer& Container, const QStringList& Names)
{
    for (const QString& name : Names)
        Container.Add()->ItemName = name;
}

} // namespace

TEST(StreamableCollection, FindsItemsByNameWithoutCase)
{
    TUploadProfileContainer container;
    TUploadProfileCollection& profiles = *container.Profiles();
    EXPECT_EQ(profiles.IndexOfName("Home"), -1);
    AddProfiles(container, {"Work", "Home", "home", "Ärger"});
    // "Home" and "home" are both present, and the lookup gives the first of them, at index 1.
    EXPECT_EQ(profiles.IndexOfName("HOME"), 1);
    // Ignoring case also covers non-ASCII letters such as Ä and ä.
    EXPECT_EQ(profiles.IndexOfName("äRGER"), 3);
    // Only a whole name matches. A prefix does not.
    EXPECT_EQ(profiles.IndexOfName("Hom"), -1);
    EXPECT_EQ(profiles.FindItem("work"), profiles.GetItem(0));
    EXPECT_EQ(profiles.FindItem("none"), nullptr);
    EXPECT_EQ(profiles.GetItemSafe(3), profiles.GetItem(3));
    // GetItemSafe gives nullptr for an index below 0 or at Count, here 4.
    EXPECT_EQ(profiles.GetItemSafe(-1), nullptr);
    EXPECT_EQ(profiles.GetItemSafe(4), nullptr);

    // A name is free when no item has it in any case; otherwise the first free numbered one.
    EXPECT_EQ(profiles.FreeItemName("Other"), "Other");
    // The numbered name keeps the case it was asked for.
    EXPECT_EQ(profiles.FreeItemName("WORK"), "WORK-2");
    container.Add()->ItemName = "work-2";
    // "work-2" takes "-2" ignoring case, so the next free number is 3.
    EXPECT_EQ(profiles.FreeItemName("Work"), "Work-3");
}

TEST(StreamableCollection, ListsItemNamesWithTheirItems)
{
    TUploadProfileContainer container;
    AddProfiles(container, {"b", "", "a"});
    TStringList list;
    // This stale line must be gone after the fill.
    list.Add("stale");
    int changes = 0;
    list.OnChange = [&](TObject*) { ++changes; };
    container.Profiles()->GetItemNames(list, true);
    EXPECT_EQ(Lines(list), (QStringList{"b", "", "a"}));
    EXPECT_EQ(list.Objects(2), container.GetProfile(2));
    // One change notice covers the whole fill, not one per name.
    EXPECT_EQ(changes, 1);
    container.Profiles()->GetItemNames(list, false);
    // With false, no objects are attached, and the ones from the last fill are gone.
    EXPECT_EQ(list.Objects(0), nullptr);
}

TEST(StreamableCollection, UnnamedItemsShowTheirClassName)
{
    TUploadProfileContainer container;
    TUploadProfileItem* item = container.Add();
    // An item without a name shows its class name.
    EXPECT_EQ(item->GetDisplayName(), "TUploadProfileItem");
    item->ItemName = "Home";
    EXPECT_EQ(item->GetDisplayName(), "Home");
}

TEST(StreamableCollection, DeletingRemovesTheSubkeyAtOnce)
{
    TRegistryScope scope;
    {
        TUploadProfileContainer container(nullptr, skRegistry, InternetRegKey);
        // The empty name is stored under the class name. "Bad\\Name" gets no subkey in the listing
        // below.
        AddProfiles(container, {"Home", "Work", "", "Bad\\Name"});
        container.Save();
        EXPECT_EQ(StoredNames(), (QStringList{"Home", "TUploadProfileItem", "Work"}));

        TUploadProfileCollection& profiles = *container.Profiles();
        // Indices of -1 and Count are ignored, and all four items stay.
        profiles.Delete(-1);
        profiles.Delete(profiles.Count());
        EXPECT_EQ(profiles.Count(), 4);

        // The subkey goes at the moment of deletion, before any save.
        profiles.Delete(profiles.IndexOfName("HOME"));
        EXPECT_EQ(StoredNames(), (QStringList{"TUploadProfileItem", "Work"})); // before any save
        // The unnamed item lies under its class name; a name that cannot be a key touches nothing.
        profiles.Delete(1);
        profiles.Delete(1);
        EXPECT_EQ(StoredNames(), (QStringList{"Work"}));

        TUploadProfileContainer other;
        other.Add()->ItemName = "Work";
        // This item belongs to another collection. Its name matches "Work", but neither the item
        // nor the subkey here is removed.
        profiles.Remove(other.GetProfile(0)); // not in this collection
        profiles.Remove(nullptr);
        EXPECT_EQ(CollectionNames(profiles), (QStringList{"Work"}));
        EXPECT_EQ(StoredNames(), (QStringList{"Work"}));
        profiles.Remove(profiles.GetItem(0));
        EXPECT_EQ(profiles.Count(), 0);
        EXPECT_EQ(StoredNames(), QStringList());
        // AutoSave is turned off so that destroying the emptied container writes nothing back.
        container.AutoSave = false;
    }
    scope.Reload();
    EXPECT_EQ(StoredNames(), QStringList());
}

TEST(StreamableCollection, DeletingFromAFileOrKeylessContainerTouchesNoKey)
{
    TRegistryScope scope;
    {
        TUploadProfileContainer stored(nullptr, skRegistry, InternetRegKey);
        AddProfiles(stored, {"Home"});
    }
    const QString file = testRunFolder() + "/profiles.cfg";
    // A file-stored container and a keyless one have no registry subkeys, so deleting from them
    // must leave the registry's Home alone.
    TUploadProfileContainer inFile(nullptr, skFile, file);
    AddProfiles(inFile, {"Home"});
    inFile.Profiles()->Delete(0);
    TUploadProfileContainer keyless;
    AddProfiles(keyless, {"Home"});
    keyless.Profiles()->Delete(0);
    // Only Home, saved by the first container when it was destroyed, is in the registry.
    EXPECT_EQ(StoredNames(), QStringList{"Home"});
}

TEST(StreamableCollection, MovedItemsKeepTheirSubkeys)
{
    TRegistryScope scope;
    {
        TUploadProfileContainer container(nullptr, skRegistry, InternetRegKey);
        AddProfiles(container, {"a", "b", "c"});
        for (int i = 0; i < 3; ++i)
            container.GetProfile(i)->HostName = "host-" + container.GetProfile(i)->ItemName;
        TUploadProfileCollection& profiles = *container.Profiles();
        profiles.Move(0, 2);
        EXPECT_EQ(CollectionNames(profiles), (QStringList{"b", "c", "a"}));
        // From b, c, a: Move(2, 0) gives a, b, c, and then Move(1, 0) gives b, a, c.
        profiles.Move(2, 0);
        profiles.Move(1, 0);
        EXPECT_EQ(CollectionNames(profiles), (QStringList{"b", "a", "c"}));
        // Moves from or to 3, or from -1, lie outside the three items and change nothing.
        profiles.Move(3, 0);
        profiles.Move(0, 3);
        profiles.Move(-1, 0);
        EXPECT_EQ(CollectionNames(profiles), (QStringList{"b", "a", "c"}));
    }
    scope.Reload();
    TUploadProfileContainer container(nullptr, skRegistry, InternetRegKey);
    ASSERT_EQ(container.Profiles()->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(container.GetProfile(i)->HostName, "host-" + container.GetProfile(i)->ItemName);
}

TEST(StreamableCollection, ItemAssignment)
{
    TUploadProfileContainer container;
    TUploadProfileItem* source = container.Add();
    source->ItemName = "Home";
    source->HostName = "ftp.example.org";
    TUploadProfileItem* target = container.Add();
    target->Assign(source);
    EXPECT_EQ(target->ItemName, "Home");
    EXPECT_EQ(target->HostName, "ftp.example.org");

    // Between items of different classes only the name goes across.
    TStreamableCollection plain(nullptr, ItemClassOf<TStreamableCollectionItem>());
    auto* item = static_cast<TStreamableCollectionItem*>(plain.Add());
    item->ItemName = "Work";
    // Only the name changes. The base item has no HostName to give.
    target->Assign(item);
    EXPECT_EQ(target->ItemName, "Work");
    EXPECT_EQ(target->HostName, "ftp.example.org");
    // The other way round, the base item takes only the name from the profile.
    item->Assign(source);
    EXPECT_EQ(item->ItemName, "Home");

    TStringList other;
    // An object that is not a collection item throws EConvertError.
    EXPECT_THROW(target->Assign(&other), EConvertError);
    try {
        target->Assign(nullptr);
        FAIL() << "no exception";
    } catch (const EConvertError& e) {
        // The message names the target's class.
        EXPECT_EQ(e.Message, "Cannot assign a nil to a TUploadProfileItem");
    }
}
