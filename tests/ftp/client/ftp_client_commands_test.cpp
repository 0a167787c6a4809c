// The single commands of the FTP client against a scripted server: exact command lines, accepted
// and refused replies, reply information, the proxy user line, and the refusals of the error path.
#include "ftp/ftp_helpers.h"
#include "platform/system/name_encoding.h"
#include "support/qt_printers.h"
#include "support/scripted_server.h"

namespace {

// Each case drives one command twice: first against the accepted reply, where Run must give 0,
// then against the refused one, where Run gives the refused reply's three-digit code. Which codes
// count as success depends on the command; CWD, for example, takes 200 but not 350.
struct CommandCase {
    const char* cmd;                        // the line the server must read
    std::function<void(TFtpClient&)> start; // sets the client up and starts the request
    // The request kind the client must report as done after the accepted reply.
    TFtpRequest rq;
    // Sent first; the client must keep this whole line as LastResponse and leave ErrorMessage
    // empty.
    QByteArray accepted;
    // Sent second; the whole line becomes ErrorMessage and its first three digits the status code,
    // so "550 No" yields 550.
    QByteArray refused;
};

// Built once and walked twice, once to script the server and once to drive the client, so both see
// the same order. The order matters: a setter's value stays on the client, and later cases that
// set nothing rely on it.
const QList<CommandCase>& CommandCases()
{
    static const QList<CommandCase> cases = {
        {"USER joe",
         [](TFtpClient& c) {
             // The name stays set, so the next case, which sets none, still sends USER joe and
             // shows that 230 also completes USER.
             c.SetUserName("joe");
             c.UserAsync();
         },
         ftpUserAsync, "331 Password", "530 No"},
        {"USER joe", [](TFtpClient& c) { c.UserAsync(); }, ftpUserAsync, "230 In", "421 Bye"},
        {"PASS pw",
         [](TFtpClient& c) {
             c.SetPassWord("pw");
             c.PassAsync();
         },
         ftpPassAsync, "230 In", "530 Bad"},
        {"CWD /pub",
         [](TFtpClient& c) {
             // Kept for the next case, which sends CWD /pub without setting it.
             c.SetHostDirName("/pub");
             c.CwdAsync();
         },
         ftpCwdAsync, "250 Ok", "550 No"},
        {"CWD /pub", [](TFtpClient& c) { c.CwdAsync(); }, ftpCwdAsync, "200 Ok", "350 Odd"},
        {"SYST", [](TFtpClient& c) { c.SystAsync(); }, ftpSystAsync, "215 UNIX Type: L8", "500 What"},
        {"SIZE a b",
         [](TFtpClient& c) {
             // MKD, RMD, DELE and RNFR below set no name and still send "a b", taken from this
             // host file name.
             c.SetHostFileName("a b");
             c.SizeAsync();
         },
         ftpSizeAsync, "213 12", "550 No"},
        {"MKD a b", [](TFtpClient& c) { c.MkdAsync(); }, ftpMkdAsync, "257 \"/a b\" created", "250 Odd"},
        {"RMD a b", [](TFtpClient& c) { c.RmdAsync(); }, ftpRmdAsync, "250 Gone", "550 No"},
        {"DELE a b", [](TFtpClient& c) { c.DeleAsync(); }, ftpDeleAsync, "250 Gone", "450 Busy"},
        {"RNFR a b", [](TFtpClient& c) { c.RenFromAsync(); }, ftpRenFromAsync, "350 Go on", "550 No"},
        {"RNTO new",
         [](TFtpClient& c) {
             // RNTO takes its new name from the local file name, not the host file name.
             c.SetLocalFileName("new");
             c.RenToAsync();
         },
         ftpRenToAsync, "250 Done", "553 No"},
        {"PWD", [](TFtpClient& c) { c.PwdAsync(); }, ftpPwdAsync, "257 \"/\"", "550 No"},
        {"CDUP", [](TFtpClient& c) { c.CDupAsync(); }, ftpCDupAsync, "250 Up", "200 Odd"},
        {"TYPE I", [](TFtpClient& c) { c.TypeBinaryAsync(); }, ftpTypeSetAsync, "200 Binary", "504 No"},
        {"TYPE A", [](TFtpClient& c) { c.TypeAsciiAsync(); }, ftpTypeSetAsync, "200 Ascii", "504 No"},
        {"TYPE A", [](TFtpClient& c) { c.TypeSetAsync(); }, ftpTypeSetAsync, "200 Ascii", "500 No"},
        {"SITE X",
         [](TFtpClient& c) {
             // QuoteAsync sends the local file name as a raw line; the next case reuses it
             // unchanged.
             c.SetLocalFileName("SITE X");
             c.QuoteAsync();
         },
         ftpQuoteAsync, "350 Fine", "450 Busy"},
        {"SITE X", [](TFtpClient& c) { c.QuoteAsync(); }, ftpQuoteAsync, "200 Fine", "500 No"},
    };
    return cases;
}

// A client logged in to nothing: connected to a scripted server past its banner.
struct FakeSession {
    // Everything queued before Start is played in order once the client connects.
    ScriptedServer server;
    RecordingClient rc;

