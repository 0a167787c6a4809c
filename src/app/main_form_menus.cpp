// TTarnwickFTPApp: the menu bar.
#include "app/commands/command_menu.h"
#include "app/commands/command_table.h"
#include "app/dir_result_box.h"
#include "app/editor_area/editor_area.h"
#include "app/local_pane/local_pane.h"
#include "app/main_form.h"
#include "app/remote_pane/remote_pane.h"
#include "app/toolbars/tool_bar.h"
#include "app/toolbars/toolbar_menu.h"
#include "app/toolbars/toolbars_view_menu.h"
#include "dialogs/splash_screen.h"
#include "platform/menus/action_list.h"

#include <QMenuBar>

// Each list given to FillMenu names commands in order; an entry with an empty name and no menu
// stands between groups, and an entry with an empty name and a menu puts that submenu in its
// place.
void TTarnwickFTPApp::CreateMenus()
{
    popToolbarServers->setTitle(QStringLiteral("&Sites"));
    // The toolbars menu is built over the main tool bar, the local pane's tool bar and the remote
    // pane's tool bar.
    ToolbarsViewMenu = new TToolbarsViewMenu(this, *tbMain, *localPane_->tbMyComputer(), *remotePane_->tbRemote());
    // A pane's folder box moves with the combo below the pane's tool bar, as for the tool bars' menu.
    ToolbarsViewMenu->OnLayoutChanged = ToolbarMenu->OnLayoutChanged;
    // Filled here, before the Commands menu below nests it after actFtpPut.
    auto* typeMenu = new QMenu(QStringLiteral("Transfer T&ype"), this);
    FillMenu(Commands(), typeMenu, QStringLiteral("TransferType1"), {{"actFtpTypeSetAscii"}, {"actFtpTypeSetBinary"}});
    auto* remoteViewMenu = new QMenu(QStringLiteral("&Remote List"), this);
    // The submenu takes the same QAction objects as the remote pane's view-style popup, so a
    // choice in either one shows as checked in both.
    remoteViewMenu->addActions(remotePane_->popRemoteViewStyle()->actions());
    auto* localViewMenu = new QMenu(QStringLiteral("My &Computer List"), this);
    // Shares the local pane's view-style actions in the same way.
    localViewMenu->addActions(localPane_->popMyComputerViewStyle()->actions());

    QMenuBar* bar = menuBar();
    bar->setObjectName(QStringLiteral("MainMenu"));
    bar->addMenu(FillMenu(Commands(), new QMenu(QStringLiteral("&File"), this), QStringLiteral("File1"),
                      {{"actEditNew"},         {"actEditOpen"},        {""},
                       {"actEditSave"},        {"actFileSaveAs"},      {"actFileSaveRemote"},
                       {"actFileSaveLocal"},   {""},                   {"actEditCloseDoc"},
                       {"actEditCloseAll"},    {""},                   {"actEditPrintSetup"},
                       {"actEditPrintPreview"}, {"actEditPrint"},      {""},
                       {"actFileOpen"},        {""},                   {"actFileSelectAll"},
                       {""},                   {"actFileExit"}}));
    // The Edit menu is the editor area's own menu and is not built from the command table.
    bar->addMenu(EditorArea().mnuEdit());
    bar->addMenu(FillMenu(Commands(), new QMenu(QStringLiteral("&View"), this), QStringLiteral("View1"),
                         {{"actViewMyComputer"},
                          {"actViewTrees"},
                          {""},
                          {"actViewLog"},
                          {"actViewLogFile"},
                          {"actViewEditWindow"},
                          {""},
                          {"", remoteViewMenu},
                          {"", localViewMenu},
                          {"", ToolbarsViewMenu->Toolbars1},
                          {""},
                          {"actViewServers"}}));
    bar->addMenu(FillMenu(Commands(), new QMenu(QStringLiteral("&Commands"), this), QStringLiteral("Commands1"),
                         {{"actFtpConnect"},   {"", popToolbarServers},
                          {"actFtpQuit"},      {"actFtpTerminate"},
                          {""},                {"actFtpCwd"},
                          {"actFtpCDup"},      {"actFtpDir"},
                          {"actFtpPwd"},       {""},
                          {"actFtpMkd"},       {"actFtpRen"},
                          {"actFtpDele"},      {"actFtpRmd"},
                          {"actFtpRemoteProperties"}, {""},
                          {"actFtpGet"},       {"actFtpPut"},
                          {"", typeMenu},      {""},
                          {"actFtpSearch"},    {"actFtpQuote"}}));
    bar->addMenu(FillMenu(Commands(), new QMenu(QStringLiteral("&Settings"), this), QStringLiteral("Settings1"),
                         {{"actSettingsOptions"}, {"actHelpAccWizard"}}));
    // Help is built with FillMenu and then gets an About item that has no command behind it.
    QMenu* help = FillMenu(Commands(), new QMenu(QStringLiteral("&Help"), this), QStringLiteral("Help1"), {{"actHelpContents"}, {""}});
    QAction* about = help->addAction(QStringLiteral("&About..."));
    about->setObjectName(QStringLiteral("About1"));
    // The lambda captures nothing and only calls the static ShowAbout.
    connect(about, &QAction::triggered, this, [] { TSplashScreen::ShowAbout(); });
    bar->addMenu(help);

    // The remote pane's list menu is made last, once the menu bar is complete.
    remotePane_->CreateListMenu();
}

// Remote chooses the pane: true lays out the remote pane's folder box and false the local one's.
void TTarnwickFTPApp::LayoutDirResultBox(bool Remote)
{
    if (Remote)
        remotePane_->DirResultBox().Layout();
    else
        localPane_->DirResultBox().Layout();
}
