// TRemoteDrags: dragging remote entries (from the list or a folder of the tree) onto the local
// pane, which downloads them into the local pane's folder, or onto another target; the local
// list's entries and other programs' files dropped on the list, which uploads them; and the
// listing of a folder before a download.
#include "app/app_images.h"
#include "app/commands/command_table.h"
#include "app/event_hook.h"
#include "app/remote_pane/remote_drags.h"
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
#include <QMouseEvent>
#include <QToolTip>

namespace {

void ShowBusy()
{
    MessageDlg(QStringLiteral("The program is currently busy with an existing transfer. Please try again when the "
                              "transfer is complete."),
               mtInformation, {mbOK});
}

} // namespace

TRemoteDrags::TRemoteDrags(TRemotePane& Pane, TSessionEngine& Engine, ILocalDragSource& LocalDrags, IRemotePaneHost& Host,
                           std::function<void(const QString&)> RunCommand)
    : pane_(Pane), engine_(Engine), localDrags_(LocalDrags), host_(Host), runCommand_(std::move(RunCommand))
{
    BindRemoteDrag();
    BindFileDrops();
}

TRemoteDrags::~TRemoteDrags() = default;

void TRemoteDrags::BindRemoteDrag()
{
    TRemoteListView* lvRemote = pane_.lvRemote();
    // A drag of the list's selection starts once the pointer has moved 20 pixels from where the
    // left button went down, unless ".." is the focused row.
    lvRemote->ForEachView([this, lvRemote](QAbstractItemView& View) {
        QWidget* viewport = View.viewport();
        new TEventHook(viewport, [this, viewport, lvRemote](QEvent* Event) {
            if (Event->type() == QEvent::MouseButtonPress) {
                const auto* press = static_cast<QMouseEvent*>(Event);
                remoteDragStart_ = press->button() == Qt::LeftButton
                                       ? viewport->mapTo(lvRemote, press->position().toPoint())
                                       : QPoint(-1, -1);
            } else if (Event->type() == QEvent::MouseMove) {
                const auto* move = static_cast<QMouseEvent*>(Event);
                const QPoint pos = viewport->mapTo(lvRemote, move->position().toPoint());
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
    });
    // The list takes its own drag (dropping it there does nothing); the local pane's entries come
    // as files through its drop target.
    new TRemoteItemsDropHook(
        lvRemote, {lvRemote}, [this](const QString& Source) { return lvRemoteDragOver(Source); },
        [](const QString&, QWidget*, const QPoint&) {});
}

void TRemoteDrags::BindFileDrops()
{
    TRemoteListView* lvRemote = pane_.lvRemote();
    DropFileTarget_ = std::make_unique<TDropFileTarget>(nullptr);
    DropFileTarget_->Dragtypes = DragTypeBit(dtCopy);
    DropFileTarget_->Register(lvRemote);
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

void TRemoteDrags::AcceptListDrags(QWidget& Target, std::function<void()> Drop)
{
    new TRemoteItemsDropHook(
        &Target, {&Target}, [this](const QString& Source) { return Source == pane_.lvRemote()->objectName(); },
        [Drop = std::move(Drop)](const QString&, QWidget*, const QPoint&) { Drop(); });
}

void TRemoteDrags::StartRemoteDrag(QWidget* Source)
{
    auto* drag = new QDrag(Source);
    auto* data = new QMimeData;
    data->setData(RemoteItemsFormat, Source->objectName().toUtf8());
    drag->setMimeData(data);
    drag->setDragCursor(NewDragCursor().pixmap(), Qt::CopyAction);
    drag->exec(Qt::CopyAction);
}

bool TRemoteDrags::CanDownloadDrag(const QString& Source) const
{
    // The list, or the tree while a folder node is selected.
    return Source == pane_.lvRemote()->objectName() ||
           (Source == pane_.tvRemote()->objectName() && pane_.SiteTree().IsFolderNode(pane_.tvRemote()->Selected()));
}

void TRemoteDrags::DownloadDrag(const QString& Source)
{
    TPTTreeView* tvRemote = pane_.tvRemote();
    // A download started over a running request would take over its queue and its window.
    if (engine_.Client().Connected() && !host_.IsConnected()) {
        ShowBusy();
        return;
    }
    if (Source == tvRemote->objectName()) {
        // A folder of the tree: the current folder downloads whole; another is listed first, and
        // the end of its listing downloads it.
        const QString folder = pane_.SiteTree().PathOfNode(tvRemote->Selected());
        const auto downloadAll = [this] {
            pane_.SelectAll();
            engine_.Transfers().DownloadSelection(nullptr, false, QString());
        };
        if (folder.isEmpty() || ListRemoteFolderFirst(folder, downloadAll))
            return;
        pane_.lvRemote()->View()->setFocus();
        runCommand_(QStringLiteral("actFileSelectAll"));
    }
    engine_.Transfers().DownloadSelection(nullptr, false, QString());
}

bool TRemoteDrags::lvRemoteDragOver(const QString& Source) const
{
    return Source == pane_.lvRemote()->objectName() || localDrags_.IsLocalDragSource(Source);
}

void TRemoteDrags::lvRemoteDragDrop(const QPoint& Pos)
{
    const TListItem* row = pane_.lvRemote()->ItemAt(Pos);
    if (!engine_.Transfers().RemoteListDrop(row ? row->Index() : -1))
        runCommand_(QStringLiteral("actFtpConnect"));
}

void TRemoteDrags::DropFileTargetDrop(const QStringList& Files)
{
    if (!engine_.Client().Connected())
        runCommand_(QStringLiteral("actFtpConnect"));
    else if (!host_.IsConnected())
        ShowBusy();
    else
        engine_.Transfers().UploadSelection(&Files);
}

bool TRemoteDrags::ListRemoteFolderFirst(const QString& Folder, std::function<void()> Then)
{
    if (Folder.compare(engine_.State().CurrentRemoteFolder, Qt::CaseInsensitive) == 0)
        return false;
    // The tree selects the folder's node once its listing is in.
    engine_.Folders().ChangeFolder(Folder, std::move(Then));
    return true;
}
