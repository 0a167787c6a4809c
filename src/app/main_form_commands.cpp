// TTarnwickFTPApp: the session commands and the commands of each pane.
#include "app/editor_area/editor_area.h"
#include "app/main_form.h"
#include "app/pane_frame.h"
#include "app/remote_list_view.h"
#include "app/site_tree/site_tree.h"
#include "dialogs/confirm_delete_dlg.h"
#include "dialogs/ftp_properties_dlg.h"
#include "dialogs/input_box.h"
#include "dialogs/sites/server_edit_frm.h"
#include "dialogs/wizard/wizard_class_factory.h"
#include "ftp/client/ftp_client2.h"
#include "ftp/client/ftp_request_wrappers.h"
#include "ftp/listing/permissions.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/screen.h"
#include "platform/widgets/file_dialogs.h"
#include "platform/widgets/folder_picker.h"
#include "routines/name_checks.h"
#include "routines/registry_helpers.h"
#include "routines/size_texts.h"
#include "session/session_engine.h"
#include "settings/firewalls.h"
#include "settings/forms/stream_position_form.h"
#include "settings/upload_profiles.h"
#include "shell/shell_list.h"
#include "shell/shell_locator.h"
#include "shell/shell_verbs.h"

#include <QPixmap>

namespace {

// The last component of a remote path, without a trailing "/".
QString LastComponent(QString Path)
{
    // Only one trailing slash is removed, so "/pub/docs/" gives "docs". A path without any slash
    // comes back whole, because lastIndexOf gives -1 and mid(0) takes everything.
    if (Path.endsWith('/'))
        Path.chop(1);
    return Path.mid(Path.lastIndexOf('/') + 1);
}

} // namespace

// The text and caption of the question before a remote deletion of Queue.
TDeletePrompt RemoteDeletePrompt(const std::vector<TQueueEntry>& Queue)
{
    TDeletePrompt prompt;
    // A single folder anywhere in the queue picks the warning text, whatever the count.
    const bool folders = std::any_of(Queue.begin(), Queue.end(), [](const TQueueEntry& Entry) { return Entry.Folder; });
    if (folders) {
        prompt.Text = QStringLiteral("** Warning ** You have folders selected. All the contents will be permanently deleted "
                                     "from the server. Would you like to continue?");
    } else if (Queue.size() == 1) {
        prompt.Text = Format(QStringLiteral("Are you sure you want to permanently delete '%s'?"), {LastComponent(Queue[0].Path)});
    } else {
        // remove('\'') takes the quotes out of the template, so three entries read "Are you sure
        // you want to permanently delete these 3 items from the server?".
        prompt.Text = Format(QStringLiteral("Are you sure you want to permanently delete '%s'%s?").remove('\''),
                             {QStringLiteral("these ") + QString::number(Queue.size()) + QStringLiteral(" items"),
                              QStringLiteral(" from the server")});
    }
    // This gives "Confirm Multiple File/Folder Delete" for more than one entry.
    // actToolbarRemoteDelExecute returns before calling here on an empty queue.
    prompt.Caption = Format(QStringLiteral("Confirm %sFile/Folder Delete"),
                            {Queue.size() > 1 ? QStringLiteral("Multiple ") : QString()});
    return prompt;
}

void TTarnwickFTPApp::OpenSiteManager(bool ConnectMode)
{
    // With no saved profiles, the account wizard runs instead of the site manager.
    if (UploadProfiles()->Profiles()->Count() == 0) {
        ExecuteAction(QStringLiteral("actHelpAccWizard"));
        return;
    }
    Screen().SetCursor(crHourGlass);
    TServerEditFrm dialog(nullptr, DialogKey(QStringLiteral("Servers")));
    dialog.ConnectMode = ConnectMode;
    dialog.InUse = FtpClient_->Connected();
    dialog.InUseName = engine_->State.CurrentSiteName;
    dialog.LoadTreeBranch(UploadProfiles()->Profiles(), nullptr);
    dialog.FillComboWithItems(dialog.cbFirewall, Firewalls()->Firewalls());
    // The hourglass covers only the loading of the dialog and is reset before the modal loop
    // starts.
    Screen().SetCursor(crDefault);
    const int result = dialog.ShowModal();
    // Edits made in the dialog are copied to the site tree even when the dialog is not closed with
    // 1.
    if (dialog.Changed)
        siteTree_->SyncSiteTree(*dialog.tvServers);
    if (ConnectMode && result == 1) {
        const int index = dialog.GetSelectedItemIndex();
        // A negative index means nothing is selected. A failed ApplySiteProfile also stops the
        // connect.
        if (index >= 0 && engine_->ApplySiteProfile(index))
            engine_->ConnectToSite();
    }
}

