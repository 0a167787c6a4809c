// GetTickCount and Sleep.
#include "platform/system/tick_count.h"

#include <chrono>
#include <mutex>
#include <thread>

namespace {

// Guards TickClock for SetTickCountFunction and GetTickCount.
std::mutex TickClockLock;
TTickCountFunction TickClock;

std::uint32_t MonotonicTickCount()
{
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    // Cut to 32 bits, so the count wraps after 2^32 ms, about 49.7 days.
    return std::uint32_t(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

} // namespace

TTickCountFunction SetTickCountFunction(TTickCountFunction NewClock)
{
    std::lock_guard lock(TickClockLock);
    // After the swap, NewClock holds the clock installed before, and that is what is returned.
    std::swap(TickClock, NewClock);
    return NewClock;
}

namespace win {

std::uint32_t GetTickCount()
{
    TTickCountFunction clock;
    {
        std::lock_guard lock(TickClockLock);
        // The clock is copied under the lock and called outside it, so the lock is not held while
        // the clock runs.
        clock = TickClock;
    }
    // An empty clock means the steady clock.
    return clock ? clock() : MonotonicTickCount();
}

void Sleep(std::uint32_t ms)
{
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

} // namespace win
