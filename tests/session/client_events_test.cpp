// The client's event handlers: the dialogue in the log with passwords hidden, errors, time-outs,
// the closing of the connection and the once-a-second progress.
#include "recording_local_pane.h"
#include "session_fixture.h"
#include "support/pump.h"
#include "support/recording_ftp_client.h"
#include "support/test_engine.h"
#include "support/tick_count_scope.h"


#include <QLabel>
#include <QProgressBar>

namespace {

// The constructor binds the engine's events, so every call such as Client.OnError or
// Client.OnProgress in a test body reaches the engine under test.
class ClientEvents : public TSessionTest {
protected:
    ClientEvents() { Engine.Events().Bind(); }

    // Delivers the messages posted so far.
    void Deliver()
    {
        // Posts a marker message after everything already posted and pumps until it arrives, so
        // the messages the handlers posted earlier have been handled by then.
        bool marked = false;
        const win::HWND marker = win::AllocateHWnd([&](win::TMessage&) { marked = true; });
        win::PostMessage(marker, win::WM_USER, 0, 0);
        ASSERT_TRUE(pumpUntil([&] { return marked; }));
        win::DeallocateHWnd(marker);
    }

    // Client and Pane are declared before Engine because Engine's initialiser refers to them, and
    // members are built in declaration order.
    TRecordingFtpClient Client;
    TRecordingLocalPane Pane;
    TTestEngine Engine{Client, Window.Listeners, Pane};
};

TEST(HidePassword, CutsThePasswordOfEveryPassCommand)
{
    // The command word keeps its case and a bare "> Pass" gains the marker; "> PASSIVE mode" is
    // hidden while "> passage" is not.
    const std::pair<QString, QString> cases[] = {
        {"> PASS secret", "> PASS (hidden)"},
        {"> pass secret", "> pass (hidden)"},
        {"> Pass", "> Pass (hidden)"},
        {"> USER bob", "> USER bob"},
        {"< 230 Login successful.", "< 230 Login successful."},
        {"> PASSIVE mode", "> PASS (hidden)"},
        {"> passage", "> passage"},
    };
    for (const auto& [line, logged] : cases)
        EXPECT_EQ(HidePassword(line), logged) << line.toStdString();
}

TEST_F(ClientEvents, DisplayNeverLogsThePassword)
{
    QString line = "> PASS s3cret";
    // The line reaches the log already hidden, so the saved file is checked both for the hidden
    // form and for the absence of the secret itself.
    Client.OnDisplay(&Client, line);
    EXPECT_EQ(Engine.Log().Lines(), QStringList{"> PASS (hidden)"});
    Settings().LogSave = true;
    ASSERT_TRUE(Engine.Log().SaveLogFile(false));
    QFile file(TSessionLog::LogFilePath());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray text = file.readAll();
    EXPECT_TRUE(text.contains("> PASS (hidden)"));
    EXPECT_FALSE(text.contains("s3cret"));
}

TEST_F(ClientEvents, ErrorsOfFolderCommandsKeepTheSessionOthersEndIt)
{
    struct Case {
        TFtpRequest request;
        bool ends;
    };
    // A login step that fails with no connection (the client here has none) asks for nothing.
    for (const Case& c : {Case{ftpCwdAsync, false}, Case{ftpTypeSetAsync, false}, Case{ftpOpenAsync, true},
                          Case{ftpQuitAsync, true}, Case{ftpPassAsync, true}}) {
        SCOPED_TRACE(FtpRequestName(c.request).toStdString());
        // The records are cleared on every round, so each case sees only its own log line, panel
        // text and animation change.
        Client.Requests.clear();
        Window.Panels[3].clear();
        Window.Animation.clear();
        Client.SetRequestType(c.request);
        Client.SetStatusCode(550);
        // The text starts with a space, which is the only separator between "(550)" and "No such
        // file" in the expected message.
        QString text = " No such file";
        Client.OnError(&Client, text);
        const QString message =
            "FTP Error: Unable to perform task. '" + FtpRequestName(c.request) + "' StatusCode: (550) No such file";
        // The log gets the message with a "* " prefix, panel 3 gets it bare, and the listing
        // animation is stopped exactly once.
        EXPECT_EQ(Engine.Log().Lines().last(), "* " + message);
        EXPECT_EQ(Window.Panels[3].value(0), message);
        EXPECT_EQ(Window.Animation, std::vector<bool>{false});
        EXPECT_EQ(Client.Requests.contains("AbortAsync"), c.ends);
    }
}

// A download the client refuses to start has no end: the record ends it, and the file it was to
// open is not opened by the end of a later download.
TEST_F(ClientEvents, ADownloadTheClientRefusesOpensNothingLater)
{
    // The callback fails the test if it ever runs, which would mean the refused download still
    // opened its file.
    Engine.Transfers().DownloadFile("/l/a.txt", "a.txt", 3, [](const QString&, const QString&) {
        ADD_FAILURE() << "a download that never started opened";
    });
    ASSERT_TRUE(Engine.Request().OpenDownload);
    Client.SetRequestType(ftpGetAsync);
    QString text = "FTP component not connected";
    Client.OnError(&Client, text);
    // After the error the request returns to Idle, keeps "a.txt" as its last remote name and
    // clears the pending open.
    EXPECT_EQ(Engine.Request().Asked.Step, TSessionRequestStep::Idle);
    EXPECT_EQ(Engine.Request().Last.Remote, "a.txt");
    EXPECT_FALSE(Engine.Request().OpenDownload);
}

TEST_F(ClientEvents, TimeOutNamesWhatTimedOutAndFreesTheSession)
{
    // A queue of two entries is started, so emptying it and ending the recursion show that the
    // time-out freed the session.
    Engine.StartQueue(TSessionStep::Download, {{"/a", false}, {"/b", false}}, true);
    Client.SetRequestType(ftpGetAsync);
    // The timer is switched on first so that the check below can see the time-out turn it off.
    Client.RequestTimer()->SetEnabled(true);
    Client.OnTimeOut()(Client.RequestTimer());
    EXPECT_EQ(Engine.Log().Lines().last(),
              "* GetAsync terminated by application due to a network or server-side timeout. Please try again.");
    EXPECT_FALSE(Client.RequestTimer()->Enabled());
    EXPECT_TRUE(Engine.Job().Queue().empty());
    EXPECT_FALSE(Engine.Job().Recursing());

    // A put that times out is named as an Upload in panel 3, where the log named the get by its
    // request name.
    Client.SetRequestType(ftpPutAsync);
    Client.OnTimeOut()(Client.RequestTimer());
    EXPECT_EQ(Window.Panels[3].last(),
              "Upload terminated by application due to a network or server-side timeout. Please try again.");
}

TEST_F(ClientEvents, ADroppedConnectionEndsTheSessionAndAsksForTheBox)
{
    Client.SetRequestType(ftpNone);
    Client.SetStatusCode(226);
    Engine.RemoteList().FillRemoteList({"-rw-r--r-- 1 u g 10 Jan 01 2024 a.txt"}, false);
    Window.UI.Visible = Window.UI.Stop = Window.UI.Abort = true;
    // The socket error 10054 ends the session, yet the logged message still carries the client's
    // last status code, 226.
    Client.OnSessionClosed(&Client, 10054);
    // The checks below run only after Deliver, which handles whatever the close handler posted.
    Deliver();
    // The transfer window does not outlive the session, nor does a Cancel clicked on it.
    EXPECT_FALSE(Window.UI.Visible || Window.UI.Stop || Window.UI.Abort);
    EXPECT_EQ(Engine.Log().Lines().last(), "* FTP Error: Unable to perform task. 'None' StatusCode: (226) The internet "
                                         "connection has been dropped. Please check your network connection.");
    EXPECT_EQ(Window.Panels[3].last(), "The internet connection has been dropped. Please check your network connection.");
    // The offline box is asked for exactly once, and the socket error is passed on once for its
    // own message.
    EXPECT_EQ(Window.OfflineShown.size(), 1u);
    EXPECT_EQ(Window.UI.SocketErrors, std::vector<int>{10054});
}

// The connect time runs from the server's greeting; a connection closed before any greeting (a
// cancelled connect to a silent server) held no session and logs none.
TEST_F(ClientEvents, OnlyASessionThatOpenedLogsItsConnectTime)
{
    // The tick clock starts at 5000 ms; the greeting comes at 5000 and the close at 8000, so 3000
    // ms is logged as 3 Seconds.
    TTickCountScope clock(5000);
    Client.SetHostName("ftp.example.com");
    Client.OnSessionConnected(&Client, 0);
    clock.Advance(3000);
    Client.OnSessionClosed(&Client, 0);
    EXPECT_TRUE(Engine.Log().Lines().last().startsWith("! Session connect time for ftp.example.com was 3 Seconds at "))
        << Engine.Log().Lines().last().toStdString();
    // The second close, 60 s later, comes with no new greeting, so the count of connect-time lines
    // stays at one.
    clock.Advance(60000);
    Client.OnSessionClosed(&Client, 0);
    EXPECT_EQ(Engine.Log().Lines().filter("Session connect time").size(), 1) << Engine.Log().Lines().join('\n').toStdString();
}

TEST_F(ClientEvents, ProgressUpdatesOnceASecond)
{
    TTickCountScope clock;
    Tree.File("up.bin", QByteArray(1000, 'x'));
    Client.SetRequestType(ftpPutAsync);
    // The local file holds 1000 bytes, which the progress text shows as the total.
    Engine.Asked({TSessionRequestStep::Uploading, "up.bin", Tree.Path("up.bin")});
    // The folder and the remote name join as "/pub/" + "up.bin" in the window's To field.
    Engine.State().CurrentRemoteFolder = "/pub/";
    // The counters are reset so that the first report is shown at once.
    Engine.Events().ResetProgressCounters();
    bool abort = false;
    // Twenty reports 40 ms apart run from 0 to 760 ms, so only the first (10 bytes) reaches panel
    // 3.
    for (int i = 1; i <= 20; ++i) {
        Client.OnProgress(&Client, i * 10, abort);
        clock.Advance(40);
    }
    EXPECT_EQ(Window.Panels[3], QStringList{"Transferred 10 bytes of 1000 bytes"});
    // With 300 ms more the clock stands at 1100 ms, past a second since the first report, so the
    // 500-byte report is shown: 500 of 1000 is 50%.
    clock.Advance(300);
    Client.OnProgress(&Client, 500, abort);
    EXPECT_EQ(Window.Panels[3].last(), "Transferred 500 bytes of 1000 bytes");
    EXPECT_EQ(Window.UI.Percent, 50);
    EXPECT_EQ(Window.UI.PercentCaption, "File Upload");
    EXPECT_EQ(Window.UI.Info.To, "/pub/up.bin");
    EXPECT_TRUE(Window.UI.Visible);
    EXPECT_FALSE(abort);
    // The request timer is the client's, restarted as the transfer moves: the reports leave it.
    EXPECT_FALSE(Client.RequestTimer()->Enabled());
}

// A document saved back names its full path, a queued file its name in the current folder: either
// way the window shows the remote path once.
TEST_F(ClientEvents, TheProgressWindowShowsTheRemotePathOnce)
{
    TTickCountScope clock;
    Tree.File("up.bin", QByteArray(1000, 'x'));
    struct Case {
        TFtpRequest request;
        const char* folder;
        const char* hostName;
        const char* remote;
    };
    // A remote name that starts with "/" is used as it is, while a bare name is joined to the
    // current folder, as in "/pub/" + "up.bin".
    const Case cases[] = {
        {ftpPutAsync, "/", "/index.html", "/index.html"},
        {ftpPutAsync, "/pub/", "/site/index.html", "/site/index.html"},
        {ftpPutAsync, "/pub/", "up.bin", "/pub/up.bin"},
        {ftpGetAsync, "/", "/index.html", "/index.html"},
        {ftpGetAsync, "/pub/", "up.bin", "/pub/up.bin"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.hostName);
        Client.SetRequestType(c.request);
        Engine.Asked({.Step = c.request == ftpGetAsync ? TSessionRequestStep::Downloading : TSessionRequestStep::Uploading,
                      .Remote = c.hostName,
                      .Local = Tree.Path("up.bin"),
                      .Size = 1000});
        Engine.State().CurrentRemoteFolder = c.folder;
        Engine.Events().ResetProgressCounters();
        bool abort = false;
        Client.OnProgress(&Client, 10, abort);
        // An upload shows the remote path in To and a download shows it in From.
        EXPECT_EQ(c.request == ftpPutAsync ? Window.UI.Info.To : Window.UI.Info.From, c.remote);
        // Moving the clock on 2 s puts each case's single report outside the once-a-second limit
        // of the one before it.
        clock.Advance(2000);
    }
}

TEST_F(ClientEvents, AZeroByteFileShowsNoPercentage)
{
    TTickCountScope clock;
    Client.SetRequestType(ftpGetAsync);
    Engine.Asked({.Step = TSessionRequestStep::Downloading, .Remote = "empty", .Local = "/l/empty", .Size = 0});
    Engine.Events().ResetProgressCounters();
    // -2 is set beforehand, so its staying shows that the handler set no percentage for a file of
    // zero bytes.
    Window.UI.Percent = -2;
    bool abort = false;
    Client.OnProgress(&Client, 0, abort);
    EXPECT_EQ(Window.UI.Percent, -2);
    EXPECT_EQ(Window.Panels[3], QStringList{"Transferred 0 bytes of 0 bytes"});
}

TEST_F(ClientEvents, CancelsFromTheProgressWindow)
{
    TTickCountScope clock;
    TRecordingTransferUI& progress = Window.UI;
    Client.SetRequestType(ftpGetAsync);
    Engine.Asked({.Step = TSessionRequestStep::Downloading, .Remote = "a", .Local = "/l/a", .Size = 100});
    Engine.Job().SetRecursing(true);

    // This file only.
    progress.Abort = true;
    progress.Visible = true;
    bool abort = false;
    Client.OnProgress(&Client, 10, abort);
    EXPECT_TRUE(abort);
    EXPECT_FALSE(progress.Abort);
    EXPECT_FALSE(progress.Visible);
    EXPECT_EQ(Window.Panels[3].last(), "File Download cancelled by user");

    // The whole queue, outside a transfer: the waiting state goes.
    Client.SetRequestType(ftpCwdAsync);
    progress.Stop = true;
    Engine.Job().SetRecursing(true);
    // Each pending follow-up is set up here so the checks after the report can see every one of
    // them cleared; the callbacks fail the test if they run.
    Engine.Record().WhenQueueDone([] { ADD_FAILURE() << "a stopped queue's completion ran"; });
    Engine.Job().SetRecursionBase("/base/");
    Engine.Record().SetOpenAfterDownload([](const QString&, const QString&) { ADD_FAILURE() << "a stopped download opened"; });
    Engine.Record().FollowPermissionCommand("old", "-rwx------", "new");
    Engine.Record().ChangeFolderAfterListing("/p/");
    Engine.Connection().ConnectAfterSession("site");
    abort = false;
    Client.OnProgress(&Client, 10, abort);
    EXPECT_FALSE(abort);
    EXPECT_FALSE(progress.Stop);
    EXPECT_FALSE(Engine.Job().Recursing());
    EXPECT_FALSE(Engine.Record().CompletionPending());
    EXPECT_EQ(Engine.Job().RecursionBaseFolder(), "");
    EXPECT_FALSE(Engine.Request().OpenDownload);
    EXPECT_EQ(Engine.Request().AfterListing.Folder, "");
    EXPECT_EQ(Engine.Request().AfterListing.RenameTarget, "");
    EXPECT_EQ(Engine.Request().AfterListing.Entry, "");
    EXPECT_EQ(Engine.Connection().PendingSiteNode(), "");
}

// The window's Cancel raises both of its requests at once; whether it came during a transfer or
// between two requests, the transfer the user starts afterwards runs and shows its window.
TEST_F(ClientEvents, ACancelStopsOnceAndLeavesTheNextTransferRunning)
{
    TTickCountScope clock;
    Engine.Asked({.Step = TSessionRequestStep::Downloading, .Remote = "a", .Local = "/l/a", .Size = 100});
    // Stop and Abort are raised together; the abort flag is set only while a get or put is
    // running, not during a folder change.
    for (const TFtpRequest cancelledDuring : {ftpGetAsync, ftpPutAsync, ftpCwdAsync}) {
        SCOPED_TRACE(FtpRequestName(cancelledDuring).toStdString());
        Client.SetRequestType(cancelledDuring);
        Window.UI.Stop = Window.UI.Abort = true;
        bool abort = false;
        Client.OnProgress(&Client, 10, abort);
        EXPECT_EQ(abort, cancelledDuring != ftpCwdAsync);

        // A fresh get afterwards must neither be aborted nor stay hidden, which shows that neither
        // request was left standing.
        Client.SetRequestType(ftpGetAsync);
        Engine.Events().ResetProgressCounters();
        Window.UI.Visible = false;
        abort = false;
        Client.OnProgress(&Client, 10, abort);
        EXPECT_FALSE(abort);
        EXPECT_TRUE(Window.UI.Visible);
        // Moving the clock on 2 s makes the next round's first report due again.
        clock.Advance(2000);
    }
}

} // namespace
