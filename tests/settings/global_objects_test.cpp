// The global settings objects of a whole program run: made and loaded on first use, saved when
// the program ends.
#include "settings/global_objects.h"

#include "platform/registry/hive_file.h"
#include "platform/registry/reg_data.h"
#include "routines/registry_helpers.h"
#include "settings/upload_profiles.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"

#include <gtest/gtest.h>

#include <QProcess>

namespace {

// Finds the key at Path below Root and returns the text of its Name value, or "<missing>" when the
// key or the value is absent, so a failed lookup shows as a plain mismatch in the expectation
// rather than a null dereference.
QString HiveText(const THiveKey& Root, const QString& Path, const QString& Name)
{
    const THiveKey* key = const_cast<THiveKey&>(Root).Find(SplitRegPath(Path));
    const THiveValue* value = key ? key->Value(Name) : nullptr;
    return value ? RegDataString(value->Data) : QStringLiteral("<missing>");
}

} // namespace

TEST(GlobalObjects, AProgramRunLoadsThemOnFirstUseAndSavesThemAtItsEnd)
{
    TRegistryScope scope;
    {
        // The container lives only inside this block, so its profile "Old" is written out before
        // the child process starts and reads the settings.
        TUploadProfileContainer profiles(nullptr, skRegistry, InternetRegKey);
        profiles.Add()->ItemName = "Old";
    }
    scope.Reload();

    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // The child gets the scope's config folder as its one argument; its error output is forwarded,
    // while its standard output is kept for the "profiles 1" check.
    child.start(HFTP_SETTINGS_CHILD, {scope.ConfigFolder()});
    ASSERT_TRUE(child.waitForFinished(30000));
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0);
    EXPECT_EQ(child.readAllStandardOutput(), "profiles 1\n");

    // Read after the child has exited, the file shows what its end-of-run save added next to the
    // profile written above.
    const THiveKey root = ReadHiveText(scope.FileText()).Root;
    EXPECT_EQ(HiveText(root, MainFormRegKey, "CurrentServer"), "New");
    EXPECT_EQ(HiveText(root, InternetRegKey + "Profiles\\Old", "ItemName"), "Old");
    EXPECT_EQ(HiveText(root, InternetRegKey + "Profiles\\New", "Firewall"), "Default");
    EXPECT_EQ(HiveText(root, InternetRegKey + "Firewalls\\Default", "FirewallType"), "-1");
    EXPECT_EQ(HiveText(root, ProductRegKey + "Bookmarks\\BookmarkAAAAAAAAAAA", "Folder"), "/pub/");
}
