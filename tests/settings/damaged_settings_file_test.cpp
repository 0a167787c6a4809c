// A settings file cut short: written by the program's settings objects, cut at every line end and
// inside a line of each kind of value, it keeps every value of a whole line, tells the user once
// what it left out, and keeps the whole damaged file beside it.
#include "platform/registry/hive_file.h"
#include "platform/registry/hive_store.h"
#include "platform/registry/reg_data.h"
#include "platform/registry/registry.h"
#include "routines/password_scrambling.h"
#include "routines/registry_helpers.h"
#include "settings/app_settings.h"
#include "settings/bookmarks.h"
#include "settings/firewalls.h"
#include "settings/upload_profiles.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <optional>

namespace {

// One value line of the file: its key, its name and its line number.
struct ValueLine {
    QString key;
    QString name;
    int line;
};

// The settings file the program writes for a user with options, a profile, a firewall entry, a
// bookmark and a language's key assignments: texts plain and with control characters, binary data
// and a number.
QByteArray RealSettingsFile(TRegistryScope& Scope)
{
    AppSettings()->EmailAddress = "me@example.org";
    AppSettings()->ZipSaveFolder = "/home/me/Desktop/";
    TUploadProfileItem* profile = UploadProfiles()->Add();
    profile->ItemName = "Home";
    profile->HostName = "ftp.example.org";
    profile->Username = "me";
    profile->SavePassword = true;
    profile->Password = PasswordToStore("se\"cret\\");
    profile->Comment = "first line\r\nsecond line";
    Firewalls()->Add()->ItemName = "Default";
    TBookmarkItem* bookmark = Bookmarks()->Add();
    bookmark->ItemName = "Pub";
    bookmark->Folder = "/pub/";
    {
        TRegistry registry;
        EXPECT_TRUE(registry.OpenKey(MainFormRegKey + "Parsers\\HTML", true));
        const char keys[] = "\x05Keys\x00\x01\x02\xFF";
        registry.WriteBinaryData("Key Assignments", keys, int(sizeof keys));
        registry.WriteInteger("Tab Width", 4);
    }
    AppSettings(1);
    UploadProfiles(1);
    Firewalls(1);
    Bookmarks(1);
    Scope.Reload();
    return Scope.FileText();
}

// The value lines of a file we wrote, read line by line.
std::vector<ValueLine> ValueLines(const QByteArray& Text)
{
    std::vector<ValueLine> lines;
    QString key;
    const QList<QByteArray> all = Text.split('\n');
    for (int i = 0; i < all.size(); ++i) {
        const QString line = QString::fromUtf8(all[i]);
        if (line.startsWith(QLatin1Char('[')))
            key = line.mid(1, line.size() - 2).section(QLatin1Char('\\'), 1);
        else if (line.startsWith(QLatin1Char('"')))
            lines.push_back({key, line.section(QStringLiteral("\"="), 0, 0).mid(1), i + 1});
    }
    return lines;
}

// The value as the registry holds it now; none when it is missing.
std::optional<THiveValue> StoredValue(const QString& Key, const QString& Name)
{
    std::optional<THiveValue> found;
    THiveStore::CurrentUser().Read(Key, [&](const THiveKey& key) {
        if (const THiveValue* value = key.Value(Name))
            found = *value;
    });
    return found;
}

const QString ProfilesKey = InternetRegKey + "Profiles\\";

class DamagedSettingsFile : public ::testing::Test {
protected:
    QString Folder() const { return QFileInfo(scope_.FileName()).path(); }

    // Starts on Text as the program does and returns what it told the user.
    QStringList StartOn(const QByteArray& Text)
    {
        scope_.WriteFileText(Text);
        scope_.Reload();
        StoredValue({}, {});
        return scope_.TakeMessages();
    }

    TRegistryScope scope_;
};

} // namespace

TEST_F(DamagedSettingsFile, KeepsEveryWholeLineOfAFileCutShort)
{
    const QByteArray whole = RealSettingsFile(scope_);
    const std::vector<ValueLine> values = ValueLines(whole);
    THiveKey reference = ReadHiveText(whole).Root;
    for (const char* kind : {"=\"", "=hex(1):", "=hex:", "=dword:"})
        ASSERT_TRUE(whole.contains(kind)) << kind;

    struct Cut {
        qsizetype at;
        int wholeLines; // the lines before the cut that end within it
    };
    std::vector<Cut> cuts;
    int line = 0;
    for (qsizetype end = whole.indexOf('\n'); end >= 0; end = whole.indexOf('\n', end + 1))
        cuts.push_back({end + 1, ++line});
    // Inside the first line of each kind of value.
    for (const char* kind : {"=\"", "=hex(1):", "=hex:", "=dword:"}) {
        const qsizetype at = whole.indexOf(kind);
        const qsizetype start = whole.lastIndexOf('\n', at) + 1;
        const qsizetype end = whole.indexOf('\n', at);
        cuts.push_back({(start + end) / 2, int(whole.left(start).count('\n'))});
        cuts.push_back({end, int(whole.left(start).count('\n'))}); // just before its line end
    }

    for (const Cut& cut : cuts) {
        const QByteArray text = whole.left(cut.at);
        SCOPED_TRACE(testing::Message() << "cut at byte " << cut.at << " after line " << cut.wholeLines);
        const QStringList told = StartOn(text);
        if (text == whole) {
            EXPECT_TRUE(told.isEmpty());
            continue;
        }
        ASSERT_EQ(told.size(), 1);
        EXPECT_TRUE(told[0].contains("without its closing line")) << told[0].toStdString();
        const bool brokenLine = !text.endsWith('\n');
        if (brokenLine) {
            EXPECT_TRUE(told[0].contains(QStringLiteral("line %1 (the line breaks off)").arg(cut.wholeLines + 1)))
                << told[0].toStdString();
        }

        for (const ValueLine& value : values) {
            SCOPED_TRACE((value.key + " " + value.name).toStdString());
            const std::optional<THiveValue> stored = StoredValue(value.key, value.name);
            if (value.line > cut.wholeLines) {
                EXPECT_FALSE(stored);
                continue;
            }
            ASSERT_TRUE(stored);
            const THiveValue* original = reference.Find(SplitRegPath(value.key))->Value(value.name);
            EXPECT_EQ(stored->Type, original->Type);
            EXPECT_EQ(stored->Data, original->Data);
        }

        // The damaged file is kept whole beside the new one, which holds what was read.
        QFile kept(Folder() + "/registry.reg.bad");
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), text);
        kept.remove();
        EXPECT_FALSE(ReadHiveText(scope_.FileText()).Damaged());
    }
}

