// TTransferQueue: the entries a queue could not do (a failure inside a walk through a tree tried
// once more, each failed entry named in the log, and the count at the end of the queue), and the
// transfers that failed.
#include "session/transfer_queue.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "routines/path_routines.h"
#include "session/remote_listing.h"
#include "session/session_core.h"
#include "session/transfer_ui.h"

namespace {

// What the end of a queue of Kind says its entries could not be ("transferred", "deleted").
QString FailedVerb(TSessionStep Kind)
{
    switch (Kind) {
    case TSessionStep::Download: return QStringLiteral("downloaded");
    case TSessionStep::Upload: return QStringLiteral("uploaded");
    default: return QStringLiteral("deleted");
    }
}

} // namespace

QString TTransferQueue::RequestFailure() const
{
    return session_.Client.ErrorMessage().isEmpty() ? session_.Client.LastResponse()
                                                    : session_.Client.ErrorMessage();
}

void TTransferQueue::QueueEntryFailed(const QString& Path)
{
    const QString reason = RequestFailure();
    session_.Job.EntryFailed(Path, reason);
    session_.Log.AddLogLine(QStringLiteral("* ") +
                            Format(QStringLiteral("'%s' is left out: %s"), {Path, reason}));
}

bool TTransferQueue::SkippedByUser(const TAskedRequest& Ended, TFtpRequest RqType)
{
    const TSessionStep step = session_.Request.Current().Queue;
    const bool download = RqType == ftpGetAsync && step == TSessionStep::Download;
    const bool upload = RqType == ftpPutAsync && step == TSessionStep::Upload;
    if (Ended.Stop != TTransferStop::File || !(download || upload) || session_.Job.Queue().empty() ||
        !session_.Client.Connected())
        return false;
    const QString entry =
        upload ? Ended.Local : RemotePathIn(session_.State.CurrentRemoteFolder, Ended.Remote);
    const QString reason = QStringLiteral("cancelled by the user");
    session_.Job.EntryFailed(entry, reason);
    session_.Log.AddLogLine(QStringLiteral("* ") +
                            Format(QStringLiteral("'%s' is left out: %s"), {entry, reason}));
    session_.State.SetStatusText(Format(QStringLiteral("* '%s' %s"), {entry, reason}), 3);
    AdvanceQueue(step);
    return true;
}

bool TTransferQueue::RecursionRequestFailed(const TAskedRequest& Ended, TFtpRequest RqType, int Error)
{
    // Only a walk through a tree goes on past a failure (the user's Cancel ends the walk first);
    // a lost connection or a lost login ends it as any queue.
    if (!session_.Job.Recursing() || !session_.Client.Connected() || Error > 1000 || Error == 421 ||
        Error == 530)
        return false;
    const TSessionStep step = session_.Request.Current().Queue;
    const bool download = RqType == ftpGetAsync && step == TSessionStep::Download;
    const bool upload = RqType == ftpPutAsync && step == TSessionStep::Upload;
    const bool listing = RqType == ftpListAsync || RqType == ftpDirAsync;
    const bool folderMade =
        RqType == ftpMkdAsync && step == TSessionStep::Upload && !session_.Job.EnteringFolder().isEmpty();
    if (!download && !upload && !listing && !folderMade)
        return false;
    const QString entry = upload       ? Ended.Local
                          : download   ? RemotePathIn(session_.State.CurrentRemoteFolder, Ended.Remote)
                          : folderMade ? session_.Job.EnteringFolder()
                                       : session_.State.CurrentRemoteFolder;
    session_.State.SetStatusText(QStringLiteral("* ") + RequestFailure(), 3);
    if (session_.Job.FirstFailure(FtpRequestName(RqType) + QLatin1Char(' ') + entry)) {
        // A slow or busy server often takes the same request a moment later.
        session_.Log.AddLogLine(
            QStringLiteral("* ") +
            Format(QStringLiteral("'%s' failed (%s); it is tried once more."), {entry, RequestFailure()}));
        if (download)
            Download(Ended.Local, Ended.Remote, Ended.Size);
        else if (upload)
            UploadFile(Ended.Local, Ended.Remote);
        else if (folderMade)
            session_.Ask({TSessionRequestStep::MakingFolder, Ended.Remote});
        else
            listing_.ListCurrentFolder();
        return true;
    }
    if (download || upload) {
        QueueEntryFailed(entry);
        AdvanceQueue(step);
    } else if (session_.Job.EnteredFolder() && !session_.Job.EnteringFolder().isEmpty()) {
        // The folder's entries are unknown: the whole folder is left out.
        QueueEntryFailed(session_.Job.EnteringFolder());
        SkipEnteredFolder(QStringLiteral("could not be ") +
                          (folderMade ? QStringLiteral("made") : QStringLiteral("listed")));
    } else {
        // A folder the walk came back to: its queue is still known, and the walk goes on.
        session_.Log.AddLogLine(
            QStringLiteral("* ") +
            Format(QStringLiteral("The listing of '%s' failed again: %s"), {entry, RequestFailure()}));
        RecursionAfterListing();
    }
    return true;
}

