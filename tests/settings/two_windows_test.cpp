// Two program windows on one settings file, each a process of its own that ends as the program
// ends: a window writes back only what it changed in its run, so neither loses what the other
// saved; where both changed one value the later close wins, and what one deleted stays deleted.
#include "platform/registry/hive_file.h"
#include "platform/registry/reg_data.h"
#include "routines/registry_helpers.h"
#include "settings/app_settings.h"
#include "settings/upload_profiles.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// A running copy of the program (settings_child window) with its settings loaded, driven a step
// at a time.
class TWindowProcess {
public:
    explicit TWindowProcess(const TRegistryScope& Scope)
    {
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(HFTP_SETTINGS_CHILD, {Scope.ConfigFolder(), QStringLiteral("window")});
        ready_ = Answer() == "ready";
    }

    bool Ready() const { return ready_; }
    // False at the first step that fails.
    bool Run(const QStringList& Steps)
    {
        for (const QString& step : Steps) {
            process_.write(step.toUtf8() + '\n');
            if (Answer() != "ok")
                return false;
        }
        return true;
    }
    // Closes the window as the program ends; true when it ended well.
    bool Close()
    {
        process_.write("close\n");
        process_.closeWriteChannel();
        return process_.waitForFinished(30000) && process_.exitStatus() == QProcess::NormalExit &&
               process_.exitCode() == 0;
    }

private:
    QByteArray Answer()
    {
        while (!process_.canReadLine()) {
            if (!process_.waitForReadyRead(30000))
                return {};
        }
        return process_.readLine().trimmed();
    }

    QProcess process_;
    bool ready_ = false;
};

// The settings both windows start from: three server profiles and a list of extensions.
void SeedSettings(const TRegistryScope& Scope)
{
    {
        TFtpAppSettings settings(nullptr, MainFormRegKey);
        settings.EmailAddress = QStringLiteral("old@example.org");
        for (const char* extension : {".htm", ".pm", ".txt"})
            settings.Extensions()->Add(QString::fromLatin1(extension));
        TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
        for (const char* name : {"Site", "Gone", "Other"}) {
            TUploadProfileItem* profile = profiles.Add();
            profile->ItemName = QString::fromLatin1(name);
            profile->HostName = QStringLiteral("old.example.org");
            profile->Username = QStringLiteral("old");
            profile->Password = QStringLiteral("old");
        }
    }
    Scope.Reload();
}

// The text of a stored value, "<missing>" when there is none; with no value name, "<key>" when
// the key is there.
QString Stored(const THiveKey& Root, const QString& Path, const QString& Name)
{
    const THiveKey* key = const_cast<THiveKey&>(Root).Find(SplitRegPath(Path));
    if (key && Name.isEmpty())
        return QStringLiteral("<key>");
    const THiveValue* value = key ? key->Value(Name) : nullptr;
    return value ? RegDataString(value->Data) : QStringLiteral("<missing>");
}

struct TStoredValue {
    QString Path;
    QString Name;
    QString Text;
};

struct TTwoWindowsCase {
    const char* What;
    // The steps of the window that closes first, and of the one that closes after it.
    QStringList First;
    QStringList Second;
    std::vector<TStoredValue> Expected;
};

const QString Site = InternetRegKey + QStringLiteral("Profiles\\Site");
const QString Gone = InternetRegKey + QStringLiteral("Profiles\\Gone");
const QString Other = InternetRegKey + QStringLiteral("Profiles\\Other");
const QString Extensions = MainFormRegKey + QStringLiteral("Extensions");

// Window A gives the profile a new password and the settings a new address; window B gives the
// profile a new host, the settings a new zip folder, and deletes a profile before it closes (so
// that B writes once meanwhile, which shows it A's values).
const QStringList ChangesOfA = {"set Site Password new-a", "set settings EmailAddress a@example.org"};
const QStringList ChangesOfB = {"set Site HostName b.example.org", "set settings ZipSaveFolder /b",
                                "delete Other"};
const std::vector<TStoredValue> ChangesOfBoth = {
    {Site, "Password", "new-a"},
    {Site, "HostName", "b.example.org"},
    {Site, "Username", "old"},
    {MainFormRegKey, "EmailAddress", "a@example.org"},
    {MainFormRegKey, "ZipSaveFolder", "/b"},
    {Other, "", "<missing>"},
    {Gone, "", "<key>"},
};

// A deletes a profile and a line of a list; B changes another profile.
const QStringList DeletionsOfA = {"delete Gone", "unlist .pm"};
const QStringList ChangeOfB = {"set Site HostName b.example.org"};
const std::vector<TStoredValue> DeletionsKept = {
    {Gone, "", "<missing>"},
    {Extensions, "Extensions0", ".htm"},
    {Extensions, "Extensions1", ".txt"},
    {Extensions, "Extensions2", "<missing>"},
    {Site, "HostName", "b.example.org"},
};

const TTwoWindowsCase TwoWindowsCases[] = {
    {"different fields, A closes first", ChangesOfA, ChangesOfB, ChangesOfBoth},
    {"different fields, B closes first", ChangesOfB, ChangesOfA, ChangesOfBoth},
    {"the same field, A closes last",
     {"set Site Password new-b"},
     {"set Site Password new-a"},
     {{Site, "Password", "new-a"}}},
    {"the same field, B closes last",
     {"set Site Password new-a"},
     {"set Site Password new-b"},
     {{Site, "Password", "new-b"}}},
    {"deletions, A closes first", DeletionsOfA, ChangeOfB, DeletionsKept},
    {"deletions, B closes first", ChangeOfB, DeletionsOfA, DeletionsKept},
    // A profile that one window deleted is not brought back by the other's change in it.
    {"a deleted profile changed in the other window, A closes first",
     {"delete Gone"},
     {"set Gone HostName b"},
     {{Gone, "", "<missing>"}}},
    {"a deleted profile changed in the other window, B closes first",
     {"set Gone HostName b"},
     {"delete Gone"},
     {{Gone, "", "<missing>"}}},
};

} // namespace

TEST(TwoWindows, EachWritesBackOnlyWhatItChanged)
{
    for (const TTwoWindowsCase& test : TwoWindowsCases) {
        SCOPED_TRACE(test.What);
        TRegistryScope scope;
        SeedSettings(scope);
        // Both windows have read the settings before either changes anything.
        TWindowProcess first(scope);
        TWindowProcess second(scope);
        ASSERT_TRUE(first.Ready());
        ASSERT_TRUE(second.Ready());
        ASSERT_TRUE(first.Run(test.First));
        ASSERT_TRUE(first.Close());
        ASSERT_TRUE(second.Run(test.Second));
        ASSERT_TRUE(second.Close());

        const THiveText file = ReadHiveText(scope.FileText());
        EXPECT_FALSE(file.Damaged());
        for (const TStoredValue& value : test.Expected)
            EXPECT_EQ(Stored(file.Root, value.Path, value.Name), value.Text)
                << value.Path.toStdString() << " " << value.Name.toStdString();
    }
}
