// The user's registry: names, orders, typed values, tolerant INI-style reading, and its file
// (batched writes, damaged and unreadable files, merging with another running copy).
#include "platform/registry/hive_file.h"
#include "platform/registry/hive_store.h"
#include "platform/registry/key_copy.h"
#include "platform/registry/reg_data.h"
#include "platform/registry/reg_ini_file.h"
#include "platform/registry/registry.h"
#include "platform/rtl/string_list.h"
#include "platform/system/error_text.h"
#include "support/file_size_limit.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <cerrno>
#include <sys/stat.h>

using namespace win;

namespace {

// The subkey or value names of Key, in the order the registry gives them.
QStringList RegistryNames(const QString& Key, bool SubKeys)
{
    TRegistry reg;
    TStringList names;
    // Opening with false does not create Key, so asking for the names of a missing key gives an
    // empty list and leaves the registry unchanged.
    if (reg.OpenKey(Key, false)) {
        if (SubKeys)
            reg.GetKeyNames(names);
        else
            reg.GetValueNames(names);
    }
    return Lines(names);
}

QStringList KeyNames(const QString& Key)
{
    return RegistryNames(Key, true);
}

QStringList ValueNames(const QString& Key)
{
    return RegistryNames(Key, false);
}

// Writes the bytes with an explicit type straight into the current user's store, without going
// through TRegistry's typed writes, so tests can plant types and sizes TRegistry would not
// produce. The ASSERT_EQ in this void helper ends only the helper on failure, not the calling
// test.
void SetRaw(const QString& Key, const QString& Name, DWORD Type, const QByteArray& Data)
{
    ASSERT_EQ(THiveStore::CurrentUser().SetValue(Key, Name, Type, Data), ERROR_SUCCESS);
}

} // namespace

// Names are matched without regard to case, but each is stored with the spelling it first had.
TEST(Registry, NamesIgnoreCaseAndKeepIt)
{
    TRegistryScope scope;
    {
        TRegistry reg;
        // Leading and trailing backslashes are dropped, so "\\Software\\MixedCase\\" opens as
        // "Software\\MixedCase".
        ASSERT_TRUE(reg.OpenKey("\\Software\\MixedCase\\", true));
        EXPECT_EQ(reg.CurrentPath(), "Software\\MixedCase");
        reg.WriteString("HostName", "one");
        // "HOSTNAME" matches the existing "HostName", so this replaces its data. The name keeps
        // its first spelling, as the value list at the end shows.
        reg.WriteString("HOSTNAME", "two");
        EXPECT_EQ(reg.ReadString("hostname"), "two");
        // Without a leading backslash the path is taken below the current key.
        ASSERT_TRUE(reg.OpenKey("a/b+c", true)); // relative to the current key; "/" and "+" are plain
        EXPECT_EQ(reg.CurrentPath(), "Software\\MixedCase\\a/b+c");
        // A leading backslash makes the path start at the root again, and every part is matched
        // without case.
        EXPECT_TRUE(reg.KeyExists("\\SOFTWARE\\mixedcase\\A/B+C"));
    }
    EXPECT_EQ(KeyNames("software"), QStringList{"MixedCase"});
    EXPECT_EQ(ValueNames("Software\\MixedCase"), QStringList{"HostName"});
    EXPECT_EQ(KeyNames("Software\\MixedCase"), QStringList{"a/b+c"});
}

// Each WriteString creates the section key under "Order" if needed. Subkeys come back sorted
// without case, with "_x" after the letters, while values keep the order in which they were first
// written.
TEST(Registry, SubkeysComeSortedWithoutCaseAndValuesInTheirOrder)
{
    TRegistryScope scope;
    {
        TRegIniFile ini("Order");
        for (const char* name : {"b", "_x", "C", "a1", "A", "B2"})
            ini.WriteString(QString("Keys\\") + name, "v", "1");
        for (const char* name : {"z", "a", "M"})
            ini.WriteString("Values", name, "1");
        // "A" matches the existing "a", so only its data changes. The value list below still shows
        // "a" in second place.
        ini.WriteString("Values", "A", "again"); // keeps its place
    }
    scope.Reload(); // the orders survive the file
    EXPECT_EQ(KeyNames("Order\\Keys"), (QStringList{"A", "a1", "b", "B2", "C", "_x"}));
    EXPECT_EQ(ValueNames("Order\\Values"), (QStringList{"z", "a", "M"}));
}

