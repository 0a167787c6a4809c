// The request wrappers with a client that records the requests started instead of sending them,
// the runner's error texts, and the request timer of TFtpClient2.
#include "ftp/client/ftp_request_wrappers.h"
#include "platform/rtl/string_list.h"
#include "platform/system/files.h"
#include "routines/path_routines.h"
#include "platform/ui/screen.h"
#include "support/qt_printers.h"
#include "support/scripted_prompts.h"
#include "ftp/transfer_helpers.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <array>
#include <atomic>
#include <chrono>

namespace {

// Records each request started, with the properties the wrapper set and the timer's state.
struct RecordingClient2 : TFtpClient2 {
    // One line per request started, in the format Record builds.
    QStringList started;
    // When set, each request throws after it has been recorded, which drives the wrappers' error
    // path.
    bool raise = false;

    // Snapshots the request's name, the three names, Tag, Tag2 and the request timer's state and
    // interval at the moment the wrapper starts the request. This shows what the wrapper set
    // before the start.
    void Record(const char* request)
    {
        started << QStringLiteral("%1 host=%2 dir=%3 local=%4 tag=%5 tag2=%6 timer=%7/%8")
                       .arg(QLatin1String(request), HostFileName(), HostDirName(), LocalFileName())
                       .arg(Tag)
                       .arg(Tag2())
                       .arg(RequestTimer()->Enabled() ? "on" : "off")
                       .arg(RequestTimer()->Interval());
        if (raise)
            throw FtpException(QStringLiteral("boom"));
    }
    void ConnectAsync() override { Record("ConnectAsync"); }
    void UserAsync() override { Record("UserAsync"); }
    void PassAsync() override { Record("PassAsync"); }
    void QuitAsync() override { Record("QuitAsync"); }
    void AbortAsync() override { Record("AbortAsync"); }
    void DirAsync() override { Record("DirAsync"); }
    void MkdAsync() override { Record("MkdAsync"); }
    void CwdAsync() override { Record("CwdAsync"); }
    void PwdAsync() override { Record("PwdAsync"); }
    void CDupAsync() override { Record("CDupAsync"); }
    void RmdAsync() override { Record("RmdAsync"); }
    void DeleAsync() override { Record("DeleAsync"); }
    void SystAsync() override { Record("SystAsync"); }
    void RenAsync() override { Record("RenAsync"); }
    // The type requests set Binary first, since their flag is what ServerAcceptedType later
    // confirms.
    void TypeBinaryAsync() override
    {
        SetBinary(true);
        Record("TypeBinaryAsync");
    }
    void TypeAsciiAsync() override
    {
        SetBinary(false);
        Record("TypeAsciiAsync");
    }
    // As after the server accepted the client's current type.
    void ServerAcceptedType() { FConfirmedType = Binary() ? 'I' : 'A'; }
    void PutAsync() override { Record("PutAsync"); }
    void GetAsync() override { Record("GetAsync"); }
    void QuoteAsync() override { Record("QuoteAsync"); }
};

} // namespace

