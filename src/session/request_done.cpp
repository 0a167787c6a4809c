// TSessionEngine: the end of each request, the one place that decides what the session does next.
#include "session/session_engine.h"

#include "ftp/client/ftp_request_wrappers.h"
#include "platform/rtl/application.h"
#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "platform/system/temp_files.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/screen.h"
#include "routines/path_routines.h"
#include "session/local_pane.h"
#include "session/session_window.h"
#include "session/transfer_ui.h"
#include "platform/winsock/winsock.h"

#include <QFileInfo>

namespace {

// The last "/"-delimited component of a remote path.
QString LastComponent(const QString& Path)
{
    return ExtractRemoteName(Path);
}

// The replies that end a transfer or a listing that brought everything.
bool TransferComplete(int StatusCode)
{
    return StatusCode == 226 || StatusCode == 250;
}

// Folder with a leading and a trailing "/" ("/" for an empty folder).
QString FolderWithSlashes(const QString& Folder)
{
    QString result = AddLeadingSlash(Folder.isEmpty() ? QStringLiteral("/") : Folder);
    AddTrailingSlash(result);
    return result;
}

bool IsLoginRequest(TFtpRequest RqType)
{
    return RqType == ftpUserAsync || RqType == ftpPassAsync || RqType == ftpConnectAsync;
}

// A refused login is tried again over its connection: not after a 421, with which the server
// closes it, nor once it is closed (a greeting that turned the client away).
bool LoginConnectionGone(const TFtpClient2& Client, TFtpRequest RqType, int Error)
{
    return IsLoginRequest(RqType) && (Error == 421 || !Client.Connected());
}

} // namespace

void TSessionEngine::StopRequestTimer()
{
    TTimer* timer = Client.RequestTimer();
    timer->SetInterval(unsigned(Client.Timeout()) * 1000);
    timer->SetEnabled(false);
}

void TSessionEngine::FtpClientRequestDone(TFtpRequest RqType, int Error)
{
    Screen().SetCursor(crDefault);
    StopRequestTimer();
    // The file a download wrote changed in place, which the local pane's watch does not report.
    if (RqType == ftpGetAsync)
        localPane_.FileWritten(Client.LocalFileName());
    if (Job.Recursing())
        State.SetStatusText(QStringLiteral(" Please wait while recursing..."), 2);
    if (Error != 0) {
        State.PlayEventSound(SoundError);
        State.SetStatusText(QString(), 2);
        if (RqType == ftpGetAsync)
            DownloadFailed();
        if (RqType == ftpDirAsync || RqType == ftpListAsync)
            ListingFailed();
        RequestFailed(RqType, Error);
        if (RqType == ftpQuoteAsync)
            PermissionCommandEnded(Error);
    } else {
        RequestSucceeded(RqType);
    }
}

void TSessionEngine::DownloadFailed()
{
    // A failed download leaves nothing that looks whole: the file it created goes, and an old file
    // it was to replace is still as it was. The zip's scratch folder holds only this session's
    // downloads, so what lies there under the name is what the failed one left.
    Job.SetOpenAfterDownload(false);
    const QString local = Client.LocalFileName();
    const bool created = !newDownload_.isEmpty() && local == newDownload_;
    newDownload_.clear();
    const bool zipping = Job.CompletionPending();
    const bool removed = (created || zipping) && DeleteFile(local);
    if (!zipping) {
        if (removed)
            Log.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The incomplete file '%s' is removed."), {local}));
        return;
    }
    Job.ItemLeftOut();
    if (removed)
        Log.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The incomplete file '%s' is left out of the archive."),
                                                     {local}));
    else
        Log.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The file '%s' could not be downloaded and is left out of the archive."),
                                                     {Client.HostFileName()}));
}

void TSessionEngine::ListingFailed()
{
    // The folder was entered but not listed: the list shows none of its entries (the previous
    // folder's would pass for its own), only the way up, and stops saying it is being fetched.
    RemoteList.FillRemoteList({}, false);
    window_.RemoteListChanged();
}

void TSessionEngine::ShowReplyText(TFtpRequest RqType, int Error)
{
    State.SetStatusText(
        Format(QStringLiteral("%s%s %d %s"), {QStringLiteral("* "), Client.LastResponse(), Error, FtpRequestName(RqType)}), 3);
}