QString TTransferQueue::ReportFailures(TSessionStep Kind)
{
    const auto& failures = session_.Job.Failures();
    if (failures.empty())
        return QString();
    const int count = int(failures.size());
    const QString counted =
        Format(QStringLiteral("%d %s could not be %s"),
               {count, count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"), FailedVerb(Kind)});
    session_.Log.AddLogLine(QStringLiteral("* ") + counted + QLatin1Char(':'));
    for (const TFailedEntry& failure : failures)
        session_.Log.AddLogLine(QStringLiteral("*   ") + failure.Path + QStringLiteral(" (") +
                                failure.Reason + QLatin1Char(')'));
    // One entry is named with its cause; more are counted.
    if (count == 1)
        return Format(QStringLiteral("* '%s' could not be %s: %s"),
                      {failures.front().Path, FailedVerb(Kind), failures.front().Reason});
    return counted + QStringLiteral("; see the log");
}

void TTransferQueue::EndUnstartedQueue(TSessionStep Kind)
{
    if (!session_.Job.Failures().empty()) {
        QueueDone(Kind);
        return;
    }
    session_.TransferUI().HideProgress();
    session_.State.ResetTransferQueue(false, false);
}

void TTransferQueue::EndStalledQueue()
{
    // A queue or recursion that nothing continues would take over the next listing.
    if (session_.Job.Recursing() || !session_.Job.Queue().empty()) {
        session_.Job.FailRemaining(QStringLiteral("not reached: the transfer stopped"));
        ReportFailures(session_.Request.Current().Queue);
        session_.TransferUI().HideProgress();
        session_.State.ResetTransferQueue(false, false);
    }
}

void TTransferQueue::DownloadFailed(const TAskedRequest& Ended)
{
    // A failed download leaves nothing that looks whole: the file it created goes, and an old file
    // it was to replace is still as it was. The zip's scratch folder holds only this session's
    // downloads, so what lies there under the name is what the failed one left.
    session_.Request.SetOpenAfterDownload(nullptr);
    const bool zipping = session_.Request.CompletionPending();
    if ((Ended.NewFile || zipping) && DeleteFile(Ended.Local))
        session_.Log.AddLogLine(
            QStringLiteral("* ") +
            Format(zipping ? QStringLiteral("The incomplete file '%s' is left out of the archive.")
                           : QStringLiteral("The incomplete file '%s' is removed."),
                   {Ended.Local}));
}

void TTransferQueue::UploadFailed(const TAskedRequest& Ended)
{
    // The server may keep what it got of the file: the list shows what is there, and the listing
    // keeps the failure in view.
    const QString folder = ExtractRemoteDir(Ended.Remote);
    if (!session_.Ready() || (!folder.isEmpty() && folder != session_.State.CurrentRemoteFolder))
        return;
    session_.Request.KeepRefusal(QStringLiteral("* ") + RequestFailure());
    session_.Ask({TSessionRequestStep::ReadingFolder});
}
