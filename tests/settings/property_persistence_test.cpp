// The registry form of published properties: the stored text, round trips of every kind, hand-edited
// values, collections (order, appending, renamed items) and string lists.
#include "settings/property_persistence.h"

#include "persisted_types.h"
#include "platform/registry/hive_store.h"
#include "platform/registry/reg_data.h"
#include "platform/registry/reg_ini_file.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"
#include "support/texts.h"

#include <gtest/gtest.h>

using namespace win;

namespace {

// Key of the test object under the current user; the trailing backslash lets subkey names be
// appended directly, as in TestObjectKey + "Items".
const QString TestObjectKey = "Software\\Tarnwick Software\\Test\\";

QStringList ItemNames(const TTestObject& Object)
{
    QStringList names;
    for (int i = 0; i < Object.Items.Count(); ++i)
        names += Object.Item(i)->ItemName;
    return names;
}

// Lists the subkey names below Path; ValueNames below lists the values in Path itself, read
// through the empty section name.
QStringList SectionNames(const QString& Path)
{
    TRegIniFile ini(Path);
    TStringList names;
    ini.ReadSections(names);
    return Lines(names);
}

QStringList ValueNames(const QString& Path)
{
    TRegIniFile ini(Path);
    TStringList names;
    ini.ReadSection({}, names);
    return Lines(names);
}

// Writes a typed value straight into the test key, bypassing the persistence code, so that loads
// meet hand-edited data; a failed ASSERT here ends only this helper, not the test.
void SetRaw(const QString& Name, DWORD Type, const QByteArray& Data)
{
    ASSERT_EQ(THiveStore::CurrentUser().SetValue(TestObjectKey, Name, Type, Data), ERROR_SUCCESS);
}

// An object with known values of every kind.
void Fill(TTestObject& Object)
{
    Object.Number = -5;
    Object.Flag = true;
    Object.Mode = TTestObject::mdThird;
    Object.Text = "a\"b";
    // Big, Ratio, Name and Tag get values too, though none of them appear in the stored text, so
    // loading shows which properties are left out.
    Object.Big = 99;
    Object.Ratio = 2.5;
    Object.Name = "not stored";
    Object.Tag = 9;
    Object.Nested.Host = "h";
    Object.Nested.Retries = 2;
    Object.AddItem("B", 1);
    Object.AddItem("a", 2);
    // The unnamed item is saved under its class name, as the stored text below shows.
    Object.AddItem("", 3);
    Object.Lines.SetText("x\n\nz\n");
}

} // namespace

