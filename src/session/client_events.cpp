// TClientEvents: the handlers of the FTP client's events other than the end of a request.
#include "session/client_events.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "platform/system/tick_count.h"
#include "platform/ui/message_dialogs.h"
#include "platform/winsock/winsock.h"
#include "routines/path_routines.h"
#include "routines/size_texts.h"
#include "session/request_sequencer.h"
#include "session/session_core.h"
#include "session/site_connection.h"
#include "session/transfer_queue.h"
#include "session/transfer_ui.h"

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
    case ftpCwdAsync:
    case ftpDirAsync:
    case ftpGetAsync:
    case ftpListAsync:
    case ftpSystAsync:
    case ftpPutAsync:
    case ftpMkdAsync:
    case ftpRmdAsync:
    case ftpDeleAsync:
    case ftpRenAsync:
    case ftpPwdAsync:
    case ftpQuoteAsync:
    case ftpCDupAsync:
    case ftpTypeSetAsync: return true;
    default: return false;
    }
}

// What timed out, by the request that ran.
QString TimeOutText(TFtpRequest Request)
{
    if (Request == ftpPutAsync)
        return QStringLiteral(
            "Upload terminated by application due to a network or server-side timeout. Please try again.");
    return Format(
        QStringLiteral(
            "%s terminated by application due to a network or server-side timeout. Please try again."),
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

TClientEvents::TClientEvents(TSessionCore& Session, TSiteConnection& Connection, TTransferQueue& Transfers,
                             TRequestSequencer& Sequencer)
    : session_(Session), connection_(Connection), transfers_(Transfers), sequencer_(Sequencer)
{
}

void TClientEvents::Bind()
{
    session_.Client.OnProgress = [this](TObject*, qint64 Count, bool& Abort) {
        FtpClientProgress(Count, Abort);
    };
    session_.Client.OnFtpDisplayStatusEx = [this](TObject*, QString& Text) {
        FtpClientFtpDisplayStatusEx(Text);
    };
    session_.Client.OnError = [this](TObject*, QString& Text) { FtpClientError(Text); };
    session_.Client.SetOnTimeOut([this](TObject*) { FtpClientTimeOut(); });
    session_.Client.OnDisplay = [this](TObject*, QString& Text) { FtpClientDisplay(Text); };
    session_.Client.OnStateChange = [this](TObject*) { FtpClientStateChange(); };
    session_.Client.OnSessionConnected = [this](TObject*, win::WORD Error) {
        FtpClientSessionConnected(Error);
    };
    session_.Client.OnSessionClosed = [this](TObject*, win::WORD Error) { FtpClientSessionClosed(Error); };
    session_.Client.OnResetProgressCounters = [this] { ResetProgressCounters(); };
    session_.Client.OnBgException = [this](TObject*, Exception& E, bool& CanClose) {
        FtpClientBgException(E, CanClose);
    };
    session_.Client.OnRequestDone = [this](TObject*, TFtpRequest RqType, win::WORD Error) {
        sequencer_.FtpClientRequestDone(RqType, Error);
    };
}

void TClientEvents::ResetProgressCounters()
{
    nextProgressTick_ = 0;
    transferStartTick_ = 0;
    lastProgressCount_ = 0;
}

void TClientEvents::FtpClientProgress(qint64 Count, bool& Abort)
{
    ITransferUI& progress = session_.TransferUI();
    const TFtpRequest request = session_.Client.RequestType();
    const bool transfer = request == ftpGetAsync || request == ftpPutAsync;
    if (progress.StopRequested()) {
        // The Cancel button raises both requests, and one click stops one thing: left standing,
        // they would end the next transfer the user starts, at its first bytes.
        progress.ClearStopRequest();
        progress.TakeAbortRequest();
        if (transfer) {
            Abort = true;
            session_.Request.StopTransfer(TTransferStop::Queue);
            session_.Job.SetRecursing(false);
            return;
        }
        session_.Job.Abandon();
        session_.Request.Abandon();
        connection_.ConnectAfterSession({});
    }
    if (transfer && progress.TakeSkipRequest()) {
        // The running file stops; a queue goes on with its next entry.
        Abort = true;
        session_.Request.StopTransfer(TTransferStop::File);
        return;
    }
    const std::uint32_t now = win::GetTickCount();
    if (nextProgressTick_ != 0 && std::int32_t(now - nextProgressTick_) <= 0)
        return;
    nextProgressTick_ = now + 1000;
    // The request timer is the client's to restart, as the transfer moves: a report of an upload
    // whose bytes wait in the system's buffers, the server taking none, leaves it running.
    if (!transfer)
        return;
    QString text;
    QString action = request == ftpGetAsync ? QStringLiteral("File Download") : QStringLiteral("File Upload");
    if (progress.TakeAbortRequest()) {
        progress.HideProgress();
        Abort = true;
        session_.Request.StopTransfer(TTransferStop::Queue);
        session_.Job.SetRecursing(false);
        text = Format(QStringLiteral("%s cancelled by user"), {action});
    } else {
        if (transferStartTick_ == 0)
            transferStartTick_ = now;
        const qint64 bytesThisSecond = Count - lastProgressCount_;
        // A document saved back names its full remote path; a queued file, its name in the folder.
        const TAskedRequest& running = session_.Request.Current().Asked;
        const QString remote = RemotePathIn(session_.State.CurrentRemoteFolder, running.Remote);
        const bool download = request == ftpGetAsync;
        const qint64 total = download ? std::max<qint64>(running.Size, 0) : qint64(FileSizeOf(running.Local));
        text = Format(QStringLiteral("Transferred %s of %s"), {FormatByteSize(Count), FormatByteSize(total)});
        const qint64 secondsLeft = bytesThisSecond > 0 ? (total - Count) / bytesThisSecond : 0;
        if (session_.Request.CompletionPending())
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
    session_.State.SetStatusText(text, 3);
    lastProgressCount_ = Count;
}

void TClientEvents::FtpClientFtpDisplayStatusEx(const QString& Text)
{
    session_.State.SetStatusText(Text, 3);
}

void TClientEvents::FtpClientError(const QString& Text)
{
    session_.TransferUI().HideProgress();
    session_.Client.RequestTimer()->SetEnabled(false);
    // The client refused to start the request: no end follows, and a download that never started
    // opens nothing.
    if (session_.Request.End().Step == TSessionRequestStep::Downloading)
        session_.Request.SetOpenAfterDownload(nullptr);
    const TFtpRequest request = session_.Client.RequestType();
    // A login is asked for again only while its connection lasts: over a closed one the next try
    // would fail the same way, again and again.
    if ((request == ftpUserAsync || request == ftpPassAsync || request == ftpConnectAsync) &&
        session_.Client.Connected()) {
        connection_.RetryLogin(request);
        return;
    }
    const QString message = ErrorText(session_.Client) + Text;
    session_.Log.AddLogLine(QStringLiteral("* ") + message);
    session_.State.SetStatusText(message, 3);
    session_.State.PlayEventSound(SoundError);
    session_.Listeners.Remote->ShowListingAnimation(false);
    // A refused request has no end event: a queue waiting for it goes.
    transfers_.EndStalledQueue();
    if (!SessionSurvives(request))
        connection_.SessionEnded();
}

void TClientEvents::FtpClientTimeOut()
{
    session_.Client.RequestTimer()->SetEnabled(false);
    session_.State.PlayEventSound(SoundError);
    const QString text = TimeOutText(session_.Client.RequestType());
    session_.State.SetStatusText(text, 3);
    session_.Log.AddLogLine(QStringLiteral("* ") + text);
    // The engine has ended the request: nothing runs any more, so the queue and the pictures of
    // a running request go.
    session_.State.ResetTransferQueue(false, true);
    session_.TransferUI().HideProgress();
    session_.Listeners.Remote->ShowListingAnimation(false);
}

void TClientEvents::FtpClientDisplay(QString& Text)
{
    Text = HidePassword(Text);
    session_.Log.AddLogLine(Text);
}

void TClientEvents::FtpClientStateChange()
{
    session_.State.SetStatusText(
        session_.Client.Connected() ? FtpStateName(session_.Client.State()) : QStringLiteral("Offline"), 1);
}

void TClientEvents::FtpClientSessionConnected(int Error)
{
    if (Error != 0)
        return;
    sessionStartTick_ = win::GetTickCount();
    session_.Log.AddLogLine(QStringLiteral("! ") +
                            Format(QStringLiteral("Session opened at %s"), {DateTimeToStr(Now())}));
}

void TClientEvents::FtpClientSessionClosed(int Error)
{
    session_.Client.RequestTimer()->SetEnabled(false);
    // A connection closed before the server greeted held no session to time.
    const std::optional<std::uint32_t> started = std::exchange(sessionStartTick_, std::nullopt);
    if (Error != 0) {
        connection_.SessionEnded();
        session_.State.PlayEventSound(SoundError);
        QString message;
        if (Error == 10053 || Error == 10054)
            message = QStringLiteral(
                "The internet connection has been dropped. Please check your network connection.");
        else if (Error == win::WSAHOST_NOT_FOUND)
            message = QStringLiteral("Please check your internet connection.");
        if (!message.isEmpty())
            session_.Log.AddLogLine(QStringLiteral("* ") + ErrorText(session_.Client) + QLatin1Char(' ') +
                                    message);
        session_.TransferUI().ReportSocketError(Error);
        session_.State.SetStatusText(message, 3);
        return;
    }
    if (started)
        session_.Log.AddLogLine(
            Format(QStringLiteral("%sSession connect time for %s was %s at %s"),
                   {QStringLiteral("! "), session_.Client.HostName(),
                    FormatDurationMs(win::GetTickCount() - *started), DateTimeToStr(Now())}));
    if (session_.RemoteList.Count() > 0)
        connection_.SetOffline();
}

void TClientEvents::FtpClientBgException(Exception& E, bool& CanClose)
{
    const QString text = Format(
        QStringLiteral("Client Background Exception: %s\r\nWould you like to reset the server connection?"),
        {E.Message});
    CanClose = MessageDlg(text, mtError, {mbYes, mbNo}) == mrYes;
    if (CanClose)
        connection_.SessionEnded();
}
