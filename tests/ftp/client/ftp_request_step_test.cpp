// The request's step against a scripted server: its names, the log of every change ("from ->
// to", category "hftp.ftp.request"), and a stuck request read from that log.
#include "support/qt_printers.h"
#include "ftp/transfer_helpers.h"

#include <QLoggingCategory>
#include <QTemporaryDir>

namespace {

// Collects what the client logs of its request's steps while it lives.
class StepLog {
public:
    // Clears what an earlier StepLog collected and turns on debug output for the request category.
    // It then puts Handle in front of the installed handler, keeping that one to forward to.
    StepLog()
    {
        lines_.clear();
        QLoggingCategory::setFilterRules(QStringLiteral("hftp.ftp.request.debug=true"));
        previous_ = qInstallMessageHandler(&StepLog::Handle);
    }
    // Puts the earlier handler back and drops the filter rules again.
    ~StepLog()
    {
        qInstallMessageHandler(previous_);
        QLoggingCategory::setFilterRules(QString());
    }
    StepLog(const StepLog&) = delete;
    StepLog& operator=(const StepLog&) = delete;

    const QStringList& Lines() const { return lines_; }
    void Clear() { lines_.clear(); }

private:
    // qInstallMessageHandler takes a plain function, so Handle reaches the list and the earlier
    // handler through static members; two StepLogs alive at once would share them. Only messages
    // whose category name equals lcFtpRequest's are kept, and all others go to the earlier
    // handler.
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (context.category &&
            QLatin1String(context.category) == QLatin1String(lcFtpRequest().categoryName()))
            lines_ << message;
        else
            previous_(type, context, message);
    }

    static inline QtMessageHandler previous_ = nullptr;
    static inline QStringList lines_;
};

} // namespace

TEST(FtpRequestStep, EveryStepHasItsName)
{
    const char* const names[] = {
        "Idle",      "Starting",       "Opening",      "Command", "Quit",    "TransferStart", "TransferEnd",
        "JudgeSize", "StoppedReceive", "AborTransfer", "Abor",    "Replied", "Closing",       "Ended"};
    // names is indexed by the step's value, so this holds while ftpRequestIdle is 0 and the steps
    // follow in this order up to ftpRequestEnded.
    for (int step = ftpRequestIdle; step <= ftpRequestEnded; ++step)
        EXPECT_EQ(FtpRequestStepName(TFtpRequestStep(step)), names[step]);
}

