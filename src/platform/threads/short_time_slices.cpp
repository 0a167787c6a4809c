// TShortTimeSlices on Linux: a fair-scheduled thread's runtime attribute is the length of its
// slice, and a waking thread with a shorter slice than the running one takes the processor from it.
#include "platform/threads/short_time_slices.h"

#include <sched.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// The kernel's struct sched_attr, which the C library doesn't declare.
struct TSchedAttributes {
    std::uint32_t Size;
    std::uint32_t Policy;
    std::uint64_t Flags;
    std::int32_t Nice;
    std::uint32_t Priority;
    std::uint64_t Runtime; // for a fair-scheduled thread, its slice in ns
    std::uint64_t Deadline;
    std::uint64_t Period;
    std::uint32_t UtilMin;
    std::uint32_t UtilMax;
};

// Short enough to come before the usual slices of a few milliseconds, long enough for a turn of
// the event loop.
constexpr std::uint64_t ShortSliceNs = 500'000;

bool ReadSchedAttributes(TSchedAttributes& Attributes)
{
    return ::syscall(SYS_sched_getattr, 0, &Attributes, sizeof Attributes, 0) == 0;
}

bool WriteSchedAttributes(TSchedAttributes& Attributes)
{
    return ::syscall(SYS_sched_setattr, 0, &Attributes, 0) == 0;
}

} // namespace

TShortTimeSlices::TShortTimeSlices()
{
    TSchedAttributes attributes{};
    if (!ReadSchedAttributes(attributes) || attributes.Policy != SCHED_OTHER)
        return;
    slice_ = attributes.Runtime;
    attributes.Size = sizeof attributes;
    attributes.Runtime = ShortSliceNs;
    changed_ = WriteSchedAttributes(attributes);
}

TShortTimeSlices::~TShortTimeSlices()
{
    TSchedAttributes attributes{};
    if (!changed_ || !ReadSchedAttributes(attributes))
        return;
    attributes.Size = sizeof attributes;
    attributes.Runtime = slice_;
    WriteSchedAttributes(attributes);
}