    // Queued first, so the banner goes out before any line a test adds afterwards.
    FakeSession() { server.Send("220 Fake ready\r\n"); }
    ::testing::AssertionResult Open()
    {
        // Started only here, after the test has queued its own script.
        server.Start();
        const int error = rc.Open(server.Port());
        if (error != 0)
            return ::testing::AssertionFailure() << "open gave " << error;
        // Drops the connect exchange, so a test's log comparisons see only its own commands.
        rc.log.clear();
        return ::testing::AssertionSuccess();
    }
};

} // namespace

// Both replies of every case are queued before the client sends anything; a command sent out of
// order fails the server's ExpectLine.
TEST(FtpClientCommands, EachCommandSendsItsLineAndJudgesTheReply)
{
    FakeSession session;
    for (const CommandCase& c : CommandCases()) {
        session.server.ExpectLine(c.cmd).Send(c.accepted + "\r\n");
        session.server.ExpectLine(c.cmd).Send(c.refused + "\r\n");
    }
    session.server.AwaitClose();
    ASSERT_TRUE(session.Open());
    TFtpClient& client = session.rc.client;
    for (const CommandCase& c : CommandCases()) {
        SCOPED_TRACE(c.cmd);
        EXPECT_EQ(session.rc.Run([&] { c.start(client); }), 0);
        // The first member of the last completion is the request kind.
        EXPECT_EQ(session.rc.done.last().first, c.rq);
        EXPECT_EQ(client.LastResponse(), c.accepted);
        EXPECT_EQ(client.ErrorMessage(), "");
        EXPECT_EQ(client.State(), ftpReady);

        EXPECT_EQ(session.rc.Run([&] { c.start(client); }), c.refused.left(3).toInt());
        EXPECT_EQ(client.ErrorMessage(), c.refused);
        EXPECT_EQ(client.StatusCode(), c.refused.left(3).toInt());
    }
    // Closing without QUIT ends the script's AwaitClose, after which Finished turns true.
    client.AbortAsync();
    ASSERT_TRUE(pumpUntil([&] { return session.server.Finished(); }));
    // An empty Failure means every expected line came, in order.
    EXPECT_EQ(session.server.Failure(), "");
}