void TSessionEngine::AskAnotherFolderName()
{
    const QString text =
        Format(QStringLiteral("The folder \"%s\" could not be created. Would you like to try another folder name?"),
               {LastComponent(Client.HostFileName())});
    if (MessageDlg(text, mtInformation, {mbYes, mbNo}) == mrYes)
        window_.ExecuteAction(QStringLiteral("actFtpMkd"));
    else
        State.ResetTransferQueue(false, false);
}

void TSessionEngine::RequestFailed(TFtpRequest RqType, int Error)
{
    switch (Error) {
    case 350:
        ShowReplyText(RqType, Error);
        return;
    case 421: case 530: case 500: case 501: case 502: case 503:
        // The session ends below, with the server's reply.
        if (LoginConnectionGone(Client, RqType, Error))
            break;
        if (IsLoginRequest(RqType))
            RetryLogin(RqType);
        else if (RqType == ftpSystAsync)
            AfterSystemReply();
        else {
            ShowReplyText(RqType, Error);
            EndStalledQueue();
        }
        return;
    case 426:
        // Also the end of a request the client's timer aborted: nothing runs any more.
        ShowReplyText(RqType, Error);
        window_.TransferUI().HideProgress();
        window_.ShowListingAnimation(false);
        State.ResetTransferQueue(false, false);
        return;
    case 521:
        State.SetStatusText(QStringLiteral("* ") + Client.LastResponse(), 3);
        AskAnotherFolderName();
        return;
    case 550:
        RequestRefused(RqType);
        return;
    default:
        break;
    }
    window_.TransferUI().HideProgress();
    window_.ShowListingAnimation(false);
    EndStalledQueue();
    if (Error > 1000 || LoginConnectionGone(Client, RqType, Error))
        SessionEnded();
    const QString hint = Error == win::WSAHOST_NOT_FOUND ? QStringLiteral("Please check your internet connection.")
                                        : QStringLiteral("Check your server profile settings and try again.");
    const QString message = Format(QStringLiteral("Error: %d in Request: %s. %s"), {Error, FtpRequestName(RqType), hint});
    State.SetStatusText(message, 3);
    Log.AddLogLine(QStringLiteral("* ") + message + QLatin1Char(' ') + Client.LastResponse());
}

void TSessionEngine::EndStalledQueue()
{
    // A queue or recursion that nothing continues would take over the next listing.
    if (Job.Recursing() || !Job.Queue().empty()) {
        window_.TransferUI().HideProgress();
        State.ResetTransferQueue(false, false);
    }
}

void TSessionEngine::RequestRefused(TFtpRequest RqType)
{
    const QString reply = QStringLiteral("* ") + Client.LastResponse();
    switch (RqType) {
    case ftpGetAsync:
        // The server refuses a file it has (no read permission) as it refuses a missing one: its
        // reply says which.
        State.SetStatusText(reply, 3);
        AdvanceQueue(TSessionStep::Download);
        return;
    case ftpCwdAsync: {
        // The server refuses a folder it has (no permission) as it refuses a missing one: its
        // reply says which, and stays in view through the listing that follows. Only a reply
        // with nothing after its code is taken to mean the folder is missing.
        const bool replyTells = !Client.LastResponse().mid(3).trimmed().isEmpty();
        const QString refusal = replyTells ? reply
                                           : QStringLiteral("* ") + Format(QStringLiteral("The %s '%s' does not exist"),
                                                                           {QStringLiteral("folder"), Client.HostDirName()});
        State.SetStatusText(refusal, 3);
        if (Job.Recursing() && !Job.EnteringFolder().isEmpty()) {
            // A folder the recursion could not enter is skipped like a missing file.
            Job.ItemLeftOut();
            SkipEnteredFolder(QStringLiteral("cannot be entered"));
            return;
        }
        window_.TransferUI().HideProgress();
        State.ResetTransferQueue(false, false);
        Job.KeepRefusal(refusal);
        Job.DropMissingFolderAfterListing(Client.HostDirName());
        AfterCurrentFolderReply();
        return;
    }
    case ftpMkdAsync:
        State.SetStatusText(reply, 3);
        if (const int row = RemoteList.IndexOfCaption(LastComponent(Client.HostFileName()));
            row > 0 && RemoteList.Row(row).IsFolder())
            AskAnotherFolderName();
        else
            State.ResetTransferQueue(false, false);
        return;
    case ftpRmdAsync:
    case ftpDeleAsync:
    case ftpRenAsync:
        State.SetStatusText(reply, 3);
        if (RqType != ftpRenAsync) {
            Job.KeepRefusal(reply);
            DeletionCompleted(false, RqType == ftpRmdAsync);
        }
        return;
    case ftpPwdAsync:
        State.SetStatusText(reply, 3);
        AfterCurrentFolderReply();
        return;
    case ftpQuoteAsync:
    case ftpPutAsync:
    case ftpDirAsync:
    case ftpListAsync:
        // Else the status would still say the command, the file or the listing is being sent.
        State.SetStatusText(reply, 3);
        [[fallthrough]];
    default:
        window_.TransferUI().HideProgress();
        window_.ShowListingAnimation(false);
        EndStalledQueue();
        return;
    }
}

