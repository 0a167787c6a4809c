// CompareItems.
#include "platform/shellapi/item_order.h"

#include "platform/shellapi/item_texts.h"
#include "platform/shellapi/name_types.h"
#include "platform/shellapi/shell_folder.h"
#include "platform/shellapi/shell_places.h"
#include "platform/system/name_encoding.h"

#include <algorithm>
#include <sys/statvfs.h>

namespace {

// Needs only operator<: equal when neither is less.
template <class T> int Order(const T& A, const T& B)
{
    return A < B ? -1 : (B < A ? 1 : 0);
}

// Only A to Z change; every other byte, non-ASCII included, stays.
char AsciiLower(char C)
{
    return C >= 'A' && C <= 'Z' ? char(C - 'A' + 'a') : C;
}

// Root items first, then volumes, then entries.
int Rank(const win::TShellItem& Item)
{
    switch (Item.Kind) {
    // The home root ranks before every other root.
    case win::TShellItem::ikRoot: return Item.RootId == win::rootHome ? 0 : 1;
    case win::TShellItem::ikVolume: return 2;
    case win::TShellItem::ikFolder: return 3;
    case win::TShellItem::ikFile: return 4;
    }
    return 5;
}

// Without case first, then with case, then by the raw bytes, so two different names never compare
// equal even when they decode to the same text.
int CompareTexts(const QByteArray& A, const QByteArray& B)
{
    const QString a = DecodeName(A);
    const QString b = DecodeName(B);
    if (const int c = a.compare(b, Qt::CaseInsensitive))
        return c;
    if (const int c = a.compare(b, Qt::CaseSensitive))
        return c;
    return Order(A, B);
}

QString TypeOfEntry(const win::TShellItem& Item)
{
    return Item.Kind == win::TShellItem::ikFolder ? win::FolderTypeName
                                                  : win::NameType(DecodeName(Item.Name), false).Comment;
}

int CompareEntries(int Column, const win::TShellItem& A, const win::TShellItem& B)
{
    int first = 0;
    // Column 1 is size, 2 type text and 3 modification time; any other column compares names
    // alone, and names break every tie.
    switch (Column) {
    case 1: first = Order(A.Size, B.Size); break;
    case 2: first = TypeOfEntry(A).compare(TypeOfEntry(B), Qt::CaseInsensitive); break;
    case 3: first = Order(A.ModifiedNs, B.ModifiedNs); break;
    default: break;
    }
    return first ? first : CompareTexts(A.Name, B.Name);
}

QString VolumeName(const win::TShellItem& Item)
{
    win::TShellPlace place;
    place.Items = {Item};
    return win::PlaceName(place, win::SHGDN_NORMAL);
}

int CompareVolumes(int Column, const win::TShellItem& A, const win::TShellItem& B)
{
    int first = 0;
    std::uint64_t totalA, freeA, totalB, freeB;
    switch (Column) {
    case 0: first = VolumeName(A).compare(VolumeName(B), Qt::CaseInsensitive); break;
    case 1: first = win::VolumeTypeName(A.VolumeKind).compare(win::VolumeTypeName(B.VolumeKind)); break;
    case 2:
    case 3:
        // A volume whose statvfs fails counts as total and free 0.
        win::VolumeSpace(A.MountPath, totalA, freeA);
        win::VolumeSpace(B.MountPath, totalB, freeB);
        first = Column == 2 ? Order(totalA, totalB) : Order(freeA, freeB);
        break;
    default: break;
    }
    // Ties fall to the mount paths.
    return first ? first : CompareTexts(A.MountPath, B.MountPath);
}

} // namespace

void win::VolumeSpace(const QByteArray& MountPath, std::uint64_t& Total, std::uint64_t& Free)
{
    struct statvfs info;
    if (::statvfs(MountPath.constData(), &info) != 0) {
        Total = Free = 0;
        return;
    }
    // Both counts are in units of f_frsize, and f_bavail is the space left to unprivileged users:
    // 1000 blocks of 4096 bytes give 4096000.
    Total = std::uint64_t(info.f_blocks) * info.f_frsize;
    Free = std::uint64_t(info.f_bavail) * info.f_frsize;
}