TEST(FtpClientCommands, TheTypeCountsAsSetOnlyOnceTheServerAcceptedItOnThisConnection)
{
    FakeSession first;
    // The same command twice: a refusal must not mark the type set, the acceptance that follows
    // must.
    first.server.ExpectLine("TYPE I").Send("504 No\r\n").ExpectLine("TYPE I").Send("200 Binary\r\n");
    first.server.ExpectLine("QUIT").Send("221 Bye\r\n").AwaitClose();
    ASSERT_TRUE(first.Open());
    TFtpClient& client = first.rc.client;
    // A new client already wants binary, yet nothing has been confirmed.
    EXPECT_TRUE(client.Binary());
    EXPECT_FALSE(client.TypeConfirmed()) << "a new session has the server's default type";
    EXPECT_EQ(first.rc.Run([&] { client.TypeBinaryAsync(); }), 504);
    EXPECT_FALSE(client.TypeConfirmed());
    EXPECT_EQ(first.rc.Run([&] { client.TypeBinaryAsync(); }), 0);
    EXPECT_TRUE(client.TypeConfirmed());
    // Any change of the wanted type drops the confirmation, and setting it back does not restore
    // it.
    client.SetBinary(false);
    EXPECT_FALSE(client.TypeConfirmed());
    client.SetBinary(true);
    EXPECT_EQ(first.rc.Run([&] { client.QuitAsync(); }), 0);
    ASSERT_TRUE(pumpUntil([&] { return first.server.Finished(); }));

    ScriptedServer second;
    second.Send("220 Again\r\n").AwaitClose();
    second.Start();
    // The same client on a new connection: Binary did not change, but the confirmation must not
    // carry over.
    EXPECT_EQ(first.rc.Open(second.Port()), 0);
    EXPECT_FALSE(client.TypeConfirmed()) << "the next connection starts over";
    client.AbortAsync();
    ASSERT_TRUE(pumpUntil([&] { return second.Finished(); }));
    EXPECT_EQ(first.server.Failure(), "");
    EXPECT_EQ(second.Failure(), "");
}

// A byte 255 (Telnet's IAC) in a name: the first command of a connection that holds one asks the
// server whether it reads Telnet commands, with a NOOP that has one inside. One that does
// (proftpd) gets the byte doubled and sends it alone in its replies, where the byte after it is
// part of the name; one that does not (vsftpd, pyftpdlib) gets it as it is, and vsftpd doubles it
// in its replies. Each connection asks once.
TEST(FtpClientCommands, AByte255GoesTheWayTheServerReadsIt)
{
    // The NOOP with a Telnet command inside, which the log renders as [IAC WONT ECHO].
    const QByteArray probe = "NO\xff\xfc\x01OP";
    // A folder name holding a byte 255, which each server kind must get in its own form.
    const QByteArray folder = "ffdir-\xff\xfe-d";
    struct Case {
        const char* what;
        QByteArray answer; // to the probe
        QByteArray cwd, pwdReply, dele;
    } cases[] = {
        {"a server that reads Telnet", "\xff\xfe\x01" "200 NOOP command successful", "CWD ffdir-\xff\xff\xfe-d",
         "257 \"/ffdir-\xff\xfe-d\" is the current directory", "DELE x\xff\xff"},
        {"a server that reads bytes as they are", "500 Unknown command.", "CWD ffdir-\xff\xfe-d",
         "257 \"/ffdir-\xff\xff\xfe-d\" is the current directory", "DELE x\xff"},
    };
    ScriptedServer server;
    for (const Case& c : cases) {
        // Every case after the first needs its own connection, so the server accepts again.
        if (&c != cases)
            server.Accept();
        // The probe comes right after the banner, before the first command that holds the byte.
        server.Send("220 Fake ready\r\n").ExpectLine(probe).Send(c.answer + "\r\n");
        server.ExpectLine(c.cwd).Send("250 OK\r\n").ExpectLine("PWD").Send(c.pwdReply + "\r\n");
        server.ExpectLine(c.dele).Send("250 Gone\r\n").ExpectLine("QUIT").Send("221 Bye\r\n");
    }
    server.AwaitClose().Start();
    RecordingClient rc;
    TFtpClient& client = rc.client;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(rc.Open(server.Port()), 0);
        // The name goes in decoded; the bytes on the wire come from the probe's answer.
        client.SetHostDirName(DecodeName(folder));
        EXPECT_EQ(rc.Run([&] { client.CwdAsync(); }), 0);
        EXPECT_EQ(rc.Run([&] { client.PwdAsync(); }), 0);
        // Whether the reply doubled the byte or not, the directory must come back as exactly the
        // folder's bytes.
        EXPECT_EQ(EncodeName(client.DirResult()), "/" + folder);
        client.SetHostFileName(DecodeName("x\xff"));
        EXPECT_EQ(rc.Run([&] { client.DeleAsync(); }), 0);
        // Both CWD and DELE hold the byte, but the probe appears once per connection.
        EXPECT_EQ(rc.log.filter("> NO[IAC WONT ECHO]OP").size(), 1) << rc.log.join('\n').toStdString();
        EXPECT_EQ(rc.Run([&] { client.QuitAsync(); }), 0);
        // Cleared so the next connection's count of probes starts at zero.
        rc.log.clear();
    }
    ASSERT_TRUE(pumpUntil([&] { return server.Finished(); }));
    EXPECT_EQ(server.Failure(), "");
}

