// Reading and writing "Shell IDList Array" blocks.
#include "platform/ole/cida.h"

#include "platform/ole/block_reading.h"

#include <cstring>

namespace win {

namespace {

void AppendU32(QByteArray& Block, std::uint32_t Value)
{
    // Written in native byte order, matching ReadU32.
    Block.append(reinterpret_cast<const char*>(&Value), sizeof Value);
}

} // namespace

// Steps over items by their 16-bit sizes (each counting its own size field) until a zero size, and
// returns the bytes through that terminator: one 6-byte item at offset 10 gives 8.
std::size_t IdListSizeAt(std::span<const std::uint8_t> Block, std::size_t Offset)
{
    std::uint64_t at = Offset;
    for (;;) {
        // 0 reports a list that runs off the block.
        if (at + 2 > Block.size())
            return 0;
        std::uint16_t cb;
        std::memcpy(&cb, Block.data() + at, sizeof cb);
        if (cb == 0)
            return std::size_t(at + 2 - Offset);
        // A size of 1 cannot cover its own field.
        if (cb < 2)
            return 0;
        at += cb;
    }
}

std::optional<std::vector<QByteArray>> ReadCida(std::span<const std::uint8_t> Block)
{
    if (Block.size() < 4)
        return std::nullopt;
    // The count field holds one less than the number of lists; 64 bits keep the +1 and the table
    // check from wrapping.
    const std::uint64_t lists = std::uint64_t(ReadU32(Block, 0)) + 1;
    // The count word and one offset per list must fit: 2 lists need 12 bytes.
    if (4 * (lists + 1) > Block.size())
        return std::nullopt;
    std::vector<QByteArray> result;
    result.reserve(std::size_t(lists));
    for (std::uint64_t i = 0; i < lists; ++i) {
        const std::uint32_t offset = ReadU32(Block, 4 * (i + 1));
        const std::size_t size = IdListSizeAt(Block, offset);
        if (size == 0)
            return std::nullopt;
        result.emplace_back(reinterpret_cast<const char*>(Block.data() + offset), qsizetype(size));
    }
    return result;
}

QByteArray MakeCida(const std::vector<QByteArray>& Lists)
{
    QByteArray block;
    // Three lists give a count of 2 and a first offset of 16, just past the table.
    AppendU32(block, Lists.empty() ? 0 : std::uint32_t(Lists.size() - 1));
    std::uint32_t offset = std::uint32_t(4 * (Lists.size() + 1));
    for (const QByteArray& list : Lists) {
        AppendU32(block, offset);
        offset += std::uint32_t(list.size());
    }
    for (const QByteArray& list : Lists)
        block.append(list);
    return block;
}

} // namespace win
