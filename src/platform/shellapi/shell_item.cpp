// Encoding and decoding the namespace's items.
#include "platform/shellapi/shell_item.h"

#include <cstring>

namespace {

// Appends the low Bytes bytes of Value, least significant first: 0x1234 with Bytes 2 appends 0x34,
// then 0x12.
void PutLE(QByteArray& Out, std::uint64_t Value, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Out.append(char((Value >> (8 * i)) & 0xFF));
}

// Writes in the same order into a buffer the caller has already sized; nothing is appended and no
// bound is checked.
void PutLE(win::BYTE* Out, std::uint64_t Value, int Bytes)
{
    for (int i = 0; i < Bytes; ++i)
        Out[i] = win::BYTE((Value >> (8 * i)) & 0xFF);
}

// Reverses PutLE: the bytes 0x34, 0x12 read with Bytes 2 give 0x1234.
std::uint64_t GetLE(const win::BYTE* In, int Bytes)
{
    std::uint64_t value = 0;
    for (int i = 0; i < Bytes; ++i)
        value |= std::uint64_t(In[i]) << (8 * i);
    return value;
}

// The rules Decode holds an entry's name to.
bool ValidItemName(const QByteArray& Name)
{
    return !Name.isEmpty() && Name != "." && Name != ".." && !Name.contains('/');
}

// The text of Count bytes at Text, which must end in its only NUL.
bool ReadText(const win::BYTE* Text, std::size_t Count, QByteArray& Out)
{
    // Out excludes the final NUL; an earlier NUL fails even though Out has already been assigned.
    if (Count == 0 || Text[Count - 1] != 0)
        return false;
    Out = QByteArray(reinterpret_cast<const char*>(Text), qsizetype(Count - 1));
    return !Out.contains('\0');
}

// The name's offset in an entry item: a 2-byte count and the kind byte, then flags, size and time,
// so 3 + 1 + 8 + 8 = 20.
constexpr std::size_t EntryHeader = 3 + 1 + 8 + 8; // count, kind, flags, size, time

} // namespace

QByteArray win::TShellItem::Encode() const
{
    // Entries go through AppendEntryItem, so Encode and WriteEntryItem give the same bytes. A
    // refused name leaves item empty, which is the failure value.
    if (IsEntry()) {
        QByteArray item;
        AppendEntryItem(item, {Kind, Flags, Size, ModifiedNs, Name});
        return item;
    }
    QByteArray body;
    body.append(char(Kind));
    switch (Kind) {
    case ikRoot: body.append(char(RootId)); break;
    case ikVolume:
        body.append(char(VolumeKind));
        body.append(MountPath);
        body.append('\0');
        break;
    case ikFolder:
    case ikFile: break; // above
    }
    // The count covers its own 2 bytes plus the body and must fit a u16.
    if (body.size() + 2 > 0xFFFF)
        return {};
    QByteArray item;
    PutLE(item, std::uint64_t(body.size() + 2), 2);
    return item + body;
}

bool win::TShellItem::Decode(const BYTE* Item, std::size_t Count, TShellItem& Out)
{
    // Each kind needs at least the count, the kind byte and one payload byte. The stored count is
    // not read here: Count from the caller decides.
    if (Count < 4)
        return false;
    // Resets Out, so the fields of the other kinds keep their defaults and operator== compares
    // items of one kind fairly.
    Out = TShellItem();
    const BYTE* body = Item + 3;
    const std::size_t rest = Count - 3;
    switch (Item[2]) {
    case ikRoot:
        Out.Kind = ikRoot;
        Out.RootId = body[0];
        // A root item is exactly 4 bytes.
        return rest == 1 && (Out.RootId == rootComputer || Out.RootId == rootHome);
    case ikVolume:
        Out.Kind = ikVolume;
        Out.VolumeKind = body[0];
        // Volume kinds run from 0 to vkRam without gaps. The mount path is everything after the
        // volume-kind byte.
        return Out.VolumeKind <= vkRam && ReadText(body + 1, rest - 1, Out.MountPath) &&
               Out.MountPath.startsWith('/');
    case ikFolder:
    case ikFile:
        // The smallest entry is 20 header bytes, one name byte and the NUL: 22.
        if (Count < EntryHeader + 2)
            return false;
        Out.Kind = TKind(Item[2]);
        Out.Flags = body[0];
        Out.Size = GetLE(body + 1, 8);
        Out.ModifiedNs = std::int64_t(GetLE(body + 9, 8));
        return ReadText(Item + EntryHeader, Count - EntryHeader, Out.Name) && ValidItemName(Out.Name);
    default: return false;
    }
}

