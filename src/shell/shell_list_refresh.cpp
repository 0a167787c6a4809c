// TPTCustomShellList: refreshing against the folder: the whole listing compared with the rows, or
// only the entries the watcher named, or one entry the program wrote.
#include "shell/shell_list.h"

#include "shell/change_handler_thread.h"
#include "shell/pidl_list.h"
#include "shell/pidl_routines.h"
#include "shell/shell_command_routines.h"

#include "platform/shellapi/shell_item.h"
#include "platform/system/name_encoding.h"

#include <algorithm>
#include <memory>
#include <optional>

namespace {

// The names a refresh looks at without showing the hourglass.
constexpr std::size_t ShortLookNames = 100;

} // namespace

void TPTCustomShellList::Refresh()
{
    if (!Created() || !CanUpdateNow())
        return;
    if (Count() == 0) {
        Fill();
        return;
    }
    THourGlass hourGlass;
    Fire(OnFillStart, this);
    BuildFilterList();
    // The rows' lists against a new listing: both sorted, what is in both stays.
    TPTPidlList old;
    old.Duplicates = dupAccept;
    old.SetCapacity(Count());
    for (int index = 0; index < Count(); ++index) {
        if (TPTShListData* data = GetItemData(index))
            old.AddObject(const_cast<win::LPITEMIDLIST>(data->RelPidl()), Item(index));
    }
    TPTPidlList fresh;
    fresh.Duplicates = dupAccept;
    fresh.Malloc = ShellMalloc();
    if (PidlToPath(folder_->GetPidl()).isEmpty()) {
        old.ShellFolder = shellFolder_;
        fresh.ShellFolder = shellFolder_;
    }
    old.SetSorted(true);
    QList<win::LPITEMIDLIST> items;
    if (shellFolder_)
        Enumerate(shellFolder_.get(), items, false);
    for (win::LPITEMIDLIST item : items)
        fresh.Add(item);
    // A row whose list is in the listing stays (and the listing's copy goes).
    std::vector<bool> stays(std::size_t(old.Count()), false);
    for (int index = fresh.Count() - 1; index >= 0; --index) {
        int found;
        if (old.Find(fresh.Pidls(index), found) && !stays[std::size_t(found)]) {
            stays[std::size_t(found)] = true;
            fresh.Delete(index);
        }
    }
    std::vector<int> gone;
    for (int index = 0; index < old.Count(); ++index) {
        if (!stays[std::size_t(index)])
            gone.push_back(static_cast<TListItem*>(old.Objects(index))->Index());
    }
    std::sort(gone.rbegin(), gone.rend());
    for (const int index : gone)
        DeleteRow(index);
    fresh.Malloc = nullptr; // the new rows take the lists over
    std::vector<TAdmitted> rows;
    for (int index = 0; index < fresh.Count(); ++index)
        AdmitItem(fresh.Pidls(index), rows);
    AppendRows(rows);
    ClearFilterList();
    Fire(OnFillComplete, this);
}

void TPTCustomShellList::RefreshChanges()
{
    if (!Created() || !CanUpdateNow())
        return;
    // The desktop names its entries by their whole paths, not by their names within it.
    std::vector<QByteArray> names;
    if (Count() == 0 || PidlSize(folderPidl_) <= 2 || !Watcher() || !Watcher()->TakeChangedNames(watchSlot_, names)) {
        Refresh();
        return;
    }
    RefreshNamed(names);
}

void TPTCustomShellList::RefreshEntry(const QString& Path)
{
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    QString folder = PidlToPath(folderPidl_);
    if (!Created() || folder.isEmpty() || slash < 0 || slash == Path.size() - 1)
        return;
    // Both without their last "/" (the root becomes empty).
    if (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    if (QStringView(Path).left(slash) != folder || !CanUpdateNow())
        return;
    if (Count() == 0 || PidlSize(folderPidl_) <= 2) {
        Refresh();
        return;
    }
    RefreshNamed({EncodeName(Path.mid(slash + 1))});
}

TListItem* TPTCustomShellList::RowNamed(QByteArrayView Name)
{
    if (!rowsByNameKept_) {
        rowsByName_.clear();
        rowsByName_.reserve(Count());
        for (int index = 0; index < Count(); ++index) {
            if (TPTShListData* data = GetItemData(index))
                rowsByName_.insert(win::EntryItemName(data->RelPidl()), Item(index));
        }
        rowsByNameKept_ = true;
    }
    return rowsByName_.value(Name);
}

void TPTCustomShellList::RefreshNamed(const std::vector<QByteArray>& Names)
{
    // A few entries are looked at in no time: the cursor only tells of a long look.
    std::optional<THourGlass> hourGlass;
    if (Names.size() > ShortLookNames)
        hourGlass.emplace();
    Fire(OnFillStart, this);
    BuildFilterLookup(&Names);
    std::vector<int> gone;
    std::vector<TAdmitted> added;
    for (const QByteArray& name : Names) {
        // An entry the listing leaves out (a hidden one, without ptsloShowHidden) counts as gone.
        win::LPITEMIDLIST pidl = nullptr;
        if ((!name.startsWith('.') || (options_ & ptsloShowHidden)) &&
            win::FAILED(shellFolder_->ParseDisplayName(nullptr, DecodeName(name), &pidl, nullptr)))
            pidl = nullptr;
        TListItem* row = RowNamed(name);
        if (row && pidl) {
            auto* data = static_cast<TPTShListData*>(row->Data);
            if (ComparePidlBytes(data->RelPidl(), pidl) == 0) {
                ShellFree(pidl);
                continue;
            }
            // The entry changed (a file written, a folder that replaced a file): when it is still
            // admitted its row takes the new list where it stands.
            std::vector<TAdmitted> changed;
            AdmitItem(pidl, changed);
            if (!changed.empty()) {
                rowsByName_.remove(win::EntryItemName(data->RelPidl()));
                const std::unique_ptr<TPTShListData> old(data);
                row->Data = changed.front().Data.release();
                rowsByName_.insert(win::EntryItemName(static_cast<TPTShListData*>(row->Data)->RelPidl()), row);
                ShapeRow(*row, changed.front().Attribs, false);
                continue;
            }
            pidl = nullptr; // not admitted: freed by AdmitItem, and the row goes
        }
        if (row)
            gone.push_back(row->Index());
        if (pidl)
            AdmitItem(pidl, added);
    }
    std::sort(gone.rbegin(), gone.rend());
    for (const int index : gone)
        DeleteRow(index);
    AppendRows(added);
    ClearFilterList();
    Fire(OnFillComplete, this);
}
