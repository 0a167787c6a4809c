// TCustomFtpCli: the asynchronous FTP client. A request method sends one command on the control
// connection and returns at once; the replies arrive as socket events, are matched against the
// codes the request accepts, and the end of the request is posted to the client's own message
// target, whose handler raises OnRequestDone with the request code and an error (0 for success,
// else the failing reply code, a Winsock error number or a SOCKS error code). The running request
// is one record (ftp_running_request.h) whose step names the handler of the next reply and is
// logged at every change; the running transfer is another (ftp_transfer.h).
#pragma once

#include "ftp/client/ftp_reply_reader.h"
#include "ftp/client/ftp_running_request.h"
#include "ftp/client/ftp_transfer.h"
#include "ftp/client/ftp_types.h"
#include "ftp/socket/wsocket.h"
#include "platform/rtl/streams.h"

#include <QList>
#include <QObject>
#include <deque>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <vector>

class FtpException : public Exception {
public:
    using Exception::Exception;
};

using TFtpDisplay = std::function<void(TObject* Sender, QString& Msg)>;
using TFtpCommand = std::function<void(TObject* Sender, QString& Cmd)>;
using TFtpRequestDone = std::function<void(TObject* Sender, TFtpRequest RqType, win::WORD Error)>;
using TFtpProgress = std::function<void(TObject* Sender, qint64 Count, bool& Abort)>;
using TFtpReadyToTransmit = std::function<void(TObject* Sender, bool& bCancel)>;

// Refusals (not ready, not connected, empty names, a line break in a command) go through the
// error path: OnError with the text when assigned, else FtpException; no OnRequestDone follows.
// A refusal inside a high-level request ends that request first, so the handler finds the client
// ready. Names in commands and replies are bytes kept exactly through DecodeName and EncodeName.
//
// Transfers: byte counts, offsets and sizes are 64-bit. A download creates (or opens) its local
// file only once the server has accepted the command or sent data, so a refused download leaves
// an existing file untouched. A download that fails, whatever failed (the server, the connection,
// the local file, an abort), leaves the local folder as it was: a file it created is removed, a
// file it was to replace stays as it was; only a resumed file keeps what came. It ends with the
// failure's code, and ErrorMessage, LastResponse and StatusCode tell the cause (not the server's
// 226 to a file that came short). A file is short when it ends before every size known of it:
// the caller's (SetKnownFileSize), the SIZE reply, and the count of the 150 reply. One whose end
// cannot be told (a resumed download whose 150 count may be the whole size or the rest, when no
// size says which) fails too: it is never reported complete.
// Progress counts the position in the local file: for a download what its file holds, for an
// upload the bytes that have reached the server (handed to the data socket, less what the socket's
// queue and the system still hold unsent or unacknowledged), so that 100 % comes once every byte
// has left. While an upload's bytes are on their way, progress also comes every quarter second.
// Only progress that moved restarts a time-out: a server that takes nothing more is silent,
// whatever the system still holds. An upload stopped from the progress
// handler resets its data connection (what the buffers hold never reaches the server), sends ABOR
// and ends with 426 "Upload cancelled: <n> bytes reached the server.". With Binary false, line
// ends are converted as on Unix: CR LF to LF into a local file, LF to CR LF from one; a download
// is then judged by what its file holds, except where the bytes that came are exactly a size
// known (a file the server keeps with CR LF line ends, sent as it is), which is only logged as
// possibly incomplete. A transfer keeps the type it started with. A transfer ends with an error
// when its data connection may not have brought everything: the control connection lost before
// the data connection ended, an upload whose data connection the server closed before the end of
// the file (426). A passive data connection goes to the control connection's address, whatever
// address the 227 reply names, and through the client's SOCKS settings; an active one is accepted
// only from the server's address.
class TCustomFtpCli : public QObject, public TComponent {
public:
    // The client's private messages.
    static constexpr win::UINT WM_FTP_REQUEST_DONE = win::WM_USER + 1;
    static constexpr win::UINT WM_FTP_SENDDATA = win::WM_USER + 2;

