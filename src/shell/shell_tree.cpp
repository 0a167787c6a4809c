// TPTCustomShellTree: construction, options, the link to a list, filling nodes, their order,
// icons and custom drawing.
#include "shell/shell_tree.h"

#include "shell/change_handler_thread.h"
#include "shell/pidl_routines.h"
#include "shell/shell_command_routines.h"
#include "shell/shell_routines.h"

#include "platform/rtl/events.h"
#include "platform/rtl/exception.h"
#include "platform/shellapi/file_info.h"

#include <QItemSelectionModel>

using namespace win;

// The locators are created in the initializer list so their change handlers can be hooked up in
// the body. Selection changes from the selection model are not handled inside its signal; they go
// through AtBoundary to SelectionChanged.
TPTCustomShellTree::TPTCustomShellTree(QWidget* Parent, int WatchSlots)
    : TPTCustomTreeView(Parent), TShellControlCore(*this, WatchSlots), baseFolder_(std::make_unique<TPTShellLocator>()),
      folder_(std::make_unique<TPTShellLocator>())
{
    setRootIsDecorated(false);
    baseFolder_->OnChange = [this](TObject*) { BaseFolderChanged(); };
    folder_->OnChange = [this](TObject*) { FolderChanged(); };
    images_.ShareImages = true;
    images_.SetHandle(GetSysImageList(silSmall));
    SetImages(&images_);
    // Each selection change, whether from the mouse, the keyboard or code, takes this path.
    connect(selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { AtBoundary([this] { SelectionChanged(); }); });
}

// The list is unlinked only while it still names this tree, so a list that has since been linked
// to another tree keeps that link. DestroyWnd frees every node's data before the image list is
// detached.
TPTCustomShellTree::~TPTCustomShellTree()
{
    if (shellList_ && shellList_->ShellTree() == this)
        shellList_->SetShellTree(nullptr);
    DestroyWnd();
    SetImages(nullptr);
}

void TPTCustomShellTree::SetOptions(TPTShellTreeOptions Value)
{
    // XOR keeps just the bits that flipped. For example, old AutoFill|ShowHidden and new AutoFill
    // give changed = ShowHidden. That flag then causes the refill below.
    const TPTShellTreeOptions changed = options_ ^ Value;
    options_ = Value;
    CoreOptionsChanged(changed & ptstoDynamicRefresh, changed & ptstoOleDrop);
    if (!(options_ & ptstoDynamicRefresh))
        watchSlots_.clear(); // the watcher's watches were cleared
    // Only options that change which children are listed force a refill, and only once the window
    // exists.
    if (Created() && (changed & (ptstoIncludeNonFolders | ptstoShowHidden | ptstoVirtualFolders)))
        FillRoot();
}

// The destroyed handler captures Value and checks it against shellList_. A signal from an earlier
// list that has since been replaced therefore leaves the newer link alone. The current folder is
// passed to the new list only when the tree already has a top node.
void TPTCustomShellTree::SetShellList(TPTCustomShellList* Value)
{
    if (shellList_ == Value)
        return;
    if (shellList_ && shellList_->ShellTree() == this)
        shellList_->SetShellTree(nullptr);
    shellList_ = Value;
    if (!shellList_)
        return;
    shellList_->SetShellTree(this);
    connect(shellList_, &QObject::destroyed, this, [this, Value] {
        if (shellList_ == Value)
            shellList_ = nullptr;
    });
    if (TopCount() > 0)
        shellList_->Folder()->SetPidl(folder_->GetPidl());
}

// nesting_ is nonzero while DeleteAllNodes runs, so a path change during that teardown is ignored.
void TPTCustomShellTree::SetFolderPath(const QString& Path)
{
    if (nesting_ == 0)
        folder_->SetPath(Path);
}

void TPTCustomShellTree::SetNewFolderWaits(unsigned FolderMs, unsigned DesktopMs)
{
    folderNewFolderWait_ = FolderMs;
    desktopNewFolderWait_ = DesktopMs;
}

void TPTCustomShellTree::CreateWnd()
{
    // The core is asked to fill only when AutoFill is set and the tree is empty. After creation,
    // calls do nothing, which lets showEvent call this on every show.
    if (!Created())
        CoreWindowCreated((options_ & ptstoAutoFill) && TopCount() == 0);
}

