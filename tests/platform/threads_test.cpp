// Worker threads: Synchronize, WaitFor, FreeOnTerminate, fatal exceptions and the sync objects.
#include "platform/rtl/exception.h"
#include "platform/threads/sync_objects.h"
#include "platform/threads/thread.h"
#include "support/pump.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QThread>
#include <atomic>

namespace {

// Runs a function as its Execute.
class FunctionThread : public TThread {
public:
    // The base is constructed with true and the thread starts only through Start, so body_ is in
    // place before Execute can run.
    explicit FunctionThread(std::function<void(FunctionThread&)> body, bool suspended = true)
        : TThread(true), body_(std::move(body))
    {
        if (!suspended)
            Start();
    }
    ~FunctionThread() override
    {
        // Execute uses this class's members, so the thread must end before they go.
        Terminate();
        WaitFor();
        if (destroyed)
            *destroyed = true;
    }
    using TThread::Synchronize;
    // When set, the destructor writes true through it after the thread has ended, so a test can
    // see a deletion done elsewhere.
    bool* destroyed = nullptr;

protected:
    void Execute() override { body_(*this); }

private:
    std::function<void(FunctionThread&)> body_;
};

bool OnApplicationThread() { return QThread::currentThread() == QCoreApplication::instance()->thread(); }

} // namespace

TEST(Threads, SynchronizeRunsOnTheGuiThreadWhileItWaits)
{
    std::vector<bool> ranOnGui;
    // The test thread blocks in WaitFor while the worker calls Synchronize three times; the test
    // only finishes if WaitFor runs those calls on the application thread.
    FunctionThread t([&](FunctionThread& self) {
        for (int i = 0; i < 3; ++i)
            self.Synchronize([&] { ranOnGui.push_back(OnApplicationThread()); });
        self.ReturnValue = 5;
    });
    t.Start();
    // WaitFor returns the ReturnValue that the body set.
    EXPECT_EQ(t.WaitFor(), 5);
    EXPECT_EQ(ranOnGui, (std::vector<bool>{true, true, true}));
}

TEST(Threads, SynchronizeRethrowsInTheWorker)
{
    QString caught;
    FunctionThread t([&](FunctionThread& self) {
        try {
            // The exception thrown by the callback on the application thread is caught here, in
            // the worker.
            self.Synchronize([] { throw Exception("in main"); });
        } catch (const Exception& E) {
            caught = E.Message;
        }
    });
    t.Start();
    t.WaitFor();
    EXPECT_EQ(caught, "in main");
}

TEST(Threads, TerminateIsCooperativeAndFatalExceptionIsKept)
{
    TEvent looping;
    FunctionThread t([&](FunctionThread& self) {
        // Signalled before the loop, so Terminate is only called once the worker is polling
        // Terminated.
        looping.SetEvent();
        while (!self.Terminated())
            QThread::yieldCurrentThread();
        throw Exception("ended");
    });
    t.Start();
    ASSERT_EQ(looping.WaitFor(5000), wrSignaled);
    // Terminate only sets the flag the loop polls; the worker then throws, and the exception that
    // escapes Execute is kept in FatalException.
    t.Terminate();
    t.WaitFor();
    EXPECT_TRUE(t.Finished());
    ASSERT_TRUE(t.FatalException);
    try {
        std::rethrow_exception(t.FatalException);
    } catch (const Exception& E) {
        EXPECT_EQ(E.Message, "ended");
    }
}

TEST(Threads, FreeOnTerminateRunsOnTerminateThenFreesOnTheGuiThread)
{
    bool destroyed = false;
    bool terminatedOnGui = false;
    // FreeOnTerminate hands deletion to the thread machinery, so the test never deletes t and
    // learns of its destruction only through the destroyed flag.
    auto* t = new FunctionThread([](FunctionThread&) {});
    t->destroyed = &destroyed;
    t->FreeOnTerminate = true;
    // Records whether the handler ran with t as sender and on the application thread.
    t->OnTerminate = [&](TObject* sender) { terminatedOnGui = sender == t && OnApplicationThread(); };
    t->SetPriority(tpLower);
    t->Start();
    // Events must be pumped because OnTerminate and the deletion both happen on the application
    // thread.
    ASSERT_TRUE(pumpUntil([&] { return destroyed; }));
    EXPECT_TRUE(terminatedOnGui);
}

TEST(Threads, DestroyingARunningThreadTerminatesAndWaits)
{
    // Atomic because the worker writes it and the test thread reads it afterwards.
    std::atomic<bool> sawTerminate = false;
    {
        FunctionThread t([&](FunctionThread& self) {
            while (!self.Terminated())
                QThread::yieldCurrentThread();
            sawTerminate = true;
        });
        t.Start();
    }
    // Leaving the scope ran the destructor, which terminated the thread and waited for it, so the
    // flag is already set.
    EXPECT_TRUE(sawTerminate);
}

TEST(SyncObjects, EventsReleaseWaitersAndAutoResetOnce)
{
    // manual stays signalled across waits until ResetEvent; WaitFor(0) only polls.
    TEvent manual(true, false);
    EXPECT_EQ(manual.WaitFor(0), wrTimeout);
    manual.SetEvent();
    EXPECT_EQ(manual.WaitFor(0), wrSignaled);
    EXPECT_EQ(manual.WaitFor(0), wrSignaled);
    manual.ResetEvent();
    EXPECT_EQ(manual.WaitFor(0), wrTimeout);

    TEvent automatic(false, false);
    FunctionThread t([&](FunctionThread&) { automatic.SetEvent(); });
    t.Start();
    // The automatic event is consumed by one successful wait, so an immediate second poll times
    // out.
    EXPECT_EQ(automatic.WaitFor(), wrSignaled);
    EXPECT_EQ(automatic.WaitFor(0), wrTimeout);
    t.WaitFor();

    TCriticalSection cs;
    cs.Enter();
    EXPECT_TRUE(cs.TryEnter()) << "re-entrant for the owning thread";
    cs.Leave();
    // Two Leave calls balance the Enter and the nested TryEnter.
    cs.Leave();
}
