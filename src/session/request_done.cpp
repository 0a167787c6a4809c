// TSessionEngine: the end of each request, and Decide, the one place that decides what the session
// does next, from the request the record says was asked and the reply.
#include "session/session_engine.h"

#include "ftp/client/ftp_request_wrappers.h"
#include "platform/rtl/application.h"
#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "platform/system/temp_files.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/screen.h"
#include "platform/winsock/winsock.h"
#include "routines/path_routines.h"
#include "session/local_pane.h"
#include "session/session_listeners.h"
#include "session/transfer_ui.h"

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
    // What was asked, and what was said of it: the steps below may start the next request.
    const TAskedRequest ended = request_.End();
    const int reply = client_.StatusCode();
    const QString reason = RequestFailure();
    Decide(ended, RqType, Error);
    DocumentUploadEnded(ended, RqType, Error, reply, reason);
    // A session closed without its QUIT (the connection lost) is over as well.
    if (!client_.Connected())
        RunSessionEndWaiters();
    RunIdleWaiters();
}

void TSessionEngine::Decide(const TAskedRequest& Ended, TFtpRequest RqType, int Error)
{
    Screen().SetCursor(crDefault);
    StopRequestTimer();
    // The file a download wrote changed in place, which the local pane's watch does not report.
    if (RqType == ftpGetAsync)
        localPane_.FileWritten(Ended.Local);
    if (job_.Recursing())
        state_.SetStatusText(QStringLiteral(" Please wait while recursing..."), 2);
    const int reply = client_.StatusCode();
    const QString replyText = QStringLiteral("* ") + client_.LastResponse();
    const TSessionStep queue = request_.Current().Queue;
    const QString& current = state_.CurrentRemoteFolder;

    if (Error != 0) {
        state_.PlayEventSound(SoundError);
        state_.SetStatusText(QString(), 2);
        if (RqType == ftpGetAsync)
            DownloadFailed(Ended);
        if (RqType == ftpDirAsync || RqType == ftpListAsync)
            ListingFailed();
        if (SkippedByUser(Ended, RqType) || RecursionRequestFailed(Ended, RqType, Error))
            return;
        switch (Error) {
        case 350:
            ShowReplyText(RqType, Error);
            break;
        case 421: case 530: case 500: case 501: case 502: case 503:
            if (LoginConnectionGone(client_, RqType, Error))
                RequestError(RqType, Error); // the session ends, with the server's reply
            else if (IsLoginRequest(RqType))
                RetryLogin(RqType);
            else if (RqType == ftpSystAsync)
                AfterSystemReply(Ended);
            else {
                ShowReplyText(RqType, Error);
                EndStalledQueue();
            }
            break;
        case 426:
            TransferBroken(Ended, RqType, Error);
            break;
        case 521:
            state_.SetStatusText(replyText, 3);
            AskAnotherFolderName(Ended);
            break;
        case 550:
            switch (RqType) {
            case ftpGetAsync:
                // The server refuses a file it has (no read permission) as it refuses a missing
                // one: its reply says which.
                state_.SetStatusText(replyText, 3);
                if (queue == TSessionStep::Download && !job_.Queue().empty())
                    QueueEntryFailed(RemotePathIn(current, Ended.Remote));
                AdvanceQueue(TSessionStep::Download);
                break;
            case ftpCwdAsync:
                FolderChangeRefused(Ended);
                break;
            case ftpMkdAsync:
                state_.SetStatusText(replyText, 3);
                if (const int row = remoteList_.IndexOfCaption(LastComponent(Ended.Remote));
                    row > 0 && remoteList_.Row(row).IsFolder())
                    AskAnotherFolderName(Ended);
                else
                    state_.ResetTransferQueue(false, false);
                break;
            case ftpRmdAsync:
            case ftpDeleAsync:
                state_.SetStatusText(replyText, 3);
                // Each refused entry is named; the end of the deletion counts them.
                QueueEntryFailed(job_.Queue().empty() ? RemotePathIn(current, Ended.Remote) : job_.Queue().front().Path);
                DeletionCompleted(false, RqType == ftpRmdAsync);
                break;
            case ftpRenAsync:
                state_.SetStatusText(replyText, 3);
                break;
            case ftpPwdAsync:
                state_.SetStatusText(replyText, 3);
                AfterCurrentFolderReply(Ended);
                break;
            case ftpPutAsync:
                state_.SetStatusText(replyText, 3);
                // A refused file of a queue is left out, and the queue goes on.
                if (queue == TSessionStep::Upload && !job_.Queue().empty()) {
                    QueueEntryFailed(Ended.Local);
                    AdvanceQueue(TSessionStep::Upload);
                } else {
                    transferUI().HideProgress();
                }
                break;
            case ftpQuoteAsync:
            case ftpDirAsync:
            case ftpListAsync:
                // Else the status would still say the command, the file or the listing is being sent.
                state_.SetStatusText(replyText, 3);
                [[fallthrough]];
            default:
                transferUI().HideProgress();
                listeners_.Remote->ShowListingAnimation(false);
                EndStalledQueue();
                break;
            }
            break;
        default:
            RequestError(RqType, Error);
            break;
        }
        if (RqType == ftpPutAsync)
            UploadFailed(Ended);
        if (RqType == ftpQuoteAsync)
            PermissionCommandEnded(Error);
        return;
    }

    switch (RqType) {
    case ftpUserAsync:
        if (reply == 331)
            Ask({TSessionRequestStep::SendingPassword, Ended.Remote});
        return;
    case ftpPassAsync:
        if (reply == 230)
            LoginCompleted(Ended);
        return;
    case ftpConnectAsync:
        LoginCompleted(Ended);
        return;
    case ftpCwdAsync:
        // The 200 or 257 some servers send is a folder change as 250 is: else a walk through a
        // tree would wait for ever.
        state_.SetStatusText(
            Format(QStringLiteral("%s to %s %s"), {QStringLiteral("Change Folder"), Ended.Remote, QStringLiteral("Successful")}), 3);
        Ask({TSessionRequestStep::ReadingFolder});
        return;
    case ftpCDupAsync:
        if (reply == 250)
            Ask({TSessionRequestStep::ReadingFolder});
        return;
    case ftpPwdAsync:
        if (reply == 257 && ReachedFolder())
            AfterCurrentFolderReply(Ended);
        return;
    case ftpSystAsync:
        if (reply == 215)
            AfterSystemReply(Ended);
        return;
    case ftpDirAsync:
    case ftpListAsync: {
        if (!ShowListing()) {
            // The listing may be cut short: the session ends rather than work from it.
            Ask({TSessionRequestStep::Disconnecting});
            return;
        }
        if (job_.Recursing()) {
            transferUI().HideProgress();
            RecursionAfterListing();
        }
        TAfterListing after = request_.TakeAfterListing();
        if (after.Step == TSessionStep::ChangeFolder && after.Folder.compare(current, Qt::CaseInsensitive) != 0)
            Ask({TSessionRequestStep::ChangingFolder, after.Folder});
        else if (after.Step == TSessionStep::Completion && after.Then)
            after.Then();
        if (request_.TakeAfterRequest(TSessionStep::DropMissingFolder))
            ForgetMissingFolder();
        return;
    }
    case ftpGetAsync:
        state_.SetStatusText(
            Format(QStringLiteral("%s of %s %s"), {QStringLiteral("File Download"), Ended.Remote, QStringLiteral("Successful")}), 3);
        AdvanceQueue(TSessionStep::Download);
        return;
    case ftpPutAsync:
        if (TransferComplete(reply)) {
            const QString name =
                state_.IsEditorTempFile(Ended.Local) ? LastComponent(Ended.Remote) : QFileInfo(Ended.Local).fileName();
            state_.SetStatusText(
                Format(QStringLiteral("%s of %s %s"), {QStringLiteral("File Upload"), name, QStringLiteral("Successful")}), 3);
            AdvanceQueue(TSessionStep::Upload);
        } else {
            QueueDone(TSessionStep::Upload);
        }
        return;
    case ftpQuitAsync:
        SessionEnded();
        return;
    case ftpMkdAsync:
        if (reply != 257)
            return;
        state_.SetStatusText(QStringLiteral("Successfully created \"") + LastComponent(Ended.Remote) +
                                 QStringLiteral("\" remote folder"),
                             3);
        listeners_.Remote->RemoteFolderCreated(LastComponent(Ended.Remote));
        if (queue != TSessionStep::Upload)
            ListCurrentFolder();
        else if (job_.Recursing())
            Ask({TSessionRequestStep::ChangingFolder, LastComponent(Ended.Remote)});
        return;
    // Every reply the client takes as done (250, and the 257 or 200 some servers send) ends a
    // deletion or a rename: else the queue would wait for ever and the list keep the old name.
    case ftpRmdAsync:
        state_.SetStatusText(QStringLiteral("Successfully deleted '") + LastComponent(Ended.Remote) +
                                 QStringLiteral("' remote folder"),
                             3);
        DeletionCompleted(true, true);
        return;
    case ftpDeleAsync:
        state_.SetStatusText(QStringLiteral("Successfully deleted '") + Ended.Remote + QLatin1Char('\''), 3);
        DeletionCompleted(true, false);
        return;
    case ftpRenAsync:
        state_.SetStatusText(Format(QStringLiteral("%sly Renamed '%s' to '%s'"),
                                    {QStringLiteral("Successful"), LastComponent(Ended.Remote), LastComponent(Ended.NewName)}),
                             3);
        RenameCompleted(Ended);
        return;
    case ftpQuoteAsync:
        state_.SetStatusText(Format(QStringLiteral("%s %s"), {Ended.Command, QStringLiteral("Successful")}), 3);
        PermissionCommandEnded(0);
        return;
    case ftpTypeSetAsync:
        if (reply != 200)
            return;
        state_.SetStatusText(TransferTypeText(Ended.Binary), 3);
        // The transfer that waited for the type starts now (the client's Tag held its code).
        if (Ended.Step == TSessionRequestStep::Downloading || Ended.Step == TSessionRequestStep::Uploading) {
            client_.Tag = 0;
            Transfer(Ended);
        }
        return;
    default:
        return;
    }
}

