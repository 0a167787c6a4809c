// The registry file's text form: what each kind of value looks like, what the reader accepts, the
// lines it leaves out and what it keeps around them, and that every value comes back exactly.
#include "platform/registry/hive_file.h"
#include "platform/registry/reg_data.h"
#include "support/qt_printers.h"
#include "support/random_cases.h"
#include "support/texts.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <algorithm>
#include <random>

using namespace win;

namespace {

QByteArray Bytes(std::initializer_list<int> values)
{
    QByteArray bytes;
    for (int v : values)
        bytes += char(v);
    return bytes;
}

} // namespace

TEST(HiveFile, WritesEachKindOfValueInItsForm)
{
    THiveKey root;
    THiveKey& key = root.AddSubKey("Software").AddSubKey("Tarnwick Software");
    key.SetValue("Plain", REG_SZ, RegStringData("ftp.example.org"));
    key.SetValue("Quote\"Back\\slash", REG_SZ, RegStringData("C:\\dir \"x\""));
    key.SetValue("Empty", REG_SZ, RegStringData(""));
    key.SetValue("Umlaut", REG_SZ, RegStringData(QString::fromUtf8("Grüße")));
    key.SetValue("Lines", REG_SZ, RegStringData("a\r\nb"));
    key.SetValue("Nul", REG_SZ, RegStringData(QString("x") + QChar(0)));
    key.SetValue("Count", REG_DWORD, RegDwordData(0xFFFFFFFB));
    key.SetValue("Short", REG_DWORD, Bytes({1, 2}));
    key.SetValue("Blob", REG_BINARY, Bytes({0x4D, 0x00, 0xFF}));
    key.SetValue("NoBytes", REG_BINARY, {});
    key.SetValue("Path", REG_EXPAND_SZ, RegStringData("%H"));
    key.SetValue("", REG_SZ, RegStringData("default"));
    key.AddSubKey("b/c+d");
    key.AddSubKey("A");

    const QByteArray expected = R"(REGEDIT4
; The settings end with the line "; End of settings"; without it the file was cut short.

[HKEY_CURRENT_USER\Software]

[HKEY_CURRENT_USER\Software\Tarnwick Software]
"Plain"="ftp.example.org"
"Quote\"Back\\slash"="C:\\dir \"x\""
"Empty"=""
"Umlaut"="Grüße"
"Lines"=hex(1):61,00,0d,00,0a,00,62,00,00,00
"Nul"=hex(1):78,00,00,00,00,00
"Count"=dword:fffffffb
"Short"=hex(4):01,02
"Blob"=hex:4d,00,ff
"NoBytes"=hex:
"Path"=hex(2):25,00,48,00,00,00
@="default"

[HKEY_CURRENT_USER\Software\Tarnwick Software\A]

[HKEY_CURRENT_USER\Software\Tarnwick Software\b/c+d]

; End of settings
)";
    EXPECT_EQ(WriteHiveText(root), expected);
    const THiveText read = ReadHiveText(expected);
    EXPECT_FALSE(read.Damaged());
    EXPECT_TRUE(read.Root == root);
}

TEST(HiveFile, EveryTextComesBackExactly)
{
    const QString texts[] = {
        AllLatin1Characters(),
        QString(QChar(0)),
        QString(QChar(0xD800)) + "lone" + QChar(0xDC41),
        QString::fromUtf8("\xF0\x9F\x98\x80 \u20AC"),
        "ends with a backslash\\",
    };
    for (const QString& text : texts) {
        THiveKey root;
        root.AddSubKey("k").SetValue("v", REG_SZ, RegStringData(text));
        const THiveKey back = ReadHiveText(WriteHiveText(root)).Root;
        ASSERT_TRUE(back.SubKey("k") && back.SubKey("k")->Value("v"));
        EXPECT_EQ(RegDataString(back.SubKey("k")->Value("v")->Data), text);
    }
}