bool win::DecodeItems(LPCITEMIDLIST List, QList<TShellItem>& Items)
{
    // All or nothing: any refused item leaves Items empty.
    Items.clear();
    QList<QByteArray> encoded;
    if (!SplitItemList(List, encoded))
        return false;
    for (const QByteArray& bytes : encoded) {
        TShellItem item;
        if (!TShellItem::Decode(reinterpret_cast<const BYTE*>(bytes.constData()), std::size_t(bytes.size()), item)) {
            Items.clear();
            return false;
        }
        Items.append(item);
    }
    return true;
}

bool win::ViewEntryItem(LPCITEMIDLIST List, TEntryView& View, bool* Single)
{
    const std::size_t size = ItemListSize(List);
    // 24 is the smallest entry (22 bytes) plus the 2 bytes that the checks below require after the
    // first item.
    if (size < EntryHeader + 4)
        return false;
    const auto* item = reinterpret_cast<const BYTE*>(List);
    const std::size_t count = std::size_t(GetLE(item, 2));
    // These are Decode's bounds, plus the rule that the first item must lie inside the list,
    // leaving 2 bytes after it.
    if (count < EntryHeader + 2 || count > size - 2 || (item[2] != TShellItem::ikFolder && item[2] != TShellItem::ikFile))
        return false;
    // As Decode: a name of its own bytes up to the item's only NUL, never "." or "..", no "/".
    const QByteArrayView name(reinterpret_cast<const char*>(item + EntryHeader), qsizetype(count - EntryHeader - 1));
    if (item[count - 1] != 0 || name.contains('\0') || name.contains('/') || name == "." || name == "..")
        return false;
    // Offsets here count from the item's start, so flags are at 3, size at 4 and time at 12; these
    // are Decode's body + 0, + 1 and + 9.
    View.Kind = TShellItem::TKind(item[2]);
    View.Flags = item[3];
    View.Size = GetLE(item + 4, 8);
    View.ModifiedNs = std::int64_t(GetLE(item + 12, 8));
    View.Name = name;
    if (Single)
        *Single = count + 2 == size;
    return true;
}

QByteArrayView win::EntryItemName(LPCITEMIDLIST List)
{
    TEntryView view;
    return ViewEntryItem(List, view) ? view.Name : QByteArrayView();
}

bool win::AppendEntryItem(QByteArray& Out, const TEntryView& Entry)
{
    // For the name "a.txt" (5 bytes), count is 21 + 5 = 26.
    const std::size_t count = EntryItemBytes + std::size_t(Entry.Name.size());
    if (count > 0xFFFF)
        return false;
    const qsizetype at = Out.size();
    // Out grows by exactly count and WriteEntryItem fills that space; a refusal returns before Out
    // changes.
    Out.resize(at + qsizetype(count));
    WriteEntryItem(reinterpret_cast<BYTE*>(Out.data() + at), Entry);
    return true;
}

void win::WriteEntryItem(BYTE* Out, const TEntryView& Entry)
{
    // Recomputed from the name so the stored count matches the space AppendEntryItem made.
    const std::size_t count = EntryItemBytes + std::size_t(Entry.Name.size());
    PutLE(Out, count, 2);
    Out[2] = BYTE(Entry.Kind);
    Out[3] = Entry.Flags;
    PutLE(Out + 4, Entry.Size, 8);
    PutLE(Out + 12, std::uint64_t(Entry.ModifiedNs), 8);
    std::memcpy(Out + EntryHeader, Entry.Name.data(), std::size_t(Entry.Name.size()));
    // The NUL lands right after the name, at EntryHeader plus the name's size.
    Out[count - 1] = 0;
}

win::LPITEMIDLIST win::EncodeItems(const QList<TShellItem>& Items)
{
    QByteArray bytes;
    for (const TShellItem& item : Items) {
        const QByteArray encoded = item.Encode();
        // One item that cannot be encoded fails the whole list.
        if (encoded.isEmpty())
            return nullptr;
        bytes += encoded;
    }
    return ItemListFromBytes(bytes);
}