// Opening "x\\y\\z" with create also makes "x" and "x\\y". DeleteKey removes a whole subtree and
// fails on a key that is not there.
TEST(Registry, CreatesParentsAndDeletesWholeTrees)
{
    TRegistryScope scope;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("x\\y\\z", true));
    reg.WriteString("v", "1");
    reg.CloseKey();
    EXPECT_TRUE(reg.KeyExists("x\\y"));
    EXPECT_FALSE(reg.OpenKey("x\\missing", false));
    EXPECT_TRUE(reg.DeleteKey("x"));
    EXPECT_FALSE(reg.KeyExists("x"));
    EXPECT_FALSE(reg.KeyExists("x\\y\\z"));
    EXPECT_FALSE(reg.DeleteKey("x"));
    EXPECT_FALSE(reg.DeleteKey("")); // the root stays
}

// CopyRegKey merges into a destination that already exists. The destination's own value "kept"
// stays first, and the copied values follow in the source's order, b then a. Subkeys, including
// the empty one, come back sorted.
TEST(Registry, CopiesAWholeSubtreeWithItsValueTypesAndEmptyKeys)
{
    TRegistryScope scope;
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("old\\Main Form\\Toolbars", true));
    reg.WriteInteger("Flat", 1);
    // The leading backslash makes this path absolute, so "Empty" is created under "old" and not
    // under "Toolbars".
    ASSERT_TRUE(reg.OpenKey("\\old\\Empty", true));
    ASSERT_TRUE(reg.OpenKey("\\old", false));
    reg.WriteString("b", "2");
    reg.WriteString("a", "1");
    ASSERT_TRUE(reg.OpenKey("\\new", true));
    reg.WriteString("kept", "x");
    reg.CloseKey();

    EXPECT_TRUE(CopyRegKey("old", "new"));
    EXPECT_EQ(ValueNames("new"), QStringList({"kept", "b", "a"}));
    EXPECT_EQ(KeyNames("new"), QStringList({"Empty", "Main Form"}));
    ASSERT_TRUE(reg.OpenKey("\\new\\Main Form\\Toolbars", false));
    EXPECT_EQ(reg.ReadInteger("Flat"), 1);
    EXPECT_TRUE(reg.KeyExists("\\old\\Empty")); // the source stays
    // A missing source makes the copy fail, and no destination key is created.
    EXPECT_FALSE(CopyRegKey("missing", "other"));
    EXPECT_FALSE(reg.KeyExists("\\other"));
}

