// TRequestSequencer: the end of each request, and Decide, the one place that decides what the
// session does next, from the request the record says was asked and the reply.
#include "session/request_sequencer.h"

#include "ftp/client/ftp_request_wrappers.h"
#include "platform/rtl/format.h"
#include "platform/ui/screen.h"
#include "platform/winsock/winsock.h"
#include "routines/path_routines.h"
#include "session/document_uploads.h"
#include "session/folder_commands.h"
#include "session/local_pane.h"
#include "session/remote_listing.h"
#include "session/session_core.h"
#include "session/site_connection.h"
#include "session/transfer_queue.h"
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

TRequestSequencer::TRequestSequencer(TSessionCore& Session, TRemoteListing& Listing, TFolderCommands& Folders,
                                     TTransferQueue& Transfers, TSiteConnection& Connection,
                                     TDocumentUploads& Documents)
    : session_(Session), listing_(Listing), folders_(Folders), transfers_(Transfers), connection_(Connection),
      documents_(Documents)
{
}

void TRequestSequencer::StopRequestTimer()
{
    TTimer* timer = session_.Client.RequestTimer();
    timer->SetInterval(unsigned(session_.Client.Timeout()) * 1000);
    timer->SetEnabled(false);
}

void TRequestSequencer::FtpClientRequestDone(TFtpRequest RqType, int Error)
{
    // What was asked, and what was said of it: the steps below may start the next request.
    const TAskedRequest ended = session_.Request.End();
    const int reply = session_.Client.StatusCode();
    const QString reason = transfers_.RequestFailure();
    Decide(ended, RqType, Error);
    documents_.DocumentUploadEnded(ended, RqType, Error, reply, reason);
    // A session closed without its QUIT (the connection lost) is over as well.
    if (!session_.Client.Connected())
        connection_.RunSessionEndWaiters();
    RunIdleWaiters();
}