TEST(HiveFile, ReadsWhatRegeditWrites)
{
    const QByteArray text = "\xEF\xBB\xBFREGEDIT4\r\n"
                            "\r\n"
                            "; a comment\r\n"
                            "[HKEY_CURRENT_USER\\Software\\Odd]Name]  \r\n"
                            "\"Long\"=hex:01,02,\\\r\n"
                            "  0A,b\r\n"
                            "\"Small\"=dword:1f\r\n"
                            "@ = \"x\\y\"\r\n"
                            "\"Multi\"=hex(7):61,00,00,00,00,00\r\n"
                            "\r\n"
                            "[hkey_current_user\\software]\r\n"
                            "\"Later\"=\"\"\r\n";
    const THiveText read = ReadHiveText(text);
    EXPECT_FALSE(read.Damaged());
    const THiveKey& root = read.Root;
    const THiveKey* software = root.SubKey("Software");
    ASSERT_TRUE(software);
    EXPECT_EQ(software->Name(), "Software");
    EXPECT_TRUE(software->Value("Later"));
    const THiveKey* odd = software->SubKey("Odd]Name");
    ASSERT_TRUE(odd);
    EXPECT_EQ(odd->Value("Long")->Data, Bytes({1, 2, 10, 11}));
    EXPECT_EQ(odd->Value("Small")->Type, REG_DWORD);
    EXPECT_EQ(RegDataDword(odd->Value("Small")->Data), 31u);
    EXPECT_EQ(RegDataString(odd->Value("")->Data), "x\\y");
    EXPECT_EQ(odd->Value("Multi")->Type, REG_MULTI_SZ);
}

// A line that cannot be read is left out, named with its problem, and the value after it is kept.
TEST(HiveFile, LeavesOutDamagedLinesNamingThem)
{
    const struct {
        const char* text;
        int line;
    } cases[] = {
        {"REGEDIT5\n", 1},
        {"\n\nWindows Registry Editor Version 5.00\n", 3},
        {"REGEDIT4\n\"a\"=\"b\"\n", 2},                           // value before any key
        {"REGEDIT4\n[HKEY_LOCAL_MACHINE\\x]\n", 2},               // another root
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x\n", 2},                 // no closing bracket
        {"REGEDIT4\n[HKEY_CURRENT_USER\\a\\\\b]\n", 2},           // empty key name
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=\"b\n", 3},     // open quote
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=\"b\" c\n", 3}, // text after the value
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"\"b\"\n", 3},    // no "="
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\na=\"b\"\n", 3},       // unquoted name
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=dword:123456789\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=dword:\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=hex:1,2g\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=hex:123\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=hex(1:00\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=hex:01,\\\n", 3}, // continued past the end
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\"=str:1\n", 3},
        {"REGEDIT4\n[HKEY_CURRENT_USER\\x]\n\"a\x01\"=\"\"\n", 3}, // control character in a name
    };
    const QByteArray after = "[HKEY_CURRENT_USER\\After]\n\"kept\"=\"yes\"\n";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const THiveText read = ReadHiveText(c.text + after);
        ASSERT_EQ(read.Dropped.size(), 1);
        EXPECT_EQ(read.Dropped[0].First, c.line) << read.Dropped[0].Problem.toStdString();
        EXPECT_FALSE(read.Dropped[0].Problem.isEmpty());
        EXPECT_FALSE(read.Cut);
        ASSERT_TRUE(read.Root.SubKey("After"));
        EXPECT_TRUE(read.Root.SubKey("After")->Value("kept"));
        EXPECT_FALSE(read.Root.SubKey("x") && read.Root.SubKey("x")->Value("a"));
    }
}

// The values below a key line that cannot be read go with it, as one run of lines; a value that
// should be continued never takes the next key or value line as its continuation.
TEST(HiveFile, ValuesOfADamagedKeyGoWithIt)
{
    const THiveText read = ReadHiveText("REGEDIT4\n"
                                        "[HKEY_CURRENT_USER\\Before]\n"
                                        "\"blob\"=hex:01,\\\n"
                                        "[HKEY_CURRENT_USER\\Bad\n"
                                        "\"a\"=\"1\"\n"
                                        "\"b\"=\"2\"\n"
                                        "\n"
                                        "[HKEY_CURRENT_USER\\After]\n"
                                        "\"c\"=\"3\"\n");
    EXPECT_EQ(read.Dropped, (QList<THiveDroppedLines>{{3, 3, "the continued value has no next line"},
                                                      {4, 6, "a key line must end with \"]\""}}));
    EXPECT_TRUE(read.Root.SubKey("Before"));
    EXPECT_FALSE(read.Root.SubKey("Bad"));
    ASSERT_TRUE(read.Root.SubKey("After"));
    EXPECT_TRUE(read.Root.SubKey("After")->Value("c"));
}

