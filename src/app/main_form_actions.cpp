// TTarnwickFTPApp: the window's actions, their handlers and the rules that enable them.
#include "app/app_images.h"
#include "app/bottom_tabs/bottom_tabs.h"
#include "app/commands/command_table.h"
#include "app/editor_area/editor_area.h"
#include "app/local_pane/local_pane.h"
#include "app/main_form.h"
#include "app/pane_frame.h"
#include "app/program_help.h"
#include "app/remote_pane/remote_pane.h"
#include "app/status_bar_main.h"
#include "editor/syntax_memo.h"
#include "app/toolbars/toolbar_layout.h"
#include "app/zip/zip_command.h"
#include "ftp/client/ftp_client2.h"
#include "platform/graphics/image_list.h"
#include "platform/menus/action_list.h"
#include "session/session_engine.h"
#include "dialogs/options/app_settings_dlg_frm.h"
#include "platform/ui/screen.h"
#include "settings/app_settings.h"
#include "settings/firewalls.h"
#include "shell/shell_list.h"

#include <QAbstractItemView>

namespace {

using namespace AppImage;

// The window's actions, by object name, with their pictures: the session's, the commands routed to
// the active pane and the transfers.
const TActionDef ActionDefs[] = {
    // The session.
    {"actFtpConnect", "&Connect...", Connect}, {"actToolbarConnect", "Connect", Connect},
    {"actFtpQuit", "D&isconnect", Disconnect}, {"actFtpTerminate", "&Terminate Session", Disconnect},
    {"actToolbarDisconnect", "Disconnect", Disconnect}, {"actFtpPwd", "&Print Working Folder", -1},
    {"actFtpTypeSetBinary", "&Binary", -1}, {"actFtpTypeSetAscii", "&ASCII", -1},
    {"actToolbarTypeSet", "Auto Mode", TypeAuto}, {"actFtpQuote", "Send &Quote Command...", Quote},
    {"actHelpAccWizard", "New Server Profile &Wizard...", Wizard}, {"actToolbarServerWizard", "Wizard", Wizard},
    // The commands of the active pane.
    {"actFtpCwd", "C&hange Folder...", ChangeFolder}, {"actToolbarChangeFolder", "Change Folder", ChangeFolder},
    {"actFtpCDup", "&Up One Level", UpLevel}, {"actToolbarUpLevel", "Up Level", UpLevel},
    {"actFtpDir", "&Refresh", Refresh}, {"actToolbarRefresh", "Refresh", Refresh},
    {"actFtpMkd", "&New Folder...", NewFolder}, {"actToolbarNewFolder", "New Folder", NewFolder},
    {"actFtpRemoteProperties", "Pr&operties", Properties}, {"actToolbarProperties", "Properties", Properties},
    {"actFtpSearch", "S&earch...", Search}, {"actToolbarSearch", "Search", Search}, {"actFtpRen", "Rena&me", Rename},
    {"actFtpRmd", "Remove &Folder", Delete}, {"actFtpDele", "&Delete", Delete}, {"actToolbarDelete", "Delete", Delete},
    // Transfers.
    {"actFtpGet", "Do&wnload", Download}, {"actToolbarDownload", "Download", Download},
    {"actToolbarMyGet", "Download", Download}, {"actToolbarRemoteGet", "Download", Download},
    {"actFtpPut", "Up&load", Upload}, {"actToolbarUpload", "Upload", Upload}, {"actToolbarMyPut", "Upload", Upload},
    {"actToolbarRemotePut", "Upload", Upload},
};

// The window's actions that follow the panes' own in the action lists.
const TActionDef ViewActionDefs[] = {
    // The views.
    {"actViewMyComputer", "&My Computer", -1}, {"actViewTrees", "&Trees", -1},
    {"actViewEditWindow", "&Edit Window", EditTab}, {"actToolbarEditWin", "Edit Window", EditTab},
    {"actViewServers", "My &Sites...", Site}, {"actToolbarServers", "Sites", Site},
    {"actHelpContents", "&Contents", Help}, {"actToolbarHelp", "Help", Help},
    {"actSettingsOptions", "&Options...", Settings}, {"actToolbarSettings", "Settings", Settings},
    {"actFileOpen", "&Upload Files...", Upload}, {"actFileSelectAll", "Select &All", -1},
    {"actFileExit", "E&xit", Exit},
    // The tool bars' separators.
    {"actToolbarSeparator", "Separator", -1}, {"actToolbarMySeparator", "Separator", -1},
    {"actToolbarRemoteSeparator", "Separator", -1},
};

// The actions that serve the session alone: with the local pane active they stay disabled.
const char* const SessionOnly[] = {"actFtpPwd", "actFtpTypeSetBinary", "actFtpTypeSetAscii", "actFtpQuote"};

} // namespace