void TRequestSequencer::Decide(const TAskedRequest& Ended, TFtpRequest RqType, int Error)
{
    Screen().SetCursor(crDefault);
    StopRequestTimer();
    // The file a download wrote changed in place, which the local pane's watch does not report.
    if (RqType == ftpGetAsync)
        session_.LocalPane.FileWritten(Ended.Local);
    if (session_.Job.Recursing())
        session_.State.SetStatusText(QStringLiteral(" Please wait while recursing..."), 2);
    const int reply = session_.Client.StatusCode();
    const QString replyText = QStringLiteral("* ") + session_.Client.LastResponse();
    const TSessionStep queue = session_.Request.Current().Queue;
    const QString& current = session_.State.CurrentRemoteFolder;

    if (Error != 0) {
        session_.State.PlayEventSound(SoundError);
        session_.State.SetStatusText(QString(), 2);
        if (RqType == ftpGetAsync)
            transfers_.DownloadFailed(Ended);
        if (RqType == ftpDirAsync || RqType == ftpListAsync)
            listing_.ListingFailed();
        if (transfers_.SkippedByUser(Ended, RqType) ||
            transfers_.RecursionRequestFailed(Ended, RqType, Error))
            return;
        switch (Error) {
        case 350: ShowReplyText(RqType, Error); break;
        case 421:
        case 530:
        case 500:
        case 501:
        case 502:
        case 503:
            if (LoginConnectionGone(session_.Client, RqType, Error))
                RequestError(RqType, Error); // the session ends, with the server's reply
            else if (IsLoginRequest(RqType))
                connection_.RetryLogin(RqType);
            else if (RqType == ftpSystAsync)
                connection_.AfterSystemReply(Ended);
            else {
                ShowReplyText(RqType, Error);
                transfers_.EndStalledQueue();
            }
            break;
        case 426: TransferBroken(Ended, RqType, Error); break;
        case 521:
            session_.State.SetStatusText(replyText, 3);
            folders_.AskAnotherFolderName(Ended);
            break;
        case 550:
            switch (RqType) {
            case ftpGetAsync:
                // The server refuses a file it has (no read permission) as it refuses a missing
                // one: its reply says which.
                session_.State.SetStatusText(replyText, 3);
                if (queue == TSessionStep::Download && !session_.Job.Queue().empty())
                    transfers_.QueueEntryFailed(RemotePathIn(current, Ended.Remote));
                transfers_.AdvanceQueue(TSessionStep::Download);
                break;
            case ftpCwdAsync: folders_.FolderChangeRefused(Ended); break;
            case ftpMkdAsync:
                session_.State.SetStatusText(replyText, 3);
                if (const int row = session_.RemoteList.IndexOfCaption(LastComponent(Ended.Remote));
                    row > 0 && session_.RemoteList.Row(row).IsFolder())
                    folders_.AskAnotherFolderName(Ended);
                else
                    session_.State.ResetTransferQueue(false, false);
                break;
            case ftpRmdAsync:
            case ftpDeleAsync:
                session_.State.SetStatusText(replyText, 3);
                // Each refused entry is named; the end of the deletion counts them.
                transfers_.QueueEntryFailed(session_.Job.Queue().empty() ? RemotePathIn(current, Ended.Remote)
                                                                         : session_.Job.Queue().front().Path);
                transfers_.DeletionCompleted(false, RqType == ftpRmdAsync);
                break;
            case ftpRenAsync: session_.State.SetStatusText(replyText, 3); break;
            case ftpPwdAsync:
                session_.State.SetStatusText(replyText, 3);
                folders_.AfterCurrentFolderReply(Ended);
                break;
            case ftpPutAsync:
                session_.State.SetStatusText(replyText, 3);
                // A refused file of a queue is left out, and the queue goes on.
                if (queue == TSessionStep::Upload && !session_.Job.Queue().empty()) {
                    transfers_.QueueEntryFailed(Ended.Local);
                    transfers_.AdvanceQueue(TSessionStep::Upload);
                } else {
                    session_.TransferUI().HideProgress();
                }
                break;
            case ftpQuoteAsync:
            case ftpDirAsync:
            case ftpListAsync:
                // Else the status would still say the command, the file or the listing is being sent.
                session_.State.SetStatusText(replyText, 3);
                [[fallthrough]];
            default:
                session_.TransferUI().HideProgress();
                session_.Listeners.Remote->ShowListingAnimation(false);
                transfers_.EndStalledQueue();
                break;
            }
            break;
        default: RequestError(RqType, Error); break;
        }
        if (RqType == ftpPutAsync)
            transfers_.UploadFailed(Ended);
        if (RqType == ftpQuoteAsync)
            folders_.PermissionCommandEnded(Error);
        return;
    }

    switch (RqType) {
    case ftpUserAsync:
        if (reply == 331)
            session_.Ask({TSessionRequestStep::SendingPassword, Ended.Remote});
        return;
    case ftpPassAsync:
        if (reply == 230)
            connection_.LoginCompleted(Ended);
        return;
    case ftpConnectAsync: connection_.LoginCompleted(Ended); return;
    case ftpCwdAsync:
        // The 200 or 257 some servers send is a folder change as 250 is: else a walk through a
        // tree would wait for ever.
        session_.State.SetStatusText(
            Format(QStringLiteral("%s to %s %s"),
                   {QStringLiteral("Change Folder"), Ended.Remote, QStringLiteral("Successful")}),
            3);
        session_.Ask({TSessionRequestStep::ReadingFolder});
        return;
    case ftpCDupAsync:
        if (reply == 250)
            session_.Ask({TSessionRequestStep::ReadingFolder});
        return;
    case ftpPwdAsync:
        if (reply == 257 && transfers_.WalkReachedFolder())
            folders_.AfterCurrentFolderReply(Ended);
        return;
    case ftpSystAsync:
        if (reply == 215)
            connection_.AfterSystemReply(Ended);
        return;
    case ftpDirAsync:
    case ftpListAsync: {
        if (!listing_.ShowListing()) {
            // The listing may be cut short: the session ends rather than work from it.
            session_.Ask({TSessionRequestStep::Disconnecting});
            return;
        }
        if (session_.Job.Recursing()) {
            session_.TransferUI().HideProgress();
            transfers_.RecursionAfterListing();
        }
        TAfterListing after = session_.Request.TakeAfterListing();
        if (after.Step == TSessionStep::ChangeFolder &&
            after.Folder.compare(current, Qt::CaseInsensitive) != 0)
            session_.Ask({TSessionRequestStep::ChangingFolder, after.Folder});
        else if (after.Step == TSessionStep::Completion && after.Then)
            after.Then();
        if (session_.Request.TakeAfterRequest(TSessionStep::DropMissingFolder))
            listing_.ForgetMissingFolder();
        return;
    }
    case ftpGetAsync:
        session_.State.SetStatusText(
            Format(QStringLiteral("%s of %s %s"),
                   {QStringLiteral("File Download"), Ended.Remote, QStringLiteral("Successful")}),
            3);
        transfers_.AdvanceQueue(TSessionStep::Download);
        return;
    case ftpPutAsync:
        if (TransferComplete(reply)) {
            const QString name = session_.State.IsEditorTempFile(Ended.Local)
                                     ? LastComponent(Ended.Remote)
                                     : QFileInfo(Ended.Local).fileName();
            session_.State.SetStatusText(
                Format(QStringLiteral("%s of %s %s"),
                       {QStringLiteral("File Upload"), name, QStringLiteral("Successful")}),
                3);
            transfers_.AdvanceQueue(TSessionStep::Upload);
        } else {
            transfers_.QueueDone(TSessionStep::Upload);
        }
        return;
    case ftpQuitAsync: connection_.SessionEnded(); return;
    case ftpMkdAsync:
        if (reply != 257)
            return;
        session_.State.SetStatusText(QStringLiteral("Successfully created \"") + LastComponent(Ended.Remote) +
                                         QStringLiteral("\" remote folder"),
                                     3);
        session_.Listeners.Remote->RemoteFolderCreated(LastComponent(Ended.Remote));
        if (queue != TSessionStep::Upload)
            listing_.ListCurrentFolder();
        else if (session_.Job.Recursing())
            session_.Ask({TSessionRequestStep::ChangingFolder, LastComponent(Ended.Remote)});
        return;
    // Every reply the client takes as done (250, and the 257 or 200 some servers send) ends a
    // deletion or a rename: else the queue would wait for ever and the list keep the old name.
    case ftpRmdAsync:
        session_.State.SetStatusText(QStringLiteral("Successfully deleted '") + LastComponent(Ended.Remote) +
                                         QStringLiteral("' remote folder"),
                                     3);
        transfers_.DeletionCompleted(true, true);
        return;
    case ftpDeleAsync:
        session_.State.SetStatusText(
            QStringLiteral("Successfully deleted '") + Ended.Remote + QLatin1Char('\''), 3);
        transfers_.DeletionCompleted(true, false);
        return;
    case ftpRenAsync:
        session_.State.SetStatusText(
            Format(QStringLiteral("%sly Renamed '%s' to '%s'"),
                   {QStringLiteral("Successful"), LastComponent(Ended.Remote), LastComponent(Ended.NewName)}),
            3);
        folders_.RenameCompleted(Ended);
        return;
    case ftpQuoteAsync:
        session_.State.SetStatusText(
            Format(QStringLiteral("%s %s"), {Ended.Command, QStringLiteral("Successful")}), 3);
        folders_.PermissionCommandEnded(0);
        return;
    case ftpTypeSetAsync:
        if (reply != 200)
            return;
        session_.State.SetStatusText(TransferTypeText(Ended.Binary), 3);
        // The transfer that waited for the type starts now (the client's Tag held its code).
        if (Ended.Step == TSessionRequestStep::Downloading || Ended.Step == TSessionRequestStep::Uploading) {
            session_.Client.Tag = 0;
            transfers_.Transfer(Ended);
        }
        return;
    default: return;
    }
}