void TSessionEngine::RequestSucceeded(TFtpRequest RqType)
{
    const int reply = Client.StatusCode();
    switch (RqType) {
    case ftpUserAsync:
        if (reply == 331)
            FtpSendPassword(Client);
        return;
    case ftpPassAsync:
        if (reply == 230)
            LoginCompleted();
        return;
    case ftpConnectAsync:
        LoginCompleted();
        return;
    case ftpCwdAsync:
        // The 200 or 257 some servers send is a folder change as 250 is: else a walk through a
        // tree would wait for ever.
        State.SetStatusText(Format(QStringLiteral("%s to %s %s"), {QStringLiteral("Change Folder"), Client.HostDirName(),
                                                                    QStringLiteral("Successful")}),
                            3);
        FtpPrintWorkingDir(Client);
        return;
    case ftpDirAsync:
    case ftpListAsync:
        ListingFinished();
        return;
    case ftpGetAsync:
        State.SetStatusText(Format(QStringLiteral("%s of %s %s"), {QStringLiteral("File Download"), Client.HostFileName(),
                                                                    QStringLiteral("Successful")}),
                            3);
        AdvanceQueue(TSessionStep::Download);
        return;
    case ftpSystAsync:
        if (reply == 215)
            AfterSystemReply();
        return;
    case ftpQuitAsync:
        SessionEnded();
        return;
    case ftpPutAsync: {
        if (TransferComplete(reply)) {
            const QString local = Client.LocalFileName();
            const QString name =
                State.IsEditorTempFile(local) ? LastComponent(Client.HostFileName()) : QFileInfo(local).fileName();
            State.SetStatusText(
                Format(QStringLiteral("%s of %s %s"), {QStringLiteral("File Upload"), name, QStringLiteral("Successful")}), 3);
            AdvanceQueue(TSessionStep::Upload);
        } else {
            QueueDone(TSessionStep::Upload);
        }
        return;
    }
    case ftpMkdAsync:
        if (reply != 257)
            return;
        State.SetStatusText(QStringLiteral("Successfully created \"") + LastComponent(Client.HostFileName()) +
                                QStringLiteral("\" remote folder"),
                            3);
        window_.RemoteFolderCreated(LastComponent(Client.HostFileName()));
        if (Job.QueueStep() == TSessionStep::Upload) {
            if (Job.Recursing())
                FtpChangeDir(Client, LastComponent(Client.HostFileName()));
        } else {
            ListCurrentFolder();
        }
        return;
    // Every reply the client takes as done (250, and the 257 or 200 some servers send) ends a
    // deletion or a rename: else the queue would wait for ever and the list keep the old name.
    case ftpRmdAsync:
        State.SetStatusText(QStringLiteral("Successfully deleted '") + LastComponent(Client.HostFileName()) +
                                QStringLiteral("' remote folder"),
                            3);
        DeletionCompleted(true, true);
        return;
    case ftpDeleAsync:
        State.SetStatusText(QStringLiteral("Successfully deleted '") + Client.HostFileName() + QLatin1Char('\''), 3);
        DeletionCompleted(true, false);
        return;
    case ftpRenAsync:
        State.SetStatusText(Format(QStringLiteral("%sly Renamed '%s' to '%s'"),
                                   {QStringLiteral("Successful"), LastComponent(Client.HostFileName()),
                                    LastComponent(Client.LocalFileName())}),
                            3);
        RenameCompleted();
        return;
    case ftpPwdAsync:
        if (reply == 257)
            AfterPrintWorkingDir();
        return;
    case ftpQuoteAsync:
        State.SetStatusText(Format(QStringLiteral("%s %s"), {Client.LocalFileName(), QStringLiteral("Successful")}), 3);
        PermissionCommandEnded(0);
        return;
    case ftpCDupAsync:
        if (reply == 250)
            FtpPrintWorkingDir(Client);
        return;
    case ftpTypeSetAsync:
        if (reply == 200) {
            State.SetStatusText(TransferTypeText(Client.Binary()), 3);
            if (Client.Tag >= 1 && Client.Tag <= 41)
                ResumeAfterTypeChange();
        }
        return;
    default:
        return;
    }
}

