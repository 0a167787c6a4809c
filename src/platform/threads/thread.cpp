// TThread and the GUI-thread queue behind Synchronize.
#include "platform/threads/thread.h"

#include "platform/rtl/events.h"
#include "platform/rtl/exception.h"

#include <QCoreApplication>
#include <QEvent>
#include <QThread>

#include <condition_variable>
#include <deque>
#include <mutex>

namespace {

// A request lives on the stack of the worker that calls Synchronize, and the queue holds only its
// address. The worker does not return until done is set under SyncMutex, so the GUI thread never
// touches a request that is gone.
struct SyncRequest {
    std::function<void()> method;
    std::exception_ptr error;
    bool done = false;
};

// Calls waiting to run on the GUI thread. The same condition wakes a GUI thread waiting in WaitFor
// both for a new request and for a finished thread.
std::mutex SyncMutex;
// Workers waiting for their own request and a GUI thread waiting in WaitFor can all sleep on this
// condition at once, which is why every change is signalled with notify_all.
std::condition_variable SyncChanged;
std::deque<SyncRequest*> SyncQueue;

// The type is registered once, when the program starts. Each event posted with it reaches ThePump
// on the GUI thread.
const QEvent::Type SyncEvent = QEvent::Type(QEvent::registerEventType());

class SyncPump : public QObject {
protected:
    // Each SyncEvent drains the whole queue. A later event whose requests an earlier one already
    // ran finds the queue empty and does nothing.
    bool event(QEvent* e) override
    {
        if (e->type() != SyncEvent)
            return QObject::event(e);
        CheckSynchronize();
        return true;
    }
};

SyncPump* ThePump = nullptr;

QThread::Priority ToQt(TThreadPriority p)
{
    switch (p) {
    case tpIdle: return QThread::IdlePriority;
    case tpLowest: return QThread::LowestPriority;
    case tpLower: return QThread::LowPriority;
    case tpNormal: return QThread::NormalPriority;
    case tpHigher: return QThread::HighPriority;
    case tpHighest: return QThread::HighestPriority;
    case tpTimeCritical: return QThread::TimeCriticalPriority;
    }
    return QThread::NormalPriority;
}

} // namespace

class TThread::Worker : public QThread {
public:
    explicit Worker(TThread* owner) : owner_(owner) {}

protected:
    // run executes on the new thread, so Execute and everything Run does after it happen off the
    // GUI thread.
    void run() override { owner_->Run(); }

private:
    TThread* owner_;
};

bool OnGuiThread()
{
    return QCoreApplication::instance() && QThread::currentThread() == QCoreApplication::instance()->thread();
}

// Only a positive TimeoutMs waits, and only until a request is queued; zero or a negative value
// just drains the queue. Each method runs with SyncMutex released, so workers can queue more
// requests meanwhile, and the loop runs those too. An exception is kept in the request and
// rethrown by the worker's Synchronize, not here.
bool CheckSynchronize(int TimeoutMs)
{
    if (TimeoutMs > 0) {
        std::unique_lock lock(SyncMutex);
        SyncChanged.wait_for(lock, std::chrono::milliseconds(TimeoutMs), [] { return !SyncQueue.empty(); });
    }
    bool ran = false;
    for (;;) {
        SyncRequest* request;
        {
            std::lock_guard lock(SyncMutex);
            if (SyncQueue.empty())
                return ran;
            request = SyncQueue.front();
            SyncQueue.pop_front();
        }
        ran = true;
        try {
            request->method();
        } catch (...) {
            request->error = std::current_exception();
        }
        {
            std::lock_guard lock(SyncMutex);
            // done is set under the mutex, so the worker's wait predicate cannot check it just
            // before it changes and then sleep for ever.
            request->done = true;
        }
        SyncChanged.notify_all();
    }
}

// Off the GUI thread, Synchronize queues the request and posts SyncEvent to ThePump, which
// initThreads must have created. It then notifies, which wakes a GUI thread blocked in WaitFor,
// and blocks until the request is done.
void TThread::Synchronize(const std::function<void()>& method)
{
    if (OnGuiThread()) {
        method();
        return;
    }
    SyncRequest request{method, nullptr, false};
    {
        std::unique_lock lock(SyncMutex);
        SyncQueue.push_back(&request);
        QCoreApplication::postEvent(ThePump, new QEvent(SyncEvent));
        SyncChanged.notify_all();
        // The wait releases SyncMutex, which lets the GUI thread pop and run this request.
        SyncChanged.wait(lock, [&] { return request.done; });
    }
    if (request.error)
        std::rethrow_exception(request.error);
}

TThread::TThread(bool CreateSuspended) : worker_(std::make_unique<Worker>(this))
{
    if (!CreateSuspended)
        Start();
}

// finished_ is set before Run returns, so a thread can be finished while its run is still ending.
// The final wait covers that case.
TThread::~TThread()
{
    if (started_ && !finished_) {
        Terminate();
        WaitFor();
    }
    worker_->wait();
}

void TThread::Start()
{
    if (started_)
        return;
    started_ = true;
    worker_->start(ToQt(priority_));
}

void TThread::SetPriority(TThreadPriority value)
{
    priority_ = value;
    if (started_ && !finished_)
        worker_->setPriority(ToQt(value));
}

// On the GUI thread the event loop is not running during this wait, so WaitFor runs queued
// requests itself; a worker blocked in Synchronize would otherwise never finish. It leaves only
// when the thread is finished and nothing is queued. worker_->wait then joins the QThread.
int TThread::WaitFor()
{
    if (!started_)
        return ReturnValue;
    if (OnGuiThread()) {
        for (;;) {
            {
                std::unique_lock lock(SyncMutex);
                SyncChanged.wait(lock, [&] { return finished_.load() || !SyncQueue.empty(); });
                if (finished_ && SyncQueue.empty())
                    break;
            }
            CheckSynchronize();
        }
    }
    worker_->wait();
    return ReturnValue;
}

void TThread::Run()
{
    try {
        Execute();
    } catch (...) {
        FatalException = std::current_exception();
    }
    // OnTerminate goes through Synchronize before finished_ is set, so a GUI thread waiting in
    // WaitFor still runs it.
    if (OnTerminate) {
        AtBoundary([this] { Synchronize([this] { Fire(OnTerminate, this); }); });
    }
    // The flag is read before finished_ is set, since a waiter may destroy this object as soon as
    // it sees finished_.
    const bool freeSelf = FreeOnTerminate;
    {
        std::lock_guard lock(SyncMutex);
        finished_ = true;
    }
    SyncChanged.notify_all();
    // The deletion is queued on ThePump and so runs on the GUI thread. There the destructor's
    // worker_->wait() blocks until run has returned.
    if (freeSelf) {
        // Freed on the GUI thread once the worker has really ended.
        QMetaObject::invokeMethod(ThePump, [this] { delete this; }, Qt::QueuedConnection);
    }
}

// initThreads does nothing when called again. It needs the application object, whose thread
// receives ThePump's events.
void initThreads()
{
    if (ThePump)
        return;
    ThePump = new SyncPump;
    ThePump->moveToThread(QCoreApplication::instance()->thread());
}
