// The session's listeners: the small interfaces through which the session engine tells the
// status line, the bottom tabs and the remote pane what happened, wired once where the window is
// built.
#pragma once

#include <QString>

class ITransferUI;

// The status bar's panels: 1 the connection's state, 2 the activity, 3 the last step's message.
class IStatusLine {
public:
    virtual ~IStatusLine() = default;

    // Sets the text of one panel and repaints the bar at once.
    virtual void SetStatusText(const QString& Text, int Panel) = 0;
    virtual QString StatusText(int Panel) const = 0;
};

// The log list, the history list of the folders visited and the offline search.
class ISessionTabs {
public:
    virtual ~ISessionTabs() = default;

    // The log got Line at its end; the list shows it and scrolls to it.
    virtual void LogLineAdded(const QString& Line) = 0;
    // The first Count lines of the log went away.
    virtual void LogLinesRemoved(int Count) = 0;
    // Folder (with a trailing "/") is the current remote folder: it becomes the first row of the
    // history list (an older row of it goes), selected and focused, with the current time.
    virtual void AddHistoryFolder(const QString& Folder) = 0;
    virtual void ClearHistory() = 0;
    // Stops an offline search that still reads the cached listings and waits for it to end;
    // called before the cached listings are deleted.
    virtual void StopSearch() = 0;
};

// The remote pane: its folder combo, its tree of sites and folders, its list of the session's
// remote list model, and the caption of the window that holds it.
class IRemoteListener {
public:
    virtual ~IRemoteListener() = default;

    // A login has completed: the window's caption and the pane's frame caption become these.
    virtual void ShowConnected(const QString& WindowCaption, const QString& FrameCaption) = 0;
    // The offline look: the list model is empty, the folder combo too, the tree is shown at
    // SiteName, the listing animation stops, the window's caption is the application's title and
    // the frame's caption "Offline".
    virtual void ShowOffline(const QString& SiteName) = 0;
    // Checks the servers-menu item of the profile at Index and makes it the default item; -1
    // unchecks every item and takes away the default mark.
    virtual void CheckServerMenuItem(int Index) = 0;
    // Selects the site node whose text equals Name ignoring case; false when there is none.
    // Selecting a site node ends the session and connects to that site.
    virtual bool SelectSiteNode(const QString& Name) = 0;
    // The folder combo shows the components of Folder.
    virtual void SetRemoteFolderCombo(const QString& Folder) = 0;
    // Shows and starts, or stops and hides, the animation over the list.
    virtual void ShowListingAnimation(bool Show) = 0;
    // The list shows its placeholder row and the animation while a listing is fetched.
    virtual void ShowRetrievingListing() = 0;
    // The list model was filled anew (or lost or renamed rows): the list shows its rows.
    virtual void RemoteListChanged() = 0;
    // The status bar's activity panel sums up the list again (a download that walked through
    // folders has ended).
    virtual void ShowRemoteListSummary() = 0;
    // The tree selects the node of Folder, adding the nodes that are missing.
    virtual void SyncRemoteTree(const QString& Folder) = 0;
    // The folder Name was made in the current remote folder: a child node of the current folder's
    // node when that node is selected.
    virtual void RemoteFolderCreated(const QString& Name) = 0;
    // The remote entry OldPath is now NewPath (full paths without a trailing "/"; a name may hold
    // "../" for the parent): the tree's path and node of a renamed folder follow, wherever it is.
    virtual void RemoteItemRenamed(const QString& OldPath, const QString& NewPath) = 0;
    // The remote folder Path (with a trailing "/") is gone: the tree forgets its path, its node
    // goes, and, when its parent is the current folder, the parent's children are shown again.
    virtual void RemoteFolderRemoved(const QString& Path) = 0;
};

// The listeners of one session, and the transfer window with the prompts of its transfers.
// Everything is called on the GUI thread.
struct TSessionListeners {
    IStatusLine* Status;
    ISessionTabs* Tabs;
    IRemoteListener* Remote;
    ITransferUI* Transfers;

    // Listeners that show nothing and answer every prompt with a cancel, until the window's are
    // wired.
    static TSessionListeners Quiet();
};

// Listeners that show nothing: those the session has until the window's are wired, and the base of
// listeners that follow only part of what the session tells.
class TQuietListeners : public IStatusLine, public ISessionTabs, public IRemoteListener {
public:
    void SetStatusText(const QString&, int) override {}
    QString StatusText(int) const override { return {}; }

    void LogLineAdded(const QString&) override {}
    void LogLinesRemoved(int) override {}
    void AddHistoryFolder(const QString&) override {}
    void ClearHistory() override {}
    void StopSearch() override {}

    void ShowConnected(const QString&, const QString&) override {}
    void ShowOffline(const QString&) override {}
    void CheckServerMenuItem(int) override {}
    bool SelectSiteNode(const QString&) override { return false; }
    void SetRemoteFolderCombo(const QString&) override {}
    void ShowListingAnimation(bool) override {}
    void ShowRetrievingListing() override {}
    void RemoteListChanged() override {}
    void ShowRemoteListSummary() override {}
    void SyncRemoteTree(const QString&) override {}
    void RemoteFolderCreated(const QString&) override {}
    void RemoteItemRenamed(const QString&, const QString&) override {}
    void RemoteFolderRemoved(const QString&) override {}
};
