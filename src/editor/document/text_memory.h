// TTextMemory: where one text store takes the memory of its line records and their texts.
#pragma once

#include <array>
#include <cstddef>
#include <memory_resource>
#include <vector>

// Room by size class (whole multiples of Grain bytes, up to LargestPooled), cut one after the
// other from blocks that double in size up to LastBlockBytes, those of a huge page and more backed
// by huge pages. A document loaded makes a record and a text per line: they come out side by side
// in the order of the lines, with no search, and the memory touched is the memory used, but for
// the rounding to Grain. Room freed is kept by its class for the next request of that size;
// Release gives every block back. Larger requests go to the heap. One thread only.
class TTextMemory final : public std::pmr::memory_resource {
public:
    static constexpr std::size_t Grain = 8;
    static constexpr std::size_t LargestPooled = 8192;
    static constexpr std::size_t FirstBlockBytes = 64 * 1024;
    static constexpr std::size_t LastBlockBytes = 8 * 1024 * 1024;

    TTextMemory() = default;
    TTextMemory(const TTextMemory&) = delete;
    TTextMemory& operator=(const TTextMemory&) = delete;
    ~TTextMemory() override { Release(); }

    // Gives every block back; everything handed out is gone with them.
    void Release();
    // The bytes handed out and not given back, rounded to their classes.
    std::size_t BytesInUse() const { return inUse_; }
    // The bytes of the blocks taken for the pooled sizes.
    std::size_t BytesReserved() const { return reserved_; }

private:
    void* do_allocate(std::size_t Bytes, std::size_t Alignment) override;
    void do_deallocate(void* Room, std::size_t Bytes, std::size_t Alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& Other) const noexcept override { return this == &Other; }

    static bool Pooled(std::size_t Bytes, std::size_t Alignment)
    {
        return Bytes <= LargestPooled && Alignment <= Grain;
    }
    static std::size_t ClassOf(std::size_t Bytes) { return Bytes == 0 ? 0 : (Bytes - 1) / Grain; }
    void* Carve(std::size_t Bytes);

    struct TFree {
        TFree* Next;
    };
    struct TBlock {
        void* Start;
        std::size_t Bytes;
    };
    std::array<TFree*, LargestPooled / Grain> free_{};
    std::vector<TBlock> blocks_;
    char* next_ = nullptr;
    char* end_ = nullptr;
    std::size_t inUse_ = 0;
    std::size_t reserved_ = 0;
};
