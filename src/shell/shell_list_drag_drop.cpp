// The shell list's drag and drop: its own drags, the drops it takes and the highlight of their row.
#include "shell/shell_list.h"

#include "shell/data_object_shlv.h"
#include "shell/drop_source_shlvtv.h"
#include "shell/shell_drop_forwarding.h"
#include "shell/shell_routines.h"

#include "platform/ole/drag_loop.h"
#include "platform/rtl/exception.h"

#include <QAbstractItemView>
#include <QContextMenuEvent>
#include <QMouseEvent>

using namespace win;

namespace {

// The shell's capability bits SFGAO_CANCOPY, SFGAO_CANMOVE and SFGAO_CANLINK share these values,
// so this mask also works on attributes.
constexpr DWORD AllEffects = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;

} // namespace

// A null Target means there is nothing to drop on. Row is set only when the row's own target
// answered, so only such a row is highlighted.
struct TPTCustomShellList::TDropChoice {
    ComPtr<IDropTarget> Target;
    TListItem* Row = nullptr;
    // The list's own right drag over its empty area: copy is answered without a target, and the
    // drop goes to the folder's target without move.
    bool OwnRightOnEmpty = false;
};

// The order of choice is: first, the drop target of the row under the point. Failing that, the
// list's own left drag over empty space gets no target. The list's own right drag there is marked
// and falls through. Every other case gets the folder's own target. A row that has no target of
// its own also falls through to the folder.
TPTCustomShellList::TDropChoice TPTCustomShellList::ChooseDropTarget(POINTL Pt)
{
    TDropChoice choice;
    // Pt is in screen coordinates, so it is mapped into the widget before the row is looked up.
    TListItem* row = ItemAt(mapFromGlobal(QPoint(Pt.x, Pt.y)));
    if (auto* data = row ? static_cast<TPTShListData*>(row->Data) : nullptr) {
        void* object = nullptr;
        const LPCITEMIDLIST item = data->RelPidl();
        if (shellFolder_ &&
            SUCCEEDED(shellFolder_->GetUIObjectOf(GetParentFormHandle(this), {&item, 1}, TUIObject::DropTarget, &object)) &&
            object) {
            // Adopt keeps the reference that GetUIObjectOf returned, without adding another.
            choice.Target = ComPtr<IDropTarget>::Adopt(static_cast<IDropTarget*>(object));
            choice.Row = row;
            return choice;
        }
    } else if (ownDrag_) {
        if (!(DragKeyState() & MK_RBUTTON))
            return choice;
        choice.OwnRightOnEmpty = true;
    }
    void* object = nullptr;
    if (SUCCEEDED(GetUIObjectOfPidl(folderPidl_, TUIObject::DropTarget, &object)) && object)
        choice.Target = ComPtr<IDropTarget>::Adopt(static_cast<IDropTarget*>(object));
    return choice;
}

HRESULT TPTCustomShellList::ProbeDropTarget(DWORD KeyState, POINTL Pt, DWORD& Effect, bool Over)
{
    const TDropChoice choice = ChooseDropTarget(Pt);
    // Copy is answered without asking any target, and the highlight is cleared.
    if (choice.OwnRightOnEmpty) {
        MoveDropHighlight(dropHighlight_, nullptr);
        Effect = DROPEFFECT_COPY;
        return S_OK;
    }
    if (!choice.Target) {
        MoveDropHighlight(dropHighlight_, nullptr);
        Effect = DROPEFFECT_NONE;
        return ownDrag_ ? E_FAIL : S_OK;
    }
    const HRESULT result = ProbeShellDropTarget(*choice.Target.Get(), DragData(), KeyState, Pt, Effect, Over);
    // Row is null for the folder's target, so a drop on the folder itself, or a refused effect,
    // clears the highlight.
    MoveDropHighlight(dropHighlight_, Effect != DROPEFFECT_NONE ? choice.Row : nullptr);
    return result;
}

void TPTCustomShellList::DragLeft()
{
    MoveDropHighlight(dropHighlight_, nullptr);
}

QAbstractScrollArea& TPTCustomShellList::DragScrollArea()
{
    return *View();
}