// The order of the Add calls is the order of the action lists. The window's session, routed and
// transfer actions come first, then the remote pane's, then the local pane's, then the views. Tags
// and checks are set only after every action exists, because Action looks actions up by name. The
// zip command and the bottom tabs bind to the finished table.
void TTarnwickFTPApp::CreateActions()
{
    // Pictures are taken from ImageListSm by the indexes in the definition tables; -1 gives an
    // action no picture.
    commands_ = std::make_unique<TCommandTable>(*this, *ImageListSm);
    commands_->Add(ActionDefs);
    remotePane_->BindCommands(*commands_);
    localPane_->BindCommands(*commands_);
    commands_->Add(ViewActionDefs);
    // Tag 1 marks an action that serves the session alone. The update rule reads it so that these
    // actions stay disabled while the local pane is active.
    for (const char* name : SessionOnly)
        commands_->Action(name)->Tag = 1;
    for (const char* name : {"actToolbarSeparator", "actToolbarMySeparator", "actToolbarRemoteSeparator"})
        commands_->Action(name)->Tag = SeparatorActionTag;
    // The toggles. A menu draws an item's icon in place of its check mark, where the checked state
    // hardly shows: their menu items show the check alone (the tool bars draw their own pictures).
    for (const char* name :
         {"actViewMyComputer", "actViewTrees", "actViewEditWindow", "actToolbarEditWin"}) {
        TAction* action = commands_->Action(name);
        action->setCheckable(true);
        action->setIconVisibleInMenu(false);
    }
    // My Computer and Trees start checked; both edit window toggles start unchecked.
    for (const char* name : {"actViewMyComputer", "actViewTrees"})
        commands_->Action(name)->setChecked(true);
    BindActions();
    BindUpdateRules();
    zipCommand_ = std::make_unique<TZipCommand>(*commands_, *engine_, *remotePane_, *localPane_, *StatusBarMain, *this);
    bottomTabs_->BindCommands(*commands_);
}

