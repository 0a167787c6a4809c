// The LZW encoder.
#include "imaging/gif_lzw_encoder.h"

// For example, at 9 bits maxCode_ is 511; once nextFreeCode_ reaches 512, the next code goes out
// at 10 bits and maxCode_ becomes 1023. At 12 bits maxCode_ is 4096, which the table never reaches
// because it clears at 4095.
void TLZWEncoder::Output(int Code)
{
    PutCode(Code);
    if (justCleared_) {
        codeSize_ = initCodeSize_;
        maxCode_ = (1 << codeSize_) - 1;
        justCleared_ = false;
    } else if (nextFreeCode_ > maxCode_) {
        ++codeSize_;
        maxCode_ = codeSize_ == MaxBits ? 1 << MaxBits : (1 << codeSize_) - 1;
    }
}

void TLZWEncoder::ClearTable()
{
    table_.Clear();
    nextFreeCode_ = firstFreeCode_;
    TGIFEncoder::ClearTable();
}

void TLZWEncoder::Compress()
{
    ClearTable();
    int prefix = NextPixel();
    for (int pixel = NextPixel(); pixel >= 0; pixel = NextPixel()) {
        // The prefix code takes at most 12 bits above the 8-bit pixel, so each string-plus-pixel
        // pair gets its own key.
        const uint32_t key = uint32_t(prefix) << 8 | uint32_t(pixel);
        uint32_t& slot = table_.Find(key);
        if (slot != THashTable::EmptySlot) {
            prefix = THashTable::CodeOf(slot);
            continue;
        }
        Output(prefix);
        prefix = pixel;
        // At 4095 the new string is not stored; the table starts over with the pixel as the open
        // string.
        if (nextFreeCode_ >= ClearAt) {
            ClearTable();
        } else {
            slot = THashTable::Entry(key, nextFreeCode_);
            ++nextFreeCode_;
        }
    }
    // The string still open when the pixels run out goes out last.
    Output(prefix);
}
