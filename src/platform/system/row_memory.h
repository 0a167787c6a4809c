// RowMemory: where the GUI thread's many small objects of the same kinds (the rows of long lists
// and their data) take their memory.
#pragma once

#include <cstddef>
#include <memory_resource>

// Pools by size, whose chunks are large blocks backed by huge pages where the system gives them:
// a list of a hundred thousand rows then costs a few page faults instead of thousands, and no
// search of the heap for each row. The memory of objects freed stays with the pool for the next
// ones. GUI thread only.
std::pmr::memory_resource& RowMemory();

// Class-level allocation through RowMemory: a class that derives from it (first, or as its only
// base) has its objects made there.
struct TRowMemory {
    static void* operator new(std::size_t Size) { return RowMemory().allocate(Size); }
    static void operator delete(void* Block, std::size_t Size) { RowMemory().deallocate(Block, Size); }
};