    explicit TCustomFtpCli(TComponent* AOwner = nullptr);
    ~TCustomFtpCli() override;

    QString HostName() const { return FHostName; }
    void SetHostName(const QString& Value) { FHostName = Value; }
    // Port number or service name of the server.
    QString Port() const { return FPort; }
    void SetPort(const QString& Value) { FPort = Value; }
    QString UserName() const { return FUserName; }
    void SetUserName(const QString& Value) { FUserName = Value; }
    QString PassWord() const { return FPassWord; }
    void SetPassWord(const QString& Value) { FPassWord = Value; }
    QString HostDirName() const { return FHostDirName; }
    void SetHostDirName(const QString& Value) { FHostDirName = Value; }
    QString HostFileName() const { return FHostFileName; }
    void SetHostFileName(const QString& Value) { FHostFileName = Value; }
    // The local file of a transfer; also the command of QuoteAsync and the new name of RenToAsync.
    QString LocalFileName() const { return FLocalFileName; }
    void SetLocalFileName(const QString& Value) { FLocalFileName = Value; }
    bool DisplayFileFlag() const { return FDisplayFileFlag; }
    void SetDisplayFileFlag(bool Value) { FDisplayFileFlag = Value; }
    // Transfer type: true "I", false "A".
    bool Binary() const { return FType == 'I'; }
    void SetBinary(bool Value) { FType = Value ? 'I' : 'A'; }
    // Whether the server accepted this transfer type since the control connection opened. A new
    // session starts in the server's own default (ASCII on most), whatever Binary says.
    bool TypeConfirmed() const { return FConfirmedType == FType; }
    // The reply line that made the last command fail; cleared when a command starts.
    QString ErrorMessage() const { return FErrorMessage; }
    TFtpShareMode ShareMode() const { return FShareMode; }
    // A value outside the enumeration stores ftpShareExclusive.
    void SetShareMode(TFtpShareMode Value);
    TFtpOptions Options() const { return FOptions; }
    void SetOptions(TFtpOptions Value) { FOptions = Value; }
    TFtpConnectionType ConnectionType() const { return FConnectionType; }
    // Refused with "FTP component connected" while connected; proxy and SOCKS force Passive.
    void SetConnectionType(TFtpConnectionType Value);
    QString ProxyServer() const { return FProxyServer; }
    void SetProxyServer(const QString& Value) { FProxyServer = Value; }
    // The SOCKS settings; they go to the control socket at each open (a close resets the socket's).
    QString SocksServer() const { return FSocksServer; }
    void SetSocksServer(const QString& Value) { FSocksServer = Value.trimmed(); }
    QString SocksPort() const { return FSocksPort; }
    void SetSocksPort(const QString& Value) { FSocksPort = Value.trimmed(); }
    QString SocksUserCode() const { return FSocksUserCode; }
    void SetSocksUserCode(const QString& Value) { FSocksUserCode = Value; }
    QString SocksPassword() const { return FSocksPassword; }
    void SetSocksPassword(const QString& Value) { FSocksPassword = Value; }

    bool Passive() const { return FPassive; }
    // Only a direct connection takes the value; the others always use PASV.
    void SetPassive(bool Value) { FPassive = FConnectionType == ftpDirect ? Value : true; }
    // True while the control connection is not closed.
    bool Connected() const { return FControlSocket->State() != wsClosed; }
    QString LastResponse() const { return FLastResponse; }
    int StatusCode() const { return FStatusCode; }
    TFtpState State() const { return FState; }
    // True while a request has ended (the client is Ready) but its OnRequestDone has not been
    // raised yet: what that handler starts is still to come.
    bool RequestEndWaiting() const { return !FEndsToDeliver.empty(); }
    TFtpRequest RequestType() const { return FRequest.Type; }
    TWSocket* ControlSocket() const { return FControlSocket; }
    TWSocket* DataSocket() const { return FDataSocket; }
    // From the replies of SIZE, and of CWD, MKD, PWD and CDUP.
    qint64 SizeResult() const { return FSizeResult; }
    QString DirResult() const { return FDirResult; }
    QString PasvResponse() const { return FPasvResponse; }
    // Offset at which the next transfer starts, in the local file and on the server.
    qint64 ResumeAt() const { return FResumeAt; }
    void SetResumeAt(qint64 Value) { FResumeAt = Value; }
    // The size of the file HostFileName names as the caller knows it (from a listing), -1 when
    // not known. The next download of that file (its RETR) is judged by it too: a download whose
    // file ends before every size known fails (426, "Transfer incomplete: <got> of <size> bytes
    // received.", <got> being what the file holds). The size serves that one download.
    void SetKnownFileSize(qint64 Size)
    {
        FKnownSize = Size;
        FKnownSizeFile = FHostFileName;
    }
    // Bytes received or sent by the running (or last) transfer.
    qint64 ByteCount() const { return FTransfer.ByteCount; }
    // Where the running (or last) transfer stands.
    TFtpTransferPhase TransferPhase() const { return FTransfer.Phase; }
    // Where the running (or last) request stands.
    TFtpRequestStep RequestStep() const { return FRequest.Step; }