TEST(Registry, TypedValuesSurviveTheFile)
{
    TRegistryScope scope;
    const QByteArray blob("\x00\xFF\x10", 3);
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Typed", true));
        reg.WriteString("Text", "abc");
        reg.WriteInteger("Number", -5);
        reg.WriteBinaryData("Blob", blob.constData(), int(blob.size()));
        TRegKeyInfo info;
        ASSERT_TRUE(reg.GetKeyInfo(info));
        EXPECT_EQ(info.NumValues, 3);
        EXPECT_EQ(info.NumSubKeys, 0);
        // MaxValueLen is 6 because "Number" is the longest of the three names ("Text" and "Blob"
        // have 4 characters). MaxDataLen of 8 shows that the longest data belongs to the string,
        // not to the 3-byte blob.
        EXPECT_EQ(info.MaxValueLen, 6);
        EXPECT_EQ(info.MaxDataLen, 8);
    }
    scope.Reload();
    TRegistry reg;
    // A key opened read-only still reads normally. The writes at the end of this test must raise,
    // and deletes must return false.
    ASSERT_TRUE(reg.OpenKeyReadOnly("Typed"));
    EXPECT_EQ(reg.GetDataType("Text"), rdString);
    EXPECT_EQ(reg.GetDataType("Number"), rdInteger);
    EXPECT_EQ(reg.GetDataType("Blob"), rdBinary);
    EXPECT_EQ(reg.GetDataType("Missing"), rdUnknown);
    EXPECT_EQ(reg.ReadString("Text"), "abc");
    // A missing value reads as an empty string here, but ReadInteger on a missing value raises, as
    // checked below.
    EXPECT_EQ(reg.ReadString("Missing"), "");
    EXPECT_EQ(reg.ReadInteger("Number"), -5);
    EXPECT_EQ(reg.GetDataSize("Blob"), 3);
    // A missing value reports a size of -1 rather than 0, so it can be told apart from an empty
    // value.
    EXPECT_EQ(reg.GetDataSize("Missing"), -1);
    char buffer[3];
    // ReadBinaryData returns the number of bytes copied. A buffer smaller than the data raises
    // instead of truncating.
    EXPECT_EQ(reg.ReadBinaryData("Blob", buffer, 3), 3);
    EXPECT_EQ(QByteArray(buffer, 3), blob);

    // Wrong types and sizes, and writes through a key opened for reading, raise.
    EXPECT_THROW(reg.ReadString("Number"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Text"), ERegistryException);
    EXPECT_THROW(reg.ReadInteger("Missing"), ERegistryException);
    EXPECT_THROW(reg.ReadBinaryData("Blob", buffer, 2), ERegistryException);
    EXPECT_THROW(reg.ReadBinaryData("Text", buffer, 3), ERegistryException);
    EXPECT_THROW(reg.WriteString("Text", "x"), ERegistryException);
    EXPECT_FALSE(reg.DeleteValue("Text"));
}

// Writes a text through the registry and checks that it comes back unchanged after the file is
// written and read again.
TEST(Registry, AllByteValuesOfATextSurviveSaveAndReload)
{
    TRegistryScope scope;
    const QString text = AllLatin1Characters();
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Software\\Tarnwick Software\\Internet\\Profiles\\Home", true));
        reg.WriteString("Password", text);
    }
    // The file is written when the key closes at the end of the block above, so it exists by the
    // time it is checked here.
    struct stat info {};
    ASSERT_EQ(::stat(QFile::encodeName(scope.FileName()).constData(), &info), 0);
    // Masking with 0777 keeps only the permission bits, so the file must be exactly owner read and
    // write.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    // Reload reads the store again from the file, so the read below proves the text went through
    // the file and not just through memory.
    scope.Reload();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Tarnwick Software\\Internet\\Profiles\\Home", false));
    EXPECT_EQ(reg.ReadString("Password"), text);
}

TEST(Registry, RefusesNamesItCannotKeep)
{
    TRegistryScope scope;
    TRegistry reg;
    // A name of 256 characters is refused, while one of 255 is accepted, which puts the limit at
    // 255 characters.
    EXPECT_FALSE(reg.OpenKey(QString(256, 'k'), true));
    EXPECT_TRUE(reg.OpenKey(QString(255, 'k'), true));
    EXPECT_FALSE(reg.OpenKey("bad\nname", true));
    // 0xD800 is a high surrogate with no low surrogate after it, so the name is not valid UTF-16.
    EXPECT_FALSE(reg.OpenKey(QString("lone") + QChar(0xD800), true));
    // A bad value name raises on write, whereas a bad key name only makes OpenKey return false.
    EXPECT_THROW(reg.WriteString("line\nbreak", "x"), ERegistryException);
    QString deep;
    // The loop runs MaxRegKeyDepth + 1 times, giving one level more than allowed. The leading
    // backslash makes the path absolute, so the long key opened above does not add to it.
    for (int i = 0; i <= MaxRegKeyDepth; ++i)
        deep += "\\d";
    EXPECT_FALSE(reg.OpenKey(deep, true));
}

