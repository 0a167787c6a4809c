// TBottomTabs: the actions of the tabs and their lists, the rules that enable them, and the
// lists' menus.
#include "app/app_images.h"
#include "app/bottom_tabs/bottom_tabs.h"
#include "app/bottom_tabs/bottom_tabs_host.h"
#include "app/bottom_tabs/search_list_view.h"
#include "app/bottom_tabs/tab_set.h"
#include "app/commands/command_table.h"
#include "ftp/client/ftp_client2.h"
#include "platform/menus/action_list.h"
#include "session/session_engine.h"
#include "shell/pt_list_view.h"

#include <QMenu>

namespace {

using namespace AppImage;

// Each entry gives an action's name, its caption and its AppImage picture, or -1 for none. The
// menu and toolbar twins get separate entries so they can sit in different places while sharing
// one handler.
const TActionDef BottomTabActionDefs[] = {
    {"actViewLog", "FTP &Log", InfoTab},
    {"actViewHistory", "&History", History},
    {"actToolbarHistory", "History", History},
    {"actViewBookmarks", "&Bookmarks", Bookmark},
    {"actToolbarBookmarks", "Bookmarks", Bookmark},
    {"actViewSearchResults", "Search &Results", Search},
    {"actViewHistoryItem", "&Go to Folder", -1},
    {"actFileAddBookmark", "Add &Bookmark", Bookmark},
    {"actToolbarMyAddBk", "Add Bookmark", Bookmark},
    {"actToolbarRemoteAddBk", "Add Bookmark", Bookmark},
    {"actViewBookmarkItem", "&Open Bookmark", -1},
    {"actViewBookmarkProperties", "P&roperties", Properties},
    {"actFileDeleteBookmark", "&Delete Bookmark", Delete},
    {"actViewSearchItem", "&Go to Folder", -1},
    {"actViewSearchClear", "&Clear Results", -1},
};

} // namespace

void TBottomTabs::BindCommands(TCommandTable& Commands)
{
    // The pointer is stored first because every helper below reads the table through commands_.
    commands_ = &Commands;
    // The actions must exist before the update rules and the menus look them up by name, so this
    // order is fixed.
    CreateBottomTabActions();
    BindBottomTabUpdateRules();
    CreateListMenus();
    // Switching tabs by clicking the tab set bypasses ShowInfoTab, so this keeps the "FTP Log"
    // tick in step.
    connect(tabSet_, &QTabWidget::currentChanged, this, [this] { UpdateLogCheck(); });
}

void TBottomTabs::CreateBottomTabActions()
{
    TCommandTable& commands = *commands_;
    // The table must be registered before any Action lookup below, which expects the name to
    // exist.
    commands.Add(BottomTabActionDefs);
    // A toggle of the View menu, which shows its check alone (see the window's other toggles).
    TAction* viewLog = commands.Action("actViewLog");
    viewLog->setCheckable(true);
    viewLog->setIconVisibleInMenu(false);
    // These tags let one handler tell the add-bookmark actions apart. 100 always means the local
    // pane and 101 the remote one. Any other tag follows whichever pane is active.
    commands.Action("actToolbarMyAddBk")->Tag = 100;
    commands.Action("actToolbarRemoteAddBk")->Tag = 101;

    // Each action is paired with the InfoTab it shows, so both twins of a pair open the same tab.
    const std::initializer_list<std::pair<const char*, int>> tabActions = {
        {"actViewLog", InfoTabLog},
        {"actViewHistory", InfoTabHistory},      {"actToolbarHistory", InfoTabHistory},
        {"actViewBookmarks", InfoTabBookmarks},  {"actToolbarBookmarks", InfoTabBookmarks},
        {"actViewSearchResults", InfoTabSearch},
    };
    for (const auto& entry : tabActions) {
        const int tab = entry.second;
        // The tab is captured by value, so each lambda keeps its own index after the loop moves
        // on.
        commands.On(entry.first, [this, tab] { ShowInfoTab(tab); });
    }
    commands.On("actViewHistoryItem", [this] { actViewHistoryItemExecute(); });
    // These are bound through OnExecute rather than On because the handler needs the Sender to
    // read its Tag.
    for (const char* name : {"actFileAddBookmark", "actToolbarMyAddBk", "actToolbarRemoteAddBk"})
        commands.Action(name)->OnExecute = [this](TAction* Sender) { actFileAddBookmarkExecute(Sender->Tag); };
    commands.On("actViewBookmarkItem", [this] { actViewBookmarkItemExecute(); });
    commands.On("actViewBookmarkProperties", [this] { actViewBookmarkPropertiesExecute(); });
    commands.On("actFileDeleteBookmark", [this] { actFileDeleteBookmarkExecute(); });
    commands.On("actViewSearchItem", [this] { actViewSearchItemExecute(); });
    commands.On("actViewSearchClear", [this] { lvSearch_->Clear(); });
    commands.On("actToolbarRemoteSearch", [this] { actToolbarRemoteSearchExecute(); });
}

