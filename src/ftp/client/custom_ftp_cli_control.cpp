// TCustomFtpCli: opening, quitting and aborting the control connection, its events, and the
// reading of replies.
#include "ftp/client/custom_ftp_cli.h"

#include "platform/rtl/events.h"
#include "platform/system/name_encoding.h"

using namespace win;

void TCustomFtpCli::OpenAsync()
{
    if (!RequestAllowed(false))
        return;
    if (Connected()) {
        HandleError(QStringLiteral("FTP component already connected"));
        return;
    }
    if (!FRequest.HighLevel)
        FRequest.Type = ftpOpenAsync;
    FReader.Clear();
    FByte255 = b255Unknown;
    FProbing = false;
    FSizedFile.clear();
    FRequest.Result = 0;
    // Until the banner has come, a closing connection fails the open.
    SetStep(ftpRequestOpening);
    FRequest.LastErrorBeforeOpen = FControlSocket->LastError();
    SetState(ftpDnsLookup);
    RunContinuation(
        [this] { FControlSocket->DnsLookup(FConnectionType == ftpProxy ? FProxyServer : FHostName); });
}

void TCustomFtpCli::ControlSocketDnsLookupDone(WORD Error)
{
    // A lookup that QuitAsync cancelled is no longer awaited.
    if (FState != ftpDnsLookup && FState != ftpAbort)
        return;
    if (Error != 0) {
        ConnectFailed(Error, WSocketErrorDesc(Error));
        return;
    }
    FControlSocket->SetAddr(FControlSocket->DnsResult());
    FControlSocket->SetProto(QStringLiteral("tcp"));
    FControlSocket->SetPort(FConnectionType == ftpProxy ? FProxyPort : FPort);
    ApplySocksSettings(*FControlSocket);
    SetState(ftpWaitingBanner);
    FControlSocket->Connect();
}

void TCustomFtpCli::ControlSocketSessionConnected(WORD Error)
{
    if (Error != 0) {
        ConnectFailed(Error, WSocketErrorDesc(Error));
        return;
    }
    FConnected = true;
    FConfirmedType = 0;
}

void TCustomFtpCli::ControlSocketDataAvailable(WORD Error)
{
    char Buffer[4096];
    const int Count = FControlSocket->Receive(Buffer, std::min<int>(FReader.Room(), sizeof Buffer));
    if (Count == 0) {
        // The end of the stream; a connection that failed (a reset) reports its error itself.
        if (Error == 0)
            FControlSocket->Close();
        return;
    }
    if (Count < 0)
        return;
    FReader.Append(Buffer, Count);
    while (const std::optional<TFtpReplyLine> Line = FReader.NextLine(FOptions.testFlag(ftpAcceptLF)))
        HandleReplyLine(*Line);
    // A line that fills the buffer can never end: the connection is given up.
    if (FReader.Room() <= 0)
        FControlSocket->Close();
}

void TCustomFtpCli::HandleReplyLine(const TFtpReplyLine& Line)
{
    FLastResponse = DecodeName(Line.Text);
    Fire(OnResponse, this);
    // The answer to how byte 255 is read comes before the reply of the command that waits for it.
    if (FProbing && FState != ftpWaitingBanner) {
        if (Line.Final) {
            FStatusCode = Line.Code;
            Byte255Answered();
        }
        return;
    }
    switch (FState) {
    case ftpWaitingBanner:
        TriggerDisplay(QStringLiteral("< ") + FLastResponse);
        if (Line.Final)
            BannerReceived(Line.Code);
        break;
    case ftpBusy: {
        // The lines before the last one of a multi-line reply are not shown.
        if (!Line.Final)
            break;
        FStatusCode = Line.Code;
        // The step that awaited the reply names its handler, which decides the step that follows
        // (the banner, which an open awaits, is read in its own state).
        const TFtpRequestStep Awaited = FRequest.Step;
        if (!FRequest.AwaitsReply() || Awaited == ftpRequestOpening) {
            HandleError(QStringLiteral("Program error: FNext is nil"));
            break;
        }
        SetStep(ftpRequestReplied);
        ReplyCame(Awaited);
        break;
    }
    default: TriggerDisplay(QStringLiteral("< ") + FLastResponse); break;
    }
}

void TCustomFtpCli::ReplyCame(TFtpRequestStep Awaited)
{
    switch (Awaited) {
    case ftpRequestCommand:
    case ftpRequestQuit: NextExecAsync(Awaited); break;
    case ftpRequestTransferStart:
        if (FTransfer.Upload)
            SendReply1();
        else
            ReceiveReply1();
        break;
    case ftpRequestTransferEnd:
        if (FTransfer.Upload)
            SendReply2();
        else
            ReceiveReply2();
        break;
    case ftpRequestJudgeSize: SizeForJudgementReplied(); break;
    case ftpRequestStoppedReceive: StoppedReceiveReply(); break;
    case ftpRequestAborTransfer:
    case ftpRequestAbor: AborReplied(Awaited); break;
    default: break;
    }
}

