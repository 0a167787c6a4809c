// TBottomTabs: the tab set with its four lists, the log's lines and menu, and which tab shows.
#include "app/bottom_tabs/bottom_tabs.h"

#include "app/app_images.h"
#include "app/bottom_tabs/bottom_tabs_host.h"
#include "app/bottom_tabs/log_line_delegate.h"
#include "app/bottom_tabs/search_list_view.h"
#include "app/bottom_tabs/tab_set.h"
#include "app/commands/command_table.h"
#include "dialogs/list_box_hrz.h"
#include "platform/graphics/image_list.h"
#include "platform/menus/action_list.h"
#include "platform/widgets/frame_call.h"
#include "app/bottom_tabs/search_results.h"
#include "session/session_listeners.h"
#include "session/search_thread.h"
#include "session/session_engine.h"
#include "shell/pt_list_view.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <algorithm>
#include <utility>

namespace {

// One column as literal data. Alignment defaults to left, so only right-aligned columns, such as
// the search list's Size, need to name it.
struct TColumnDef {
    const char* Caption;
    int Width;
    TAlignment Alignment = taLeftJustify;
};

// A report-style list named Name with the columns Columns.
template <class List>
List* MakeList(List* View, const QString& Name, std::initializer_list<TColumnDef> Columns)
{
    // Name is used both as the Qt object name and as the list's own Name. Columns are added in the
    // order given, and the list becomes a read-only report. The same pointer is returned, so a
    // list can be created and configured in one expression.
    View->setObjectName(Name);
    View->Name = Name;
    for (const TColumnDef& def : Columns) {
        TListColumn column;
        column.Caption = QString::fromLatin1(def.Caption);
        column.Width = def.Width;
        column.Alignment = def.Alignment;
        View->AddColumn(column);
    }
    View->SetViewStyle(vsReport);
    View->SetReadOnly(true);
    return View;
}

// Hands a right-button press on a list's rows to Handler, with the point in the list's coordinates.
class TRightPressHook : public QObject {
public:
    // The hook is parented to List and is deleted with it. The filter sits on the viewport because
    // an item view's mouse presses arrive at its viewport, not at the view itself.
    TRightPressHook(TListView* List, std::function<void(const QPoint&)> Handler)
        : QObject(List), list_(List), handler_(std::move(Handler))
    {
        List->View()->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() == QEvent::MouseButtonPress) {
            auto* press = static_cast<QMouseEvent*>(Event);
            if (press->button() == Qt::RightButton) {
                // The global position is mapped into the list's own coordinates, which is what
                // ItemAt and the handlers expect.
                const QPoint pos = list_->mapFromGlobal(press->globalPosition().toPoint());
                // The row under the pointer becomes the focused one first, as a left press would.
                if (TListItem* item = list_->ItemAt(pos)) {
                    list_->ClearSelection();
                    item->SetSelected(true);
                    list_->SetItemFocused(item);
                }
                handler_(pos);
                // Returning true consumes the press, so the view never handles the right press
                // itself. A press over no row leaves the selection as it was and still calls the
                // handler.
                return true;
            }
        }
        return QObject::eventFilter(Watched, Event);
    }

private:
    TListView* list_;
    std::function<void(const QPoint&)> handler_;
};

// Bookmark headers and search heading rows are drawn bold.
void BoldRows(TPTListView* List, std::function<bool(const TListItem*)> Bold)
{
    // Setting OnPTCustomDraw replaces any earlier handler. Bold is captured by value so it
    // outlives this call. A null Item is skipped.
    List->OnPTCustomDraw = [Bold](TObject*, TPTCustomDraw* CD, TListItem* Item) {
        if (Item && Bold(Item))
            CD->GetFont().SetBold(true);
    };
}

} // namespace

// The log list is added first, so it is tab 0; CreateLists then adds History, Bookmarks and Search
// after it. CreateLogMenu must run after lbFtpDisplayLog_ exists, because it connects to that
// list's signal.
TBottomTabs::TBottomTabs(QWidget& Parent, QWidget& FontSource, TImageList& AppImages, TImageList& SystemImages,
                         TSessionEngine& Engine, ILocalPane& LocalPane, IStatusLine& Status, IBottomTabsHost& Host)
    : appImages_(AppImages),
      systemImages_(SystemImages),
      engine_(Engine),
      localPane_(LocalPane),
      status_(Status),
      host_(Host),
      tabSet_(new TTabSet(AppImages, &Parent))
{
    tabSet_->setObjectName(QStringLiteral("TabSet"));
    lbFtpDisplayLog_ = new TListBoxHrz(nullptr, tabSet_);
    lbFtpDisplayLog_->setObjectName(QStringLiteral("lbFtpDisplayLog"));
    lbFtpDisplayLog_->setItemDelegate(new TLogLineDelegate(AppImages, lbFtpDisplayLog_));
    // Uniform item sizes let the view assume every row has the first row's height, instead of
    // measuring each line.
    lbFtpDisplayLog_->setUniformItemSizes(true);
    // CustomContextMenu makes a right click emit customContextMenuRequested, which CreateLogMenu
    // connects to the pop-up menu.
    lbFtpDisplayLog_->setContextMenuPolicy(Qt::CustomContextMenu);
    // LogLineAdded requests this call. LogLinesRemoved and CopyLog flush it, so lines still queued
    // reach the list before either one reads it.
    showNewLogLines_ = new TFrameCall(this, [this] { ShowNewLogLines(); });
    tabSet_->AddTab(lbFtpDisplayLog_, QStringLiteral("Log"), AppImage::LogNotice);
    tabSet_->Bar()->FontSource = &FontSource;
    CreateLists();
    CreateLogMenu();
}

