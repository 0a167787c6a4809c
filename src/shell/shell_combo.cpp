// TPTCustomShellCombo: filling from the current folder, the links to a tree or a list, and going up.
#include "shell/shell_combo.h"

#include "shell/id_list_array.h"
#include "shell/pidl_routines.h"
#include "shell/shell_routines.h"

#include "platform/rtl/exception.h"
#include "platform/shellapi/file_info.h"

#include <algorithm>

using namespace win;

namespace {

// The attributes asked of the children listed and of the current folder's ancestors.
constexpr ULONG ChildMask = 0xF00B0000;
// Each mask is passed in as the in-out attributes value; a failed query leaves 0, which means no
// overlay and, unless ptscoNonFilesystemAncestors is set, no admission.
constexpr ULONG ChainMask = 0xB00B0000;
// The overlays of the combo's image list: shared folders and links.
constexpr int ShareOverlay = 1;
// When an item is both shared and a link, the share overlay wins.
constexpr int LinkOverlay = 2;

// The folder SortPidls is sorting with; set only while a sort runs.
IShellFolder* SortFolder = nullptr;

// Frees the lists of an enumeration when it goes.
struct TPidlsRelease {
    // Holds a reference to the caller's list, so children appended after construction are freed
    // too, including when CheckResult leaves AddItems early.
    QList<LPITEMIDLIST>& Items;
    ~TPidlsRelease()
    {
        for (LPITEMIDLIST item : Items)
            ShellFree(item);
    }
};

} // namespace

TPTCustomShellCombo::TPTCustomShellCombo(QWidget* Parent)
    : TPTCustomImageCombo(Parent), folder_(std::make_unique<TPTShellLocator>())
{
    images_.ShareImages = true;
    images_.SetHandle(GetSysImageList(silSmall));
    SetImageList(&images_);
    // Each change of folder_ goes through FolderChanged, which passes it to the linked control and
    // refills the combo.
    folder_->OnChange = [this](TObject*) { FolderChanged(); };
}

TPTCustomShellCombo::~TPTCustomShellCombo()
{
    // Links are broken first, so linked controls drop their pointer to this; the entries, whose
    // data DeleteItem frees, go before the image list is detached.
    UnlinkAll();
    ClearEntries();
    SetImageList(nullptr);
}

void TPTCustomShellCombo::UnlinkAll()
{
    // The tree is unlinked only while it still points at this combo; the list is unlinked in every
    // case.
    if (shellTree_ && shellTree_->ShellCombo() == this)
        shellTree_->SetShellCombo(nullptr);
    if (shellList_)
        shellList_->SetShellCombo(nullptr);
    shellTree_ = nullptr;
    shellList_ = nullptr;
}

void TPTCustomShellCombo::SetShellTree(TPTCustomShellTree* Value)
{
    // A combo links to a tree or to a list, never both: SetShellTree(tree) is ignored while a list
    // is linked, but SetShellTree(nullptr) always goes through.
    if (shellList_ && Value)
        return;
    if (shellTree_ && shellTree_ != Value && shellTree_->ShellCombo() == this)
        shellTree_->SetShellCombo(nullptr);
    shellTree_ = Value;
    if (Value)
        Value->SetShellCombo(this);
}

void TPTCustomShellCombo::SetShellList(TPTCustomShellList* Value)
{
    if (shellTree_ && Value)
        return;
    if (shellList_ && shellList_ != Value)
        shellList_->SetShellCombo(nullptr);
    shellList_ = Value;
    if (Value)
        Value->SetShellCombo(this);
}

void TPTCustomShellCombo::CreateWnd()
{
    // created_ keeps each later show from refilling; DestroyWnd resets it, so the next show fills
    // again.
    if (created_)
        return;
    created_ = true;
    if (options_ & ptscoAutofill)
        Fill();
}

void TPTCustomShellCombo::DestroyWnd()
{
    ClearEntries();
    created_ = false;
}

void TPTCustomShellCombo::showEvent(QShowEvent* Event)
{
    TPTCustomImageCombo::showEvent(Event);
    AtBoundary([this] { CreateWnd(); });
}

