// TPTCustomShellList: filling, refreshing, filtering, the folder-change chain, device changes and
// the refresh after the watcher's change notices.
#include "shell/shell_list.h"

#include "shell/change_handler_thread.h"
#include "shell/file_mask.h"
#include "shell/pidl_routines.h"
#include "shell/shell_command_routines.h"

#include "platform/rtl/exception.h"
#include "platform/shellapi/shell_item.h"
#include "platform/system/find_files.h"
#include "platform/system/name_encoding.h"

#include <QAbstractItemView>
#include <algorithm>

namespace {

// The watcher reports names of files and of folders.
constexpr win::DWORD WatchFilter = win::FILE_NOTIFY_CHANGE_FILE_NAME | win::FILE_NOTIFY_CHANGE_DIR_NAME;

} // namespace

// The core watches through up to DirWatchSet::MaxWatches slots; the locator's OnChange drives
// FolderChanged, which links and fills.
TPTCustomShellList::TPTCustomShellList(QWidget* Parent)
    : TPTCustomListView(Parent), TShellControlCore(*this, DirWatchSet::MaxWatches), folder_(std::make_unique<TPTShellLocator>())
{
    folder_->OnChange = [this](TObject*) { FolderChanged(); };
    smallImages_.ShareImages = true;
    smallImages_.SetHandle(GetSysImageList(silSmall));
    largeImages_.ShareImages = true;
    largeImages_.SetHandle(GetSysImageList(silLarge));
    SetSmallImages(&smallImages_);
    SetLargeImages(&largeImages_);
    // The filter goes on each view and on its viewport, so events of either reach this control's
    // eventFilter.
    ForEachView([this](QAbstractItemView& View) {
        View.installEventFilter(this);
        View.viewport()->installEventFilter(this);
    });
}

TPTCustomShellList::~TPTCustomShellList()
{
    // A made window is taken down first, ending the watch and the drop registration, before the
    // rows and image lists go.
    if (Created())
        DestroyWnd();
    DeleteAllRows();
    SetSmallImages(nullptr);
    SetLargeImages(nullptr);
    ShellFree(folderPidl_);
}

void TPTCustomShellList::SetOptions(TPTShellListOptions Value)
{
    // XOR gives the options that flipped; turning on only ptsloShowHidden leaves watch and drop
    // alone but refreshes a made list.
    const TPTShellListOptions changed = options_ ^ Value;
    options_ = Value;
    CoreOptionsChanged(changed & ptsloDynamicRefresh, changed & ptsloOleDrop);
    if (Created() && (changed & (ptsloHideFoldersWhenLinkedToTree | ptsloShowHidden)))
        Refresh();
}

void TPTCustomShellList::SetFileFilter(const QString& Value)
{
    // Setting the same filter again does no fill; an empty one still clears the masks.
    if (Value == fileFilter_) {
        if (Value.isEmpty())
            masks_.clear();
        return;
    }
    fileFilter_ = Value;
    // For example "*.txt;;*.log" becomes the masks "*.txt" and "*.log"; the empty part is dropped.
    masks_ = Value.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    if (options_ & ptsloAutoFill)
        Fill();
}

void TPTCustomShellList::CreateWnd()
{
    // A later show finds Created() true and does nothing; the deferred fill is asked for only with
    // autofill and no rows.
    if (!Created())
        CoreWindowCreated((options_ & ptsloAutoFill) && Count() == 0);
}

void TPTCustomShellList::DestroyWnd()
{
    // While folderChanging_ is raised, a folder change coming during ClearSelection neither links
    // nor fills.
    ++folderChanging_;
    ClearSelection();
    --folderChanging_;
    DeleteAllRows();
    SaveLayoutIfOwn();
    CoreWindowDestroyed();
}

void TPTCustomShellList::showEvent(QShowEvent* Event)
{
    TPTCustomListView::showEvent(Event);
    CreateWnd();
}

TPTShListData* TPTCustomShellList::GetItemData(int Index) const
{
    // An index out of range or a row without an item gives null.
    TListItem* item = Index >= 0 && Index < Count() ? Item(Index) : nullptr;
    return item ? static_cast<TPTShListData*>(item->Data) : nullptr;
}

