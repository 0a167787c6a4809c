// TPTPidlList and ComparePidlBytes.
#include "shell/pidl_list.h"

#include "shell/pidl_routines.h"

#include <algorithm>
#include <cstring>

namespace {

// Orders lists of the byte counts Size1 and Size2 by their bytes.
int CompareBytes(win::LPCITEMIDLIST Pidl1, int Size1, win::LPCITEMIDLIST Pidl2, int Size2)
{
    // The byte counts include the terminators. When the common bytes are equal the difference in
    // size decides: sizes 6 and 8 with equal first 6 bytes give -2.
    const int common = std::min(Size1, Size2);
    if (const int order = common > 0 ? std::memcmp(Pidl1, Pidl2, std::size_t(common)) : 0)
        return order;
    return Size1 - Size2;
}

} // namespace

int ComparePidlBytes(win::LPCITEMIDLIST Pidl1, win::LPCITEMIDLIST Pidl2)
{
    return CompareBytes(Pidl1, PidlSize(Pidl1), Pidl2, PidlSize(Pidl2));
}

TPTPidlList::~TPTPidlList()
{
    Clear();
}

int TPTPidlList::Compare(const TEntry& Entry1, const TEntry& Entry2) const
{
    // Without a folder, entries compare by their bytes, using the sizes stored when they were
    // added.
    if (!ShellFolder)
        return CompareBytes(Entry1.Pidl, Entry1.Size, Entry2.Pidl, Entry2.Size);
    const win::HRESULT result = ShellFolder->CompareIDs(0, Entry1.Pidl, Entry2.Pidl);
    // The low word of CompareIDs is read as a signed 16-bit order, so negative means before; a
    // failed call gives 0, equal.
    return win::FAILED(result) ? 0 : std::int16_t(win::LOWORD(result));
}

int TPTPidlList::Add(win::LPITEMIDLIST Pidl)
{
    return AddObject(Pidl, nullptr);
}

int TPTPidlList::AddObject(win::LPITEMIDLIST Pidl, void* Object)
{
    int index = Count();
    // An unsorted list appends at Count; a sorted list uses the position Find gives. Under
    // dupAccept an equal entry falls through and the new one is inserted there.
    if (sorted_ && Find(Pidl, index)) {
        if (Duplicates == dupIgnore)
            return index;
        if (Duplicates == dupError)
            throw Exception(QStringLiteral("TPTPidlList: Duplicate PIDL"));
    }
    entries_.insert(index, TEntry{Pidl, Object, PidlSize(Pidl)});
    return index;
}

void TPTPidlList::Delete(int Index)
{
    // The list frees the entry's data only when Malloc is set; the entry is removed either way.
    if (Malloc)
        Malloc->Free(entries_.at(Index).Pidl);
    entries_.removeAt(Index);
}

void TPTPidlList::Clear()
{
    if (Malloc)
        for (const TEntry& entry : entries_)
            Malloc->Free(entry.Pidl);
    entries_.clear();
}

bool TPTPidlList::Find(win::LPCITEMIDLIST Pidl, int& Index) const
{
    // The probe's size is needed only for comparison by bytes, so it is 0 when a folder compares.
    const TEntry probe{const_cast<win::LPITEMIDLIST>(Pidl), nullptr, ShellFolder ? 0 : PidlSize(Pidl)};
    bool found = false;
    int low = 0, high = Count() - 1;
    while (low <= high) {
        const int middle = (low + high) / 2;
        const int order = Compare(entries_[middle], probe);
        if (order < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            // Under dupAccept an equal entry keeps narrowing to the left and ends at the first
            // equal entry. Otherwise low = middle ends the loop at that match: in [a, b, c],
            // looking for b, middle 1 is equal, so Index becomes 1.
            if (order == 0) {
                found = true;
                if (Duplicates != dupAccept)
                    low = middle;
            }
        }
    }
    Index = low;
    return found;
}

int TPTPidlList::IndexOf(win::LPCITEMIDLIST Pidl) const
{
    // A sorted list bisects through Find; an unsorted one is scanned from index 0 with the same
    // comparison.
    if (sorted_) {
        int index;
        return Find(Pidl, index) ? index : -1;
    }
    const TEntry probe{const_cast<win::LPITEMIDLIST>(Pidl), nullptr, ShellFolder ? 0 : PidlSize(Pidl)};
    for (int i = 0; i < Count(); ++i)
        if (Compare(entries_[i], probe) == 0)
            return i;
    return -1;
}

void TPTPidlList::Sort()
{
    // A stable sort keeps equal entries in the order they were in.
    std::stable_sort(entries_.begin(), entries_.end(),
                     [this](const TEntry& a, const TEntry& b) { return Compare(a, b) < 0; });
}

void TPTPidlList::SetSorted(bool Value)
{
    // The list is sorted only when sorting is turned on; turning it off leaves the order as it is.
    if (Value && !sorted_)
        Sort();
    sorted_ = Value;
}
