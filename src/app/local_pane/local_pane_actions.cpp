// TLocalPane: the pane's actions, the rules that enable them, and the list's menu.
#include "app/app_images.h"
#include "app/commands/command_menu.h"
#include "app/commands/command_table.h"
#include "app/event_hook.h"
#include "app/local_pane/local_pane.h"
#include "app/local_pane/local_pane_host.h"
#include "platform/shellapi/shell_execute.h"
#include "platform/menus/action_list.h"
#include "platform/widgets/folder_picker.h"
#include "shell/shell_list.h"
#include "shell/shell_locator.h"
#include "shell/shell_verbs.h"

#include <QContextMenuEvent>
#include <QDir>
#include <QMenu>

namespace {

using namespace AppImage;

// Each entry gives an action's object name, its caption and its picture. CreateLocalActions binds
// the handlers by these names, so a name here must match its On call. actFileRenameLocal is also
// what the window's Rename runs while the local pane is active.
const TActionDef LocalActionDefs[] = {
    {"actToolbarMyCwd", "Change Folder", ChangeFolder}, {"actToolbarMyCDup", "Up Level", UpLevel},
    {"actToolbarMyRefresh", "Refresh", Refresh},        {"actToolbarMyMkd", "New Folder", NewFolder},
    {"actToolbarMyProperties", "Properties", Properties}, {"actToolbarMyDel", "Delete", Delete},
    {"actToolbarMySearch", "Search", Search},            {"actFileRenameLocal", "Rena&me", Rename},
};

} // namespace

// Must run after the window has added its own actions. The list menu names actToolbarMyPut, which
// comes from the window's table and not from LocalActionDefs.
void TLocalPane::BindCommands(TCommandTable& Commands)
{
    // Kept for the update rule and the menu. The table must therefore outlive the pane.
    commands_ = &Commands;
    // Actions come first: the rule and the menu both look them up by name.
    CreateLocalActions();
    BindLocalUpdateRules();
    CreateListMenu();
}

void TLocalPane::CreateLocalActions()
{
    TCommandTable& commands = *commands_;
    commands.Add(LocalActionDefs);
    commands.On("actToolbarMyCwd", [this] { actToolbarMyCwdExecute(); });
    commands.On("actToolbarMyCDup", [this] {
        // Each handler first makes the local pane the active one. The window's shared commands and
        // its update rules decide by the active pane.
        host_.FocusListPane(false);
        lvMyComputer_->GoUp(1);
    });
    commands.On("actToolbarMyRefresh", [this] {
        host_.FocusListPane(false);
        lvMyComputer_->Refresh();
    });
    commands.On("actToolbarMyMkd", [this] {
        host_.FocusListPane(false);
        lvMyComputer_->CreateNewFolder(true);
    });
    commands.On("actToolbarMyDel", [this] { actToolbarMyDelExecute(); });
    commands.On("actToolbarMyProperties", [this] {
        host_.FocusListPane(false);
        // With no focused item nothing happens, even if the action was run without its rule being
        // checked.
        if (TListItem* item = lvMyComputer_->ItemFocused())
            lvMyComputer_->InvokeItemVerb(item, TShellVerb(QStringLiteral("properties")));
    });
    commands.On("actToolbarMySearch", [this] {
        // The desktop has no search verb of its own: its file manager opens the user's home
        // folder, where its search starts.
        host_.FocusListPane(false);
        win::ShellExecute(host_.Handle(), QStringLiteral("open"), QDir::homePath(), QString(), QString(), 1);
    });
    // Unlike the other handlers, Rename does not move the focus first.
    commands.On("actFileRenameLocal", [this] { actFileRenameLocalExecute(); });
}

void TLocalPane::BindLocalUpdateRules()
{
    // Rename, Properties and Delete are enabled only while the pane reports a focused item. The
    // action argument is not used.
    commands_->Rule({"actFileRenameLocal", "actToolbarMyProperties", "actToolbarMyDel"},
                    [this](TAction*) { return ItemFocused(); });
}

void TLocalPane::CreateListMenu()
{
    popMyComputerViewStyle_->setTitle(QStringLiteral("&View"));
    // The entries name actions in the command table, so each action must exist before this call.
    // The View submenu is the only entry that attaches a menu rather than an action.
    popMyComputer_ = FillMenu(*commands_, new QMenu(pnlMyComputer_.get()), QStringLiteral("popMyComputer"),
                              {{"actToolbarMyPut"},
                               {""},
                               {"actToolbarMyRefresh"},
                               {"actToolbarMyCDup"},
                               {"actToolbarMyMkd"},
                               {"actFileRenameLocal"},
                               {"actToolbarMyDel"},
                               {""},
                               {"", popMyComputerViewStyle_},
                               {""},
                               {"actToolbarMyProperties"}});
    // A right click on the list (or the menu key) opens the pane's menu in place of the list's own.
    new TEventHook(lvMyComputer_, [menu = popMyComputer_](QEvent* Event) {
        // Any other event goes on to the list unchanged.
        if (Event->type() != QEvent::ContextMenu)
            return false;
        // The event's global position serves both a mouse click and the menu key.
        menu->popup(static_cast<QContextMenuEvent*>(Event)->globalPos());
        return true;
    });
}

void TLocalPane::actToolbarMyCwdExecute()
{
    host_.FocusListPane(false);
    // PickFolder starts at the current folder and writes the choice back into folder. The list
    // moves only when the dialog is confirmed.
    QString folder = CurrentFolder();
    if (PickFolder(QStringLiteral("Change Folder"), folder))
        lvMyComputer_->Folder()->SetPath(folder);
}

void TLocalPane::actToolbarMyDelExecute()
{
    host_.FocusListPane(false);
    // A focused item is required, but the delete verb is applied to the whole selection.
    if (lvMyComputer_->ItemFocused())
        lvMyComputer_->InvokeSelectionVerb(TShellVerb(QStringLiteral("delete")));
}

void TLocalPane::actFileRenameLocalExecute()
{
    lvMyComputer_->StartRename();
}
