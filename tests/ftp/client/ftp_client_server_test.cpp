// The FTP client against real servers: pyftpdlib on 127.0.0.1, directly and through danted.
#include "ftp/ftp_helpers.h"
#include "platform/system/name_encoding.h"
#include "support/dante_fixture.h"
#include "support/ftp_server_fixture.h"
#include "support/qt_printers.h"
#include "support/server_required.h"

#include <QFile>
#include <sys/stat.h>
#include <utility>

// One session against the pyftpdlib instance: greeting, login, PWD, SYST, a folder round trip
// under an awkward name, SIZE of a file written straight into the account's home, then QUIT. Each
// rc.Run starts a request, waits for its end and returns its code: 0 on success, otherwise the
// server's reply code, as the 550 further down shows.
TEST(FtpClientServer, LogsInAndWorksWithFolders)
{
    PyFtpServer* server = PyFtpServer::Instance();
    HFTP_NEED_SERVER(server, PyFtpServer::StartError().toStdString());
    // The account's home is a local directory, so the test writes data.bin there directly and
    // later checks the disk with stat.
    const FtpAccount account = server->AddUser();
    QFile file(account.home + "/data.bin");
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // 12345 bytes give SIZE a known answer to compare with.
    file.write(QByteArray(12345, 'x'));
    file.close();

    RecordingClient rc;
    TFtpClient& client = rc.client;
    ASSERT_EQ(rc.Open(server->Port()), 0);
    // Open returns 0 once the greeting is in, so LastResponse already holds the 220 line.
    EXPECT_TRUE(client.LastResponse().startsWith("220 "));
    ASSERT_TRUE(rc.Login(account.user, account.password));
    EXPECT_EQ(rc.Run([&] { client.PwdAsync(); }), 0);
    // The account's home is its root on the server, so the first PWD reads "/".
    EXPECT_EQ(client.DirResult(), "/");
    EXPECT_EQ(rc.Run([&] { client.SystAsync(); }), 0);
    EXPECT_EQ(client.LastResponse(), "215 UNIX Type: L8");

    // A name with a quote and non-ASCII characters reaches the disk byte for byte, and comes back
    // from the reply with its doubled quote undone.
    const QByteArray rawName = "caf\xc3\xa9 \"dir\"";
    // rawName holds the exact bytes, and DecodeName turns them into the QString the client takes.
    // The stat below uses rawName itself, so it fails unless the client sent those same bytes.
    client.SetHostFileName(DecodeName(rawName));
    EXPECT_EQ(rc.Run([&] { client.MkdAsync(); }), 0);
    EXPECT_EQ(client.DirResult(), "/" + DecodeName(rawName));
    struct stat info {};
    // stat returns 0 only if an entry exists under the raw bytes in the home directory.
    EXPECT_EQ(::stat((account.home.toUtf8() + "/" + rawName).constData(), &info), 0);

    client.SetHostDirName(DecodeName(rawName));
    EXPECT_EQ(rc.Run([&] { client.CwdAsync(); }), 0);
    // (pyftpdlib does not double the quotes in its CWD reply; its PWD reply does.)
    EXPECT_EQ(rc.Run([&] { client.PwdAsync(); }), 0);
    EXPECT_EQ(client.DirResult(), "/" + DecodeName(rawName));
    // CDUP leaves the folder, and DirResult reads "/" again after it.
    EXPECT_EQ(rc.Run([&] { client.CDupAsync(); }), 0);
    EXPECT_EQ(client.DirResult(), "/");
    // RmdAsync takes its name from HostFileName, which still holds the name set before MKD; the
    // failing stat after it shows the folder is gone.
    EXPECT_EQ(rc.Run([&] { client.RmdAsync(); }), 0);
    EXPECT_NE(::stat((account.home.toUtf8() + "/" + rawName).constData(), &info), 0);
    // Removing the same name a second time finds nothing, so the request ends with 550, and
    // ErrorMessage keeps the whole reply line.
    EXPECT_EQ(rc.Run([&] { client.RmdAsync(); }), 550);
    EXPECT_TRUE(client.ErrorMessage().startsWith("550 "));

    // The type is set to binary before SIZE, so the size is asked in image mode.
    EXPECT_EQ(rc.Run([&] { client.TypeBinaryAsync(); }), 0);
    client.SetHostFileName("data.bin");
    EXPECT_EQ(rc.Run([&] { client.SizeAsync(); }), 0);
    EXPECT_EQ(client.SizeResult(), 12345);

    // Clearing the log leaves only QUIT's exchange to compare: the command, the reply, the close
    // of the session, and then the request's end as "done <request number> <code>".
    rc.log.clear();
    EXPECT_EQ(rc.Run([&] { client.QuitAsync(); }), 0);
    EXPECT_EQ(rc.log, (QStringList{"> QUIT", "< 221 Goodbye.", "session closed 0", "done 15 0"}));
    // QUIT leaves the client disconnected.
    EXPECT_FALSE(client.Connected());
}