win::TEntrySortKey win::EntrySortKey(const TEntryView& Entry)
{
    TEntrySortKey key;
    key.Entry = Entry;
    // Any byte from 0x80 up marks the name as not ASCII.
    key.Ascii = std::all_of(Entry.Name.begin(), Entry.Name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    for (qsizetype i = 0; i < 8; ++i)
        key.Prefix = (key.Prefix << 8) | (i < Entry.Name.size() ? static_cast<unsigned char>(AsciiLower(Entry.Name[i])) : 0u);
    return key;
}

// A quick comparison that answers nullopt when the full one is needed: for the type column and for
// names that are not wholly ASCII.
std::optional<int> win::CompareEntrySortKeys(int Column, const TEntrySortKey& KeyA, const TEntrySortKey& KeyB)
{
    const TEntryView& A = KeyA.Entry;
    const TEntryView& B = KeyB.Entry;
    // Folders come before files whatever the column.
    if (A.Kind != B.Kind)
        return A.Kind == TShellItem::ikFolder ? -1 : 1; // folders first
    int first = 0;
    switch (Column) {
    case 1: first = Order(A.Size, B.Size); break;
    // Type texts need the full lookup; nullopt tells the caller to fall back.
    case 2: return std::nullopt;
    case 3: first = Order(A.ModifiedNs, B.ModifiedNs); break;
    default: break;
    }
    if (first)
        return first;
    // Names of ASCII alone: without regard to case as the decoded texts compare, then their bytes
    // (which is how their texts compare with case, too).
    if (!KeyA.Ascii || !KeyB.Ascii)
        return std::nullopt;
    // A name shorter than eight bytes is padded with 0, which sorts below any name byte, so "ab"
    // already comes before "abc" here.
    if (KeyA.Prefix != KeyB.Prefix)
        return KeyA.Prefix < KeyB.Prefix ? -1 : 1;
    const qsizetype common = std::min(A.Name.size(), B.Name.size());
    // The first eight bytes are equal once lowered, so the rest starts at byte 8.
    for (qsizetype i = 8; i < common; ++i) {
        const char a = AsciiLower(A.Name[i]), b = AsciiLower(B.Name[i]);
        if (a != b)
            return a < b ? -1 : 1;
    }
    // Names equal up to the shorter length put the shorter one first.
    if (A.Name.size() != B.Name.size())
        return A.Name.size() < B.Name.size() ? -1 : 1;
    // Same length and equal without case: the raw bytes decide, uppercase ASCII before lowercase;
    // fromRawData wraps the bytes without copying them.
    return Order(QByteArray::fromRawData(A.Name.data(), A.Name.size()), QByteArray::fromRawData(B.Name.data(), B.Name.size()));
}

std::optional<int> win::CompareEntryViews(int Column, const TEntryView& A, const TEntryView& B)
{
    // Both keys are built on each call; a sort over many entries can make each key once and call
    // CompareEntrySortKeys.
    return CompareEntrySortKeys(Column, EntrySortKey(A), EntrySortKey(B));
}

int win::CompareItems(int Column, const TShellItem& A, const TShellItem& B)
{
    const int rankA = Rank(A), rankB = Rank(B);
    // Items of different rank order by rank alone, whatever the column.
    if (rankA != rankB)
        return Order(rankA, rankB);
    switch (A.Kind) {
    // Two root items of one rank compare equal.
    case TShellItem::ikRoot: return 0;
    case TShellItem::ikVolume: return CompareVolumes(Column, A, B);
    case TShellItem::ikFolder:
    case TShellItem::ikFile: return CompareEntries(Column, A, B);
    }
    return 0;
}
