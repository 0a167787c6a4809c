// The message dispatcher: ordering, dropping, exception routing, removal and timers.
#include "platform/messages/messages.h"
#include "platform/messages/timer.h"
#include "platform/rtl/application.h"
#include "platform/rtl/events.h"
#include "support/pump.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <atomic>
#include <thread>
#include <vector>

using namespace win;

namespace {

// A message target that records what it receives.
struct MessageRecorder {
    // Every delivered message is copied here in arrival order, so a test can inspect them after
    // the handler has returned.
    std::vector<TMessage> got;
    // Declared after got, so the vector already exists when the handler is bound; the handler
    // captures this, so a recorder must stay where it was built.
    HWND wnd = AllocateHWnd([this](TMessage& m) { got.push_back(m); });
    // Freeing the handle here means no queued message can reach a recorder that is already gone.
    ~MessageRecorder() { DeallocateHWnd(wnd); }
};

// Captures what reaches the application's exception handler while it lives.
struct PromptCapture {
    QStringList messages;
    // SetExceptionPrompt hands back the prompt it replaces; keeping it lets the destructor put it
    // back, so later tests see the application's own handler again.
    TApplication::ExceptionPrompt previous =
        TApplication::SetExceptionPrompt([this](const QString& m) { messages << m; });
    ~PromptCapture() { TApplication::SetExceptionPrompt(previous); }
};

} // namespace

TEST(Messages, PostedMessagesArriveLaterAndInOrderFromManyThreads)
{
    MessageRecorder r;
    constexpr int threads = 4, perThread = 500;
    // Posted from the GUI thread before any worker starts, so it must come first in the queue.
    ASSERT_TRUE(PostMessage(r.wnd, WM_USER + 1, 99, 0));
    EXPECT_TRUE(r.got.empty()) << "never delivered inside PostMessage";

    std::vector<std::thread> posters;
    for (int t = 0; t < threads; ++t) {
        // t is captured by value because the loop variable changes while the threads run.
        posters.emplace_back([&, t] {
            for (int i = 0; i < perThread; ++i)
                PostMessage(r.wnd, WM_USER + 2, WPARAM(t), LPARAM(i));
        });
    }
    for (auto& p : posters)
        p.join();
    // With 4 threads of 500 posts each, the recorder must end with 1 + 4 * 500 = 2001 messages.
    ASSERT_TRUE(pumpUntil([&] { return r.got.size() == 1 + threads * perThread; }));
    EXPECT_EQ(r.got[0].WParam, 99u);
    // last[t] holds the LParam last seen from thread t, and -1 makes the first expected value 0;
    // the loop starts at 1 because the first message has WParam 99, which would index past last.
    std::vector<LPARAM> last(threads, -1);
    for (std::size_t k = 1; k < r.got.size(); ++k) {
        const TMessage& m = r.got[k];
        // Posts from different threads may interleave, but thread 2, for example, must arrive as
        // 0, 1, 2, … with no gap or swap.
        EXPECT_EQ(m.LParam, last[m.WParam] + 1) << "each thread's posts keep their order";
        last[m.WParam] = m.LParam;
    }
}

TEST(Messages, DeallocatedTargetGetsNothingAndHandlesAreNotReused)
{
    std::vector<TMessage> got;
    HWND first = AllocateHWnd([&](TMessage& m) { got.push_back(m); });
    // This message is still queued when the target is freed, so it must be dropped, not delivered.
    PostMessage(first, WM_USER, 1, 0);
    DeallocateHWnd(first);
    EXPECT_FALSE(PostMessage(first, WM_USER, 2, 0));
    EXPECT_FALSE(IsWindow(first));

    MessageRecorder second;
    // A fresh handle must differ from the freed one; otherwise a stale handle could reach the new
    // target.
    EXPECT_NE(second.wnd, first);
    PostMessage(second.wnd, WM_USER, 3, 0);
    // The second target's message was posted after the first one's, so once it has arrived the
    // dropped message would already have shown up in got.
    ASSERT_TRUE(pumpUntil([&] { return !second.got.empty(); }));
    EXPECT_TRUE(got.empty());
}

