// The main window: its start with empty and stored settings, the migration of the previous
// version's key, what it saves when it goes, the close query and the start-up message.
#include "main_form_fixture.h"

#include "routines/desktop/shell_routines.h"

#include "app/remote_pane/remote_list_view.h"
#include "app/settings_migration.h"
#include "app/site_tree/site_tree.h"
#include "platform/registry/registry.h"
#include "platform/rtl/application.h"
#include "platform/rtl/string_list.h"
#include "platform/menus/action_list.h"
#include "platform/ui/screen.h"
#include "platform/ui/modal_results.h"
#include "routines/registry_helpers.h"
#include "routines/desktop/shell_routines.h"
#include "settings/previous_version_import.h"
#include "support/machine_key_scope.h"
#include "support/pump.h"
#include "support/scripted_prompts.h"

#include <QApplication>
#include <QMenu>
#include <QSplitter>
#include <QTest>

namespace {

// Opens the main window's settings key, creating it when absent, and writes one integer; the tests
// here that want stored settings rather than a first start also write SplitViewMyComputerPos this
// way before MakeForm reads the key.
void WriteSettingsValue(const QString& Name, int Value)
{
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKey(MainFormRegKey, true));
    reg.WriteInteger(Name, Value);
}

// Copies the strings in index order, so a comparison with an expected list also checks their
// order; an empty TStrings gives an empty list.
QStringList Lines(TStrings& Strings)
{
    QStringList lines;
    for (int i = 0; i < Strings.Count(); ++i)
        lines += Strings.Strings(i);
    return lines;
}

} // namespace

// Probe is given the form as its owner, so destroying the form through Form.reset() must run
// Probe's destructor, which sets the flag that its pointer was aimed at before the reset.
TEST_F(TMainFormTest, ShowsTheProgramTitleAndFreesOwnedComponents)
{
    struct Probe : TComponent {
        using TComponent::TComponent;
        bool* freed;
        ~Probe() override { *freed = true; }
    };
    bool freed = false;
    TTarnwickFTPApp& form = MakeForm();
    (new Probe(&form))->freed = &freed;
    EXPECT_EQ(Application->Title(), "Tarnwick Halyard FTP 5.2");
    EXPECT_EQ(form.windowTitle(), Application->Title());
    // A non-null grab shows that the window can render itself.
    EXPECT_FALSE(form.grab().isNull());
    Form.reset();
    EXPECT_TRUE(freed);
}

// With nothing stored, the window is centred on the work area; the 1 px tolerance allows for
// halving an odd difference between the two sizes.
TEST_F(TMainFormTest, FirstStartCentresTheWindowAndSetsTheFirstRunValues)
{
    TTarnwickFTPApp& form = MakeForm();
    const QRect work = Screen().WorkAreaRect();
    EXPECT_NEAR(form.geometry().center().x(), work.center().x(), 1);
    EXPECT_NEAR(form.geometry().center().y(), work.center().y(), 1);
    EXPECT_EQ(form.RemotePane().lvRemote()->ViewStyle(), vsReport);
    EXPECT_TRUE(form.LocalPane().popMyComputerViewStyle()->findChild<QAction*>("Details2")->isChecked());
    EXPECT_EQ(form.RemotePane().lvRemote()->SortColumn(), 0);
    EXPECT_EQ(form.RemotePane().lvRemote()->SortDirection(), 1);
    EXPECT_EQ(AppSettings()->LvMyComputerHeaderSortDirection, 1);
    const TFtpAppSettings& settings = *AppSettings();
    EXPECT_EQ(settings.TransferMode, 2);
    EXPECT_EQ(settings.SoundBitField, 31);
    EXPECT_TRUE(settings.PlaySounds);
    EXPECT_EQ(settings.SoundCompleted, "complete.wav");
    EXPECT_EQ(settings.ZipSaveFolder, DesktopOrHomeFolder());
    EXPECT_TRUE(settings.ZipSaveFolder.endsWith('/'));
    EXPECT_EQ(settings.EmailAddress, "Wanderpost77@");
    EXPECT_EQ(settings.LogFileName(), "TarnwickFTP.log");
    // Seven edit filters are expected, so index 6 is the last one.
    EXPECT_EQ(settings.EditFileFilters()->Count(), 7);
    EXPECT_EQ(settings.EditFileFilters()->Strings(6), "PL/SQL Documents=*.sql[sql]");
    EXPECT_TRUE(settings.Extensions()->IndexOf(".tmp") >= 0);
    EXPECT_EQ(form.Commands().Action("actToolbarTypeSet")->text(), "Auto Mode");
    EXPECT_FALSE(form.tabMainPanel->isHidden()); // the log shows
}

