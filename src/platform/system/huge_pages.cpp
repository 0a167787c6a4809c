// AdviseHugePages and the blocks of huge pages that pools are made of.
#include "platform/system/huge_pages.h"

#include <cstdint>
#include <cstdlib>
#include <new>
#include <sys/mman.h>

void AdviseHugePages(void* Start, std::size_t Bytes)
{
    const auto start = reinterpret_cast<std::uintptr_t>(Start);
    // The start rounds up and the end rounds down to whole huge pages. For Start 0x1000 and 4 MiB,
    // from is 0x200000 and to is 0x401000 rounded down to 0x400000, so one page is advised.
    const std::uintptr_t from = (start + HugePageBytes - 1) & ~(HugePageBytes - 1);
    const std::uintptr_t to = (start + Bytes) & ~(HugePageBytes - 1);
    // When the range holds no whole huge page, nothing is advised. The result of madvise is
    // ignored, since it is only advice.
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

namespace {

class THugePageBlocks final : public std::pmr::memory_resource {
private:
    void* do_allocate(std::size_t Bytes, std::size_t Alignment) override
    {
        if (Bytes < HugePageBytes)
            return std::pmr::new_delete_resource()->allocate(Bytes, Alignment);
        // aligned_alloc wants a size that is a multiple of the alignment. For example, 3 MiB
        // rounds up to 4 MiB.
        const std::size_t rounded = (Bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
        void* block = std::aligned_alloc(HugePageBytes, rounded);
        if (!block)
            throw std::bad_alloc();
        AdviseHugePages(block, rounded);
        return block;
    }

    void do_deallocate(void* Block, std::size_t Bytes, std::size_t Alignment) override
    {
        // Bytes picks the same source that do_allocate used, so it must be the size that was asked
        // for then.
        if (Bytes < HugePageBytes)
            std::pmr::new_delete_resource()->deallocate(Block, Bytes, Alignment);
        else
            std::free(Block);
    }

    // Only this very object can free what it gave.
    bool do_is_equal(const std::pmr::memory_resource& Other) const noexcept override { return this == &Other; }
};

} // namespace

std::pmr::memory_resource& HugePageBlocks()
{
    // Never freed: pools may outlive every static that would free it.
    static THugePageBlocks* blocks = new THugePageBlocks;
    return *blocks;
}
