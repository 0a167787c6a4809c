// Reading the fixed-width fields of a data block in the byte order of the machine.
#pragma once

#include <cstdint>
#include <cstring>
#include <span>

namespace win {

// The 32-bit field at Offset of Block; the caller has checked that it lies inside.
inline std::uint32_t ReadU32(std::span<const std::uint8_t> Block, std::uint64_t Offset)
{
    std::uint32_t value;
    std::memcpy(&value, Block.data() + Offset, sizeof value);
    return value;
}

} // namespace win
