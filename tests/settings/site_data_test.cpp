// Server profiles, firewall entries and bookmarks: their stored text, defaults, round trips,
// renaming and reloading, assignment with its change notice, and stored passwords.
#include "settings/bookmarks.h"
#include "settings/firewalls.h"
#include "settings/upload_profiles.h"

#include "platform/registry/hive_store.h"
#include "platform/registry/reg_ini_file.h"
#include "platform/registry/registry.h"
#include "platform/system/name_encoding.h"
#include "published_values.h"
#include "settings/app_settings.h"
#include "routines/password_scrambling.h"
#include "routines/registry_helpers.h"
#include "support/qt_printers.h"
#include "support/random_cases.h"
#include "support/registry_scope.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <random>

using namespace win;

namespace {

// Checks that upload profiles, firewall entries and bookmarks keep their values through the
// registry. It covers the exact text they and the main settings write, the defaults of new items,
// full round trips, renames and deletes reaching the stored subkeys, loaded values replacing
// defaults, and passwords with awkward bytes. Each stored test runs inside a TRegistryScope and
// calls Reload between writing and reading, so the checks see what was stored rather than what a
// live container still holds. Containers are mostly built in an inner block so that destroying
// them writes their items before the reload. Two helpers list names: ContainerNames reads what is
// held in memory, and StoredKeyNames reads what the registry holds.
const QString SiteProfilesKey = InternetRegKey + "Profiles\\";

// Returns item names in collection order without their objects (false) and turns them into a
// QStringList, so gtest can compare and print them.
QStringList ContainerNames(const TCollectionContainer& Container)
{
    TStringList names;
    Container.Collection()->GetItemNames(names, false);
    return Lines(names);
}

// Lists the subkeys under Key. OpenKey is not allowed to create the key, so a key that is missing
// gives an empty list and a missing key can be checked for.
QStringList StoredKeyNames(const QString& Key)
{
    TRegistry registry;
    TStringList names;
    if (registry.OpenKey(Key, false))
        registry.GetKeyNames(names);
    return Lines(names);
}

// Saves a container whose one item has a value of its own in every property, then loads it into
// a fresh container and compares.
template <class Container> void ExpectRoundTrip(TRegistryScope& Scope, const QString& Key, int Seed)
{
    // This is filled inside the inner block. The first container is destroyed there, which saves
    // it, before the reload reads the key back.
    QVariantMap saved;
    {
        Container container(nullptr, skRegistry, Key);
        // Add returns the collection's base item type. Each of the three containers holds a
        // subclass of TStreamableCollectionItem, so the cast is what SetDistinctValues and
        // PublishedValues need.
        auto* item = static_cast<TStreamableCollectionItem*>(container.Collection()->Add());
        // The seed keeps the values apart from those of other items. With seed 100 the stored text
        // below shows strings such as "100 Comment" and integers such as 106 and -120.
        SetDistinctValues(*item, Seed);
        // The snapshot is taken while the item is still alive, because the container that owns it
        // is destroyed at the end of the block.
        saved = PublishedValues(*item);
    }
    Scope.Reload();
    Container container(nullptr, skRegistry, Key);
    // An ASSERT, so the test stops before Items(0) would be read from an empty collection.
    ASSERT_EQ(container.Collection()->Count(), 1);
    EXPECT_EQ(PublishedValues(*container.Collection()->Items(0)), saved);
}

} // namespace