void TPTCustomShellCombo::Loaded()
{
    if (!(options_ & ptscoAutofill))
        return;
    // nesting_ stays raised through the fill and the links, so any FolderChanged they set off
    // returns at once; the catch lowers it before rethrowing, so a failure does not leave changes
    // ignored for good.
    ++nesting_;
    try {
        Fill();
        if (shellTree_) {
            shellTree_->Folder()->Assign(folder_.get());
            shellTree_->Refresh();
        } else if (shellList_) {
            shellList_->Folder()->Assign(folder_.get());
        }
    } catch (...) {
        --nesting_;
        throw;
    }
    --nesting_;
}

void TPTCustomShellCombo::ClearEntries()
{
    const bool blocked = blockSignals(true);
    Clear();
    blockSignals(blocked);
}

void TPTCustomShellCombo::Fill()
{
    if (!created_)
        return;
    ++nesting_;
    const bool blocked = blockSignals(true);
    // ids points at chain, and AddItems sets it to nullptr once the current folder's entry is
    // added, so later siblings are no longer compared.
    TPTIdListArray* ids = nullptr;
    try {
        setCurrentIndex(-1);
        Clear();
        TPTIdListArray chain(folder_->GetPidl());
        ids = &chain;
        Ref<IShellFolder> desktop;
        CheckResult(SHGetDesktopFolder(&desktop));
        AddItems(desktop.get(), ids, -1);
        // If no entry matched the current folder, the desktop entry at 0 becomes current.
        if (currentIndex() < 0 && count() > 0)
            setCurrentIndex(0);
    } catch (...) {
        blockSignals(blocked);
        --nesting_;
        throw;
    }
    blockSignals(blocked);
    --nesting_;
    update();
}

TPTImageComboItem* TPTCustomShellCombo::AddShellEntry(IShellFolder* ParentFolder, LPCITEMIDLIST RelPidl,
                                                      LPCITEMIDLIST AbsPidl, ULONG Attribs, int Indent, bool Open)
{
    // The unique_ptr frees the data if AddItem throws; after release, the item owns it and
    // DeleteItem frees it.
    auto data = std::make_unique<TPTShComboData>(this);
    data->Init(ParentFolder, RelPidl, AbsPidl);
    TPTImageComboItem* item =
        AddItem(QString(), Open ? GetPidlIconIndex(AbsPidl, SHGFI_SMALLICON | SHGFI_OPENICON) : -1, Indent);
    item->Data = data.release();
    if (Attribs & SFGAO_SHARE)
        item->SetOverlayIndex(ShareOverlay);
    else if (Attribs & SFGAO_LINK)
        item->SetOverlayIndex(LinkOverlay);
    return item;
}