// The search thread goes first: its last steps still write the list.
TBottomTabs::~TBottomTabs() = default;

void TBottomTabs::BindSiteTree(TSiteTree& SiteTree)
{
    // Only a pointer is kept; the site tree is not owned here.
    siteTree_ = &SiteTree;
}

void TBottomTabs::CreateLists()
{
    lvHistory_ = MakeList(new TPTListView(tabSet_), QStringLiteral("lvHistory"),
                          {{"Remote Folder", 300}, {"Time", 150}});
    lvHistory_->SetSmallImages(&appImages_);
    lvBookmarks_ = MakeList(new TPTListView(tabSet_), QStringLiteral("lvBookmarks"),
                            {{"Bookmark", 300}, {"Folder", 300}});
    lvBookmarks_->SetSmallImages(&appImages_);
    BoldRows(lvBookmarks_, [](const TListItem* Row) { return IsBookmarkHeader(Row); });
    // The search list draws its rows from the system images (systemImages_), but it also receives
    // the app images and the Placeholder index. Rows whose ImageIndex is SearchPlaceholderImage or
    // 1999 are drawn bold.
    lvSearch_ = MakeList(
        new TSearchListView(appImages_, AppImage::Placeholder, tabSet_), QStringLiteral("lvSearch"),
        {{"Name", 125}, {"In Folder", 175}, {"Size", 50, taRightJustify}, {"Type", 125}, {"Modified", 115}});
    lvSearch_->SetSmallImages(&systemImages_);
    BoldRows(lvSearch_, [](const TListItem* Row) {
        return Row->ImageIndex() == SearchPlaceholderImage || Row->ImageIndex() == 1999;
    });
    // The tab pictures 27, 38 and 30 are AppImage::History, Bookmark and Search.
    tabSet_->AddTab(lvHistory_, QStringLiteral("History"), 27);
    tabSet_->AddTab(lvBookmarks_, QStringLiteral("Bookmarks"), 38);
    tabSet_->AddTab(lvSearch_, QStringLiteral("Search"), 30);

    // The search animation stands beside the tabs while a search runs.
    aviSearchLocal_ = new QProgressBar(tabSet_);
    aviSearchLocal_->setObjectName(QStringLiteral("aviSearchLocal"));
    // A range of 0 to 0 makes QProgressBar show a busy indicator instead of a percentage. The bar
    // stays hidden until TSearchResults, which is handed the bar, shows it.
    aviSearchLocal_->setRange(0, 0);
    aviSearchLocal_->setTextVisible(false);
    aviSearchLocal_->setFixedSize(80, 12);
    tabSet_->setCornerWidget(aviSearchLocal_, Qt::BottomRightCorner);
    aviSearchLocal_->hide();
    searchResults_ = std::make_unique<TSearchResults>(
        *lvSearch_, [this](const QString& Text, int Panel) { status_.SetStatusText(Text, Panel); }, aviSearchLocal_);
    searchResults_->OnReadError = [this](const QString& Message) {
        // Read errors of the search become log lines starting with "* ".
        engine_.AddLogLine(QStringLiteral("* ") + Message);
    };

    // commands_ is dereferenced without a check, so it must be set before any list receives a
    // double click.
    lvHistory_->OnDblClick = [this](TObject*) { commands_->Execute(QStringLiteral("actViewHistoryItem")); };
    lvBookmarks_->OnDblClick = [this](TObject*) {
        // A double click runs the command only for rows that BookmarkOfRow maps to a bookmark.
        if (BookmarkOfRow(lvBookmarks_->ItemFocused()))
            commands_->Execute(QStringLiteral("actViewBookmarkItem"));
    };
    lvSearch_->OnDblClick = [this](TObject*) {
        // Rows with a negative image index do nothing on a double click.
        if (TListItem* row = lvSearch_->ItemFocused(); row && row->ImageIndex() >= 0)
            commands_->Execute(QStringLiteral("actViewSearchItem"));
    };
    // Each hook is parented to its list, so dropping the pointer returned by new does not lose the
    // object.
    new TRightPressHook(lvHistory_, [this](const QPoint& Pos) { lvHistoryMouseDown(Pos); });
    new TRightPressHook(lvBookmarks_, [this](const QPoint& Pos) { lvBookmarksMouseDown(Pos); });
    new TRightPressHook(lvSearch_, [this](const QPoint& Pos) { lvSearchMouseDown(Pos); });
    FillBookmarkList();
}

