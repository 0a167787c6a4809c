// The session engine against a real server (pyftpdlib on 127.0.0.1) and a scripted one: the login
// and its listing, folder trees downloaded, uploaded and deleted, a queue with a file gone missing,
// a tree whose listing, file and data connection fail, and a listing full of names that try to
// leave the folder.
#include "recording_local_pane.h"
#include "session_fixture.h"
#include "support/file_size_limit.h"
#include "support/ftp_server_fixture.h"
#include "support/pump.h"
#include "support/recording_sound_player.h"
#include "support/scripted_server.h"
#include "support/server_required.h"
#include "support/test_engine.h"
#include "support/vsftpd_write_fixture.h"

#include "ftp/client/ftp_client2.h"
#include "platform/messages/messages.h"
#include "platform/system/name_encoding.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

namespace {

void WriteFile(const QString& Path, const QByteArray& Content)
{
    QDir().mkpath(QFileInfo(Path).absolutePath());
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << Path.toStdString();
    file.write(Content);
}

// Every path below Folder, relative to it, sorted.
QStringList TreeOf(const QString& Folder)
{
    QStringList paths;
    QDirIterator it(Folder, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        paths.append(QDir(Folder).relativeFilePath(it.next()));
    paths.sort();
    return paths;
}

// A file by the bytes of its path.
bool WriteRaw(const QByteArray& Path, const QByteArray& Content)
{
    FILE* file = std::fopen(Path.constData(), "wb");
    const bool written = file && std::fwrite(Content.constData(), 1, size_t(Content.size()), file) == size_t(Content.size());
    return (file && std::fclose(file) == 0) && written;
}

QByteArray ReadRaw(const QByteArray& Path)
{
    QByteArray content;
    if (FILE* file = std::fopen(Path.constData(), "rb")) {
        char buffer[4096];
        for (size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            content.append(buffer, qsizetype(got));
        std::fclose(file);
        return content;
    }
    return "no file";
}

// The reply to PASV that names Port on 127.0.0.1.
QByteArray PasvReply(int Port)
{
    return "227 Entering Passive Mode (127,0,0,1," + QByteArray::number(Port / 256) + "," +
           QByteArray::number(Port % 256) + ")\r\n";
}

// Adds a passive transfer to Server's script: PASV, Command answered with 150, a data connection
// taken on Data (held in Connection) that carries Bytes and ends, and 226.
void ScriptTransfer(ScriptedServer& Server, PeerListener& Data, PeerConnection& Connection, const QByteArray& Command,
                    const QByteArray& Bytes)
{
    Server.ExpectLine("PASV").Send(PasvReply(Data.Port())).ExpectLine(Command).Send("150 Here it comes\r\n");
    Server.Do([&Data, &Connection, Bytes] {
        Connection = Data.Accept();
        if (!Connection.Valid() || !Connection.Write(Bytes))
            return QStringLiteral("no data connection");
        Connection.Close();
        return QString();
    });
    Server.Send("226 Done\r\n");
}

bool SameTrees(const QString& A, const QString& B)
{
    return QProcess::execute(QStringLiteral("diff"), {QStringLiteral("-r"), A, B}) == 0;
}

class SessionServer : public TSessionTest {
protected:
    SessionServer()
    {
        Engine.Events().Bind();
        UseEventSounds();
        Settings().TransferMode = 1;
        Settings().OverwritePrompt = false;
        Tree.Folder("local");
        Pane.Folder = Tree.Path("local");
    }
    ~SessionServer() override
    {
        if (Client.Connected()) {
            Engine.Connection().Disconnect();
            pumpUntil([&] { return !Client.Connected(); });
        }
    }

    QString LastSound() const
    {
        return Player.Played.isEmpty() ? QString() : QFileInfo(Player.Played.last()).completeBaseName();
    }

    // Waits until Condition holds and no request runs, with the end of the last one (posted, and
    // what the engine does on it) handled: the client is ready already before that.
    bool Settled(const std::function<bool()>& Condition)
    {
        return pumpUntil([&] { return Condition() && Client.State() == ftpReady && win::QueuedMessageCount() == 0; },
                         30000);
    }

    // A new user of the server, whose root is Home.
    void AddAccount(PyFtpServer& Server)
    {
        Account = Server.AddUser();
        Home = Account.home;
    }

    // Logs in as that user and waits for the listing of the home folder.
    bool Connect(PyFtpServer& Server) { return Connect(Server.Port(), Account.user, Account.password); }

    bool Connect(int Port, const QString& User, const QString& Password)
    {
        Client.SetHostName(QStringLiteral("127.0.0.1"));
        Client.SetPort(QString::number(Port));
        Client.SetUserName(User);
        Client.SetPassWord(Password);
        Client.SetPassive(true);
        Engine.Connection().SelectSite(QStringLiteral("loopback"));
        Engine.Connection().Connect();
        return Settled([&] { return !Window.TreeFolder.isEmpty(); });
    }

    // Changes into the remote folder Folder and waits for its listing.
    bool ChangeTo(const QString& Folder)
    {
        Window.TreeFolder.clear();
        Engine.Folders().ChangeFolder(Folder);
        return Settled([&] { return !Window.TreeFolder.isEmpty(); });
    }

    void Select(const QStringList& Names)
    {
        for (const QString& name : Names) {
            const int row = Engine.RemoteList().IndexOfCaption(name);
            ASSERT_GT(row, 0) << name.toStdString();
            Engine.RemoteList().SetSelected(row, true);
        }
    }

    bool LogHas(const QString& Line) const { return Engine.Log().Lines().contains(Line); }

    TRecordingSoundPlayer Player;
    TFtpClient2 Client;
    TRecordingLocalPane Pane;
    TTestEngine Engine{Client, Window.Listeners, Pane};
    FtpAccount Account;
    QString Home;
};

// vsftpd: Home is a new folder of its own, the current remote folder once logged in.
#define NEED_VSFTPD_LOGIN()                                                                                  \
    VsftpdWriteServer* vsftpd = VsftpdWriteServer::Instance();                                                         \
    HFTP_NEED_SERVER(vsftpd, VsftpdWriteServer::StartError().toStdString());                                      \
    QString remoteHome;                                                                                      \
    Home = vsftpd->NewFolder(remoteHome)

#define NEED_PYFTPDLIB()                                                                                     \
    PyFtpServer* server = PyFtpServer::Instance();                                                           \
    HFTP_NEED_SERVER(server, PyFtpServer::StartError().toStdString());                                       \
    AddAccount(*server)

TEST_F(SessionServer, LoginShowsTheListingAndTheLogHidesThePassword)
{
    NEED_PYFTPDLIB();
    WriteFile(Home + "/readme.txt", "hello");
    QDir().mkpath(Home + "/docs");
    ASSERT_TRUE(Connect(*server));
    EXPECT_EQ(Engine.State().CurrentRemoteFolder, "/");
    ASSERT_EQ(Engine.RemoteList().Count(), 3);
    EXPECT_EQ(Engine.RemoteList().Row(1).Caption(), "docs");
    EXPECT_EQ(Engine.RemoteList().Row(2).Caption(), "readme.txt");
    EXPECT_EQ(Window.Panels[3].last(), "Current Directory is /");

    Settings().LogSave = true;
    ASSERT_TRUE(Engine.Log().SaveLogFile(false));
    QFile log(TSessionLog::LogFilePath());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray text = log.readAll();
    EXPECT_TRUE(text.contains("> PASS (hidden)")) << text.toStdString();
    EXPECT_FALSE(text.contains(Account.password.toUtf8())) << text.toStdString();
}

// A refused login is asked for again while its connection lasts; a server that turns the client
// away and closes the connection ends the session with its reply, and no prompt asks for a
// password that could never be sent.
TEST_F(SessionServer, ALoginIsAskedForAgainOnlyWhileItsConnectionLasts)
{
    struct Case {
        const char* what;
        std::function<void(ScriptedServer&)> script;
        QStringList prompts;
        const char* logged; // in a line of the log
    } const cases[] = {
        {"a refusing greeting", [](ScriptedServer& S) { S.Send("421 Too many users, try later\r\n").Close(); }, {},
         "* Error: 421 in Request: ConnectAsync. Check your server profile settings and try again. 421 Too many users"},
        {"a 421 for the password",
         [](ScriptedServer& S) {
             S.Send("220 Hi\r\n").ExpectLine("USER bob").Send("331 Password\r\n").ExpectLine("PASS pw");
             S.Send("421 Shutting down\r\n").Close();
         },
         {}, "* Error: 421 in Request: ConnectAsync. Check your server profile settings and try again. 421 Shutting down"},
        {"a wrong password",
         [](ScriptedServer& S) {
             S.Send("220 Hi\r\n").ExpectLine("USER bob").Send("331 Password\r\n").ExpectLine("PASS pw");
             S.Send("530 Login incorrect\r\n").AwaitClose();
         },
         {"Invalid Password", "Re-enter the login password for user 'bob'"}, "ConnectAsync cancelled by user."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScriptedServer server;
        c.script(server);
        server.Start();
        Window.UI.InputsSeen.clear();
        Window.UI.Inputs = {std::nullopt};
        Client.SetHostName("127.0.0.1");
        Client.SetPort(QString::number(server.Port()));
        Client.SetUserName("bob");
        Client.SetPassWord("pw");
        Engine.Connection().Connect();
        ASSERT_TRUE(pumpUntil([&] { return server.Finished() && !Client.Connected() && win::QueuedMessageCount() == 0; },
                              30000));
        EXPECT_EQ(server.Failure(), "");
        EXPECT_EQ(Window.UI.InputsSeen, c.prompts);
        EXPECT_FALSE(Engine.Log().Lines().filter(c.logged).isEmpty()) << Engine.Log().Lines().join('\n').toStdString();
    }
}

TEST_F(SessionServer, RecursiveDownloadCopiesTheTreeAndComesBackToItsBase)
{
    NEED_PYFTPDLIB();
    WriteFile(Home + "/top/a.txt", "a");
    WriteFile(Home + "/top/sub1/b.bin", QByteArray(5000, '\x01'));
    WriteFile(Home + "/top/sub1/deep/c.txt", "c\r\nline\n");
    QDir().mkpath(Home + "/top/sub2");
    WriteFile(Home + "/sibling.txt", "not selected");
    ASSERT_TRUE(Connect(*server));
    Select({"top"});

    ASSERT_TRUE(Engine.Transfers().DownloadSelection(nullptr, true, {}));
    ASSERT_TRUE(Settled([&] { return LastSound() == "completed"; }));
    EXPECT_TRUE(SameTrees(Home + "/top", Tree.Path("local/top")));
    EXPECT_EQ(TreeOf(Tree.Path("local")), (QStringList{"top", "top/a.txt", "top/sub1", "top/sub1/b.bin", "top/sub1/deep",
                                                       "top/sub1/deep/c.txt", "top/sub2"}));
    EXPECT_EQ(Pane.Folder, Tree.Path("local"));
    EXPECT_EQ(Engine.State().CurrentRemoteFolder, "/");
    EXPECT_FALSE(Engine.Job().Recursing());
    EXPECT_EQ(Player.Played.count(Tree.Path("completed.wav")), 1);
}

TEST_F(SessionServer, RecursiveUploadMakesEveryFolderEvenAnEmptyOne)
{
    NEED_PYFTPDLIB();
    WriteFile(Tree.Path("local/up/x.txt"), "x");
    WriteFile(Tree.Path("local/up/nested/y.txt"), "y");
    Tree.Folder("local/up/empty");
    Window.UI.RememberedAnswers = {true};
    ASSERT_TRUE(Connect(*server));
    Pane.Selected = {Tree.Path("local/up")};

    ASSERT_TRUE(Engine.Transfers().UploadSelection(nullptr));
    ASSERT_TRUE(Settled([&] { return LastSound() == "completed" && Engine.RemoteList().IndexOfCaption("up") > 0; }));
    EXPECT_TRUE(SameTrees(Tree.Path("local/up"), Home + "/up"));
    EXPECT_TRUE(QFileInfo(Home + "/up/empty").isDir());
    EXPECT_EQ(Pane.Folder, Tree.Path("local"));
    EXPECT_TRUE(LogHas("> MKD empty"));
}

TEST_F(SessionServer, QueueSkipsAFileDeletedAfterTheListing)
{
    NEED_PYFTPDLIB();
    for (const char* name : {"1.txt", "2.txt", "3.txt"})
        WriteFile(Home + "/" + name, QByteArray("content of ") + name);
    ASSERT_TRUE(Connect(*server));
    ASSERT_TRUE(QFile::remove(Home + "/2.txt"));
    Select({"1.txt", "2.txt", "3.txt"});

    ASSERT_TRUE(Engine.Transfers().DownloadSelection(nullptr, false, {}));
    ASSERT_TRUE(Settled([&] { return Engine.Job().Queue().empty() && LastSound() == "error"; }));
    EXPECT_EQ(TreeOf(Tree.Path("local")), (QStringList{"1.txt", "3.txt"}));
    EXPECT_TRUE(Window.Panels[3].contains("* 550 No such file or directory.")) << Window.Panels[3].join('\n').toStdString();
    // The queue that left a file out is not complete: it says so, and names the file.
    EXPECT_EQ(Window.Panels[3].last(), "* '/2.txt' could not be downloaded: 550 No such file or directory.");
    EXPECT_TRUE(LogHas("*   /2.txt (550 No such file or directory.)")) << Engine.Log().Lines().join('\n').toStdString();
    QFile third(Tree.Path("local/3.txt"));
    ASSERT_TRUE(third.open(QIODevice::ReadOnly));
    EXPECT_EQ(third.readAll(), "content of 3.txt");
}

// "Cancel this transfer" on the first file of a queue, whatever the server answers for the file it
// no longer sends: a 226 before or after the client drops the data connection, or a 426. The
// file is left out and named, and the queue goes on with the next file, which arrives whole.
TEST_F(SessionServer, AFileCancelledAloneLeavesTheQueueGoingWhateverTheServerAnswers)
{
    const struct {
        const char* name;
        bool replyFirst;
        QByteArray reply;
    } cases[] = {
        {"226 before the data connection ends", true, "226 Transfer complete\r\n"},
        {"226 after the data connection ends", false, "226 Transfer complete\r\n"},
        {"426 after the data connection ends", false, "426 Connection closed; transfer aborted\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(Tree.Path("local/b.bin"));
        Window.TreeFolder.clear();
        PeerListener data;
        PeerConnection connection;
        ScriptedServer server;
        const auto transfer = [&](const QByteArray& Command, const QByteArray& Bytes) {
            ScriptTransfer(server, data, connection, Command, Bytes);
        };
        server.Send("220 Fake\r\n").ExpectLine("USER bob").Send("331 Password\r\n").ExpectLine("PASS pw");
        server.Send("230 In\r\n").ExpectLine("PWD").Send("257 \"/\"\r\n").ExpectLine("SYST").Send("215 UNIX\r\n");
        transfer("LIST", "-rw-r--r-- 1 u g 200000 Jan 15 10:30 a.bin\r\n"
                         "-rw-r--r-- 1 u g 3 Jan 15 10:30 b.bin\r\n");
        server.ExpectLine("TYPE I").Send("200 Binary\r\n");
        // The first piece of a.bin arrives, and the client drops the connection at it.
        server.ExpectLine("PASV").Send(PasvReply(data.Port())).ExpectLine("RETR a.bin").Send("150 Here it comes\r\n");
        server.Do([&] {
            connection = data.Accept();
            return connection.Valid() && connection.Write(QByteArray(64 * 1024, 'a')) ? QString()
                                                                                      : QStringLiteral("no data connection");
        });
        const auto dropped = [&] {
            const PeerConnection::Ending end = connection.ReadToEnd(10000);
            connection.Close();
            return end.eof || end.reset ? QString() : QStringLiteral("the client kept the data connection");
        };
        if (c.replyFirst)
            server.Send(c.reply).Do(dropped);
        else
            server.Do(dropped).Send(c.reply);
        transfer("RETR b.bin", "bbb");
        server.ExpectLine("QUIT").Send("221 Bye\r\n").Close();
        server.Start();
        ASSERT_TRUE(Connect(server.Port(), "bob", "pw"));

        const std::vector<TQueueEntry> list = {{"/a.bin", false}, {"/b.bin", false}};
        // The window asked to cancel the running file alone; the first file's first bytes take it.
        Window.UI.Skip = true;
        ASSERT_TRUE(Engine.Transfers().DownloadSelection(&list, true, {}));
        ASSERT_TRUE(Settled([&] { return Engine.Request().Queue == TSessionStep::None; }))
            << server.Failure().toStdString() << Engine.Log().Lines().join('\n').toStdString();
        EXPECT_EQ(Window.Panels[3].last(), "* '/a.bin' could not be downloaded: cancelled by the user");
        EXPECT_TRUE(LogHas("* '/a.bin' is left out: cancelled by the user")) << Engine.Log().Lines().join('\n').toStdString();
        EXPECT_FALSE(Window.UI.Skip);
        EXPECT_EQ(TreeOf(Tree.Path("local")), QStringList{"b.bin"});
        EXPECT_EQ(ReadRaw(QFile::encodeName(Tree.Path("local/b.bin"))), "bbb");
        Engine.Connection().Disconnect();
        ASSERT_TRUE(Settled([&] { return server.Finished() && !Client.Connected(); }));
        EXPECT_EQ(server.Failure(), "");
    }
}

// A server that sends half of each file and then "226 Transfer complete", asked no SIZE and naming
// no count in its 150 reply: the size the listing gave fails the download, selected alone, inside
// a walk through a tree, and as a document to open, in binary and in ASCII mode. The status names
// both sizes, no partial file is left, the local pane is told, and nothing is opened.
TEST_F(SessionServer, ADownloadShorterThanItsListingFailsWhateverStartedIt)
{
    NEED_PYFTPDLIB();
    server->CutDownloads(Account, 50);
    const QByteArray content(200000, 'h');
    WriteFile(Home + "/half.bin", content);
    WriteFile(Home + "/half2.bin", content);
    WriteFile(Home + "/tree/deep.bin", content);
    ASSERT_TRUE(Connect(*server));
    const QString incomplete = "426 Transfer incomplete: 100000 of 200000 bytes received.";
    const auto downloadRow = [&](const QString& Name) {
        const int row = Engine.RemoteList().IndexOfCaption(Name);
        Engine.Listing().SelectRemoteRows({row}, row);
        return Engine.Transfers().DownloadSelection(nullptr, true, {});
    };
    bool opened = false;
    const struct {
        const char* what;
        std::function<bool()> start;
        QString local;  // the file the download wrote
        QString status; // how the last status text starts
    } cases[] = {
        {"a file", [&] { return downloadRow("half.bin"); }, Tree.Path("local/half.bin"), "* " + incomplete},
        {"a file in a tree", [&] { return downloadRow("tree"); }, Tree.Path("local/tree/deep.bin"),
         "* '/tree/deep.bin' could not be downloaded: " + incomplete},
        {"a document",
         [&] {
             Engine.Transfers().DownloadFile(Tree.Path("local/page.bin"), "half.bin",
                                             Engine.RemoteList().GetRemoteFileSize("half.bin"),
                                             [&](const QString&, const QString&) { opened = true; });
             return true;
         },
         Tree.Path("local/page.bin"), "* " + incomplete},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Player.Played.clear();
        Pane.Written.clear();
        ASSERT_TRUE(c.start());
        ASSERT_TRUE(Settled([&] { return Engine.Request().Queue == TSessionStep::None && LastSound() == "error"; }))
            << Engine.Log().Lines().join('\n').toStdString();
        EXPECT_TRUE(Window.Panels[3].last().startsWith(c.status)) << Window.Panels[3].last().toStdString();
        EXPECT_FALSE(QFileInfo::exists(c.local));
        EXPECT_TRUE(Pane.Written.contains(c.local));
        EXPECT_FALSE(Engine.Log().Lines().filter("The incomplete file \"" + c.local + "\" is removed").isEmpty());
    }
    // Two files selected: the one that arrives short ends the queue, and the log names both, the
    // other as never reached, instead of the queue ending quietly.
    Player.Played.clear();
    const int first = Engine.RemoteList().IndexOfCaption("half.bin");
    const int second = Engine.RemoteList().IndexOfCaption("half2.bin");
    Engine.Listing().SelectRemoteRows({first, second}, first);
    ASSERT_TRUE(Engine.Transfers().DownloadSelection(nullptr, true, {}));
    ASSERT_TRUE(Settled([&] { return Engine.Request().Queue == TSessionStep::None && LastSound() == "error"; }))
        << Engine.Log().Lines().join('\n').toStdString();
    EXPECT_TRUE(Window.Panels[3].last().startsWith("* " + incomplete)) << Window.Panels[3].last().toStdString();
    const QStringList log = Engine.Log().Lines();
    const qsizetype told = log.lastIndexOf("* 2 entries could not be downloaded:");
    ASSERT_GE(told, 0) << log.join('\n').toStdString();
    const QStringList named = log.mid(told + 1, 2);
    EXPECT_EQ(named.filter(incomplete).size(), 1) << named.join('\n').toStdString();
    EXPECT_EQ(named.filter("not reached").size(), 1) << named.join('\n').toStdString();

    EXPECT_FALSE(opened);
    EXPECT_EQ(TreeOf(Tree.Path("local")), QStringList{"tree"});

    // In ASCII mode, where what the file holds is compared, the same: no document, no file.
    Settings().TransferMode = 0;
    Player.Played.clear();
    Engine.Transfers().DownloadFile(Tree.Path("local/page.txt"), "half.bin", Engine.RemoteList().GetRemoteFileSize("half.bin"),
                                    [&](const QString&, const QString&) { opened = true; });
    ASSERT_TRUE(Settled([&] { return LastSound() == "error"; })) << Engine.Log().Lines().join('\n').toStdString();
    EXPECT_FALSE(opened);
    EXPECT_TRUE(Window.Panels[3].last().startsWith("* " + incomplete)) << Window.Panels[3].last().toStdString();
    EXPECT_FALSE(QFileInfo::exists(Tree.Path("local/page.txt")));
}

// A local disk that fills during a download (a file-size limit stands in for it): the status
// starts with the cause, not with a reply of the server; a new file's partial copy goes, a file the
// download was to replace keeps its bytes, and the local pane is told to show what is on disk.
TEST_F(SessionServer, ADownloadOntoAFullDiskEndsWithItsCauseAndLeavesTheFolderAsItWas)
{
    NEED_PYFTPDLIB();
    WriteFile(Home + "/big.bin", QByteArray(300000, 'b'));
    ASSERT_TRUE(Connect(*server));
    const QString local = Tree.Path("local/big.bin");
    for (const bool replacing : {false, true}) {
        SCOPED_TRACE(replacing ? "a file replaced" : "a new file");
        if (replacing)
            WriteFile(local, "the old file");
        Player.Played.clear();
        Pane.Written.clear();
        {
            const FileSizeLimit full(64 * 1024);
            const int row = Engine.RemoteList().IndexOfCaption("big.bin");
            Engine.Listing().SelectRemoteRows({row}, row);
            ASSERT_TRUE(Engine.Transfers().DownloadSelection(nullptr, true, {}));
            ASSERT_TRUE(Settled([&] { return Engine.Request().Queue == TSessionStep::None && LastSound() == "error"; }))
                << Engine.Log().Lines().join('\n').toStdString();
        }
        EXPECT_TRUE(Window.Panels[3].last().startsWith("* 426 Cannot write to file \"" + local + "\""))
            << Window.Panels[3].join('\n').toStdString() << Engine.Log().Lines().join('\n').toStdString();
        EXPECT_EQ(ReadRaw(EncodeName(local)), replacing ? "the old file" : "no file");
        EXPECT_EQ(TreeOf(Tree.Path("local")), replacing ? QStringList{"big.bin"} : QStringList{});
        EXPECT_TRUE(Pane.Written.contains(local));
    }
}

// A fake server that fails a listing, a download and a data connection inside a tree: each is
// tried once more; what fails again is left out while the walk goes on, and the end of the walk
// counts and names it instead of claiming the tree complete.
TEST_F(SessionServer, FailuresInsideATreeAreTriedOnceMoreThenCountedAndNamed)
{
    PeerListener data;
    RefusingPort refusing;
    PeerConnection connection;
    ScriptedServer server;
    // A passive data connection that carries Bytes; refused, the client never sends Command.
    const auto transfer = [&](const QByteArray& Command, const QByteArray& Bytes) {
        ScriptTransfer(server, data, connection, Command, Bytes);
    };
    // The data connection taken and dropped, and Command refused.
    const auto refused = [&](const QByteArray& Command, const QByteArray& Reply) {
        server.ExpectLine("PASV").Send(PasvReply(data.Port())).ExpectLine(Command);
        server.Do([&] {
            data.Accept().Close();
            return QString();
        });
        server.Send(Reply);
    };
    const auto changeTo = [&](const QByteArray& Folder, const QByteArray& Path) {
        server.ExpectLine("CWD " + Folder).Send("250 OK\r\n").ExpectLine("PWD").Send("257 \"" + Path + "\"\r\n");
    };
    const QByteArray root = "drwxr-xr-x 2 u g 4096 Jan 15 10:30 top\r\n";
    const QByteArray top = "-rw-r--r-- 1 u g 3 Jan 15 10:30 a.bin\r\n"
                           "-rw-r--r-- 1 u g 3 Jan 15 10:30 b.bin\r\n"
                           "-rw-r--r-- 1 u g 3 Jan 15 10:30 c.bin\r\n"
                           "drwxr-xr-x 2 u g 4096 Jan 15 10:30 sub\r\n";
    server.Send("220 Fake\r\n").ExpectLine("USER bob").Send("331 Password\r\n").ExpectLine("PASS pw");
    server.Send("230 In\r\n").ExpectLine("PWD").Send("257 \"/\"\r\n").ExpectLine("SYST").Send("215 UNIX\r\n");
    transfer("LIST", root);
    changeTo("top", "/top");
    refused("LIST", "425 Busy, try later\r\n");
    transfer("LIST", top);
    // Folders come first: the listing of sub fails twice, and the walk goes back up.
    changeTo("sub", "/top/sub");
    refused("LIST", "450 Cannot list\r\n");
    refused("LIST", "450 Cannot list\r\n");
    changeTo("/top/", "/top");
    transfer("LIST", top);
    server.ExpectLine("TYPE I").Send("200 Binary\r\n");
    refused("RETR a.bin", "550 Permission denied\r\n");
    refused("RETR a.bin", "550 Permission denied\r\n");
    server.ExpectLine("PASV").Send(PasvReply(refusing.Port()));
    transfer("RETR b.bin", "bbb");
    transfer("RETR c.bin", "ccc");
    changeTo("/", "/");
    transfer("LIST", root);
    server.ExpectLine("QUIT").Send("221 Bye\r\n").Close();
    server.Start();
    ASSERT_TRUE(Connect(server.Port(), "bob", "pw"));

    const std::vector<TQueueEntry> list = {{"/top/", true}};
    ASSERT_TRUE(Engine.Transfers().DownloadSelection(&list, true, {}));
    ASSERT_TRUE(Settled([&] { return Engine.Request().Queue == TSessionStep::None; }))
        << server.Failure().toStdString() << Engine.Log().Lines().join('\n').toStdString();
    EXPECT_EQ(Window.Panels[3].last(), "2 entries could not be downloaded; see the log");
    EXPECT_EQ(Player.Played.count(Tree.Path("completed.wav")), 0);
    EXPECT_EQ(LastSound(), "error");
    Engine.Connection().Disconnect();
    ASSERT_TRUE(pumpUntil([&] { return server.Finished(); }));
    EXPECT_EQ(server.Failure(), "");
    EXPECT_EQ(TreeOf(Tree.Path("local")), (QStringList{"top", "top/b.bin", "top/c.bin", "top/sub"}));
    EXPECT_EQ(Pane.Folder, Tree.Path("local"));
    const QStringList log = Engine.Log().Lines();
    const int end = int(log.indexOf("* 2 entries could not be downloaded:"));
    ASSERT_GE(end, 0) << log.join('\n').toStdString();
    EXPECT_EQ(log.mid(end + 1, 2), (QStringList{"*   /top/sub/ (450 Cannot list)", "*   /top/a.bin (550 Permission denied)"}));
}

TEST_F(SessionServer, RecursiveDeleteKeepsTheSiblingsAndNeverChangesUpByName)
{
    NEED_PYFTPDLIB();
    WriteFile(Home + "/gone/x.txt", "x");
    WriteFile(Home + "/gone/sub/y.txt", "y");
    QDir().mkpath(Home + "/gone/sub/empty");
    WriteFile(Home + "/keep/z.txt", "z");
    WriteFile(Home + "/keep.txt", "k");
    ASSERT_TRUE(Connect(*server));
    Select({"gone"});
    std::vector<TQueueEntry> doomed;
    Engine.RemoteList().CollectSelection(doomed, Engine.State().CurrentRemoteFolder, true);

    Engine.Transfers().Delete(doomed);
    ASSERT_TRUE(Settled([&] { return LastSound() == "completed" && Engine.RemoteList().IndexOfCaption("gone") < 0; }));
    EXPECT_EQ(TreeOf(Home), (QStringList{"keep", "keep.txt", "keep/z.txt"}));
    EXPECT_FALSE(LogHas("> CWD .."));
    EXPECT_TRUE(LogHas("> RMD gone"));
}

// Cancel at the replace question ends the whole upload: no folder after it is made on the server,
// the file asked about keeps its content, and the walk comes back to where it started.
TEST_F(SessionServer, CancelAtTheReplaceQuestionEndsATreeUpload)
{
    NEED_PYFTPDLIB();
    WriteFile(Tree.Path("local/up/a_sub/x.txt"), "new");
    WriteFile(Tree.Path("local/up/b_sub/y.txt"), "y");
    WriteFile(Tree.Path("local/up/z.txt"), "z");
    WriteFile(Home + "/up/a_sub/x.txt", "old");
    Settings().OverwritePrompt = true;
    Window.UI.RememberedAnswers = {true};
    Window.UI.ReplaceAnswers = {ReplaceCancel};
    ASSERT_TRUE(Connect(*server));
    Pane.Selected = {Tree.Path("local/up")};

    ASSERT_TRUE(Engine.Transfers().UploadSelection(nullptr));
    ASSERT_TRUE(Settled([&] { return LastSound() == "completed"; }));
    EXPECT_EQ(TreeOf(Home), (QStringList{"up", "up/a_sub", "up/a_sub/x.txt"}));
    QFile asked(Home + "/up/a_sub/x.txt");
    ASSERT_TRUE(asked.open(QIODevice::ReadOnly));
    EXPECT_EQ(asked.readAll(), "old");
    EXPECT_EQ(Pane.Folder, Tree.Path("local"));
    EXPECT_EQ(Engine.State().CurrentRemoteFolder, "/");
}

// Local names that are not UTF-8 go to the server byte for byte, selected alone or inside a
// folder; an entry that cannot be sent (here a link that leads nowhere) is named and counted.
TEST_F(SessionServer, NamesThatAreNotUtf8UploadByteForByte)
{
    NEED_PYFTPDLIB();
    const QByteArray cafe = "caf\xe9.txt";
    // pyftpdlib makes no folder of a name that is not UTF-8.
    const QByteArray folder = "inner";
    const QByteArray local = EncodeName(Tree.Path("local"));
    ASSERT_EQ(::mkdir(local + "/" + folder, 0777), 0);
    for (const QByteArray& path : {local + "/" + cafe, local + "/" + folder + "/" + cafe})
        ASSERT_TRUE(WriteRaw(path, "bytes of " + path)) << path.toStdString();
    ASSERT_EQ(::symlink("nowhere", local + "/" + folder + "/dangling"), 0);
    Window.UI.RememberedAnswers = {true};
    ASSERT_TRUE(Connect(*server));

    Pane.Selected = {DecodeName(local + "/" + cafe)};
    ASSERT_TRUE(Engine.Transfers().UploadSelection(nullptr));
    ASSERT_TRUE(Settled([&] { return LastSound() == "put" && Engine.RemoteList().Count() == 2; }));
    Pane.Selected = {DecodeName(local + "/" + folder)};
    ASSERT_TRUE(Engine.Transfers().UploadSelection(nullptr));
    ASSERT_TRUE(Settled([&] { return Engine.Request().Queue == TSessionStep::None && Engine.RemoteList().Count() == 3; }));

    const QByteArray home = EncodeName(Home);
    for (const QByteArray& name : {cafe, folder + "/" + cafe})
        EXPECT_EQ(ReadRaw(home + "/" + name), "bytes of " + local + "/" + name) << name.toStdString();
    EXPECT_EQ(LastSound(), "error");
    const QString dangling = DecodeName(local + "/" + folder + "/dangling");
    EXPECT_EQ(Window.Panels[3].last(), "* '" + dangling + "' could not be uploaded: it is a link that leads nowhere");
    EXPECT_TRUE(LogHas("*   " + dangling + " (it is a link that leads nowhere)")) << Engine.Log().Lines().join('\n').toStdString();
}

// An upload cancelled while a slow server reads it: the log and the status say how many bytes
// reached the server, and the list, fetched again, shows the partial file that is there.
TEST_F(SessionServer, ACancelledUploadTellsWhatReachedTheServerAndListsIt)
{
    NEED_PYFTPDLIB();
    server->ThrottleUploads(Account, 64 * 1024);
    const qint64 whole = 3000000;
    WriteFile(Tree.Path("local/big.bin"), QByteArray(whole, 'u'));
    ASSERT_TRUE(Connect(*server));
    Pane.Selected = {Tree.Path("local/big.bin")};

    ASSERT_TRUE(Engine.Transfers().UploadSelection(nullptr));
    ASSERT_TRUE(pumpUntil([&] { return Client.TransferPhase() == ftpTransferRunning && Client.ByteCount() > 0; }));
    Window.UI.Abort = true;
    ASSERT_TRUE(Settled([&] { return Engine.RemoteList().IndexOfCaption("big.bin") > 0; }))
        << Engine.Log().Lines().join('\n').toStdString();
    const QStringList told =
        Engine.Log().Lines().filter(QRegularExpression(R"(^\* 426 Upload cancelled: \d+ bytes reached the server\.$)"));
    ASSERT_EQ(told.size(), 1) << Engine.Log().Lines().join('\n').toStdString();
    EXPECT_EQ(Window.Panels[3].last(), told[0]);
    const qint64 onServer = QFileInfo(Home + "/big.bin").size();
    EXPECT_LT(onServer, whole);
    EXPECT_EQ(Engine.RemoteList().GetRemoteFileSize("big.bin"), onServer);
    EXPECT_EQ(LastSound(), "error");
}

// A document the server refuses to take: the list of its folder is fetched again (it shows a file
// that came meanwhile), and the status line still names the failure once the listing is in.
TEST_F(SessionServer, ARefusedDocumentUploadRefreshesTheListAndKeepsItsFailureInView)
{
    NEED_PYFTPDLIB();
    WriteFile(Home + "/site/index.html", "<p>old</p>\n");
    WriteFile(Tree.Path("local/index.html"), "<p>new</p>\n");
    ASSERT_TRUE(Connect(*server));
    ASSERT_TRUE(ChangeTo("site"));
    server->MakeReadOnly(Account);
    WriteFile(Home + "/site/meanwhile.txt", "m");

    QString failure = "not told";
    Engine.Documents().UploadDocument(Tree.Path("local/index.html"), "/site/index.html", false, [&](const QString& F) { failure = F; });
    ASSERT_TRUE(Settled([&] { return Engine.RemoteList().IndexOfCaption("meanwhile.txt") > 0; }))
        << Engine.Log().Lines().join('\n').toStdString();
    EXPECT_TRUE(failure.startsWith("550 ")) << failure.toStdString();
    EXPECT_EQ(Window.Panels[3].last(), "* File Upload of index.html failed: " + failure);
    EXPECT_EQ(ReadRaw(EncodeName(Home + "/site/index.html")), "<p>old</p>\n");

    // The folder has gone meanwhile: its listing fails too, and the failure kept for it does not
    // come back with the listing of another folder.
    ASSERT_TRUE(QDir(Home + "/site").removeRecursively());
    Engine.Documents().UploadDocument(Tree.Path("local/index.html"), "/site/index.html", false, [&](const QString& F) { failure = F; });
    ASSERT_TRUE(Settled([&] { return Engine.RemoteList().Count() == 1; })) << Engine.Log().Lines().join('\n').toStdString();
    ASSERT_TRUE(ChangeTo("/"));
    EXPECT_EQ(Window.Panels[3].last(), "Current Directory is /");
}

TEST_F(SessionServer, FilesDroppedOnAFolderRowGoIntoThatFolder)
{
    NEED_PYFTPDLIB();
    QDir().mkpath(Home + "/inbox");
    WriteFile(Tree.Path("local/one.txt"), "1");
    WriteFile(Tree.Path("local/two.txt"), "2");
    ASSERT_TRUE(Connect(*server));
    Pane.Selected = {Tree.Path("local/one.txt"), Tree.Path("local/two.txt")};

    Engine.Transfers().RemoteListDrop(Engine.RemoteList().IndexOfCaption("inbox"));
    ASSERT_TRUE(Settled([&] { return LastSound() == "put" && Engine.RemoteList().IndexOfCaption("two.txt") > 0; }));
    EXPECT_EQ(TreeOf(Home), (QStringList{"inbox", "inbox/one.txt", "inbox/two.txt"}));
    EXPECT_EQ(Engine.State().CurrentRemoteFolder, "/inbox/");
}

TEST_F(SessionServer, HostileListingWritesAndDeletesNothingOutsideItsFolder)
{
    NEED_PYFTPDLIB();
    WriteFile(Home + "/base/hostile/good.txt", "good");
    WriteFile(Home + "/base/keep.txt", "keep");
    WriteFile(Home + "/escape", "outside the folder");
    server->SetListing(Home + "/base/hostile",
                       {"drwxr-xr-x   2 u g     4096 Jan 15 10:30 .",
                        "drwxr-xr-x   2 u g     4096 Jan 15 10:30 ..",
                        "-rw-r--r--   1 u g       18 Jan 15 10:30 ../escape",
                        "drwxr-xr-x   2 u g     4096 Jan 15 10:30 ../base",
                        "-rw-r--r--   1 u g        1 Jan 15 10:30 a/b",
                        "lrwxrwxrwx   1 u g        1 Jan 15 10:30 root -> /",
                        "lrwxrwxrwx   1 u g        2 Jan 15 10:30 loop -> ..",
                        "-rw-r--r--   1 u g        4 Jan 15 10:30 good.txt"});
    Tree.Folder("outer/target");
    Pane.Folder = Tree.Path("outer/target");
    ASSERT_TRUE(Connect(*server));
    ASSERT_TRUE(ChangeTo("base"));
    const QStringList around = QDir(Tree.Path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    Select({"hostile"});

    ASSERT_TRUE(Engine.Transfers().DownloadSelection(nullptr, true, {}));
    ASSERT_TRUE(Settled([&] { return LastSound() == "completed"; }));
    EXPECT_EQ(TreeOf(Tree.Path("outer")), (QStringList{"target", "target/hostile", "target/hostile/good.txt"}));
    EXPECT_EQ(QDir(Tree.Path("")).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), around);
    EXPECT_EQ(Pane.Folder, Tree.Path("outer/target"));
    EXPECT_FALSE(QFileInfo::exists(Tree.Path("outer/escape")));

    Player.Played.clear();
    Select({"hostile"});
    std::vector<TQueueEntry> doomed;
    Engine.RemoteList().CollectSelection(doomed, Engine.State().CurrentRemoteFolder, true);
    Engine.Transfers().Delete(doomed);
    // The links the listing names are not there: their deletion is refused, and counted.
    ASSERT_TRUE(Settled([&] { return Engine.Request().Queue == TSessionStep::None && LastSound() == "error" &&
                                     Engine.RemoteList().IndexOfCaption("hostile") < 0; }))
        << Engine.Log().Lines().join('\n').toStdString();
    EXPECT_EQ(Window.Panels[3].last(), "2 entries could not be deleted; see the log");
    EXPECT_TRUE(QFile::exists(Home + "/escape"));
    EXPECT_TRUE(QFile::exists(Home + "/base/keep.txt"));
    EXPECT_FALSE(QFileInfo::exists(Home + "/base/hostile"));
    EXPECT_FALSE(LogHas("> CWD .."));
    for (const QString& line : Engine.Log().Lines()) {
        EXPECT_FALSE(line.startsWith("> DELE") && line.contains('/')) << line.toStdString();
        EXPECT_FALSE(line.startsWith("> RMD") && line != "> RMD hostile") << line.toStdString();
        EXPECT_FALSE(line.startsWith("> CWD") && line != "> CWD base" && line != "> CWD hostile" && line != "> CWD /base/")
            << line.toStdString();
    }
}

TEST_F(SessionServer, VsftpdRecursiveDownloadCopiesTheTree)
{
    NEED_VSFTPD_LOGIN();
    WriteFile(Home + "/top/a.txt", "a");
    WriteFile(Home + "/top/sub/b.bin", QByteArray(3000, '\x02'));
    QDir().mkpath(Home + "/top/empty");
    WriteFile(Home + "/sibling.txt", "not selected");
    ASSERT_TRUE(Connect(vsftpd->Port(), "anonymous", "guest@example.org"));
    ASSERT_TRUE(ChangeTo(remoteHome));
    Select({"top"});

    ASSERT_TRUE(Engine.Transfers().DownloadSelection(nullptr, true, {}));
    ASSERT_TRUE(Settled([&] { return LastSound() == "completed"; }));
    EXPECT_TRUE(SameTrees(Home + "/top", Tree.Path("local/top")));
    EXPECT_EQ(TreeOf(Tree.Path("local")), (QStringList{"top", "top/a.txt", "top/empty", "top/sub", "top/sub/b.bin"}));
    EXPECT_EQ(Pane.Folder, Tree.Path("local"));
    EXPECT_EQ(Engine.State().CurrentRemoteFolder, remoteHome + "/");
}

TEST_F(SessionServer, VsftpdRecursiveUploadAndDelete)
{
    NEED_VSFTPD_LOGIN();
    WriteFile(Tree.Path("local/up/x.txt"), "x");
    WriteFile(Tree.Path("local/up/nested/y.txt"), "y");
    Tree.Folder("local/up/empty");
    WriteFile(Home + "/keep.txt", "k");
    Window.UI.RememberedAnswers = {true};
    ASSERT_TRUE(Connect(vsftpd->Port(), "anonymous", "guest@example.org"));
    ASSERT_TRUE(ChangeTo(remoteHome));
    Pane.Selected = {Tree.Path("local/up")};

    ASSERT_TRUE(Engine.Transfers().UploadSelection(nullptr));
    ASSERT_TRUE(Settled([&] { return LastSound() == "completed" && Engine.RemoteList().IndexOfCaption("up") > 0; }));
    EXPECT_TRUE(SameTrees(Tree.Path("local/up"), Home + "/up"));

    Player.Played.clear();
    Select({"up"});
    std::vector<TQueueEntry> doomed;
    Engine.RemoteList().CollectSelection(doomed, Engine.State().CurrentRemoteFolder, true);
    Engine.Transfers().Delete(doomed);
    ASSERT_TRUE(Settled([&] { return LastSound() == "completed" && Engine.RemoteList().IndexOfCaption("up") < 0; }));
    EXPECT_EQ(TreeOf(Home), QStringList{"keep.txt"});
    EXPECT_FALSE(LogHas("> CWD .."));
}

} // namespace