void TSessionEngine::LoginCompleted()
{
    State.ClearListingCache();
    Client.Tag = TagLogin;
    State.SetStatusText(Format(QStringLiteral("Connected to %s"), {Client.HostName()}), 3);
    ShowSessionCaptions();
    FtpPrintWorkingDir(Client);
    State.PlayEventSound(SoundConnect);
}

void TSessionEngine::ShowSessionCaptions()
{
    captionsShown_ = true;
    const QString title = Application ? Application->Title() : QString();
    window_.ShowConnected(Format(QStringLiteral("%s - %s (%s)"), {title, State.CurrentSiteName(), Client.HostName()}),
                          Format(QStringLiteral("Connected to %s (%s)"), {State.CurrentSiteName(), Client.HostName()}));
}

void TSessionEngine::AfterPrintWorkingDir()
{
    const QString reached = FolderWithSlashes(Client.DirResult());
    State.CurrentRemoteFolder = reached;
    if (Job.Recursing() && !Job.EnteringFolder().isEmpty() && Job.QueueStep() != TSessionStep::None) {
        // A link can lead back into the tree being copied or deleted, or above it: such a folder is
        // never worked in (a deletion there would take entries that were never selected).
        if (reached != Job.EnteringFolder() &&
            (Job.RecursionFolders().count(reached) || BaseRemoteFolder().startsWith(reached))) {
            SkipEnteredFolder(Format(QStringLiteral("leads to '%s', a folder this transfer has already visited,"), {reached}));
            return;
        }
        Job.RecordRecursionFolder(reached, localPane_.CurrentFolder());
    }
    AfterCurrentFolderReply();
}

void TSessionEngine::AfterCurrentFolderReply()
{
    const QString folder = FolderWithSlashes(Client.DirResult());
    State.CurrentRemoteFolder = folder;
    window_.AddHistoryFolder(folder);
    State.SetStatusText(Format(QStringLiteral("Current Directory is %s"), {folder}), 3);
    if (Client.Tag == TagLogin)
        FtpSystem(Client);
    else
        ListCurrentFolder();
}

void TSessionEngine::AfterSystemReply()
{
    if (Client.Tag != TagLogin)
        return;
    Client.Tag = 0;
    if (!Client.HostDirName().isEmpty())
        FtpChangeDir(Client, Client.HostDirName());
    else
        ListCurrentFolder();
}

void TSessionEngine::ListCurrentFolder()
{
    window_.SetRemoteFolderCombo(State.CurrentRemoteFolder);
    Client.SetHostDirName(State.CurrentRemoteFolder);
    window_.ShowRetrievingListing();
    const QString tempFolder = win::GetTempPath();
    const QString cacheFile = tempFolder.isEmpty() ? QString() : win::GetTempFileName(tempFolder, QStringLiteral("HFT"));
    if (cacheFile.isEmpty()) {
        Log.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The listing of %s cannot be kept: no file can be made in the temporary folder."),
                                                     {State.CurrentRemoteFolder}));
        window_.ShowListingAnimation(false);
        return;
    }
    State.AddDirResult(State.CurrentRemoteFolder, cacheFile);
    FtpGetDirListing(Client, QString(), cacheFile);
}

