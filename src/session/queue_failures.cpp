// TSessionEngine: the entries a queue could not do: a failure inside a walk through a tree tried
// once more, each failed entry named in the log, and the count at the end of the queue.
#include "session/session_engine.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "routines/path_routines.h"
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

QString TSessionEngine::RequestFailure() const
{
    return client_.ErrorMessage().isEmpty() ? client_.LastResponse() : client_.ErrorMessage();
}

void TSessionEngine::QueueEntryFailed(const QString& Path)
{
    const QString reason = RequestFailure();
    job_.EntryFailed(Path, reason);
    log_.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("'%s' is left out: %s"), {Path, reason}));
}

bool TSessionEngine::SkippedByUser(const TAskedRequest& Ended, TFtpRequest RqType)
{
    const TSessionStep step = request_.Current().Queue;
    const bool download = RqType == ftpGetAsync && step == TSessionStep::Download;
    const bool upload = RqType == ftpPutAsync && step == TSessionStep::Upload;
    if (Ended.Stop != TTransferStop::File || !(download || upload) || job_.Queue().empty() || !client_.Connected())
        return false;
    const QString entry = upload ? Ended.Local : RemotePathIn(state_.CurrentRemoteFolder, Ended.Remote);
    const QString reason = QStringLiteral("cancelled by the user");
    job_.EntryFailed(entry, reason);
    log_.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("'%s' is left out: %s"), {entry, reason}));
    state_.SetStatusText(Format(QStringLiteral("* '%s' %s"), {entry, reason}), 3);
    AdvanceQueue(step);
    return true;
}

bool TSessionEngine::RecursionRequestFailed(const TAskedRequest& Ended, TFtpRequest RqType, int Error)
{
    // Only a walk through a tree goes on past a failure (the user's Cancel ends the walk first);
    // a lost connection or a lost login ends it as any queue.
    if (!job_.Recursing() || !client_.Connected() || Error > 1000 || Error == 421 || Error == 530)
        return false;
    const TSessionStep step = request_.Current().Queue;
    const bool download = RqType == ftpGetAsync && step == TSessionStep::Download;
    const bool upload = RqType == ftpPutAsync && step == TSessionStep::Upload;
    const bool listing = RqType == ftpListAsync || RqType == ftpDirAsync;
    const bool folderMade = RqType == ftpMkdAsync && step == TSessionStep::Upload && !job_.EnteringFolder().isEmpty();
    if (!download && !upload && !listing && !folderMade)
        return false;
    const QString entry = upload      ? Ended.Local
                          : download  ? RemotePathIn(state_.CurrentRemoteFolder, Ended.Remote)
                          : folderMade ? job_.EnteringFolder()
                                       : state_.CurrentRemoteFolder;
    state_.SetStatusText(QStringLiteral("* ") + RequestFailure(), 3);
    if (job_.FirstFailure(FtpRequestName(RqType) + QLatin1Char(' ') + entry)) {
        // A slow or busy server often takes the same request a moment later.
        log_.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("'%s' failed (%s); it is tried once more."),
                                                     {entry, RequestFailure()}));
        if (download)
            DownloadFile(Ended.Local, Ended.Remote, Ended.Size);
        else if (upload)
            UploadFile(Ended.Local, Ended.Remote);
        else if (folderMade)
            Ask({TSessionRequestStep::MakingFolder, Ended.Remote});
        else
            ListCurrentFolder();
        return true;
    }
    if (download || upload) {
        QueueEntryFailed(entry);
        AdvanceQueue(step);
    } else if (job_.EnteredFolder() && !job_.EnteringFolder().isEmpty()) {
        // The folder's entries are unknown: the whole folder is left out.
        QueueEntryFailed(job_.EnteringFolder());
        SkipEnteredFolder(QStringLiteral("could not be ") + (folderMade ? QStringLiteral("made") : QStringLiteral("listed")));
    } else {
        // A folder the walk came back to: its queue is still known, and the walk goes on.
        log_.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The listing of '%s' failed again: %s"), {entry, RequestFailure()}));
        RecursionAfterListing();
    }
    return true;
}

QString TSessionEngine::ReportFailures(TSessionStep Kind)
{
    const auto& failures = job_.Failures();
    if (failures.empty())
        return QString();
    const int count = int(failures.size());
    const QString counted = Format(QStringLiteral("%d %s could not be %s"),
                                   {count, count == 1 ? QStringLiteral("entry") : QStringLiteral("entries"), FailedVerb(Kind)});
    log_.AddLogLine(QStringLiteral("* ") + counted + QLatin1Char(':'));
    for (const TFailedEntry& failure : failures)
        log_.AddLogLine(QStringLiteral("*   ") + failure.Path + QStringLiteral(" (") + failure.Reason + QLatin1Char(')'));
    // One entry is named with its cause; more are counted.
    if (count == 1)
        return Format(QStringLiteral("* '%s' could not be %s: %s"), {failures.front().Path, FailedVerb(Kind), failures.front().Reason});
    return counted + QStringLiteral("; see the log");
}

void TSessionEngine::EndUnstartedQueue(TSessionStep Kind)
{
    if (!job_.Failures().empty()) {
        QueueDone(Kind);
        return;
    }
    transferUI().HideProgress();
    state_.ResetTransferQueue(false, false);
}
