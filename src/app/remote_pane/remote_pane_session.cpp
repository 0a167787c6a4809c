// TRemotePane: what the session shows in the pane: the offline look and the connected captions,
// a listing being fetched and its rows, and the site tree's nodes following the session's folders.
#include "app/remote_pane/remote_pane.h"

#include "app/dir_result_box.h"
#include "app/pane_frame.h"
#include "app/remote_pane/remote_list_summary.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/remote_pane/remote_tree.h"
#include "app/site_tree/site_tree.h"
#include "dialogs/product_title.h"
#include "session/session_engine.h"
#include "shell/image_combo.h"

#include <QAbstractItemView>
#include <QProgressBar>
#include <QWidget>

void TRemotePane::ShowOffline(const QString& SiteName)
{
    // Every visible trace of the session is cleared here. The viewport update makes the list
    // repaint its emptied contents at once, and the window title drops the site name, keeping the
    // product title only.
    ShowListingAnimation(false);
    siteTree_->ResetSiteNode(SiteName);
    cbRemoteFolders_->Clear();
    lvRemote_->ModelChanged();
    fraRemoteSite_->SetCaption(QStringLiteral("Offline"));
    lvRemote_->View()->viewport()->update();
    dirResultBox_->Show();
    pnlRemote_->window()->setWindowTitle(ProductTitle());
}

void TRemotePane::ShowListingAnimation(bool Show)
{
    // The animation is centred on the list's geometry each time it is shown, so it follows a
    // resized list. For a 400×300 list at (10,20) and a 50×50 animation: x = 10 + 175 = 185 and y
    // = 20 + 125 = 145. raise() keeps it above the list.
    if (Show) {
        const QRect list = lvRemote_->geometry();
        aviSearch_->move(list.left() + (list.width() - aviSearch_->width()) / 2,
                         list.top() + (list.height() - aviSearch_->height()) / 2);
        aviSearch_->raise();
    }
    aviSearch_->setVisible(Show);
}

void TRemotePane::ShowConnected(const QString& WindowCaption, const QString& FrameCaption)
{
    // The application's display name follows the window's own title.
    pnlRemote_->window()->setWindowTitle(WindowCaption);
    fraRemoteSite_->SetCaption(FrameCaption);
}

void TRemotePane::ShowRetrievingListing()
{
    // The list's retrieving display receives the opposite of SavingDocument(). The animation is
    // then shown over the list.
    lvRemote_->ShowRetrieving(!engine_.Documents().SavingDocument());
    ShowListingAnimation(true);
}

void TRemotePane::RemoteListChanged()
{
    // The new rows replace the animation. The summary is then recomputed for the current
    // selection, and the result box is shown again.
    ShowListingAnimation(false);
    lvRemote_->ModelChanged();
    summary_->lvRemoteSelectItem();
    dirResultBox_->Show();
}

void TRemotePane::ShowRemoteListSummary()
{
    summary_->lvRemoteSelectItem();
}

void TRemotePane::RemoteItemRenamed(const QString& OldPath, const QString& NewPath)
{
    siteTree_->RemoteItemRenamed(OldPath, NewPath);
    remoteTree_->TreeRenameCompleted();
}

void TRemotePane::CheckServerMenuItem(int Index)
{
    siteTree_->CheckServerMenuItem(Index);
}

bool TRemotePane::SelectSiteNode(const QString& Name)
{
    return siteTree_->SelectSiteNode(Name);
}

// The path argument is ignored.
void TRemotePane::SyncRemoteTree(const QString&)
{
    // The tree follows the session's current remote folder.
    siteTree_->SyncRemoteTree();
}

void TRemotePane::RemoteFolderCreated(const QString& Name)
{
    siteTree_->RemoteFolderCreated(Name);
}

void TRemotePane::RemoteFolderRemoved(const QString& Path)
{
    siteTree_->RemoteFolderRemoved(Path);
}
