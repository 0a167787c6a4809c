// TPTCustomShellTree: the watch of the folders it shows and the refresh of the nodes whose folders
// changed, the steps after its pauses, device changes and the deferred fill.
#include "shell/shell_tree.h"

#include "shell/change_handler_thread.h"
#include "shell/pidl_routines.h"
#include "shell/shell_routines.h"

#include "platform/rtl/events.h"
#include "platform/shellapi/shell_item.h"
#include "platform/shellapi/volumes.h"
#include "platform/system/name_encoding.h"

#include <utility>

using namespace win;

void TPTCustomShellTree::RunPendingRefresh()
{
    if (RefreshPending() && !Busy())
        Refresh();
}

void TPTCustomShellTree::DevicesChanged()
{
    Refresh();
}

void TPTCustomShellTree::WatchNode(TTreeNode* Node)
{
    if (!Watcher() || !(options_ & ptstoDynamicRefresh) || watchSlots_.contains(Node))
        return;
    TPTShTreeData* data = NodeData(Node);
    if (!data || (Node->HasChildren() && Node->Count() == 0))
        return;
    const QString path = data->GetPath();
    // Folders on removable volumes are not watched: a watch would keep the volume busy.
    if (path.isEmpty() || VolumeHolding(EncodeName(path)).Kind == vkRemovable)
        return;
    DWORD filter = FILE_NOTIFY_CHANGE_DIR_NAME;
    if (options_ & ptstoIncludeNonFolders)
        filter |= FILE_NOTIFY_CHANGE_FILE_NAME;
    int slot;
    if (!Watcher()->AddWatch(path, false, filter, slot))
        return;
    // A slot is free again once its folder went, maybe before the node of that folder went.
    if (TTreeNode* stale = WatchedNode(slot))
        watchSlots_.remove(stale);
    watchSlots_.insert(Node, slot);
}

void TPTCustomShellTree::WatchUnwatchedNodes(TTreeNode* Node)
{
    WatchNode(Node);
    for (int index = 0; index < Node->Count(); ++index)
        WatchUnwatchedNodes(Node->Item(index));
}

void TPTCustomShellTree::StartWatching()
{
    if (!(options_ & ptstoDynamicRefresh) || TopCount() == 0)
        return;
    RenewWatcher();
    watchSlots_.clear();
    WatchUnwatchedNodes(TopItem(0));
}

TTreeNode* TPTCustomShellTree::WatchedNode(int Slot) const
{
    for (auto watched = watchSlots_.cbegin(); watched != watchSlots_.cend(); ++watched) {
        if (watched.value() == Slot)
            return watched.key();
    }
    return nullptr;
}

void TPTCustomShellTree::ChangeNoted(int Slot)
{
    if (Slot < 0)
        changedUnknown_ = true;
    else
        changedSlots_.insert(Slot);
}

void TPTCustomShellTree::RefreshChanges()
{
    if (std::exchange(changedUnknown_, false) || !Watcher()) {
        changedSlots_.clear();
        Refresh();
        return;
    }
    // While the tree is busy the refresh waits, and then looks at every node.
    if (!CanUpdateNow()) {
        changedSlots_.clear();
        return;
    }
    const std::set<int> slots = std::exchange(changedSlots_, {});
    TTreeNode* selected = Selected();
    remembered_ = selected;
    Fire(OnFillStart, this);
    try {
        for (const int slot : slots) {
            // A node refreshed before may have deleted the node of a later slot.
            TTreeNode* node = WatchedNode(slot);
            if (!node)
                continue;
            std::vector<QByteArray> names;
            if (!Watcher()->Watching(slot)) {
                // The folder itself went or moved: its parent's entry for it is looked at again.
                watchSlots_.remove(node);
                TTreeNode* parent = node->Parent();
                const QByteArrayView name = EntryItemName(NodeData(node)->RelativePidl());
                if (parent && !name.isEmpty())
                    RefreshNamedChildren(parent, {name.toByteArray()});
                else if (parent)
                    RefreshNode(parent, false);
            } else if (Watcher()->TakeChangedNames(slot, names)) {
                RefreshNamedChildren(node, names);
            } else {
                RefreshNode(node, false);
            }
        }
    } catch (...) {
        remembered_ = nullptr;
        Fire(OnFillComplete, this);
        throw;
    }
    // Only a selection that went moves (to the nearest node left above it).
    if (TTreeNode* reselect = std::exchange(remembered_, nullptr); reselect != selected) {
        immediate_ = true;
        SetSelected(reselect);
    }
    Fire(OnFillComplete, this);
}

void TPTCustomShellTree::RefreshNamedChildren(TTreeNode* Node, const std::vector<QByteArray>& Names)
{
    TPTShTreeData* data = NodeData(Node);
    IShellFolder* folder = data ? data->Folder() : nullptr;
    if (!folder)
        return;
    // The desktop names its items otherwise than by their names in a folder.
    if (PidlSize(data->AbsolutePidl()) <= 2) {
        RefreshNode(Node, false);
        return;
    }
    bool added = false;
    for (const QByteArray& name : Names) {
        TTreeNode* child = nullptr;
        for (int index = 0; index < Node->Count() && !child; ++index) {
            if (TPTShTreeData* childData = NodeData(Node->Item(index));
                childData && EntryItemName(childData->RelativePidl()) == name)
                child = Node->Item(index);
        }
        // What the fill would list: hidden entries only with ptstoShowHidden, files only with
        // ptstoIncludeNonFolders.
        LPITEMIDLIST pidl = nullptr;
        if ((!name.startsWith('.') || (options_ & ptstoShowHidden)) &&
            SUCCEEDED(folder->ParseDisplayName(nullptr, DecodeName(name), &pidl, nullptr))) {
            ULONG attribs = SFGAO_FOLDER;
            const LPCITEMIDLIST item = pidl;
            if (!(options_ & ptstoIncludeNonFolders) &&
                (FAILED(folder->GetAttributesOf({&item, 1}, &attribs)) || !(attribs & SFGAO_FOLDER)))
                ShellFree(std::exchange(pidl, nullptr));
        }
        const TOwnedPidl listed(pidl);
        if (child && listed)
            continue;
        if (child)
            RemoveChildNode(child);
        if (listed) {
            if (TTreeNode* node = AddItemNode(folder, data->AbsolutePidl(), listed.get(), Node)) {
                added = true;
                WatchNode(node);
            }
        }
    }
    if (added)
        SortChildren(Node);
    if (Node->Count() == 0)
        Node->SetHasChildren(false);
}

void TPTCustomShellTree::PauseEnded(TPendingStep Step)
{
    if (Step == TPendingStep::ShowSelected)
        Navigate();
    else if (Step == TPendingStep::Refresh)
        RefreshChanges();
}

void TPTCustomShellTree::FillIfEmpty()
{
    if (TopCount() == 0)
        FillRoot();
}
