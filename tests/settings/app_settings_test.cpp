// The settings object: a first start, round trips of every setting, the log file name, the
// extension list, assignment, reloading and the global settings object.
#include "settings/app_settings.h"

#include "published_values.h"
#include "settings/global_objects.h"
#include "routines/registry_helpers.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"
#include "support/texts.h"

#include <gtest/gtest.h>

namespace {

const QString SettingsKey = MainFormRegKey;

} // namespace

// With an empty registry scope every published value reads as its type's zero: an empty list, an
// empty string, or 0 through toInt for any other type.
TEST(AppSettings, FirstStartReadsEverySettingAsZero)
{
    TRegistryScope scope;
    TFtpAppSettings settings(nullptr, SettingsKey);
    // AutoSave off keeps this object from writing its values back when it is freed.
    settings.AutoSave = false;
    for (const auto& [name, value] : PublishedValues(settings).toStdMap()) {
        if (value.typeId() == QMetaType::QStringList)
            EXPECT_EQ(value.toStringList(), QStringList()) << name.toStdString();
        else if (value.typeId() == QMetaType::QString)
            EXPECT_EQ(value.toString(), "") << name.toStdString();
        else
            EXPECT_EQ(value.toInt(), 0) << name.toStdString();
    }
    EXPECT_EQ(settings.SplitViewMyComputerPos, 0); // tells the main window to set first-run values
}

// The first object saves when its block ends, and scope.Reload() re-reads the stored data, so the
// second object shows the whole save-and-load path.
TEST(AppSettings, EverySettingComesBack)
{
    TRegistryScope scope;
    QVariantMap saved;
    {
        TFtpAppSettings settings(nullptr, SettingsKey);
        SetDistinctValues(settings, 0);
        // Taken before the first object is freed; this map is what the reloaded object must
        // reproduce.
        saved = PublishedValues(settings);
    }
    scope.Reload();
    TFtpAppSettings settings(nullptr, SettingsKey);
    EXPECT_EQ(PublishedValues(settings), saved);
    // Loading again replaces the lists' lines instead of adding to them.
    EXPECT_TRUE(settings.Load());
    EXPECT_EQ(PublishedValues(settings), saved);
}

// Backslash, slash and colon all act as separators, and only the text after the last one is kept:
// "a/b\\c:d.log" keeps "d.log", and a name ending in a separator keeps "".
TEST(AppSettings, LogFileNameKeepsOnlyTheFileName)
{
    const struct {
        const char* given;
        const char* kept;
    } cases[] = {
        {"C:\\Logs\\a.log", "a.log"}, {"D:b.log", "b.log"},   {"/var/log/a.log", "a.log"},
        {"plain.log", "plain.log"},   {"C:\\Logs\\", ""},     {"", ""},
        {"a/b\\c:d.log", "d.log"},    {"a:b/c.log", "c.log"},
    };
    TRegistryScope scope;
    TFtpAppSettings settings(nullptr, SettingsKey);
    settings.AutoSave = false;
    for (const auto& c : cases) {
        settings.SetLogFileName(c.given);
        EXPECT_EQ(settings.LogFileName(), c.kept) << c.given;
    }
}

// Five adds give three lines: ".TXT" is dropped as a case-insensitive duplicate of ".txt", and the
// rest are sorted.
TEST(AppSettings, ExtensionsStaySortedWithoutDuplicates)
{
    TRegistryScope scope;
    TFtpAppSettings settings(nullptr, SettingsKey);
    settings.AutoSave = false;
    for (const QString& extension : QStringList{".txt", ".htm", ".TXT", ".asp", ".txt"})
        settings.Extensions()->Add(extension);
    EXPECT_EQ(Lines(*settings.Extensions()), (QStringList{".asp", ".htm", ".txt"}));
    TStringList given;
    for (const QString& extension : QStringList{".sql", ".pm", ".sql"})
        given.Add(extension);
    // SetExtensions applies the same sorting and duplicate removal to the given list.
    settings.SetExtensions(&given);
    EXPECT_EQ(Lines(*settings.Extensions()), (QStringList{".pm", ".sql"}));
    // EditFileFilters keeps the given order and the repeated ".sql".
    settings.SetEditFileFilters(&given);
    EXPECT_EQ(Lines(*settings.EditFileFilters()), (QStringList{".sql", ".pm", ".sql"})); // a plain list
}

TEST(AppSettings, AssignCopiesEverySettingFromItsOwnCounterpart)
{
    TRegistryScope scope;
    // Each object gets its own subkey, so their stored data stays apart.
    TFtpAppSettings source(nullptr, SettingsKey + "Source\\");
    SetDistinctValues(source, 0);
    TFtpAppSettings target(nullptr, SettingsKey + "Target\\");
    SetDistinctValues(target, 100);
    target.Assign(&source);
    EXPECT_EQ(PublishedValues(target), PublishedValues(source));

    TComponentPosition position;
    position.SetBounds(1, 2, 3, 4);
    target.Assign(&position); // only the bounds
    EXPECT_EQ(target.Width(), 3);
    EXPECT_EQ(target.LvRemoteViewStyle, source.LvRemoteViewStyle);
    TStringList other;
    // A string list is not an accepted source; Assign raises EConvertError instead of ignoring it.
    EXPECT_THROW(target.Assign(&other), EConvertError);
    // Switched off so freeing both objects leaves the registry as it is.
    source.AutoSave = target.AutoSave = false;
}

// AppSettings(0) and AppSettings(2) return the one existing object, AppSettings(1) saves and frees
// it and returns null, and a second AppSettings(1) has nothing to free.
TEST(AppSettings, TheGlobalObjectIsMadeOnceAndSavedWhenFreed)
{
    TRegistryScope scope;
    TFtpAppSettings* settings = AppSettings();
    ASSERT_NE(settings, nullptr);
    EXPECT_EQ(AppSettings(0), settings);
    EXPECT_EQ(AppSettings(2), settings);
    settings->CurrentServer = "Home";
    settings->Extensions()->Add(".txt");
    EXPECT_EQ(AppSettings(1), nullptr);
    EXPECT_EQ(AppSettings(1), nullptr); // nothing left to free

    scope.Reload();
    // After the reload a new object is made, and it reads what the freed one saved.
    settings = AppSettings();
    EXPECT_EQ(settings->CurrentServer, "Home");
    EXPECT_EQ(Lines(*settings->Extensions()), QStringList{".txt"});
    // Frees the remade object so it does not outlive this test's registry scope.
    FreeGlobalSettings();
}
