// TTarnwickFTPApp: the menu bar with the tool bars' menu.
#include "app/commands/command_menu.h"
#include "app/commands/command_table.h"
#include "app/editor_area/editor_area.h"
#include "app/local_pane/local_pane.h"
#include "app/main_form.h"
#include "app/remote_pane/remote_pane.h"
#include "app/toolbars/tool_bar.h"
#include "dialogs/splash_screen.h"
#include "platform/ui/action_list.h"

#include <QMenuBar>

QMenu* TTarnwickFTPApp::CreateToolbarsMenu()
{
    Toolbars1 = new QMenu(QStringLiteral("Tool&bars"), this);
    Toolbars1->setObjectName(QStringLiteral("Toolbars1"));
    const struct {
        const char* Name;
        const char* Caption;
        int Tag;
    } items[] = {{"MainToolbar1", "&Main", -1}, {"MyComputer1", "My &Computer", 0}, {"MySite1", "Remote &Site", 1}};
    for (const auto& entry : items) {
        QAction* item = Toolbars1->addAction(QString::fromLatin1(entry.Caption));
        item->setObjectName(QLatin1String(entry.Name));
        item->setCheckable(true);
        item->setData(entry.Tag);
        connect(item, &QAction::triggered, this, [this, item] { MySite1Click(item); });
    }
    connect(Toolbars1, &QMenu::aboutToShow, this, [this] { Toolbars1Click(); });
    return Toolbars1;
}

TToolBar* TTarnwickFTPApp::ToolBarOfTag(int Tag) const
{
    return Tag < 0 ? tbMain : Tag == 0 ? localPane_->tbMyComputer() : remotePane_->tbRemote();
}

void TTarnwickFTPApp::MySite1Click(QAction* Item)
{
    // The item has toggled its check; its tool bar follows, and a pane's folder box moves with it.
    const int tag = Item->data().toInt();
    ToolBarOfTag(tag)->SetToolbarVisible(Item->isChecked());
    if (tag >= 0)
        LayoutDirResultBox(tag == 1);
}

void TTarnwickFTPApp::Toolbars1Click()
{
    for (QAction* item : Toolbars1->actions())
        item->setChecked(ToolBarOfTag(item->data().toInt())->ToolbarVisible());
}

void TTarnwickFTPApp::CreateMenus()
{
    popToolbarServers->setTitle(QStringLiteral("&Sites"));
    auto* typeMenu = new QMenu(QStringLiteral("Transfer T&ype"), this);
    FillMenu(Commands(), typeMenu, QStringLiteral("TransferType1"), {{"actFtpTypeSetAscii"}, {"actFtpTypeSetBinary"}});
    auto* remoteViewMenu = new QMenu(QStringLiteral("&Remote List"), this);
    remoteViewMenu->addActions(remotePane_->popRemoteViewStyle()->actions());
    auto* localViewMenu = new QMenu(QStringLiteral("My &Computer List"), this);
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
                          {"", CreateToolbarsMenu()},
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
    QMenu* help = FillMenu(Commands(), new QMenu(QStringLiteral("&Help"), this), QStringLiteral("Help1"), {{"actHelpContents"}, {""}});
    QAction* about = help->addAction(QStringLiteral("&About..."));
    about->setObjectName(QStringLiteral("About1"));
    connect(about, &QAction::triggered, this, [] { TSplashScreen::ShowAbout(); });
    bar->addMenu(help);

    remotePane_->CreateListMenu();
}

void TTarnwickFTPApp::LayoutDirResultBox(bool Remote)
{
    if (Remote)
        remotePane_->LayoutDirResultBox();
    else
        localPane_->LayoutDirResultBox();
}