void TBottomTabs::CreateLogMenu()
{
    popLog_ = new QMenu(tabSet_);
    popLog_->setObjectName(QStringLiteral("popLog"));
    popLog_->addAction(QStringLiteral("&Copy"))->setObjectName(QStringLiteral("Copy1"));
    popLog_->addAction(QStringLiteral("Copy &Entire Log"))->setObjectName(QStringLiteral("CopyEntireLog1"));
    popLog_->addSeparator();
    popLog_->addAction(QStringLiteral("C&lear"))->setObjectName(QStringLiteral("Clear1"));
    const QList<QAction*> actions = popLog_->actions();
    // The indexes are 0, 1 and 3 because addSeparator also adds an entry to actions() at index 2.
    // Inserting a menu item above would shift these indexes.
    connect(actions[0], &QAction::triggered, this, [this] { CopyLog(false); });
    connect(actions[1], &QAction::triggered, this, [this] { CopyLog(true); });
    connect(actions[3], &QAction::triggered, this, [this] { ClearLog(); });
    connect(lbFtpDisplayLog_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& Pos) { popLog_->popup(lbFtpDisplayLog_->viewport()->mapToGlobal(Pos)); });
}

void TBottomTabs::ShowInfoTab(int Tab)
{
    // An out-of-range Tab is clamped to the first or last tab; with four tabs, 7 becomes 3 and -1
    // becomes 0.
    tabSet_->setCurrentIndex(std::clamp(Tab, 0, tabSet_->count() - 1));
    host_.ShowInfoPage();
}

void TBottomTabs::UpdateLogCheck()
{
    // The action is checked only while the info page is shown and the log tab is current.
    commands_->Action(QStringLiteral("actViewLog"))
        ->setChecked(host_.InfoPageShown() && tabSet_->currentIndex() == InfoTabLog);
}

void TBottomTabs::FocusBookmarks()
{
    // Focus moves to the bookmarks only if their tab is the one showing.
    if (tabSet_->currentIndex() == InfoTabBookmarks)
        lvBookmarks_->View()->setFocus();
}

void TBottomTabs::LogLineAdded(const QString& Line)
{
    // A queue of small files logs several lines for each: the list takes them a frame at a time.
    newLogLines_.append(Line);
    // Lines collect in newLogLines_ until ShowNewLogLines runs, so a burst of lines is added to
    // the list as one batch.
    showNewLogLines_->Request();
}

void TBottomTabs::ShowNewLogLines()
{
    if (newLogLines_.isEmpty())
        return;
    // std::exchange takes the batch and empties the buffer in one step; lines that arrive later
    // start the next batch. The last row then becomes current, which scrolls it into view.
    lbFtpDisplayLog_->addItems(std::exchange(newLogLines_, {}));
    lbFtpDisplayLog_->setCurrentRow(lbFtpDisplayLog_->count() - 1);
}

void TBottomTabs::LogLinesRemoved(int Count)
{
    // The flush runs first, so lines still queued are in the list before rows are counted from the
    // top.
    showNewLogLines_->Flush();
    // One removal of the whole range: the list lays itself out and measures its widest line once.
    lbFtpDisplayLog_->model()->removeRows(0, std::min(Count, lbFtpDisplayLog_->count()));
}

void TBottomTabs::CopyLog(bool Whole)
{
    // The flush makes the latest line present in the list before anything is copied. Copying the
    // whole log reads the engine's lines joined by CRLF; copying one line takes the current row
    // only if it is selected.
    showNewLogLines_->Flush();
    if (Whole) {
        QApplication::clipboard()->setText(engine_.Log().Lines().join(QStringLiteral("\r\n")));
    } else if (QListWidgetItem* line = lbFtpDisplayLog_->currentItem(); line && line->isSelected()) {
        QApplication::clipboard()->setText(line->text());
    }
}

void TBottomTabs::ClearLog()
{
    // SaveLogFile runs before ClearLog, so it is called while the lines being cleared are still in
    // the log.
    engine_.SaveLogFile(true);
    engine_.ClearLog();
}