void TPTCustomShellTree::DeleteAllNodes()
{
    // The selection is cleared first. Then each top node's data is freed, last to first, while the
    // nodes still exist, and only after that is the view cleared.
    ++nesting_;
    SetSelected(nullptr);
    for (int index = TopCount() - 1; index >= 0; --index)
        DeleteNodeData(TopItem(index));
    Clear();
    --nesting_;
}

void TPTCustomShellTree::DestroyWnd()
{
    // Nodes and their data go before the core is told the window is gone.
    DeleteAllNodes();
    CoreWindowDestroyed();
}

void TPTCustomShellTree::showEvent(QShowEvent* Event)
{
    TPTCustomTreeView::showEvent(Event);
    CreateWnd();
}

TPTShTreeData* TPTCustomShellTree::GetSelectedData() const
{
    return NodeData(Selected());
}

QString TPTCustomShellTree::GetSelectedPath() const
{
    TPTShTreeData* data = GetSelectedData();
    return data ? data->GetPath() : QString();
}

// Children are handled before their parent. Pointers to the node held for highlighting and
// dragging are reset so they cannot outlive it. The node's watch is dropped too.
void TPTCustomShellTree::DeleteNodeData(TTreeNode* Node)
{
    for (int index = 0; index < Node->Count(); ++index)
        DeleteNodeData(Node->Item(index));
    if (Node == dropHighlight_)
        dropHighlight_ = nullptr;
    if (Node == dragNode_)
        dragNode_ = nullptr;
    if (const auto watched = watchSlots_.constFind(Node); watched != watchSlots_.cend()) {
        if (Watcher())
            Watcher()->RemoveWatch(watched.value());
        watchSlots_.erase(watched);
    }
    if (!Node->Data)
        return;
    // The data is taken out of Node before OnDeleteItem fires. The handler sees the node with null
    // Data but receives the data, which is freed when this method returns.
    std::unique_ptr<TPTShTreeData> data(static_cast<TPTShTreeData*>(std::exchange(Node->Data, nullptr)));
    Fire(OnDeleteItem, this, Node, data.get());
}

bool TPTCustomShellTree::AllowAddItem(IShellFolder* Folder, LPCITEMIDLIST ParentAbsPidl, ULONG Attribs,
                                      LPCITEMIDLIST RelPidl)
{
    // allow starts true, so without a handler every item is admitted.
    bool allow = true;
    Fire(OnAddItem, this, Folder, ParentAbsPidl, RelPidl, Attribs, allow);
    return allow;
}

TTreeNode* TPTCustomShellTree::AddItemNode(IShellFolder* Folder, LPCITEMIDLIST ParentAbsPidl, LPCITEMIDLIST RelPidl,
                                           TTreeNode* Parent, HRESULT* Result)
{
    // GetAttributesOf reads attribs as the attributes asked for and writes back those that hold.
    // Result receives that call's code even when the item is later left out by the options or the
    // handler.
    ULONG attribs = AdmissionMask;
    const HRESULT asked = Folder->GetAttributesOf({&RelPidl, 1}, &attribs);
    if (Result)
        *Result = asked;
    if (FAILED(asked))
        return nullptr;
    // Without VirtualFolders, an item that is neither in the file system nor an ancestor of it is
    // skipped.
    if (!(options_ & ptstoVirtualFolders) && !(attribs & (SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR)))
        return nullptr;
    if (!AllowAddItem(Folder, ParentAbsPidl, attribs, RelPidl))
        return nullptr;
    QString name;
    Folder->GetDisplayNameOf(RelPidl, SHGDN_INFOLDER, &name);
    TTreeNode* node = AddChild(Parent, name);
    const bool folder = attribs & SFGAO_FOLDER;
    const bool subfolders = attribs & SFGAO_HASSUBFOLDER;
    // With IncludeNonFolders, a folder with no subfolders still gets a button, because its files
    // become children. Without that option, a node needs both FOLDER and HASSUBFOLDER to get one.
    node->SetHasChildren((options_ & ptstoIncludeNonFolders) ? folder || subfolders : folder && subfolders);
    // A shared item shows overlay 0 even when it is also a link.
    if (attribs & SFGAO_SHARE)
        node->SetOverlayIndex(0);
    else if (attribs & SFGAO_LINK)
        node->SetOverlayIndex(1);
    // The data stays owned by the unique_ptr until it is attached, so an exception from Init frees
    // it.
    auto data = std::make_unique<TPTShTreeData>(this);
    data->Init(NodeData(Parent), RelPidl);
    node->Data = data.release();
    Fire(OnInsertItem, this, node);
    return node;
}

