// The main window's panes offline: the active pane with the routing and enabling of the shared
// commands, the local pane's search and start folder, the help page, and the bottom area's share
// of the height at the first start.
#include "main_form_fixture.h"

#include "app/pane_frame.h"
#include "app/remote_pane/remote_list_view.h"
#include "platform/menus/action_list.h"
#include "platform/ui/modal_results.h"
#include "shell/shell_list.h"
#include "shell/shell_list_data.h"
#include "app/program_help.h"
#include "support/launch_recorder.h"
#include "support/shell_fixtures.h"
#include "support/temp_tree.h"

#include <QAbstractItemView>
#include <QSplitter>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>
#include <QTest>
#include <cmath>
#include <string>

TEST_F(TMainFormTest, SharedCommandsFollowTheActivePane)
{
    TTempTree tree;
    tree.Folder("top/inner");
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    ASSERT_TRUE(form.LocalPane().GoToFolder(tree.Path("top/inner")));
    EXPECT_EQ(form.LocalPane().CurrentFolder(), tree.Path("top/inner"));
    EXPECT_FALSE(form.LocalPane().GoToFolder(tree.Path("missing")));

    // The remote pane active without a session: change folder, up and refresh are off.
    form.RemotePane().lvRemote()->View()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form.RemotePane().fraRemoteSite()->Active());
    EXPECT_FALSE(form.LocalPane().fraMyComputer()->Active());
    form.Commands().UpdateActions();
    for (const char* name : {"actFtpCwd", "actFtpCDup", "actFtpDir", "actToolbarUpLevel", "actToolbarRemoteCDup",
                             "actFtpTerminate", "actToolbarDisconnect", "actFtpSearch", "actFtpDele"})
        EXPECT_FALSE(form.Commands().Action(name)->isEnabled()) << name;
    for (const char* name : {"actFtpConnect", "actToolbarConnect"})
        EXPECT_TRUE(form.Commands().Action(name)->isEnabled()) << name;

    // The local pane active: they work on the local pane; the session's own stay off.
    form.LocalPane().lvMyComputer()->View()->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(form.LocalPane().fraMyComputer()->Active());
    form.Commands().UpdateActions();
    for (const char* name : {"actFtpCwd", "actFtpCDup", "actFtpDir", "actToolbarUpLevel", "actFtpSearch"})
        EXPECT_TRUE(form.Commands().Action(name)->isEnabled()) << name;
    for (const char* name : {"actFtpQuit", "actFtpQuote", "actFtpPwd"})
        EXPECT_FALSE(form.Commands().Action(name)->isEnabled()) << name;
    form.Commands().Execute("actFtpCDup");
    QTRY_COMPARE(form.LocalPane().CurrentFolder(), tree.Path("top"));
    EXPECT_EQ(form.GetFocusedPaneKind(), fkLocalList);
}

