// TCustomFtpCli: life cycle, properties, starting a command, the error path, the completion and
// the client's message target.
#include "ftp/client/custom_ftp_cli.h"

#include "platform/rtl/application.h"
#include "platform/rtl/events.h"
#include "platform/system/name_encoding.h"

using namespace win;

TCustomFtpCli::TCustomFtpCli(TComponent* AOwner) : TComponent(AOwner)
{
    FWindowHandle = AllocateHWnd([this](TMessage& Message) { WndProc(Message); },
                                 [this](Exception& E) { HandleBackGroundException(E); });
    FControlSocket = new TWSocket(this);
    FDataSocket = new TWSocket(this);
    FControlSocket->OnDnsLookupDone = [this](TObject*, WORD Error) {
        RunContinuation([&] { ControlSocketDnsLookupDone(Error); });
    };
    FControlSocket->OnSessionConnected = [this](TObject*, WORD Error) {
        RunContinuation([&] { ControlSocketSessionConnected(Error); });
    };
    FControlSocket->OnDataAvailable = [this](TObject*, WORD Error) {
        RunContinuation([&] { ControlSocketDataAvailable(Error); });
    };
    FControlSocket->OnSessionClosed = [this](TObject*, WORD Error) {
        RunContinuation([&] { ControlSocketSessionClosed(Error); });
    };
}

TCustomFtpCli::~TCustomFtpCli()
{
    // The sockets go first (a socket being freed reports nothing), then the message target.
    DestroyComponents();
    DeallocateHWnd(FWindowHandle);
}

void TCustomFtpCli::SetShareMode(TFtpShareMode Value)
{
    FShareMode = Value >= ftpShareCompat && Value <= ftpShareDenyNone ? Value : ftpShareExclusive;
}

unsigned TCustomFtpCli::ShareFlags() const
{
    switch (FShareMode) {
    case ftpShareCompat: return fmShareCompat;
    case ftpShareDenyWrite: return fmShareDenyWrite;
    case ftpShareDenyRead: return fmShareDenyRead;
    case ftpShareDenyNone: return fmShareDenyNone;
    default: return fmShareExclusive;
    }
}

void TCustomFtpCli::SetConnectionType(TFtpConnectionType Value)
{
    if (Connected()) {
        HandleError(QStringLiteral("FTP component connected"));
        return;
    }
    FConnectionType = Value >= ftpDirect && Value <= ftpSocks5 ? Value : ftpDirect;
    if (FConnectionType != ftpDirect)
        FPassive = true;
}

void TCustomFtpCli::ApplySocksSettings(TCustomSocksWSocket& Socket) const
{
    Socket.SetSocksServer(FSocksServer);
    Socket.SetSocksPort(FSocksPort);
    Socket.SetSocksUsercode(FSocksUserCode);
    Socket.SetSocksPassword(FSocksPassword);
    switch (FConnectionType) {
    case ftpSocks4: Socket.SetSocksLevel(QStringLiteral("4")); break;
    case ftpSocks4A: Socket.SetSocksLevel(QStringLiteral("4A")); break;
    case ftpSocks5: Socket.SetSocksLevel(QStringLiteral("5")); break;
    default: break;
    }
    const bool Socks =
        FConnectionType == ftpSocks4 || FConnectionType == ftpSocks4A || FConnectionType == ftpSocks5;
    Socket.SetSocksAuthentication(Socks ? socksAuthenticateUsercode : socksNoAuthentication);
}

void TCustomFtpCli::SetState(TFtpState Value)
{
    if (FState == Value)
        return;
    FState = Value;
    Fire(OnStateChange, this);
}

void TCustomFtpCli::HandleError(const QString& Msg)
{
    // A step that cannot start ends its high-level request, which would otherwise stay paused.
    if (FRequest.Step == ftpRequestStarting && FRequest.HighLevel)
        AbandonRequest();
    if (OnError)
        TriggerError(Msg);
    else
        throw FtpException(Msg);
}