    // Looks the server (or the proxy) up, connects and waits for the 220 banner.
    virtual void OpenAsync();
    virtual void UserAsync();
    virtual void PassAsync();
    virtual void CwdAsync();
    virtual void SystAsync();
    // Ends the session: QUIT, then the control connection closes once the reply came. Without a
    // connection it completes with 0. Allowed in every state but while a transfer runs, which it
    // would cut short ("FTP component not ready"; the transfer goes on): wait for the transfer's
    // OnRequestDone, or use AbortAndQuitAsync.
    virtual void QuitAsync();
    // QuitAsync, but a running transfer is aborted first: its data connection closes, ABOR goes
    // out and the server's replies to the transfer and to ABOR are read, then QUIT follows. One
    // OnRequestDone ends it all, with ftpQuitAsync; the transfer reports no end of its own (a
    // download leaves what a failed one leaves; the server may keep part of an upload).
    void AbortAndQuitAsync();
    virtual void SizeAsync();
    virtual void MkdAsync();
    virtual void RmdAsync();
    virtual void DeleAsync();
    virtual void RenToAsync();
    virtual void RenFromAsync();
    virtual void PwdAsync();
    // Sends LocalFileName as it is; a reply from 400 on is a failure.
    virtual void QuoteAsync();
    virtual void CDupAsync();
    virtual void TypeSetAsync();
    virtual void TypeBinaryAsync();
    virtual void TypeAsciiAsync();
    // Stops whatever runs: no ABOR, both connections closed (an upload's data connection reset),
    // state Ready on return. A running transfer ends with 426 "Operation aborted.".
    virtual void AbortAsync();
    // Raises now the OnRequestDone of a request that has ended but whose posted event has not been
    // handled yet (the client is Ready meanwhile). Every request method does this before it
    // starts, so a request started in that gap (by an event queued before the end) runs after
    // the end has been handled, as one started by the end's handler does; the posted event then
    // finds nothing left. Callers that arm something for the next request call it first.
    void DeliverRequestEnds();

    // Data connections and transfers. PortAsync sends PORT (listening for the server's
    // connection) or, with Passive, PASV.
    virtual void PortAsync();
    // Receive into LocalFileName (or through OnDisplayFile with DisplayFileFlag): RETR, LIST, NLST
    // with HostFileName as argument when it is not empty.
    virtual void RetrAsync();
    virtual void ListCmdAsync();
    virtual void NlstAsync();
    // Send LocalFileName from ResumeAt on with STOR or APPE HostFileName.
    virtual void StorAsync();
    virtual void AppeAsync();
    // REST with the local file's size as offset (or ResumeAt as set, see ftpNoAutoResumeAt and the
    // put requests); without an offset above 0 it sends nothing and succeeds at once.
    virtual void RestAsync();

