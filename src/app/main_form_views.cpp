// TTarnwickFTPApp: the view commands, the active pane, and which page the bottom area shows.
#include "app/bottom_tabs/bottom_tabs.h"
#include "app/bottom_tabs/tab_set.h"
#include "app/commands/command_table.h"
#include "app/editor_area/editor_area.h"
#include "app/local_pane/local_pane.h"
#include "app/main_form.h"
#include "app/pane_frame.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/remote_pane/remote_pane.h"
#include "platform/graphics/image_list.h"
#include "platform/menus/action_list.h"
#include "settings/app_settings.h"
#include "session/session_engine.h"
#include "shell/image_combo.h"
#include "shell/pt_list_view.h"
#include "shell/pt_tree_view.h"
#include "shell/shell_list.h"

#include <QApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>

void TTarnwickFTPApp::ViewMyComputer(bool Visible)
{
    // The command's check mark follows the pane, even when the call does not come from the
    // command.
    Commands().Action(QStringLiteral("actViewMyComputer"))->setChecked(Visible);
    // The pane and its splitter handle come and go together; the splitter keeps the pane's width
    // while it is hidden, so the handle comes back at the pane's edge.
    localPane_->pnlMyComputer()->setVisible(Visible);
    // The handle is hidden with the pane so that no empty divider is left.
    SplitterHrz->handle(1)->setVisible(Visible);
    // Hiding the pane while it is active moves the active state to the remote pane.
    if (!Visible && localPane_->fraMyComputer()->Active())
        SetActivePane(true);
}

void TTarnwickFTPApp::ViewTrees(bool Visible)
{
    Commands().Action(QStringLiteral("actViewTrees"))->setChecked(Visible);
    localPane_->ShowTree(Visible);
    remotePane_->ShowTree(Visible);
}

void TTarnwickFTPApp::ShowInfoPage()
{
    tabMainPanel->show();
    // Tab 1 is the tab set. Both toggles of the bottom area are checked to match the panel shown
    // on the line before.
    tabMain->setCurrentIndex(1);
    // The page is switched here directly, so the stacked page matches tab 1 even when the tab
    // index did not change.
    tabMainChange(1);
    Commands().Action(QStringLiteral("actToolbarEditWin"))->setChecked(true);
    Commands().Action(QStringLiteral("actViewEditWindow"))->setChecked(true);
}

bool TTarnwickFTPApp::InfoPageShown() const
{
    // isHidden means explicitly hidden, so this can be true before the window itself is on screen.
    return !tabMainPanel->isHidden() && tabMainPages->currentWidget() == bottomTabs_->TabSet();
}

void TTarnwickFTPApp::ShowEditTab()
{
    tabMain->setCurrentIndex(0);
    tabMainChange(0);
    // The edit tab is selected before the panel is revealed, so the panel appears already on the
    // editor.
    RevealEditWindow();
}

void TTarnwickFTPApp::ShowEditWindow(bool Visible)
{
    tabMainPanel->setVisible(Visible);
    bottomTabs_->UpdateLogCheck();
}

void TTarnwickFTPApp::RevealEditWindow()
{
    // The panel is shown by running the view command, so everything that command does when showing
    // happens here too.
    if (tabMainPanel->isHidden())
        Commands().Execute(QStringLiteral("actViewEditWindow"));
}

bool TTarnwickFTPApp::EditPageCurrent() const
{
    return tabMain->currentIndex() == 0;
}

void TTarnwickFTPApp::tabMainChange(int Tab)
{
    // Tab 0 shows the editor's panel, tab 1 (and any other) the tab set.
    tabMainPages->setCurrentWidget(Tab == 0 ? EditorArea().pnlEdit() : static_cast<QWidget*>(bottomTabs_->TabSet()));
    // The log check mark is refreshed because switching pages changes whether the log is in view.
    bottomTabs_->UpdateLogCheck();
}

void TTarnwickFTPApp::SetActivePane(bool Remote)
{
    TPaneFrame& local = *localPane_->fraMyComputer();
    TPaneFrame& remote = *remotePane_->fraRemoteSite();
    // When the panes already match the request, nothing is set again.
    if (remote.Active() == Remote && local.Active() == !Remote)
        return;
    // Both panes are set from one flag, so exactly one of them ends up active.
    remote.SetActive(Remote);
    local.SetActive(!Remote);
}

void TTarnwickFTPApp::FocusChanged(QWidget* Now)
{
    // Any control of a pane makes that pane the active one.
    for (QWidget* widget = Now; widget; widget = widget->parentWidget()) {
        if (widget == remotePane_->pnlRemote()) {
            SetActivePane(true);
            return;
        }
        if (widget == localPane_->pnlMyComputer()) {
            SetActivePane(false);
            return;
        }
    }
}

int TTarnwickFTPApp::GetFocusedPaneKind() const
{
    QWidget* focus = QApplication::focusWidget();
    // This is true when the focus is on the control itself or any child of it; it is false when
    // nothing has focus.
    const auto inside = [focus](const QWidget* Control) {
        return focus && (focus == Control || Control->isAncestorOf(focus));
    };
    // The checks run in order local list, remote list, bookmarks. A widget inside none of them
    // gives fkOther; fkEditor is never returned here.
    if (inside(localPane_->lvMyComputer()))
        return fkLocalList;
    if (inside(remotePane_->lvRemote()))
        return fkRemoteList;
    if (inside(bottomTabs_->lvBookmarks()))
        return fkBookmarks;
    return fkOther;
}

void TTarnwickFTPApp::FocusPane(int Pane)
{
    switch (Pane) {
    case pkLocal:
        // The local list is focused only while the My Computer command is checked, yet the local
        // pane still becomes active below.
        if (Commands().Action(QStringLiteral("actViewMyComputer"))->isChecked())
            localPane_->lvMyComputer()->View()->setFocus();
        break;
    case pkRemote:
        remotePane_->lvRemote()->View()->setFocus();
        break;
    case pkBookmarks:
        if (tabMainPanel->isVisible())
            bottomTabs_->FocusBookmarks();
        // This returns instead of breaking, so focusing the bookmarks leaves the active pane
        // unchanged.
        return;
    default:
        break;
    }
    // Only pkRemote makes the remote pane active; pkLocal and any other value make the local pane
    // active.
    SetActivePane(Pane == pkRemote);
}

void TTarnwickFTPApp::FocusListPane(bool Remote)
{
    FocusPane(Remote ? pkRemote : pkLocal);
}

void TTarnwickFTPApp::DeleteInPane(int Kind)
{
    switch (Kind) {
    case fkLocalList:
        FocusPane(pkLocal);
        // A local delete runs only when some entry has the focus; the remote and bookmark deletes
        // are left to their commands.
        if (localPane_->ItemFocused())
            localPane_->actToolbarMyDelExecute();
        break;
    case fkRemoteList:
        FocusPane(pkRemote);
        Commands().Execute(QStringLiteral("actToolbarRemoteDel"));
        break;
    case fkBookmarks:
        FocusPane(pkBookmarks);
        Commands().Execute(QStringLiteral("actFileDeleteBookmark"));
        break;
    default:
        break;
    }
}