void TSessionEngine::DownloadFailed(const TAskedRequest& Ended)
{
    // A failed download leaves nothing that looks whole: the file it created goes, and an old file
    // it was to replace is still as it was. The zip's scratch folder holds only this session's
    // downloads, so what lies there under the name is what the failed one left.
    request_.SetOpenAfterDownload(nullptr);
    const bool zipping = request_.CompletionPending();
    if ((Ended.NewFile || zipping) && DeleteFile(Ended.Local))
        log_.AddLogLine(QStringLiteral("* ") +
                        Format(zipping ? QStringLiteral("The incomplete file '%s' is left out of the archive.")
                                       : QStringLiteral("The incomplete file '%s' is removed."),
                               {Ended.Local}));
}

void TSessionEngine::UploadFailed(const TAskedRequest& Ended)
{
    // The server may keep what it got of the file: the list shows what is there, and the listing
    // keeps the failure in view.
    const QString folder = ExtractRemoteDir(Ended.Remote);
    if (!Ready() || (!folder.isEmpty() && folder != state_.CurrentRemoteFolder))
        return;
    request_.KeepRefusal(QStringLiteral("* ") + RequestFailure());
    Ask({TSessionRequestStep::ReadingFolder});
}

void TSessionEngine::ListingFailed()
{
    // The folder was entered but not listed: the list shows none of its entries (the previous
    // folder's would pass for its own), only the way up, and stops saying it is being fetched.
    // A failure kept for this listing to show is not shown by a later one, of another folder.
    request_.TakeRefusal();
    remoteList_.FillRemoteList({}, false);
    listeners_.Remote->RemoteListChanged();
}