bool TPTCustomShellTree::FillNode(IShellFolder* Folder, TTreeNode* Node)
{
    // OnFillStart and OnFillComplete always come in pairs; the catch fires the completion before
    // rethrowing.
    Fire(OnFillStart, this);
    bool listed = false;
    try {
        if (!Node) {
            // A base folder without a list is the desktop, whose list is the empty one.
            const TOwnedPidl root(CopyPidl(nullptr, baseFolder_->GetPidl()));
            Node = AddChild(nullptr, GetPidlDisplayName(nullptr, root.get(), pnkInFolder));
            Node->SetImageIndex(GetPidlIconIndex(root.get(), SHGFI_SMALLICON));
            Node->SetSelectedIndex(GetPidlIconIndex(root.get(), SHGFI_SMALLICON | SHGFI_OPENICON));
            auto data = std::make_unique<TPTShTreeData>(this);
            data->Init(nullptr, root.get());
            data->SetFolder(Folder);
            Node->Data = data.release();
            Fire(OnInsertItem, this, Node);
        }
        const LPCITEMIDLIST parentAbs = NodeData(Node)->AbsolutePidl();
        QList<LPITEMIDLIST> items;
        // Items listed before an enumeration error are still added, and each is freed after its
        // node is made.
        const HRESULT result = Enumerate(Folder, GetParentFormHandle(this), items, listed);
        // A folder that cannot be listed keeps its button and says nothing.
        for (LPITEMIDLIST item : items) {
            AddItemNode(Folder, parentAbs, item, Node);
            ShellFree(item);
        }
        // A folder that was listed but has no children loses its button.
        if (listed && Node->Count() == 0)
            Node->SetHasChildren(false);
        // S_FALSE is the normal end. E_FAIL, which Enumerate also returns when EnumObjects gives
        // no enumerator, is passed over as well. Any other stop throws after the children were
        // added, so sorting and watching are skipped.
        if (listed && result != S_FALSE && result != E_FAIL)
            throw Exception(SystemMessage(result));
        SortChildren(Node);
        // Only the top node is opened here. Other nodes open through CanExpand or ExpandNode.
        if (!Node->Parent())
            Node->SetExpanded(true);
        WatchNode(Node);
    } catch (...) {
        Fire(OnFillComplete, this);
        throw;
    }
    Fire(OnFillComplete, this);
    return listed;
}

void TPTCustomShellTree::SortChildren(TTreeNode* Node)
{
    TPTShTreeData* data = NodeData(Node);
    IShellFolder* folder = data ? data->Folder() : nullptr;
    if (!folder)
        return;
    // CompareIDs with 0 compares by the first column. Its code field, the low 16 bits, is read as
    // signed: 0xFFFF gives -1 and 0x0001 gives 1. Failed compares and nodes without data count as
    // equal.
    TTreeView::SortChildren(Node, [folder](TTreeNode* Node1, TTreeNode* Node2) {
        TPTShTreeData* data1 = NodeData(Node1);
        TPTShTreeData* data2 = NodeData(Node2);
        if (!data1 || !data2)
            return 0;
        const HRESULT result = folder->CompareIDs(0, data1->RelativePidl(), data2->RelativePidl());
        return FAILED(result) ? 0 : int(std::int16_t(result & 0xFFFF));
    });
}

TTreeNode* TPTCustomShellTree::FindChildNode(TTreeNode* Node, LPCITEMIDLIST RelPidl)
{
    IShellFolder* folder = NodeData(Node) ? NodeData(Node)->Folder() : nullptr;
    if (!folder)
        return nullptr;
    for (int index = 0; index < Node->Count(); ++index) {
        TPTShTreeData* data = NodeData(Node->Item(index));
        // A child matches only when the result is exactly S_OK, that is, a code of 0.
        if (data && folder->CompareIDs(0, data->RelativePidl(), RelPidl) == S_OK)
            return Node->Item(index);
    }
    return nullptr;
}