void TTarnwickFTPApp::BindActions()
{
    TCommandTable& commands = Commands();
    const auto on = [&commands](const char* Name, std::function<void()> Run) { commands.On(Name, std::move(Run)); };
    // Same test as IsConnected: connected, and the client is in ftpReady.
    const auto ready = [this] { return IsConnected(); };
    // The session.
    // The modified documents of the site are asked about first.
    on("actFtpQuit", [this] { editorArea_->Documents().LeaveSite([this] { engine_->Connection().Disconnect(); }); });
    on("actFtpPwd", [this, ready] {
        // Checked again at run time, because a short cut can run the action before its rule has
        // been reapplied.
        if (ready())
            engine_->Folders().PrintWorkingFolder();
    });
    // true selects binary and false ASCII, as the two action names show.
    on("actFtpTypeSetBinary", [this] { engine_->Folders().SetTransferType(true); });
    on("actFtpTypeSetAscii", [this] { engine_->Folders().SetTransferType(false); });
    // The shared commands go to the twin of the active pane.
    const struct {
        const char* Shared[2];
        const char* Remote;
        const char* Local;
    } routes[] = {
        {{"actFtpCwd", "actToolbarChangeFolder"}, "actToolbarRemoteCwd", "actToolbarMyCwd"},
        {{"actFtpCDup", "actToolbarUpLevel"}, "actToolbarRemoteCDup", "actToolbarMyCDup"},
        {{"actFtpDir", "actToolbarRefresh"}, "actToolbarRemoteDir", "actToolbarMyRefresh"},
        {{"actFtpMkd", "actToolbarNewFolder"}, "actToolbarRemoteMkd", "actToolbarMyMkd"},
        {{"actFtpRemoteProperties", "actToolbarProperties"}, "actToolbarRemoteProperties", "actToolbarMyProperties"},
        {{"actFtpSearch", "actToolbarSearch"}, "actToolbarRemoteSearch", "actToolbarMySearch"},
    };
    for (const auto& route : routes)
        for (const char* shared : route.Shared)
            on(shared, [this, route] {
                RouteToPane(QString::fromLatin1(route.Remote), QString::fromLatin1(route.Local));
            });
    on("actFtpRen", [this] {
        if (RemoteActive()) {
            remotePane_->RenameFocused();
        } else {
            // The local rename goes through its action's name, so the local pane's own handler
            // runs it.
            Commands().Execute(QStringLiteral("actFileRenameLocal"));
        }
    });
    for (const char* name : {"actFtpDele", "actToolbarDelete"})
        on(name, [this] { DeleteInPane(CommandPaneKind()); });
    // Run however it comes, Remove Folder never removes a file.
    on("actFtpRmd", [this] {
        if (CanRemoveFolders(Commands().Action(QStringLiteral("actFtpRmd"))->Tag))
            DeleteInPane(CommandPaneKind());
    });
    // Transfers.
    for (const char* name : {"actFtpGet", "actToolbarDownload", "actToolbarMyGet", "actToolbarRemoteGet"})
        on(name, [this] {
            // Download does the same from every one of the four actions, whichever pane's tool bar
            // holds it.
            engine_->Transfers().DownloadSelection(nullptr, false, QString());
        });
    for (const char* name : {"actFtpPut", "actToolbarUpload", "actToolbarMyPut", "actToolbarRemotePut"})
        on(name, [this] { engine_->Transfers().UploadSelection(nullptr); });
    // The views.
    on("actViewMyComputer", [this] { ViewMyComputer(Commands().Action(QStringLiteral("actViewMyComputer"))->isChecked()); });
    on("actViewTrees", [this] { ViewTrees(Commands().Action(QStringLiteral("actViewTrees"))->isChecked()); });
    for (const char* name : {"actViewEditWindow", "actToolbarEditWin"})
        on(name, [this, name] {
            // The clicked toggle gives the new state, and both toggles are then set to it. This
            // keeps the View menu and the tool bar showing the same check.
            const bool shown = Commands().Action(name)->isChecked();
            ShowEditWindow(shown);
            Commands().Action(QStringLiteral("actViewEditWindow"))->setChecked(shown);
            Commands().Action(QStringLiteral("actToolbarEditWin"))->setChecked(shown);
        });
    for (const char* name : {"actHelpContents", "actToolbarHelp"})
        on(name, [] { OpenProgramHelp(); });
    for (const char* name : {"actSettingsOptions", "actToolbarSettings"})
        on(name, [this] {
            // The hourglass spans the whole dialog and is reset whatever the dialog returns. A
            // result of 1 is taken as confirmed.
            Screen().SetCursor(crHourGlass);
            // Confirmed changes may bring other document filters.
            if (ExecuteAppSettingsDlg(*AppSettings(), *Firewalls()) == 1)
                editorArea_->ApplyEditFileFilters();
            Screen().SetCursor(crDefault);
        });
    on("actFileSelectAll", [this] {
        // The editor selects its text; else the list of the active pane selects all its rows
        // (the remote list's model follows).
        if (TSyntaxMemo* editor = editorArea_->SynMemo(); editor->hasFocus()) {
            editor->SelectAll();
        } else if (RemoteActive()) {
            remotePane_->SelectAll();
        } else {
            localPane_->lvMyComputer()->SelectAll();
        }
    });
    // close() passes through the window's closeEvent rather than ending the program at once.
    on("actFileExit", [this] { close(); });
}

