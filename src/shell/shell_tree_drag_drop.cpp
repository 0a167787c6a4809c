// The shell tree's drag and drop: dragging a node, the drops it takes and the highlight of their node.
#include "shell/shell_tree.h"

#include "shell/data_object_shtv.h"
#include "shell/drop_source_shlvtv.h"
#include "shell/shell_drop_forwarding.h"
#include "shell/shell_routines.h"

#include "platform/ole/drag_loop.h"
#include "platform/rtl/exception.h"

#include <QContextMenuEvent>
#include <QMouseEvent>

using namespace win;

TTreeNode* TPTCustomShellTree::ShellNodeAt(POINTL Pt) const
{
    // The screen point is mapped into the viewport first. Only nodes with a parent count as shell
    // nodes, so the top node never takes a drop.
    TTreeNode* node = NodeAt(viewport()->mapFromGlobal(QPoint(Pt.x, Pt.y)));
    TPTShTreeData* data = NodeData(node);
    return data && data->ParentData() ? node : nullptr;
}

ComPtr<IDropTarget> TPTCustomShellTree::NodeDropTarget(TTreeNode* Node)
{
    void* object = nullptr;
    TPTShTreeData* data = NodeData(Node);
    if (!data || FAILED(data->GetUIObjectOf(GetParentFormHandle(this), TUIObject::DropTarget, &object)))
        return {};
    // Adopt takes over the reference GetUIObjectOf returned, so no extra AddRef or Release is
    // needed; failure or a node without data gives an empty pointer.
    return ComPtr<IDropTarget>::Adopt(static_cast<IDropTarget*>(object));
}

HRESULT TPTCustomShellTree::ProbeDropTarget(DWORD KeyState, POINTL Pt, DWORD& Effect, bool Over)
{
    TTreeNode* node = ShellNodeAt(Pt);
    const ComPtr<IDropTarget> target = NodeDropTarget(node);
    // With no target, the highlight goes back to dragNode_, which is null for a drag from another
    // window.
    if (!target) {
        // The dragged node of this tree keeps its highlight; a drag from elsewhere shows none.
        MoveDropHighlight(dropHighlight_, dragNode_);
        Effect = DROPEFFECT_NONE;
        return S_OK;
    }
    MoveDropHighlight(dropHighlight_, node);
    // The same probe serves entering and moving over a node; Over tells the two apart.
    return ProbeShellDropTarget(*target.Get(), DragData(), KeyState, Pt, Effect, Over);
}

void TPTCustomShellTree::DragLeft()
{
    // The dragged node of this tree keeps its highlight.
    MoveDropHighlight(dropHighlight_, dragNode_);
}

HRESULT TPTCustomShellTree::Drop(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD& Effect)
{
    ComPtr<IDropTarget> target = NodeDropTarget(ShellNodeAt(Pt));
    if (!target) {
        Effect = DROPEFFECT_NONE;
        // DragLeave clears the highlight on every way out, including when the drop throws.
        DragLeave();
        return S_OK;
    }
    HRESULT result = S_OK;
    try {
        result = DropOnShellTarget(*target.Get(), DataObj, KeyState, DragKeyState(), Pt, Effect);
    } catch (...) {
        DragLeave();
        throw;
    }
    // The node's target is released before the highlight is cleared and the tree is refreshed to
    // show what the drop changed.
    target.Reset();
    DragLeave();
    Refresh();
    return result;
}

DWORD TPTCustomShellTree::AllowedEffects(TTreeNode* Node)
{
    constexpr DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    TPTShTreeData* data = NodeData(Node);
    // A node without shell data, or one whose attributes cannot be read, allows every effect.
    if (!data)
        return all;
    Ref<IShellFolder> folder;
    LPCITEMIDLIST item = data->RelativePidl();
    TOwnedPidl parentPidl, lastItem;
    if (TPTShTreeData* parent = data->ParentData()) {
        folder = Ref<IShellFolder>(parent->Folder());
    } else {
        // The top node is asked of the desktop's parent folder.
        LPITEMIDLIST parentList = nullptr, last = nullptr;
        // The top node has no parent data, so its absolute list is split to reach the folder that
        // holds it; parentPidl and lastItem free the pieces on return.
        if (FAILED(SplitAbsolutePidl(data->AbsolutePidl(), folder, parentList, last)))
            return all;
        parentPidl.reset(parentList);
        lastItem.reset(last);
        item = last;
    }
    // GetAttributesOf reads these bits as a request and writes back the ones the item has; masking
    // with all keeps only the three effect bits.
    ULONG attributes = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    if (!folder || !item || FAILED(folder->GetAttributesOf({&item, 1}, &attributes)))
        return all;
    // The capability bits are the effects' own.
    return attributes & all;
}

void TPTCustomShellTree::StartOleDrag(TTreeNode* Node, int Button)
{
    if (!(options_ & ptstoOleDrag))
        return;
    const ComPtr<TDataObject_shtv> data = TDataObject_shtv::Create(Node);
    if (!data)
        return;
    const DWORD effects = AllowedEffects(Node);
    const ComPtr<TDropSource_shlvtv> source(new TDropSource_shlvtv(Button));
    dragNode_ = Node;
    MoveDropHighlight(dropHighlight_, Node);
    // busy_ stays set for the whole modal drag loop; finish clears it, the drag node and the
    // highlight on both normal and exceptional exit.
    busy_ = true;
    DWORD effect = DROPEFFECT_NONE;
    HRESULT result = DRAGDROP_S_CANCEL;
    const auto finish = [this] {
        busy_ = false;
        dragNode_ = nullptr;
        MoveDropHighlight(dropHighlight_, nullptr);
    };
    try {
        result = DoDragDrop(data.Get(), source.Get(), effects, &effect);
    } catch (...) {
        finish();
        SetRefreshPending(false);
        throw;
    }
    finish();
    // A refresh asked for during the drag, or a drop that landed, causes one refresh now; the
    // pending flag is cleared in every case, including when an exception is rethrown.
    const bool pending = RefreshPending();
    SetRefreshPending(false);
    if (pending || result == DRAGDROP_S_DROP)
        Refresh();
}

void TPTCustomShellTree::mouseMoveEvent(QMouseEvent* Event)
{
    // The detector returns a button only once a press has moved far enough; the drag then starts
    // from the node under the pointer.
    const std::optional<int> button = dragDetector_.Move(Event->position().toPoint(), Event->buttons());
    if (button && (options_ & ptstoOleDrag)) {
        Event->accept();
        TTreeNode* node = NodeAt(Event->position().toPoint());
        AtBoundary([&] { StartOleDrag(node, *button); });
        return;
    }
    TPTCustomTreeView::mouseMoveEvent(Event);
}

void TPTCustomShellTree::mouseReleaseEvent(QMouseEvent* Event)
{
    // A right-button menu deferred at press time is shown on release, at the position where the
    // button went down.
    if (const std::optional<QPoint> menu = dragDetector_.Release(Event->button())) {
        QContextMenuEvent event(QContextMenuEvent::Mouse, *menu, viewport()->mapToGlobal(*menu));
        TPTCustomTreeView::contextMenuEvent(&event);
    }
    TPTCustomTreeView::mouseReleaseEvent(Event);
}

void TPTCustomShellTree::contextMenuEvent(QContextMenuEvent* Event)
{
    // A right click on a node may begin a drag: its menu waits for the button's release.
    if (Event->reason() == QContextMenuEvent::Mouse && (options_ & ptstoOleDrag) && dragDetector_.DeferMenu(Event->pos())) {
        Event->accept();
        return;
    }
    TPTCustomTreeView::contextMenuEvent(Event);
}