TPTShListData* TPTCustomShellList::GetSelectedData() const
{
    TListItem* item = Selected();
    return item ? GetItemData(item->Index()) : nullptr;
}

void TPTCustomShellList::SetUpdateRunning(bool Value)
{
    updateRunning_ = Value;
    // Ending an update runs the refresh that was noted as pending while it ran.
    if (!Value && RefreshPending())
        Refresh();
}

void TPTCustomShellList::DeleteRow(int Index)
{
    TListItem* item = Item(Index);
    // The drop highlight is forgotten before its row goes, so it never points at a deleted row.
    if (item == dropHighlight_)
        dropHighlight_ = nullptr;
    // The data leaves the row before OnDeleteItem fires; handlers get it as an argument and it is
    // freed when the method returns.
    std::unique_ptr<TPTShListData> data(static_cast<TPTShListData*>(std::exchange(item->Data, nullptr)));
    // The name index is kept up only while rowsByNameKept_ is on; DeleteAllRows drops it whole.
    if (rowsByNameKept_ && data)
        rowsByName_.remove(win::EntryItemName(data->RelPidl()));
    Fire(OnDeleteItem, this, item, data.get());
    Delete(Index);
}

void TPTCustomShellList::DeleteAllRows()
{
    // One by one, every row going would move the focus and make the view lay itself out anew.
    dropHighlight_ = nullptr;
    rowsByName_.clear();
    rowsByNameKept_ = false;
    // Each row's handler fires first, then a single Clear removes all rows at once.
    for (int index = Count() - 1; index >= 0; --index) {
        TListItem* item = Item(index);
        std::unique_ptr<TPTShListData> data(static_cast<TPTShListData*>(std::exchange(item->Data, nullptr)));
        Fire(OnDeleteItem, this, item, data.get());
    }
    Clear();
}

void TPTCustomShellList::Fill()
{
    // A fill while busy is only noted as pending; before the window is made it is skipped.
    if (!Created() || !CanUpdateNow())
        return;
    THourGlass hourGlass;
    ClearSelection();
    DeleteAllRows();
    win::Ref<win::IShellFolder> folder;
    // When the folder cannot be bound the rows are already gone and the system's text of the error
    // is thrown.
    const win::HRESULT bound = GetShellFolder(folder_->GetPidl(), folder);
    if (win::FAILED(bound))
        throw Exception(win::SystemMessage(bound));
    BuildFilterList();
    // The filter lookup lives only for this fill and is cleared on both paths.
    try {
        FillList(folder.get(), folder_->GetPidl());
    } catch (...) {
        ClearFilterList();
        throw;
    }
    ClearFilterList();
    // The watch is renewed after each fill so it follows the folder just shown.
    if (options_ & ptsloDynamicRefresh)
        StartWatching();
}

bool TPTCustomShellList::Enumerate(win::IShellFolder* Folder, QList<win::LPITEMIDLIST>& Items, bool RaiseErrors)
{
    const win::DWORD flags = win::SHCONTF_FOLDERS | win::SHCONTF_NONFOLDERS |
                             ((options_ & ptsloShowHidden) ? win::SHCONTF_INCLUDEHIDDEN : 0);
    win::Ref<win::IEnumIDList> enumerator;
    if (win::FAILED(Folder->EnumObjects(nullptr, flags, &enumerator)) || !enumerator)
        return false;
    win::HRESULT result;
    for (;;) {
        win::LPITEMIDLIST item = nullptr;
        // Items come one at a time; the loop stops at the first answer other than S_OK, keeping
        // those before it.
        result = enumerator->Next(1, &item, nullptr);
        if (result != win::S_OK)
            break;
        Items.append(item);
    }
    // S_FALSE or ERROR_NO_MORE_ITEMS means the end was reached.
    if (result == win::S_FALSE || result == win::HRESULT_FROM_WIN32(win::ERROR_NO_MORE_ITEMS))
        return true;
    // E_FAIL, or any error when RaiseErrors is false, gives false and leaves what came in Items
    // for the caller.
    if (result == win::E_FAIL || !RaiseErrors)
        return false;
    for (win::LPITEMIDLIST item : Items)
        ShellFree(item);
    throw Exception(win::SystemMessage(result));
}