TEST(PropertyPersistence, StoredTextOfOneObject)
{
    TRegistryScope scope;
    TTestObject object;
    Fill(object);
    SavePropertiesToKey(&object, TestObjectKey);
    // In the expected text each parent key comes before its subkeys, and the items under Items are
    // sorted without regard to case (a, B, then TTestItem). Every line of Lines is a numbered
    // value, with the empty line kept. The quote in Text is escaped, and the file ends with the
    // marker line.
    EXPECT_EQ(scope.FileText(), QByteArray(R"(REGEDIT4
; The settings end with the line "; End of settings"; without it the file was cut short.

[HKEY_CURRENT_USER\Software]

[HKEY_CURRENT_USER\Software\Tarnwick Software]

[HKEY_CURRENT_USER\Software\Tarnwick Software\Test]
"Number"="-5"
"Flag"="1"
"Mode"="2"
"Text"="a\"b"

[HKEY_CURRENT_USER\Software\Tarnwick Software\Test\Items]

[HKEY_CURRENT_USER\Software\Tarnwick Software\Test\Items\a]
"ItemName"="a"
"Port"="2"

[HKEY_CURRENT_USER\Software\Tarnwick Software\Test\Items\B]
"ItemName"="B"
"Port"="1"

[HKEY_CURRENT_USER\Software\Tarnwick Software\Test\Items\TTestItem]
"ItemName"=""
"Port"="3"

[HKEY_CURRENT_USER\Software\Tarnwick Software\Test\Lines]
"Lines0"="x"
"Lines1"=""
"Lines2"="z"

[HKEY_CURRENT_USER\Software\Tarnwick Software\Test\Nested]
"Host"="h"
"Retries"="2"

; End of settings
)"));
}

TEST(PropertyPersistence, EveryKindComesBack)
{
    TRegistryScope scope;
    // Every Latin-1 character goes through Text, so escaping in the stored text is checked in both
    // directions.
    const QString text = AllLatin1Characters();
    {
        TTestObject object;
        Fill(object);
        object.Text = text;
        SavePropertiesToKey(&object, TestObjectKey);
    }
    // The reload comes between save and load, so what is loaded has passed through the saved file.
    scope.Reload();
    TTestObject object;
    LoadPropertiesFromKey(TestObjectKey, &object);
    EXPECT_EQ(object.Number, -5);
    EXPECT_TRUE(object.Flag);
    EXPECT_EQ(object.Mode, TTestObject::mdThird);
    EXPECT_EQ(object.Text, text);
    EXPECT_EQ(object.Big, 7); // not stored: unchanged
    // The values Fill gave Ratio, Name and Tag do not come back.
    EXPECT_EQ(object.Ratio, 0.5);
    EXPECT_EQ(object.Name, "");
    EXPECT_EQ(object.Tag, 0);
    EXPECT_EQ(object.Nested.Host, "h");
    EXPECT_EQ(object.Nested.Retries, 2);
    // Items come in the registry's order; the unnamed one under its class name, unnamed again.
    EXPECT_EQ(ItemNames(object), (QStringList{"a", "B", ""}));
    EXPECT_EQ(object.Item(0)->Port, 2);
    EXPECT_EQ(object.Item(2)->Port, 3);
    EXPECT_EQ(Lines(object.Lines), (QStringList{"x", "", "z"}));
}

TEST(PropertyPersistence, MissingKeyReadsAsZeroAndIsCreated)
{
    TRegistryScope scope;
    TTestObject object;
    object.Number = 4;
    object.Flag = true;
    object.Mode = TTestObject::mdSecond;
    object.Text = "t";
    object.Nested.Host = "h";
    // A missing key resets every stored property to zero, empty or the first enumerator and
    // empties the collection and the list; the key itself is then created.
    LoadPropertiesFromKey("Software\\Missing\\", &object);
    EXPECT_EQ(object.Number, 0);
    EXPECT_FALSE(object.Flag);
    EXPECT_EQ(object.Mode, TTestObject::mdFirst);
    EXPECT_EQ(object.Text, "");
    EXPECT_EQ(object.Nested.Host, "");
    EXPECT_EQ(object.Items.Count(), 0);
    EXPECT_EQ(object.Lines.Count(), 0);
    TRegistry reg;
    EXPECT_TRUE(reg.KeyExists("Software\\Missing"));
    EXPECT_FALSE(reg.KeyExists("Software\\Missing\\Nested")); // reading creates no subkeys
}

TEST(PropertyPersistence, HandEditedValuesNeverAbortLoading)
{
    TRegistryScope scope;
    // Each value has the wrong form: text that is no number, a flag other than 0 or 1, a Mode
    // beyond the enumerators, and a DWORD where text is expected.
    SetRaw("Number", REG_SZ, RegStringData("abc"));
    SetRaw("Flag", REG_SZ, RegStringData("5"));
    SetRaw("Mode", REG_SZ, RegStringData("7"));
    SetRaw("Text", REG_DWORD, RegDwordData(42));
    TTestObject object;
    object.Mode = TTestObject::mdThird;
    LoadPropertiesFromKey(TestObjectKey, &object);
    // "abc" reads as 0, "5" as true, the unknown Mode 7 as mdFirst even though the object held
    // mdThird, and the DWORD 42 as its decimal text.
    EXPECT_EQ(object.Number, 0);
    EXPECT_TRUE(object.Flag);
    EXPECT_EQ(object.Mode, TTestObject::mdFirst);
    EXPECT_EQ(object.Text, "42");

    // In the second round a DWORD for Number comes back signed as -3, the text "1" picks mdSecond,
    // and binary data for Text reads as empty.
    SetRaw("Number", REG_DWORD, RegDwordData(-3));
    SetRaw("Mode", REG_SZ, RegStringData("1"));
    SetRaw("Text", REG_BINARY, "\x01\x02");
    LoadPropertiesFromKey(TestObjectKey, &object);
    EXPECT_EQ(object.Number, -3);
    EXPECT_EQ(object.Mode, TTestObject::mdSecond);
    EXPECT_EQ(object.Text, "");
}

TEST(PropertyPersistence, CollectionsLoadInRegistryOrderAfterPresentItems)
{
    TRegistryScope scope;
    {
        TTestObject object;
        object.AddItem("B", 1);
        object.AddItem("a", 2);
        object.AddItem("C", 3);
        // Both items named "a" share one subkey, so only the one with port 4 comes back.
        object.AddItem("a", 4); // the later of two equal names wins
        SavePropertiesToKey(&object, TestObjectKey);
    }
    TTestObject object;
    // Z is already in the collection before loading; it stays first, and the loaded items follow
    // in registry order: a, B, C.
    object.AddItem("Z", 9);
    LoadPropertiesFromKey(TestObjectKey, &object);
    EXPECT_EQ(ItemNames(object), (QStringList{"Z", "a", "B", "C"}));
    EXPECT_EQ(object.Item(1)->Port, 4);
}

TEST(PropertyPersistence, RenamedAndDeletedItemsStayGone)
{
    TRegistryScope scope;
    {
        TTestObject object;
        for (const char* name : {"Home", "Work", "Old"})
            object.AddItem(name, 1);
        SavePropertiesToKey(&object, TestObjectKey);
    }
    TTestObject object;
    LoadPropertiesFromKey(TestObjectKey, &object);
    // Another copy of the program adds a profile meanwhile: this object never saw it.
    ASSERT_EQ(THiveStore::CurrentUser().SetValue(TestObjectKey + "Items\\Theirs", "ItemName", REG_SZ,
                                                 RegStringData("Theirs")),
              ERROR_SUCCESS);
    // After the renames and the deletion the save drops Home and Old, keeps Work as the subkey of
    // the item now called WORK, and leaves Theirs alone because this object never loaded it.
    object.Item(0)->ItemName = "Home2";
    object.Item(1)->ItemName = "WORK"; // a change of case keeps the subkey
    delete object.Item(2);
    SavePropertiesToKey(&object, TestObjectKey);
    EXPECT_EQ(SectionNames(TestObjectKey + "Items"), (QStringList{"Home2", "Theirs", "Work"}));

    scope.Reload();
    TTestObject reloaded;
    LoadPropertiesFromKey(TestObjectKey, &reloaded);
    // The reloaded names come from the ItemName values, so WORK keeps its new case although its
    // subkey is still Work.
    EXPECT_EQ(ItemNames(reloaded), (QStringList{"Home2", "Theirs", "WORK"}));
}

TEST(PropertyPersistence, ItemNamesThatCannotBeKeysAreNotSaved)
{
    TRegistryScope scope;
    TTestObject object;
    // A backslash would split the name into two keys, and 256 characters is over the registry's
    // 255-character limit for key names, so only "ok" reaches Items.
    object.AddItem("a\\b", 1);
    object.AddItem(QString(256, 'n'), 2);
    object.AddItem("ok", 3);
    SavePropertiesToKey(&object, TestObjectKey);
    EXPECT_EQ(SectionNames(TestObjectKey + "Items"), QStringList{"ok"});
}

TEST(PropertyPersistence, StringListsLeaveNoStaleLines)
{
    TRegistryScope scope;
    TTestObject object;
    object.Lines.SetText("x\n\nz\n");
    SavePropertiesToKey(&object, TestObjectKey);
    // Saving fewer lines removes Lines1 and Lines2 left by the earlier save.
    object.Lines.SetText("y\n");
    SavePropertiesToKey(&object, TestObjectKey);
    EXPECT_EQ(ValueNames(TestObjectKey + "Lines"), QStringList{"Lines0"});

    TTestObject loaded;
    // Loading appends to lines already present rather than replacing them, so "w" stays ahead of
    // "y".
    loaded.Lines.Add("w");
    LoadPropertiesFromKey(TestObjectKey, &loaded);
    EXPECT_EQ(Lines(loaded.Lines), (QStringList{"w", "y"}));

    // An empty list removes the Lines subkey altogether.
    object.Lines.Clear();
    SavePropertiesToKey(&object, TestObjectKey);
    EXPECT_FALSE(SectionNames(TestObjectKey).contains("Lines"));
}

TEST(PropertyPersistence, CollectionPropNameIsTheLastCollection)
{
    // The name returned is that of the last collection property, and it is empty for a class with
    // none.
    TTwoCollections two;
    EXPECT_EQ(CollectionPropName(&two), "Second");
    TTestObject one;
    EXPECT_EQ(CollectionPropName(&one), "Items");
    TTestNested none;
    EXPECT_EQ(CollectionPropName(&none), "");
}