bool TCustomFtpCli::RequestAllowed(bool NeedConnection)
{
    DeliverRequestEnds();
    if (FState != ftpReady && FState != ftpInternalReady) {
        HandleError(QStringLiteral("FTP component not ready"));
        return false;
    }
    if (NeedConnection && !Connected()) {
        HandleError(QStringLiteral("FTP component not connected"));
        return false;
    }
    return true;
}

bool TCustomFtpCli::CommandAllowed(const QString& Cmd)
{
    if (!Cmd.contains(u'\r') && !Cmd.contains(u'\n') && !Cmd.contains(QChar(0)))
        return true;
    HandleError(QStringLiteral("Invalid character in command"));
    return false;
}

void TCustomFtpCli::TriggerDisplay(const QString& Msg)
{
    QString Text = Msg;
    Fire(OnDisplay, this, Text);
}

void TCustomFtpCli::TriggerError(const QString& Msg)
{
    QString Text = Msg;
    Fire(OnError, this, Text);
}

void TCustomFtpCli::ExecAsync(TFtpRequest RqType, const QString& Cmd, const QList<int>& OkResponses,
                              TFtpRequestStep Awaits)
{
    const bool Always = Cmd == QLatin1String("ABOR") || Cmd == QLatin1String("STAT") || Cmd == QLatin1String("QUIT");
    if (Always)
        DeliverRequestEnds();
    else if (!RequestAllowed(true))
        return;
    if (!CommandAllowed(Cmd))
        return;
    if (!FRequest.HighLevel)
        FRequest.Type = RqType;
    FRequest.OkResponses = OkResponses.mid(0, 16);
    SetStep(Awaits);
    FErrorMessage.clear();
    SetState(ftpBusy);
    SendCommand(Cmd);
}

void TCustomFtpCli::SetStep(TFtpRequestStep Step)
{
    if (FRequest.Step == Step)
        return;
    // "RetrAsync: Command -> Replied"; a high-level request names its step: "ReceiveAsync, Cwd: ...".
    QString Request = FtpRequestName(FRequest.Type);
    if (FRequest.HighLevel && FRequest.Previous != ftpFctNone)
        Request += QStringLiteral(", ") + FtpFctName(FRequest.Previous);
    qCDebug(lcFtpRequest).noquote() << Request + u':' << FtpRequestStepName(FRequest.Step) << "->"
                                    << FtpRequestStepName(Step);
    FRequest.Step = Step;
}

void TCustomFtpCli::SendCommand(const QString& Cmd)
{
    QString Command = Cmd;
    Fire(OnCommand, this, Command);
    const QByteArray Line = EncodeName(Command);
    if (Line.contains(char(0xFF)) && FByte255 == b255Unknown && FControlSocket->State() == wsConnected) {
        AskHowByte255IsRead(Command, Line);
        return;
    }
    SendLine(Command, Line);
}

void TCustomFtpCli::SendLine(const QString& Command, QByteArray Line)
{
    TriggerDisplay(QStringLiteral("> ") + Command);
    if (FControlSocket->State() != wsConnected)
        return;
    if (FByte255 == b255Doubled)
        Line.replace(QByteArray(1, char(0xFF)), QByteArray(2, char(0xFF)));
    FControlSocket->SendStr(Line + "\r\n");
}

void TCustomFtpCli::AskHowByte255IsRead(const QString& Command, const QByteArray& Line)
{
    // The control connection is a Telnet stream, where a data byte 255 (IAC) goes doubled. Not
    // every server reads it so: vsftpd and pyftpdlib keep both bytes of a doubled one, proftpd
    // takes them for one. A server that reads Telnet takes a Telnet command out of a NOOP and
    // answers the NOOP; one that does not finds no such command.
    FProbing = true;
    FCommandAfterProbe = Command;
    FLineAfterProbe = Line;
    TriggerDisplay(QStringLiteral("! A name holds byte 255: asking whether the server reads Telnet commands"));
    TriggerDisplay(QStringLiteral("> NO[IAC WONT ECHO]OP"));
    FControlSocket->SendStr(QByteArray("NO\xFF\xFC\x01OP\r\n"));
}