void TPTCustomShellList::FillList(win::IShellFolder* Folder, win::LPCITEMIDLIST AbsPidl)
{
    Fire(OnFillStart, this);
    // The new pidl and folder are set before enumerating, since AdmitItem and AllowAddItem read
    // them; the old ones are kept to be put back on a throw.
    win::LPITEMIDLIST previousPidl = std::exchange(folderPidl_, CopyPidl(nullptr, AbsPidl));
    win::Ref<win::IShellFolder> previousFolder = std::exchange(shellFolder_, win::Ref<win::IShellFolder>(Folder));
    detailProvider_.Reset();
    try {
        detailProvider_ = GetShellDetails(Folder);
        SetupColumns(detailProvider_.Get());
        QList<win::LPITEMIDLIST> items;
        items.reserve(500);
        // A folder that cannot be listed (or stops with E_FAIL) shows what came, without a message.
        Enumerate(Folder, items, true);
        std::vector<TAdmitted> rows;
        rows.reserve(std::size_t(items.size()));
        for (win::LPITEMIDLIST item : items)
            AdmitItem(item, rows);
        AppendRows(rows);
        SortItems();
        // After sorting the first row takes the focus.
        if (Count() > 0)
            Item(0)->SetFocused(true);
    } catch (...) {
        // On a throw the previous folder comes back and OnFillComplete still fires, matching
        // OnFillStart.
        ShellFree(std::exchange(folderPidl_, previousPidl));
        shellFolder_ = previousFolder;
        Fire(OnFillComplete, this);
        throw;
    }
    ShellFree(previousPidl);
    Fire(OnFillComplete, this);
}

void TPTCustomShellList::AdmitItem(win::LPITEMIDLIST RelPidl, std::vector<TAdmitted>& Rows)
{
    auto data = std::make_unique<TPTShListData>(this, RelPidl);
    // attribs goes in as the attributes asked for and comes back as those the item has; a failed
    // query counts as none.
    win::ULONG attribs = AdmissionMask;
    const win::LPCITEMIDLIST item = RelPidl;
    if (win::FAILED(shellFolder_->GetAttributesOf({&item, 1}, &attribs)))
        attribs = 0;
    // Without ptsloNonFilesystemAncestors only items in or above the file system show, so an item
    // whose query failed is left out.
    if (!(options_ & ptsloNonFilesystemAncestors) &&
        !(attribs & (win::SFGAO_FILESYSTEM | win::SFGAO_FILESYSANCESTOR)))
        return;
    // With a linked tree and this option, file-system folders are left to the tree.
    if ((options_ & ptsloHideFoldersWhenLinkedToTree) && shellTree_ && (attribs & win::SFGAO_FILESYSTEM) &&
        (attribs & win::SFGAO_FOLDER))
        return;
    if (!AllowAddItem(shellFolder_.get(), folderPidl_, attribs, item))
        return;
    Rows.push_back({std::move(data), attribs});
}

void TPTCustomShellList::AppendRows(std::vector<TAdmitted>& Items)
{
    const int first = Count();
    // All rows are added in one call and then filled in; Items is emptied since its data now
    // belongs to the rows.
    TPTCustomListView::AddRows(int(Items.size()));
    for (std::size_t index = 0; index < Items.size(); ++index) {
        TListItem* item = Item(first + int(index));
        item->Data = Items[index].Data.release();
        ShapeRow(*item, Items[index].Attribs, true);
        if (rowsByNameKept_)
            rowsByName_.insert(win::EntryItemName(static_cast<TPTShListData*>(item->Data)->RelPidl()), item);
    }
    Items.clear();
}

void TPTCustomShellList::ShapeRow(TListItem& Row, win::ULONG Attribs, bool Fresh)
{
    // Shared items take overlay 0, links 1, others none; a shared link counts as shared.
    const int overlay = (Attribs & win::SFGAO_SHARE) ? 0 : (Attribs & win::SFGAO_LINK) ? 1 : -1;
    // A fresh row is touched only when it needs an overlay or the cut look; a reused row is always
    // reset, so an old overlay or cut state goes.
    if (!Fresh || overlay >= 0)
        Row.SetOverlayIndex(overlay);
    if (!Fresh || (Attribs & win::SFGAO_GHOSTED))
        Row.SetCut(Attribs & win::SFGAO_GHOSTED);
}