HRESULT TPTCustomShellList::Drop(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD& Effect)
{
    HRESULT result = S_OK;
    try {
        // The target is chosen again at the drop point, so no target is kept from the last probe.
        TDropChoice choice = ChooseDropTarget(Pt);
        if (!choice.Target) {
            Effect = DROPEFFECT_NONE;
            result = ownDrag_ ? E_FAIL : S_OK;
        } else {
            if (choice.OwnRightOnEmpty)
                Effect &= ~DROPEFFECT_MOVE;
            result = DropOnShellTarget(*choice.Target.Get(), DataObj, KeyState, DragKeyState(), Pt, Effect);
            // The target is released before any refresh re-reads the folder.
            choice.Target.Reset();
            // Folders whose path starts with two backslashes are refreshed right after the drop.
            if (folder_->GetPath().startsWith(QStringLiteral("\\\\")))
                Refresh();
        }
    } catch (...) {
        // DragLeave runs both when the drop throws and when it returns, so the highlight and drag
        // state are cleared in either case.
        DragLeave();
        throw;
    }
    DragLeave();
    return result;
}

DWORD TPTCustomShellList::SelectedDropEffects() const
{
    const std::vector<LPCITEMIDLIST> items = SelectedPidls();
    ULONG attributes = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    // No selection, no folder or a failed query gives no effect at all.
    if (items.empty() || !shellFolder_ || FAILED(shellFolder_->GetAttributesOf(items, &attributes)))
        return DROPEFFECT_NONE;
    // The capability bits are the effects' own.
    return attributes & AllEffects;
}

IDataObject* TPTCustomShellList::MakeSelectionDataObject()
{
    // Detach hands the only reference to the caller, who must release it.
    return TDataObject_shlv::Create(*this).Detach();
}

void TPTCustomShellList::StartOleDrag(int Button)
{
    if (!(options_ & ptsloOleDrag))
        return;
    const ComPtr<TDataObject_shlv> data = TDataObject_shlv::Create(*this);
    if (!data)
        return;
    const DWORD effects = SelectedDropEffects();
    const ComPtr<TDropSource_shlvtv> source(new TDropSource_shlvtv(Button));
    // An update is marked as running for the length of the modal drag loop. The earlier value is
    // restored afterwards, also when the loop throws.
    const bool wasRunning = std::exchange(updateRunning_, true);
    ownDrag_ = true;
    DWORD effect = DROPEFFECT_NONE;
    HRESULT result = DRAGDROP_S_CANCEL;
    try {
        result = DoDragDrop(data.Get(), source.Get(), effects, &effect);
    } catch (...) {
        ownDrag_ = false;
        updateRunning_ = wasRunning;
        throw;
    }
    // The flag serves only the drag that ran: a later right click shows its menu as ever.
    ownDrag_ = false;
    // A refresh asked for during the drag is read before the flag is cleared, so it is done once
    // at the end. It is skipped if an outer update was already running.
    const bool refresh = result == DRAGDROP_S_DROP || RefreshPending();
    updateRunning_ = wasRunning;
    SetRefreshPending(false);
    if (refresh && !updateRunning_) {
        Refresh();
        SortItems();
    }
}

bool TPTCustomShellList::ViewportMouse(QWidget* Viewport, QMouseEvent& Event)
{
    const QPoint pos = Viewport->mapTo(this, Event.position().toPoint());
    switch (Event.type()) {
    case QEvent::MouseButtonPress:
        dragDetector_.Press(Event.button(), pos, ItemAt(pos));
        return false;
    case QEvent::MouseMove:
        // Move yields a button once the drag has begun. The OLE drag then starts and the event is
        // consumed.
        if (const std::optional<int> button = dragDetector_.Move(pos, Event.buttons()); button && (options_ & ptsloOleDrag)) {
            StartOleDrag(*button);
            return true;
        }
        return false;
    case QEvent::MouseButtonRelease:
        // Release yields a point when a menu was held back and no drag started. The base handler
        // shows the menu, bypassing this class's deferral.
        if (const std::optional<QPoint> menu = dragDetector_.Release(Event.button())) {
            QContextMenuEvent event(QContextMenuEvent::Mouse, *menu, mapToGlobal(*menu));
            TPTCustomListView::contextMenuEvent(&event);
        }
        return false;
    default:
        return false;
    }
}

void TPTCustomShellList::contextMenuEvent(QContextMenuEvent* Event)
{
    // A right click on an item may begin a drag: its menu waits for the button's release.
    if (Event->reason() == QContextMenuEvent::Mouse && (options_ & ptsloOleDrag) && dragDetector_.DeferMenu(Event->pos())) {
        Event->accept();
        return;
    }
    TPTCustomListView::contextMenuEvent(Event);
}