void TPTCustomShellCombo::AddItems(IShellFolder* Folder, TPTIdListArray*& Ids, int Depth)
{
    LPITEMIDLIST computer = nullptr;
    CheckResult(GetSpecialFolderPidl(GetParentFormHandle(this), csidlDrives, computer));
    const TOwnedPidl computerHolder(computer);
    TOwnedPidl parentAbs;
    // A negative Depth marks the top call: it adds the desktop entry at indent 0, with data that
    // never gets a list, and its children at indent 1. Deeper calls take the parent's absolute
    // list from the last entry added, which is the Computer entry.
    if (Depth < 0) {
        const TOwnedPidl empty(CopyPidl(nullptr, nullptr));
        TPTImageComboItem* desktop = AddItem(GetPidlDisplayName(nullptr, empty.get(), pnkNormal),
                                             GetPidlIconIndex(empty.get(), SHGFI_SMALLICON), 0);
        desktop->Data = new TPTShComboData(this);
        Depth = 1;
    } else {
        parentAbs.reset(CopyPidl(nullptr, EntryData(count() - 1) ? EntryData(count() - 1)->AbsolutePidl() : nullptr));
    }

    Ref<IEnumIDList> enumerator;
    CheckResult(Folder->EnumObjects(GetParentFormHandle(this), SHCONTF_FOLDERS, &enumerator));
    QList<LPITEMIDLIST> children;
    const TPidlsRelease release{children};
    for (;;) {
        LPITEMIDLIST child = nullptr;
        // A null enumerator is treated as a folder with no children.
        const HRESULT result = enumerator ? enumerator->Next(1, &child, nullptr) : S_FALSE;
        if (result != S_OK) {
            // S_FALSE and ERROR_NO_MORE_ITEMS end the list normally; any other result that is not
            // S_OK is raised.
            if (result != S_FALSE && result != HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS))
                CheckResult(result);
            break;
        }
        children.append(child);
    }
    SortPidls(Folder, children);

    for (LPITEMIDLIST child : children) {
        ULONG attribs = ChildMask;
        const LPCITEMIDLIST one[] = {child};
        if (FAILED(Folder->GetAttributesOf(one, &attribs)))
            attribs = 0;
        const bool admitted = (options_ & ptscoNonFilesystemAncestors) ||
                              (attribs & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR));
        if (!admitted || !AllowAddItem(attribs, child))
            continue;
        const TOwnedPidl abs(ConcatPidls(nullptr, parentAbs.get(), child));
        // Ids is indexed by depth minus 1. For a current folder of Computer, C:, Work (3 ids):
        // Computer matches item 0 at depth 1; under it, C: matches item 1 at depth 2 and is not
        // current, so AddChain adds Work at indent 3 as the current entry.
        const bool onPath = Ids && Depth <= Ids->Count() && Folder->CompareIDs(0, child, Ids->Items(Depth - 1)) == S_OK;
        const bool current = onPath && Depth == Ids->Count();
        const bool isComputer = Depth == 1 && ComparePidls(abs.get(), computer) == 0;
        TPTImageComboItem* item = AddShellEntry(Folder, child, abs.get(), attribs, Depth, current);
        if (onPath) {
            if (current) {
                setCurrentIndex(item->Index);
                // Ids is a reference passed down the recursion, so clearing it here also stops the
                // comparisons in the callers.
                Ids = nullptr;
            } else if (!isComputer) {
                Ref<IShellFolder> sub;
                CheckResult(Folder->BindToObject(child, &sub));
                AddChain(sub.get(), abs.get(), *Ids, Depth);
                Ids = nullptr;
            }
        }
        // Computer is expanded even when it is not on the path, so the drives always appear
        // beneath it.
        if (isComputer) {
            Ref<IShellFolder> sub;
            CheckResult(Folder->BindToObject(child, &sub));
            AddItems(sub.get(), Ids, Depth + 1);
        }
    }
}

void TPTCustomShellCombo::AddChain(IShellFolder* Folder, LPCITEMIDLIST ParentAbs, TPTIdListArray& Ids, int First)
{
    Ref<IShellFolder> folder(Folder);
    TOwnedPidl abs(CopyPidl(nullptr, ParentAbs));
    TPTImageComboItem* last = nullptr;
    // Walks from First to the last id, adding each at indent index+1 and binding into each one
    // except the last; only the last entry is open and made current.
    for (int index = First; index < Ids.Count(); ++index) {
        const TOwnedPidl id(CopyPidl(nullptr, Ids.Items(index)));
        ULONG attribs = ChainMask;
        const LPCITEMIDLIST one[] = {id.get()};
        if (FAILED(folder->GetAttributesOf(one, &attribs)))
            attribs = 0;
        abs.reset(ConcatPidls(nullptr, abs.get(), id.get()));
        last = AddShellEntry(folder.get(), id.get(), abs.get(), attribs, index + 1, index == Ids.Count() - 1);
        if (index < Ids.Count() - 1) {
            Ref<IShellFolder> sub;
            CheckResult(folder->BindToObject(id.get(), &sub));
            folder = sub;
        }
    }
    if (last)
        setCurrentIndex(last->Index);
}

void TPTCustomShellCombo::SortPidls(IShellFolder* Folder, QList<LPITEMIDLIST>& Items)
{
    // The comparator reads the single SortFolder, so a nested sort is refused rather than allowed
    // to replace it.
    if (SortFolder)
        throw Exception(QStringLiteral("Recursive call to SortPidls"));
    SortFolder = Folder;
    try {
        std::stable_sort(Items.begin(), Items.end(), [](LPITEMIDLIST Pidl1, LPITEMIDLIST Pidl2) {
            const HRESULT result = SortFolder->CompareIDs(0, Pidl1, Pidl2);
            // A failed comparison counts as not-less, so stable_sort keeps such pairs in
            // enumeration order; a low word of 0xFFFF reads as -1, meaning less.
            return SUCCEEDED(result) && std::int16_t(result & 0xFFFF) < 0;
        });
    } catch (...) {
        SortFolder = nullptr;
        throw;
    }
    SortFolder = nullptr;
}