int TPTCustomShellList::DetailColumnCount() const
{
    // With a detail provider the name column is not counted: 5 columns give 4 detail columns.
    return detailProvider_ ? std::max(0, ColumnCount() - 1) : 3;
}

bool TPTCustomShellList::AllowAddItem(win::IShellFolder* ParentFolder, win::LPCITEMIDLIST ParentAbsPidl,
                                      win::ULONG Attribs, win::LPCITEMIDLIST RelPidl)
{
    bool allow = true;
    // Folders always pass the file filter; only other items are matched.
    if (filterLookup_ && !(Attribs & win::SFGAO_FOLDER)) {
        QString name;
        ParentFolder->GetDisplayNameOf(RelPidl, win::SHGDN_FORPARSING, &name);
        // The name matched is what follows the last '/', e.g. "a.txt" from "docs/a.txt".
        allow = MatchesFilter(name.mid(name.lastIndexOf(QLatin1Char('/')) + 1), Attribs);
    }
    // OnAddItem is asked only about items the filter passed and may change allow.
    if (allow && OnAddItem)
        Fire(OnAddItem, this, ParentFolder, ParentAbsPidl, RelPidl, Attribs, allow);
    return allow;
}

void TPTCustomShellList::BuildFilterList()
{
    BuildFilterLookup(nullptr);
}

void TPTCustomShellList::BuildFilterLookup(const std::vector<QByteArray>* Names)
{
    filterLookup_.reset();
    const QString path = PidlToPath(folder_->GetPidl());
    // No lookup, so every file passes, for a folder without a path, an empty filter, "*" or "*.*".
    if (path.isEmpty() || fileFilter_.isEmpty() || fileFilter_ == QLatin1String("*") ||
        fileFilter_ == QLatin1String("*.*"))
        return;
    filterLookup_ = std::make_unique<QSet<QString>>();
    // The folder is read by the bytes of its path, and its names come as the rows show them.
    const auto lookUp = [&](const QString& Pattern) {
        TSearchRec found;
        for (int result = FindFirst(Pattern, faAnyFile & ~faDirectory, found); result == 0; result = FindNext(found)) {
            if (std::any_of(masks_.begin(), masks_.end(),
                            [&](const QString& Mask) { return MatchesFileMask(found.Name, Mask); }))
                filterLookup_->insert(found.Name.toUpper());
        }
        FindClose(found);
    };
    if (!Names) {
        lookUp(path + QStringLiteral("/*"));
        return;
    }
    // With Names only those names are searched, each as its own pattern.
    for (const QByteArray& name : *Names) {
        // A name with wildcards would be taken as a pattern: the whole folder is read for it.
        const QString text = DecodeName(name);
        if (text.contains(QLatin1Char('*')) || text.contains(QLatin1Char('?'))) {
            // Names already found are dropped, since reading the whole folder adds them again.
            filterLookup_->clear();
            lookUp(path + QStringLiteral("/*"));
            return;
        }
        lookUp(path + QLatin1Char('/') + text);
    }
}

bool TPTCustomShellList::MatchesFilter(const QString& FileName, win::ULONG Attribs)
{
    if ((Attribs & win::SFGAO_FOLDER) || !filterLookup_)
        return true;
    return filterLookup_->contains(FileName.toUpper());
}

void TPTCustomShellList::ClearFilterList()
{
    filterLookup_.reset();
}

void TPTCustomShellList::SelectAll()
{
    for (int index = 0; index < Count(); ++index)
        Item(index)->SetSelected(true);
}

void TPTCustomShellList::FlushPendingChanges(bool AlsoLinked)
{
    if (AlsoLinked) {
        // The linked combo and tree flush first, so they are current before the list refreshes.
        if (shellCombo_)
            shellCombo_->FlushPendingChanges();
        if (shellTree_)
            shellTree_->FlushPendingChanges();
    }
    // A waiting refresh runs now instead of after the pause.
    if (PendingStep() != TPendingStep::None) {
        StopPause();
        RefreshChanges();
    }
}