// Remove Folder works on folders only: with a file selected, alone or among folders, it is off,
// and run all the same it removes nothing; a selected folder goes to the trash once confirmed.
TEST_F(TMainFormTest, RemoveFolderNeverRemovesAFile)
{
    Tree.File("local/file.txt", "kept");
    Tree.File("local/folder/inner.txt", "inner");
    Tree.File("local/other/inner.txt", "inner");
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    ASSERT_TRUE(form.LocalPane().GoToFolder(Tree.Path("local")));
    TPTShellList& list = *form.LocalPane().lvMyComputer();
    QTRY_COMPARE(list.Count(), 3);
    list.View()->setFocus();
    QTRY_VERIFY(form.LocalPane().fraMyComputer()->Active());
    TAction& removeFolder = *form.Commands().Action("actFtpRmd");
    const auto select = [&](const QStringList& Names) {
        list.ClearSelection();
        for (int i = 0; i < list.Count(); ++i)
            if (Names.contains(QFileInfo(list.GetItemData(i)->GetPath()).fileName()))
                list.Item(i)->SetSelected(true);
        list.SetItemFocused(list.SelectedItems().front());
        removeFolder.Update();
    };
    MessageAnswer = mrYes;
    for (const QStringList& names : {QStringList{"file.txt"}, QStringList{"file.txt", "folder"}}) {
        select(names);
        EXPECT_FALSE(removeFolder.isEnabled()) << names.join(' ').toStdString();
        removeFolder.OnExecute(&removeFolder);
        EXPECT_TRUE(Messages.isEmpty()) << Messages.join('\n').toStdString();
        EXPECT_TRUE(QFileInfo::exists(Tree.Path("local/file.txt")));
        EXPECT_TRUE(QFileInfo::exists(Tree.Path("local/folder/inner.txt")));
    }
    select({"folder", "other"});
    EXPECT_TRUE(removeFolder.isEnabled());
    form.Commands().Execute("actFtpRmd");
    EXPECT_EQ(Messages, QStringList{"Are you sure you want to move these 2 items to the trash?"});
    EXPECT_FALSE(QFileInfo::exists(Tree.Path("local/folder")));
    EXPECT_FALSE(QFileInfo::exists(Tree.Path("local/other")));
    EXPECT_TRUE(QFileInfo::exists(Tree.Path("data/Trash/files/folder/inner.txt")));
    EXPECT_TRUE(QFileInfo::exists(Tree.Path("local/file.txt")));
}

// Help opens the program's own help page, written from the copy shipped inside it, in the
// desktop's browser.
TEST_F(TMainFormTest, HelpOpensTheProgramsOwnPageAndLocalSearchTheHomeFolder)
{
    TTarnwickFTPApp& form = MakeForm();
    TLaunchRecorder launcher;
    WriteTestFile(ProgramHelpFile(), "an older page");
    form.Commands().Execute("actHelpContents");
    form.Commands().Execute("actToolbarMySearch");
    ASSERT_EQ(launcher.launches.size(), 2u);
    EXPECT_EQ(launcher.launches[0].Url, QUrl::fromLocalFile(ProgramHelpFile()));
    EXPECT_EQ(launcher.launches[1].Url, QUrl::fromLocalFile(QDir::homePath()));
    QFile page(ProgramHelpFile());
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray text = page.readAll();
    for (const char* heading : {"<h2>Start</h2>", "<h2>Using it</h2>", "<h2>What it does not do</h2>"})
        EXPECT_TRUE(text.contains(heading)) << heading;
}

// The local pane starts in the desktop folder where it exists, else in the home folder; a first
// start makes the same folder the place for archives.
TEST_F(TMainFormTest, TheLocalPaneStartsInTheDesktopFolderElseInTheHomeFolder)
{
    for (const bool desktop : {false, true}) {
        TTempTree home;
        if (desktop)
            home.Folder("Desktop");
        THomeScope scope(home.Path());
        TTarnwickFTPApp& form = MakeForm();
        const QString expected = desktop ? home.Path("Desktop") : home.Path();
        EXPECT_EQ(form.LocalPane().CurrentFolder(), expected) << desktop;
        if (!desktop) {
            EXPECT_EQ(AppSettings()->ZipSaveFolder, expected + "/");
        }
        CloseForm();
    }
}

// At the first start the bottom area with the editor has half the height the panes and it share;
// the split the user leaves is the one the next start shows.
TEST_F(TMainFormTest, AtTheFirstStartTheEditorAreaHasHalfTheHeight)
{
    TTarnwickFTPApp& form = MakeForm();
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto bottomShare = [&form] { return double(form.tabMainPanel->height()) / form.SplitterVert->height(); };
    QTRY_VERIFY2(std::abs(bottomShare() - 0.5) < 0.02, std::to_string(bottomShare()).c_str());
    const int height = form.tabMainPanel->height();
    CloseForm();
    TTarnwickFTPApp& again = MakeForm();
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    QTRY_COMPARE(again.tabMainPanel->height(), height);
}
