// The request wrappers and their runner.
#include "ftp/client/ftp_request_wrappers.h"

#include "ftp/socket/winsock_library.h"
#include "platform/rtl/events.h"
#include "platform/rtl/string_list.h"
#include "platform/system/files.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/screen.h"
#include "routines/path_routines.h"

namespace {

// The screen cursor: one value, not a stack, so that however many requests showed the hourglass,
// the end of a request shows the default again.
void ShowHourglass()
{
    Screen().SetCursor(crHourGlass);
}

void RestoreDefaultCursor()
{
    Screen().SetCursor(crDefault);
}

// Wrappers other than FtpAbort start their request as "None".
void Execute(TFtpClient2& Client, void (TCustomFtpCli::*Request)())
{
    // Wrappers pass ftpNone, so the request timer is always armed and an error text names the
    // request "None". The lambda captures by reference, which holds because ExecuteFtpRequest runs
    // it before returning.
    ExecuteFtpRequest(Client, ftpNone, [&] { (Client.*Request)(); });
}

} // namespace

QString TransferTypeText(bool Binary)
{
    return Binary ? QStringLiteral("TypeSet to Binary") : QStringLiteral("TypeSet to ASCII");
}

// Request only starts the request and returns. Its result arrives later through the client's
// events, so the only failure handled here is an exception thrown while starting.
void ExecuteFtpRequest(TFtpClient2& Client, TFtpRequest RqType, const std::function<void()>& Request)
{
    // The end of the request before is handled first: its handler stops the request timer.
    Client.DeliverRequestEnds();
    Fire(Client.OnResetProgressCounters);
    // Timeout is in seconds and the timer in milliseconds: a Timeout of 30 gives an interval of
    // 30000.
    Client.RequestTimer()->SetInterval(unsigned(Client.Timeout()) * 1000);
    // Every request but an abort runs under the timer. FtpAbort also switches it off again after
    // its request returns.
    Client.RequestTimer()->SetEnabled(RqType != ftpRqAbort);
    try {
        // An exception thrown here is the only thing caught. Anything the request's handlers do
        // afterwards runs outside this try.
        Request();
    } catch (...) {
        // The request never started, so no request-done will end the hourglass.
        RestoreDefaultCursor();
        // The caught exception is handed on as an Exception, whose Message goes into the text.
        WithCaughtException([&](Exception& E) {
            // For a wrapper the text reads "Unable to execute request: None. <message>.
            // LastResponse: <last reply>"; for FtpAbort it names "RqAbort".
            QString Text = QStringLiteral("Unable to execute request: %1. %2. LastResponse: %3")
                               .arg(FtpRequestName(RqType), E.Message, Client.LastResponse());
            // An assigned OnError takes the text in place of the dialog, so no modal window
            // appears.
            if (Client.OnError)
                Fire(Client.OnError, &Client, Text);
            else
                MessageDlg(Text, mtWarning, {mbOK});
        });
    }
}

void FtpConnect(TFtpClient2& Client)
{
    // The hourglass stays up after this returns. It goes back to the default only when the request
    // fails to start, or through whatever ends the request.
    ShowHourglass();
    Client.TriggerDisplayStatusEx(QStringLiteral("Connecting to %1...").arg(Client.HostName()));
    // Both tags are cleared before the request starts, so no follow-up from an earlier session is
    // left in them.
    Client.SetTag2(0);
    Client.Tag = 0;
    Execute(Client, &TCustomFtpCli::ConnectAsync);
}

void FtpSendUser(TFtpClient2& Client)
{
    Client.TriggerDisplayStatusEx(QStringLiteral("Logging in user \"%1\"...").arg(Client.UserName()));
    Client.SetTag2(0);
    Execute(Client, &TCustomFtpCli::UserAsync);
    // Here Tag is cleared only after the request has started, whereas FtpConnect clears it first.
    // The same holds for FtpSendPassword.
    Client.Tag = 0;
}

void FtpSendPassword(TFtpClient2& Client)
{
    // The status text never carries the password itself.
    Client.TriggerDisplayStatusEx(QStringLiteral("Sending password (hidden)"));
    Client.SetTag2(0);
    Execute(Client, &TCustomFtpCli::PassAsync);
    Client.Tag = 0;
}