// Each case plants raw data of one type and then reads it as text and as a number with defaults
// "default" and 7. Text types parse as decimal. A 4-byte DWORD reads as signed, so 0xFFFFFFFB
// gives -5. Text outside the 32-bit range, such as 4294967296 (2^32), falls back to the default. A
// 2-byte DWORD, binary data and multi-strings fall back to both defaults, even when their bytes
// spell digits.
TEST(Registry, IniFileReadsTolerantly)
{
    TRegistryScope scope;
    const struct {
        const char* name;
        DWORD type;
        QByteArray data;
        QString text;
        int number;
    } cases[] = {
        {"Decimal", REG_SZ, RegStringData("12"), "12", 12},
        {"Negative", REG_SZ, RegStringData("-5"), "-5", -5},
        {"Letters", REG_SZ, RegStringData("abc"), "abc", 7},
        {"TooBig", REG_SZ, RegStringData("4294967296"), "4294967296", 7},
        {"Expand", REG_EXPAND_SZ, RegStringData("3"), "3", 3},
        {"Dword", REG_DWORD, RegDwordData(0xFFFFFFFB), "-5", -5},
        {"ShortDword", REG_DWORD, QByteArray(2, '\1'), "default", 7},
        {"Binary", REG_BINARY, QByteArray("12"), "default", 7},
        {"Multi", REG_MULTI_SZ, RegStringData("1"), "default", 7},
    };
    for (const auto& c : cases)
        SetRaw("Tolerant\\Section", c.name, c.type, c.data);
    TRegIniFile ini("Tolerant");
    for (const auto& c : cases) {
        // SCOPED_TRACE labels any failure in this iteration with the case name.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ini.ReadString("Section", c.name, "default"), c.text);
        EXPECT_EQ(ini.ReadInteger("Section", c.name, 7), c.number);
    }
    EXPECT_EQ(ini.ReadString("Section", "Missing", "default"), "default");
    EXPECT_EQ(ini.ReadString("MissingSection", "Decimal", "default"), "default");
    // None of the reads above created the section, although they named it.
    EXPECT_FALSE(ini.SectionExists("MissingSection")); // reading creates nothing
    // "Decimal" holds 12, which reads as true.
    EXPECT_TRUE(ini.ReadBool("Section", "Decimal", false));
    EXPECT_FALSE(ini.ReadBool("Section", "Missing", false));
}

TEST(Registry, IniFileSectionsAreSubkeys)
{
    TRegistryScope scope;
    // FileName returns the name exactly as given, trailing backslash included.
    TRegIniFile ini("Software\\Ini\\");
    EXPECT_EQ(ini.FileName(), "Software\\Ini\\");
    // An empty section name writes into the root key itself.
    ini.WriteString("", "Top", "t");
    // A section name with a backslash nests keys, so this creates Deep and Deep\\Er.
    ini.WriteInteger("Deep\\Er", "Number", -3);
    ini.WriteBool("Deep", "Flag", true);
    ini.WriteString("Other", "x", "y");

    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Software\\Ini\\Deep\\Er", false));
    EXPECT_EQ(reg.GetDataType("Number"), rdString); // numbers are kept as text
    EXPECT_EQ(reg.ReadString("Number"), "-3");
    reg.CloseKey();

    TStringList strings;
    // ReadSections lists only the top-level subkeys, so Deep\\Er is not included.
    ini.ReadSections(strings);
    EXPECT_EQ(Lines(strings), (QStringList{"Deep", "Other"}));
    ini.ReadSubSections("Deep", strings);
    EXPECT_EQ(Lines(strings), QStringList{"Er"});
    // ReadSection lists value names only, so the subkey Er is left out.
    ini.ReadSection("Deep", strings);
    EXPECT_EQ(Lines(strings), QStringList{"Flag"});
    // ReadSectionValues gives "name=value" lines.
    ini.ReadSectionValues("", strings);
    EXPECT_EQ(Lines(strings), QStringList{"Top=t"});
    EXPECT_TRUE(ini.ValueExists("Deep\\Er", "Number"));
    EXPECT_FALSE(ini.ValueExists("Deep", "Number"));

    // EraseSection removes the nested Deep\\Er along with Deep.
    ini.EraseSection("Deep");
    EXPECT_FALSE(ini.SectionExists("Deep"));
    EXPECT_FALSE(ini.SectionExists("Deep\\Er"));
    EXPECT_TRUE(ini.SectionExists("Other"));
    // The list held "Top=t" before this call, so the empty result also shows that ReadSubSections
    // clears the list before filling it.
    ini.ReadSubSections("Deep", strings);
    EXPECT_TRUE(Lines(strings).isEmpty());
}