    // High-level requests: several steps, one OnRequestDone with the request's own code.
    virtual void ConnectAsync();    // open, user, pass
    virtual void ReceiveAsync();    // open, user, pass, cwd, typeset, port, get, quit
    virtual void DirAsync();        // port, dir (LIST)
    virtual void LsAsync();         // port, ls (NLST)
    virtual void GetAsync();        // port, get
    virtual void DirectoryAsync();  // open, user, pass, cwd, port, dir, quit
    virtual void ListAsync();       // open, user, pass, cwd, port, ls, quit
    virtual void SystemAsync();     // open, user, pass, syst, quit
    virtual void FileSizeAsync();   // open, user, pass, cwd, size, quit; SizeResult
    virtual void PutAsync();        // port, put
    virtual void AppendAsync();     // port, append
    virtual void RenameAsync();     // open, user, pass, cwd, renfrom, rento, quit
    virtual void RenAsync();        // renfrom, rento
    virtual void DeleteAsync();     // open, user, pass, cwd, dele, quit
    virtual void MkdirAsync();      // open, user, pass, cwd, mkd, quit
    virtual void RmdirAsync();      // open, user, pass, cwd, rmd, quit
    virtual void DoQuoteAsync();    // open, user, pass, cwd, quote, quit
    virtual void TransmitAsync();   // open, user, pass, cwd, typeset, port, put, quit
    virtual void AppendFileAsync(); // open, user, pass, cwd, typeset, port, append, quit
    virtual void RestGetAsync();    // port, rest, get
    virtual void RestartGetAsync(); // open, user, pass, cwd, typeset, port, rest, get, quit
    virtual void RestPutAsync();    // port, rest, put (ResumeAt set by the caller)
    virtual void RestartPutAsync(); // open, user, pass, cwd, typeset, port, rest, put, quit

    TFtpDisplay OnDisplay;
    TFtpDisplay OnDisplayFile;
    TFtpDisplay OnError;
    TFtpCommand OnCommand;
    TNotifyEvent OnResponse;
    TSessionConnected OnSessionConnected;
    TSessionClosed OnSessionClosed;
    TNotifyEvent OnStateChange;
    TFtpRequestDone OnRequestDone;
    TFtpProgress OnProgress;
    TFtpReadyToTransmit OnReadyToTransmit;
    TBgExceptionEvent OnBgException;

protected:
    virtual void WndProc(win::TMessage& MsgRec);
    virtual void HandleBackGroundException(Exception& E);
    // OnCommand, then the command is shown and sent. A name's byte 255 goes the way the server
    // reads it: the first command of a connection that holds one asks the server first.
    virtual void SendCommand(const QString& Cmd);
    virtual void TriggerDisplay(const QString& Msg);
    virtual void TriggerError(const QString& Msg);
    virtual void TriggerDisplayFile(const QString& Msg);
    virtual void TriggerReadyToTransmit(bool& bCancel);
    // OnProgress with TransferPosition(), after TransferMoved when it moved since the last report;
    // false when the handler asked to abort.
    virtual bool TriggerProgress();
    // The running transfer reached a new position: the server was heard.
    virtual void TransferMoved() {}
    // Where the running transfer stands in the local file: the offset it started at, plus what a
    // download wrote into its file (or showed), or the bytes of an upload that reached the server.
    qint64 TransferPosition() const;
    // Logs "! N bytes received/sent in S seconds (R Bytes/sec)".
    virtual void TransferStats();

