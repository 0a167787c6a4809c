// The text store's memory: room by size class, cut side by side, reused by its class and given back
// whole.
#include "editor/document/text_memory.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

// Requests of every size come out aligned, apart and counted by their classes; room freed serves
// the next request of its class without a new block; larger requests leave the blocks alone.
TEST(TextMemory, RoomIsCutByClassAndReused)
{
    TTextMemory memory;
    struct TRoom {
        void* At;
        std::size_t Bytes;
    };
    std::vector<TRoom> rooms;
    std::size_t counted = 0;
    for (std::size_t bytes = 1; bytes <= 600; bytes += 7) {
        void* at = memory.allocate(bytes, 1);
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(at) % TTextMemory::Grain, 0u) << bytes;
        std::memset(at, int(bytes), bytes);
        rooms.push_back({at, bytes});
        counted += (bytes + TTextMemory::Grain - 1) / TTextMemory::Grain * TTextMemory::Grain;
    }
    EXPECT_EQ(memory.BytesInUse(), counted);
    // Side by side in one block: what the blocks hold is what was handed out.
    EXPECT_EQ(memory.BytesReserved(), TTextMemory::FirstBlockBytes);
    for (const TRoom& room : rooms) {
        const auto* bytes = static_cast<const unsigned char*>(room.At);
        ASSERT_EQ(bytes[0], static_cast<unsigned char>(room.Bytes));
        ASSERT_EQ(bytes[room.Bytes - 1], static_cast<unsigned char>(room.Bytes));
    }

    memory.deallocate(rooms[10].At, rooms[10].Bytes, 1);
    EXPECT_EQ(memory.allocate(rooms[10].Bytes - 1, 1), rooms[10].At);
    void* large = memory.allocate(TTextMemory::LargestPooled + 1, 1);
    EXPECT_EQ(memory.BytesInUse(), counted);
    memory.deallocate(large, TTextMemory::LargestPooled + 1, 1);

    // Past the first block the blocks double in size.
    for (std::size_t made = 0; made < 3 * TTextMemory::FirstBlockBytes; made += 512)
        memory.allocate(512, 8);
    EXPECT_EQ(memory.BytesReserved(), 7 * TTextMemory::FirstBlockBytes);

    memory.Release();
    EXPECT_EQ(memory.BytesInUse(), 0u);
    EXPECT_EQ(memory.BytesReserved(), 0u);
}
