// TRemotePane: dragging remote entries (from the list or a folder of the tree) onto the local
// pane, which downloads them into the local pane's folder, or onto another target; the local
// list's entries and other programs' files dropped on the list, which uploads them; the listing
// of a folder before a download; and the local folder that mirrors a remote one.
#include "app/app_images.h"
#include "app/commands/command_table.h"
#include "app/event_hook.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/remote_pane/remote_pane.h"
#include "app/remote_pane/remote_pane_host.h"
#include "app/site_tree/site_tree.h"
#include "dragdrop/drag_types.h"
#include "dragdrop/drop_file_target.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/message_dialogs.h"
#include "routines/path_routines.h"
#include "session/local_pane.h"
#include "session/session_engine.h"
#include "shell/pt_tree_view.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QMimeData>
#include <QListView>
#include <QMouseEvent>
#include <QToolTip>
#include <QTreeView>

namespace {

void ShowBusy()
{
    MessageDlg(QStringLiteral("The program is currently busy with an existing transfer. Please try again when the "
                              "transfer is complete."),
               mtInformation, {mbOK});
}

} // namespace

void TRemotePane::BindRemoteDrag()
{
    // A drag of the list's selection starts once the pointer has moved 20 pixels from where the
    // left button went down, unless ".." is the focused row.
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(lvRemote_->ReportView()), static_cast<QAbstractItemView*>(lvRemote_->IconView())})
        new TEventHook(view->viewport(), [this, view](QEvent* Event) {
            if (Event->type() == QEvent::MouseButtonPress) {
                const auto* press = static_cast<QMouseEvent*>(Event);
                remoteDragStart_ = press->button() == Qt::LeftButton
                                       ? view->viewport()->mapTo(lvRemote_, press->position().toPoint())
                                       : QPoint(-1, -1);
            } else if (Event->type() == QEvent::MouseMove) {
                const auto* move = static_cast<QMouseEvent*>(Event);
                const QPoint pos = view->viewport()->mapTo(lvRemote_, move->position().toPoint());
                if ((move->buttons() & Qt::LeftButton) && remoteDragStart_.x() >= 0 &&
                    (pos - remoteDragStart_).manhattanLength() >= RemoteDragThreshold) {
                    remoteDragStart_ = QPoint(-1, -1);
                    TListItem* focused = lvRemote_->ItemFocused();
                    if (focused && focused->Index() > 0 && !lvRemote_->Retrieving()) {
                        QToolTip::hideText();
                        StartRemoteDrag(lvRemote_);
                        return true;
                    }
                }
            }
            return false;
        });
    // The list takes its own drag (dropping it there does nothing); the local pane's entries come
    // as files through its drop target.
    new TRemoteItemsDropHook(
        lvRemote_, {lvRemote_}, [this](const QString& Source) { return lvRemoteDragOver(Source); },
        [](const QString&, QWidget*, const QPoint&) {});
}

void TRemotePane::BindFileDrops()
{
    DropFileTarget_ = std::make_unique<TDropFileTarget>(nullptr);
    DropFileTarget_->Dragtypes = DragTypeBit(dtCopy);
    DropFileTarget_->Register(lvRemote_);
    DropFileTarget_->OnDrop = [this](TObject*, TShiftState, QPoint Point, win::DWORD&) {
        if (localDrags_.LocalDragRunning()) {
            lvRemoteDragDrop(Point);
            return;
        }
        QStringList files;
        for (int i = 0; i < DropFileTarget_->GetFiles().Count(); ++i)
            files += DropFileTarget_->GetFiles().Strings(i);
        DropFileTargetDrop(files);
    };
}

void TRemotePane::AcceptListDrags(QWidget& Target, std::function<void()> Drop)
{
    new TRemoteItemsDropHook(
        &Target, {&Target}, [this](const QString& Source) { return Source == lvRemote_->objectName(); },
        [Drop = std::move(Drop)](const QString&, QWidget*, const QPoint&) { Drop(); });
}

void TRemotePane::StartRemoteDrag(QWidget* Source)
{
    auto* drag = new QDrag(Source);
    auto* data = new QMimeData;
    data->setData(RemoteItemsFormat, Source->objectName().toUtf8());
    drag->setMimeData(data);
    drag->setDragCursor(NewDragCursor().pixmap(), Qt::CopyAction);
    drag->exec(Qt::CopyAction);
}

bool TRemotePane::CanDownloadDrag(const QString& Source) const
{
    // The list, or the tree while a folder node is selected.
    return Source == lvRemote_->objectName() ||
           (Source == tvRemote_->objectName() && siteTree_->IsFolderNode(tvRemote_->Selected()));
}

void TRemotePane::DownloadDrag(const QString& Source)
{
    // A download started over a running request would take over its queue and its window.
    if (engine_.Client().Connected() && !host_.IsConnected()) {
        ShowBusy();
        return;
    }
    if (Source == tvRemote_->objectName()) {
        // A folder of the tree: the current folder downloads whole; another is listed first, and
        // the end of its listing downloads it.
        const QString folder = siteTree_->PathOfNode(tvRemote_->Selected());
        const auto downloadAll = [this] {
            SelectAll();
            engine_.DownloadSelection(nullptr, false, QString());
        };
        if (folder.isEmpty() || ListRemoteFolderFirst(folder, downloadAll))
            return;
        lvRemote_->View()->setFocus();
        commands_->Execute(QStringLiteral("actFileSelectAll"));
    }
    engine_.DownloadSelection(nullptr, false, QString());
}

bool TRemotePane::lvRemoteDragOver(const QString& Source) const
{
    return Source == lvRemote_->objectName() || localDrags_.IsLocalDragSource(Source);
}

void TRemotePane::lvRemoteDragDrop(const QPoint& Pos)
{
    const TListItem* row = lvRemote_->ItemAt(Pos);
    if (!engine_.RemoteListDrop(row ? row->Index() : -1))
        commands_->Execute(QStringLiteral("actFtpConnect"));
}

void TRemotePane::DropFileTargetDrop(const QStringList& Files)
{
    if (!engine_.Client().Connected())
        commands_->Execute(QStringLiteral("actFtpConnect"));
    else if (!host_.IsConnected())
        ShowBusy();
    else
        engine_.UploadSelection(&Files);
}

bool TRemotePane::ListRemoteFolderFirst(const QString& Folder, std::function<void()> Then)
{
    if (Folder.compare(engine_.State().CurrentRemoteFolder, Qt::CaseInsensitive) == 0)
        return false;
    engine_.ListThen(std::move(Then));
    // Selecting the folder's node in the tree lists it; a folder without a node is changed to.
    if (TTreeNode* node = siteTree_->NodeOfPath(Folder))
        tvRemote_->SetSelected(node);
    else
        engine_.ChangeFolder(Folder);
    return true;
}
