// TNodePool: room for many values of one size, for containers that make and free nodes by the
// million (the undo log's stack).
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <vector>

// Room for values of one size, carved from blocks that double in size up to a limit and kept
// until the pool goes; freed room is handed out again first.
template <std::size_t Size, std::size_t Align>
class TNodePool {
public:
    void* Allocate()
    {
        if (free_) {
            TSlot* slot = free_;
            free_ = slot->NextFree;
            return slot;
        }
        if (used_ == blockSize_) {
            blockSize_ = blocks_.empty() ? FirstBlock : std::min(blockSize_ * 2, LastBlock);
            blocks_.push_back(std::make_unique_for_overwrite<TSlot[]>(blockSize_));
            used_ = 0;
        }
        return &blocks_.back()[used_++];
    }

    void Free(void* Room)
    {
        auto* slot = static_cast<TSlot*>(Room);
        slot->NextFree = free_;
        free_ = slot;
    }

private:
    union TSlot {
        TSlot* NextFree;
        alignas(Align) unsigned char Bytes[Size];
    };
    static constexpr std::size_t FirstBlock = 16;
    static constexpr std::size_t LastBlock = 4096;

    std::vector<std::unique_ptr<TSlot[]>> blocks_;
    std::size_t blockSize_ = 0;
    std::size_t used_ = 0;
    TSlot* free_ = nullptr;
};
