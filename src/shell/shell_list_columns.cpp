// TPTCustomShellList: its columns (own or the folder's details), their widths carried from list to
// list, and sorting through the folder's comparison.
#include "shell/shell_list.h"

#include "shell/pidl_routines.h"
#include "shell/shell_list_layout.h"

#include "platform/rtl/streams.h"
#include "platform/shellapi/item_order.h"
#include "platform/shellapi/namespace_folders.h"

#include <QtEndian>
#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

void TPTCustomShellList::SaveLayoutIfOwn() const
{
    if (ColumnCount() > 0 && layoutOwn_)
        SaveColumnLayout(ShellListColumnLayout());
}

void TPTCustomShellList::SetupColumns(IShellDetails* Details)
{
    // The outgoing columns' widths are saved before they are rebuilt, so they can carry over to
    // the next list.
    SaveLayoutIfOwn();
    if (Details)
        DetailColumns(Details);
    else
        OwnColumns();
    // A sort on a column this folder lacks (in either direction) starts over on the first.
    if (ColumnCount() < std::abs(signedSortColumn_))
        signedSortColumn_ = 1;
    // The view takes a 0-based column and direction 1 for ascending: for example signedSortColumn_
    // -3 sorts column 2 with direction 0.
    SetSortColumn(std::abs(signedSortColumn_) - 1);
    SetSortDirection(signedSortColumn_ >= 0 ? 1 : 0);
}

void TPTCustomShellList::OwnColumns()
{
    // Read before the columns are rebuilt; besides giving the default widths, it is compared with
    // the value saved at the last rebuild to decide whether the stored layout still fits.
    const TDirectoryCols data = ReadDirectoryCols();
    ClearColumns();
    const char* captions[] = {"Name", "Size", "Type", "Modified"};
    for (const char* caption : captions) {
        TListColumn column;
        column.Caption = QString::fromLatin1(caption);
        column.Alignment = column.Caption == QLatin1String("Size") ? taRightJustify : taLeftJustify;
        AddColumn(column);
    }
    TDirectoryCols& saved = ShellListDirectoryCols();
    // The stored widths apply only when they were saved under the same directory columns and the
    // stream holds something; otherwise each of the four columns takes its width from data.
    if (saved.Length != 0 && data == saved && ShellListColumnLayout().Size() > 0) {
        LoadColumnLayout(ShellListColumnLayout());
    } else {
        for (int index = 0; index < 4; ++index)
            SetColumnWidth(index, data.Width(index));
    }
    // Remembered for the next rebuild's comparison, whichever branch ran.
    saved = data;
    layoutOwn_ = true;
}

void TPTCustomShellList::DetailColumns(IShellDetails* Details)
{
    // A folder counts as file-system when its list has a path; only then are stored widths loaded
    // and later saved back.
    const bool fileSystem = !PidlToPath(folderPidl_).isEmpty();
    const bool fromLayout = fileSystem && ShellListColumnLayout().Size() > 0;
    ClearColumns();
    // The provider is asked for headings from index 0 upward until one fails, so the column count
    // is the number of consecutive headings it answers.
    for (win::UINT index = 0;; ++index) {
        win::SHELLDETAILS heading;
        if (win::FAILED(Details->GetDetailsOf(nullptr, index, &heading)))
            break;
        TListColumn column;
        column.Caption = heading.str;
        column.Alignment = heading.fmt == win::LVCFMT_RIGHT  ? taRightJustify
                           : heading.fmt == win::LVCFMT_CENTER ? taCenter
                                                               : taLeftJustify;
        // The heading's width comes in characters, at 7 pixels each: cxChar 20 gives 140.
        column.Width = heading.cxChar * 7;
        AddColumn(column);
    }
    // Stored widths override the heading widths, but only for as many columns as both have.
    if (fromLayout)
        LoadColumnLayout(ShellListColumnLayout());
    layoutOwn_ = fileSystem;
}

void TPTCustomShellList::SaveColumnLayout(TStream& Stream) const
{
    // The stream is emptied first so a shorter layout leaves no stale widths behind. Three columns
    // of 200, 80 and 120 write 16 bytes: 3, 200, 80, 120.
    Stream.SetSize(0);
    Stream.SetPosition(0);
    const auto write = [&Stream](qint32 value) {
        const qint32 little = qToLittleEndian(value);
        Stream.Write(&little, sizeof little);
    };
    write(ColumnCount());
    for (int index = 0; index < ColumnCount(); ++index)
        write(ColumnWidth(index));
}