TEST(Registry, WritesTheFileOnceTheLastKeyCloses)
{
    TRegistryScope scope;
    {
        TRegistry reader;
        // A failed open for reading must not create or write the file.
        EXPECT_FALSE(reader.OpenKey("Nothing", false));
    }
    EXPECT_FALSE(QFile::exists(scope.FileName())); // reading writes nothing
    {
        // Fifty writes through the open ini are batched. Opening and closing a second key
        // meanwhile does not trigger a save; only closing the last open key does.
        TRegIniFile ini("Batch");
        for (int i = 0; i < 50; ++i)
            ini.WriteInteger("", QString("V%1").arg(i), i);
        {
            TRegistry inner; // another key opened and closed meanwhile
            ASSERT_TRUE(inner.OpenKey("Batch\\Inner", true));
        }
        EXPECT_FALSE(QFile::exists(scope.FileName()));
    }
    const QByteArray text = scope.FileText();
    // Integers are written as quoted text, so 49 appears as "49".
    EXPECT_TRUE(text.contains("\"V49\"=\"49\"")) << text.constData();
    EXPECT_TRUE(text.contains("[HKEY_CURRENT_USER\\Batch\\Inner]"));

    // While this key stays open, its writes wait in memory. An explicit Flush writes them out and
    // returns true.
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey("Batch", false));
    reg.WriteString("Late", "x");
    EXPECT_FALSE(scope.FileText().contains("Late"));
    EXPECT_TRUE(THiveStore::CurrentUser().Flush());
    EXPECT_TRUE(scope.FileText().contains("\"Late\"=\"x\""));
}

// A damaged file keeps what can be read: the whole file goes aside (to .bad, then .bad2, ...), what
// was read becomes the file at once, and one message names the line left out.
TEST(Registry, KeepsWhatADamagedFileHoldsAndSetsTheFileAside)
{
    TRegistryScope scope;
    for (const char* backup : {"registry.reg.bad", "registry.reg.bad2"}) {
        SCOPED_TRACE(backup);
        // The third line has value data that cannot be read, while the lines around it are valid.
        const QByteArray damaged = "REGEDIT4\n[HKEY_CURRENT_USER\\Kept]\n\"a\"=garbage\n\"b\"=\"kept\"\n";
        scope.WriteFileText(damaged);
        scope.Reload();
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Kept", false));
        EXPECT_EQ(reg.ReadString("b"), "kept");
        // The unreadable value is dropped, and the valid value after it on the same key is kept.
        EXPECT_FALSE(reg.ValueExists("a"));
        reg.CloseKey();
        const QStringList messages = scope.TakeMessages();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_TRUE(messages[0].contains("line 3 (unknown kind of value data)")) << messages[0].toStdString();
        EXPECT_TRUE(messages[0].contains(backup)) << messages[0].toStdString();
        // The backup sits in the same folder as the registry file under the config folder and
        // holds the damaged text byte for byte.
        QFile kept(scope.ConfigFolder() + "/tarnwick-halyard/" + backup);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), damaged);
        // The rewritten file parses without damage, so the next load does not report the same line
        // again.
        const THiveText written = ReadHiveText(scope.FileText());
        EXPECT_FALSE(written.Damaged());
        EXPECT_TRUE(written.Root.SubKey("Kept") && written.Root.SubKey("Kept")->Value("b"));

        // Later writes go on to the new file as usual.
        ASSERT_TRUE(reg.OpenKey("New", true));
        reg.WriteString("b", "c");
        reg.CloseKey();
        EXPECT_TRUE(ReadHiveText(scope.FileText()).Root.SubKey("New"));
    }
}

TEST(Registry, NeverWritesAFileItCannotRead)
{
    TRegistryScope scope;
    // A folder at the file's path makes reading fail, so the store must neither load from it nor
    // replace it.
    ASSERT_TRUE(QDir().mkpath(scope.FileName())); // a folder where the file should be
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Key", true));
        // The value is still readable from memory even though it can never be saved.
        reg.WriteString("v", "kept in memory");
        EXPECT_EQ(reg.ReadString("v"), "kept in memory");
    }
    const QStringList messages = scope.TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains("cannot be read")) << messages[0].toStdString();
    // The folder is left in place and not replaced by a file.
    EXPECT_TRUE(QFileInfo(scope.FileName()).isDir());
}