void FtpDisconnect(TFtpClient2& Client)
{
    Client.TriggerDisplayStatusEx(QStringLiteral("Disconnecting from %1...").arg(Client.HostName()));
    Execute(Client, &TCustomFtpCli::QuitAsync);
}

void FtpAbort(TFtpClient2& Client)
{
    // ftpRqAbort keeps the request timer off and makes an error text name "RqAbort".
    ExecuteFtpRequest(Client, ftpRqAbort, [&] { Client.AbortAsync(); });
    // After the abort request returns, the timer is off and holds the plain Timeout interval
    // again, whatever the abort's own handling left in it.
    Client.RequestTimer()->SetEnabled(false);
    Client.RequestTimer()->SetInterval(unsigned(Client.Timeout()) * 1000);
    Client.SetTag2(0);
    // The aborted request's names are cleared, so none of them stands for a later request until a
    // wrapper sets it again.
    Client.SetHostFileName(QString());
    Client.SetHostDirName(QString());
    Client.SetLocalFileName(QString());
    // The abort posts no request-done of its own, so the cursor is restored here and not by an end
    // handler.
    RestoreDefaultCursor();
}

void FtpGetDirListing(TFtpClient2& Client, const QString& Remote, const QString& LocalFile)
{
    ShowHourglass();
    Client.TriggerDisplayStatusEx(QStringLiteral("Retrieving directory listing..."));
    // An empty LocalFile sends the listing to "FTP.tmp" in the program folder; a given LocalFile
    // is used as it stands.
    const QString Listing = LocalFile.isEmpty() ? GetAppFolder(false) + QStringLiteral("FTP.tmp") : LocalFile;
    // Deleting first means that a listing which fails leaves no file from an earlier listing
    // behind.
    DeleteFile(Listing);
    Client.SetHostFileName(Remote);
    Client.SetLocalFileName(Listing);
    // The folder name is cleared because the listing's target is Remote, carried in HostFileName.
    Client.SetHostDirName(QString());
    Execute(Client, &TCustomFtpCli::DirAsync);
}

void FtpMakeDir(TFtpClient2& Client, const QString& Name)
{
    ShowHourglass();
    Client.TriggerDisplayStatusEx(QStringLiteral("Creating new folder '%1'...").arg(Name));
    Client.SetHostFileName(Name);
    Execute(Client, &TCustomFtpCli::MkdAsync);
}

void FtpChangeDir(TFtpClient2& Client, const QString& Name)
{
    // An empty name starts no request and shows no hourglass; only the status line tells of it.
    if (Name.isEmpty()) {
        Client.TriggerDisplayStatusEx(QStringLiteral("* ") +
                                      QStringLiteral("Cannot change folders. Directory name is empty."));
        return;
    }
    Client.TriggerDisplayStatusEx(QStringLiteral("Changing folder to %1...").arg(Name));
    // CWD takes its name from HostDirName, unlike MKD, RMD and DELE, which take HostFileName.
    Client.SetHostDirName(Name);
    Execute(Client, &TCustomFtpCli::CwdAsync);
}

void FtpPrintWorkingDir(TFtpClient2& Client)
{
    // PWD sets no status text and no hourglass.
    Execute(Client, &TCustomFtpCli::PwdAsync);
}

void FtpChangeDirUp(TFtpClient2& Client)
{
    Client.TriggerDisplayStatusEx(QStringLiteral("Changing directory up..."));
    Execute(Client, &TCustomFtpCli::CDupAsync);
}

void FtpRemoveDir(TFtpClient2& Client, const QString& Name)
{
    Client.TriggerDisplayStatusEx(QStringLiteral("Deleting directory '%1'...").arg(Name));
    QString Folder = Name;
    // For example, "pub/old/" becomes "pub/old" before it goes to the client.
    RemoveTrailingSlash(Folder);
    Client.SetHostFileName(Folder);
    Execute(Client, &TCustomFtpCli::RmdAsync);
}