TEST(FtpClientCommands, MultiLineRepliesCompleteOnceOnTheirLastLine)
{
    FakeSession session;
    // Only a line starting with the reply's own code and a space ends it; an inner line starting
    // with "226 " does not.
    session.server.ExpectLine("PASS pw")
        .Send("230-Welcome\r\n230-Rules:\r\n226 this is text\r\n")
        .Send("230 Logged in\r\n")
        .ExpectLine("PWD")
        .Send("257 \"/\"\r\n")
        .AwaitClose();
    ASSERT_TRUE(session.Open());
    TFtpClient& client = session.rc.client;
    QStringList responses;
    client.OnResponse = [&](TObject*) { responses << client.LastResponse(); };
    client.SetPassWord("pw");
    EXPECT_EQ(session.rc.Run([&] { client.PassAsync(); }), 0);
    // One completion, logged with the last line only.
    EXPECT_EQ(session.rc.log, (QStringList{"> PASS pw", "< 230 Logged in", "done 3 0"}));
    // OnResponse still fires for each line of the reply.
    EXPECT_EQ(responses, (QStringList{"230-Welcome", "230-Rules:", "226 this is text", "230 Logged in"}));
    // The next reply belongs to the next command.
    EXPECT_EQ(session.rc.Run([&] { client.PwdAsync(); }), 0);
    EXPECT_EQ(client.DirResult(), "/");
    client.AbortAsync();
}

// Each reply updates only what it carries: a reply with no quoted name empties DirResult, SIZE
// leaves DirResult at "/a", and SizeResult stays 0 until a SIZE reply and keeps its value through
// the PWD that follows.
TEST(FtpClientCommands, ReplyInformation)
{
    struct Case {
        QByteArray reply;
        std::function<void(TFtpClient&)> start;
        QByteArray cmd;
        QString dir;
        qint64 size;
    } cases[] = {
        {"257 \"/pub\" is current", [](TFtpClient& c) { c.PwdAsync(); }, "PWD", "/pub", 0},
        {"257 \"/say \"\"hi\"\"\" made", [](TFtpClient& c) { c.MkdAsync(); }, "MKD x", "/say \"hi\"", 0},
        {"250 no quote here", [](TFtpClient& c) { c.CwdAsync(); }, "CWD x", "", 0},
        {"250 \"/a\" now", [](TFtpClient& c) { c.CDupAsync(); }, "CDUP", "/a", 0},
        {"213 123456", [](TFtpClient& c) { c.SizeAsync(); }, "SIZE x", "/a", 123456},
        {"213 5000000000", [](TFtpClient& c) { c.SizeAsync(); }, "SIZE x", "/a", 5000000000},
        // Telnet commands before the code, and a 0xFF byte of the name sent as IAC IAC.
        {"\xFF\xFB\x01" "257 \"/a\xFF\xFF\" is current", [](TFtpClient& c) { c.PwdAsync(); }, "PWD",
         DecodeName(QByteArray("/a\xFF")), 5000000000},
    };
    FakeSession session;
    for (const Case& c : cases)
        session.server.ExpectLine(c.cmd).Send(c.reply + "\r\n");
    session.server.AwaitClose();
    ASSERT_TRUE(session.Open());
    TFtpClient& client = session.rc.client;
    // MKD, CWD and SIZE each send "x", from these two names.
    client.SetHostFileName("x");
    client.SetHostDirName("x");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        EXPECT_EQ(session.rc.Run([&] { c.start(client); }), 0);
        EXPECT_EQ(client.DirResult(), c.dir);
        EXPECT_EQ(client.SizeResult(), c.size);
    }
    client.AbortAsync();
}

