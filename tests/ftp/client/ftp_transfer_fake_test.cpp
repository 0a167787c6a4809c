// Transfers against a scripted server that also plays the data connection: the order of the final
// reply and the close, refused and failing transfers, data connections that cannot be made,
// aborts, uploads in active mode, the local file of a refused download.
#include "ftp/client/transfer_buffers.h"
#include "platform/system/name_encoding.h"
#include "support/qt_printers.h"
#include "support/tick_count_scope.h"
#include "ftp/transfer_helpers.h"

#include <QDir>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

namespace {

// Watches the client: "< 226" seen, data connection closed.
struct Watch {
    Flag replied;
    Flag dataClosed;

    explicit Watch(RecordingClient& rc)
    {
        rc.client.OnDisplay = [this, &rc](TObject*, QString& Msg) {
            rc.log << Msg;
            if (Msg.startsWith("< 226"))
                replied.Set();
        };
        rc.client.DataSocket()->OnChangeState = [this](TObject*, TSocketState, TSocketState New) {
            if (New == wsClosed)
                dataClosed.Set();
        };
    }
};

// The script's start of a passive STOR of "up": the data connection taken, the command accepted.
void AcceptPassiveStor(FakeFtp& fake)
{
    fake.Passive();
    fake.AcceptData();
    fake.control.ExpectLine("STOR up").Send("150 Send\r\n");
}

// Opens the client on the fake server for a passive upload of Local as "up".
::testing::AssertionResult OpenForPassiveUpload(FakeFtp& fake, const QString& Local)
{
    const ::testing::AssertionResult opened = fake.Open();
    if (!opened)
        return opened;
    TFtpClient& client = fake.rc.client;
    client.SetPassive(true);
    client.SetHostFileName("up");
    client.SetLocalFileName(Local);
    return ::testing::AssertionSuccess();
}

} // namespace

TEST(FtpTransferFake, ReceiveEndsOnceWhicheverOfReplyAndCloseComesLast)
{
    enum Order { ReplyFirst, CloseFirst, Reply125Then226, Reply125Only };
    for (const Order order : {ReplyFirst, CloseFirst, Reply125Then226, Reply125Only}) {
        SCOPED_TRACE(order);
        QTemporaryDir dir;
        FakeFtp fake;
        Watch watch(fake.rc);
        fake.Passive();
        fake.control.ExpectLine("RETR a.txt");
        fake.AcceptData();
        fake.control.Send(order >= Reply125Then226 ? "125 Go\r\n" : "150 Go\r\n");
        fake.SendData("hello");
        if (order == CloseFirst) {
            fake.CloseData().WaitFor(watch.dataClosed, "data close");
            fake.control.Send("226 Done\r\n");
        } else {
            fake.control.Send(order == Reply125Only ? "125 Still going\r\n" : "226 Done\r\n");
            // The client has taken the reply before the data connection closes.
            if (order != Reply125Only)
                fake.WaitFor(watch.replied, "226");
            fake.CloseData();
        }
        fake.control.AwaitClose();
        ASSERT_TRUE(fake.Open());
        TFtpClient& client = fake.rc.client;
        client.SetPassive(true);
        client.SetHostFileName("a.txt");
        client.SetLocalFileName(dir.filePath("a.txt"));
        EXPECT_EQ(fake.rc.Run([&] { client.GetAsync(); }), 0);
        EXPECT_EQ(fake.rc.done, (QList<std::pair<TFtpRequest, int>>{{ftpGetAsync, 0}}));
        EXPECT_EQ(ReadFile(dir.filePath("a.txt")), "hello");
        EXPECT_TRUE(
            fake.rc.log.filter(QRegularExpression("^! 5 bytes received/sent in \\d+ seconds")).size() == 1)
            << fake.rc.log.join('\n').toStdString();
        // Nothing else comes later.
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
        EXPECT_EQ(fake.rc.done.size(), 1);
    }
}