bool TPTCustomShellTree::CanExpand(TTreeNode* Node)
{
    if (!TPTCustomTreeView::CanExpand(Node))
        return false;
    TPTShTreeData* data = NodeData(Node);
    // Nodes without data or a button, and nodes already filled, expand without a fill. A shell
    // node without a folder cannot expand.
    if (!data || !Node->HasChildren() || Node->Count() > 0)
        return true;
    IShellFolder* folder = data->Folder();
    if (!folder)
        return false;
    const THourGlass hourGlass;
    // Expansion is allowed only when the folder could be listed.
    return FillNode(folder, Node);
}

void TPTCustomShellTree::ExpandNode(TTreeNode* Node)
{
    // Unlike CanExpand, this opens the node even when its folder could not be listed.
    if (Node->HasChildren() && Node->Count() == 0 && NodeData(Node) && NodeData(Node)->Folder())
        FillNode(NodeData(Node)->Folder(), Node);
    Node->SetExpanded(true);
}

void TPTCustomShellTree::GetImageIndex(TTreeNode* Node)
{
    TPTCustomTreeView::GetImageIndex(Node);
    // The shell is asked only when the base gave no index; an index of 0 counts as none. The index
    // is set only when it differs.
    if (TPTShTreeData* data = NodeData(Node); data && Node->ImageIndex() < 1) {
        const int index = GetPidlIconIndex(data->AbsolutePidl(), SHGFI_SMALLICON);
        if (index != Node->ImageIndex())
            Node->SetImageIndex(index);
    }
}

void TPTCustomShellTree::GetSelectedIndex(TTreeNode* Node)
{
    TPTCustomTreeView::GetSelectedIndex(Node);
    if (TPTShTreeData* data = NodeData(Node); data && Node->SelectedIndex() < 1) {
        const int index = GetPidlIconIndex(data->AbsolutePidl(), SHGFI_SMALLICON | SHGFI_OPENICON);
        if (index != Node->SelectedIndex())
            Node->SetSelectedIndex(index);
    }
}

bool TPTCustomShellTree::HasCustomDraw() const
{
    // Custom drawing is requested only while at least one handler is set.
    return bool(OnCustomDrawSh) || bool(OnCustomDrawShEx);
}

void TPTCustomShellTree::ItemCustomDraw(TCustomDrawNotification& Notification, int& Result, TTreeNode* Node)
{
    TPTCustomDraw& draw = NewCustomDraw(Notification, Result);
    // The Ex event fires at every stage, the plain one only at item prepaint. Apply runs after
    // both.
    Fire(OnCustomDrawShEx, this, &draw, Node, NodeData(Node));
    if (Notification.DrawStage == CDDS_ITEMPREPAINT)
        Fire(OnCustomDrawSh, this, &draw, Node, NodeData(Node));
    draw.Apply();
    // Without this flag at prepaint, no item stages would follow.
    if (Notification.DrawStage == CDDS_PREPAINT)
        Result |= CDRF_NOTIFYITEMDRAW;
}

DWORD TPTCustomShellTree::EnumFlags() const
{
    // Folders are always listed. For example, IncludeNonFolders plus ShowHidden gives
    // FOLDERS|NONFOLDERS|INCLUDEHIDDEN.
    DWORD flags = SHCONTF_FOLDERS;
    if (options_ & ptstoIncludeNonFolders)
        flags |= SHCONTF_NONFOLDERS;
    if (options_ & ptstoShowHidden)
        flags |= SHCONTF_INCLUDEHIDDEN;
    return flags;
}

HRESULT TPTCustomShellTree::Enumerate(IShellFolder* Folder, HWND Owner, QList<LPITEMIDLIST>& Items, bool& Opened) const
{
    Ref<IEnumIDList> enumerator;
    const HRESULT opened = Folder->EnumObjects(Owner, EnumFlags(), &enumerator);
    // EnumObjects may succeed, for example with S_FALSE, yet give no enumerator. That counts as
    // not opened and returns E_FAIL.
    Opened = SUCCEEDED(opened) && enumerator;
    if (!Opened)
        return FAILED(opened) ? opened : E_FAIL;
    for (;;) {
        LPITEMIDLIST item = nullptr;
        // Items are fetched one at a time. An S_FALSE end passes through unchanged and
        // ERROR_NO_MORE_ITEMS becomes S_FALSE, so both count as the normal end. Items fetched
        // before any stop stay in Items.
        const HRESULT result = enumerator->Next(1, &item, nullptr);
        if (result != S_OK)
            return result == HRESULT_FROM_WIN32(ERROR_NO_MORE_ITEMS) ? S_FALSE : result;
        Items.append(item);
    }
}