// A request started right after another ended runs, whether the end's own handler starts it or an
// event that was already waiting in the queue (a key, a drop) when the end was posted; either way
// the end is handled first, with its own request's code.
TEST(FtpClientServer, ARequestStartedRightAfterAnotherEndsRunsAfterThatEnd)
{
    PyFtpServer* server = PyFtpServer::Instance();
    HFTP_NEED_SERVER(server, PyFtpServer::StartError().toStdString());
    // Each way of starting SYST runs with a new account and a new client, so one pass cannot leave
    // state for the other.
    for (const bool fromHandler : {true, false}) {
        SCOPED_TRACE(fromHandler ? "from the end's handler" : "from an event queued before the end");
        const FtpAccount account = server->AddUser();
        RecordingClient rc;
        TFtpClient& client = rc.client;
        QStringList errors;
        // Any error text, such as a refusal to start SYST, is collected and fails the check after
        // the wait.
        client.OnError = [&](TObject*, QString& Msg) { errors << Msg; };
        ASSERT_EQ(rc.Open(server->Port()), 0);
        ASSERT_TRUE(rc.Login(account.user, account.password));
        // The recorder's handler is kept and called first, so rc.done and rc.log still fill while
        // the test adds its own step.
        const TFtpRequestDone record = client.OnRequestDone;
        client.OnRequestDone = [&](TObject* Sender, TFtpRequest Rq, win::WORD Error) {
            record(Sender, Rq, Error);
            if (fromHandler && Rq == ftpPwdAsync)
                client.SystAsync();
        };
        // With fromHandler, queued starts true and the state handler posts nothing. Otherwise
        // std::exchange lets it post SYST once, at the first change to ftpReady after PWD was
        // started, and never again.
        bool queued = fromHandler;
        client.OnStateChange = [&](TObject*) {
            if (client.State() == ftpReady && !std::exchange(queued, true))
                QMetaObject::invokeMethod(&client, [&] { client.SystAsync(); }, Qt::QueuedConnection);
        };
        rc.done.clear();
        rc.log.clear();
        client.PwdAsync();
        // Two ends are expected, PWD's and SYST's; the log goes into the failure message.
        ASSERT_TRUE(pumpUntil([&] { return rc.done.size() == 2; })) << rc.log.join('\n').toStdString();
        EXPECT_TRUE(errors.isEmpty()) << errors.join('\n').toStdString();
        QStringList ends;
        for (const auto& [request, error] : rc.done)
            ends << QStringLiteral("%1 %2").arg(FtpRequestName(request)).arg(error);
        EXPECT_EQ(ends, (QStringList{FtpRequestName(ftpPwdAsync) + " 0", FtpRequestName(ftpSystAsync) + " 0"}));
        // PWD's "done" line must come before SYST's command in the log, that is, PWD's end was
        // handled before SYST went out.
        EXPECT_LT(rc.log.indexOf(QStringLiteral("done %1 0").arg(ftpPwdAsync)), rc.log.indexOf("> SYST"))
            << rc.log.join('\n').toStdString();
        // The last reply is SYST's, so the second request really reached the server.
        EXPECT_EQ(client.LastResponse(), "215 UNIX Type: L8");
    }
}