// Each case runs on a new client whose properties all hold known values, so the recorded line
// shows which of them the wrapper changed. The checks cover the first status shown, the one
// request started (or none), one reset of the progress counters per started request, and the
// hourglass.
TEST(FtpRequestWrappers, EachWrapperShowsItsStatusSetsItsPropertiesAndStartsItsRequest)
{
    // The listing file the directory wrapper uses when no local name is given.
    const QString listing = GetAppFolder(false) + "FTP.tmp";
    // In the table, Connect clears Tag and Tag2, RemoveDir drops the trailing slash, and
    // SendCommand carries the command in LocalFileName. Rename takes the new name and then the old
    // one; it puts the old name in HostFileName and the new one in LocalFileName, with only file
    // names in the status. SetTransferType puts its tag in Tag unless it is -1. An empty folder
    // name shows an error status and starts nothing. A transfer whose binary flag differs from the
    // confirmed type starts TYPE instead, with Tag 10 for a download and 17 for an upload.
    struct Case {
        std::function<void(TFtpClient2&)> call;
        QString status; // "" when none is shown
        QString started;
        bool hourglass;
    } cases[] = {
        {[](TFtpClient2& c) { FtpConnect(c); }, "Connecting to ftp.test...",
         "ConnectAsync host=old dir=/old local=/tmp/old tag=0 tag2=0 timer=on/7000", true},
        {[](TFtpClient2& c) { FtpSendUser(c); }, "Logging in user \"joe\"...",
         "UserAsync host=old dir=/old local=/tmp/old tag=5 tag2=0 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpSendPassword(c); }, "Sending password (hidden)",
         "PassAsync host=old dir=/old local=/tmp/old tag=5 tag2=0 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpDisconnect(c); }, "Disconnecting from ftp.test...",
         "QuitAsync host=old dir=/old local=/tmp/old tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpGetDirListing(c, "pub", ""); }, "Retrieving directory listing...",
         "DirAsync host=pub dir= local=" + listing + " tag=5 tag2=6 timer=on/7000", true},
        {[](TFtpClient2& c) { FtpGetDirListing(c, "", "/tmp/list"); }, "Retrieving directory listing...",
         "DirAsync host= dir= local=/tmp/list tag=5 tag2=6 timer=on/7000", true},
        {[](TFtpClient2& c) { FtpMakeDir(c, "new dir"); }, "Creating new folder 'new dir'...",
         "MkdAsync host=new dir dir=/old local=/tmp/old tag=5 tag2=6 timer=on/7000", true},
        {[](TFtpClient2& c) { FtpChangeDir(c, "/pub"); }, "Changing folder to /pub...",
         "CwdAsync host=old dir=/pub local=/tmp/old tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpChangeDir(c, ""); }, "* Cannot change folders. Directory name is empty.", "",
         false},
        {[](TFtpClient2& c) { FtpPrintWorkingDir(c); }, "",
         "PwdAsync host=old dir=/old local=/tmp/old tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpChangeDirUp(c); }, "Changing directory up...",
         "CDupAsync host=old dir=/old local=/tmp/old tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpRemoveDir(c, "/pub/gone/"); }, "Deleting directory '/pub/gone/'...",
         "RmdAsync host=/pub/gone dir=/old local=/tmp/old tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpDeleteFile(c, "a.txt"); }, "Deleting 'a.txt'...",
         "DeleAsync host=a.txt dir=/old local=/tmp/old tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpSystem(c); }, "",
         "SystAsync host=old dir=/old local=/tmp/old tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpRename(c, "/pub/new.txt", "/pub/old.txt"); },
         "Renaming 'old.txt' to 'new.txt'...",
         "RenAsync host=/pub/old.txt dir=/old local=/pub/new.txt tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpSetTransferType(c, false, -1); }, "TypeSet to ASCII",
         "TypeAsciiAsync host=old dir=/old local=/tmp/old tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpSetTransferType(c, true, 10); }, "TypeSet to Binary",
         "TypeBinaryAsync host=old dir=/old local=/tmp/old tag=10 tag2=6 timer=on/7000", false},
        // Remote names are taken as given, a colon included.
        {[](TFtpClient2& c) { FtpUpload(c, "/home/u/12:30.txt", "/logs/12:30.txt", true); },
         "File Upload Transmitting /logs/12:30.txt...",
         "PutAsync host=/logs/12:30.txt dir=/old local=/home/u/12:30.txt tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpDownload(c, "/home/u/a.txt", "/pub/a.txt", true); },
         "File Download Receiving /pub/a.txt...",
         "GetAsync host=/pub/a.txt dir=/old local=/home/u/a.txt tag=5 tag2=6 timer=on/7000", false},
        // Another type first: only TYPE goes out, with the request to resume in Tag.
        {[](TFtpClient2& c) { FtpDownload(c, "/home/u/a.txt", "/pub/a.txt", false); },
         "File Download Receiving /pub/a.txt...",
         "TypeAsciiAsync host=/pub/a.txt dir=/old local=/home/u/a.txt tag=10 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpUpload(c, "/home/u/a.txt", "a.txt", false); },
         "File Upload Transmitting a.txt...",
         "TypeAsciiAsync host=a.txt dir=/old local=/home/u/a.txt tag=17 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpSendCommand(c, "SITE HELP"); }, "Sending command SITE HELP...",
         "QuoteAsync host=old dir=/old local=SITE HELP tag=5 tag2=6 timer=on/7000", false},
        {[](TFtpClient2& c) { FtpAbort(c); }, "",
         "AbortAsync host=old dir=/old local=/tmp/old tag=5 tag2=6 timer=off/7000", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.started.toStdString());
        // The listing is rewritten each case, so the directory case with a name can show that it
        // is deleted before the listing request starts.
        WriteFile(listing, "old listing");
        RecordingClient2 client;
        client.SetHostName("ftp.test");
        client.SetUserName("joe");
        client.SetHostFileName("old");
        client.SetHostDirName("/old");
        client.SetLocalFileName("/tmp/old");
        // Timeout is in seconds, and each recorded start shows the timer on with 7000 ms.
        client.SetTimeout(7);
        // Tag and Tag2 start at 5 and 6, so any change made by a wrapper shows in the record.
        client.Tag = 5;
        client.SetTag2(6);
        // The confirmed type matches the client's current flag, which is binary, so a binary
        // transfer goes out directly and an ASCII one needs TYPE first.
        client.ServerAcceptedType();
        QStringList statuses;
        client.OnFtpDisplayStatusEx = [&](TObject*, QString& Msg) { statuses << Msg; };
        int resets = 0;
        client.OnResetProgressCounters = [&] { ++resets; };
        c.call(client);
        // value(0) gives an empty string when no status was shown, matching the cases with "".
        EXPECT_EQ(statuses.value(0), c.status);
        EXPECT_EQ(client.started, c.started.isEmpty() ? QStringList() : QStringList{c.started});
        EXPECT_EQ(resets, c.started.isEmpty() ? 0 : 1);
        const QCursor* cursor = QGuiApplication::overrideCursor();
        // Only the requests marked hourglass leave the wait cursor set after the wrapper returns.
        EXPECT_EQ(cursor && cursor->shape() == Qt::WaitCursor, c.hourglass);
        if (c.started.startsWith("DirAsync host=pub")) {
            EXPECT_FALSE(FileExists(listing));
        }
        if (c.started.startsWith("AbortAsync")) {
            // Abort also clears the three names, Tag2 and the timer.
            EXPECT_EQ(client.HostFileName() + client.HostDirName() + client.LocalFileName(), "");
            EXPECT_EQ(client.Tag2(), 0);
            EXPECT_FALSE(client.RequestTimer()->Enabled());
        }
        if (c.started.startsWith("UserAsync") || c.started.startsWith("PassAsync")) {
            // The record shows Tag still 5 when USER or PASS starts, yet it reads 0 once the
            // wrapper returns.
            EXPECT_EQ(client.Tag, 0);
        }
        FtpAbort(client); // the default cursor again
    }
    DeleteFile(listing);
}