// The case met in use: the file cut inside the profile's password. The options, the bookmark and
// what the profile holds before its password are there at the next start.
TEST_F(DamagedSettingsFile, CutInsideThePasswordKeepsTheOptionsAndTheProfile)
{
    const QByteArray whole = RealSettingsFile(scope_);
    const qsizetype password = whole.indexOf("\"Password\"=");
    ASSERT_GT(password, 0);
    const QStringList told = StartOn(whole.left(password + 14));
    ASSERT_EQ(told.size(), 1);
    EXPECT_TRUE(told[0].contains("registry.reg.bad")) << told[0].toStdString();

    EXPECT_EQ(AppSettings()->EmailAddress, "me@example.org");
    ASSERT_EQ(Bookmarks()->Bookmarks()->Count(), 1);
    ASSERT_EQ(UploadProfiles()->IndexOfName("Home"), 0);
    TUploadProfileItem* profile = UploadProfiles()->GetProfile(0);
    EXPECT_EQ(profile->HostName, "ftp.example.org");
    EXPECT_TRUE(profile->Password.isEmpty());
    AppSettings(1);
    UploadProfiles(1);
    Firewalls(1);
    Bookmarks(1);
}

// The settings file damaged or removed while the program runs: the close writes back every
// profile and value the program holds, with what it changed, whether or not it changed anything
// (the program's end looks at the file); a damaged file is kept beside it.
TEST_F(DamagedSettingsFile, AFileDamagedUnderTheProgramGetsBackWhatTheClosingWindowHolds)
{
    const QStringList names = {"Home", "Work", "Zeta"};
    for (const QString& name : names) {
        TUploadProfileItem* profile = UploadProfiles()->Add();
        profile->ItemName = name;
        profile->HostName = name.toLower() + ".example.org";
        profile->Username = name.toLower();
    }
    AppSettings()->EmailAddress = "me@example.org";
    AppSettings(1);
    UploadProfiles(1);
    scope_.Reload();
    const QByteArray whole = scope_.FileText();
    const qsizetype workHost = whole.indexOf("\"HostName\"=\"work.");
    ASSERT_GT(workHost, 0);
    QByteArray garbled = whole;
    garbled[workHost + 10] = '?'; // "HostName"?"work...
    const struct {
        const char* damage;
        std::optional<QByteArray> text; // none: the file is removed
    } damages[] = {{"cut in half", whole.left(whole.size() / 2)}, {"one garbled line", garbled}, {"removed", std::nullopt}};

    for (const auto& d : damages) {
        for (const bool changed : {false, true}) {
            SCOPED_TRACE(testing::Message() << d.damage << (changed ? ", with a change" : ", without a change"));
            // The window runs with the settings loaded, and the file is damaged under it.
            scope_.WriteFileText(whole);
            scope_.Reload();
            ASSERT_EQ(UploadProfiles()->Profiles()->Count(), 3);
            if (d.text)
                scope_.WriteFileText(*d.text);
            else
                ASSERT_TRUE(QFile::remove(scope_.FileName()));
            // The window closes as the program ends.
            if (changed)
                AppSettings()->EmailAddress = "new@example.org";
            AppSettings(1);
            UploadProfiles(1);
            EXPECT_TRUE(THiveStore::CurrentUser().Flush());
            const QStringList told = scope_.TakeMessages();
            EXPECT_EQ(told.size(), d.text ? 1 : 0) << told.join('\n').toStdString();

            const THiveText written = ReadHiveText(scope_.FileText());
            EXPECT_FALSE(written.Damaged());
            for (const QString& name : names) {
                const THiveKey* profile = const_cast<THiveKey&>(written.Root).Find(SplitRegPath(ProfilesKey + name));
                ASSERT_TRUE(profile) << name.toStdString();
                ASSERT_TRUE(profile->Value("HostName")) << name.toStdString();
                EXPECT_EQ(RegDataString(profile->Value("HostName")->Data), name.toLower() + ".example.org");
                EXPECT_TRUE(profile->Value("Username"));
            }
            scope_.Reload();
            EXPECT_EQ(AppSettings()->EmailAddress, changed ? "new@example.org" : "me@example.org");
            AppSettings()->EmailAddress = "me@example.org";
            AppSettings(1);
            QFile kept(Folder() + "/registry.reg.bad");
            EXPECT_EQ(kept.exists(), bool(d.text));
            if (d.text) {
                ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                EXPECT_EQ(kept.readAll(), *d.text);
                kept.remove();
            }
        }
    }
}