TEST(FtpClientServer, AWrongPasswordGives530AndALongBannerLogsIn)
{
    PyFtpServer* server = PyFtpServer::Instance();
    HFTP_NEED_SERVER(server, PyFtpServer::StartError().toStdString());
    const FtpAccount account = server->AddUser();
    // pyftpdlib sends a long greeting as "220-<text>" followed by "220 ".
    const QString banner(90, u'b');
    // The banner is set before the client connects because the server sends it as the greeting.
    server->SetBanner(banner);
    RecordingClient rc;
    ASSERT_EQ(rc.Open(server->Port()), 0);
    // The banner is set back once the greeting has been read, since the server from Instance()
    // serves the other tests too.
    server->SetBanner("Ready.");
    EXPECT_TRUE(rc.log.contains("< 220-" + banner));
    rc.client.SetUserName(account.user);
    rc.client.SetPassWord("wrong");
    // USER still ends with 0; only PASS gets the refusal.
    EXPECT_EQ(rc.Run([&] { rc.client.UserAsync(); }), 0);
    EXPECT_EQ(rc.Run([&] { rc.client.PassAsync(); }), 530);
    EXPECT_TRUE(rc.client.ErrorMessage().startsWith("530 "));
    // The session is dropped with an abort, since no login was made to quit from.
    rc.client.AbortAsync();
}

TEST(FtpClientServer, ReachesTheServerThroughDanted)
{
    PyFtpServer* server = PyFtpServer::Instance();
    HFTP_NEED_SERVER(server, PyFtpServer::StartError().toStdString());
    // Each case pairs a danted authentication method with the client's SOCKS type and password. It
    // also gives the code Open must end with and the SOCKS authentication states the control
    // socket must report, in order.
    struct Case {
        const char* what;
        DanteServer::Method method;
        TFtpConnectionType type;
        QString password;
        int error;
        QList<int> authStates;
    } cases[] = {
        {"SOCKS 5", DanteServer::NoAuthentication, ftpSocks5, "", 0, {}},
        {"SOCKS 5 with a password",
         DanteServer::UserPassword,
         ftpSocks5,
         DanteServer::Password(),
         0,
         {socksAuthStart, socksAuthSuccess}},
        {"SOCKS 5 with a wrong password",
         DanteServer::UserPassword,
         ftpSocks5,
         "wrong",
         20015,
         {socksAuthStart}},
        {"SOCKS 4", DanteServer::NoAuthentication, ftpSocks4, "", 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each method gets its own danted from Instance(c.method), guarded the same way as the FTP
        // server.
        DanteServer* dante = DanteServer::Instance(c.method);
        HFTP_NEED_SERVER(dante, DanteServer::StartError().toStdString());
        const FtpAccount account = server->AddUser();
        RecordingClient rc;
        TFtpClient& client = rc.client;
        client.SetConnectionType(c.type);
        client.SetSocksServer("127.0.0.1");
        client.SetSocksPort(QString::number(dante->Port()));
        // The SOCKS user is given only with a password, so the cases without a password send
        // neither.
        client.SetSocksUserCode(c.password.isEmpty() ? QString() : DanteServer::User());
        client.SetSocksPassword(c.password);
        QList<int> authStates;
        client.ControlSocket()->OnSocksAuthState = [&](TObject*, TSocksAuthState S) { authStates << S; };
        QString peerPort;
        // The peer port is read when the control socket reaches wsConnected, which shows where the
        // client itself connected.
        client.ControlSocket()->OnChangeState = [&](TObject*, TSocketState, TSocketState New) {
            if (New == wsConnected)
                peerPort = client.ControlSocket()->PeerPort();
        };
        EXPECT_EQ(rc.Open(server->Port()), c.error);
        EXPECT_EQ(authStates, c.authStates);
        // The connection went to danted, which connected on to the FTP server.
        EXPECT_EQ(peerPort, QString::number(dante->Port()));
        // A failed SOCKS login leaves LastResponse as a 500 text that carries the case's code.
        // There is no session to log into, so the case stops there.
        if (c.error != 0) {
            EXPECT_EQ(client.LastResponse(),
                      QStringLiteral("500 Not a WinSock error (Winsock error #%1)").arg(c.error));
            continue;
        }
        EXPECT_TRUE(client.LastResponse().startsWith("220 "));
        ASSERT_TRUE(rc.Login(account.user, account.password));
        EXPECT_EQ(rc.Run([&] { client.PwdAsync(); }), 0);
        EXPECT_EQ(client.DirResult(), "/");
        EXPECT_EQ(rc.Run([&] { client.QuitAsync(); }), 0);
    }
}