void TPTCustomShellList::LoadColumnLayout(TStream& Stream)
{
    Stream.SetPosition(0);
    qint32 count;
    // An empty or short stream leaves the widths as they are.
    if (Stream.Read(&count, sizeof count) != sizeof count)
        return;
    count = qFromLittleEndian(count);
    // Extra stored widths are ignored; with fewer, only the first columns change.
    for (int index = 0; index < std::min<int>(count, ColumnCount()); ++index) {
        qint32 width;
        if (Stream.Read(&width, sizeof width) != sizeof width)
            return;
        SetColumnWidth(index, qFromLittleEndian(width));
    }
}

void TPTCustomShellList::SetSignedSortColumn(int Value)
{
    // The view's sort column and direction are set even when Value is unchanged; sortColumnSet_
    // tells ColumnClick that a sort was chosen.
    SetSortColumn(std::abs(Value) - 1);
    SetSortDirection(Value >= 0 ? 1 : 0);
    sortColumnSet_ = true;
    // The rows are reordered only when the signed column actually changes.
    if (Value != signedSortColumn_) {
        signedSortColumn_ = Value;
        SortItems();
    }
}

void TPTCustomShellList::SortItems()
{
    if (signedSortColumn_ == 0) {
        // 0 means no column: rows fall back to AlphaSort.
        AlphaSort();
        return;
    }
    const win::LPARAM column = std::abs(signedSortColumn_) - 1;
    const bool descending = signedSortColumn_ < 0;
    win::IShellFolder* folder = shellFolder_.get();
    // Without a folder there is nothing to compare with, and the rows stay in place.
    if (!folder)
        return;
    // The rows' keys side by side in one array, read once: the comparisons then seldom leave it
    // for the rows, their data and their lists spread over memory. The namespace's folders order
    // two entries as CompareEntryViews does wherever that tells an order, so the entries are read
    // in place here; the folder decides the rest.
    const auto* place = dynamic_cast<const win::TNamespaceFolder*>(folder);
    const bool entriesInPlace = place && (place->Place().Kind == win::TShellPlace::pkDesktop ||
                                          place->Place().Kind == win::TShellPlace::pkFolder);
    struct TRowKey {
        win::LPCITEMIDLIST Pidl;
        int Row;
        bool Viewed;
        win::TEntrySortKey Key;
    };
    std::vector<TRowKey> keys(static_cast<std::size_t>(Count()));
    for (int row = 0; row < Count(); ++row) {
        TRowKey& key = keys[std::size_t(row)];
        const TPTShListData* data = GetItemData(row);
        key.Pidl = data ? data->RelPidl() : nullptr;
        key.Row = row;
        bool single = false;
        win::TEntryView entry;
        // A key is read only for a row whose relative list views as a single entry; other rows are
        // always compared by the folder.
        key.Viewed = entriesInPlace && win::ViewEntryItem(key.Pidl, entry, &single) && single;
        if (key.Viewed)
            key.Key = win::EntrySortKey(entry);
    }
    const auto compare = [&](const TRowKey& A, const TRowKey& B) {
        // A row without data ties with any row.
        if (!A.Pidl || !B.Pidl)
            return 0;
        if (A.Viewed && B.Viewed) {
            // An empty result means the keys tell no order, and the folder's CompareIDs decides.
            if (const std::optional<int> order = win::CompareEntrySortKeys(int(column), A.Key, B.Key))
                return *order;
        }
        const win::HRESULT result = folder->CompareIDs(column, A.Pidl, B.Pidl);
        // CompareIDs gives the order in the low 16 bits, read as signed: 0xFFFF is -1. A failure
        // counts as a tie.
        return win::FAILED(result) ? 0 : int(std::int16_t(result & 0xFFFF));
    };
    // stable_sort keeps tied rows in their current order; descending negates each comparison.
    std::stable_sort(keys.begin(), keys.end(), [&](const TRowKey& A, const TRowKey& B) {
        const int order = compare(A, B);
        return (descending ? -order : order) < 0;
    });
    // Reorder takes the old row indices in their new order.
    std::vector<int> order;
    order.reserve(keys.size());
    for (const TRowKey& key : keys)
        order.push_back(key.Row);
    Reorder(order);
}

void TPTCustomShellList::ColumnClick(int Column)
{
    // Cleared so it shows whether the base handler (or an event it fires) set a sort itself; if
    // so, that sort stands.
    sortColumnSet_ = false;
    TPTCustomListView::ColumnClick(Column);
    if (sortColumnSet_)
        return;
    const int clicked = Column + 1;
    // Clicking the sorted column flips its direction, and any other column sorts ascending. Sorted
    // on 2, a click on Column 1 (0-based) gives -2; clicking it again gives 2.
    SetSignedSortColumn(signedSortColumn_ == clicked ? -clicked : clicked);
}
