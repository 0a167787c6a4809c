// TSiteTreeWindow: the session's listeners as the site tree's tests need them: what reaches the
// remote pane's tree goes to the tree, the window's commands run are recorded, everything else is
// ignored.
#pragma once

#include "app/dialog_transfer_ui.h"
#include "app/site_tree/site_tree.h"
#include "session/session_listeners.h"

#include <QStringList>

class TSiteTreeWindow : public TQuietListeners {
public:
    void ShowOffline(const QString& SiteName) override { Tree->ResetSiteNode(SiteName); }
    void CheckServerMenuItem(int Index) override { Tree->CheckServerMenuItem(Index); }
    bool SelectSiteNode(const QString& Name) override { return Tree->SelectSiteNode(Name); }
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