void TSessionEngine::ShowReplyText(TFtpRequest RqType, int Error)
{
    state_.SetStatusText(
        Format(QStringLiteral("%s%s %d %s"), {QStringLiteral("* "), client_.LastResponse(), Error, FtpRequestName(RqType)}), 3);
}

void TSessionEngine::AskAnotherFolderName(const TAskedRequest& Ended)
{
    const QString text =
        Format(QStringLiteral("The folder \"%s\" could not be created. Would you like to try another folder name?"),
               {LastComponent(Ended.Remote)});
    if (MessageDlg(text, mtInformation, {mbYes, mbNo}) != mrYes) {
        state_.ResetTransferQueue(false, false);
        return;
    }
    if (const QString name = PromptNewFolderName(); !name.isEmpty())
        MakeFolder(name);
}

void TSessionEngine::TransferBroken(const TAskedRequest& Ended, TFtpRequest RqType, int Error)
{
    // Also the end of a request the client's timer aborted: nothing runs any more. The cause
    // (a cancelled upload with the bytes that reached the server, a short download with both
    // sizes, a local file that could not be written) stays in the log.
    log_.AddLogLine(QStringLiteral("* ") + RequestFailure());
    ShowReplyText(RqType, Error);
    transferUI().HideProgress();
    listeners_.Remote->ShowListingAnimation(false);
    const bool stoppedByUser = Ended.Stop == TTransferStop::Queue;
    if (!stoppedByUser && (RqType == ftpGetAsync || RqType == ftpPutAsync) && !job_.Queue().empty()) {
        // A transfer that failed on its own (a short file, a full disk, a time-out) leaves the
        // rest of its queue undone: both are named, and the queue never ends quietly.
        QueueEntryFailed(RqType == ftpPutAsync ? Ended.Local : RemotePathIn(state_.CurrentRemoteFolder, Ended.Remote));
        EndStalledQueue();
    }
    state_.ResetTransferQueue(false, false);
}