// The split between the panes is made once the window is laid out: they share its width, and
// that split is what the window saves.
TEST_F(TMainFormTest, FirstStartSplitsTheWidthBetweenThePanes)
{
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // SplitHrzPos stays at zero until the window has been laid out, so the test pumps events until
    // it turns positive before it reads any widths.
    ASSERT_TRUE(pumpUntil([] { return AppSettings()->SplitHrzPos > 0; }));
    const int width = form.SplitterHrz->width();
    EXPECT_GT(width, 400);
    // Both panes get a fair share of the window (not the 100 px the defaults once gave).
    EXPECT_GT(form.LocalPane().pnlMyComputer()->width(), width / 3);
    EXPECT_GT(form.RemotePane().pnlRemote()->width(), width / 3);
    const int local = form.LocalPane().pnlMyComputer()->width();
    CloseForm();
    // RegReadIntAt returns -1 when the value is missing, so a split that was not saved fails here
    // rather than matching by chance.
    EXPECT_EQ(RegReadIntAt(MainFormRegKey, QString(), "SplitHrzPos", -1), local);
}

// The stored list is .txt and .shtm. After start it is .pm, .shtm and .txt: .pm is added, .shtm is
// already there and is not added twice, and the result comes back sorted.
TEST_F(TMainFormTest, StoredExtensionsGainTheTwoNewOnesOnce)
{
    {
        TStringList extensions;
        extensions.Add(".txt");
        extensions.Add(".shtm");
        AppSettings()->SetExtensions(&extensions);
        AppSettings()->SplitViewMyComputerPos = 90;
        AppSettings()->Save();
        // Drops the settings held in memory, so that MakeForm reads them back from the saved
        // store.
        FreeGlobals();
    }
    MakeForm();
    EXPECT_EQ(Lines(*AppSettings()->Extensions()), QStringList({".pm", ".shtm", ".txt"}));
}

TEST_F(TMainFormTest, AStoredMinimisedStateOpensNormalAtTheStoredBounds)
{
    WriteSettingsValue("SplitViewMyComputerPos", 120);
    // WindowState 1 is stored, but the window must still open in the normal state at the stored
    // Left, Top, Width and Height.
    WriteSettingsValue("WindowState", 1);
    WriteSettingsValue("Left", 40);
    WriteSettingsValue("Top", 30);
    WriteSettingsValue("Width", 700);
    WriteSettingsValue("Height", 500);
    TTarnwickFTPApp& form = MakeForm();
    EXPECT_EQ(form.windowState(), Qt::WindowNoState);
    EXPECT_EQ(form.pos(), QPoint(40, 30));
    EXPECT_EQ(form.size(), QSize(700, 500));
}

TEST_F(TMainFormTest, BoundsOnNoScreenCentreTheWindow)
{
    WriteSettingsValue("SplitViewMyComputerPos", 120);
    // A corner at 50000, 50000 lies on no screen. The window keeps the stored 700 x 500 size and
    // is moved so that its centre is inside the work area.
    WriteSettingsValue("Left", 50000);
    WriteSettingsValue("Top", 50000);
    WriteSettingsValue("Width", 700);
    WriteSettingsValue("Height", 500);
    TTarnwickFTPApp& form = MakeForm();
    EXPECT_TRUE(Screen().WorkAreaRect().contains(form.geometry().center()));
    EXPECT_EQ(form.size(), QSize(700, 500));
}

