// The main window's remaining commands offline: the short cuts and the routing of Delete and F2,
// the hidden maintenance commands, the remote list's column clicks, the transfer-mode cycle and
// the local folder a mirrored download goes to.
#include "main_form_fixture.h"

#include "app/bottom_tabs/bottom_tabs.h"
#include "app/editor_area/editor_area.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/remote_pane/transfer_mode_button.h"
#include "app/site_tree/site_tree.h"
#include "dialogs/list_box_hrz.h"
#include "platform/menus/action_list.h"
#include "platform/ui/modal_results.h"
#include "session/session_engine.h"
#include "shell/pt_tree_view.h"
#include "shell/shell_list.h"
#include "shell/shell_tree.h"
#include "support/pump.h"
#include "support/scripted_prompts.h"
#include "support/temp_tree.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

namespace {

// The site names under "My Sites", in order.
QStringList SiteNames(TTarnwickFTPApp& Form)
{
    // Only the direct children of the root are listed; with no root the list is empty.
    QStringList names;
    TTreeNode* root = Form.RemotePane().SiteTree().Root();
    for (int i = 0; root && i < root->Count(); ++i)
        names += root->Item(i)->Text();
    return names;
}

} // namespace

class MainFormCommands : public TMainFormTest {
protected:
    // The window shown and active.
    TTarnwickFTPApp& ShowForm()
    {
        TTarnwickFTPApp& form = MakeForm();
        form.resize(900, 640);
        form.show();
        // The window is activated and awaited so key clicks reach it; EXPECT is used because
        // googletest's ASSERT needs a void method and this one returns a reference.
        form.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&form));
        return form;
    }
};

TEST_F(MainFormCommands, CommandsCarryTheirShortCuts)
{
    TTarnwickFTPApp& form = MakeForm();
    const struct {
        const char* Action;
        const char* Keys;
    } rows[] = {
        {"actHelpReloadAppSettings", "Alt+Shift+Backspace"}, {"actHelpDumpEditedFiles", "Ctrl+Shift+F11"},
        {"actHelpDumpDirResultList", "Ctrl+Shift+F12"},      {"actHelpShowViewDirList", "Ctrl+Alt+D"},
        {"actHelpShowTreeView", "Ctrl+Alt+T"},               {"actHelpShowMyComputer", "Ctrl+Alt+M"},
        {"actHelpShowPrintPreview", "Ctrl+Alt+P"},           {"actEditPrint", "Ctrl+P"},
        {"actEditFind", "Ctrl+F"},                           {"actEditReplace", "Ctrl+R"},
        {"actFtpDele", "Del"},                               {"actToolbarDelete", "Del"},
        {"actToolbarMyDel", "Del"},                          {"actToolbarRemoteDel", "Del"},
        {"actFtpRen", "F2"},                                 {"actFileRenameLocal", "F2"},
        {"actCodeTemplate", "Ctrl+Shift+J"},
    };
    for (const auto& row : rows) {
        TAction* action = form.Commands().Action(row.Action);
        ASSERT_TRUE(action) << row.Action;
        // Keys are parsed in portable text form, so "Del" and "Ctrl" mean the same on each
        // platform.
        EXPECT_EQ(action->shortcut(), QKeySequence::fromString(row.Keys, QKeySequence::PortableText)) << row.Action;
    }
    // The main tool bar's Make ZIP button exists and works as the remote pane's.
    ASSERT_TRUE(form.Commands().Action("actToobarMakeZip"));
    EXPECT_EQ(form.Commands().Action("actToobarMakeZip")->ImageIndex, 71);
}