void TSessionEngine::RequestError(TFtpRequest RqType, int Error)
{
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
        ReportFailures(request_.Current().Queue);
        transferUI().HideProgress();
        state_.ResetTransferQueue(false, false);
    }
}

void TSessionEngine::FolderChangeRefused(const TAskedRequest& Ended)
{
    // The server refuses a folder it has (no permission) as it refuses a missing one: its reply
    // says which, and stays in view through the listing that follows. Only a reply with nothing
    // after its code is taken to mean the folder is missing.
    const bool replyTells = !client_.LastResponse().mid(3).trimmed().isEmpty();
    const QString refusal = QStringLiteral("* ") + (replyTells ? client_.LastResponse()
                                                               : Format(QStringLiteral("The %s '%s' does not exist"),
                                                                        {QStringLiteral("folder"), Ended.Remote}));
    state_.SetStatusText(refusal, 3);
    if (job_.Recursing() && !job_.EnteringFolder().isEmpty()) {
        // A folder the recursion could not enter is skipped like a missing file.
        QueueEntryFailed(job_.EnteringFolder());
        SkipEnteredFolder(QStringLiteral("cannot be entered"));
        return;
    }
    transferUI().HideProgress();
    state_.ResetTransferQueue(false, false);
    request_.KeepRefusal(refusal);
    request_.DropMissingFolderAfterListing(Ended.Remote);
    AfterCurrentFolderReply(Ended);
}

void TSessionEngine::LoginCompleted(const TAskedRequest& Ended)
{
    state_.ClearListingCache();
    client_.Tag = TagLogin;
    state_.SetStatusText(Format(QStringLiteral("Connected to %s"), {client_.HostName()}), 3);
    ShowSessionCaptions();
    Ask({TSessionRequestStep::LoginFolder, Ended.Remote});
    state_.PlayEventSound(SoundConnect);
}

void TSessionEngine::ShowSessionCaptions()
{
    captionsShown_ = true;
    const QString title = Application ? Application->Title() : QString();
    listeners_.Remote->ShowConnected(Format(QStringLiteral("%s - %s (%s)"), {title, state_.CurrentSiteName(), client_.HostName()}),
                                     Format(QStringLiteral("Connected to %s (%s)"), {state_.CurrentSiteName(), client_.HostName()}));
}

bool TSessionEngine::ReachedFolder()
{
    const QString reached = FolderWithSlashes(client_.DirResult());
    state_.CurrentRemoteFolder = reached;
    if (job_.Recursing() && !job_.EnteringFolder().isEmpty() && request_.Current().Queue != TSessionStep::None) {
        // A link can lead back into the tree being copied or deleted, or above it: such a folder is
        // never worked in (a deletion there would take entries that were never selected).
        if (reached != job_.EnteringFolder() &&
            (job_.RecursionFolders().count(reached) || BaseRemoteFolder().startsWith(reached))) {
            SkipEnteredFolder(Format(QStringLiteral("leads to '%s', a folder this transfer has already visited,"), {reached}));
            return false;
        }
        job_.RecordRecursionFolder(reached, localPane_.CurrentFolder());
    }
    return true;
}