TEST(FtpTransferFake, ARefusedDownloadLeavesTheLocalFileAlone)
{
    struct Case {
        const char* what;
        QByteArray firstReply;
        QByteArray finalReply; // empty: the first reply refuses
        int error;
        QString notice;
    } cases[] = {
        {"550 on RETR", "550 No such file", "", 550, ""},
        {"451 at the end", "150 Go", "451 Local error", 451, "! RETR Failed"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString local = dir.filePath("keep.txt");
        WriteFile(local, "the user's own file");
        FakeFtp fake;
        fake.Passive();
        fake.control.ExpectLine("RETR keep.txt");
        fake.AcceptData();
        fake.control.Send(c.firstReply + "\r\n");
        if (!c.finalReply.isEmpty())
            fake.control.Send(c.finalReply + "\r\n");
        fake.CloseData();
        fake.control.AwaitClose();
        ASSERT_TRUE(fake.Open());
        TFtpClient& client = fake.rc.client;
        client.SetPassive(true);
        client.SetHostFileName("keep.txt");
        client.SetLocalFileName(local);
        client.SetResumeAt(0);
        EXPECT_EQ(fake.rc.Run([&] { client.GetAsync(); }), c.error);
        EXPECT_EQ(client.ErrorMessage(), c.finalReply.isEmpty() ? c.firstReply : c.finalReply);
        if (!c.notice.isEmpty()) {
            EXPECT_TRUE(fake.rc.log.contains(c.notice));
        }
        // Also when the server accepted and then failed the transfer.
        EXPECT_EQ(ReadFile(local), "the user's own file");
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"keep.txt"});
        EXPECT_EQ(client.State(), ftpReady);
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

TEST(FtpTransferFake, APassiveDataConnectionThatCannotBeMadeEndsWith550)
{
    RefusingPort refusing;
    const QByteArray refusedReply = "227 Entering Passive Mode (127,0,0,1," +
                                    QByteArray::number(refusing.Port() / 256) + "," +
                                    QByteArray::number(refusing.Port() % 256) + ")";
    struct Case {
        QByteArray reply;
        QString response;
    } cases[] = {
        {refusedReply, "Unable to establish data connection, error #10061"},
        {"227 Entering Passive Mode (127,0,0,1,4)", "Unable to establish data connection, bad passive reply: "
                                                    "\"227 Entering Passive Mode (127,0,0,1,4)\""},
        {"227 Entering Passive Mode (127,0,0,1,x,1)",
         "Unable to establish data connection, bad passive reply: "
         "\"227 Entering Passive Mode (127,0,0,1,x,1)\""},
        {"200 PASV is fine", "Unable to establish data connection, bad passive reply: \"\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.toStdString());
        QTemporaryDir dir;
        FakeFtp fake;
        fake.control.ExpectLine("PASV").Send(c.reply + "\r\n");
        // The command goes out only once the data connection stands: here never, so that no
        // late answer to it can be taken for the answer to PWD.
        fake.control.ExpectLine("PWD").Send("257 \"/\"\r\n").AwaitClose();
        ASSERT_TRUE(fake.Open());
        TFtpClient& client = fake.rc.client;
        client.SetPassive(true);
        client.SetHostFileName("f");
        client.SetLocalFileName(dir.filePath("f"));
        EXPECT_EQ(fake.rc.Run([&] { client.GetAsync(); }), 550);
        EXPECT_EQ(client.LastResponse(), c.response);
        EXPECT_EQ(client.ErrorMessage(), c.response);
        EXPECT_EQ(client.StatusCode(), 550);
        EXPECT_FALSE(QFile::exists(dir.filePath("f")));
        EXPECT_EQ(client.DataSocket()->State(), wsClosed);
        // The control connection goes on.
        EXPECT_EQ(fake.rc.Run([&] { client.PwdAsync(); }), 0);
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

TEST(FtpTransferFake, PassiveDataGoesToTheControlHostWhateverTheReplyNames)
{
    QTemporaryDir dir;
    FakeFtp fake;
    fake.control.ExpectLine("PASV").Send(fake.Pasv227("10,0,0,5"));
    fake.control.ExpectLine("LIST");
    fake.AcceptData();
    fake.control.Send("150 Here\r\n");
    fake.SendData("line\r\n").CloseData();
    fake.control.Send("226 Done\r\n").AwaitClose();
    ASSERT_TRUE(fake.Open());
    TFtpClient& client = fake.rc.client;
    client.SetPassive(true);
    client.SetLocalFileName(dir.filePath("list"));
    EXPECT_EQ(fake.rc.Run([&] { client.DirAsync(); }), 0);
    EXPECT_EQ(ReadFile(dir.filePath("list")), "line\r\n");
    client.AbortAsync();
    EXPECT_TRUE(fake.ScriptDone());
}

TEST(FtpTransferFake, ActiveUploadStartsOnceWhetherTheConnectionComesBeforeOrAfterThe150)
{
    const QByteArray content = Pattern(2 * FtpSendChunkSize + 100);
    for (const bool connectFirst : {true, false}) {
        SCOPED_TRACE(connectFirst ? "connect, then 150" : "150, then connect");
        QTemporaryDir dir;
        WriteFile(dir.filePath("up.bin"), content);
        FakeFtp fake;
        QByteArray received;
        fake.Active();
        fake.control.ExpectLine("STOR up.bin");
        if (connectFirst) {
            fake.ConnectData();
            fake.control.Send("150 Send\r\n");
        } else {
            fake.control.Send("150 Send\r\n");
            fake.ConnectData();
        }
        fake.ReadData(&received);
        fake.control.Send("226 Stored\r\n").AwaitClose();
        ASSERT_TRUE(fake.Open());
        TFtpClient& client = fake.rc.client;
        client.SetHostFileName("up.bin");
        client.SetLocalFileName(dir.filePath("up.bin"));
        EXPECT_EQ(fake.rc.Run([&] { client.PutAsync(); }), 0);
        EXPECT_EQ(fake.rc.done.value(0).first, ftpPutAsync);
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
        EXPECT_EQ(Sha256(received), Sha256(content));
    }
}

TEST(FtpTransferFake, ActiveModeTakesTheDataConnectionOnlyFromTheServer)
{
    QTemporaryDir dir;
    FakeFtp fake;
    PeerConnection intruder;
    fake.Active();
    fake.control.ExpectLine("RETR f");
    fake.control.Do([&] {
        // Another host of the loopback network gets there first.
        const QList<QByteArray> fields = fake.portLine.mid(5).split(',');
        intruder =
            PeerConnection::ConnectFrom("127.0.0.2", fields.value(4).toInt() * 256 + fields.value(5).toInt());
        if (!intruder.Valid())
            return QStringLiteral("the intruder could not connect");
        intruder.Write("injected");
        // The client closes it at once.
        const PeerConnection::Ending ending = intruder.ReadToEnd();
        return ending.eof || ending.reset ? QString() : QStringLiteral("the intruder was not sent away");
    });
    fake.ConnectData();
    fake.control.Send("150 Go\r\n");
    fake.SendData("genuine").CloseData();
    fake.control.Send("226 Done\r\n").AwaitClose();
    ASSERT_TRUE(fake.Open());
    TFtpClient& client = fake.rc.client;
    client.SetHostFileName("f");
    client.SetLocalFileName(dir.filePath("f"));
    EXPECT_EQ(fake.rc.Run([&] { client.GetAsync(); }), 0);
    EXPECT_EQ(ReadFile(dir.filePath("f")), "genuine");
    EXPECT_TRUE(fake.rc.log.contains("! Data connection from 127.0.0.2 refused"));
    client.AbortAsync();
    EXPECT_TRUE(fake.ScriptDone());
}

TEST(FtpTransferFake, UploadsThatEndEarly)
{
    struct Case {
        const char* what;
        QByteArray content;
        bool cancel;
        bool abortOnProgress;
        int error;
        QString notice;
    } cases[] = {
        {"cancelled before it starts", "data", true, false, 426, "! 426 Transmit cancelled by application"},
        {"empty file", "", false, false, 0, "! 0 bytes received/sent in 0 seconds"},
        {"cancelled by progress", Pattern(3 * FtpSendChunkSize), false, true, 426, "! Abort requested"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        WriteFile(dir.filePath("up"), c.content);
        FakeFtp fake;
        QByteArray received;
        if (!c.cancel) {
            AcceptPassiveStor(fake);
            if (c.abortOnProgress) {
                // The rest never comes: the client resets the connection and asks to abort.
                fake.ReadDataToReset(&received);
                fake.control.ExpectLine("ABOR").Send("426 Transfer aborted.\r\n226 ABOR command successful.\r\n");
            } else {
                fake.ReadData(&received);
                fake.control.Send("226 Stored\r\n");
            }
        }
        fake.control.AwaitClose();
        ASSERT_TRUE(OpenForPassiveUpload(fake, dir.filePath("up")));
        TFtpClient& client = fake.rc.client;
        client.OnReadyToTransmit = [&](TObject*, bool& cancel) { cancel = c.cancel; };
        int progressCalls = 0;
        client.OnProgress = [&](TObject*, qint64, bool& abort) {
            abort = c.abortOnProgress && ++progressCalls == 2;
        };
        EXPECT_EQ(fake.rc.Run([&] { c.cancel ? client.StorAsync() : client.PutAsync(); }), c.error);
        EXPECT_EQ(fake.rc.done.value(0).first, ftpPutAsync);
        EXPECT_TRUE(fake.rc.log.filter(c.notice).size() == 1) << fake.rc.log.join('\n').toStdString();
        if (c.cancel) {
            EXPECT_EQ(client.ErrorMessage(), "426 Transmit cancelled by application");
        }
        if (c.abortOnProgress) {
            static const QRegularExpression cancelled("^426 Upload cancelled: (\\d+) bytes reached the server\\.$");
            const QRegularExpressionMatch match = cancelled.match(client.ErrorMessage());
            ASSERT_TRUE(match.hasMatch()) << client.ErrorMessage().toStdString();
            EXPECT_LE(match.captured(1).toLongLong(), c.content.size());
            EXPECT_EQ(client.LastResponse(), client.ErrorMessage());
            EXPECT_TRUE(fake.rc.log.contains("! " + client.ErrorMessage().mid(4)));
        }
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
        if (c.abortOnProgress) {
            EXPECT_LT(received.size(), c.content.size());
        } else if (!c.cancel) {
            EXPECT_EQ(received, c.content);
        }
    }
}

// Chunks that each take a slice of time leave one per event, so that the event loop gets its turn
// between them, even when the system takes every chunk at once.
TEST(FtpTransferFake, AnUploadGivesTheEventLoopATurnAfterEachSliceOfSending)
{
    TTickCountScope clock;
    QTemporaryDir dir;
    const QByteArray content = Pattern(6 * FtpSendChunkSize);
    WriteFile(dir.filePath("up"), content);
    FakeFtp fake;
    QByteArray received;
    AcceptPassiveStor(fake);
    fake.ReadData(&received);
    fake.control.Send("226 Stored\r\n");
    fake.control.AwaitClose();
    ASSERT_TRUE(OpenForPassiveUpload(fake, dir.filePath("up")));
    TFtpClient& client = fake.rc.client;
    // A timer of no interval runs once in each turn of the event loop.
    int turns = 0;
    QTimer turn;
    QObject::connect(&turn, &QTimer::timeout, [&] { ++turns; });
    turn.start(0);
    // The turn in which each chunk was read, by the bytes handed to the socket before it; the
    // first call makes the system's buffer as large as it allows, so that it mostly takes a chunk
    // whole.
    QMap<qint64, int> turnOfChunk;
    client.OnProgress = [&](TObject*, qint64, bool&) {
        const qint64 Count = client.ByteCount();
        if (turnOfChunk.isEmpty()) {
            const int large = 8 << 20;
            win::setsockopt(client.DataSocket()->HSocket(), win::SOL_SOCKET, win::SO_SNDBUF,
                            reinterpret_cast<const char*>(&large), sizeof large);
        }
        if (Count < content.size() && !turnOfChunk.contains(Count))
            turnOfChunk.insert(Count, turns);
        clock.Advance(TCustomWSocket::DataSliceMs);
    };
    EXPECT_EQ(fake.rc.Run([&] { client.PutAsync(); }), 0);
    client.AbortAsync();
    EXPECT_TRUE(fake.ScriptDone());
    EXPECT_EQ(received, content);
    const QList<int> turnsInOrder = turnOfChunk.values();
    ASSERT_EQ(turnsInOrder.size(), 6);
    for (qsizetype i = 1; i < turnsInOrder.size(); ++i)
        EXPECT_GT(turnsInOrder[i], turnsInOrder[i - 1]) << "chunk " << i;
}

TEST(FtpTransferFake, DownloadsThatEndEarly)
{
    struct Case {
        const char* what;
        bool reset;
        bool abortOnProgress;
        int error;
        QString notice;
    } cases[] = {
        {"data connection reset", true, false, 10054, ""},
        {"aborted by progress, server answers 226", false, true, 426, "! Abort requested"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        FakeFtp fake;
        Watch watch(fake.rc);
        Flag receiving;
        fake.Passive();
        fake.control.ExpectLine("RETR f");
        fake.AcceptData();
        fake.control.Send("150 Go\r\n");
        fake.SendData(Pattern(5000));
        if (c.reset) {
            // Once the client is reading, the connection breaks.
            fake.WaitFor(receiving, "the first data");
            fake.control.Do([&] {
                fake.data.Reset();
                return QString();
            });
        } else {
            // The server has sent everything and answers 226, but the client had asked to stop.
            fake.WaitFor(watch.dataClosed, "the client's close");
            fake.CloseData();
        }
        fake.control.Send("226 Done\r\n").AwaitClose();
        ASSERT_TRUE(fake.Open());
        TFtpClient& client = fake.rc.client;
        client.SetPassive(true);
        client.SetHostFileName("f");
        client.SetLocalFileName(dir.filePath("f"));
        client.OnProgress = [&](TObject*, qint64, bool& abort) {
            abort = c.abortOnProgress;
            receiving.Set();
        };
        EXPECT_EQ(fake.rc.Run([&] { client.GetAsync(); }), c.error);
        if (!c.notice.isEmpty()) {
            EXPECT_TRUE(fake.rc.log.contains(c.notice));
        }
        if (c.abortOnProgress) {
            EXPECT_EQ(client.ErrorMessage(), "426 Operation aborted.");
        }
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

TEST(FtpTransferFake, DisplayedDataComesInPiecesAtLineEnds)
{
    FakeFtp fake;
    Flag firstPiece;
    fake.Passive();
    fake.control.ExpectLine("LIST");
    fake.AcceptData();
    fake.control.Send("150 Here\r\n");
    fake.SendData("\r\nfirst\r\nsec").WaitFor(firstPiece, "the first pieces");
    fake.SendData("ond\r\n\r\nthird\n").CloseData();
    fake.control.Send("226 Done\r\n").AwaitClose();
    ASSERT_TRUE(fake.Open());
    TFtpClient& client = fake.rc.client;
    client.SetPassive(true);
    client.SetDisplayFileFlag(true);
    QStringList pieces;
    client.OnDisplayFile = [&](TObject*, QString& Msg) {
        pieces << Msg;
        if (Msg == "sec")
            firstPiece.Set();
    };
    EXPECT_EQ(fake.rc.Run([&] { client.DirAsync(); }), 0);
    EXPECT_EQ(pieces, (QStringList{"", "first", "sec", "ond", "third"}));
    client.AbortAsync();
    EXPECT_TRUE(fake.ScriptDone());
}

// An upload whose file cannot be read is refused before its command goes out (OnError alone); a
// download whose file cannot be made ends with 426 and the cause, once the server has answered.
TEST(FtpTransferFake, ALocalFileThatCannotBeUsedEndsTheRequestWithTheCause)
{
    struct Case {
        const char* what;
        bool upload;
        QString error;
    } cases[] = {
        {"upload of a missing file", true, "Cannot open file \"%1/missing/up\". No such file or directory"},
        {"download into a missing folder", false,
         "426 Cannot create file \"%1/missing/down\". No such file or directory"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        FakeFtp fake;
        fake.Passive();
        if (!c.upload) {
            fake.control.ExpectLine("RETR down");
            fake.AcceptData();
            fake.control.Send("150 Go\r\n");
            // The client drops the data connection; the answer to RETR comes before PWD's.
            fake.control.Do([&] {
                fake.data.ReadToEnd();
                return QString();
            });
            fake.control.Send("226 Transfer complete.\r\n");
        }
        fake.control.ExpectLine("PWD").Send("257 \"/\"\r\n").AwaitClose();
        ASSERT_TRUE(fake.Open());
        TFtpClient& client = fake.rc.client;
        QStringList errors;
        client.OnError = [&](TObject*, QString& Msg) { errors << Msg; };
        client.SetPassive(true);
        client.SetHostFileName(c.upload ? "up" : "down");
        client.SetLocalFileName(dir.filePath(c.upload ? "missing/up" : "missing/down"));
        const QString error = c.error.arg(dir.path());
        if (c.upload) {
            client.PutAsync();
            ASSERT_TRUE(pumpUntil([&] { return !errors.isEmpty(); }));
            EXPECT_EQ(errors, QStringList{error});
            EXPECT_TRUE(fake.rc.done.isEmpty());
        } else {
            // Not the server's 226: the cause.
            EXPECT_EQ(fake.rc.Run([&] { client.GetAsync(); }), 426);
            EXPECT_TRUE(errors.isEmpty());
            EXPECT_EQ(client.ErrorMessage(), error);
            EXPECT_EQ(client.LastResponse(), error);
            EXPECT_EQ(client.StatusCode(), 426);
        }
        EXPECT_EQ(client.State(), ftpReady);
        // The next request reports its own code.
        EXPECT_EQ(fake.rc.Run([&] { client.PwdAsync(); }), 0);
        EXPECT_EQ(fake.rc.done.last(), (std::pair<TFtpRequest, int>{ftpPwdAsync, 0}));
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

namespace {

// The start of a passive upload or download of "f": the data connection, the command and its 150.
void StartPassiveTransfer(FakeFtp& fake, bool upload)
{
    fake.Passive();
    if (upload) {
        fake.AcceptData();
        fake.control.ExpectLine("STOR f").Send("150 Send\r\n");
    } else {
        fake.control.ExpectLine("RETR f");
        fake.AcceptData();
        fake.control.Send("150 Go\r\n");
    }
}

// The whole of a passive transfer of "f" that goes well: content sent, or the upload read into
// *received, then 226.
void PlayPassiveTransfer(FakeFtp& fake, bool upload, const QByteArray& content, QByteArray* received)
{
    StartPassiveTransfer(fake, upload);
    if (upload)
        fake.ReadData(received);
    else
        fake.SendData(content).CloseData();
    fake.control.Send("226 Done\r\n").AwaitClose();
}

// Opens the client of fake and runs PutAsync or GetAsync of "f" with the local file local.
int RunPassiveTransfer(FakeFtp& fake, bool upload, const QString& local)
{
    if (!fake.Open())
        return -1;
    TFtpClient& client = fake.rc.client;
    client.SetPassive(true);
    client.SetHostFileName("f");
    client.SetLocalFileName(local);
    return fake.rc.Run([&] { upload ? client.PutAsync() : client.GetAsync(); });
}

} // namespace

TEST(FtpTransferFake, ATransferKeepsTheTypeItStartedWithWhenTheTypeIsChangedMeanwhile)
{
    // A type change asked for while a binary transfer runs is refused ("not ready"); the bytes of
    // the running transfer must stay untouched all the same.
    const QByteArray content = "line\r\nbare\nlone\r" + Pattern(2 * FtpSendChunkSize) + "end\r\n";
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        QTemporaryDir dir;
        const QString local = dir.filePath("f");
        if (upload)
            WriteFile(local, content);
        FakeFtp fake;
        QByteArray received;
        PlayPassiveTransfer(fake, upload, content, &received);
        TFtpClient& client = fake.rc.client;
        QStringList errors;
        client.OnError = [&](TObject*, QString& Msg) { errors << Msg; };
        bool changed = false;
        client.OnProgress = [&](TObject*, qint64, bool&) {
            if (!std::exchange(changed, true))
                client.TypeAsciiAsync();
        };
        EXPECT_EQ(RunPassiveTransfer(fake, upload, local), 0);
        EXPECT_EQ(errors, QStringList{"FTP component not ready"});
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
        EXPECT_EQ(Sha256(upload ? received : ReadFile(local)), Sha256(content));
    }
}

TEST(FtpTransferFake, AnAbortFromTheProgressHandlerEndsTheTransferWith426)
{
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        QTemporaryDir dir;
        const QString local = dir.filePath("f");
        if (upload)
            WriteFile(local, Pattern(3 * FtpSendChunkSize));
        FakeFtp fake;
        StartPassiveTransfer(fake, upload);
        if (!upload)
            fake.SendData(Pattern(5000));
        fake.control.AwaitClose();
        TFtpClient& client = fake.rc.client;
        // The user's stop button, handled while the progress event runs.
        client.OnProgress = [&](TObject*, qint64, bool&) { client.AbortAsync(); };
        EXPECT_EQ(RunPassiveTransfer(fake, upload, local), 426);
        EXPECT_EQ(client.ErrorMessage(), "426 Operation aborted.");
        EXPECT_EQ(client.State(), ftpReady);
        EXPECT_EQ(client.DataSocket()->State(), wsClosed);
        EXPECT_TRUE(fake.ScriptDone());
        EXPECT_EQ(fake.rc.done.size(), 1);
    }
}

TEST(FtpTransferFake, AControlConnectionLostBeforeTheDataEndedFailsTheTransfer)
{
    // The server answers 226 while data is still coming, then its control connection goes: what
    // arrived is not known to be the whole file.
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        QTemporaryDir dir;
        const QString local = dir.filePath("f");
        if (upload)
            WriteFile(local, Pattern(64 * FtpSendChunkSize));
        FakeFtp fake;
        Flag dataSeen;
        StartPassiveTransfer(fake, upload);
        if (upload) {
            fake.control.Do([&] {
                return fake.data.Read(1000).size() == 1000 ? QString() : QStringLiteral("no data came");
            });
        } else {
            fake.SendData("the first part");
            fake.WaitFor(dataSeen, "the first part");
        }
        fake.control.Send("226 Done\r\n").Close();
        TFtpClient& client = fake.rc.client;
        client.OnProgress = [&](TObject*, qint64, bool&) { dataSeen.Set(); };
        EXPECT_EQ(RunPassiveTransfer(fake, upload, local), 421);
        EXPECT_EQ(client.ErrorMessage(), "421 Connection closed by server.");
        EXPECT_EQ(client.State(), ftpReady);
        EXPECT_FALSE(client.Connected());
        EXPECT_TRUE(fake.ScriptDone());
    }
}

TEST(FtpTransferFake, AnUploadWhoseDataConnectionTheServerCutShortFails)
{
    // The server closes the data connection before it has the whole file, then answers 226 all
    // the same: the copy on the server is incomplete.
    for (const int readFirst : {0, 1000}) {
        SCOPED_TRACE(readFirst);
        QTemporaryDir dir;
        const QString local = dir.filePath("f");
        WriteFile(local, Pattern(64 * FtpSendChunkSize));
        FakeFtp fake;
        fake.Passive();
        fake.AcceptData();
        fake.control.ExpectLine("STOR f");
        if (readFirst == 0)
            fake.CloseData();
        fake.control.Send("150 Send\r\n");
        if (readFirst > 0) {
            fake.control.Do([&] {
                return fake.data.Read(readFirst).size() == readFirst ? QString()
                                                                     : QStringLiteral("no data came");
            });
            fake.CloseData();
        }
        fake.control.Send("226 Done\r\n").AwaitClose();
        // A reset of the connection, or the close itself, tells of the incomplete upload.
        const int error = RunPassiveTransfer(fake, true, local);
        EXPECT_TRUE(error == 426 || error == 10053 || error == 10054 || error == 10058) << error;
        if (error == 426) {
            EXPECT_EQ(fake.rc.client.ErrorMessage(),
                      "426 Data connection closed before the whole file was sent.");
        }
        fake.rc.client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

TEST(FtpTransferFake, TheTransferPhaseSaysWhereATransferStands)
{
    const char* const names[] = {"Idle", "Connecting", "Starting", "Running", "Finishing", "Failing", "Ended"};
    for (int phase = ftpTransferIdle; phase <= ftpTransferEnded; ++phase)
        EXPECT_EQ(FtpTransferPhaseName(TFtpTransferPhase(phase)), names[phase]);
    for (const bool upload : {false, true}) {
        SCOPED_TRACE(upload ? "upload" : "download");
        QTemporaryDir dir;
        const QString local = dir.filePath("f");
        if (upload)
            WriteFile(local, "data");
        FakeFtp fake;
        QByteArray received;
        PlayPassiveTransfer(fake, upload, "data", &received);
        TFtpClient& client = fake.rc.client;
        EXPECT_EQ(client.TransferPhase(), ftpTransferIdle);
        QList<TFtpTransferPhase> seen;
        client.OnProgress = [&](TObject*, qint64, bool&) { seen << client.TransferPhase(); };
        EXPECT_EQ(RunPassiveTransfer(fake, upload, local), 0);
        ASSERT_FALSE(seen.isEmpty());
        EXPECT_EQ(seen.first(), ftpTransferRunning);
        EXPECT_EQ(client.TransferPhase(), ftpTransferEnded);
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

// A download is judged by every size known of its file: the caller's, a SIZE reply, and the 150
// reply's count, which after REST names the whole size (vsftpd) or the bytes still to come
// (proftpd); where the bytes that came fit either meaning, the client asks SIZE. A short download
// fails with both sizes named and leaves no new file behind; a resumed file keeps what came.
TEST(FtpTransferFake, ADownloadShorterThanTheSizesKnownFails)
{
    const QByteArray file = Pattern(3000);
    struct Case {
        const char* what;
        QByteArray existing; // the local file before; empty: none
        int resumeAt;        // a REST offset the server accepts; 0: none
        int known;           // the size the caller knows; -1: none
        int sizeReply;       // the answer to a SIZE asked first; -1: none asked
        QByteArray reply150;
        QByteArray data;
        QByteArray sizeAfter; // the answer to a SIZE the client asks after the transfer; empty: none
        int error;
        QString message;
        QByteArray after; // the local file after; empty: none
    } cases[] = {
        {"short by the count, new file", "", 0, -1, -1, "150 Opening BINARY mode data connection for f (3000 bytes).",
         file.left(1000), "", 426, "426 Transfer incomplete: 1000 of 3000 bytes received.", ""},
        {"short by the count, replacing a file", "old", 0, -1, -1, "150 f (3000 bytes)", file.left(1000), "", 426,
         "426 Transfer incomplete: 1000 of 3000 bytes received.", "old"},
        {"short by the caller's size, no count", "", 0, 3000, -1, "150 Go", file.left(1000), "", 426,
         "426 Transfer incomplete: 1000 of 3000 bytes received.", ""},
        {"a stale size of the caller, the server's own fit", "", 0, 5000, 3000, "150 f (3000 bytes)", file, "", 0, "",
         file},
        {"whole", "", 0, 3000, -1, "150 f (3000 bytes)", file, "", 0, "", file},
        {"resumed, the rest named", file.left(2000), 2000, -1, -1, "150 f (1000 bytes)", file.mid(2000), "", 0, "",
         file},
        {"resumed, the whole size named: SIZE tells", file.left(1000), 1000, -1, -1, "150 f (3000 BYTES)",
         file.mid(1000), "213 3000", 0, "", file},
        {"resumed, the whole size named, the server has no SIZE: not known complete", file.left(1000), 1000, -1, -1,
         "150 f (3000 bytes)", file.mid(1000), "502 Command not implemented.", 426,
         "426 Transfer not verified: the file ends at 3000 bytes, and its size is not known.", file},
        {"resumed, the rest named, S-2R came: SIZE tells", file.left(1000), 1000, -1, -1, "150 f (2000 bytes)",
         file.mid(1000, 1000), "213 3000", 426, "426 Transfer incomplete: 2000 of 3000 bytes received.",
         file.left(2000)},
        {"resumed, the rest named, S-2R came, the caller's size", file.left(1000), 1000, 3000, -1, "150 f (2000 bytes)",
         file.mid(1000, 1000), "", 426, "426 Transfer incomplete: 2000 of 3000 bytes received.", file.left(2000)},
        {"resumed, the whole size named, cut short", file.left(1000), 1000, -1, -1, "150 f (3000 bytes)",
         file.mid(1000, 500), "", 426, "426 Transfer incomplete: 1500 of 3000 bytes received.", file.left(1500)},
        {"resumed past the count, cut short", file.left(2000), 2000, -1, -1, "150 f (1000 bytes)", file.mid(2000, 500),
         "", 426, "426 Transfer incomplete: 2500 of 3000 bytes received.", file.left(2500)},
        {"resumed beyond the end, nothing comes", file, 3000, -1, -1, "150 f (2000 bytes)", "", "", 554,
         "554 Cannot resume at 3000: the file has only 2000 bytes.", file},
        {"resumed, SIZE known, cut short where a count would fit", file.left(2000), 2000, -1, 3000,
         "150 f (500 bytes)", file.mid(2000, 500), "", 426, "426 Transfer incomplete: 2500 of 3000 bytes received.",
         file.left(2500)},
        {"resumed beyond the end by SIZE", file, 3000, -1, 2000, "150 f", "", "", 554,
         "554 Cannot resume at 3000: the file has only 2000 bytes.", file},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString local = dir.filePath("f");
        if (!c.existing.isEmpty())
            WriteFile(local, c.existing);
        FakeFtp fake;
        if (c.sizeReply >= 0)
            fake.control.ExpectLine("SIZE f").Send("213 " + QByteArray::number(c.sizeReply) + "\r\n");
        fake.Passive();
        if (c.resumeAt > 0)
            fake.control.ExpectLine("REST " + QByteArray::number(c.resumeAt)).Send("350 Restarting\r\n");
        fake.control.ExpectLine("RETR f");
        fake.AcceptData();
        fake.control.Send(c.reply150 + "\r\n");
        if (c.sizeReply >= 0 && c.error == 554) {
            // The client knows that nothing can come and drops the data connection at once.
            fake.control.Do([&] {
                fake.data.ReadToEnd();
                return QString();
            });
            fake.control.Send("426 Connection closed\r\n");
        } else {
            fake.SendData(c.data).CloseData();
            fake.control.Send("226 Done\r\n");
        }
        if (!c.sizeAfter.isEmpty())
            fake.control.ExpectLine("SIZE f").Send(c.sizeAfter + "\r\n");
        fake.control.AwaitClose();
        ASSERT_TRUE(fake.Open());
        TFtpClient& client = fake.rc.client;
        client.SetPassive(true);
        client.SetHostFileName("f");
        client.SetLocalFileName(local);
        client.SetOptions(ftpAcceptLF | ftpNoAutoResumeAt);
        if (c.sizeReply >= 0) {
            EXPECT_EQ(fake.rc.Run([&] { client.SizeAsync(); }), 0);
        }
        client.SetKnownFileSize(c.known);
        client.SetResumeAt(c.resumeAt);
        EXPECT_EQ(fake.rc.Run([&] { c.resumeAt > 0 ? client.RestGetAsync() : client.GetAsync(); }), c.error);
        if (c.error != 0) {
            EXPECT_EQ(client.ErrorMessage(), c.message);
            EXPECT_EQ(client.LastResponse(), c.message);
            EXPECT_EQ(client.StatusCode(), c.error);
        }
        EXPECT_EQ(ReadFile(local), c.after);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), c.after.isEmpty() ? 0 : 1);
        // A failed download says what it left: a resumed file incomplete, a new one removed; one
        // that cannot be judged, that it may be incomplete.
        const bool unjudged = c.message.contains("not verified");
        const QString notice = unjudged ? QStringLiteral("! The download may be incomplete: the reply's count of 3000 "
                                                         "bytes may be the whole size or the rest, and no size of the "
                                                         "file tells which.")
                               : c.error != 426 || c.after == c.existing ? QString()
                               : c.resumeAt > 0
                                   ? QStringLiteral("! The local file \"%1\" is incomplete: it holds %2 bytes.")
                                         .arg(local)
                                         .arg(c.after.size())
                                   : QStringLiteral("! The incomplete file \"%1\" is removed (%2 bytes had come).")
                                         .arg(local)
                                         .arg(c.data.size());
        if (!notice.isEmpty()) {
            EXPECT_TRUE(fake.rc.log.contains(notice)) << fake.rc.log.join('\n').toStdString();
        }
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

// An ASCII download is judged by what its file holds once the line ends are converted, which is
// what the server's file holds: a page cut short whose count on the wire, CRs added, reaches the
// listing's size fails with both sizes named and leaves no file. Only bytes that came exactly as
// many as the size (a file the server keeps with CR LF, sent as it is) cannot be told, and are
// only logged as possibly incomplete.
TEST(FtpTransferFake, AnAsciiDownloadIsJudgedByWhatItsFileHolds)
{
    QByteArray page;
    for (int line = 0; page.size() < 60000; ++line)
        page += "<p>line " + QByteArray::number(line) + "</p>\n";
    QByteArray crlfPage = page;
    crlfPage.replace("\n", "\r\n");
    const QByteArray cut = page.left(page.size() * 98 / 100);
    QByteArray cutOnWire = cut;
    cutOnWire.replace("\n", "\r\n");
    const auto lf = [](QByteArray Text) { return Text.replace("\r\n", "\n"); };
    struct Case {
        const char* what;
        qint64 size; // the size the listing gives
        QByteArray wire;
        int error;
        QString logged; // the judgement's line in the log; empty: none
    } cases[] = {
        {"whole", page.size(), QByteArray(page).replace("\n", "\r\n"), 0, ""},
        {"cut, the wire's count past the size", page.size(), cutOnWire, 426,
         QStringLiteral("426 Transfer incomplete: %1 of %2 bytes received.").arg(cut.size()).arg(page.size())},
        {"cut, the wire's count short of the size", page.size(), cutOnWire.left(page.size() / 2), 426,
         QStringLiteral("426 Transfer incomplete: %1 of %2 bytes received.")
             .arg(lf(cutOnWire.left(page.size() / 2)).size())
             .arg(page.size())},
        {"kept with CR LF, sent as it is", crlfPage.size(), crlfPage, 0,
         QStringLiteral("! The ASCII transfer may be incomplete: %1 of %2 bytes received.")
             .arg(page.size())
             .arg(crlfPage.size())},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString local = dir.filePath("page.html");
        FakeFtp fake;
        fake.Passive();
        fake.control.ExpectLine("RETR page.html");
        fake.AcceptData();
        fake.control.Send("150 Opening ASCII mode data connection\r\n");
        fake.SendData(c.wire).CloseData();
        fake.control.Send("226 Transfer complete.\r\n").AwaitClose();
        ASSERT_TRUE(fake.Open());
        TFtpClient& client = fake.rc.client;
        client.SetPassive(true);
        client.SetBinary(false);
        client.SetHostFileName("page.html");
        client.SetLocalFileName(local);
        client.SetKnownFileSize(c.size);
        QList<qint64> progress;
        client.OnProgress = [&](TObject*, qint64 Count, bool&) { progress << Count; };
        EXPECT_EQ(fake.rc.Run([&] { client.GetAsync(); }), c.error);
        if (c.error != 0) {
            EXPECT_EQ(client.ErrorMessage(), c.logged);
            EXPECT_FALSE(QFile::exists(local));
        } else {
            EXPECT_EQ(ReadFile(local), lf(c.wire));
            EXPECT_EQ(fake.rc.log.filter("may be incomplete"), c.logged.isEmpty() ? QStringList() : QStringList{c.logged});
        }
        // Progress counts what the file holds, never past the page.
        ASSERT_FALSE(progress.isEmpty());
        EXPECT_LE(progress.last(), page.size());
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

TEST(FtpTransferFake, ADownloadReplacesAFileOnlyOnceItHasSucceeded)
{
    struct Case {
        const char* what;
        bool abort;
        bool viaLink; // the local name is a link to the file
    } cases[] = {{"succeeded", false, false}, {"aborted", true, false}, {"through a link", false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir dir;
        const QString file = dir.filePath("f");
        const QString local = c.viaLink ? dir.filePath("link") : file;
        WriteFile(file, "the old file");
        QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup);
        if (c.viaLink) {
            ASSERT_TRUE(QFile::link("f", local));
        }
        FakeFtp fake;
        StartPassiveTransfer(fake, false);
        fake.SendData(Pattern(5000));
        if (!c.abort)
            fake.CloseData().control.Send("226 Done\r\n");
        fake.control.AwaitClose();
        TFtpClient& client = fake.rc.client;
        QByteArray whileRunning;
        client.OnProgress = [&](TObject*, qint64, bool&) {
            whileRunning = ReadFile(file);
            if (c.abort)
                client.AbortAsync();
        };
        EXPECT_EQ(RunPassiveTransfer(fake, false, local), c.abort ? 426 : 0);
        EXPECT_EQ(whileRunning, "the old file");
        EXPECT_EQ(ReadFile(file), c.abort ? QByteArray("the old file") : Pattern(5000));
        EXPECT_EQ(QFile::permissions(file),
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                      QFileDevice::WriteUser | QFileDevice::ReadGroup);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::System).size(), c.viaLink ? 2 : 1);
        if (c.viaLink) {
            EXPECT_EQ(QFileInfo(local).symLinkTarget(), file);
        }
        client.AbortAsync();
        EXPECT_TRUE(fake.ScriptDone());
    }
}

// QUIT never cuts a running transfer: a plain QuitAsync is refused until the transfer has ended,
// and AbortAndQuitAsync sends QUIT only once the transfer is aborted and the server has answered;
// an aborted download leaves no new file behind.
TEST(FtpTransferFake, QuitWaitsForARunningTransferOrAbortsItFirst)
{
    const QByteArray content = Pattern(16 * FtpSendChunkSize);
    for (const bool upload : {true, false}) {
        for (const bool abortFirst : {false, true}) {
            SCOPED_TRACE(std::string(upload ? "upload, " : "download, ") + (abortFirst ? "abort, then quit" : "quit"));
            QTemporaryDir dir;
            const QString local = dir.filePath("f");
            if (upload)
                WriteFile(local, content);
            FakeFtp fake;
            QByteArray received;
            StartPassiveTransfer(fake, upload);
            if (upload && abortFirst)
                fake.ReadDataToReset(&received);
            else if (upload)
                fake.ReadData(&received);
            else if (abortFirst)
                fake.SendData(content.left(FtpReceiveBufferSize + 1000)); // two reads' worth; the rest never goes
            else
                fake.SendData(content).CloseData();
            if (abortFirst)
                fake.control.ExpectLine("ABOR").Send("426 Transfer aborted.\r\n226 ABOR command successful.\r\n");
            else
                fake.control.Send("226 Done\r\n");
            fake.control.ExpectLine("QUIT").Send("221 Bye\r\n").AwaitClose();
            TFtpClient& client = fake.rc.client;
            QStringList errors;
            client.OnError = [&](TObject*, QString& Msg) { errors << Msg; };
            bool asked = false;
            client.OnProgress = [&](TObject*, qint64 count, bool&) {
                if (count == 0 || std::exchange(asked, true))
                    return;
                if (abortFirst)
                    client.AbortAndQuitAsync();
                else
                    client.QuitAsync();
            };
            EXPECT_EQ(RunPassiveTransfer(fake, upload, local), 0);
            if (abortFirst) {
                EXPECT_EQ(fake.rc.done, (QList<std::pair<TFtpRequest, int>>{{ftpQuitAsync, 0}}));
                EXPECT_TRUE(errors.isEmpty());
                EXPECT_FALSE(client.Connected());
                const QStringList& log = fake.rc.log;
                EXPECT_LT(log.indexOf("< 226 ABOR command successful."), log.indexOf("> QUIT"))
                    << log.join('\n').toStdString();
                EXPECT_LT(log.indexOf("> ABOR"), log.indexOf("< 426 Transfer aborted.")) << log.join('\n').toStdString();
            } else {
                EXPECT_EQ(fake.rc.done.value(0).first, upload ? ftpPutAsync : ftpGetAsync);
                EXPECT_EQ(errors, QStringList{"FTP component not ready"});
                EXPECT_EQ(fake.rc.Run([&] { client.QuitAsync(); }), 0);
            }
            EXPECT_TRUE(fake.ScriptDone());
            const QByteArray arrived = upload ? received : ReadFile(local);
            if (!abortFirst) {
                EXPECT_EQ(Sha256(arrived), Sha256(content));
            } else if (!upload) {
                EXPECT_TRUE(arrived.isNull()) << "the aborted download's new file stays";
            }
        }
    }
}