TEST_F(MainFormCommands, DeleteGoesToTheLabelBeingRenamedAndF2ToTheFocusedTree)
{
    TTempTree tree;
    tree.File("folder/file.txt", "text");
    TTarnwickFTPApp& form = ShowForm();
    ASSERT_TRUE(form.LocalPane().GoToFolder(tree.Path("folder")));
    TPTShellList& list = *form.LocalPane().lvMyComputer();
    // QTRY_COMPARE retries while events run, since the local list fills after the folder change.
    QTRY_COMPARE(list.Count(), 1);
    list.View()->setFocus();
    list.SetItemFocused(list.Item(0));
    list.Item(0)->SetSelected(true);

    // F2 on the list renames the row; Delete then deletes characters of the label.
    QTest::keyClick(list.View(), Qt::Key_F2);
    QTRY_VERIFY(list.IsEditing());
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_TRUE(editor);
    QTest::keyClick(editor, Qt::Key_Home);
    QTest::keyClick(editor, Qt::Key_Delete);
    // Home then Delete removes the first character, "f", from "file.txt".
    EXPECT_EQ(editor->text(), "ile.txt");
    QTest::keyClick(editor, Qt::Key_Escape);
    // Escape cancels the edit, so the file keeps its name and the Delete key deleted no file.
    EXPECT_TRUE(QFileInfo::exists(tree.Path("folder/file.txt")));

    // F2 in the local tree edits the tree's label, not a row of the list.
    TPTShellTree& localTree = *form.LocalPane().tvMyComputer();
    QTRY_VERIFY(localTree.Selected());
    localTree.setFocus();
    QTest::keyClick(&localTree, Qt::Key_F2);
    // The tree's own label editor opens and the list's does not.
    EXPECT_TRUE(localTree.IsEditing());
    EXPECT_FALSE(list.IsEditing());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

TEST_F(MainFormCommands, ASecondClickOnTheSortColumnReversesIt)
{
    TTarnwickFTPApp& form = MakeForm();
    TRemoteListView& list = *form.RemotePane().lvRemote();
    list.SetSortColumn(0);
    // The clicks start from column 0 sorted with direction 1.
    list.SetSortDirection(1);
    const struct {
        int Column;
        int SortColumn;
        int Direction;
    } clicks[] = {{0, 0, 0}, {0, 0, 1}, {2, 2, 1}, {2, 2, 0}, {1, 1, 0}};
    for (const auto& click : clicks) {
        list.OnColumnClick(&list, click.Column);
        EXPECT_EQ(list.SortColumn(), click.SortColumn) << click.Column;
        EXPECT_EQ(list.SortDirection(), click.Direction) << click.Column;
    }
}

TEST_F(MainFormCommands, ReloadingTheSettingsShowsEachSiteOnce)
{
    UploadProfiles()->Add()->ItemName = "beta";
    UploadProfiles()->Add()->ItemName = "alpha";
    UploadProfiles()->Save();
    TTarnwickFTPApp& form = MakeForm();
    form.RemotePane().SiteTree().BuildSiteTree();
    const QStringList before = SiteNames(form);
    // The profiles were added as beta then alpha, but the tree lists them sorted.
    ASSERT_EQ(before, QStringList({"alpha", "beta"}));
    const QString logLine = "! Application Settings were reloaded successfully.";

    MessageAnswer = mrNo;
    form.Commands().Execute("actHelpReloadAppSettings");
    // With No the reload does not happen and nothing is logged.
    EXPECT_FALSE(form.Engine().Log().Lines().contains(logLine));

    MessageAnswer = mrYes;
    form.Commands().Execute("actHelpReloadAppSettings");
    EXPECT_EQ(Messages.last(), "Would you like to reload ALL application settings?");
    // After the reload each site appears once and the profiles are not doubled.
    EXPECT_EQ(SiteNames(form), before);
    EXPECT_EQ(UploadProfiles()->Profiles()->Count(), 2);
    EXPECT_EQ(form.Engine().Log().Lines().last(), logLine);
}

TEST_F(MainFormCommands, DumpsReplaceTheLogWithTheList)
{
    TTarnwickFTPApp& form = MakeForm();
    form.Engine().AddLogLine("! an earlier line");
    // The two files are added out of order; the dump lists them sorted.
    form.EditorArea().Documents().TempFiles().Add("/tmp/b~ED.html");
    form.EditorArea().Documents().TempFiles().Add("/tmp/a~ED.txt");
    MessageAnswer = mrYes;
    form.Commands().Execute("actHelpDumpEditedFiles");
    const QStringList lines = form.Engine().Log().Lines();
    // The dump replaces the log: the earlier line is gone, leaving the heading and the two files.
    ASSERT_EQ(lines.size(), 3);
    EXPECT_TRUE(lines[0].startsWith("! Edited Files for the current application session - ")) << lines[0].toStdString();
    EXPECT_EQ(lines.mid(1), QStringList({"/tmp/a~ED.txt", "/tmp/b~ED.html"}));
    // The shown log is polled while events run until it shows the three lines.
    EXPECT_TRUE(pumpUntil([&] { return form.BottomTabs().lbFtpDisplayLog()->count() == 3; }));
    EXPECT_EQ(Messages.last(), "Would you like to dump the Edited Files list into the info window?");

    // The cached listings need a session.
    form.Commands().Execute("actHelpDumpDirResultList");
    EXPECT_EQ(Messages.last(),
              "The FtpClient client is currently offline and the DirResult Lookup List is unavailable.");
    // Offline only the message is shown and the log keeps the previous dump.
    EXPECT_EQ(form.Engine().Log().Lines(), lines);
}

TEST_F(MainFormCommands, HidingTheTreesOptionHidesTheTreesAndItsCommand)
{
    TTarnwickFTPApp& form = ShowForm();
    TScriptedPrompts prompts;
    // The three prompts answer the three runs of the command in order.
    prompts.Then(Click("&Hide")).Then(Click("&Show")).Then(Click("Cancel"));
    form.Commands().Execute("actHelpShowTreeView");
    EXPECT_FALSE(form.Commands().Action("actViewTrees")->isVisible());
    // Hide clears the menu item setting and hides the remote tree.
    EXPECT_FALSE(AppSettings()->ViewTreesMni);
    EXPECT_TRUE(form.RemotePane().tvRemote()->isHidden());

    form.Commands().Execute("actHelpShowTreeView");
    EXPECT_TRUE(form.Commands().Action("actViewTrees")->isVisible());
    EXPECT_TRUE(AppSettings()->ViewTrees);
    EXPECT_FALSE(form.RemotePane().tvRemote()->isHidden());

    form.Commands().Execute("actHelpShowTreeView");
    // Cancel changes nothing, so the command stays visible.
    EXPECT_TRUE(form.Commands().Action("actViewTrees")->isVisible());
}

TEST_F(MainFormCommands, TheTypeButtonCyclesThroughTheThreeModes)
{
    TTarnwickFTPApp& form = MakeForm();
    // Starting from mode 2, each run moves to the next mode and wraps from 2 back to 0.
    AppSettings()->TransferMode = 2;
    TAction& typeSet = *form.Commands().Action("actToolbarTypeSet");
    const struct {
        int Mode;
        const char* Caption;
        int Image;
    } cycle[] = {{0, "Ascii Mode", 26}, {1, "Binary Mode", 25}, {2, "Auto Mode", 24}, {0, "Ascii Mode", 26}};
    for (const auto& step : cycle) {
        form.Commands().Execute("actToolbarTypeSet");
        EXPECT_EQ(AppSettings()->TransferMode, step.Mode);
        EXPECT_EQ(typeSet.text(), step.Caption);
        EXPECT_EQ(typeSet.ImageIndex, step.Image);
    }
    // The menu lists Auto, Binary and ASCII; its items set the mode, and it shows the mode set.
    const QList<QAction*> items = form.RemotePane().TransferMode().popTypeSet()->actions();
    ASSERT_EQ(items.size(), 3);
    // Item 1 is Binary, so choosing it sets mode 1 and the Binary caption.
    items[1]->trigger();
    EXPECT_EQ(AppSettings()->TransferMode, 1);
    EXPECT_EQ(typeSet.text(), "Binary Mode");
    AppSettings()->TransferMode = 2;
    // Opening the menu ticks the item for the current mode, here Auto at index 0.
    form.RemotePane().TransferMode().popTypeSetPopup();
    EXPECT_TRUE(items[0]->isChecked());
}
