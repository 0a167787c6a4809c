// The socket layer's send queue and receive loop.
#include "ftp/socket/wsocket.h"
#include "ftp/socket_helpers.h"
#include "support/qt_printers.h"
#include "support/tick_count_scope.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

// Counts the readiness notifications a socket handles.
class CountingSocket : public TWSocket {
public:
    using TWSocket::TWSocket;
    // Readiness notifications seen; tests compare it before and after to tell one notification
    // from several.
    int selects = 0;

protected:
    // Counts before forwarding, so the socket still handles every message as usual.
    void WndProc(win::TMessage& MsgRec) override
    {
        if (MsgRec.Msg == WM_SOCKET_SELECT)
            ++selects;
        TWSocket::WndProc(MsgRec);
    }
};

// Byte i is (7i + i/251) mod 256; the i/251 term shifts the run every 251 bytes, so i=1 gives 7
// but i=251 gives 222, and no period of 256 appears.
QByteArray Pattern(int size)
{
    QByteArray data(size, '\0');
    for (int i = 0; i < size; ++i)
        data[i] = char((i * 7 + i / 251) & 0xFF);
    return data;
}

} // namespace

TEST(WSocketTransfer, OneMebibyteArrivesInOrderThroughASmallBuffer)
{
    PeerListener listener;
    PeerConnection peer;
    CountingSocket socket;
    int drains = 0;
    qint64 sent = 0;
    socket.OnDataSent = [&](TObject*, win::WORD Error) {
        EXPECT_EQ(Error, 0);
        ++drains;
    };
    socket.OnSendData = [&](TObject*, int BytesSent) { sent += BytesSent; };
    ASSERT_TRUE(ConnectToPeer(socket, listener, peer));
    // With nothing queued, the first drain is reported once the connection is up, so later drains
    // count from 1.
    ASSERT_TRUE(pumpUntil([&] { return drains == 1; })) << "the empty queue drains once the connection is up";
    // A 4096-byte send buffer cannot take a mebibyte in one send, so most of it must stay queued.
    const int small = 4096;
    win::setsockopt(socket.HSocket(), win::SOL_SOCKET, win::SO_SNDBUF, reinterpret_cast<const char*>(&small),
                    sizeof small);

    const QByteArray data = Pattern(1 << 20);
    QByteArray received;
    // The peer reads in small pieces, so the socket meets a full buffer again and again.
    std::thread reader([&] {
        while (received.size() < data.size()) {
            // The min keeps the last read from asking past the bytes still due; an empty piece
            // ends the loop so the thread cannot block forever.
            const QByteArray piece = peer.Read(int(std::min<qsizetype>(3000, data.size() - received.size())));
            if (piece.isEmpty())
                break;
            received += piece;
        }
    });
    // Send reports the whole length although most of it is still queued.
    EXPECT_EQ(socket.Send(data.constData(), int(data.size())), data.size());
    // No second drain inside Send, since bytes remain queued when it returns.
    EXPECT_EQ(drains, 1) << "too much to leave at once";
    const int selectsBefore = socket.selects;
    const bool drained = pumpUntil([&] { return drains == 2; }, 30000);
    // Joining before the ASSERT keeps a joinable thread from being destroyed on an early return,
    // which would call std::terminate.
    reader.join();
    ASSERT_TRUE(drained);
    EXPECT_EQ(sent, data.size());
    // More than two notifications after the send show the queue emptied bit by bit on write
    // events.
    EXPECT_GT(socket.selects - selectsBefore, 2) << "the rest left on write events";
    EXPECT_TRUE(received == data) << "received " << received.size() << " bytes";
    // After the message loop settles, no extra OnDataSent may arrive.
    Settle();
    EXPECT_EQ(drains, 2) << "one OnDataSent per drain";
}