void TSessionEngine::AfterCurrentFolderReply(const TAskedRequest& Ended)
{
    const QString folder = FolderWithSlashes(client_.DirResult());
    state_.CurrentRemoteFolder = folder;
    listeners_.Tabs->AddHistoryFolder(folder);
    state_.SetStatusText(Format(QStringLiteral("Current Directory is %s"), {folder}), 3);
    if (Ended.Step == TSessionRequestStep::LoginFolder)
        Ask({TSessionRequestStep::LoginSystem, Ended.Remote});
    else
        ListCurrentFolder();
}

void TSessionEngine::AfterSystemReply(const TAskedRequest& Ended)
{
    if (Ended.Step != TSessionRequestStep::LoginSystem)
        return;
    client_.Tag = 0;
    if (!Ended.Remote.isEmpty())
        Ask({TSessionRequestStep::ChangingFolder, Ended.Remote});
    else
        ListCurrentFolder();
}

void TSessionEngine::ListCurrentFolder()
{
    const QString folder = state_.CurrentRemoteFolder;
    listeners_.Remote->SetRemoteFolderCombo(folder);
    client_.SetHostDirName(folder);
    listeners_.Remote->ShowRetrievingListing();
    const QString tempFolder = win::GetTempPath();
    const QString cacheFile = tempFolder.isEmpty() ? QString() : win::GetTempFileName(tempFolder, QStringLiteral("HFT"));
    if (cacheFile.isEmpty()) {
        log_.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The listing of %s cannot be kept: no file can be made in the temporary folder."),
                                                      {folder}));
        listeners_.Remote->ShowListingAnimation(false);
        return;
    }
    state_.AddDirResult(folder, cacheFile);
    Ask({TSessionRequestStep::Listing, folder, cacheFile});
}

bool TSessionEngine::ShowListing()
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
    const QString refusal = request_.Current().Queue == TSessionStep::None ? request_.TakeRefusal() : QString();
    state_.SetStatusText(refusal.isEmpty() ? Format(QStringLiteral("Current Directory is %s"), {state_.CurrentRemoteFolder})
                                           : refusal,
                         3);
    listeners_.Remote->SyncRemoteTree(state_.CurrentRemoteFolder);
    return TransferComplete(reply);
}

void TSessionEngine::ForgetMissingFolder()
{
    // Only this listing tells whether the folder is there: a folder it shows was only refused, and
    // a folder elsewhere in the tree may well exist, so its node stays for another try.
    const QString& folder = request_.Current().MissingFolder;
    const QString missing = RemotePathIn(state_.CurrentRemoteFolder, folder);
    if (ExtractRemoteDir(missing) != state_.CurrentRemoteFolder)
        return;
    const int row = remoteList_.IndexOfCaption(ExtractRemoteName(missing));
    if (row <= 0 || !remoteList_.Row(row).IsFolder())
        listeners_.Remote->RemoteFolderRemoved(folder);
}

void TSessionEngine::RenameCompleted(const TAskedRequest& Ended)
{
    const QString oldPath = RemotePathIn(state_.CurrentRemoteFolder, Ended.Remote);
    const QString newPath = RemotePathIn(state_.CurrentRemoteFolder, Ended.NewName);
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
    if (request_.Current().AfterListing.Step != TSessionStep::RenameAfterCommand)
        return;
    const TAfterListing command = request_.TakeAfterListing();
    // The entry shows the new mode only once the server has taken it.
    if (const int row = remoteList_.IndexOfCaption(command.Entry); Error == 0 && row > 0 && remoteList_.Row(row).Data)
        remoteList_.SetAttributes(row, command.Attributes);
    // The rename asked for with the mode does not depend on it: a server that refuses or does not
    // know the command still renames.
    const bool serverAnswered = Error == 0 || (Error >= 500 && Error < 600);
    if (!command.RenameTarget.isEmpty() && serverAnswered)
        Rename(command.Entry, command.RenameTarget);
}

void TSessionEngine::RemoteFolderRenamed(const QString& From, const QString& To)
{
    if (!state_.CurrentRemoteFolder.startsWith(From))
        return;
    state_.CurrentRemoteFolder = To + state_.CurrentRemoteFolder.mid(From.size());
    ChangeFolder(state_.CurrentRemoteFolder);
}
