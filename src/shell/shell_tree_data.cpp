// TPTShTreeData.
#include "shell/shell_tree_data.h"

#include "shell/pidl_routines.h"
#include "shell/shell_routines.h"

using namespace win;

namespace {

// The attributes asked to learn whether an item may be renamed.
constexpr ULONG RenameRequest = SFGAO_FILESYSTEM | SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK | SFGAO_CANRENAME |
                                SFGAO_CANDELETE | SFGAO_HASPROPSHEET | SFGAO_DROPTARGET;

} // namespace

// The destructor frees both lists this object holds: the relative list copied in by Init or
// SetRelativePidl and the absolute list that AbsolutePidl builds on demand.
TPTShTreeData::~TPTShTreeData()
{
    ShellFree(relativePidl_);
    ShellFree(absolutePidl_);
}

// The new list is copied before the old one is freed, so passing the list this object already
// holds still works; unlike SetRelativePidl, the cached absolute list and folder are kept.
void TPTShTreeData::Init(TPTShTreeData* Parent, LPCITEMIDLIST RelativePidl)
{
    parent_ = Parent;
    ShellFree(std::exchange(relativePidl_, CopyPidl(nullptr, RelativePidl)));
}

void TPTShTreeData::SetRelativePidl(LPCITEMIDLIST Value)
{
    // The cached absolute list and bound folder belong to the old name, so they are dropped first
    // and rebuilt from the new relative list on next use.
    ResetCache();
    ShellFree(std::exchange(relativePidl_, CopyPidl(nullptr, Value)));
}

// Only the absolute list and this node's own folder are forgotten; the top node's cached container
// folder stays bound.
void TPTShTreeData::ResetCache()
{
    ShellFree(std::exchange(absolutePidl_, nullptr));
    folder_.reset();
}

// A child joins its parent's absolute list (built the same way, recursing up to the top) with its
// own item; the top node's relative list is already absolute and is only copied. The result stays
// cached until ResetCache.
LPCITEMIDLIST TPTShTreeData::AbsolutePidl()
{
    if (!absolutePidl_)
        absolutePidl_ = parent_ ? ConcatPidls(nullptr, parent_->AbsolutePidl(), relativePidl_)
                                : CopyPidl(nullptr, relativePidl_);
    return absolutePidl_;
}

QString TPTShTreeData::GetPath()
{
    return PidlToPath(AbsolutePidl());
}

// A child's container is its parent's folder; the top node splits its absolute list once, keeps
// the container folder and frees the two list pieces.
IShellFolder* TPTShTreeData::ParentFolder()
{
    if (parent_)
        return parent_->Folder();
    if (!containerFolder_) {
        LPITEMIDLIST parent = nullptr;
        LPITEMIDLIST last = nullptr;
        SplitAbsolutePidl(AbsolutePidl(), containerFolder_, parent, last);
        ShellFree(parent);
        ShellFree(last);
    }
    return containerFolder_.get();
}

IShellFolder* TPTShTreeData::Folder()
{
    if (folder_)
        return folder_.get();
    // An empty list at the top is the desktop itself; a child binds through its parent's folder;
    // any other top node is bound by its absolute list.
    if (IsEmptyPidl(relativePidl_) && !parent_) {
        SHGetDesktopFolder(&folder_);
    } else if (parent_) {
        if (IShellFolder* parent = ParentFolder())
            parent->BindToObject(relativePidl_, &folder_);
    } else {
        GetShellFolder(relativePidl_, folder_);
    }
    return folder_.get();
}

bool TPTShTreeData::CanRename()
{
    // The top node and an empty list never rename; otherwise the parent folder must report
    // SFGAO_CANRENAME for this item.
    if (!parent_ || IsEmptyPidl(relativePidl_))
        return false;
    IShellFolder* folder = ParentFolder();
    ULONG attributes = RenameRequest;
    const LPCITEMIDLIST item = relativePidl_;
    return folder && SUCCEEDED(folder->GetAttributesOf({&item, 1}, &attributes)) && (attributes & SFGAO_CANRENAME);
}

HRESULT TPTShTreeData::GetUIObjectOf(HWND Owner, TUIObject Which, void** Object)
{
    // The top node has no parent folder here, so its object is fetched by its absolute list.
    if (!parent_)
        return GetUIObjectOfPidl(AbsolutePidl(), Which, Object);
    IShellFolder* folder = ParentFolder();
    if (!folder)
        return E_FAIL;
    const LPCITEMIDLIST item = relativePidl_;
    return folder->GetUIObjectOf(Owner, {&item, 1}, Which, Object);
}