// Sends that drain before the message loop turns are reported by one OnDataSent: a sender that
// sends on from it finds one event waiting, not one for each send.
TEST(WSocketTransfer, SendsThatLeaveAtOnceReportTheDrainOnceFromTheMessageLoop)
{
    PeerListener listener;
    PeerConnection peer;
    TWSocket socket;
    int drains = 0;
    socket.OnDataSent = [&](TObject*, win::WORD) { ++drains; };
    ASSERT_TRUE(ConnectToPeer(socket, listener, peer));
    ASSERT_TRUE(pumpUntil([&] { return drains == 1; }));
    // Both sends leave at once, yet neither calls OnDataSent from inside Send.
    EXPECT_EQ(socket.SendStr("small"), 5);
    EXPECT_EQ(socket.SendStr("-more"), 5);
    EXPECT_EQ(drains, 1);
    ASSERT_TRUE(pumpUntil([&] { return drains == 2; }));
    EXPECT_EQ(peer.Read(10), "small-more");
    Settle();
    // Settling shows the two sends were reported by a single event.
    EXPECT_EQ(drains, 2);

    // The next send after it is reported again.
    EXPECT_EQ(socket.SendStr("last"), 4);
    ASSERT_TRUE(pumpUntil([&] { return drains == 3; }));
    EXPECT_EQ(peer.Read(4), "last");
}

TEST(WSocketTransfer, CloseComesAfterEveryWaitingByte)
{
    PeerListener listener;
    PeerConnection peer;
    TWSocket socket;
    // Without the receive loop, each notification reads 1000 bytes at most, so 100000 bytes take
    // at least 100 notifications before the close may be reported.
    socket.SetComponentOptions(wsoNoReceiveLoop);
    QByteArray received;
    // -1 marks that the close has not come yet.
    qsizetype atClose = -1;
    socket.OnDataAvailable = [&](TObject*, win::WORD) {
        char buffer[1000];
        const int count = socket.Receive(buffer, sizeof buffer);
        if (count > 0)
            received.append(buffer, count);
    };
    socket.OnSessionClosed = [&](TObject*, win::WORD) { atClose = received.size(); };
    ASSERT_TRUE(ConnectToPeer(socket, listener, peer));
    const QByteArray data = Pattern(100000);
    ASSERT_TRUE(peer.Write(data));
    peer.Close();
    ASSERT_TRUE(pumpUntil([&] { return atClose >= 0; }));
    EXPECT_EQ(atClose, data.size());
    EXPECT_TRUE(received == data);
    // ReadCount counts every byte received, which here is the whole pattern.
    EXPECT_EQ(socket.ReadCount(), data.size());
}