// Each change of the step is logged with the request (and a high-level request's step) and
// "from -> to", so that the log tells where every request went and where it stopped.
TEST(FtpRequestStep, EveryChangeOfTheStepIsLogged)
{
    // openFirst is false only for ConnectAsync, which opens the connection itself, so the fake is
    // only started and its port given. A plain request starts from Ended, where the previous one
    // left the step. The connect case starts from Idle on a client that ran nothing, and names its
    // inner request after a comma.
    struct Case {
        const char* what;
        bool openFirst;
        std::function<void(FakeFtp&)> script;
        std::function<void(TFtpClient&)> start;
        int error;
        QStringList log;
    } cases[] = {
        {"a single command",
         true,
         [](FakeFtp& f) { f.control.ExpectLine("CWD /d").Send("250 Ok\r\n"); },
         [](TFtpClient& c) {
             c.SetHostDirName("/d");
             c.CwdAsync();
         },
         0,
         {"CwdAsync: Ended -> Command", "CwdAsync: Command -> Replied", "CwdAsync: Replied -> Ended"}},
        {"a command that fails",
         true,
         [](FakeFtp& f) { f.control.ExpectLine("DELE f").Send("550 No\r\n"); },
         [](TFtpClient& c) {
             c.SetHostFileName("f");
             c.DeleAsync();
         },
         550,
         {"DeleAsync: Ended -> Command", "DeleAsync: Command -> Replied", "DeleAsync: Replied -> Ended"}},
        {"QUIT, ended by the close",
         true,
         [](FakeFtp& f) { f.control.ExpectLine("QUIT").Send("221 Bye\r\n").AwaitClose(); },
         [](TFtpClient& c) { c.QuitAsync(); },
         0,
         {"QuitAsync: Ended -> Quit", "QuitAsync: Quit -> Replied", "QuitAsync: Replied -> Closing",
          "QuitAsync: Closing -> Ended"}},
        {"a high-level request whose USER needs no PASS",
         false,
         [](FakeFtp& f) { f.control.ExpectLine("USER u").Send("230 In\r\n"); },
         [](TFtpClient& c) {
             c.SetHostName("127.0.0.1");
             c.SetUserName("u");
             c.SetPassWord("p");
             c.ConnectAsync();
         },
         0,
         {"ConnectAsync: Idle -> Starting", "ConnectAsync, Open: Starting -> Opening",
          "ConnectAsync, Open: Opening -> Replied", "ConnectAsync, Open: Replied -> Starting",
          "ConnectAsync, User: Starting -> Command", "ConnectAsync, User: Command -> Replied",
          "ConnectAsync, User: Replied -> Starting", "ConnectAsync, Pass: Starting -> Ended"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeFtp fake;
        c.script(fake);
        // Every script ends by waiting for the close that the abort at the end of the case brings,
        // which lets ScriptDone report success.
        fake.control.AwaitClose();
        TFtpClient& client = fake.rc.client;
        if (c.openFirst) {
            ASSERT_TRUE(fake.Open());
        } else {
            fake.control.Start();
            client.SetPort(QString::number(fake.control.Port()));
        }
        // The log starts after opening, so only the request under test is collected.
        StepLog log;
        EXPECT_EQ(fake.rc.Run([&] { c.start(client); }), c.error);
        EXPECT_EQ(log.Lines(), c.log);
        // Whether the request succeeds or fails, each case leaves the step at Ended.
        EXPECT_EQ(client.RequestStep(), ftpRequestEnded);
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

// A download whose server accepted the command and then went silent: the log's last line says
// what the request waits for, and an abort ends it from there.
TEST(FtpRequestStep, AStuckRequestIsReadFromTheLog)
{
    QTemporaryDir dir;
    FakeFtp fake;
    // The script answers PASV, accepts the data connection and sends "part" after the 150. It
    // never closes the data connection or sends a final reply.
    fake.Passive();
    fake.AcceptData();
    fake.control.ExpectLine("RETR f").Send("150 Here it comes\r\n");
    fake.SendData("part");
    fake.control.AwaitClose();
    ASSERT_TRUE(fake.Open());
    TFtpClient& client = fake.rc.client;
    client.SetPassive(true);
    client.SetHostFileName("f");
    client.SetLocalFileName(dir.filePath("f"));
    StepLog log;
    client.GetAsync();
    // The four bytes of "part" are counted once they arrive, and the request is then waiting for
    // the end of the transfer.
    ASSERT_TRUE(pumpUntil([&] { return client.ByteCount() == 4; }));
    EXPECT_EQ(client.RequestStep(), ftpRequestTransferEnd);
    ASSERT_FALSE(log.Lines().isEmpty());
    EXPECT_EQ(log.Lines().last(), "GetAsync, Get: Replied -> TransferEnd");

    // Clearing the log leaves only what the abort changes.
    log.Clear();
    client.AbortAsync();
    ASSERT_TRUE(pumpUntil([&] { return !fake.rc.done.isEmpty(); }));
    // The abort ends the download with 426, straight from TransferEnd to Ended.
    EXPECT_EQ(fake.rc.done, (QList<std::pair<TFtpRequest, int>>{{ftpGetAsync, 426}}));
    EXPECT_EQ(log.Lines(), QStringList{"GetAsync, Get: TransferEnd -> Ended"});
    EXPECT_TRUE(fake.ScriptDone());
}