void TTarnwickFTPApp::BindUpdateRules()
{
    const auto rule = [this](std::initializer_list<const char*> Names, std::function<bool(TAction*)> Enabled) {
        Commands().Rule(Names, std::move(Enabled));
    };
    // Weaker than IsConnected: the client only has to be connected, not idle. This keeps Terminate
    // and the Disconnect button enabled while a request runs.
    const auto connected = [this] { return engine_->Client().Connected(); };
    const auto remoteItem = [this] { return remotePane_->EntryFocused(); };
    const auto localItem = [this] { return localPane_->ItemFocused(); };
    rule({"actFtpConnect", "actToolbarConnect"}, [connected](TAction*) { return !connected(); });
    rule({"actFtpTerminate", "actToolbarDisconnect"}, [connected](TAction*) { return connected(); });
    // Disconnect ends the session whichever pane is active.
    rule({"actFtpQuit"}, [this](TAction*) { return IsConnected(); });
    // With the remote pane active, all of these need a ready session. With the local pane active,
    // Tag decides: actFtpDir (Tag 0) stays enabled, while actFtpQuote (Tag 1) is disabled.
    rule({"actFtpPwd", "actFtpCwd", "actFtpCDup", "actFtpDir", "actFtpMkd", "actFtpTypeSetBinary",
          "actFtpTypeSetAscii", "actFtpQuote", "actToolbarRefresh", "actToolbarUpLevel", "actToolbarNewFolder",
          "actToolbarChangeFolder", "actToolbarSearch"},
         [this](TAction* Sender) { return RemoteActive() ? IsConnected() : Sender->Tag == 0; });
    rule({"actFtpDele", "actFtpRemoteProperties", "actToolbarProperties", "actToolbarDelete"},
         [this, remoteItem, localItem](TAction*) {
             // While the bookmark list has the focus, these four actions are disabled by the
             // default case.
             switch (CommandPaneKind()) {
             case fkLocalList:
                 return localItem();
             case fkRemoteList:
                 return remoteItem();
             default:
                 return false;
             }
         });
    rule({"actFtpRmd"}, [this](TAction* Sender) { return CanRemoveFolders(Sender->Tag); });
    // A local search needs no session, and a remote one needs only a connection.
    rule({"actFtpSearch"}, [this, connected](TAction*) { return !RemoteActive() || connected(); });
}

bool TTarnwickFTPApp::CanRemoveFolders(int Tag) const
{
    switch (CommandPaneKind()) {
    case fkLocalList:
        // Locally the action's Tag must also be 0. The remote case instead needs a ready session.
        return localPane_->OnlyFoldersSelected() && Tag == 0;
    case fkRemoteList:
        return IsConnected() && remotePane_->OnlyFoldersSelected();
    default:
        return false;
    }
}

bool TTarnwickFTPApp::IsConnected() const
{
    // Both checks are needed: a connected client may still be running a request.
    return engine_->Client().Connected() && engine_->Client().State() == ftpReady;
}

int TTarnwickFTPApp::CommandPaneKind() const
{
    // While a menu is open from the keyboard the menu bar has the focus, so the focus alone cannot
    // tell which list the menu's commands are for.
    if (GetFocusedPaneKind() == fkBookmarks)
        return fkBookmarks;
    // Outside the bookmark list, only the active pane decides, not which control has the focus.
    return RemoteActive() ? fkRemoteList : fkLocalList;
}

bool TTarnwickFTPApp::RemoteActive() const
{
    // The remote site frame's Active flag is the one source of which pane is active.
    return remotePane_->fraRemoteSite()->Active();
}

void TTarnwickFTPApp::RouteToPane(const QString& RemoteTwin, const QString& LocalTwin)
{
    // The twin is run by name, so its own handler does the work, including its focus change.
    Commands().Execute(RemoteActive() ? RemoteTwin : LocalTwin);
}