void TRequestSequencer::ShowReplyText(TFtpRequest RqType, int Error)
{
    session_.State.SetStatusText(
        Format(QStringLiteral("%s%s %d %s"),
               {QStringLiteral("* "), session_.Client.LastResponse(), Error, FtpRequestName(RqType)}),
        3);
}

void TRequestSequencer::TransferBroken(const TAskedRequest& Ended, TFtpRequest RqType, int Error)
{
    // Also the end of a request the client's timer aborted: nothing runs any more. The cause
    // (a cancelled upload with the bytes that reached the server, a short download with both
    // sizes, a local file that could not be written) stays in the log.
    session_.Log.AddLogLine(QStringLiteral("* ") + transfers_.RequestFailure());
    ShowReplyText(RqType, Error);
    session_.TransferUI().HideProgress();
    session_.Listeners.Remote->ShowListingAnimation(false);
    const bool stoppedByUser = Ended.Stop == TTransferStop::Queue;
    if (!stoppedByUser && (RqType == ftpGetAsync || RqType == ftpPutAsync) && !session_.Job.Queue().empty()) {
        // A transfer that failed on its own (a short file, a full disk, a time-out) leaves the
        // rest of its queue undone: both are named, and the queue never ends quietly.
        transfers_.QueueEntryFailed(RqType == ftpPutAsync
                                        ? Ended.Local
                                        : RemotePathIn(session_.State.CurrentRemoteFolder, Ended.Remote));
        transfers_.EndStalledQueue();
    }
    session_.State.ResetTransferQueue(false, false);
}

void TRequestSequencer::RequestError(TFtpRequest RqType, int Error)
{
    session_.TransferUI().HideProgress();
    session_.Listeners.Remote->ShowListingAnimation(false);
    transfers_.EndStalledQueue();
    if (Error > 1000 || LoginConnectionGone(session_.Client, RqType, Error))
        connection_.SessionEnded();
    const QString hint = Error == win::WSAHOST_NOT_FOUND
                             ? QStringLiteral("Please check your internet connection.")
                             : QStringLiteral("Check your server profile settings and try again.");
    const QString message =
        Format(QStringLiteral("Error: %d in Request: %s. %s"), {Error, FtpRequestName(RqType), hint});
    session_.State.SetStatusText(message, 3);
    session_.Log.AddLogLine(QStringLiteral("* ") + message + QLatin1Char(' ') +
                            session_.Client.LastResponse());
}

void TRequestSequencer::WhenIdle(std::function<void()> Then)
{
    idleWaiters_.push_back(std::move(Then));
}

void TRequestSequencer::RunIdleWaiters()
{
    // A request that ended but whose end is still to be handled may start the next step (the
    // listing after a failed upload): the session is idle only once that end has been handled.
    TFtpClient2& client = session_.Client;
    if (client.RequestEndWaiting() || (client.Connected() && client.State() != ftpReady))
        return;
    session_.Request.EndSaving();
    // A waiter may wait again.
    for (const auto& waiter : std::exchange(idleWaiters_, {}))
        waiter();
}

void TRequestSequencer::DeliverRequestEnds()
{
    session_.Client.DeliverRequestEnds();
}