void TTarnwickFTPApp::actFtpConnectExecute()
{
    OpenSiteManager(true);
}

void TTarnwickFTPApp::DropFileTargetDrop(const QStringList& Files)
{
    // When the client is not connected, the dropped files are not uploaded; the connect action
    // runs instead. Connected() being true while IsConnected() is false is treated as a transfer
    // in progress.
    if (!FtpClient_->Connected())
        ExecuteAction(QStringLiteral("actFtpConnect"));
    else if (!IsConnected())
        MessageDlg(QStringLiteral("The program is currently busy with an existing transfer. Please try again when the "
                                  "transfer is complete."),
                   mtInformation, {mbOK});
    else
        engine_->UploadSelection(&Files);
}

void TTarnwickFTPApp::actViewServersExecute()
{
    OpenSiteManager(false);
}

void TTarnwickFTPApp::actFileOpenExecute()
{
    TOpenDialog dialog;
    dialog.InitialDir = CurrentFolder();
    dialog.Filter = EditorArea().EditFileFilter();
    dialog.Options = ofAllowMultiSelect | ofFileMustExist;
    // The chosen files are uploaded to the server, not opened in the editor.
    if (dialog.Execute())
        engine_->UploadSelection(&dialog.Files);
}

void TTarnwickFTPApp::actFtpTerminateExecute()
{
    // When IsConnected() holds, the session is disconnected without asking.
    if (IsConnected()) {
        FtpDisconnect(*FtpClient_);
        return;
    }
    if (MessageDlg(QStringLiteral("An active session is still open. Any transfers still open will be terminated, possibly "
                                  "causing data loss. \r\nDo you want to terminate this session?"),
                   mtWarning, {mbYes, mbNo}) != mrYes)
        return;
    // The state is checked again because it can change while the question is open.
    if (IsConnected()) {
        FtpDisconnect(*FtpClient_);
        return;
    }
    SetStatusText(QStringLiteral("! ") + Format(QStringLiteral("User terminated connection from %s"), {FtpClient_->HostName()}),
                  3);
    // The session is ended in the engine without a disconnect request; only the status line
    // reports it.
    engine_->SessionEnded();
}

void TTarnwickFTPApp::actFtpQuoteExecute()
{
    QString command;
    if (InputBoxPos(QStringLiteral("Send FTP Quote Command"), QStringLiteral("Type the name of the command you want to execute"),
                    command, 4))
        FtpSendCommand(*FtpClient_, command);
}

void TTarnwickFTPApp::actHelpAccWizardExecute()
{
    // The site tree is rebuilt only when the wizard returns 1.
    if (WizardClassFactory(QStringLiteral("TWizServerCliFrm"), true, true, true,
                           ProductRegKey + QStringLiteral("Wizards\\Server Profiles\\")) == 1)
        siteTree_->BuildSiteTree();
}

void TTarnwickFTPApp::actToolbarRemoteCwdExecute()
{
    FocusPane(pkRemote);
    QString folder;
    // The connection is tested after the input box closes, so nothing is sent if the session went
    // away while the user typed.
    if (InputBoxPos(QStringLiteral("Change Folder"), QStringLiteral("Type the name of the folder to which to change"), folder, 0) &&
        IsConnected())
        FtpChangeDir(*FtpClient_, folder);
}

void TTarnwickFTPApp::actToolbarRemoteDirExecute()
{
    FocusPane(pkRemote);
    if (!IsConnected())
        return;
    const auto& cache = engine_->State.GetDirResultList();
    // A cached listing of the current folder is handed to FtpGetDirListing; with no cached
    // listing, the folder is listed again from the server.
    const auto cached = cache.find(engine_->State.CurrentRemoteFolder);
    if (cached == cache.end())
        engine_->ListCurrentFolder();
    else
        FtpGetDirListing(*FtpClient_, QString(), cached->second);
}

void TTarnwickFTPApp::actToolbarRemoteMkdExecute()
{
    FocusPane(pkRemote);
    const QString name = engine_->PromptNewFolderName();
    // An empty name, such as after a cancelled prompt, sends nothing.
    if (!name.isEmpty() && IsConnected())
        FtpMakeDir(*FtpClient_, name);
}