    // Starts one command: readiness checks (but for ABOR, STAT and QUIT), the accepted codes (an
    // empty list accepts every reply below 500), then the command. Its reply is awaited in step
    // Awaits: ftpRequestCommand completes the request once the reply has been judged,
    // ftpRequestQuit closes the control connection instead, whose close completes it.
    void ExecAsync(TFtpRequest RqType, const QString& Cmd, const QList<int>& OkResponses,
                   TFtpRequestStep Awaits = ftpRequestCommand);
    // OnError with Msg when assigned, else FtpException.
    void HandleError(const QString& Msg);
    // False (after the error path) when Cmd holds CR, LF or NUL, which would split the command.
    bool CommandAllowed(const QString& Cmd);
    // The one road by which the request's step changes: it logs the change ("hftp.ftp.request").
    void SetStep(TFtpRequestStep Step);
    // Ends the current request's step once: after a step of a high-level request that ended with
    // 0 the next step follows; otherwise the request ends (EndRequest).
    void TriggerRequestDone(win::WORD Error);
    // Ends the request: state Ready, the data connection and the local file closed, the reply
    // before a high-level request's QUIT restored, OnRequestDone posted with Error.
    void EndRequest(win::WORD Error);
    void SetState(TFtpState Value);
    // Gives a socket the client's SOCKS settings for the next connect.
    void ApplySocksSettings(TCustomSocksWSocket& Socket) const;
    // Runs a continuation of a socket event or a lookup. An exception never reaches the socket
    // layer: during the open it fails the open like a failed connect; later it ends the request
    // as a refusal does (OnError text, no OnRequestDone, state Ready).
    void RunContinuation(const std::function<void()>& Body);
    // Ends a failed open: "500 <Text> (Winsock error #<Error>)", completion with Error, the
    // control connection closed, state Ready.
    void ConnectFailed(int Error, const QString& Text);
    // Starts a high-level request made of the steps Fcts.
    void HighLevelAsync(TFtpRequest RqType, std::initializer_list<TFtpFct> Fcts);
    // Ends the running request without OnRequestDone (a refusal or an exception ended it): the
    // steps still to run are dropped, the data connection and the local file closed, state Ready.
    void AbandonRequest();
    // Ends the running request with Code as its error: Text becomes ErrorMessage unless a line of
    // the request was recorded there already; the data connection and the local file are closed
    // and the resume offset cleared.
    void FailRequest(int Code, const QString& Text);
    // Ends the running request because nothing came in time: both connections close (the client
    // is then ready for a new connect) and OnRequestDone follows with 426 and Text as
    // ErrorMessage and LastResponse.
    void TimeOutRequest(const QString& Text);
    // Closes the data socket (listening or connected) without its close reaching the transfer; an
    // upload's connection is reset, so that nothing more of it reaches the server.
    void DropDataConnection();
    void CloseLocalStream();
    // The file-open share flag of ShareMode (fmShareCompat ... fmShareDenyNone).
    unsigned ShareFlags() const;

    TWSocket* FControlSocket = nullptr;
    TWSocket* FDataSocket = nullptr;
    win::HWND FWindowHandle = nullptr;

    TFtpState FState = ftpReady;
    bool FConnected = false; // the control connection came up (gates OnSessionClosed)
    // The running request (or the last one): what was asked, its step and what follows it.
    TFtpRunningRequest FRequest;

    QString FLastResponse;
    int FStatusCode = 0;
    QString FErrorMessage;
    QString FPasvResponse;
    qint64 FSizeResult = 0;
    // The file whose size FSizeResult is, as long as no command since could have changed it.
    QString FSizedFile;
    // The size the caller knows of a file, for its next download.
    qint64 FKnownSize = -1;
    QString FKnownSizeFile;
    QString FDirResult;

    QString FHostName;
    QString FPort = QStringLiteral("ftp");
    QString FProxyPort = QStringLiteral("ftp");
    QString FUserName;
    QString FPassWord;
    QString FHostDirName;
    QString FHostFileName;
    QString FLocalFileName;
    bool FDisplayFileFlag = false;
    char FType = 'I';
    char FConfirmedType = 0; // the type the server last accepted on this connection; 0: none yet
    TFtpShareMode FShareMode = ftpShareExclusive;
    TFtpOptions FOptions = ftpAcceptLF;
    TFtpConnectionType FConnectionType = ftpDirect;
    bool FPassive = false;
    QString FProxyServer;
    QString FSocksServer;
    QString FSocksPort;
    QString FSocksUserCode;
    QString FSocksPassword;