TEST_F(TMainFormTest, SavesItsBoundsSplittersAndPanesWhenItGoes)
{
    WriteSettingsValue("SplitViewMyComputerPos", 120);
    WriteSettingsValue("ViewTreesMni", 1);
    // The two ViewTrees values make the remote splitter show its tree, so SplitViewRemotePos has a
    // tree height to save.
    WriteSettingsValue("ViewTrees", 1);
    TTarnwickFTPApp& form = MakeForm();
    form.showNormal();
    form.setGeometry(60, 70, 700, 500);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.RemotePane().SplitterRemoteView()->setSizes({130, 300});
    // The size is read back after setSizes because the splitter may adjust the requested 130; the
    // saved value must match what the splitter actually applied.
    const int treeHeight = form.RemotePane().SplitterRemoteView()->sizes()[0];
    form.Commands().Action("actViewMyComputer")->trigger(); // hides the local pane
    form.RemotePane().popRemoteViewStyle()->findChild<QAction*>("List1")->trigger();
    const QRect frame = form.frameGeometry();
    const QSize inside = form.size();
    CloseForm();
    // The framed window's corner, where it is put back, and the size of its inside, which it gets back.
    const auto stored = [](const char* Name) { return RegReadIntAt(MainFormRegKey, QString(), Name, -1); };
    EXPECT_EQ(stored("Left"), frame.left());
    EXPECT_EQ(stored("Top"), frame.top());
    EXPECT_EQ(stored("Width"), inside.width());
    EXPECT_EQ(stored("Height"), inside.height());
    EXPECT_EQ(stored("SplitViewRemotePos"), treeHeight);
    EXPECT_EQ(stored("ViewMyComputer"), 0);
    // Choosing List1 in the remote view-style menu is saved as style 2.
    EXPECT_EQ(stored("LvRemoteViewStyle"), 2);
}

TEST_F(TMainFormTest, ReopeningKeepsTheBoundsItSaved)
{
    QRect first;
    {
        TTarnwickFTPApp& form = MakeForm();
        form.showNormal();
        form.setGeometry(60, 70, 700, 500);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        first = form.frameGeometry();
        CloseForm();
    }
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // A round trip through close and reopen must give back the same framed rectangle. This holds
    // only if the saved corner is the frame's and the saved size is the inside's, as the test
    // above checks.
    EXPECT_EQ(form.frameGeometry(), first);
}

// The previous version's key is copied once; an absent product key counts as deleted; a failed
// deletion leaves everything for the next start.
TEST_F(TMainFormTest, MigratesThePreviousVersionsKeyOnce)
{
    // Migration whose product-key deletion can be made to fail, so the test can show that a
    // refused deletion copies nothing.
    struct TRefusingMigration : TSettingsMigration {
        bool Refuse = false;
        bool DeleteProductKey() override { return !Refuse && TSettingsMigration::DeleteProductKey(); }
    };
    const QString previous = TSettingsMigration::PreviousKey;
    // Clears both keys first, so each row starts from a known state. It then optionally writes the
    // old Main Form TransferMode 1, the old key's import flag, and the product's TransferMode 0.
    const auto seed = [&](bool Old, bool Flag, bool Product) {
        TRegistry reg;
        reg.DeleteKey(previous);
        reg.DeleteKey(ProductRegKey);
        if (Old) {
            ASSERT_TRUE(reg.OpenKey("\\" + previous + "Main Form", true));
            reg.WriteInteger("TransferMode", 1);
        }
        if (Flag) {
            ASSERT_TRUE(reg.OpenKey("\\" + previous + TSettingsMigration::FlagKey, true));
        }
        if (Product) {
            ASSERT_TRUE(reg.OpenKey("\\" + MainFormRegKey, true));
            reg.WriteInteger("TransferMode", 0);
        }
    };
    // Returns -1 when either the key or the value is absent. This lets the table tell an empty
    // product key apart from a mode of 0.
    const auto productMode = [] {
        TRegistry reg;
        return reg.OpenKey(MainFormRegKey, false) && reg.ValueExists("TransferMode") ? reg.ReadInteger("TransferMode") : -1;
    };
    // The rows trace the rules. With no old key, nothing is copied and the product keeps 0. A
    // clean install, or an old key over existing settings, copies and yields 1. A set flag, or a
    // refused deletion, copies nothing and leaves the product at 0.
    const struct {
        const char* Case;
        bool Old, Flag, Product, Refuse;
        bool Copied;
        int Mode;
    } rows[] = {
        {"no previous key", false, false, true, false, false, 0},
        {"previous key, clean install", true, false, false, false, true, 1},
        {"previous key over settings", true, false, true, false, true, 1},
        {"already imported", true, true, true, false, false, 0},
        {"deletion refused", true, false, true, true, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Case);
        seed(row.Old, row.Flag, row.Product);
        TRefusingMigration migration;
        migration.Refuse = row.Refuse;
        EXPECT_EQ(migration.Run(), row.Copied);
        EXPECT_EQ(productMode(), row.Mode);
        TRegistry reg;
        // The flag exists afterwards when this run copied, or when it was seeded; a refused
        // deletion sets no flag, so the next start tries again.
        EXPECT_EQ(reg.KeyExists(previous + TSettingsMigration::FlagKey), row.Copied || row.Flag);
        EXPECT_EQ(reg.KeyExists(previous), row.Old); // the previous key stays
        if (row.Copied) {
            // A second Run on the same key must find the flag and copy nothing.
            EXPECT_FALSE(migration.Run()); // once only
        }
    }
}

