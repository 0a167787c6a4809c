// TShortTimeSlices: while it lives, the thread that made it asks the scheduler for short time
// slices. A thread that mostly sleeps, such as the GUI thread waiting for its next timer, then gets
// a processor soon after it wakes instead of waiting for busy threads (its own program's or
// others') to use up their longer slices. Where the system has no such request nothing changes.
#pragma once

#include <cstdint>

class TShortTimeSlices {
public:
    TShortTimeSlices();
    ~TShortTimeSlices();
    TShortTimeSlices(const TShortTimeSlices&) = delete;
    TShortTimeSlices& operator=(const TShortTimeSlices&) = delete;

private:
    bool changed_ = false;
    std::uint64_t slice_ = 0; // the slice asked for before, in ns (0: the system's own)
};