TEST(FtpRequestWrappers, TheFirstTransferOfASessionSetsTheTypeEvenWhenTheFlagMatches)
{
    // A new client has Binary set but no type confirmed, so the first transfer sends TYPE although
    // the flag already matches. Tag then holds the request to resume: 17 for an upload and 10 for
    // a download.
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        RecordingClient2 client;
        const auto transfer = [&] {
            if (upload)
                FtpUpload(client, "/home/u/a.bin", "a.bin", true);
            else
                FtpDownload(client, "/home/u/a.bin", "a.bin", true);
        };
        ASSERT_TRUE(client.Binary());
        transfer();
        const QString tag = upload ? "17" : "10";
        ASSERT_EQ(client.started.size(), 1);
        EXPECT_TRUE(client.started[0].startsWith("TypeBinaryAsync host=a.bin")) << client.started[0].toStdString();
        EXPECT_TRUE(client.started[0].contains(" tag=" + tag + " ")) << client.started[0].toStdString();
        // The request-done handler calls the wrapper again once the server accepted the type.
        client.ServerAcceptedType();
        // After the confirmation the same call starts the transfer itself.
        transfer();
        ASSERT_EQ(client.started.size(), 2);
        EXPECT_TRUE(client.started[1].startsWith(upload ? "PutAsync" : "GetAsync")) << client.started[1].toStdString();
    }
}

