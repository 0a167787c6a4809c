// TZipEventQueue: the calls a worker leaves for the GUI thread, made there in order when the GUI
// thread delivers them; the worker never waits for them.
#pragma once

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <vector>

class TZipEventQueue {
public:
    // Any thread. Dropped once a call has failed.
    void Post(std::function<void()> Call);
    // GUI thread: makes the calls posted so far, in order. The first exception one throws is kept
    // and the calls after it are dropped. A call that delivers again (from a nested event loop)
    // delivers nothing: the calls stay in order.
    void Deliver();
    // Any thread: whether a call threw.
    bool Failed() const { return failed_; }
    // GUI thread: what the failed call threw.
    std::exception_ptr Error() const { return error_; }

private:
    std::mutex mutex_;
    std::vector<std::function<void()>> calls_;
    std::atomic<bool> failed_ = false;
    std::exception_ptr error_;
    bool delivering_ = false;
};
