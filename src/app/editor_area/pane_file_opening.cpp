// TEditorArea: a pane's selected file opened in the editor (a remote one downloaded into a "~ED"
// copy first), and pictures handed to the image viewer, whose HTML goes into the editor.
#include "app/editor_area/editor_area.h"

#include "app/editor_area/editor_host.h"
#include "app/editor_area/html_commands.h"
#include "app/editor_area/editor_tab_set.h"
#include "app/editor_area/image_open.h"
#include "app/local_pane/local_pane.h"
#include "app/pane_kinds.h"
#include "app/remote_pane/remote_pane.h"
#include "dialogs/ftp_progress_dlg.h"
#include "dialogs/html/image_view_frm.h"
#include "editor/file_object.h"
#include "editor/parser_repository.h"
#include "editor/syntax_memo.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/string_list.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/screen.h"
#include "routines/name_checks.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"
#include "shell/shell_list_data.h"
#include "shell/system_icons.h"

#include <QIcon>
#include <QPixmap>

// True when the focused entry of the Pane list may be opened. With Images it must be an image
// file; without, a file that is not an image and passes IsEditableFile. Any pane other than the
// two lists gives false.
bool TEditorArea::CanEditSelection(int Pane, bool Images)
{
    const auto fits = [Images](const QString& Name) {
        return Images ? IsImageFile(Name) : !IsImageFile(Name) && IsEditableFile(Name);
    };
    switch (Pane) {
    case fkRemoteList: {
        const int focused = remotePane_.FocusedRow();
        // Row 0 is never taken, and a focused row at or past the list's count gives false, so Row
        // below is only read for a row the list has.
        if (!host_.IsConnected() || focused <= 0 || focused >= engine_.RemoteList().Count())
            return false;
        const TRemoteRow& row = engine_.RemoteList().Row(focused);
        return !row.IsFolder() && fits(row.Caption());
    }
    case fkLocalList: {
        TPTShListData* data = localPane_.FocusedEntry();
        // Only a real file-system file qualifies: folders, links and entries without data are
        // refused.
        return data && data->IsFileSystem() && !data->IsFolder() && !data->IsLink() && fits(data->GetPath());
    }
    default:
        return false;
    }
}

// Edit opens one file. From the server it is downloaded into a fresh copy unless a tab already
// shows it; locally the focused entry opens directly. The edit tab is shown first in every case,
// even when nothing opens.
void TEditorArea::actFileEditExecute()
{
    host_.ShowEditTab();
    if (host_.RemoteActive()) {
        // A focused parent entry in row 0 opens nothing; the count check keeps Row(0) from being
        // read on an empty list.
        if (remotePane_.FocusedRow() == 0 && engine_.RemoteList().Count() > 0 && engine_.RemoteList().Row(0).IsParent())
            return;
        if (remotePane_.SelCount() >= 2) {
            MessageDlg(QStringLiteral("You cannot open multiple files. Please select only one file at a time."),
                       mtInformation, {mbOK});
            return;
        }
        const QString name = engine_.RemoteList().GetSelectedRemoteFile();
        // Plain concatenation with no separator added: folder "/pub/" and name "a.txt" give
        // "/pub/a.txt", which is the key a tab's remote path is matched against.
        const QString remotePath = engine_.State().CurrentRemoteFolder + name;
        // A tab already holding this remote file is brought to the front instead of downloading a
        // second copy.
        if (const int open = IndexOfFileObjectByRemote(remotePath, tabSetEdit_->Tabs()); open >= 0 && !name.isEmpty()) {
            tabSetEdit_->SetTabIndex(open);
            return;
        }
        // An empty name means no file is selected, so nothing is done.
        if (!name.isEmpty())
            DownloadForEditor(name);
        return;
    }
    if (localPane_.SelCount() >= 2) {
        MessageDlg(QStringLiteral("You cannot open multiple files. Please select only one file at a time."),
                   mtInformation, {mbOK});
        return;
    }
    if (TPTShListData* data = localPane_.FocusedEntry())
        documents_->OpenDocument(data->GetPath(), QString());
}