void FtpDeleteFile(TFtpClient2& Client, const QString& Name)
{
    Client.TriggerDisplayStatusEx(QStringLiteral("Deleting '%1'...").arg(Name));
    Client.SetHostFileName(Name);
    Execute(Client, &TCustomFtpCli::DeleAsync);
}

void FtpSystem(TFtpClient2& Client)
{
    Execute(Client, &TCustomFtpCli::SystAsync);
}

void FtpRename(TFtpClient2& Client, const QString& NewName, const QString& OldName)
{
    // The status shows only ExtractRemoteName of each path, while the client is given the full
    // paths.
    Client.TriggerDisplayStatusEx(QStringLiteral("Renaming '%1' to '%2'...")
                                      .arg(ExtractRemoteName(OldName), ExtractRemoteName(NewName)));
    Client.SetHostFileName(OldName);
    // LocalFileName carries the rename's new name; no local file is involved.
    Client.SetLocalFileName(NewName);
    Execute(Client, &TCustomFtpCli::RenAsync);
}

void FtpSetTransferType(TFtpClient2& Client, bool Binary, int FollowUp)
{
    Client.TriggerDisplayStatusEx(TransferTypeText(Binary));
    // A FollowUp of -1 leaves Tag as it is. Transfers pass their request code here, for example
    // ftpPutAsync, which is 17.
    if (FollowUp != -1)
        Client.Tag = FollowUp;
    Execute(Client, Binary ? &TCustomFtpCli::TypeBinaryAsync : &TCustomFtpCli::TypeAsciiAsync);
}

namespace {

// Starts Request when the server already has the wanted type, otherwise only the TYPE command
// with FollowUp in Tag. The first transfer of a session always sets the type: the server's default
// need not match the client's flag, and a binary file sent as ASCII arrives altered.
void FtpTransfer(TFtpClient2& Client, const QString& LocalFile, const QString& RemoteName, bool Binary,
                 const QString& Title, const QString& Verb, void (TCustomFtpCli::*Request)(),
                 TFtpRequest FollowUp)
{
    // The names are set before either branch, so they are already in place when the caller starts
    // the transfer again after the TYPE reply.
    Client.SetHostFileName(RemoteName);
    Client.SetLocalFileName(LocalFile);
    Client.TriggerDisplayStatusEx(QStringLiteral("%1 %2 %3...").arg(Title, Verb, RemoteName));
    if (Binary == Client.Binary() && Client.TypeConfirmed())
        Execute(Client, Request);
    else
        FtpSetTransferType(Client, Binary, FollowUp);
}

} // namespace

void FtpUpload(TFtpClient2& Client, const QString& LocalFile, const QString& RemoteName, bool Binary)
{
    FtpTransfer(Client, LocalFile, RemoteName, Binary, QStringLiteral("File Upload"),
                QStringLiteral("Transmitting"), &TCustomFtpCli::PutAsync, ftpPutAsync);
}

void FtpDownload(TFtpClient2& Client, const QString& LocalFile, const QString& RemoteName, bool Binary,
                 qint64 KnownSize)
{
    // The size belongs to the file the download names.
    Client.SetHostFileName(RemoteName);
    // The default of -1 stands for a size the caller does not know.
    Client.SetKnownFileSize(KnownSize);
    FtpTransfer(Client, LocalFile, RemoteName, Binary, QStringLiteral("File Download"),
                QStringLiteral("Receiving"), &TCustomFtpCli::GetAsync, ftpGetAsync);
}

void FtpSendCommand(TFtpClient2& Client, const QString& Command)
{
    Client.TriggerDisplayStatusEx(QStringLiteral("Sending command %1...").arg(Command));
    // The raw command is carried to QuoteAsync in LocalFileName.
    Client.SetLocalFileName(Command);
    Execute(Client, &TCustomFtpCli::QuoteAsync);
}

void AddWinsockVersion(TStrings& Lines)
{
    const win::WSADATA Data = WinsockInfo();
    // The low byte of wVersion is the major version and the high byte the minor one: 0x0202 gives
    // "Winsock version 2.2".
    Lines.Add(QStringLiteral("Winsock version %1.%2").arg(Data.wVersion & 0xFF).arg(Data.wVersion >> 8));
}