// A save the disk refuses (here the file-size limit, as on a full disk) is reported once, names
// the cause, keeps the old file whole and leaves no temporary file; the changes stay pending and
// are saved once writing works again.
TEST(Registry, ASaveTheDiskRefusesKeepsTheOldFileWhole)
{
    TRegistryScope scope;
    {
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Saved", true));
        reg.WriteString("old", "value");
    }
    const QByteArray old = scope.FileText();
    ASSERT_TRUE(old.contains("\"old\"=\"value\""));
    {
        // The limit is the old file's size plus 16 bytes. The new value adds 4096 characters, so
        // the save must fail with EFBIG, the error for a file that is too large. The limit applies
        // only until this block ends.
        const FileSizeLimit limit(std::size_t(old.size()) + 16);
        {
            TRegistry reg;
            ASSERT_TRUE(reg.OpenKey("Saved", true));
            reg.WriteString("new", QString(4096, u'n'));
        }
        // Flush returns false while the limit holds, and the change stays pending.
        EXPECT_FALSE(THiveStore::CurrentUser().Flush());
    }
    const QStringList messages = scope.TakeMessages();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], "The settings could not be saved to \"" + scope.FileName() + "\" (" +
                               SysErrorMessage(EFBIG) + ").");
    EXPECT_EQ(scope.FileText(), old);
    // Apart from the lock file, no file matching registry.reg.* is left, so no temporary copy
    // remains after the failed save.
    EXPECT_EQ(QDir(QFileInfo(scope.FileName()).path()).entryList({"registry.reg.*"}, QDir::Files),
              QStringList{"registry.reg.lock"});

    // The limit has ended with its block, so the pending change now saves.
    EXPECT_TRUE(THiveStore::CurrentUser().Flush());
    EXPECT_TRUE(scope.FileText().contains("\"new\"=\"nnnn"));
}

TEST(Registry, KeepsWhatAnotherCopyOfTheProgramSaved)
{
    TRegistryScope scope;
    {
        TRegIniFile ini("Internet");
        ini.WriteString("Profiles\\Mine", "HostName", "a");
        ini.WriteString("Profiles\\Gone", "HostName", "b");
    }
    // Another copy of the program, which read the same file, adds a profile and changes one.
    THiveKey theirs = ReadHiveText(scope.FileText()).Root;
    // Find returns a pointer, and AddSubKey returns the new key by reference, which lets SetValue
    // be chained onto it.
    theirs.Find({"Internet", "Profiles"})
        ->AddSubKey("Theirs")
        .SetValue("HostName", REG_SZ, RegStringData("c"));
    theirs.Find({"Internet", "Profiles", "Mine"})->SetValue("Port", REG_SZ, RegStringData("21"));
    scope.WriteFileText(WriteHiveText(theirs));
    {
        TRegIniFile ini("Internet");
        ini.WriteString("Profiles\\Mine", "HostName", "a2");
        ini.EraseSection("Profiles\\Gone");
        EXPECT_FALSE(ini.SectionExists("Profiles\\Theirs")); // not seen before the next write
    }
    // The block above has closed and saved, merging this copy's changes with the file. The profile
    // the other copy added, and its Port, are kept, while this copy's new host and its deletion of
    // Gone win.
    TRegIniFile ini("Internet");
    TStringList names;
    ini.ReadSubSections("Profiles", names);
    EXPECT_EQ(Lines(names), (QStringList{"Mine", "Theirs"}));
    EXPECT_EQ(ini.ReadString("Profiles\\Mine", "HostName", {}), "a2");
    EXPECT_EQ(ini.ReadString("Profiles\\Mine", "Port", {}), "21");
    THiveKey merged = ReadHiveText(scope.FileText()).Root;
    EXPECT_TRUE(merged.Find({"Internet", "Profiles", "Theirs"}));
    EXPECT_FALSE(merged.Find({"Internet", "Profiles", "Gone"}));
}

