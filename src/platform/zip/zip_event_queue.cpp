// TZipEventQueue: a list under a lock, taken whole by each delivery.
#include "platform/zip/zip_event_queue.h"

void TZipEventQueue::Post(std::function<void()> Call)
{
    // Once a handler has thrown, later calls are dropped, since they would never be delivered.
    if (failed_)
        return;
    std::lock_guard lock(mutex_);
    calls_.push_back(std::move(Call));
}

void TZipEventQueue::Deliver()
{
    // A Deliver started while another runs, such as from a handler's own event loop, returns at
    // once, keeping calls in posted order.
    if (delivering_ || failed_)
        return;
    delivering_ = true;
    std::vector<std::function<void()>> calls;
    {
        std::lock_guard lock(mutex_);
        calls.swap(calls_);
    }
    for (const std::function<void()>& call : calls) {
        try {
            call();
        } catch (...) {
            // The remaining calls of this batch are dropped with it.
            error_ = std::current_exception();
            failed_ = true;
            break;
        }
    }
    delivering_ = false;
}