void TTarnwickFTPApp::actToolbarRemotePropertiesExecute()
{
    FocusPane(pkRemote);
    TListItem* item = lvRemote->ItemFocused();
    // Row 0 is the ".." row. Rows at or past RemoteList.Count() and any row while a listing is
    // still arriving are ignored too.
    if (!item || lvRemote->Retrieving() || item->Index() <= 0 || item->Index() >= engine_->RemoteList.Count())
        return;
    const int index = item->Index();
    const TRemoteRow& row = engine_->RemoteList.Row(index);
    if (!row.Data)
        return;
    const TFtpDirInfo& entry = *row.Data;
    // Shows the formatted size followed by the server's raw size text, for example "1.2 KB (1234
    // bytes)".
    const QString sizeText = FormatByteSize(TRemoteListModel::GetRemoteItemSize(row)) +
                             Format(QStringLiteral(" (%s bytes)"), {entry.SizeText});
    TFtpPropertiesAnswer answer;
    const QPixmap icon = QPixmap::fromImage(SystemImagesSm->GetImage(row.ImageIndex()));
    if (TFtpPropertiesDlgFrm::Execute(row.Caption(), GetRemoteComboPath(),
                                      FormatDateTimeLong(TRemoteListModel::GetRemoteItemDate(row)), row.TypeName(), sizeText,
                                      entry.Attributes, icon, answer) != 1 ||
        !answer.Changed || !IsConnected())
        return;
    const QString caption = row.Caption();
    QString newName = answer.NewName;
    const bool folder = row.IsFolder();
    const QString permissions = ModeToPermissions(answer.Mode);
    // A changed mode sends SITE CHMOD for the old name. The row's cached attributes are rewritten
    // with a "d" or "-" type letter, so the row matches the new mode.
    if (permissions != NormalizedPermissions(entry.Attributes)) {
        FtpSendCommand(*FtpClient_, Format(QStringLiteral("SITE CHMOD %d %s"), {answer.Mode, caption}));
        row.Data->Attributes = (folder ? QStringLiteral("d") : QStringLiteral("-")) + permissions;
        // Here the new name is compared with entry.Name and also passes CheckRemoteName. The
        // rename is queued through Job.RenameAfterCommand to follow the CHMOD rather than being
        // sent at once.
        if (!newName.isEmpty() && newName != entry.Name && CheckRemoteName(newName, false) &&
            engine_->CheckNewName(newName, folder ? 1 : 0, false)) {
            engine_->Job.RenameAfterCommand(newName);
        }
    } else if (!newName.isEmpty() && newName != caption && engine_->CheckNewName(newName, folder ? 1 : 0, false)) {
        // When only the name changed, FtpRename is sent at once with the new name and then the old
        // caption.
        FtpRename(*FtpClient_, newName, caption);
    }
}

void TTarnwickFTPApp::actToolbarRemoteDelExecute()
{
    // A Delete during label editing belongs to the editor, so it deletes nothing on the server.
    if (lvRemote->IsEditing())
        return;
    FocusPane(pkRemote);
    // The selection is copied to the model first, so the queue matches the rows that appear
    // selected.
    lvRemote->SyncSelectionToModel();
    std::vector<TQueueEntry> queue;
    engine_->RemoteList.CollectSelection(queue, engine_->State.CurrentRemoteFolder, true);
    if (queue.empty())
        return;
    const TDeletePrompt prompt = RemoteDeletePrompt(queue);
    // Connection is checked again after the confirmation, and the queue is passed on only while
    // still connected.
    if (TConfirmDeleteDlgFrm::Execute(prompt.Caption, prompt.Text) != mrYes || !IsConnected())
        return;
    engine_->DeleteQueued(std::move(queue));
}

void TTarnwickFTPApp::actToolbarMyCwdExecute()
{
    FocusPane(pkLocal);
    QString folder = CurrentFolder();
    if (PickFolder(QStringLiteral("Change Folder"), folder))
        lvMyComputer->Folder()->SetPath(folder);
}

void TTarnwickFTPApp::actToolbarMyDelExecute()
{
    FocusPane(pkLocal);
    // The local delete is run by the shell's "delete" verb on the selection, and only while some
    // item is focused.
    if (lvMyComputer->ItemFocused())
        lvMyComputer->InvokeSelectionVerb(TShellVerb(QStringLiteral("delete")));
}