TEST(FtpClientCommands, PasvReplyIsKeptOnlyInPassiveMode)
{
    FakeSession session;
    const QByteArray pasv = "227 Entering Passive Mode (127,0,0,1,4,1)";
    session.server.ExpectLine("PASV").Send(pasv + "\r\n").ExpectLine("PASV").Send(pasv + "\r\n").AwaitClose();
    ASSERT_TRUE(session.Open());
    TFtpClient& client = session.rc.client;
    client.SetLocalFileName("PASV");
    EXPECT_EQ(session.rc.Run([&] { client.QuoteAsync(); }), 0);
    // In active mode a 227 reply is not kept even when the raw command was PASV.
    EXPECT_EQ(client.PasvResponse(), "");
    client.SetPassive(true);
    EXPECT_EQ(session.rc.Run([&] { client.QuoteAsync(); }), 0);
    EXPECT_EQ(client.PasvResponse(), pasv);
    client.AbortAsync();
}

// A client whose proxy port is the scripted proxy's (the client's own is fixed to "ftp").
struct ProxiedClient : TFtpClient {
    // Writes the proxy port field directly, which the client's own setters leave at "ftp".
    void SetProxyPort(int Port) { FProxyPort = QString::number(Port); }
};

TEST(FtpClientCommands, ProxyUserLineNamesTheServerAndItsPort)
{
    struct Case {
        QString port;
        QByteArray line;
    } cases[] = {
        {"ftp", "USER joe@ftp.example.test"},
        {"FTP", "USER joe@ftp.example.test"},
        {"21", "USER joe@ftp.example.test"},
        {"2121", "USER joe@ftp.example.test:2121"},
    };
    ScriptedServer proxy;
    proxy.Send("220 Proxy ready\r\n");
    for (const Case& c : cases)
        proxy.ExpectLine(c.line).Send("331 Password\r\n");
    proxy.AwaitClose().Start();

    BasicRecordingClient<ProxiedClient> rc;
    ProxiedClient& client = rc.client;
    client.SetConnectionType(ftpProxy);
    // A proxy connection is passive, and SetPassive(false) does not change that.
    EXPECT_TRUE(client.Passive());
    client.SetPassive(false);
    EXPECT_TRUE(client.Passive()) << "only a direct connection may be active";
    client.SetProxyPort(proxy.Port());
    client.SetProxyServer("127.0.0.1");
    // The server's name is never looked up: the proxy is.
    client.SetHostName("ftp.example.test");
    client.SetUserName("joe");
    ASSERT_EQ(rc.Run([&] { client.OpenAsync(); }), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.port.toStdString());
        // The port may change while connected and affects the next USER line.
        client.SetPort(c.port);
        EXPECT_EQ(rc.Run([&] { client.UserAsync(); }), 0);
    }
    // The connection type cannot change while connected; the call raises this message instead.
    EXPECT_EQ(FtpRaised([&] { client.SetConnectionType(ftpDirect); }), "FTP component connected");
    client.AbortAsync();
    ASSERT_TRUE(pumpUntil([&] { return proxy.Finished(); }));
    EXPECT_EQ(proxy.Failure(), "");
}