    // The transfer in progress (or the last one), reset when a transfer starts.
    TFtpTransfer FTransfer;
    qint64 FResumeAt = 0;
    // The server connected to the listening data socket before the transfer step was ready for it.
    bool FDataConnectionWaiting = false;
    quint32 FTransferId = 0; // tells a late timer of an earlier transfer from the running one
    std::vector<char> FDataBuffer;

private:
    void ControlSocketDnsLookupDone(win::WORD Error);
    void ControlSocketSessionConnected(win::WORD Error);
    void ControlSocketDataAvailable(win::WORD Error);
    void ControlSocketSessionClosed(win::WORD Error);
    void HandleReplyLine(const TFtpReplyLine& Line);
    // A complete reply came while the request awaited it in step Awaited: the one place that
    // hands each awaited reply to its handler, which sets the step that follows.
    void ReplyCame(TFtpRequestStep Awaited);
    void BannerReceived(int Code);
    // A transfer's command went out and its request has not ended.
    bool TransferRunning() const;
    // ABOR for the running transfer; Then follows once the server has answered for the transfer
    // (if its command went out) and for ABOR.
    void AbortWithAbor(TFtpAfterAbor Then);
    // The reply handler while an aborted transfer's replies and ABOR's come.
    void AborReplied(TFtpRequestStep Awaited);
    // The reply handler of ExecAsync: judges the reply, then completes the request, or after a
    // QUIT closes the control connection.
    void NextExecAsync(TFtpRequestStep Awaited);
    void ContinuationFailed(Exception& E);
    // Ends the running request as a refusal does, with the text of E: no OnRequestDone, OnError
    // (or, without a handler, the background exception path), state Ready.
    void EndWithError(Exception& E);
    // A single command: records its step and starts it.
    void RunCommand(TFtpFct Fct, TFtpRequest RqType, const QString& Cmd, const QList<int>& OkResponses);

    // High-level requests.
    void NextHighLevelAsync();
    // Runs the first step left in the request's Steps; false when none is left.
    bool RunNextStep();
    bool TakeStep(TFtpFct Fct);
    // A get, put or append step resumes only right after a REST the server accepted.
    void KeepResumeOnlyAfterRest(TFtpFct Previous);

    // The one gate of the requests: false, after the error path, while another request runs
    // ("FTP component not ready") or, with NeedConnection, without a connection ("FTP component
    // not connected").
    bool RequestAllowed(bool NeedConnection);

    // Data connections.
    // The passive data connection to the control connection's address, on the port of the 227
    // reply; false when the reply is malformed (the request has then ended with 550).
    bool ConnectPassive();
    // Ends the request with 550 when the passive data connection cannot be made.
    void DataConnectionFailed(const QString& Text);
    // Takes a waiting connection that comes from the server's address; null handle otherwise.
    win::SOCKET AcceptFromServer();
    // Sets the listening data socket's accept handler; a connection that came earlier (some
    // servers connect as soon as PORT is answered) is taken at once.
    void AcceptDataConnection();
    // The listening data socket reports a connection, or the passive one has been made.
    void DataAccept(win::WORD Error);
    void DataConnected(win::WORD Error);
    // The data connection of the running transfer stands: the one Accepted from the listening
    // socket, or (INVALID_SOCKET) the connected passive socket. It gets the handlers of the
    // transfer's direction.
    void TakeDataConnection(win::SOCKET Accepted);
    // Clears the transfer's state for a new transfer in direction Upload.
    void StartTransfer(bool Upload);
    void SetPhase(TFtpTransferPhase Phase);
    // The final reply of the transfer came: it ends once its data connection has closed too.
    void TransferReplied();
    // Ends a transfer once both its final reply and the close of its data connection came.
    void TryToFinish();
    // Judges a download that the server ended well by the sizes known of its file.
    void JudgeReceive();
    // A resumed download whose reply's count could mean either: SIZE tells the whole size, and
    // the download is judged again.
    void AskSizeForJudgement();
    // The reply to that SIZE: the download is judged with the transfer's own reply back.
    void SizeForJudgementReplied();
    // Ends the transfer with the request's result: a download that succeeded takes its name.
    void EndTransfer();
    // Records a failure the client finds itself: Text is ErrorMessage and LastResponse, Code
    // StatusCode and the request's result.
    void SetFailure(int Code, const QString& Text);
    // Ends a transfer whose reply was not the expected one, logging Notice when it is not empty.
    void TransferFailed(const QString& Notice = {});
    // The first reply to a transfer's command, shown: 150 or 125 sets the transfer running (true);
    // any other fails it.
    bool TransferCommandAccepted();
    // Runs Body, which works on the local file of a receive; false when the file failed, which
    // has then stopped the transfer with 426 and the cause ("426 Cannot write to file ...").
    bool WithLocalFile(const std::function<void()>& Body);
    // Stops a receive that cannot succeed: its data connection closes and what it wrote goes
    // (a resumed file keeps it). Once the server's final reply to the command has come (so that
    // the next command reads its own reply), the request ends with Code and Text.
    void StopReceive(int Code, const QString& Text);
    void StoppedReceiveReply();
    // Ends a stopped transfer with the code and text of its stop, not with the server's reply.
    void EndStoppedTransfer();
    // OnProgress before a read or a chunk; false when the transfer is not to go on: the handler
    // asked to abort (the data connection is then closed) or ended the transfer itself.
    bool ProgressGoesOn();

