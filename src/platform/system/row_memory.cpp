// RowMemory: a pool resource over blocks of whole huge pages.
#include "platform/system/row_memory.h"

#include "platform/system/huge_pages.h"

std::pmr::memory_resource& RowMemory()
{
    // Never freed: objects may outlive every static that would free it.
    static std::pmr::unsynchronized_pool_resource* pool =
        new std::pmr::unsynchronized_pool_resource({std::size_t(1) << 16, 1024}, &HugePageBlocks());
    return *pool;
}