void TCustomFtpCli::Byte255Answered()
{
    TriggerDisplay(QStringLiteral("< ") + FLastResponse);
    FProbing = false;
    const bool Telnet = FStatusCode >= 200 && FStatusCode < 300;
    FByte255 = Telnet ? b255Doubled : b255AsItIs;
    // Such a server sends the 0xFF of a name in its replies alone (proftpd): a byte that follows
    // it is part of the name, not a Telnet command. vsftpd doubles it, as Telnet wants it.
    FReader.SetTelnetCommands(!Telnet);
    TriggerDisplay(Telnet ? QStringLiteral("! The server reads byte 255 doubled, as Telnet wants it")
                          : QStringLiteral("! The server reads byte 255 as it is"));
    if (const std::optional<QString> Command = std::exchange(FCommandAfterProbe, std::nullopt))
        SendLine(*Command, FLineAfterProbe);
}

void TCustomFtpCli::TriggerRequestDone(WORD Error)
{
    if (FRequest.Step == ftpRequestEnded)
        return;
    if (Error == 0 && FRequest.HighLevel) {
        SetStep(ftpRequestStarting);
        if (FState != ftpAbort)
            SetState(ftpInternalReady);
        NextHighLevelAsync();
        return;
    }
    EndRequest(Error);
}

void TCustomFtpCli::EndRequest(WORD Error)
{
    // A request that ends leaves nothing armed: no step of it runs on the reply to a later
    // command.
    SetStep(ftpRequestEnded);
    FRequest.Steps = 0;
    SetState(ftpReady);
    if (FDataSocket->State() != wsClosed)
        FDataSocket->Close();
    // A download that did not succeed (a lost connection ends it here) leaves no file behind.
    CloseLocalStream();
    if (FRequest.HighLevel && FRequest.SavedStatusCode >= 0) {
        FLastResponse = FRequest.SavedResponse;
        FStatusCode = FRequest.SavedStatusCode;
    }
    FRequest.HighLevel = false;
    // The end is kept until its message is handled; a request started before that hands it over
    // first, so no request overtakes the end of the one before.
    FEndsToDeliver.push_back({FRequest.Type, Error});
    PostMessage(FWindowHandle, WM_FTP_REQUEST_DONE, WPARAM(FRequest.Type), Error);
}

void TCustomFtpCli::DeliverRequestEnds()
{
    while (!FEndsToDeliver.empty()) {
        const TRequestEnd End = FEndsToDeliver.front();
        FEndsToDeliver.pop_front();
        Fire(OnRequestDone, this, End.Request, End.Error);
    }
}

void TCustomFtpCli::WndProc(TMessage& MsgRec)
{
    // An end already handed over to a request that started meanwhile finds nothing left.
    if (MsgRec.Msg == WM_FTP_REQUEST_DONE)
        DeliverRequestEnds();
    else if (MsgRec.Msg == WM_FTP_SENDDATA)
        RunContinuation([&] { StartSending(MsgRec.WParam); });
}

void TCustomFtpCli::HandleBackGroundException(Exception& E)
{
    // With nobody listening the application reports it, so that no failure passes unseen.
    if (!OnBgException) {
        TApplication::ReportException(E);
        return;
    }
    bool CanClose = true;
    Fire(OnBgException, this, E, CanClose);
}

void TCustomFtpCli::RunContinuation(const std::function<void()>& Body)
{
    try {
        Body();
    } catch (...) {
        WithCaughtException([this](Exception& E) {
            AtBoundary([&] { ContinuationFailed(E); },
                       [this](Exception& Inner) { HandleBackGroundException(Inner); });
        });
    }
}