    // Receiving.
    void ReceiveStep(TFtpRequest RqType, const QString& Command);
    void OpenReceiveFile();
    void ReceiveReply1();
    void ReceiveReply2();
    void ReceiveDataAvailable(win::WORD Error);
    void ReceiveDataClosed(win::WORD Error);
    void StoreReceived(const char* Data, int Count);
    void DisplayReceived(const char* Data, int Count);

    // Sending.
    void SendStep(bool Append);
    void SendReply1();
    void SendReply2();
    void SendDataClosed(win::WORD Error);
    void SendNextChunk(win::WORD Error);
    // The end of the file was handed to the socket (at Since, a tick count): the data connection
    // closes (delayed) once the socket's and the system's send queues have drained.
    void CloseWhenSent(std::uint32_t Since);
    // The bytes of the running upload's file that have reached the server: those handed to the
    // data socket, less what its queue and the system still hold unsent or unacknowledged.
    qint64 UploadBytesDelivered() const;
    // While an upload runs, progress comes every quarter second, also when no chunk is read (the
    // system's buffers can hold a whole file) and while the server takes nothing.
    void ScheduleUploadTick();
    // The progress handler asked to stop an upload: the data connection is reset (what the
    // buffers hold never reaches the server), ABOR goes out, and once the server has answered the
    // request ends with 426 "Upload cancelled: <n> bytes reached the server.".
    void CancelUpload();
    // WM_FTP_SENDDATA: the first chunk of an active upload, once both the server's answer and its
    // connection have come (whichever came second posted it).
    void StartSending(win::WPARAM TransferId);
    // The command of a send, "STOR name" or "APPE name".
    QString SendCommandText(bool Append) const;
    // A data socket handler that runs through RunContinuation.
    template <class Method> auto DataHandler(Method M)
    {
        return [this, M](TObject*, win::WORD Error) { RunContinuation([&] { (this->*M)(Error); }); };
    }

    // Shows Command and sends Line, its bytes, with a byte 255 doubled where the server wants it.
    void SendLine(const QString& Command, QByteArray Line);
    // Asks how the server reads byte 255 before Command (whose bytes are Line) goes out.
    void AskHowByte255IsRead(const QString& Command, const QByteArray& Line);
    // The answer came: the command that waited goes out.
    void Byte255Answered();

    TFtpReplyReader FReader;
    // How the server reads a byte 255 in a command, learned once per connection: doubled, as
    // Telnet wants it (proftpd), or as it is (vsftpd, pyftpdlib).
    enum TByte255Reading : unsigned char { b255Unknown, b255Doubled, b255AsItIs };
    TByte255Reading FByte255 = b255Unknown;
    bool FProbing = false; // the question is out
    // The command that waits for the answer, with its bytes; none once the request was given up.
    std::optional<QString> FCommandAfterProbe;
    QByteArray FLineAfterProbe;
    // The ends of requests posted but not handed to OnRequestDone yet, oldest first.
    struct TRequestEnd {
        TFtpRequest Request;
        win::WORD Error;
    };
    std::deque<TRequestEnd> FEndsToDeliver;
};
