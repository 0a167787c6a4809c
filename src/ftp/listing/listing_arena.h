// TListingArena: the memory of a listing's texts, taken in large blocks.
#pragma once

#include <QByteArrayView>
#include <QString>

// A listing of a million lines would otherwise make a heap allocation for every entry's name. The
// arena hands out room for texts from blocks of growing size instead. A block is one Qt array
// allocation whose reference count counts the texts placed in it (and the arena while it fills
// it): the block goes back to the heap with the last of them. So a text of the arena is a QString
// like any other (it may be copied, changed or kept after the arena is gone); a block stays as long
// as any text in it does. The large blocks of a long listing ask for huge pages.
class TListingArena {
public:
    TListingArena() = default;
    TListingArena(const TListingArena&) = delete;
    TListingArena& operator=(const TListingArena&) = delete;
    ~TListingArena();

    // The text of Bytes read as Latin-1, one character a byte.
    QString Latin1(QByteArrayView Bytes);

private:
    using TBlock = QTypedArrayData<char16_t>;

    // Room for Units UTF-16 units at the end of the current block; a new block when the current one
    // has less left. The block gains a reference for it.
    char16_t* Take(qsizetype Units);
    static void Release(TBlock* Block) noexcept;

    TBlock* block_ = nullptr;
    char16_t* next_ = nullptr;
    char16_t* end_ = nullptr;
    qsizetype nextBlockUnits_ = 2048;
};
