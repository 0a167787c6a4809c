// TLZWEncoder: real LZW coding of a frame's pixels, with THashTable to find the strings it knows.
#pragma once

#include "imaging/gif_encoder.h"

#include <array>
#include <cstdint>

// The strings the encoder knows, by key (prefix << 8) | pixel: open addressing with linear probing
// over 8192 slots, each holding key << 12 | code, an empty one all ones. The encoder clears it at
// 4095 codes, so that it is never more than half full and a probe mostly ends at its first slot.
class THashTable final : public TObject {
public:
    static constexpr uint32_t EmptySlot = 0xFFFFFFFF;

    THashTable() { Clear(); }

    void Clear() { slots_.fill(EmptySlot); }
    // The slot that holds Key, or the empty slot where Key goes (Entry(Key, Code) fills it).
    uint32_t& Find(uint32_t Key)
    {
        uint32_t slot = (Key ^ Key >> 12) & Mask;
        while (slots_[slot] != EmptySlot && slots_[slot] >> 12 != Key)
            slot = (slot + 1) & Mask;
        return slots_[slot];
    }
    static uint32_t Entry(uint32_t Key, int Code) { return Key << 12 | uint32_t(Code); }
    static int CodeOf(uint32_t Entry) { return int(Entry & 0xFFF); }

private:
    static constexpr uint32_t Size = 8192;
    static constexpr uint32_t Mask = Size - 1;

    std::array<uint32_t, Size> slots_;
};

class TLZWEncoder : public TGIFEncoder {
protected:
    // After a clear the code size returns to the initial size; otherwise it grows once the next
    // free code passes the largest code of the current size, never beyond 12 bits.
    void Output(int Code) override;
    // Also empties the table.
    void ClearTable() override;
    // Each pixel extends the current string while the table knows the extension; otherwise the
    // string's code goes out and the extension gets the next free code, or the table is cleared
    // once the next free code reaches 4095.
    void Compress() override;

private:
    static constexpr int MaxBits = 12;
    static constexpr int ClearAt = 4095;

    int nextFreeCode_ = 0;
    THashTable table_;
};