// A copy of the program writes back only what it changed. A value written again as it had it, or
// a list erased and written again the same, leaves what another copy saved meanwhile, also once
// a write has shown that copy's values here; what it deletes of that copy's is deleted.
TEST(Registry, WritesBackOnlyWhatThisCopyChanged)
{
    TRegistryScope scope;
    {
        TRegIniFile ini("Internet");
        ini.WriteString("Profiles\\Mine", "HostName", "a");
        ini.WriteString("Profiles\\Mine", "Password", "old");
        ini.WriteString("List", "Item0", "x");
        ini.WriteString("List", "Item1", "y");
    }
    // Another copy, which read the same file, changes the password, drops the list's last item
    // and adds a profile.
    THiveKey theirs = ReadHiveText(scope.FileText()).Root;
    theirs.Find({"Internet", "Profiles", "Mine"})->SetValue("Password", REG_SZ, RegStringData("new"));
    theirs.Find({"Internet", "List"})->DeleteValue("Item1");
    theirs.Find({"Internet", "Profiles"})
        ->AddSubKey("Theirs")
        .SetValue("HostName", REG_SZ, RegStringData("c"));
    scope.WriteFileText(WriteHiveText(theirs));
    // The second round, with host a3, runs after the first write has already merged the other
    // copy's values into this copy.
    for (const char* host : {"a2", "a3"}) {
        SCOPED_TRACE(host);
        {
            // All this copy holds, written back as the program does at its end; only the host changed.
            TRegIniFile ini("Internet");
            // This writes "old", which matches what this copy last read, so it does not count as a
            // change, and the file keeps the other copy's "new".
            ini.WriteString("Profiles\\Mine", "Password", "old");
            // Erasing the list and writing back the same items is no change either, so Item1 stays
            // deleted as the other copy left it.
            ini.EraseSection("List");
            ini.WriteString("List", "Item0", "x");
            ini.WriteString("List", "Item1", "y");
            ini.WriteString("Profiles\\Mine", "HostName", host);
        }
        const THiveKey file = ReadHiveText(scope.FileText()).Root;
        const THiveKey* mine = const_cast<THiveKey&>(file).Find({"Internet", "Profiles", "Mine"});
        ASSERT_TRUE(mine);
        EXPECT_EQ(RegDataString(mine->Value("Password")->Data), "new");
        EXPECT_EQ(RegDataString(mine->Value("HostName")->Data), QString(host));
        EXPECT_FALSE(const_cast<THiveKey&>(file).Find({"Internet", "List"})->Value("Item1"));
        EXPECT_TRUE(const_cast<THiveKey&>(file).Find({"Internet", "Profiles", "Theirs"}));
    }

    {
        TRegIniFile ini("Internet");
        EXPECT_EQ(ini.ReadString("Profiles\\Mine", "Password", {}), "new"); // shown here since the write
        // Deleting what the other copy added does reach the file: both the erased section and the
        // deleted value are gone after the save.
        ini.EraseSection("Profiles\\Theirs");
        TRegistry reg;
        ASSERT_TRUE(reg.OpenKey("Internet\\Profiles\\Mine", false));
        EXPECT_TRUE(reg.DeleteValue("Password"));
    }
    THiveKey file = ReadHiveText(scope.FileText()).Root;
    EXPECT_FALSE(file.Find({"Internet", "Profiles", "Theirs"}));
    ASSERT_TRUE(file.Find({"Internet", "Profiles", "Mine"}));
    EXPECT_FALSE(file.Find({"Internet", "Profiles", "Mine"})->Value("Password"));
    EXPECT_TRUE(file.Find({"Internet", "Profiles", "Mine"})->Value("HostName"));
}

TEST(Registry, LocalMachineIsReadOnly)
{
    TRegistryScope scope;
    // ForRoot gives the store for HKEY_LOCAL_MACHINE. Seed puts a tree into it directly, without
    // any file.
    THiveStore* machine = THiveStore::ForRoot(HKEY_LOCAL_MACHINE);
    THiveKey seed;
    seed.AddSubKey("SOFTWARE")
        .AddSubKey("Vendor")
        .SetValue("UninstallString", REG_SZ, RegStringData("C:\\x"));
    machine->Seed(std::move(seed));
    TRegistry reg;
    reg.SetRootKey(HKEY_LOCAL_MACHINE);
    // Creating a key under this root is refused.
    EXPECT_FALSE(reg.OpenKey("SOFTWARE\\New", true));
    // Lookup ignores case here as well, so "software\\vendor" finds "SOFTWARE\\Vendor".
    ASSERT_TRUE(reg.OpenKeyReadOnly("software\\vendor"));
    EXPECT_EQ(reg.ReadString("UninstallString"), "C:\\x");
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);
    // Even a key opened with OpenKey, and not read-only, cannot be written under this root. Writes
    // raise, and deletes return false.
    ASSERT_TRUE(reg.OpenKey("\\SOFTWARE\\Vendor", false));
    EXPECT_THROW(reg.WriteString("x", "y"), ERegistryException);
    EXPECT_FALSE(reg.DeleteValue("UninstallString"));
    EXPECT_FALSE(reg.DeleteKey("\\SOFTWARE"));
    reg.CloseKey();
    // Seeding an empty key clears the store, so the key is gone afterwards.
    machine->Seed(THiveKey());
    EXPECT_FALSE(reg.KeyExists("SOFTWARE\\Vendor"));
    // Nothing in this test changed the current user's store, so no file is written.
    EXPECT_FALSE(QFile::exists(scope.FileName()));
}