TEST(SiteData, StoredTextOfSettingsProfileFirewallAndBookmark)
{
    TRegistryScope scope;
    {
        TFtpAppSettings settings(nullptr, MainFormRegKey);
        SetDistinctValues(settings, 0);
        // This is set after SetDistinctValues so it replaces the seeded value. The expected text
        // holds only "ftp.log", without the folder.
        settings.SetLogFileName("C:\\Logs\\ftp.log");
        TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
        TUploadProfileItem* profile = profiles.Add();
        SetDistinctValues(*profile, 100);
        profile->ItemName = "Home";
        // The stored form of the password appears below as a hex(1) value, not as a quoted string
        // like the other properties.
        profile->Password = PasswordToStore("secret");
        TFirewallContainer firewalls(nullptr, skRegistry, InternetRegKey);
        TFirewallItem* firewall = firewalls.Add();
        SetDistinctValues(*firewall, 200);
        firewall->ItemName = "Default";
        TBookmarkContainer bookmarks(nullptr, skRegistry, ProductRegKey);
        TBookmarkItem* bookmark = bookmarks.Add();
        SetDistinctValues(*bookmark, 300);
        bookmark->ItemName = "BookmarkAAAAAAAAAAA";
    }
    // The containers and settings were destroyed at the block's end, and reloading makes FileText
    // show what they wrote.
    scope.Reload();
    // Keys appear parent before child, and each key's values are in the item's property order with
    // ItemName first. Booleans are written as 1 or 0, and the last line is the end marker that the
    // header line describes.
    EXPECT_EQ(scope.FileText(), QByteArray(R"(REGEDIT4
; The settings end with the line "; End of settings"; without it the file was cut short.

[HKEY_CURRENT_USER\Software]

[HKEY_CURRENT_USER\Software\Tarnwick Software]

[HKEY_CURRENT_USER\Software\Tarnwick Software\Halyard FTP 5]

[HKEY_CURRENT_USER\Software\Tarnwick Software\Halyard FTP 5\Bookmarks]

[HKEY_CURRENT_USER\Software\Tarnwick Software\Halyard FTP 5\Bookmarks\BookmarkAAAAAAAAAAA]
"ItemName"="BookmarkAAAAAAAAAAA"
"BookmarkType"="302"
"Comment"="300 Comment"
"DateCreated"="300 DateCreated"
"DateLastAccessed"="300 DateLastAccessed"
"DateModified"="300 DateModified"
"Folder"="300 Folder"
"Host"="300 Host"

[HKEY_CURRENT_USER\Software\Tarnwick Software\Halyard FTP 5\Main Form]
"Left"="1"
"Top"="2"
"Height"="-3"
"Width"="4"
"ConnectAtStart"="1"
"CurrentServer"="0 CurrentServer"
"EmailAddress"="0 EmailAddress"
"HTMLUpperCase"="1"
"LogFileName"="ftp.log"
"LogSave"="1"
"LvMyComputerRowSelect"="1"
"LvMyComputerGrid"="1"
"LvMyComputerViewStyle"="-15"
"LvMyComputerHeaderSortColumn"="16"
"LvMyComputerHeaderSortDirection"="17"
"LvRemoteRowSelect"="1"
"LvRemoteGrid"="1"
"LvRemoteViewStyle"="20"
"LvRemoteHeaderSortColumn"="-21"
"LvRemoteHeaderSortDirection"="22"
"KeepConnectionAlive"="1"
"KeepConnectionInterval"="-24"
"OverwritePrompt"="1"
"PlaySounds"="1"
"PrintPreviewEnabled"="1"
"SoundBitField"="28"
"SoundConnect"="0 SoundConnect"
"SoundCompleted"="0 SoundCompleted"
"SoundError"="0 SoundError"
"SoundGet"="0 SoundGet"
"SoundPut"="0 SoundPut"
"SplitViewMyComputerPos"="34"
"SplitViewRemotePos"="35"
"SplitHrzPos"="-36"
"SplitVertPos"="37"
"SelectedInfoTab"="38"
"SelectedMainTab"="-39"
"TransferMode"="40"
"ViewLog"="1"
"ViewMyComputer"="1"
"ViewMyComputerMni"="1"
"ViewTrees"="1"
"ViewTreesMni"="1"
"WindowState"="46"
"ZipSaveFolder"="0 ZipSaveFolder"

[HKEY_CURRENT_USER\Software\Tarnwick Software\Halyard FTP 5\Main Form\EditFileFilters]
"EditFileFilters0"=".b7"
"EditFileFilters1"=".a7"

[HKEY_CURRENT_USER\Software\Tarnwick Software\Halyard FTP 5\Main Form\Extensions]
"Extensions0"=".a9"
"Extensions1"=".b9"

[HKEY_CURRENT_USER\Software\Tarnwick Software\Internet]

[HKEY_CURRENT_USER\Software\Tarnwick Software\Internet\Firewalls]

[HKEY_CURRENT_USER\Software\Tarnwick Software\Internet\Firewalls\Default]
"ItemName"="Default"
"Comment"="200 Comment"
"FirewallType"="203"
"ProxyServer"="200 ProxyServer"
"SavePassword"="1"
"Shared"="0"
"SocksPassword"="200 SocksPassword"
"SocksPort"="200 SocksPort"
"SocksServer"="200 SocksServer"
"SocksUserCode"="200 SocksUserCode"

[HKEY_CURRENT_USER\Software\Tarnwick Software\Internet\Profiles]

[HKEY_CURRENT_USER\Software\Tarnwick Software\Internet\Profiles\Home]
"ItemName"="Home"
"Account"="100 Account"
"AccountSave"="1"
"Anonymous"="1"
"Comment"="100 Comment"
"ConnectionRetries"="106"
"Firewall"="100 Firewall"
"HostDirName"="100 HostDirName"
"HostName"="100 HostName"
"HostType"="110"
"LocalDirName"="100 LocalDirName"
"LocalFileFilter"="100 LocalFileFilter"
"PassiveMode"="1"
"Password"=hex(1):5e,00,5a,00,58,00,de,00,05,00,ec,00,00,00
"Port"="100 Port"
"RemoteFileFilter"="100 RemoteFileFilter"
"SavePassword"="1"
"Shared"="0"
"TimeOffset"="119"
"Timeout"="-120"
"TransferMode"="121"
"Username"="100 Username"

; End of settings
)"));
}

TEST(SiteData, NewItemsHaveTheirDefaults)
{
    // No TRegistryScope is used here. The containers are built without store arguments, so the
    // items carry only their class defaults.
    TUploadProfileContainer profiles;
    const TUploadProfileItem* profile = profiles.Add();
    EXPECT_EQ(profile->Port, "21");
    EXPECT_EQ(profile->Timeout, 60);
    EXPECT_TRUE(profile->Shared);
    EXPECT_FALSE(profile->PassiveMode);
    EXPECT_EQ(profile->TransferMode, 0);
    EXPECT_EQ(profile->ItemName, "");
    TFirewallContainer firewalls;
    const TFirewallItem* firewall = firewalls.Add();
    // The firewall type starts at -1, unlike the profile's transfer mode and the bookmark type,
    // which start at 0.
    EXPECT_EQ(firewall->FirewallType, -1);
    EXPECT_TRUE(firewall->Shared);
    EXPECT_FALSE(firewall->SavePassword);
    TBookmarkContainer bookmarks;
    EXPECT_EQ(bookmarks.Add()->BookmarkType, 0);
}

TEST(SiteData, EveryPropertyComesBack)
{
    TRegistryScope scope;
    ExpectRoundTrip<TUploadProfileContainer>(scope, InternetRegKey, 10);
    // Profiles and firewalls share InternetRegKey but land in separate Profiles and Firewalls
    // subkeys, as the stored text above shows, so the two round trips do not meet.
    ExpectRoundTrip<TFirewallContainer>(scope, InternetRegKey, 20);
    ExpectRoundTrip<TBookmarkContainer>(scope, ProductRegKey, 30);
}

TEST(SiteData, LoadingOverwritesTheDefaultsInTheRegistrysOrder)
{
    TRegistryScope scope;
    // Each section written through this TRegIniFile becomes one profile subkey with its values.
    TRegIniFile ini(SiteProfilesKey);
    // The names are written in the order b, C, a. Loading yields a, b, C, which is the registry's
    // order ignoring case, not the writing order.
    for (const QString& name : QStringList{"b", "C", "a"})
        ini.WriteString(name, "ItemName", name);
    // Only C gets a port, so A's empty port shows whether a loaded item keeps any default.
    ini.WriteString("C", "Port", "2121");
    // The key is closed before the container opens the same key to load it.
    ini.CloseKey();

    TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
    EXPECT_EQ(ContainerNames(profiles), (QStringList{"a", "b", "C"}));
    EXPECT_EQ(profiles.GetProfile(0)->Port, ""); // no stored port: not the new profile's "21"
    // A loaded item without stored values has Timeout 0 and Shared false, not the 60 and true of a
    // newly added profile.
    EXPECT_EQ(profiles.GetProfile(0)->Timeout, 0);
    EXPECT_FALSE(profiles.GetProfile(0)->Shared);
    EXPECT_EQ(profiles.GetProfile(2)->Port, "2121");
    // The lookup ignores case, so "c" finds "C" at index 2.
    EXPECT_EQ(profiles.IndexOfName("c"), 2);
    // AutoSave is turned off so that destroying the container does not write the loaded items
    // back.
    profiles.AutoSave = false;
}

TEST(SiteData, FindingFirewallsAndProfilesByName)
{
    TFirewallContainer firewalls;
    // In an empty container a name lookup gives -1 and FindFirewall gives nullptr.
    EXPECT_EQ(firewalls.IndexOfName("Default"), -1);
    EXPECT_EQ(firewalls.FindFirewall("Default"), nullptr);
    firewalls.Add()->ItemName = "Socks";
    TFirewallItem* standard = firewalls.Add();
    standard->ItemName = "Default";
    // The lookup ignores case and returns the very item that was added, not a copy.
    EXPECT_EQ(firewalls.FindFirewall("default"), standard);
    // The index is 1 because "Socks" was added first.
    EXPECT_EQ(firewalls.IndexOfName("DEFAULT"), 1);
    EXPECT_EQ(firewalls.GetFirewall(1), standard);
    TUploadProfileContainer profiles;
    EXPECT_EQ(profiles.IndexOfName("Home"), -1);
}

TEST(SiteData, RenamedAndDeletedItemsStayGoneAfterARestart)
{
    TRegistryScope scope;
    {
        TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
        for (const QString& name : QStringList{"Home", "Work", "Old"})
            profiles.Add()->ItemName = name;
        TBookmarkContainer bookmarks(nullptr, skRegistry, ProductRegKey);
        for (const QString& name : QStringList{"BookmarkA", "BookmarkB"})
            bookmarks.Add()->ItemName = name;
    }
    scope.Reload();
    {
        TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
        // Renaming only changes ItemName. After the next reload the subkeys are House and Work, so
        // saving leaves no Home subkey behind.
        profiles.GetProfile(profiles.IndexOfName("home"))->ItemName = "House";
        profiles.Profiles()->Remove(profiles.GetProfile(profiles.IndexOfName("Old")));
        TBookmarkContainer bookmarks(nullptr, skRegistry, ProductRegKey);
        bookmarks.RemoveItem(bookmarks.Bookmarks()->GetItem(0));
        // Removing a bookmark deletes its subkey at once, while the container is still alive.
        EXPECT_EQ(StoredKeyNames(ProductRegKey + "Bookmarks"), QStringList{"BookmarkB"}); // at once
    }
    scope.Reload();
    EXPECT_EQ(StoredKeyNames(SiteProfilesKey), (QStringList{"House", "Work"}));
    TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
    EXPECT_EQ(ContainerNames(profiles), (QStringList{"House", "Work"}));

    // Loading again replaces the items: nothing is doubled.
    profiles.Add()->ItemName = "Unsaved";
    // Load returns true both times. It drops the unsaved item and does not append a second copy of
    // the stored ones.
    EXPECT_TRUE(profiles.Load());
    EXPECT_TRUE(profiles.Load());
    EXPECT_EQ(ContainerNames(profiles), (QStringList{"House", "Work"}));
}

TEST(SiteData, BookmarksMadeInOneInstantAreBothKept)
{
    TRegistryScope scope;
    {
        TBookmarkContainer bookmarks(nullptr, skRegistry, ProductRegKey);
        // Registry names ignore case: these three stamps would share one subkey.
        for (const QString& stamp : QStringList{"AbCdEfGhIjK", "AbCdEfGhIjK", "abcdefghijk"}) {
            TBookmarkItem* bookmark = bookmarks.Add();
            bookmark->DateCreated = stamp;
            // FreeItemName compares names ignoring case. The first stamp is free. The identical
            // second one gets "-2". The third differs only in case, so both its plain name and
            // "-2" are taken and it gets "-3".
            bookmark->ItemName = bookmarks.Bookmarks()->FreeItemName("Bookmark" + stamp);
        }
        EXPECT_EQ(ContainerNames(bookmarks),
                  (QStringList{"BookmarkAbCdEfGhIjK", "BookmarkAbCdEfGhIjK-2", "Bookmarkabcdefghijk-3"}));
    }
    scope.Reload();
    TBookmarkContainer bookmarks(nullptr, skRegistry, ProductRegKey);
    // Three items come back, which shows that the three names were stored as three separate
    // subkeys.
    EXPECT_EQ(bookmarks.Bookmarks()->Count(), 3);
}

TEST(SiteData, AssigningAnItemCopiesEveryPropertyAndTellsTheContainerOnce)
{
    TUploadProfileContainer profiles;
    std::vector<std::pair<TObject*, TStreamableCollectionItem*>> changes;
    // Records every change notice, so the test can count them and check their sender and item.
    profiles.OnChange = [&](TObject* Sender, TStreamableCollectionItem* Item) {
        changes.emplace_back(Sender, Item);
    };
    TUploadProfileItem* source = profiles.Add();
    SetDistinctValues(*source, 40);
    TUploadProfileItem* target = profiles.Add();
    // This removes the first item (source). Target stays as the only item.
    profiles.Profiles()->Delete(0);
    EXPECT_TRUE(changes.empty()); // adding and deleting tell nothing

    // The source lives in another container, so a notice from profiles can only come from the
    // target's side.
    TUploadProfileContainer other;
    source = other.Add();
    SetDistinctValues(*source, 50);
    target->Assign(source);
    EXPECT_EQ(PublishedValues(*target), PublishedValues(*source));
    ASSERT_EQ(changes.size(), 1u);
    // The sender is the container itself, not its collection.
    EXPECT_EQ(changes[0].first, &profiles);
    EXPECT_EQ(changes[0].second, target);

    TFirewallContainer firewalls;
    TFirewallItem* firewall = firewalls.Add();
    SetDistinctValues(*firewall, 60);
    TFirewallItem* copy = firewalls.Add();
    // The same full copy is checked for firewalls and bookmarks, each within one container.
    copy->Assign(firewall);
    EXPECT_EQ(PublishedValues(*copy), PublishedValues(*firewall));
    TBookmarkContainer bookmarks;
    TBookmarkItem* bookmark = bookmarks.Add();
    SetDistinctValues(*bookmark, 70);
    TBookmarkItem* bookmarkCopy = bookmarks.Add();
    bookmarkCopy->Assign(bookmark);
    EXPECT_EQ(PublishedValues(*bookmarkCopy), PublishedValues(*bookmark));
}

TEST(SiteData, AssigningAContainerCopiesItsItems)
{
    TFirewallContainer source;
    for (int i = 0; i < 3; ++i)
        SetDistinctValues(*source.Add(), 10 * i);
    TFirewallContainer target;
    // The target's own item must not survive the assignment. The count check below expects exactly
    // 3.
    target.Add()->ItemName = "replaced";
    int changes = 0;
    target.OnChange = [&](TObject*, TStreamableCollectionItem*) { ++changes; };
    target.Assign(&source);
    ASSERT_EQ(target.Firewalls()->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(PublishedValues(*target.GetFirewall(i)), PublishedValues(*source.GetFirewall(i)));
    // Assigning a whole container sends no item change notices.
    EXPECT_EQ(changes, 0);
    // Assigning a container to itself leaves its three items as they were.
    target.Assign(&target);
    EXPECT_EQ(target.Firewalls()->Count(), 3);

    TBookmarkContainer other;
    // Assigning from a container of another class, or from nullptr, throws EConvertError.
    EXPECT_THROW(target.Assign(&other), EConvertError);
    EXPECT_THROW(target.Assign(nullptr), EConvertError);
}

TEST(SiteData, PasswordsComeBackThroughTheFile)
{
    TRegistryScope scope;
    // A fixed seed makes the random cases the same on every run.
    std::mt19937 random(106);
    // The length is given because of the embedded NUL. The bytes also hold CR LF, a quote and a
    // backslash, characters that matter inside the file's quoted values.
    std::vector<QByteArray> passwords = {QByteArray("a\0b\r\nc\"d\\e", 11), "", "secret"};
    for (int n = randomCaseCount(40); n > 0; --n) {
        // Lengths run from 1 to 40: random() % 40 gives 0 to 39, and one is added.
        QByteArray bytes(int(random() % 40) + 1, '\0');
        for (char& c : bytes)
            c = char(random());
        if (bytes.size() > 2 && bytes[2] == '\b')
            bytes[2] = 'x'; // not storable in the stored form
        passwords.push_back(bytes);
    }
    {
        TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
        TFirewallContainer firewalls(nullptr, skRegistry, InternetRegKey);
        for (size_t i = 0; i < passwords.size(); ++i) {
            TUploadProfileItem* profile = profiles.Add();
            profile->ItemName = QString::number(i);
            // The raw bytes become a QString through DecodeName before PasswordToStore. The check
            // reverses this with PasswordFromStore and then EncodeName.
            profile->Password = PasswordToStore(DecodeName(passwords[i]));
            TFirewallItem* firewall = firewalls.Add();
            firewall->ItemName = QString::number(i);
            // The firewall gets the profile's stored form as it is, so the two stored values can
            // be compared directly after the reload.
            firewall->SocksPassword = profile->Password;
        }
    }
    scope.Reload();
    TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
    TFirewallContainer firewalls(nullptr, skRegistry, InternetRegKey);
    ASSERT_EQ(size_t(profiles.Profiles()->Count()), passwords.size());
    for (size_t i = 0; i < passwords.size(); ++i) {
        // Items are found by name, so the check does not depend on the loaded order matching i.
        const int index = profiles.IndexOfName(QString::number(i));
        EXPECT_EQ(EncodeName(PasswordFromStore(profiles.GetProfile(index)->Password)), passwords[i]) << i;
        EXPECT_EQ(firewalls.FindFirewall(QString::number(i))->SocksPassword,
                  profiles.GetProfile(index)->Password);
    }
}

TEST(SiteData, ACorruptStoredValueLoadsAsEmptyAndLoadingGoesOn)
{
    TRegistryScope scope;
    {
        TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
        for (const QString& name : QStringList{"A", "B"}) {
            TUploadProfileItem* profile = profiles.Add();
            profile->ItemName = name;
            profile->HostName = "host-" + name;
            profile->Password = PasswordToStore("pw");
        }
    }
    THiveStore& store = THiveStore::CurrentUser();
    // The value is replaced by a two-byte REG_BINARY, which is not the form the password was
    // written in.
    ASSERT_EQ(store.SetValue(SiteProfilesKey + "A", "Password", REG_BINARY, "\x01\x02"), ERROR_SUCCESS);
    // Timeout is an integer property but now holds a REG_MULTI_SZ string.
    ASSERT_EQ(store.SetValue(SiteProfilesKey + "A", "Timeout", REG_MULTI_SZ, "x"), ERROR_SUCCESS);
    TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
    // AutoSave is turned off so that destroying the container does not write the emptied values
    // back.
    profiles.AutoSave = false;
    ASSERT_EQ(ContainerNames(profiles), (QStringList{"A", "B"}));
    // The bad password loads as empty and the bad timeout as 0, while A's other values and all of
    // B still load.
    EXPECT_EQ(profiles.GetProfile(0)->Password, "");
    EXPECT_EQ(profiles.GetProfile(0)->Timeout, 0);
    EXPECT_EQ(profiles.GetProfile(0)->HostName, "host-A");
    EXPECT_EQ(PasswordFromStore(profiles.GetProfile(1)->Password), "pw");
}
