// TTarnwickFTPApp: dragging remote entries (from the remote list or a folder of the remote tree)
// onto the local pane, which downloads them into the local pane's folder; the local list's
// entries dropped on the remote list, which uploads them; and a remote file dragged onto the
// editor, which opens it.
#include "app/app_images.h"
#include "app/editor_area/editor_area.h"
#include "app/event_hook.h"
#include "app/local_pane/local_pane.h"
#include "app/main_form.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/site_tree/site_tree.h"
#include "ftp/client/ftp_client2.h"
#include "ftp/client/ftp_request_wrappers.h"
#include "session/session_engine.h"
#include "shell/pt_tree_view.h"
#include "shell/shell_list.h"
#include "shell/shell_list_data.h"
#include "shell/shell_tree.h"
#include "shell/shell_tree_data.h"

#include <QAbstractItemView>
#include <QListView>
#include <QTreeView>
#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolTip>

void TTarnwickFTPApp::BindRemoteDrag()
{
    // A drag of the remote list's selection starts once the pointer has moved 20 pixels from where
    // the left button went down, unless ".." is the focused row.
    for (QAbstractItemView* view : {static_cast<QAbstractItemView*>(lvRemote->ReportView()), static_cast<QAbstractItemView*>(lvRemote->IconView())})
        new TEventHook(view->viewport(), [this, view](QEvent* Event) {
            if (Event->type() == QEvent::MouseButtonPress) {
                const auto* press = static_cast<QMouseEvent*>(Event);
                remoteDragStart_ = press->button() == Qt::LeftButton ? view->viewport()->mapTo(lvRemote, press->position().toPoint())
                                                                     : QPoint(-1, -1);
            } else if (Event->type() == QEvent::MouseMove) {
                const auto* move = static_cast<QMouseEvent*>(Event);
                const QPoint pos = view->viewport()->mapTo(lvRemote, move->position().toPoint());
                if ((move->buttons() & Qt::LeftButton) && remoteDragStart_.x() >= 0 &&
                    (pos - remoteDragStart_).manhattanLength() >= RemoteDragThreshold) {
                    remoteDragStart_ = QPoint(-1, -1);
                    TListItem* focused = lvRemote->ItemFocused();
                    if (focused && focused->Index() > 0 && !lvRemote->Retrieving()) {
                        QToolTip::hideText();
                        StartRemoteDrag(lvRemote);
                        return true;
                    }
                }
            }
            return false;
        });
    localPane_->BindRemoteDrags(*this);
    // The remote list takes its own drag (dropping it there does nothing); the local pane's
    // entries come as files through its drop target.
    new TRemoteItemsDropHook(
        lvRemote, {lvRemote}, [this](const QString& Source) { return lvRemoteDragOver(Source); },
        [](const QString&, QWidget*, const QPoint&) {});
    // The editor, or its area while no document is open: the dragged remote file opens there.
    new TRemoteItemsDropHook(
        EditorArea().pnlEdit(), {EditorArea().pnlEdit()},
        [this](const QString& Source) { return Source == lvRemote->objectName(); },
        [this](const QString&, QWidget*, const QPoint&) { EditorArea().HandlePaneDrop(true, QString()); });
}

void TTarnwickFTPApp::StartRemoteDrag(QWidget* Source)
{
    lvRemote->SyncSelectionToModel();
    auto* drag = new QDrag(Source);
    auto* data = new QMimeData;
    data->setData(RemoteItemsFormat, Source->objectName().toUtf8());
    drag->setMimeData(data);
    drag->setDragCursor(NewDragCursor().pixmap(), Qt::CopyAction);
    drag->exec(Qt::CopyAction);
}

bool TTarnwickFTPApp::CanDownloadDrag(const QString& Source) const
{
    // The remote list, or the remote tree while a folder node is selected.
    return Source == lvRemote->objectName() ||
           (Source == tvRemote->objectName() && siteTree_->IsFolderNode(tvRemote->Selected()));
}

void TTarnwickFTPApp::DownloadDrag(const QString& Source)
{
    if (Source == tvRemote->objectName()) {
        // A folder of the tree: the current folder downloads whole; another is listed first, and
        // the end of its listing downloads it.
        const QString folder = siteTree_->PathOfNode(tvRemote->Selected());
        if (folder.isEmpty() || ListRemoteFolderFirst(folder, ListingDownloadAll))
            return;
        lvRemote->View()->setFocus();
        ExecuteAction(QStringLiteral("actFileSelectAll"));
    }
    lvRemote->SyncSelectionToModel();
    engine_->DownloadSelection(nullptr, false, false, QString());
}

bool TTarnwickFTPApp::lvRemoteDragOver(const QString& Source) const
{
    return Source == lvRemote->objectName() || localPane_->IsLocalDragSource(Source);
}

void TTarnwickFTPApp::lvRemoteDragDrop(const QPoint& Pos)
{
    const TListItem* row = lvRemote->ItemAt(Pos);
    engine_->RemoteListDrop(row ? row->Index() : -1);
}

bool TTarnwickFTPApp::ListRemoteFolderFirst(const QString& Folder, int AfterListing)
{
    if (Folder.compare(engine_->State.CurrentRemoteFolder, Qt::CaseInsensitive) == 0)
        return false;
    engine_->State.AfterListingAction = AfterListing;
    // Selecting the folder's node in the remote tree lists it; a folder without a node is changed to.
    if (TTreeNode* node = SiteTree().NodeOfPath(Folder))
        tvRemote->SetSelected(node);
    else
        FtpChangeDir(*FtpClient_, Folder);
    return true;
}
