// TPTCustomShellTree: the watch of the folders it shows, the steps after its pauses, device
// changes and the deferred fill.
#include "shell/shell_tree.h"

#include "shell/change_handler_thread.h"

#include "platform/shellapi/volumes.h"
#include "platform/system/name_encoding.h"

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
    if (!Watcher() || !(options_ & ptstoDynamicRefresh))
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
    Watcher()->AddWatch(path, false, filter, slot);
}

void TPTCustomShellTree::StartWatching()
{
    if (!(options_ & ptstoDynamicRefresh) || TopCount() == 0)
        return;
    RenewWatcher();
    const std::function<void(TTreeNode*)> watch = [&](TTreeNode* Node) {
        WatchNode(Node);
        for (int index = 0; index < Node->Count(); ++index)
            watch(Node->Item(index));
    };
    watch(TopItem(0));
}

void TPTCustomShellTree::PauseEnded(TPendingStep Step)
{
    if (Step == TPendingStep::ShowSelected)
        Navigate();
    else if (Step == TPendingStep::Refresh)
        Refresh();
}

void TPTCustomShellTree::FillIfEmpty()
{
    if (TopCount() == 0)
        FillRoot();
}
