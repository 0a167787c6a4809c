// TSessionEngine: the handlers of the FTP client's events other than the end of a request.
#include "session/session_engine.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "platform/system/tick_count.h"
#include "platform/ui/message_dialogs.h"
#include "routines/path_routines.h"
#include "routines/size_texts.h"
#include "session/session_listeners.h"
#include "session/transfer_ui.h"
#include "platform/winsock/winsock.h"


namespace {

QString ErrorText(TFtpClient2& Client)
{
    return Format(QStringLiteral("FTP Error: Unable to perform task. '%s' StatusCode: (%d)"),
                  {FtpRequestName(Client.RequestType()), Client.StatusCode()});
}

// The requests after whose failure the session goes on.
bool SessionSurvives(TFtpRequest Request)
{
    switch (Request) {
    case ftpCwdAsync: case ftpDirAsync: case ftpGetAsync: case ftpListAsync: case ftpSystAsync:
    case ftpPutAsync: case ftpMkdAsync: case ftpRmdAsync: case ftpDeleAsync: case ftpRenAsync:
    case ftpPwdAsync: case ftpQuoteAsync: case ftpCDupAsync: case ftpTypeSetAsync:
        return true;
    default:
        return false;
    }
}

// What timed out, by the request that ran.
QString TimeOutText(TFtpRequest Request)
{
    if (Request == ftpPutAsync)
        return QStringLiteral("Upload terminated by application due to a network or server-side timeout. Please try again.");
    return Format(QStringLiteral("%s terminated by application due to a network or server-side timeout. Please try again."),
                  {FtpRequestName(Request)});
}

QString Shortened(QString Path, int Maximum, bool Remote)
{
    if (Remote)
        ShortenRemotePath(Path, Maximum);
    else
        ShortenPath(Path, Maximum);
    return Path;
}

} // namespace

QString HidePassword(const QString& Line)
{
    qsizetype at = Line.indexOf(QLatin1String("PASS"));
    if (at < 0) {
        // A raw command: the first word after the "> " of a command line.
        const qsizetype start = Line.startsWith(QLatin1String("> ")) ? 2 : 0;
        const QString word = Line.mid(start).section(QLatin1Char(' '), 0, 0);
        if (word.compare(QLatin1String("PASS"), Qt::CaseInsensitive) != 0)
            return Line;
        at = start;
    }
    return Line.left(at + 4) + QStringLiteral(" (hidden)");
}

void TSessionEngine::BindClientEvents()
{
    client_.OnProgress = [this](TObject*, qint64 Count, bool& Abort) { FtpClientProgress(Count, Abort); };
    client_.OnFtpDisplayStatusEx = [this](TObject*, QString& Text) { FtpClientFtpDisplayStatusEx(Text); };
    client_.OnError = [this](TObject*, QString& Text) { FtpClientError(Text); };
    client_.SetOnTimeOut([this](TObject*) { FtpClientTimeOut(); });
    client_.OnDisplay = [this](TObject*, QString& Text) { FtpClientDisplay(Text); };
    client_.OnStateChange = [this](TObject*) { FtpClientStateChange(); };
    client_.OnSessionConnected = [this](TObject*, win::WORD Error) { FtpClientSessionConnected(Error); };
    client_.OnSessionClosed = [this](TObject*, win::WORD Error) { FtpClientSessionClosed(Error); };
    client_.OnResetProgressCounters = [this] { ResetProgressCounters(); };
    client_.OnBgException = [this](TObject*, Exception& E, bool& CanClose) { FtpClientBgException(E, CanClose); };
    client_.OnRequestDone = [this](TObject*, TFtpRequest RqType, win::WORD Error) { FtpClientRequestDone(RqType, Error); };
}

void TSessionEngine::ResetProgressCounters()
{
    nextProgressTick_ = 0;
    transferStartTick_ = 0;
    lastProgressCount_ = 0;
}

void TSessionEngine::FtpClientProgress(qint64 Count, bool& Abort)
{
    ITransferUI& progress = transferUI();
    const TFtpRequest request = client_.RequestType();
    const bool transfer = request == ftpGetAsync || request == ftpPutAsync;
    if (progress.StopRequested()) {
        // The Cancel button raises both requests, and one click stops one thing: left standing,
        // they would end the next transfer the user starts, at its first bytes.
        progress.ClearStopRequest();
        progress.TakeAbortRequest();
        if (transfer) {
            Abort = true;
            request_.StopTransfer(TTransferStop::Queue);
            job_.SetRecursing(false);
            return;
        }
        job_.Abandon();
        request_.Abandon();
        pendingSiteNode_.clear();
    }
    if (transfer && progress.TakeSkipRequest()) {
        // The running file stops; a queue goes on with its next entry.
        Abort = true;
        request_.StopTransfer(TTransferStop::File);
        return;
    }
    const std::uint32_t now = win::GetTickCount();
    if (nextProgressTick_ != 0 && std::int32_t(now - nextProgressTick_) <= 0)
        return;
    nextProgressTick_ = now + 1000;
    TTimer* timer = client_.RequestTimer();
    timer->SetEnabled(false);
    if (!transfer) {
        timer->SetEnabled(true);
        return;
    }
    QString text;
    QString action = request == ftpGetAsync ? QStringLiteral("File Download") : QStringLiteral("File Upload");
    if (progress.TakeAbortRequest()) {
        progress.HideProgress();
        Abort = true;
        request_.StopTransfer(TTransferStop::Queue);
        job_.SetRecursing(false);
        text = Format(QStringLiteral("%s cancelled by user"), {action});
    } else {
        if (transferStartTick_ == 0)
            transferStartTick_ = now;
        const qint64 bytesThisSecond = Count - lastProgressCount_;
        // A document saved back names its full remote path; a queued file, its name in the folder.
        const TAskedRequest& running = request_.Current().Asked;
        const QString remote = RemotePathIn(state_.CurrentRemoteFolder, running.Remote);
        const bool download = request == ftpGetAsync;
        const qint64 total = download ? std::max<qint64>(running.Size, 0) : qint64(FileSizeOf(running.Local));
        text = Format(QStringLiteral("Transferred %s of %s"), {FormatByteSize(Count), FormatByteSize(total)});
        const qint64 secondsLeft = bytesThisSecond > 0 ? (total - Count) / bytesThisSecond : 0;
        if (request_.CompletionPending())
            action = QStringLiteral("Currently Zipping ") + action;
        TTransferInfo info;
        info.Action = action;
        info.From = Shortened(download ? remote : running.Local, 60, download);
        info.To = Shortened(download ? running.Local : remote, 40, !download);
        info.Transferred = text;
        info.Rate = FormatByteSize(bytesThisSecond) + QStringLiteral("/Sec");
        info.TimeLeft = FormatDuration(std::max<qint64>(secondsLeft, 0));
        info.Elapsed = FormatDurationMs(now - transferStartTick_);
        progress.SetTransferInfo(info);
        if (Count >= 1 && total >= 1)
            progress.SetFileProgress(int(Count * 100 / total), action);
    }
    state_.SetStatusText(text, 3);
    lastProgressCount_ = Count;
    timer->SetEnabled(true);
}