TEST(Messages, TargetFreedInsideItsOwnHandler)
{
    struct SelfFreeing {
        int* calls;
        // The handler deletes its own object, whose destructor frees the handle while that
        // handle's message is being dispatched.
        HWND wnd = AllocateHWnd([this](TMessage&) {
            ++*calls;
            delete this;
        });
        ~SelfFreeing() { DeallocateHWnd(wnd); }
    };
    int calls = 0;
    auto* target = new SelfFreeing{&calls};
    HWND wnd = target->wnd;
    PostMessage(wnd, WM_USER, 0, 0);
    PostMessage(wnd, WM_USER, 0, 0);
    // Posted after both self-targeted messages, so its arrival means the second one has had its
    // turn and must have been dropped, leaving calls at 1.
    MessageRecorder after;
    PostMessage(after.wnd, WM_USER, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return !after.got.empty(); }));
    EXPECT_EQ(calls, 1);
}

TEST(Messages, HandlerExceptionGoesToItsTargetElseToTheApplication)
{
    QStringList targetGot;
    // The second argument is the target's own exception handler, which receives exceptions its
    // message handler throws.
    HWND withHandler = AllocateHWnd([](TMessage&) { throw Exception("from handler"); },
                                    [&](Exception& E) { targetGot << E.Message; });
    // With no target handler, even a plain std::runtime_error reaches the application prompt,
    // carrying its what() text.
    HWND without = AllocateHWnd([](TMessage&) { throw std::runtime_error("plain"); });
    // When the target's handler throws too, its "second" goes to the application and "first" is
    // not reported anywhere.
    HWND failingHandler = AllocateHWnd([](TMessage&) { throw Exception("first"); },
                                       [](Exception&) { throw Exception("second"); });
    PromptCapture app;
    PostMessage(withHandler, WM_USER, 0, 0);
    PostMessage(without, WM_USER, 0, 0);
    PostMessage(failingHandler, WM_USER, 0, 0);
    // Two prompts are expected: from the target without a handler and from the one whose handler
    // fails.
    ASSERT_TRUE(pumpUntil([&] { return app.messages.size() == 2; }));
    EXPECT_EQ(targetGot, QStringList{"from handler"});
    EXPECT_EQ(app.messages, (QStringList{"plain", "second"}));
    for (HWND h : {withHandler, without, failingHandler})
        DeallocateHWnd(h);
}

TEST(Messages, RemoveMessagesTakesOnlyMatchingOnesOfThatTarget)
{
    MessageRecorder a, b;
    PostMessage(a.wnd, WM_USER + 1, 0, 0);
    PostMessage(a.wnd, WM_USER + 2, 0, 0);
    PostMessage(b.wnd, WM_USER + 1, 0, 0);
    PostMessage(a.wnd, WM_USER + 1, 0, 0);
    // Removes the two WM_USER + 1 messages of a and returns 2; b's WM_USER + 1 has the same Msg
    // but another target, so it stays.
    EXPECT_EQ(RemoveMessages(a.wnd, [](const TMessage& m) { return m.Msg == WM_USER + 1; }), 2);
    ASSERT_TRUE(pumpUntil([&] { return a.got.size() == 1 && b.got.size() == 1; }));
    EXPECT_EQ(a.got[0].Msg, WM_USER + 2);
}

TEST(Messages, SendMessageCallsAtOnceOnlyOnTheGuiThread)
{
    HWND wnd = AllocateHWnd([](TMessage& m) { m.Result = LRESULT(m.WParam * 2); });
    // SendMessage runs the handler at once and returns m.Result: 21 * 2 = 42.
    EXPECT_EQ(SendMessage(wnd, WM_USER, 21, 0), 42);

    bool refused = false;
    std::thread other([&] {
        try {
            // From any other thread SendMessage throws Exception instead of calling the handler.
            SendMessage(wnd, WM_USER, 1, 0);
        } catch (const Exception&) {
            refused = true;
        }
    });
    other.join();
    EXPECT_TRUE(refused);
    DeallocateHWnd(wnd);
}

