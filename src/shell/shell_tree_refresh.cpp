// TPTCustomShellTree: filling the tree again and refreshing its nodes against their folders.
#include "shell/shell_tree.h"

#include "shell/change_handler_thread.h"
#include "shell/pidl_list.h"
#include "shell/pidl_routines.h"
#include "shell/shell_command_routines.h"

#include "platform/rtl/events.h"
#include "platform/rtl/exception.h"

using namespace win;

void TPTCustomShellTree::FillRoot()
{
    // DeleteAllNodes runs before the base folder is bound, so a failed bind leaves the tree empty
    // when the exception is thrown.
    if (!CanUpdateNow())
        return;
    const THourGlass hourGlass;
    DeleteAllNodes();
    Ref<IShellFolder> folder;
    if (const HRESULT bound = GetShellFolder(baseFolder_->GetPidl(), folder); FAILED(bound))
        throw Exception(SystemMessage(bound));
    // The old slots named nodes that were just deleted, so the watcher is renewed and the map is
    // emptied before the new nodes fill.
    if ((options_ & ptstoDynamicRefresh) || Watcher()) {
        RenewWatcher();
        watchSlots_.clear();
    }
    FillNode(folder.get(), nullptr);
    SetFolderPidl(folder_->GetPidl());
    SyncLinked();
}

void TPTCustomShellTree::Refresh()
{
    if (!CanUpdateNow())
        return;
    if (TopCount() == 0) {
        FillRoot();
        return;
    }
    const THourGlass hourGlass;
    Fire(OnFillStart, this);
    // The selection is cleared under nesting_, so SelectionChanged only syncs folder_;
    // RemoveChildNode moves remembered_ to the parent of a removed branch, and that node is then
    // selected again with immediate_ set.
    remembered_ = Selected();
    ++nesting_;
    SetSelected(nullptr);
    try {
        RefreshNode(TopItem(0));
    } catch (...) {
        --nesting_;
        Fire(OnFillComplete, this);
        throw;
    }
    --nesting_;
    immediate_ = true;
    SetSelected(std::exchange(remembered_, nullptr));
    // The watches of the folders that stayed go on; the nodes that came get theirs.
    WatchUnwatchedNodes(TopItem(0));
    Fire(OnFillComplete, this);
}

void TPTCustomShellTree::RemoveChildNode(TTreeNode* Node)
{
    // within is true when Inner is Node or lies below it, found by walking the parent chain.
    const auto within = [Node](TTreeNode* Inner) {
        while (Inner && Inner != Node)
            Inner = Inner->Parent();
        return Inner != nullptr;
    };
    if (within(Selected())) {
        ++nesting_;
        SetSelected(nullptr);
        --nesting_;
    }
    if (within(remembered_))
        remembered_ = Node->Parent();
    DeleteNodeData(Node);
    Delete(Node);
}

void TPTCustomShellTree::RefreshNode(TTreeNode* Node, bool Deep)
{
    TPTShTreeData* data = NodeData(Node);
    // A node never opened is filled when it opens.
    if (!data || (Node->HasChildren() && Node->Count() == 0))
        return;
    IShellFolder* folder = data->Folder();
    if (!folder)
        return;
    // old maps each child's relative list to its node; dupAccept keeps children whose lists
    // compare equal as separate entries.
    TPTPidlList old;
    old.Duplicates = dupAccept;
    old.ShellFolder = Ref<IShellFolder>(folder);
    for (int index = 0; index < Node->Count(); ++index) {
        if (TPTShTreeData* child = NodeData(Node->Item(index)))
            old.AddObject(const_cast<LPITEMIDLIST>(child->RelativePidl()), Node->Item(index));
    }
    old.SetSorted(true);
    TPTPidlList fresh;
    fresh.Duplicates = dupAccept;
    fresh.Malloc = ShellMalloc();
    fresh.ShellFolder = Ref<IShellFolder>(folder);
    QList<LPITEMIDLIST> items;
    bool opened = false;
    const HRESULT result = Enumerate(folder, nullptr, items, opened);
    for (LPITEMIDLIST item : items)
        fresh.Add(item);
    // A folder that cannot be listed now keeps what it showed.
    if (!opened || result != S_FALSE)
        return;
    // The loop runs backward so deleting fresh's entry at index never shifts an entry not yet
    // visited. For example, children A, B, C against a listing of B, C, D leave A in old and D in
    // fresh: A's node is removed and D is added.
    for (int index = fresh.Count() - 1; index >= 0; --index) {
        int found;
        if (old.Find(fresh.Pidls(index), found)) {
            old.Delete(found);
            fresh.Delete(index);
        }
    }
    for (int index = 0; index < old.Count(); ++index)
        RemoveChildNode(static_cast<TTreeNode*>(old.Objects(index)));
    for (int index = 0; index < fresh.Count(); ++index)
        AddItemNode(folder, data->AbsolutePidl(), fresh.Pidls(index), Node);
    if (fresh.Count() > 0)
        SortChildren(Node);
    // A folder left with no children loses its expand mark.
    if (Node->Count() == 0)
        Node->SetHasChildren(false);
    // A deep refresh recurses into every child; a shallow one only gives watches to children that
    // lack them.
    for (int index = 0; Deep && index < Node->Count(); ++index)
        RefreshNode(Node->Item(index), true);
    // A child that came without subfolders is watched for the first that comes.
    for (int index = 0; !Deep && index < Node->Count(); ++index)
        WatchNode(Node->Item(index));
}