void TCustomFtpCli::ContinuationFailed(Exception& E)
{
    if (FState == ftpDnsLookup || FState == ftpWaitingBanner || FState == ftpConnected) {
        // Only an error the socket recorded during this open names the failure.
        const int Error = FControlSocket->LastError();
        ConnectFailed(Error != 0 && Error != FRequest.LastErrorBeforeOpen ? Error : WSAEINVAL, E.Message);
        return;
    }
    // The request cannot go on: it ends as a refused one does.
    EndWithError(E);
}

void TCustomFtpCli::EndWithError(Exception& E)
{
    AbandonRequest();
    if (OnError)
        TriggerError(E.Message);
    else
        HandleBackGroundException(E);
}

void TCustomFtpCli::AbandonRequest()
{
    SetStep(ftpRequestEnded);
    FRequest.HighLevel = false;
    FRequest.Steps = 0;
    ++FTransferId;
    // A command still waiting for the answer about byte 255 is not sent any more.
    FCommandAfterProbe.reset();
    CloseLocalStream();
    FResumeAt = 0;
    DropDataConnection();
    SetState(ftpReady);
}

void TCustomFtpCli::FailRequest(int Code, const QString& Text)
{
    if (FErrorMessage.isEmpty())
        FErrorMessage = Text;
    CloseLocalStream();
    DropDataConnection();
    FResumeAt = 0;
    SetPhase(ftpTransferEnded);
    FRequest.Result = Code;
    TriggerRequestDone(WORD(Code));
}

void TCustomFtpCli::TimeOutRequest(const QString& Text)
{
    TriggerDisplay(QStringLiteral("! ") + Text);
    FLastResponse = Text;
    FErrorMessage = Text;
    FStatusCode = 426;
    FRequest.Result = 426;
    FRequest.Steps = 0;
    AbortAsync();
    // The close of the control connection has ended the request, unless there was none.
    TriggerRequestDone(426);
}

void TCustomFtpCli::DropDataConnection()
{
    FDataSocket->OnSessionClosed = nullptr;
    if (FDataSocket->State() == wsClosed)
        return;
    // An upload's connection is reset: closed in order, it would bring the server what the
    // buffers hold and then its end, and the server would take the cut file for a whole one.
    if (FTransfer.Upload && !FTransfer.DataClosed)
        FDataSocket->Abort();
    else
        FDataSocket->Close();
}

void TCustomFtpCli::CloseLocalStream()
{
    FTransfer.LocalStream.reset();
    FTransfer.LocalFileWanted = false;
    // A download's file that was not kept: a new one goes, a resumed one keeps what came.
    if (const std::unique_ptr<TDownloadFile> File = std::move(FTransfer.LocalFile)) {
        qint64 Size = 0;
        switch (File->Discard(&Size)) {
        case TDownloadFile::dsIncompleteKept:
            TriggerDisplay(QStringLiteral("! The local file \"%1\" is incomplete: it holds %2 bytes.")
                               .arg(File->FileName())
                               .arg(Size));
            break;
        case TDownloadFile::dsRemoved:
            TriggerDisplay(QStringLiteral("! The incomplete file \"%1\" is removed (%2 bytes had come).")
                               .arg(File->FileName())
                               .arg(Size));
            break;
        case TDownloadFile::dsNothing: break;
        }
    }
}

void TCustomFtpCli::ConnectFailed(int Error, const QString& Text)
{
    FLastResponse = QStringLiteral("500 %1 (Winsock error #%2)").arg(Text).arg(Error);
    FStatusCode = 500;
    FRequest.Result = 500;
    FErrorMessage = FLastResponse;
    TriggerRequestDone(WORD(Error));
    if (FControlSocket->State() != wsClosed)
        FControlSocket->Close();
    SetState(ftpReady);
}