void TSessionEngine::FtpClientFtpDisplayStatusEx(const QString& Text)
{
    state_.SetStatusText(Text, 3);
}

void TSessionEngine::FtpClientError(const QString& Text)
{
    transferUI().HideProgress();
    client_.RequestTimer()->SetEnabled(false);
    // The client refused to start the request: no end follows.
    request_.End();
    const TFtpRequest request = client_.RequestType();
    // A login is asked for again only while its connection lasts: over a closed one the next try
    // would fail the same way, again and again.
    if ((request == ftpUserAsync || request == ftpPassAsync || request == ftpConnectAsync) && client_.Connected()) {
        RetryLogin(request);
        return;
    }
    const QString message = ErrorText(client_) + Text;
    log_.AddLogLine(QStringLiteral("* ") + message);
    state_.SetStatusText(message, 3);
    state_.PlayEventSound(SoundError);
    listeners_.Remote->ShowListingAnimation(false);
    // A refused request has no end event: a queue waiting for it goes.
    EndStalledQueue();
    if (!SessionSurvives(request))
        SessionEnded();
}

void TSessionEngine::FtpClientTimeOut()
{
    client_.RequestTimer()->SetEnabled(false);
    state_.PlayEventSound(SoundError);
    const QString text = TimeOutText(client_.RequestType());
    state_.SetStatusText(text, 3);
    log_.AddLogLine(QStringLiteral("* ") + text);
    // The engine has ended the request: nothing runs any more, so the queue and the pictures of
    // a running request go.
    state_.ResetTransferQueue(false, true);
    transferUI().HideProgress();
    listeners_.Remote->ShowListingAnimation(false);
}

void TSessionEngine::FtpClientDisplay(QString& Text)
{
    Text = HidePassword(Text);
    log_.AddLogLine(Text);
}

void TSessionEngine::FtpClientStateChange()
{
    state_.SetStatusText(client_.Connected() ? FtpStateName(client_.State()) : QStringLiteral("Offline"), 1);
}

void TSessionEngine::FtpClientSessionConnected(int Error)
{
    if (Error != 0)
        return;
    sessionStartTick_ = win::GetTickCount();
    log_.AddLogLine(QStringLiteral("! ") + Format(QStringLiteral("Session opened at %s"), {DateTimeToStr(Now())}));
}

void TSessionEngine::FtpClientSessionClosed(int Error)
{
    client_.RequestTimer()->SetEnabled(false);
    // A connection closed before the server greeted held no session to time.
    const std::optional<std::uint32_t> started = std::exchange(sessionStartTick_, std::nullopt);
    if (Error != 0) {
        SessionEnded();
        state_.PlayEventSound(SoundError);
        QString message;
        if (Error == 10053 || Error == 10054)
            message = QStringLiteral("The internet connection has been dropped. Please check your network connection.");
        else if (Error == win::WSAHOST_NOT_FOUND)
            message = QStringLiteral("Please check your internet connection.");
        if (!message.isEmpty())
            log_.AddLogLine(QStringLiteral("* ") + ErrorText(client_) + QLatin1Char(' ') + message);
        transferUI().ReportSocketError(Error);
        state_.SetStatusText(message, 3);
        return;
    }
    if (started)
        log_.AddLogLine(Format(QStringLiteral("%sSession connect time for %s was %s at %s"),
                              {QStringLiteral("! "), client_.HostName(), FormatDurationMs(win::GetTickCount() - *started),
                               DateTimeToStr(Now())}));
    if (remoteList_.Count() > 0)
        SetOffline();
}

void TSessionEngine::FtpClientBgException(Exception& E, bool& CanClose)
{
    const QString text =
        Format(QStringLiteral("Client Background Exception: %s\r\nWould you like to reset the server connection?"), {E.Message});
    CanClose = MessageDlg(text, mtError, {mbYes, mbNo}) == mrYes;
    if (CanClose)
        SessionEnded();
}