bool TPTCustomShellCombo::AllowAddItem(ULONG, LPCITEMIDLIST)
{
    return true;
}

TPTShComboData* TPTCustomShellCombo::EntryData(int Index) const
{
    TPTImageComboItem* item = GetComboItem(Index);
    return item ? static_cast<TPTShComboData*>(item->Data) : nullptr;
}

void TPTCustomShellCombo::DeleteItem(void* Object)
{
    // The item's data is taken before the base removes the item and is deleted when this scope
    // ends.
    const std::unique_ptr<TObject> data(Object ? static_cast<TPTImageComboItem*>(Object)->Data : nullptr);
    TPTCustomImageCombo::DeleteItem(Object);
}

void TPTCustomShellCombo::GetItemData(TPTImageComboItem* Item)
{
    auto* data = static_cast<TPTShComboData*>(Item->Data);
    // The desktop entry's data is never given a list, so it is skipped; other entries get their
    // caption and icon here only while these are still unset.
    if (data && data->AbsolutePidl()) {
        if (Item->Caption().isEmpty())
            Item->SetCaption(GetPidlDisplayName(data->ParentFolder(), data->RelativePidl(), pnkInFolder));
        if (Item->ImageIndex() == -1)
            Item->SetImageIndex(GetPidlIconIndex(data->AbsolutePidl(), SHGFI_SMALLICON));
    }
    TPTCustomImageCombo::GetItemData(Item);
}

void TPTCustomShellCombo::Change()
{
    TPTCustomImageCombo::Change();
    if (TPTShComboData* data = EntryData(currentIndex()))
        folder_->SetPidl(data->AbsolutePidl());
}

void TPTCustomShellCombo::FolderChanged()
{
    // Guards against reentry: refilling and updating the links can change folder_ again.
    if (nesting_ > 0)
        return;
    ++nesting_;
    try {
        if (shellTree_)
            shellTree_->Folder()->Assign(folder_.get());
        else if (shellList_)
            shellList_->Folder()->SetPidl(folder_->GetPidl());
        Fill();
    } catch (...) {
        --nesting_;
        throw;
    }
    --nesting_;
}

void TPTCustomShellCombo::TreeSelectionChanged(TTreeNode* Node)
{
    TPTShTreeData* data = TPTCustomShellTree::NodeData(Node);
    if (Node && Node->Selected() && data)
        folder_->SetPidl(data->AbsolutePidl());
}

void TPTCustomShellCombo::ShowPidl(LPCITEMIDLIST Pidl)
{
    folder_->SetPidl(Pidl);
}

void TPTCustomShellCombo::GoUp(int Levels)
{
    int index = currentIndex();
    TPTImageComboItem* selected = GetComboItem(index);
    if (!selected)
        return;
    // Walking back stops at the first entry indented below target. Current at indent 3 with Levels
    // 1 gives target 3, so the walk stops at the parent at indent 2; with Levels 2 it stops at
    // indent 1. It never goes past entry 0.
    const int target = selected->Indent - Levels + 1;
    while (index >= 1) {
        TPTImageComboItem* item = GetComboItem(index);
        if (item && item->Indent < target)
            break;
        --index;
    }
    // Nothing happens when the walk stays on the current entry.
    if (index != currentIndex()) {
        if (TPTShComboData* data = EntryData(index))
            folder_->SetPidl(data->AbsolutePidl());
    }
}

void TPTCustomShellCombo::SyncLinked(bool Flush)
{
    // Only a flush is passed on: the tree syncs, and the list writes out its pending changes.
    if (!Flush)
        return;
    if (shellTree_)
        shellTree_->SyncLinked();
    if (shellList_)
        shellList_->FlushPendingChanges(false);
}
