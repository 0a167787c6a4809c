// RowMemory: a pool resource over blocks of whole huge pages.
#include "platform/system/row_memory.h"

#include "platform/system/huge_pages.h"

#include <cstdlib>
#include <new>

namespace {

// The pool's chunks: those of a huge page or more come aligned to one, advised as huge pages.
class THugePageBlocks final : public std::pmr::memory_resource {
private:
    void* do_allocate(std::size_t Bytes, std::size_t Alignment) override
    {
        if (Bytes < HugePageBytes)
            return std::pmr::new_delete_resource()->allocate(Bytes, Alignment);
        const std::size_t rounded = (Bytes + HugePageBytes - 1) / HugePageBytes * HugePageBytes;
        void* block = std::aligned_alloc(HugePageBytes, rounded);
        if (!block)
            throw std::bad_alloc();
        AdviseHugePages(block, rounded);
        return block;
    }

    void do_deallocate(void* Block, std::size_t Bytes, std::size_t Alignment) override
    {
        if (Bytes < HugePageBytes)
            std::pmr::new_delete_resource()->deallocate(Block, Bytes, Alignment);
        else
            std::free(Block);
    }

    bool do_is_equal(const std::pmr::memory_resource& Other) const noexcept override { return this == &Other; }
};

} // namespace

std::pmr::memory_resource& RowMemory()
{
    // Never freed: objects may outlive every static that would free it.
    static THugePageBlocks* blocks = new THugePageBlocks;
    static std::pmr::unsynchronized_pool_resource* pool =
        new std::pmr::unsynchronized_pool_resource({std::size_t(1) << 16, 1024}, blocks);
    return *pool;
}