void TPTCustomShellList::FolderChanged()
{
    // A change during this list's own work (the counter above zero) skips linking and filling;
    // OnFolderChanged fires either way.
    if (folderChanging_ < 1) {
        ++folderChanging_;
        try {
            // The tree is told the folder in preference to the combo.
            if (shellTree_)
                shellTree_->ShowPidl(folder_->GetPidl());
            else if (shellCombo_)
                shellCombo_->ShowPidl(folder_->GetPidl());
            Fill();
        } catch (...) {
            --folderChanging_;
            throw;
        }
        --folderChanging_;
    }
    Fire(OnFolderChanged, this);
}

void TPTCustomShellList::DevicesChanged()
{
    // Only a list showing the drives folder fills again after a device arrival or removal.
    if (PidlToCsidl(folder_->GetPidl()) == csidlDrives)
        Fill();
}

void TPTCustomShellList::StartWatching()
{
    StopPause();
    // The pause stops so a refresh waiting for the old folder does not run; the watch follows the
    // folder last filled.
    RenewWatcher().AddWatch(PidlToPath(folderPidl_), false, WatchFilter, watchSlot_);
}

void TPTCustomShellList::PauseEnded(TPendingStep)
{
    // The raised counter keeps folder changes fired by the linked flushes from filling this list
    // again.
    ++folderChanging_;
    try {
        if (shellCombo_)
            shellCombo_->FlushPendingChanges();
        if (shellTree_)
            shellTree_->FlushPendingChanges();
    } catch (...) {
        --folderChanging_;
        throw;
    }
    --folderChanging_;
    RefreshChanges();
}

void TPTCustomShellList::FillIfEmpty()
{
    if (Count() == 0)
        Fill();
}

void TPTCustomShellList::PrivateMessage(win::TMessage& Message)
{
    if (Message.Msg == WM_SHELL_EDIT_NEW_FOLDER)
        EditNewFolder();
}

QString TPTCustomShellList::ItemText(TListItem& Item, int Column)
{
    auto* data = static_cast<TPTShListData*>(Item.Data);
    if (!data)
        return TPTCustomListView::ItemText(Item, Column);
    // A caption set on the row wins over the data's display name.
    if (Column == 0)
        return Item.Caption().isEmpty() ? data->DisplayName() : Item.Caption();
    // A text set on the row shows instead of the data's.
    const QStringList& stored = Item.SubItems();
    // Stored texts start at column 1, so column 2 reads the second stored text.
    if (Column <= stored.size() && !stored.at(Column - 1).isEmpty())
        return stored.at(Column - 1);
    // Columns past the detail columns stay empty.
    return Column <= DetailColumnCount() ? data->DetailText(Column) : QString();
}

int TPTCustomShellList::ItemImageIndex(TListItem& Item)
{
    Fire(OnGetImageIndex, this, &Item);
    // An index set by OnGetImageIndex is taken only above 0; 0 or less falls back to the data's
    // icon.
    if (Item.ImageIndex() > 0)
        return Item.ImageIndex();
    auto* data = static_cast<TPTShListData*>(Item.Data);
    return data ? data->IconIndex() : -1;
}

bool TPTCustomShellList::HasCustomDraw() const
{
    return TPTCustomListView::HasCustomDraw() || bool(OnCustomDrawSh) || bool(OnCustomDrawShEx);
}

void TPTCustomShellList::ItemCustomDraw(TCustomDrawNotification& Notification, int& Result, TListItem* Item)
{
    TPTCustomListView::ItemCustomDraw(Notification, Result, Item);
    if (!OnCustomDrawSh && !OnCustomDrawShEx)
        return;
    auto* data = Item ? static_cast<TPTShListData*>(Item->Data) : nullptr;
    TPTCustomDraw& draw = NewCustomDraw(Notification, Result);
    // The extended handler sees every draw stage; the plain one only the item prepaint.
    if (OnCustomDrawShEx)
        Fire(OnCustomDrawShEx, this, &draw, Item, data);
    if (OnCustomDrawSh && Notification.DrawStage == CDDS_ITEMPREPAINT)
        Fire(OnCustomDrawSh, this, &draw, Item, data);
    draw.Apply();
    // The handlers' changes take effect through Apply, and CDRF_NOTIFYITEMDRAW asks for the
    // per-item notifications.
    Result |= CDRF_NOTIFYITEMDRAW;
}
