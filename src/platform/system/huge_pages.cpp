// AdviseHugePages.
#include "platform/system/huge_pages.h"

#include <cstdint>
#include <sys/mman.h>

void AdviseHugePages(void* Start, std::size_t Bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(Start);
    const std::uintptr_t from = (start + HugePageBytes - 1) & ~(HugePageBytes - 1);
    const std::uintptr_t to = (start + Bytes) & ~(HugePageBytes - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}