TEST(FtpRequestWrappers, AnExceptionFromTheRequestBecomesAnErrorText)
{
    // With OnError set, the text goes to the handler; without it, a warning box appears and the
    // prompt script clicks OK.
    for (const bool handler : {true, false}) {
        RecordingClient2 client;
        client.raise = true;
        QStringList errors;
        if (handler)
            client.OnError = [&](TObject*, QString& Msg) { errors << Msg; };
        QStringList boxes;
        TScriptedPrompts prompts;
        if (!handler)
            prompts.Then([&](QDialog& Dialog) {
                boxes << Describe(Dialog);
                ButtonOf(Dialog, "OK")->click();
            });
        FtpDeleteFile(client, "a.txt");
        // The request name in the text is None, which FtpRequestName gives for ftpNone. It is
        // followed by the exception's message and by LastResponse, which is empty here.
        const QString text = "Unable to execute request: None. boom. LastResponse: ";
        EXPECT_EQ(errors, handler ? QStringList{text} : QStringList());
        EXPECT_EQ(boxes, handler ? QStringList() : QStringList{"[Warning] " + text});
        // The timer stays enabled after the failure.
        EXPECT_TRUE(client.RequestTimer()->Enabled());
    }
}

TEST(FtpRequestWrappers, AFailedRequestLeavesTheDefaultCursorAndWarnsThroughThePromptService)
{
    RecordingClient2 client;
    client.raise = true;
    TScriptedPrompts prompts;
    // duringBox starts as crHourGlass, so the check fails unless the box handler read the cursor.
    TCursor duringBox = crHourGlass;
    prompts.Then([&](QDialog& Dialog) {
        duringBox = Screen().Cursor();
        ButtonOf(Dialog, "OK")->click();
    });
    // A listing with a name is a request that shows the hourglass, and here it throws at once.
    FtpGetDirListing(client, "pub", QString());
    EXPECT_EQ(prompts.Shown(), 1);
    EXPECT_EQ(duringBox, crDefault); // a box is answered with the arrow
    // The request never started, so no request-done will come to end the hourglass: the failure
    // itself ends it.
    EXPECT_EQ(Screen().Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

TEST(FtpRequestWrappers, NameTablesAndTheWinsockVersion)
{
    // Most names drop the "ftp" prefix, while ftpDirectoryAsync keeps it.
    EXPECT_EQ(FtpRequestName(ftpNone), "None");
    EXPECT_EQ(FtpRequestName(ftpDirectoryAsync), "ftpDirectoryAsync");
    EXPECT_EQ(FtpRequestName(ftpRqAbort), "RqAbort");
    EXPECT_EQ(FtpRequestName(ftpRestartPutAsync), "RestartPutAsync");
    EXPECT_EQ(FtpStateName(ftpBusy), "Busy...");
    EXPECT_EQ(TransferTypeText(false), "TypeSet to ASCII");
    TStringList lines;
    // AddWinsockVersion appends exactly one line.
    AddWinsockVersion(lines);
    EXPECT_EQ(lines.Count(), 1);
    EXPECT_EQ(lines.Strings(0), "Winsock version 1.1");
}

// The size the caller knows goes with the download of that file, also when the type is set
// first, and serves that download only.
TEST(FtpRequestWrappers, ADownloadIsJudgedByTheSizeTheCallerKnows)
{
    // The script sets the type once and then serves two downloads of 1000 bytes each over passive
    // data connections. Each data connection is closed after the data and followed by 226.
    FakeFtp fake;
    fake.control.ExpectLine("TYPE I").Send("200 Binary\r\n");
    for (const QByteArray name : {"half.bin", "other.bin"}) {
        fake.control.ExpectLine("PASV").Send(fake.Pasv227());
        fake.AcceptData();
        fake.control.ExpectLine("RETR " + name).Send("150 Go\r\n");
        fake.SendData(QByteArray(1000, 'h')).CloseData();
        fake.control.Send("226 Transfer complete.\r\n");
    }
    fake.control.AwaitClose();
    fake.control.Start();
    BasicRecordingClient<TFtpClient2> rc;
    TFtpClient2& client = rc.client;
    ASSERT_EQ(rc.Open(fake.control.Port()), 0);
    client.SetPassive(true);
    QTemporaryDir dir;
    // The server's type is not known yet: only TYPE goes out, and the caller starts again.
    ASSERT_EQ(rc.Run([&] { FtpDownload(client, dir.filePath("half.bin"), "half.bin", true, 2000); }), 0);
    // The first call ends with the TYPE request, not a download.
    EXPECT_EQ(rc.done.last().first, ftpTypeSetAsync);
    // The second call sends RETR. The 1000 bytes fall short of the 2000 the caller gave, so the
    // download ends with 426 and the partial file is removed.
    EXPECT_EQ(rc.Run([&] { FtpDownload(client, dir.filePath("half.bin"), "half.bin", true, 2000); }), 426);
    EXPECT_EQ(client.ErrorMessage(), "426 Transfer incomplete: 1000 of 2000 bytes received.");
    EXPECT_FALSE(QFile::exists(dir.filePath("half.bin")));
    // Without a size, the next download takes its 1000 bytes as complete, so the 2000 did not
    // carry over.
    EXPECT_EQ(rc.Run([&] { FtpDownload(client, dir.filePath("other.bin"), "other.bin", true); }), 0);
    EXPECT_EQ(QFileInfo(dir.filePath("other.bin")).size(), 1000);
    client.AbortAsync();
    EXPECT_TRUE(fake.ScriptDone());
}

// Real time, bounded: a silent request times out after Timeout seconds and ends; progress re-arms
// the timer.
TEST(FtpClient2Timer, FiresForASilentRequestAndIsRearmedByProgress)
{
    // Data comes in five pieces, 200 ms apart (paced by a timer on this side), for about as long
    // as the time-out; then nothing until the client's time-out handler has run.
    constexpr int Pieces = 5;
    // One flag per piece; the fake sends a piece only after its flag is set.
    std::array<Flag, Pieces> pace;
    FakeFtp fake;
    // Set by the time-out handler; the fake keeps the data connection open until then.
    Flag timedOut;
    fake.control.ExpectLine("TYPE I").Send("200 Binary\r\n");
    fake.control.ExpectLine("PASV").Send(fake.Pasv227());
    fake.AcceptData();
    fake.control.ExpectLine("RETR f").Send("150 Go\r\n");
    for (int i = 0; i < Pieces; ++i)
        fake.WaitFor(pace[i], "the pace").SendData(QByteArray(100, char('a' + i)));
    fake.WaitFor(timedOut, "the time-out");
    fake.control.AwaitClose();

    fake.control.Start();
    BasicRecordingClient<TFtpClient2> rc;
    TFtpClient2& client = rc.client;
    ASSERT_EQ(rc.Open(fake.control.Port()), 0);
    // Before any request, the timer is off with an interval of 15000 ms.
    EXPECT_FALSE(client.RequestTimer()->Enabled());
    EXPECT_EQ(client.RequestTimer()->Interval(), 15000u);
    client.SetTimeout(1);
    client.SetPassive(true);
    QTemporaryDir dir;
    QList<TObject*> senders;
    qint64 countAtTimeOut = -1;
    // The handler records who fired and how much had come, and turns the timer off so it fires
    // once.
    client.SetOnTimeOut([&](TObject* Sender) {
        senders << Sender;
        countAtTimeOut = client.ByteCount();
        client.RequestTimer()->SetEnabled(false);
        timedOut.Set();
    });
    // TYPE runs first and is confirmed, so the download goes straight to PASV and RETR.
    ASSERT_EQ(rc.Run([&] { client.TypeBinaryAsync(); }), 0);
    rc.done.clear();
    FtpDownload(client, dir.filePath("f"), "f", true);
    // Starting the download armed the timer with Timeout in milliseconds: 1 second gives 1000.
    EXPECT_EQ(client.RequestTimer()->Interval(), 1000u);
    int paced = 0;
    // Every 200 ms the pacer releases the next piece. Five pieces take about one second for 500
    // bytes, and each arrival counts as progress.
    TTimer pacer;
    pacer.SetInterval(200);
    pacer.OnTimer = [&](TObject*) {
        if (paced < Pieces)
            pace[paced++].Set();
    };
    // The wait is bounded at 15 seconds.
    ASSERT_TRUE(pumpUntil([&] { return !rc.done.isEmpty(); }, 15000));
    // The time-out ended the request.
    EXPECT_EQ(rc.done.value(0), (std::pair<TFtpRequest, int>{ftpGetAsync, 426}));
    EXPECT_EQ(client.ErrorMessage(), "426 Timeout: nothing heard from the server for 1 seconds.");
    // The sender is the request timer itself.
    EXPECT_EQ(senders, QList<TObject*>{client.RequestTimer()});
    // All data had come before the request fell silent.
    EXPECT_EQ(countAtTimeOut, Pieces * 100);
    client.AbortAsync();
    EXPECT_TRUE(fake.ScriptDone());
}

// Real time, bounded: whatever stage a request falls silent in, the time-out ends it through
// OnRequestDone, and a new connection works afterwards.
TEST(FtpClient2Timer, ARequestThatFallsSilentAtAnyStageEndsAtTheTimeOut)
{
    // Each case leaves the client waiting at a different stage. The stages are: no reply, a reply
    // with no code, a line cut at a bare CR, a 150 without data, and data without the final reply.
    struct Case {
        const char* what;
        void (*script)(FakeFtp&);
        void (*start)(TFtpClient2&, const QString& local);
        TFtpRequest request;
    } cases[] = {
        {"no reply at all", [](FakeFtp& f) { f.control.ExpectLine("PWD"); },
         [](TFtpClient2& c, const QString&) { FtpPrintWorkingDir(c); }, ftpPwdAsync},
        {"a reply without a code", [](FakeFtp& f) { f.control.ExpectLine("PWD").Send("hello\r\n"); },
         [](TFtpClient2& c, const QString&) { FtpPrintWorkingDir(c); }, ftpPwdAsync},
        {"a reply ending in a bare CR", [](FakeFtp& f) { f.control.ExpectLine("PWD").Send("257 \"/\"\r"); },
         [](TFtpClient2& c, const QString&) { FtpPrintWorkingDir(c); }, ftpPwdAsync},
        {"150, then nothing",
         [](FakeFtp& f) {
             f.Passive();
             f.AcceptData();
             f.control.ExpectLine("RETR f").Send("150 Go\r\n");
         },
         [](TFtpClient2& c, const QString& local) { FtpDownload(c, local, "f", true); }, ftpGetAsync},
        {"the data, then no final reply",
         [](FakeFtp& f) {
             f.Passive();
             f.AcceptData();
             f.control.ExpectLine("RETR f").Send("150 Go\r\n");
             f.SendData("data").CloseData();
         },
         [](TFtpClient2& c, const QString& local) { FtpDownload(c, local, "f", true); }, ftpGetAsync},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        FakeFtp fake;
        fake.control.ExpectLine("TYPE I").Send("200 Binary\r\n");
        c.script(fake);
        // After the time-out's close, the fake accepts one more connection and greets it for the
        // reopen check.
        fake.control.AwaitClose().Accept().Send("220 Again\r\n").AwaitClose();
        fake.control.Start();
        BasicRecordingClient<TFtpClient2> rc;
        TFtpClient2& client = rc.client;
        ASSERT_EQ(rc.Open(fake.control.Port()), 0);
        // TYPE is confirmed first, so the case's PWD or RETR is the first request timed.
        ASSERT_EQ(rc.Run([&] { client.TypeBinaryAsync(); }), 0);
        client.SetTimeout(1);
        client.SetPassive(true);
        int timeOuts = 0;
        // Counting the time-outs shows the handler ran once; it disables the timer so nothing
        // fires afterwards.
        client.SetOnTimeOut([&](TObject*) {
            ++timeOuts;
            client.RequestTimer()->SetEnabled(false);
        });
        rc.done.clear();
        c.start(client, dir.filePath("f"));
        ASSERT_TRUE(pumpUntil([&] { return !rc.done.isEmpty(); }, 10000));
        // Each case ends with exactly one done, code 426, for the request it started.
        EXPECT_EQ(rc.done, (QList<std::pair<TFtpRequest, int>>{{c.request, 426}}));
        EXPECT_EQ(client.ErrorMessage(), "426 Timeout: nothing heard from the server for 1 seconds.");
        EXPECT_EQ(timeOuts, 1);
        // The time-out drops the connection.
        EXPECT_FALSE(client.Connected());
        // A download that did not end leaves no file, whatever came.
        EXPECT_FALSE(QFile::exists(dir.filePath("f")));
        // A new Open on the same client succeeds after the time-out.
        EXPECT_EQ(rc.Open(fake.control.Port()), 0);
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

// Real time, bounded: a transfer whose server stops taking data ends within the configured
// time-out plus a second of the last byte the server took, an upload as a download, whatever the
// system's buffers still hold of the upload; the message names the configured number.
TEST(FtpClient2Timer, ATransferEndsAtTheTimeOutAfterTheLastByteTheServerTook)
{
    using Clock = std::chrono::steady_clock;
    // With 2 seconds, the end must come between 1900 ms and 3000 ms after the server's last take.
    constexpr int TimeoutSeconds = 2;
    for (const bool upload : {true, false}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        QTemporaryDir dir;
        // More than the system's buffers on both sides take.
        WriteFile(dir.filePath("up"), Pattern(12 << 20));
        FakeFtp fake;
        // Holds the steady clock's count at the moment the server last took data. It is atomic
        // because the fake's script writes it and the test reads it.
        std::atomic<Clock::rep> lastTaken{0};
        // stamp returns an empty QString, which the script step takes as success; the other branch
        // returns an error text.
        const auto stamp = [&lastTaken] {
            lastTaken = Clock::now().time_since_epoch().count();
            return QString();
        };
        fake.control.ExpectLine("TYPE I").Send("200 Binary\r\n");
        fake.Passive();
        fake.AcceptData();
        if (upload) {
            // The server reads a part, then nothing more; its system takes what its buffer holds.
            fake.control.ExpectLine("STOR up").Send("150 Send\r\n");
            fake.control.Do([&] {
                // The receive buffer is set to 64 KiB and exactly 1 MiB is read, after which the
                // fake reads no more. The stamp is taken only when the whole MiB came.
                fake.data.SetReceiveBuffer(64 * 1024);
                return fake.data.Read(1 << 20).size() == 1 << 20 ? stamp() : QStringLiteral("the part did not come");
            });
        } else {
            fake.control.ExpectLine("RETR f").Send("150 Go\r\n");
            // 100000 bytes are sent, then the stamp is taken.
            fake.SendData(Pattern(100000));
            fake.control.Do(stamp);
        }
        fake.control.AwaitClose();
        fake.control.Start();
        BasicRecordingClient<TFtpClient2> rc;
        TFtpClient2& client = rc.client;
        ASSERT_EQ(rc.Open(fake.control.Port()), 0);
        ASSERT_EQ(rc.Run([&] { client.TypeBinaryAsync(); }), 0);
        client.SetTimeout(TimeoutSeconds);
        client.SetPassive(true);
        // The handler only turns the timer off, so the request is ended by the client's own
        // time-out handling.
        client.SetOnTimeOut([&](TObject*) { client.RequestTimer()->SetEnabled(false); });
        rc.done.clear();
        if (upload)
            FtpUpload(client, dir.filePath("up"), "up", true);
        else
            FtpDownload(client, dir.filePath("f"), "f", true);
        ASSERT_TRUE(pumpUntil([&] { return !rc.done.isEmpty(); }, 30000));
        // Taken as soon as the done is seen, so the time is measured from the last take.
        const Clock::time_point ended = Clock::now();
        EXPECT_EQ(rc.done.value(0), (std::pair<TFtpRequest, int>{upload ? ftpPutAsync : ftpGetAsync, 426}));
        EXPECT_EQ(client.ErrorMessage(), "426 Timeout: nothing heard from the server for 2 seconds.");
        ASSERT_NE(lastTaken, 0);
        // Rebuilds the stamp as a time point and measures the gap in milliseconds.
        const auto afterLast = std::chrono::duration_cast<std::chrono::milliseconds>(
                                   ended - Clock::time_point(Clock::duration(lastTaken.load())))
                                   .count();
        // The window allows 100 ms early and up to one second late.
        EXPECT_GE(afterLast, TimeoutSeconds * 1000 - 100);
        EXPECT_LE(afterLast, TimeoutSeconds * 1000 + 1000);
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}
