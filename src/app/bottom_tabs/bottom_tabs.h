// TBottomTabs: the bottom area's tab set: the FTP log, the history of the remote folders visited,
// the bookmarks and the offline search's results, with their menus and actions.
#pragma once

#include "session/session_listeners.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

class ILocalPane;
class IBottomTabsHost;
class QMenu;
class QProgressBar;
class QWidget;
class TBookmarkItem;
class TCommandTable;
class TFrameCall;
class TFtpClient2;
class TImageList;
class TListBoxHrz;
class TListItem;
class TPTListView;
class TSearchListView;
class TSearchResults;
class TSearchThread;
class TSessionEngine;
class TSiteTree;
class TTabSet;

// The widgets are made inside the parent the window gives and live as long as it; the search
// thread is stopped when the part goes. The actions are added by BindCommands and the site tree
// given by BindSiteTree, both before the window shows.
class TBottomTabs : public QObject, public ISessionTabs {
public:
    // The tab set is made in Parent; its captions take the font of FontSource. AppImages are the
    // window's small pictures, SystemImages the system's (the search hits' icons).
    TBottomTabs(QWidget& Parent, QWidget& FontSource, TImageList& AppImages, TImageList& SystemImages,
                TSessionEngine& Engine, ILocalPane& LocalPane, IStatusLine& Status, IBottomTabsHost& Host);
    ~TBottomTabs() override;

    // Adds the part's actions to Commands with their handlers and update rules, and makes the
    // lists' menus.
    void BindCommands(TCommandTable& Commands);
    // The tree whose site nodes a remote bookmark of another site is opened through.
    void BindSiteTree(TSiteTree& SiteTree);

    // The tabs of TabSet.
    enum : int { InfoTabLog = 0, InfoTabHistory = 1, InfoTabBookmarks = 2, InfoTabSearch = 3 };

    TTabSet* TabSet() const { return tabSet_; }
    TListBoxHrz* lbFtpDisplayLog() const { return lbFtpDisplayLog_; }
    QMenu* popLog() const { return popLog_; }
    TPTListView* lvHistory() const { return lvHistory_; }
    QMenu* popHistory() const { return popHistory_; }
    TPTListView* lvBookmarks() const { return lvBookmarks_; }
    TSearchListView* lvSearch() const { return lvSearch_; }

    // The bottom area shows the tab Tab (an InfoTab value) of the tab set.
    void ShowInfoTab(int Tab);
    // Ticks "FTP Log" while the bottom area shows the log.
    void UpdateLogCheck();
    // The bookmark list takes the focus when it is the tab shown.
    void FocusBookmarks();

    // The log list follows the session's log: Line came at its end (shown and scrolled to by the
    // next frame, with the other lines that came meanwhile), or its first Count lines went.
    void LogLineAdded(const QString& Line) override;
    void LogLinesRemoved(int Count) override;

    // The history rows' picture in AppImages: the system's closed folder, copied there at start.
    int FolderImageClosed = -1;
    // Folder (with a trailing "/") becomes the first row of the history, selected and focused,
    // with the current time; an older row of it goes.
    void AddHistoryFolder(const QString& Folder) override;
    void ClearHistory() override;

    // The two header rows, then every bookmark of the collection below its header.
    void FillBookmarkList();
    // A new bookmark of Folder (a remote folder of the current site, or a local folder) and its row.
    TBookmarkItem* AddBookmark(const QString& Folder, bool Remote);
    // The bookmark a row of lvBookmarks stands for; null for a header or no row.
    static TBookmarkItem* BookmarkOfRow(const TListItem* Row);
    static bool IsBookmarkHeader(const TListItem* Row);

    // Runs the offline search over the cached listings: of the current folder only, or of all.
    void StartSearch(const QString& Mask, bool LookInAll, bool MatchCase);
    // The running search is stopped and joined.
    void StopSearch() override;
    TSearchThread* SearchThread() const { return searchThread_.get(); }

private:
    void CreateLists();
    void CreateLogMenu();
    void CreateBottomTabActions();
    void BindBottomTabUpdateRules();
    void CreateListMenus();
    void ShowListMenu(QMenu* Menu, TPTListView* List, const QPoint& Pos);
    void lvHistoryMouseDown(const QPoint& Pos);
    void lvBookmarksMouseDown(const QPoint& Pos);
    void lvSearchMouseDown(const QPoint& Pos);
    // The log's menu: the selected line or the whole log to the clipboard; clearing saves first.
    void CopyLog(bool Whole);
    // The lines that came since the last frame join the list, which scrolls to the last.
    void ShowNewLogLines();
    void ClearLog();
    void popHistoryPopup();
    void popHistorymniAddBkClick();
    void actViewHistoryItemExecute();
    // The row of Item directly below the header of its type (nothing when that header is missing).
    void InsertBookmarkEntry(TBookmarkItem* Item);
    void actFileAddBookmarkExecute(int Tag);
    void actViewBookmarkItemExecute();
    // Switches to the site of a remote bookmark and into its folder once it is listed.
    void SwitchSiteForBookmark(const TBookmarkItem& Bookmark);
    void actViewBookmarkPropertiesExecute();
    void actFileDeleteBookmarkExecute();
    void actToolbarRemoteSearchExecute();
    void actViewSearchItemExecute();

    TImageList& appImages_;
    TImageList& systemImages_;
    TSessionEngine& engine_;
    ILocalPane& localPane_;
    IStatusLine& status_;
    IBottomTabsHost& host_;
    TCommandTable* commands_ = nullptr;
    TSiteTree* siteTree_ = nullptr;

    TTabSet* tabSet_;
    TListBoxHrz* lbFtpDisplayLog_;
    // The log's lines not yet in the list, and the frame's call that adds them.
    QStringList newLogLines_;
    TFrameCall* showNewLogLines_;
    QMenu* popLog_ = nullptr;
    TPTListView* lvHistory_ = nullptr;
    TPTListView* lvBookmarks_ = nullptr;
    TSearchListView* lvSearch_ = nullptr;
    // The animation beside the tabs while a search runs.
    QProgressBar* aviSearchLocal_ = nullptr;
    QMenu* popHistory_ = nullptr;
    QMenu* popBookmarks_ = nullptr;
    QMenu* popSearch_ = nullptr;
    // The search steps that run on the GUI thread fill lvSearch; the thread reads a copy of the
    // listing cache. The thread goes before the steps it calls.
    std::unique_ptr<TSearchResults> searchResults_;
    std::unique_ptr<TSearchThread> searchThread_;
};