// The copy is listed among the temporary files before the download starts. The callback holds only
// a weak pointer to the area, so if the area is gone when the download ends, the file is not
// opened.
void TEditorArea::DownloadForEditor(const QString& Name)
{
    GetFtpProgressDlgFrm()->Reset();
    const QString copy = TDocumentSet::NewEditorCopy(Name);
    documents_->TempFiles().Add(copy);
    engine_.Transfers().DownloadFile(copy, Name, engine_.RemoteList().GetRemoteFileSize(Name),
                                     [alive = std::weak_ptr<TEditorArea*>(self_)](const QString& Local, const QString& Remote) {
                                         if (const auto area = alive.lock())
                                             (*area)->OpenDownloadedFile(Local, Remote);
                                     });
}

// Runs when a download for the editor ends. Images go to the viewer after a posted message rather
// than inside the download callback; other files open as documents, with a warning if that fails.
void TEditorArea::OpenDownloadedFile(const QString& LocalName, const QString& RemoteName)
{
    if (IsImageFile(LocalName)) {
        OpenImage(LocalName, RemoteName, true, true);
        return;
    }
    if (!documents_->OpenDocument(LocalName, RemoteName))
        WarnUnableToOpen(LocalName);
}

// From the server the picture takes the same download path as Edit, and OpenDownloadedFile sends
// images to the viewer; a local picture goes to the viewer at once, marked not remote.
void TEditorArea::actFtpPreviewImageExecute()
{
    if (host_.RemoteActive()) {
        const QString name = engine_.RemoteList().GetSelectedRemoteFile();
        if (!name.isEmpty())
            DownloadForEditor(name);
        return;
    }
    if (TPTShListData* data = localPane_.FocusedEntry())
        ShowImageViewer(data->GetPath(), QString(), false);
}

// When deferred, the request is stored in pendingImage_ and WM_IMAGE_OPEN is posted to handle_;
// ImageOpenMessage later shows it. IsRemote is then taken from whether RemotePath is empty, not
// from the argument. A second call before the message is handled replaces the stored fields.
void TEditorArea::OpenImage(const QString& LocalFile, const QString& RemotePath, bool Deferred, bool IsRemote)
{
    if (!Deferred) {
        ShowImageViewer(LocalFile, RemotePath, IsRemote);
        return;
    }
    if (!pendingImage_)
        pendingImage_ = std::make_unique<TImageOpen>();
    pendingImage_->LocalFile = LocalFile;
    pendingImage_->RemotePath = RemotePath;
    pendingImage_->IsRemote = !RemotePath.isEmpty();
    if (pendingImage_->IsRemote)
        documents_->TempFiles().Add(LocalFile);
    Screen().SetCursor(crAppStart);
    win::PostMessage(handle_, WM_IMAGE_OPEN, 0, 0);
}

// Handles the posted WM_IMAGE_OPEN: restores the cursor that OpenImage changed, and warns when no
// request is pending.
void TEditorArea::ImageOpenMessage()
{
    Screen().SetCursor(crDefault);
    if (!pendingImage_) {
        MessageDlg(QStringLiteral("Could not load remote image data."), mtWarning, {mbOK});
        return;
    }
    // A copy, because ShowImageViewer resets pendingImage_, which would free strings it still
    // reads.
    const TImageOpen image = *pendingImage_;
    ShowImageViewer(image.LocalFile, image.RemotePath, image.IsRemote);
}

// The viewer runs modally and may return an HTML tag for the picture. The pending request is
// dropped once the viewer closes. An empty result inserts nothing.
void TEditorArea::ShowImageViewer(const QString& LocalFile, const QString& RemotePath, bool IsRemote)
{
    host_.RevealEditWindow();
    Screen().SetCursor(crDefault);
    QString typeName;
    // The system icon index and type name of the file feed the viewer's icon and caption.
    const int icon = GetFileIconIndexAndType(LocalFile, 0, typeName, 0);
    const QIcon kind(QPixmap::fromImage(systemImages_.GetImage(icon)));
    QString html;
    TImageViewFrm::Execute(LocalFile, RemotePath, html, IsRemote, kind, typeName);
    pendingImage_.reset();
    if (html.isEmpty())
        return;
    if (synMemo_->isHidden()) {
        // No page is open: a new one is made first, and the tag goes into it.
        actEditNewExecute(true);
        // If no page appeared, there is nowhere to insert the tag.
        if (synMemo_->isHidden())
            return;
    } else {
        // Clearing the selection first puts the tag at the cursor rather than over selected text.
        synMemo_->ClearSelection();
    }
    // The tag's case follows the HTMLUpperCase setting.
    html_->InsertText(ConvertTagCase(html, AppSettings()->HTMLUpperCase));
    synMemo_->setFocus();
}