// With no session open, close() succeeds at once without any question being asked.
TEST_F(TMainFormTest, ClosesAtOnceWithoutASession)
{
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    EXPECT_TRUE(form.close());
}

// The first window has no upload profiles and must open the first-run wizard. The second has one
// profile with ConnectAtStart set, and must open the connect dialog instead; each dialog is
// rejected as soon as it shows.
TEST_F(TMainFormTest, StartupRunsTheWizardWithoutProfilesAndConnectsWithOne)
{
    {
        TScriptedPrompts prompts;
        QString shown;
        prompts.Then([&](QDialog& Dialog) {
            shown = Dialog.metaObject()->className();
            Dialog.reject();
        });
        TTarnwickFTPApp& form = MakeForm(false);
        form.show();
        QTRY_COMPARE(prompts.Shown(), 1);
        EXPECT_EQ(shown, "TWin2kWizFrm");
        CloseForm();
    }
    // The profile and settings are changed after the first window has closed, so the second
    // MakeForm starts from them.
    UploadProfiles()->Add()->ItemName = "loopback";
    AppSettings()->ConnectAtStart = true;
    AppSettings()->SplitViewMyComputerPos = 90;
    TScriptedPrompts prompts;
    QString title;
    prompts.Then([&](QDialog& Dialog) {
        title = Dialog.windowTitle();
        Dialog.reject();
    });
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    QTRY_COMPARE(prompts.Shown(), 1);
    EXPECT_EQ(title, "Connect to Server");
}

// The previous version's profiles are offered first: taken over, they show in the site tree and
// keep the first-run wizard away.
TEST_F(TMainFormTest, StartupImportsThePreviousVersionsProfilesBeforeTheSiteTree)
{
    // Seeds the previous version's profile file in "old", and a machine-wide uninstall entry whose
    // command names that folder. These let the start-up find the old profiles.
    Tree.File("old/FTPServers.ini", "[General]\nCount=1\n[Server1]\nName=Old\nHostname=ftp.example.com\n");
    const TMachineKeyScope machine(PreviousVersionUninstallKey, "UninstallString", Tree.Path("old") + " UNWISE.EXE");
    // Answers yes to the offer to import the profiles.
    MessageAnswer = mrYes;
    TScriptedPrompts prompts;

    TTarnwickFTPApp& form = MakeForm(false);
    form.show();
    QTRY_VERIFY(form.RemotePane().SiteTree().Root() != nullptr);
    // Exactly two messages are expected before the site tree is built, and no dialog is shown, so
    // the imported profile keeps the wizard away.
    EXPECT_EQ(Messages.size(), 2);
    EXPECT_NE(form.RemotePane().SiteTree().FindSiteNode("Old"), nullptr);
    EXPECT_EQ(prompts.Shown(), 0);
}