void TCustomFtpCli::BannerReceived(int Code)
{
    FStatusCode = Code;
    SetStep(ftpRequestReplied);
    if (Code != 220) {
        FErrorMessage = FLastResponse;
        FRequest.Result = Code;
        SetStep(ftpRequestClosing);
        FControlSocket->Close();
        return;
    }
    SetState(ftpConnected);
    Fire(OnSessionConnected, this, WORD(0));
    TriggerRequestDone(0);
}

void TCustomFtpCli::ControlSocketSessionClosed(WORD Error)
{
    if (FConnected) {
        FConnected = false;
        if (FState != ftpAbort)
            SetState(ftpNotConnected);
        Fire(OnSessionClosed, this, Error);
    }
    if (FState != ftpAbort)
        SetState(ftpInternalReady);
    // A command still waiting for its reply has failed, whatever an earlier one recorded.
    if (FRequest.AwaitsReply() && FState != ftpAbort) {
        FLastResponse = FReader.Room() <= 0 ? QStringLiteral("421 Reply line too long (over 64 KiB), connection closed.")
                                             : QStringLiteral("421 Connection closed by server.");
        FErrorMessage = FLastResponse;
        FStatusCode = 421;
        FRequest.Result = Error != 0 ? Error : 421;
    }
    TriggerRequestDone(WORD(FRequest.Result));
}

bool TCustomFtpCli::TransferRunning() const
{
    return FState == ftpBusy && FTransfer.Phase != ftpTransferIdle && FTransfer.Phase != ftpTransferEnded;
}

void TCustomFtpCli::QuitAsync()
{
    DeliverRequestEnds();
    // A QUIT now would end the session under the transfer and leave a cut file behind.
    if (TransferRunning()) {
        HandleError(QStringLiteral("FTP component not ready"));
        return;
    }
    FRequest.Previous = ftpFctQuit;
    ExecAsync(ftpQuitAsync, QStringLiteral("QUIT"), {221}, ftpRequestQuit);
    if (FControlSocket->State() == wsConnected)
        return;
    // Nothing could be sent: the goal, no connection, is met once any half-open one is gone.
    SetStep(ftpRequestClosing);
    FRequest.Result = 0;
    FControlSocket->CancelDnsLookup();
    if (FControlSocket->State() != wsClosed)
        FControlSocket->Close();
    FConnected = false;
    TriggerRequestDone(0);
}

void TCustomFtpCli::AbortAndQuitAsync()
{
    DeliverRequestEnds();
    if (!TransferRunning()) {
        QuitAsync();
        return;
    }
    // The transfer stops here: nothing more is sent or stored, and its data connection goes, so
    // that the server, which may not read the control connection while data moves, sees the end.
    TriggerDisplay(QStringLiteral("! Transfer aborted before QUIT"));
    ++FTransferId;
    FTransfer.Aborted = true;
    CloseLocalStream();
    FResumeAt = 0;
    // What remains of the request is the quit.
    FRequest.Steps = 0;
    FRequest.HighLevel = false;
    FRequest.Type = ftpQuitAsync;
    FRequest.Previous = ftpFctQuit;
    FErrorMessage.clear();
    AbortWithAbor(ftpAfterAborQuit);
    SetPhase(ftpTransferEnded);
    DropDataConnection();
}

void TCustomFtpCli::AbortWithAbor(TFtpAfterAbor Then)
{
    // The server answers for the transfer first, if its command went out.
    const bool TransferReplyFirst = FTransfer.Phase >= ftpTransferStarting && !FTransfer.Replied && !FProbing;
    FCommandAfterProbe.reset();
    FRequest.AfterAbor = Then;
    SetStep(TransferReplyFirst ? ftpRequestAborTransfer : ftpRequestAbor);
    SendCommand(QStringLiteral("ABOR"));
}

void TCustomFtpCli::AborReplied(TFtpRequestStep Awaited)
{
    TriggerDisplay(QStringLiteral("< ") + FLastResponse);
    // First the transfer's own replies (its 150, then its end, mostly 426), then the ABOR's; a
    // 225 says that no transfer was running any more.
    if (FStatusCode < 200) {
        SetStep(Awaited);
        return;
    }
    if (Awaited == ftpRequestAborTransfer && FStatusCode != 225) {
        SetStep(ftpRequestAbor);
        return;
    }
    switch (FRequest.AfterAbor) {
    case ftpAfterAborQuit:
        SetState(ftpInternalReady);
        QuitAsync();
        break;
    case ftpAfterAborEndTransfer: EndStoppedTransfer(); break;
    }
}

void TCustomFtpCli::AbortAsync()
{
    const bool WasLookingUp = FState == ftpDnsLookup;
    // An aborted transfer has failed, also where no reply recorded a failure.
    if (TransferRunning() && FRequest.Result == 0)
        SetFailure(426, QStringLiteral("426 Operation aborted."));
    // A transfer event or timer still under way belongs to the aborted transfer.
    ++FTransferId;
    FProbing = false;
    SetState(ftpAbort);
    CloseLocalStream();
    if (WasLookingUp)
        FControlSocket->CancelDnsLookup();
    if (FControlSocket->State() != wsClosed)
        FControlSocket->Close();
    DropDataConnection();
    FConnected = false;
    SetState(ftpReady);
}
