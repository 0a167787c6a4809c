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
#include "session/session_listeners.h"
#include "session/transfer_ui.h"
#include "platform/winsock/winsock.h"

#include <QFileInfo>
#include <utility>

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
    TTimer* timer = client_.RequestTimer();
    timer->SetInterval(unsigned(client_.Timeout()) * 1000);
    timer->SetEnabled(false);
}

void TSessionEngine::FtpClientRequestDone(TFtpRequest RqType, int Error)
{
    // The steps below may start the next request, which changes what the client says.
    const TRequestEnd end{RqType, Error, client_.LocalFileName(), client_.StatusCode(),
                          client_.ErrorMessage().isEmpty() ? client_.LastResponse() : client_.ErrorMessage()};
    TakeRequestEnd(RqType, Error);
    DocumentUploadEnded(end);
    // A session closed without its QUIT (the connection lost) is over as well.
    if (!client_.Connected())
        RunSessionEndWaiters();
    RunIdleWaiters();
}

void TSessionEngine::TakeRequestEnd(TFtpRequest RqType, int Error)
{
    Screen().SetCursor(crDefault);
    StopRequestTimer();
    const bool skipped = std::exchange(skipRunning_, false);
    const bool stopped = std::exchange(stoppedByUser_, false);
    // The file a download wrote changed in place, which the local pane's watch does not report.
    if (RqType == ftpGetAsync)
        localPane_.FileWritten(client_.LocalFileName());
    if (job_.Recursing())
        state_.SetStatusText(QStringLiteral(" Please wait while recursing..."), 2);
    if (Error != 0) {
        state_.PlayEventSound(SoundError);
        state_.SetStatusText(QString(), 2);
        if (RqType == ftpGetAsync)
            DownloadFailed();
        if (RqType == ftpDirAsync || RqType == ftpListAsync)
            ListingFailed();
        if (SkippedByUser(RqType, skipped) || RecursionRequestFailed(RqType, Error))
            return;
        RequestFailed(RqType, Error, stopped);
        if (RqType == ftpPutAsync)
            UploadFailed();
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
    job_.SetOpenAfterDownload(nullptr);
    const QString local = client_.LocalFileName();
    const bool created = !newDownload_.isEmpty() && local == newDownload_;
    newDownload_.clear();
    const bool zipping = job_.CompletionPending();
    if ((created || zipping) && DeleteFile(local))
        log_.AddLogLine(QStringLiteral("* ") +
                        Format(zipping ? QStringLiteral("The incomplete file '%s' is left out of the archive.")
                                       : QStringLiteral("The incomplete file '%s' is removed."),
                               {local}));
}

void TSessionEngine::UploadFailed()
{
    // The server may keep what it got of the file: the list shows what is there, and the listing
    // keeps the failure in view.
    const QString folder = ExtractRemoteDir(client_.HostFileName());
    if (!Ready() || (!folder.isEmpty() && folder != state_.CurrentRemoteFolder))
        return;
    job_.KeepRefusal(QStringLiteral("* ") + RequestFailure());
    FtpPrintWorkingDir(client_);
}

void TSessionEngine::ListingFailed()
{
    // The folder was entered but not listed: the list shows none of its entries (the previous
    // folder's would pass for its own), only the way up, and stops saying it is being fetched.
    // A failure kept for this listing to show is not shown by a later one, of another folder.
    job_.TakeRefusal();
    remoteList_.FillRemoteList({}, false);
    listeners_.Remote->RemoteListChanged();
}

void TSessionEngine::ShowReplyText(TFtpRequest RqType, int Error)
{
    state_.SetStatusText(
        Format(QStringLiteral("%s%s %d %s"), {QStringLiteral("* "), client_.LastResponse(), Error, FtpRequestName(RqType)}), 3);
}

void TSessionEngine::AskAnotherFolderName()
{
    const QString text =
        Format(QStringLiteral("The folder \"%s\" could not be created. Would you like to try another folder name?"),
               {LastComponent(client_.HostFileName())});
    if (MessageDlg(text, mtInformation, {mbYes, mbNo}) != mrYes) {
        state_.ResetTransferQueue(false, false);
        return;
    }
    if (const QString name = PromptNewFolderName(); !name.isEmpty())
        MakeFolder(name);
}

void TSessionEngine::RequestFailed(TFtpRequest RqType, int Error, bool StoppedByUser)
{
    switch (Error) {
    case 350:
        ShowReplyText(RqType, Error);
        return;
    case 421: case 530: case 500: case 501: case 502: case 503:
        // The session ends below, with the server's reply.
        if (LoginConnectionGone(client_, RqType, Error))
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
        // Also the end of a request the client's timer aborted: nothing runs any more. The cause
        // (a cancelled upload with the bytes that reached the server, a short download with both
        // sizes, a local file that could not be written) stays in the log.
        log_.AddLogLine(QStringLiteral("* ") + RequestFailure());
        ShowReplyText(RqType, Error);
        transferUI().HideProgress();
        listeners_.Remote->ShowListingAnimation(false);
        if (!StoppedByUser && (RqType == ftpGetAsync || RqType == ftpPutAsync) && !job_.Queue().empty()) {
            // A transfer that failed on its own (a short file, a full disk, a time-out) leaves the
            // rest of its queue undone: both are named, and the queue never ends quietly.
            QueueEntryFailed(RqType == ftpPutAsync ? client_.LocalFileName()
                                                   : RemotePathIn(state_.CurrentRemoteFolder, client_.HostFileName()));
            EndStalledQueue();
        }
        state_.ResetTransferQueue(false, false);
        return;
    case 521:
        state_.SetStatusText(QStringLiteral("* ") + client_.LastResponse(), 3);
        AskAnotherFolderName();
        return;
    case 550:
        RequestRefused(RqType);
        return;
    default:
        break;
    }
    transferUI().HideProgress();
    listeners_.Remote->ShowListingAnimation(false);
    EndStalledQueue();
    if (Error > 1000 || LoginConnectionGone(client_, RqType, Error))
        SessionEnded();
    const QString hint = Error == win::WSAHOST_NOT_FOUND ? QStringLiteral("Please check your internet connection.")
                                        : QStringLiteral("Check your server profile settings and try again.");
    const QString message = Format(QStringLiteral("Error: %d in Request: %s. %s"), {Error, FtpRequestName(RqType), hint});
    state_.SetStatusText(message, 3);
    log_.AddLogLine(QStringLiteral("* ") + message + QLatin1Char(' ') + client_.LastResponse());
}

void TSessionEngine::EndStalledQueue()
{
    // A queue or recursion that nothing continues would take over the next listing.
    if (job_.Recursing() || !job_.Queue().empty()) {
        job_.FailRemaining(QStringLiteral("not reached: the transfer stopped"));
        ReportFailures(job_.QueueStep());
        transferUI().HideProgress();
        state_.ResetTransferQueue(false, false);
    }
}

void TSessionEngine::RequestRefused(TFtpRequest RqType)
{
    const QString reply = QStringLiteral("* ") + client_.LastResponse();
    switch (RqType) {
    case ftpGetAsync:
        // The server refuses a file it has (no read permission) as it refuses a missing one: its
        // reply says which.
        state_.SetStatusText(reply, 3);
        if (job_.QueueStep() == TSessionStep::Download && !job_.Queue().empty())
            QueueEntryFailed(RemotePathIn(state_.CurrentRemoteFolder, client_.HostFileName()));
        AdvanceQueue(TSessionStep::Download);
        return;
    case ftpCwdAsync: {
        // The server refuses a folder it has (no permission) as it refuses a missing one: its
        // reply says which, and stays in view through the listing that follows. Only a reply
        // with nothing after its code is taken to mean the folder is missing.
        const bool replyTells = !client_.LastResponse().mid(3).trimmed().isEmpty();
        const QString refusal = replyTells ? reply
                                           : QStringLiteral("* ") + Format(QStringLiteral("The %s '%s' does not exist"),
                                                                           {QStringLiteral("folder"), client_.HostDirName()});
        state_.SetStatusText(refusal, 3);
        if (job_.Recursing() && !job_.EnteringFolder().isEmpty()) {
            // A folder the recursion could not enter is skipped like a missing file.
            QueueEntryFailed(job_.EnteringFolder());
            SkipEnteredFolder(QStringLiteral("cannot be entered"));
            return;
        }
        transferUI().HideProgress();
        state_.ResetTransferQueue(false, false);
        job_.KeepRefusal(refusal);
        job_.DropMissingFolderAfterListing(client_.HostDirName());
        AfterCurrentFolderReply();
        return;
    }
    case ftpMkdAsync:
        state_.SetStatusText(reply, 3);
        if (const int row = remoteList_.IndexOfCaption(LastComponent(client_.HostFileName()));
            row > 0 && remoteList_.Row(row).IsFolder())
            AskAnotherFolderName();
        else
            state_.ResetTransferQueue(false, false);
        return;
    case ftpRmdAsync:
    case ftpDeleAsync:
    case ftpRenAsync:
        state_.SetStatusText(reply, 3);
        if (RqType != ftpRenAsync) {
            // Each refused entry is named; the end of the deletion counts them.
            QueueEntryFailed(job_.Queue().empty() ? RemotePathIn(state_.CurrentRemoteFolder, client_.HostFileName())
                                                  : job_.Queue().front().Path);
            DeletionCompleted(false, RqType == ftpRmdAsync);
        }
        return;
    case ftpPwdAsync:
        state_.SetStatusText(reply, 3);
        AfterCurrentFolderReply();
        return;
    case ftpPutAsync:
        state_.SetStatusText(reply, 3);
        // A refused file of a queue is left out, and the queue goes on.
        if (job_.QueueStep() == TSessionStep::Upload && !job_.Queue().empty()) {
            QueueEntryFailed(client_.LocalFileName());
            AdvanceQueue(TSessionStep::Upload);
            return;
        }
        transferUI().HideProgress();
        return;
    case ftpQuoteAsync:
    case ftpDirAsync:
    case ftpListAsync:
        // Else the status would still say the command, the file or the listing is being sent.
        state_.SetStatusText(reply, 3);
        [[fallthrough]];
    default:
        transferUI().HideProgress();
        listeners_.Remote->ShowListingAnimation(false);
        EndStalledQueue();
        return;
    }
}

void TSessionEngine::RequestSucceeded(TFtpRequest RqType)
{
    const int reply = client_.StatusCode();
    switch (RqType) {
    case ftpUserAsync:
        if (reply == 331)
            FtpSendPassword(client_);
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
        state_.SetStatusText(Format(QStringLiteral("%s to %s %s"), {QStringLiteral("Change Folder"), client_.HostDirName(),
                                                                    QStringLiteral("Successful")}),
                            3);
        FtpPrintWorkingDir(client_);
        return;
    case ftpDirAsync:
    case ftpListAsync:
        ListingFinished();
        return;
    case ftpGetAsync:
        state_.SetStatusText(Format(QStringLiteral("%s of %s %s"), {QStringLiteral("File Download"), client_.HostFileName(),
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
            const QString local = client_.LocalFileName();
            const QString name =
                state_.IsEditorTempFile(local) ? LastComponent(client_.HostFileName()) : QFileInfo(local).fileName();
            state_.SetStatusText(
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
        state_.SetStatusText(QStringLiteral("Successfully created \"") + LastComponent(client_.HostFileName()) +
                                QStringLiteral("\" remote folder"),
                            3);
        listeners_.Remote->RemoteFolderCreated(LastComponent(client_.HostFileName()));
        if (job_.QueueStep() == TSessionStep::Upload) {
            if (job_.Recursing())
                FtpChangeDir(client_, LastComponent(client_.HostFileName()));
        } else {
            ListCurrentFolder();
        }
        return;
    // Every reply the client takes as done (250, and the 257 or 200 some servers send) ends a
    // deletion or a rename: else the queue would wait for ever and the list keep the old name.
    case ftpRmdAsync:
        state_.SetStatusText(QStringLiteral("Successfully deleted '") + LastComponent(client_.HostFileName()) +
                                QStringLiteral("' remote folder"),
                            3);
        DeletionCompleted(true, true);
        return;
    case ftpDeleAsync:
        state_.SetStatusText(QStringLiteral("Successfully deleted '") + client_.HostFileName() + QLatin1Char('\''), 3);
        DeletionCompleted(true, false);
        return;
    case ftpRenAsync:
        state_.SetStatusText(Format(QStringLiteral("%sly Renamed '%s' to '%s'"),
                                   {QStringLiteral("Successful"), LastComponent(client_.HostFileName()),
                                    LastComponent(client_.LocalFileName())}),
                            3);
        RenameCompleted();
        return;
    case ftpPwdAsync:
        if (reply == 257)
            AfterPrintWorkingDir();
        return;
    case ftpQuoteAsync:
        state_.SetStatusText(Format(QStringLiteral("%s %s"), {client_.LocalFileName(), QStringLiteral("Successful")}), 3);
        PermissionCommandEnded(0);
        return;
    case ftpCDupAsync:
        if (reply == 250)
            FtpPrintWorkingDir(client_);
        return;
    case ftpTypeSetAsync:
        if (reply == 200) {
            state_.SetStatusText(TransferTypeText(client_.Binary()), 3);
            if (client_.Tag >= 1 && client_.Tag <= 41)
                ResumeAfterTypeChange();
        }
        return;
    default:
        return;
    }
}

void TSessionEngine::LoginCompleted()
{
    state_.ClearListingCache();
    client_.Tag = TagLogin;
    state_.SetStatusText(Format(QStringLiteral("Connected to %s"), {client_.HostName()}), 3);
    ShowSessionCaptions();
    FtpPrintWorkingDir(client_);
    state_.PlayEventSound(SoundConnect);
}

void TSessionEngine::ShowSessionCaptions()
{
    captionsShown_ = true;
    const QString title = Application ? Application->Title() : QString();
    listeners_.Remote->ShowConnected(Format(QStringLiteral("%s - %s (%s)"), {title, state_.CurrentSiteName(), client_.HostName()}),
                          Format(QStringLiteral("Connected to %s (%s)"), {state_.CurrentSiteName(), client_.HostName()}));
}

void TSessionEngine::AfterPrintWorkingDir()
{
    const QString reached = FolderWithSlashes(client_.DirResult());
    state_.CurrentRemoteFolder = reached;
    if (job_.Recursing() && !job_.EnteringFolder().isEmpty() && job_.QueueStep() != TSessionStep::None) {
        // A link can lead back into the tree being copied or deleted, or above it: such a folder is
        // never worked in (a deletion there would take entries that were never selected).
        if (reached != job_.EnteringFolder() &&
            (job_.RecursionFolders().count(reached) || BaseRemoteFolder().startsWith(reached))) {
            SkipEnteredFolder(Format(QStringLiteral("leads to '%s', a folder this transfer has already visited,"), {reached}));
            return;
        }
        job_.RecordRecursionFolder(reached, localPane_.CurrentFolder());
    }
    AfterCurrentFolderReply();
}

void TSessionEngine::AfterCurrentFolderReply()
{
    const QString folder = FolderWithSlashes(client_.DirResult());
    state_.CurrentRemoteFolder = folder;
    listeners_.Tabs->AddHistoryFolder(folder);
    state_.SetStatusText(Format(QStringLiteral("Current Directory is %s"), {folder}), 3);
    if (client_.Tag == TagLogin)
        FtpSystem(client_);
    else
        ListCurrentFolder();
}

void TSessionEngine::AfterSystemReply()
{
    if (client_.Tag != TagLogin)
        return;
    client_.Tag = 0;
    if (!client_.HostDirName().isEmpty())
        FtpChangeDir(client_, client_.HostDirName());
    else
        ListCurrentFolder();
}

void TSessionEngine::ListCurrentFolder()
{
    listeners_.Remote->SetRemoteFolderCombo(state_.CurrentRemoteFolder);
    client_.SetHostDirName(state_.CurrentRemoteFolder);
    listeners_.Remote->ShowRetrievingListing();
    const QString tempFolder = win::GetTempPath();
    const QString cacheFile = tempFolder.isEmpty() ? QString() : win::GetTempFileName(tempFolder, QStringLiteral("HFT"));
    if (cacheFile.isEmpty()) {
        log_.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The listing of %s cannot be kept: no file can be made in the temporary folder."),
                                                     {state_.CurrentRemoteFolder}));
        listeners_.Remote->ShowListingAnimation(false);
        return;
    }
    state_.AddDirResult(state_.CurrentRemoteFolder, cacheFile);
    FtpGetDirListing(client_, QString(), cacheFile);
}

void TSessionEngine::ListingFinished()
{
    const int reply = client_.StatusCode();
    const auto cached = state_.GetDirResultList().find(state_.CurrentRemoteFolder);
    if (cached != state_.GetDirResultList().end())
        remoteList_.LoadListingFile(cached->second);
    listeners_.Remote->RemoteListChanged();
    listeners_.Remote->ShowListingAnimation(false);
    // The listing that ends a deletion or follows a refused folder change would else hide that
    // the server refused it (a read-only account, a folder without permission): the refusal
    // stays in view, and the entries stay in the list.
    const QString refusal = job_.QueueStep() == TSessionStep::None ? job_.TakeRefusal() : QString();
    state_.SetStatusText(refusal.isEmpty() ? Format(QStringLiteral("Current Directory is %s"), {state_.CurrentRemoteFolder})
                                          : refusal,
                        3);
    listeners_.Remote->SyncRemoteTree(state_.CurrentRemoteFolder);
    if (!TransferComplete(reply)) {
        // The listing may be cut short: the session ends rather than work from it.
        FtpDisconnect(client_);
        return;
    }
    if (job_.Recursing()) {
        transferUI().HideProgress();
        RecursionAfterListing();
    }
    switch (job_.TakeAfterListing()) {
    case TSessionStep::ChangeFolder:
        if (job_.PendingFolder().compare(state_.CurrentRemoteFolder, Qt::CaseInsensitive) != 0)
            FtpChangeDir(client_, job_.PendingFolder());
        job_.ForgetPendingFolder();
        break;
    case TSessionStep::Completion:
        if (const auto then = job_.TakeListingCompletion())
            then();
        break;
    default:
        break;
    }
    if (job_.AfterRequest() == TSessionStep::DropMissingFolder) {
        job_.TakeAfterRequest();
        // Only this listing tells whether the folder is there: a folder it shows was only refused,
        // and a folder elsewhere in the tree may well exist, so its node stays for another try.
        const QString missing = RemotePathIn(state_.CurrentRemoteFolder, job_.MissingFolder());
        if (ExtractRemoteDir(missing) == state_.CurrentRemoteFolder) {
            const int row = remoteList_.IndexOfCaption(ExtractRemoteName(missing));
            if (row <= 0 || !remoteList_.Row(row).IsFolder())
                listeners_.Remote->RemoteFolderRemoved(job_.MissingFolder());
        }
    }
}

void TSessionEngine::ResumeAfterTypeChange()
{
    const auto code = TSessionStep(client_.Tag);
    client_.Tag = 0;
    if (code == TSessionStep::Download || code == TSessionStep::Upload)
        TransferFile(client_.LocalFileName(), client_.HostFileName(), code);
}

void TSessionEngine::RenameCompleted()
{
    const QString oldPath = RemotePathIn(state_.CurrentRemoteFolder, client_.HostFileName());
    const QString newPath = RemotePathIn(state_.CurrentRemoteFolder, client_.LocalFileName());
    listeners_.Remote->RemoteItemRenamed(oldPath, newPath);
    // The list shows the current folder only: a rename elsewhere (from the tree) leaves it as it
    // is, and an entry moved out of the current folder leaves the list.
    if (ExtractRemoteDir(oldPath) != state_.CurrentRemoteFolder)
        return;
    if (ExtractRemoteDir(newPath) == state_.CurrentRemoteFolder)
        remoteList_.RenameCaption(LastComponent(oldPath), LastComponent(newPath));
    else
        remoteList_.RemoveCaption(LastComponent(oldPath));
    listeners_.Remote->RemoteListChanged();
}

void TSessionEngine::PermissionCommandEnded(int Error)
{
    if (job_.AfterListing() != TSessionStep::RenameAfterCommand)
        return;
    job_.TakeAfterListing();
    const QString entry = job_.PendingCommandEntry();
    const QString target = job_.PendingRenameTarget();
    // The entry shows the new mode only once the server has taken it.
    if (const int row = remoteList_.IndexOfCaption(entry); Error == 0 && row > 0 && remoteList_.Row(row).Data)
        remoteList_.SetAttributes(row, job_.PendingAttributes());
    job_.ForgetPermissionCommand();
    // The rename asked for with the mode does not depend on it: a server that refuses or does not
    // know the command still renames.
    const bool serverAnswered = Error == 0 || (Error >= 500 && Error < 600);
    if (!target.isEmpty() && serverAnswered)
        FtpRename(client_, target, entry);
}

void TSessionEngine::RemoteFolderRenamed(const QString& From, const QString& To)
{
    if (!state_.CurrentRemoteFolder.startsWith(From))
        return;
    state_.CurrentRemoteFolder = To + state_.CurrentRemoteFolder.mid(From.size());
    FtpChangeDir(client_, state_.CurrentRemoteFolder);
}