// A read event reads round after round while data waits, but for a slice of time only: rounds
// that take long leave the rest to the next read event, so that the event loop gets its turn.
TEST(WSocketTransfer, ReceiveLoopRunsRoundsUntilNothingWaitsOrItsTimeIsUp)
{
    struct Case {
        const char* what;
        bool noLoop;
        bool slowRounds; // each round takes a second
        bool oneEvent;
    } cases[] = {
        {"all rounds in one read event", false, false, true},
        {"one round per read event with wsoNoReceiveLoop", true, false, false},
        {"one round per read event when each round takes long", false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The scope lets the test move the tick count, so a slow round can be faked with no real
        // waiting.
        TTickCountScope clock;
        PeerListener listener;
        PeerConnection peer;
        CountingSocket socket;
        if (c.noLoop)
            socket.SetComponentOptions(wsoNoReceiveLoop);
        QList<int> selectOfRound;
        qsizetype received = 0;
        socket.OnDataAvailable = [&](TObject*, win::WORD) {
            // A 10-byte buffer splits the 100 bytes into exactly 10 rounds, which the size check
            // relies on.
            char buffer[10];
            received += std::max(socket.Receive(buffer, sizeof buffer), 0);
            // The same count in every round means all rounds ran in one read event; a rising count
            // means one event per round.
            selectOfRound << socket.selects;
            // Advancing a second per round uses up the receive loop's time slice after one round.
            if (c.slowRounds)
                clock.Advance(1000);
        };
        ASSERT_TRUE(ConnectToPeer(socket, listener, peer));
        ASSERT_TRUE(peer.Write(QByteArray(100, 'r')));
        ASSERT_TRUE(pumpUntil([&] { return received == 100; }));
        Settle();
        ASSERT_EQ(selectOfRound.size(), 10);
        if (c.oneEvent) {
            EXPECT_EQ(selectOfRound.first(), selectOfRound.last());
        } else {
            for (qsizetype i = 1; i < selectOfRound.size(); ++i)
                EXPECT_GT(selectOfRound[i], selectOfRound[i - 1]) << "round " << i;
        }
    }
}

TEST(WSocketTransfer, DataWithoutAHandlerIsDiscarded)
{
    PeerListener listener;
    PeerConnection peer;
    TWSocket socket;
    bool closed = false;
    socket.OnSessionClosed = [&](TObject*, win::WORD) { closed = true; };
    ASSERT_TRUE(ConnectToPeer(socket, listener, peer));
    // With no OnDataAvailable the socket reads the data away itself; otherwise the close would
    // never be seen.
    ASSERT_TRUE(peer.Write(Pattern(50000)));
    peer.Close();
    EXPECT_TRUE(pumpUntil([&] { return closed; })) << "the close comes once the data was read away";
}

TEST(WSocketTransfer, HandlerThatReadsNothingIsNotCalledInALoop)
{
    PeerListener listener;
    PeerConnection peer;
    TWSocket socket;
    int calls = 0;
    socket.OnDataAvailable = [&](TObject*, win::WORD) { ++calls; };
    ASSERT_TRUE(ConnectToPeer(socket, listener, peer));
    ASSERT_TRUE(peer.Write("unread"));
    ASSERT_TRUE(pumpUntil([&] { return calls > 0; }));
    // Settling shows the notification is not repeated while the data lies unread.
    Settle();
    EXPECT_EQ(calls, 1);

    // A read re-enables the notification, and the next one offers the rest.
    char first;
    // Reading one byte re-enables the notification; the next call offers the five bytes left.
    ASSERT_EQ(socket.Receive(&first, 1), 1);
    ASSERT_TRUE(pumpUntil([&] { return calls == 2; }));
    EXPECT_EQ(socket.ReceiveStr(), "nread");
}

TEST(WSocketTransfer, PausedSocketHearsNothingUntilResumed)
{
    ReadingSocket s;
    ASSERT_TRUE(s.Connect());
    s.socket.Pause();
    ASSERT_TRUE(s.peer.Write("later"));
    Settle();
    // Nothing reaches the handler while the socket is paused, even after the loop settles.
    EXPECT_TRUE(s.received.isEmpty());
    s.socket.Resume();
    ASSERT_TRUE(pumpUntil([&] { return s.received == "later"; }));
}

TEST(WSocketTransfer, WaitForCloseDeliversTheDataAndReturnsClosed)
{
    ReadingSocket s;
    ASSERT_TRUE(s.Connect());
    ASSERT_TRUE(s.peer.Write("last words"));
    s.peer.Close();
    // Returns once the socket is closed, after the remaining data was delivered.
    s.socket.WaitForClose();
    EXPECT_EQ(s.socket.State(), wsClosed);
    EXPECT_EQ(s.received, "last words");
}

TEST(WSocketTransfer, FlushSendsTheQueueButGivesUpAfterTheFlushTimeout)
{
    PeerListener listener;
    PeerConnection peer;
    TWSocket socket;
    ASSERT_TRUE(ConnectToPeer(socket, listener, peer));
    const QByteArray data = Pattern(300000);
    QByteArray received;
    // The peer reads on its own thread while Flush blocks the test thread until the queue is sent.
    std::thread reader([&] { received = peer.Read(int(data.size()), 10000); });
    socket.Send(data.constData(), int(data.size()));
    socket.Flush();
    reader.join();
    EXPECT_TRUE(received == data);

    // A peer that reads nothing: Flush returns after FlushTimeout seconds with data still queued.
    int drains = 0;
    socket.OnDataSent = [&](TObject*, win::WORD) { ++drains; };
    // The timeout is one second, so the second Flush gives up quickly.
    socket.SetFlushTimeout(1);
    const int small = 4096;
    win::setsockopt(socket.HSocket(), win::SOL_SOCKET, win::SO_SNDBUF, reinterpret_cast<const char*>(&small),
                    sizeof small);
    // Small buffers on both ends and a peer that never reads keep most of the mebibyte queued.
    peer.SetReceiveBuffer(small);
    const QByteArray flood = Pattern(1 << 20);
    socket.Send(flood.constData(), int(flood.size()));
    socket.Flush();
    Settle();
    // No drain is reported, so the queue was still not empty when Flush returned.
    EXPECT_EQ(drains, 0);
    // Giving up on the flush leaves the connection open.
    EXPECT_EQ(socket.State(), wsConnected);
}
