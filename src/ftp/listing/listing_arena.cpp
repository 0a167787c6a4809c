// TListingArena: blocks of memory shared by the texts of a listing's entries.
#include "ftp/listing/listing_arena.h"

#include "platform/system/huge_pages.h"

#include <algorithm>
#include <new>

namespace {

// Blocks grow from 4 KiB (a short listing takes one) to 8 MiB; a longer text gets a block of its own.
constexpr qsizetype LargestBlockUnits = 4 * 1024 * 1024;

// A long listing spends most of its time on the first touch of its texts' memory, a page fault
// every 4 KiB; a huge page takes one fault and clears its 2 MiB at once. Blocks of fewer than two
// huge pages (short listings) keep small pages: a huge page would be mostly empty.
void AdviseHugePagesForBlock(char16_t* Data, qsizetype Units)
{
    const std::size_t bytes = std::size_t(Units) * sizeof(char16_t);
    if (bytes >= 2 * HugePageBytes)
        AdviseHugePages(Data, bytes);
}

} // namespace

TListingArena::~TListingArena()
{
    Release(block_);
}

QString TListingArena::Latin1(QByteArrayView Bytes)
{
    if (Bytes.isEmpty())
        return QString::fromLatin1(Bytes.data(), 0);
    const qsizetype size = Bytes.size();
    char16_t* text = Take(size + 1);
    for (qsizetype i = 0; i < size; ++i)
        text[i] = char16_t(static_cast<unsigned char>(Bytes[i]));
    // Qt keeps a terminating null after a string's characters.
    text[size] = u'\0';
    return QString(QStringPrivate(block_, text, size));
}

char16_t* TListingArena::Take(qsizetype Units)
{
    char16_t* start = next_;
    if (!block_ || end_ - start < Units) {
        const qsizetype units = std::max(nextBlockUnits_, Units);
        const auto [block, data] = TBlock::allocate(units);
        if (!block)
            throw std::bad_alloc();
        AdviseHugePagesForBlock(data, units);
        Release(block_);
        block_ = block;
        end_ = data + units;
        start = data;
        nextBlockUnits_ = std::min(nextBlockUnits_ * 2, LargestBlockUnits);
    }
    next_ = start + Units;
    block_->ref();
    return start;
}

void TListingArena::Release(TBlock* Block) noexcept
{
    if (Block && !Block->deref())
        TBlock::deallocate(Block);
}
