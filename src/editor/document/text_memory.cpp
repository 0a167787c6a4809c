// The text store's memory: size classes carved from blocks of huge pages.
#include "editor/document/text_memory.h"

#include "platform/system/huge_pages.h"

#include <algorithm>
#include <new>

void TTextMemory::Release()
{
    for (const TBlock& block : blocks_)
        HugePageBlocks().deallocate(block.Start, block.Bytes, Grain);
    blocks_.clear();
    free_.fill(nullptr);
    next_ = end_ = nullptr;
    inUse_ = reserved_ = 0;
}

void* TTextMemory::do_allocate(std::size_t Bytes, std::size_t Alignment)
{
    if (!Pooled(Bytes, Alignment))
        return std::pmr::new_delete_resource()->allocate(Bytes, Alignment);
    const std::size_t size = (ClassOf(Bytes) + 1) * Grain;
    inUse_ += size;
    TFree*& head = free_[ClassOf(Bytes)];
    if (TFree* room = head) {
        head = room->Next;
        return room;
    }
    return Carve(size);
}

void TTextMemory::do_deallocate(void* Room, std::size_t Bytes, std::size_t Alignment)
{
    if (!Pooled(Bytes, Alignment)) {
        std::pmr::new_delete_resource()->deallocate(Room, Bytes, Alignment);
        return;
    }
    inUse_ -= (ClassOf(Bytes) + 1) * Grain;
    TFree*& head = free_[ClassOf(Bytes)];
    head = new (Room) TFree{head};
}

// The next Size bytes of the current block; a new block when they do not fit, the few bytes left
// at the end of the old one staying unused.
void* TTextMemory::Carve(std::size_t Size)
{
    if (std::size_t(end_ - next_) < Size) {
        const std::size_t bytes =
            blocks_.empty() ? FirstBlockBytes : std::min(blocks_.back().Bytes * 2, LastBlockBytes);
        void* block = HugePageBlocks().allocate(bytes, Grain);
        blocks_.push_back({block, bytes});
        reserved_ += bytes;
        next_ = static_cast<char*>(block);
        end_ = next_ + bytes;
    }
    void* room = next_;
    next_ += Size;
    return room;
}