void TSessionEngine::ListingFinished()
{
    const int reply = Client.StatusCode();
    const auto cached = State.GetDirResultList().find(State.CurrentRemoteFolder);
    if (cached != State.GetDirResultList().end())
        RemoteList.LoadListingFile(cached->second);
    window_.RemoteListChanged();
    window_.ShowListingAnimation(false);
    // The listing that ends a deletion or follows a refused folder change would else hide that
    // the server refused it (a read-only account, a folder without permission): the refusal
    // stays in view, and the entries stay in the list.
    const QString refusal = Job.QueueStep() == TSessionStep::None ? Job.TakeRefusal() : QString();
    State.SetStatusText(refusal.isEmpty() ? Format(QStringLiteral("Current Directory is %s"), {State.CurrentRemoteFolder})
                                          : refusal,
                        3);
    window_.SyncRemoteTree(State.CurrentRemoteFolder);
    if (!TransferComplete(reply)) {
        // The listing may be cut short: the session ends rather than work from it.
        FtpDisconnect(Client);
        return;
    }
    if (Job.Recursing()) {
        window_.TransferUI().HideProgress();
        RecursionAfterListing();
    }
    switch (Job.TakeAfterListing()) {
    case TSessionStep::ChangeFolder:
        if (Job.PendingFolder().compare(State.CurrentRemoteFolder, Qt::CaseInsensitive) != 0)
            FtpChangeDir(Client, Job.PendingFolder());
        Job.ForgetPendingFolder();
        break;
    case TSessionStep::ZipFolder:
        window_.ExecuteAction(QStringLiteral("actToolbarRemoteMakeZip"));
        break;
    case TSessionStep::DownloadAll:
        window_.ExecuteAction(QStringLiteral("actFileSelectAll"));
        DownloadSelection(nullptr, false, QString());
        break;
    case TSessionStep::UploadPending: {
        const QStringList files = localPane_.SelectedEntries();
        UploadSelection(&files);
        break;
    }
    default:
        break;
    }
    if (Job.AfterRequest() == TSessionStep::DropMissingFolder) {
        Job.TakeAfterRequest();
        // Only this listing tells whether the folder is there: a folder it shows was only refused,
        // and a folder elsewhere in the tree may well exist, so its node stays for another try.
        const QString missing = RemotePathIn(State.CurrentRemoteFolder, Job.MissingFolder());
        if (ExtractRemoteDir(missing) == State.CurrentRemoteFolder) {
            const int row = RemoteList.IndexOfCaption(ExtractRemoteName(missing));
            if (row <= 0 || !RemoteList.Row(row).IsFolder())
                window_.RemoteFolderRemoved(Job.MissingFolder());
        }
    }
}

void TSessionEngine::ResumeAfterTypeChange()
{
    const auto code = TSessionStep(Client.Tag);
    Client.Tag = 0;
    if (code == TSessionStep::Download || code == TSessionStep::Upload)
        TransferFile(Client.LocalFileName(), Client.HostFileName(), code);
}

void TSessionEngine::RenameCompleted()
{
    const QString oldPath = RemotePathIn(State.CurrentRemoteFolder, Client.HostFileName());
    const QString newPath = RemotePathIn(State.CurrentRemoteFolder, Client.LocalFileName());
    window_.RemoteItemRenamed(oldPath, newPath);
    // The list shows the current folder only: a rename elsewhere (from the tree) leaves it as it
    // is, and an entry moved out of the current folder leaves the list.
    if (ExtractRemoteDir(oldPath) != State.CurrentRemoteFolder)
        return;
    if (ExtractRemoteDir(newPath) == State.CurrentRemoteFolder)
        RemoteList.RenameCaption(LastComponent(oldPath), LastComponent(newPath));
    else
        RemoteList.RemoveCaption(LastComponent(oldPath));
    window_.RemoteListChanged();
}

void TSessionEngine::PermissionCommandEnded(int Error)
{
    if (Job.AfterListing() != TSessionStep::RenameAfterCommand)
        return;
    Job.TakeAfterListing();
    const QString entry = Job.PendingCommandEntry();
    const QString target = Job.PendingRenameTarget();
    // The entry shows the new mode only once the server has taken it.
    if (const int row = RemoteList.IndexOfCaption(entry); Error == 0 && row > 0 && RemoteList.Row(row).Data)
        RemoteList.Row(row).Data->Attributes = Job.PendingAttributes();
    Job.ForgetPermissionCommand();
    // The rename asked for with the mode does not depend on it: a server that refuses or does not
    // know the command still renames.
    const bool serverAnswered = Error == 0 || (Error >= 500 && Error < 600);
    if (!target.isEmpty() && serverAnswered)
        FtpRename(Client, target, entry);
}

void TSessionEngine::RemoteFolderRenamed(const QString& From, const QString& To)
{
    if (!State.CurrentRemoteFolder.startsWith(From))
        return;
    State.CurrentRemoteFolder = To + State.CurrentRemoteFolder.mid(From.size());
    FtpChangeDir(Client, State.CurrentRemoteFolder);
}
