// TSiteTreeWindow: the session's listeners as the site tree's tests need them: what reaches the
// remote pane's tree goes to the tree, the window's commands run are recorded, everything else is
// ignored.
#pragma once

#include "app/dialog_transfer_ui.h"
#include "app/site_tree/site_tree.h"
#include "session/session_listeners.h"

#include <QStringList>

class TSiteTreeWindow : public IStatusLine, public ISessionTabs, public IRemoteListener {
public:
    void SetStatusText(const QString&, int) override {}
    QString StatusText(int) const override { return {}; }

    void LogLineAdded(const QString&) override {}
    void LogLinesRemoved(int) override {}
    void AddHistoryFolder(const QString&) override {}
    void ClearHistory() override {}
    void StopSearch() override {}

    void ShowConnected(const QString&, const QString&) override {}
    void ShowOffline(const QString& SiteName) override { Tree->ResetSiteNode(SiteName); }
    void CheckServerMenuItem(int Index) override { Tree->CheckServerMenuItem(Index); }
    bool SelectSiteNode(const QString& Name) override { return Tree->SelectSiteNode(Name); }
    void SetRemoteFolderCombo(const QString&) override {}
    void ShowListingAnimation(bool) override {}
    void ShowRetrievingListing() override {}
    void RemoteListChanged() override {}
    void ShowRemoteListSummary() override {}
    void SyncRemoteTree(const QString&) override { Tree->SyncRemoteTree(); }
    void RemoteFolderCreated(const QString& Name) override { Tree->RemoteFolderCreated(Name); }
    void RemoteItemRenamed(const QString& OldPath, const QString& NewPath) override
    {
        Tree->RemoteItemRenamed(OldPath, NewPath);
    }
    void RemoteFolderRemoved(const QString& Path) override { Tree->RemoteFolderRemoved(Path); }

    TSiteTree* Tree = nullptr;
    TDialogTransferUI Dialogs;
    QStringList Actions;
    TSessionListeners Listeners{this, this, this, &Dialogs};
};
