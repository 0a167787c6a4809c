// TLocalPane: remote entries dragged onto the list or the tree, downloaded into the local folder
// dropped on.
#include "app/local_pane/local_pane.h"

#include "shell/pt_tree_view.h"
#include "shell/shell_list.h"
#include "shell/shell_list_data.h"
#include "shell/shell_tree.h"
#include "shell/shell_tree_data.h"

#include <QFileInfo>

void TLocalPane::BindRemoteDrags(IRemoteDragSource& Remote)
{
    remote_ = &Remote;
    new TRemoteItemsDropHook(
        this, {lvMyComputer_, tvMyComputer_}, [this](const QString& Source) { return lvMyComputerDragOver(Source); },
        [this](const QString& Source, QWidget* Target, const QPoint& Pos) { lvMyComputerDragDrop(Source, Target, Pos); });
}

bool TLocalPane::lvMyComputerDragOver(const QString& Source)
{
    return remote_ && remote_->CanDownloadDrag(Source);
}

void TLocalPane::lvMyComputerDragDrop(const QString& Source, QWidget* Target, const QPoint& Pos)
{
    if (!lvMyComputerDragOver(Source))
        return;
    // Dropped on a local folder: the download goes there.
    if (Target == tvMyComputer_) {
        TTreeNode* node = tvMyComputer_->NodeAt(tvMyComputer_->viewport()->mapFrom(tvMyComputer_, Pos));
        TPTShTreeData* data = TPTShellTree::NodeData(node);
        if (data && QFileInfo(data->GetPath()).isDir()) {
            tvMyComputer_->SetSelected(node);
            // The list follows a selection only after a pause; the download goes to its folder now.
            tvMyComputer_->SyncLinked();
        }
    } else if (TListItem* item = lvMyComputer_->ItemAt(Pos)) {
        TPTShListData* data = lvMyComputer_->GetItemData(item->Index());
        if (data && data->IsFileSystem() && data->IsFolder())
            GoToFolder(data->GetPath());
    }
    remote_->DownloadDrag(Source);
}