TEST(Messages, OnePendingTimerMessageDeliveredOnlyWhenNoPostedMessageWaits)
{
    // A chain of posted messages keeps the queue busy for many timer periods; the timer may
    // then deliver exactly one WM_TIMER, and only after the chain has ended.
    std::vector<UINT> order;
    QElapsedTimer busy;
    // Set to null first so the handler, which captures wnd by reference, reads the handle assigned
    // on the next line.
    HWND wnd = nullptr;
    wnd = AllocateHWnd([&](TMessage& m) {
        order.push_back(m.Msg);
        // Each WM_USER posts another while less than 40 ms have passed since busy.start(), so a
        // posted message is always waiting during that time.
        if (m.Msg == WM_USER && busy.elapsed() < 40)
            PostMessage(wnd, WM_USER, 0, 0);
        // Killing the timer at its first message keeps any second WM_TIMER from arriving.
        if (m.Msg == WM_TIMER)
            KillTimer(wnd, 7);
    });
    // SetTimer returns the id on success; the 1 ms period expires many times during the 40 ms
    // chain.
    ASSERT_EQ(SetTimer(wnd, 7, 1), 7u);
    busy.start();
    PostMessage(wnd, WM_USER, 0, 0);
    ASSERT_TRUE(pumpUntil([&] { return !order.empty() && order.back() == WM_TIMER; }));
    // More than two entries means several WM_USER messages came before the timer, and a single
    // WM_TIMER shows the expired periods were merged.
    EXPECT_GT(order.size(), 2u);
    EXPECT_EQ(std::count(order.begin(), order.end(), WM_TIMER), 1);
    DeallocateHWnd(wnd);
}

TEST(Messages, TimerComponentRestartsWhenIntervalChanges)
{
    TTimer timer;
    int fired = 0;
    // The timer passes itself as the sender.
    timer.OnTimer = [&](TObject* sender) {
        EXPECT_EQ(sender, &timer);
        ++fired;
    };
    // Starting from 0 and then setting 5 must leave a timer that fires repeatedly.
    timer.SetInterval(0);
    timer.SetInterval(5);
    ASSERT_TRUE(pumpUntil([&] { return fired >= 2; }));

    // A long interval set now must not fire within the old short period.
    timer.SetInterval(60000);
    const int before = fired;
    // A second timer serves as a clock: its 50 ms is ten times the old 5 ms period, so the first
    // timer would have fired by then had its interval not restarted.
    TTimer probe;
    bool probed = false;
    probe.OnTimer = [&](TObject*) { probed = true; };
    probe.SetInterval(50);
    ASSERT_TRUE(pumpUntil([&] { return probed; }));
    EXPECT_EQ(fired, before);

    // Once disabled, setting an interval must not start the timer again; the probe, still running,
    // fires once more as the clock.
    timer.SetEnabled(false);
    timer.SetInterval(1);
    probed = false;
    ASSERT_TRUE(pumpUntil([&] { return probed; }));
    EXPECT_EQ(fired, before);
}

TEST(MessagesDeathTest, QuitMessageTerminatesTheApplication)
{
    // Runs in a child process: a terminated application cannot be revived for later tests.
    EXPECT_EXIT(
        {
            const bool wasRunning = !Application->Terminated();
            PostQuitMessage(0);
            const bool pumpSawQuit = !PumpMessages();
            std::exit(wasRunning && pumpSawQuit && Application->Terminated() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(Events, HandlerMayFreeItsSender)
{
    struct Sender : TObject {
        std::function<void(TObject*)> OnDone;
        void Finish() { Fire(OnDone, this); }
    };
    auto* sender = new Sender;
    bool ran = false;
    int capturedValue = 7;
    // sender is captured by value, so the handler can still name it after the event member holding
    // this lambda is destroyed.
    sender->OnDone = [&ran, capturedValue, sender](TObject*) {
        delete sender; // frees the event member that holds this very handler
        // capturedValue is read after the delete, so this only holds if the captured state is
        // still alive at that point.
        ran = capturedValue == 7;
    };
    sender->Finish();
    EXPECT_TRUE(ran);
}