void TBottomTabs::BindBottomTabUpdateRules()
{
    TCommandTable& commands = *commands_;
    // The command table re-evaluates these rules on UpdateActions. Going to a history folder needs
    // a focused row and a client that is connected with no request running.
    commands.Rule({"actViewHistoryItem"}, [this](TAction*) { return lvHistory_->ItemFocused() && host_.IsConnected(); });
    // A local bookmark is always allowed. When the remote pane is active, a bookmark also needs a
    // connected, idle client.
    commands.Rule({"actFileAddBookmark"}, [this](TAction*) { return !host_.RemoteActive() || host_.IsConnected(); });
    // This checks only the client's own connection state, so the action stays enabled while a
    // request runs.
    commands.Rule({"actToolbarRemoteAddBk"}, [this](TAction*) { return engine_.Client().Connected(); });
    // BookmarkOfRow returns null for header rows and for no focus, which disables both actions.
    commands.Rule({"actViewBookmarkItem", "actViewBookmarkProperties"},
                  [this](TAction*) { return BookmarkOfRow(lvBookmarks_->ItemFocused()) != nullptr; });
    // Rows with a negative picture are excluded, such as the "no results" row that
    // TSearchResults::Finish leaves.
    commands.Rule({"actViewSearchItem"}, [this](TAction*) {
        const TListItem* row = lvSearch_->ItemFocused();
        return host_.IsConnected() && row && row->ImageIndex() >= 0;
    });
}

void TBottomTabs::CreateListMenus()
{
    TCommandTable& commands = *commands_;
    // The menus are children of the tab set, so Qt deletes them with it. Their shared actions
    // follow the table's rules.
    popHistory_ = new QMenu(tabSet_);
    popHistory_->setObjectName(QStringLiteral("popHistory"));
    popHistory_->addAction(commands.Action("actViewHistoryItem"));
    popHistory_->addSeparator();
    // This entry is a plain QAction outside the command table, so no rule covers it.
    // popHistoryPopup enables it on aboutToShow, finding it by this object name.
    QAction* addBookmark = popHistory_->addAction(QStringLiteral("Add to &Bookmarks"));
    addBookmark->setObjectName(QStringLiteral("popHistorymniAddBk"));
    connect(addBookmark, &QAction::triggered, this, [this] { popHistorymniAddBkClick(); });
    connect(popHistory_, &QMenu::aboutToShow, this, [this] { popHistoryPopup(); });
    popBookmarks_ = new QMenu(tabSet_);
    popBookmarks_->setObjectName(QStringLiteral("popBookmarks"));
    // An empty name marks where a separator goes.
    for (const char* name :
         {"actViewBookmarkItem", "actFileDeleteBookmark", "", "actViewBookmarkProperties"}) {
        if (*name)
            popBookmarks_->addAction(commands.Action(name));
        else
            popBookmarks_->addSeparator();
    }
    popSearch_ = new QMenu(tabSet_);
    popSearch_->setObjectName(QStringLiteral("popSearch"));
    popSearch_->addAction(commands.Action("actViewSearchItem"));
    popSearch_->addSeparator();
    popSearch_->addAction(commands.Action("actViewSearchClear"));
}

void TBottomTabs::ShowListMenu(QMenu* Menu, TPTListView* List, const QPoint& Pos)
{
    // The rules are refreshed first so the menu opens with current enabled states. Pos is in the
    // list's coordinates and is mapped to the screen.
    commands_->UpdateActions();
    Menu->popup(List->mapToGlobal(Pos));
}

void TBottomTabs::lvHistoryMouseDown(const QPoint& Pos)
{
    ShowListMenu(popHistory_, lvHistory_, Pos);
}

void TBottomTabs::lvBookmarksMouseDown(const QPoint& Pos)
{
    ShowListMenu(popBookmarks_, lvBookmarks_, Pos);
}

void TBottomTabs::lvSearchMouseDown(const QPoint& Pos)
{
    ShowListMenu(popSearch_, lvSearch_, Pos);
}