TEST(HiveFile, LeavesOutKeysNestedTooDeep)
{
    QByteArray path = "HKEY_CURRENT_USER";
    for (int i = 0; i <= MaxRegKeyDepth; ++i)
        path += "\\k";
    const THiveText read = ReadHiveText("REGEDIT4\n[" + path + "]\n");
    EXPECT_EQ(read.Dropped, (QList<THiveDroppedLines>{{2, 2, "keys are nested too deep"}}));
    EXPECT_TRUE(read.Root.SubKeys().empty());
}

// The file we write ends with its closing line; without it the file was cut short. A file that
// does not promise the line (an older version's, or regedit's) is read as it is.
TEST(HiveFile, AFileWithoutItsClosingLineWasCutShort)
{
    THiveKey root;
    root.AddSubKey("k").SetValue("v", REG_SZ, RegStringData("x"));
    const QByteArray whole = WriteHiveText(root);
    const QByteArray withoutClosing = whole.left(whole.lastIndexOf(';'));
    const struct {
        const char* name;
        QByteArray text;
        bool cut;
        int lines;
    } cases[] = {
        {"whole", whole, false, 7},
        {"without its closing line", withoutClosing, true, 6},
        {"empty", "", true, 0},
        {"cut in the header", "REGED", true, 1},
        {"cut after the header", "REGEDIT4\n", true, 1},
        {"an older version's", "REGEDIT4\n\n[HKEY_CURRENT_USER\\k]\n\"v\"=\"x\"\n", false, 4},
        {"an older version's without keys", "REGEDIT4\n\n", false, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const THiveText read = ReadHiveText(c.text);
        EXPECT_EQ(read.Cut, c.cut);
        EXPECT_EQ(read.Lines, c.lines);
        EXPECT_TRUE(read.Dropped.isEmpty());
    }
}

namespace {

// Two profiles as the program writes them; each value names its key.
QByteArray TwoProfiles()
{
    THiveKey root;
    THiveKey& profiles = root.AddSubKey("Profiles");
    for (const char* name : {"site 19", "site 23"}) {
        THiveKey& profile = profiles.AddSubKey(name);
        for (const char* value : {"ItemName", "HostName", "Username", "Password"})
            profile.SetValue(value, REG_SZ, RegStringData(QStringLiteral("%1 of %2").arg(value, name)));
    }
    return WriteHiveText(root);
}

// The values of a key as "name=text" lines; "<none>" without the key.
QStringList ValuesOf(const THiveKey& Root, const QString& Path)
{
    const THiveKey* key = const_cast<THiveKey&>(Root).Find(SplitRegPath(Path));
    if (!key)
        return {"<none>"};
    QStringList values;
    for (const THiveValue& value : key->Values())
        values << value.Name + '=' + RegDataString(value.Data);
    return values;
}

} // namespace

// Damage that takes or changes a key line leaves out the values below it, and names them, rather
// than reading them into the key before it; a damaged value line leaves the values after it in
// their key.
TEST(HiveFile, ADamagedLineNeverMovesValuesIntoAnotherKey)
{
    const QByteArray whole = TwoProfiles();
    const QByteArray keyLine = "[HKEY_CURRENT_USER\\Profiles\\site 23]";
    const qsizetype at = whole.indexOf(keyLine);
    ASSERT_GT(at, 0);
    const qsizetype password19 = whole.indexOf("\"Password\"=\"Password of site 19");
    const qsizetype host23 = whole.indexOf("\"HostName\"=\"HostName of site 23");
    const QStringList site19 = {"ItemName=ItemName of site 19", "HostName=HostName of site 19",
                                "Username=Username of site 19", "Password=Password of site 19"};
    const auto changed = [&](qsizetype At, const QByteArray& Bytes) {
        QByteArray text = whole;
        return text.replace(At, Bytes.size(), Bytes);
    };
    const struct {
        const char* damage;
        QByteArray text;
        QStringList site19;
        const char* leftOut; // in the problem of the last run left out
    } cases[] = {
        {"the line end before the key line", changed(at - 1, "X"), site19,
         "the values \"ItemName\", \"HostName\", \"Username\", \"Password\" below line"},
        {"the bracket of the key line", changed(at, "X"), site19, "the values \"ItemName\""},
        {"zeros from a value line into the next key's", changed(password19 + 12, QByteArray(host23 + 12 - password19 - 12, '\0')),
         site19.mid(0, 3), "the values \"Username\", \"Password\" below line"},
        {"the key line turned into other text", changed(at, QByteArray(keyLine.size(), 'x')), site19,
         "the values \"ItemName\", \"HostName\", \"Username\", \"Password\" below line"},
        {"the key line naming the key before", changed(at + keyLine.size() - 3, "19"), site19,
         "the values \"ItemName\", \"HostName\", \"Username\", \"Password\" below line"},
        {"a value line", changed(whole.indexOf("\"HostName\"=\"HostName of site 19") + 10, "?"),
         QStringList{site19[0], site19[2], site19[3]}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.damage);
        const THiveText read = ReadHiveText(c.text);
        ASSERT_FALSE(read.Dropped.isEmpty());
        EXPECT_EQ(ValuesOf(read.Root, "Profiles\\site 19"), c.site19);
        if (c.leftOut) {
            EXPECT_EQ(ValuesOf(read.Root, "Profiles\\site 23"), QStringList{"<none>"});
            EXPECT_TRUE(read.Dropped.last().Problem.contains(c.leftOut)) << read.Dropped.last().Problem.toStdString();
        } else {
            EXPECT_EQ(ValuesOf(read.Root, "Profiles\\site 23").size(), 4);
            EXPECT_EQ(read.Dropped.size(), 1);
        }
    }
}

// Random damage of a file of many profiles (a changed, added or removed byte, a block of zeros)
// never puts a value into another profile's key. Every value names its own profile twice, so that
// a damaged value cannot name another; a profile whose key line the damage repeated (another
// key line damaged into its name) is not judged.
TEST(HiveFile, RandomDamageNeverMovesValuesIntoAnotherKey)
{
    constexpr int Profiles = 30;
    THiveKey root;
    THiveKey& profiles = root.AddSubKey("Profiles");
    for (int p = 0; p < Profiles; ++p) {
        const QString name = QStringLiteral("site %1").arg(p);
        THiveKey& profile = profiles.AddSubKey(name);
        for (const char* value : {"ItemName", "HostName", "Port", "Username", "Password", "Comment"})
            profile.SetValue(value, REG_SZ, RegStringData(QStringLiteral("%1 <%2|%2>").arg(value, name)));
    }
    const QByteArray whole = WriteHiveText(root);
    const QRegularExpression tag(QStringLiteral("<(site \\d+)\\|\\1>"));
    std::mt19937 random(88);
    const int cases = randomCaseCount(1000);
    for (int n = 0; n < cases; ++n) {
        QByteArray text = whole;
        const qsizetype at = qsizetype(random() % text.size());
        switch (n % 4) {
        case 0: text[at] = char(text[at] + 1 + random() % 255); break;
        case 1: text.insert(at, char(random() % 256)); break;
        case 2: text.remove(at, 1); break;
        case 3: text.replace(at, std::min<qsizetype>(4096, text.size() - at), QByteArray(4096, '\0')); break;
        }
        const THiveText read = ReadHiveText(text);
        const THiveKey* readProfiles = read.Root.SubKey("Profiles");
        if (!readProfiles)
            continue;
        for (int p = 0; p < Profiles; ++p) {
            const QString name = QStringLiteral("site %1").arg(p);
            const THiveKey* profile = readProfiles->SubKey(name);
            if (!profile || text.count("\\" + name.toUtf8() + "]") > 1)
                continue;
            for (const THiveValue& value : profile->Values()) {
                const QRegularExpressionMatch named = tag.match(RegDataString(value.Data));
                if (named.hasMatch())
                    EXPECT_EQ(named.captured(1), name)
                        << "case " << n << ": " << value.Name.toStdString() << " of " << named.captured(1).toStdString()
                        << " read into " << name.toStdString() << "; damaged at byte " << at;
            }
        }
    }
}
