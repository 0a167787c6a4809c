// TShellControlCore: the folder watch and its pause, device changes, option changes, and the drop
// site of the shell list and the shell tree.
#include "shell/shell_control_core.h"

#include "shell/change_handler_thread.h"
#include "shell/control_drop_target.h"
#include "shell/device_change_handler.h"
#include "shell/drag_auto_scroll.h"
#include "shell/pidl_routines.h"

#include "platform/messages/timer.h"
#include "platform/ole/bridge/drop_registration.h"
#include "platform/shellapi/volumes.h"
#include "platform/system/tick_count.h"

#include <QAbstractScrollArea>
#include <QWidget>
#include <algorithm>
#include <utility>

using namespace win;

TShellControlCore::TShellControlCore(QWidget& Control, int WatchSlots)
    : control_(Control), pauseTimer_(std::make_unique<TTimer>()), watchSlots_(WatchSlots)
{
    // The timer stays off until StartPause gives it a step and an interval, so no step can run
    // before then.
    pauseTimer_->SetEnabled(false);
    pauseTimer_->OnTimer = [this](TObject*) { EndPause(); };
    // Watcher notices and the deferred fill arrive on this hidden message target and go on to
    // WndProc.
    handle_ = AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
    DeviceChangeHandler()->AddListener(TDeviceChangeMethod::Of<&TShellControlCore::DeviceChange>(this));
}

TShellControlCore::~TShellControlCore()
{
    // The listener goes first so no device event reaches the core while it is taken apart; the
    // watcher goes before the message target it posts to.
    DeviceChangeHandler()->RemoveListener(TDeviceChangeMethod::Of<&TShellControlCore::DeviceChange>(this));
    watcher_.reset();
    DeallocateHWnd(handle_);
}

void TShellControlCore::SetChangeDelays(unsigned FocusedMs, unsigned UnfocusedMs)
{
    focusedDelay_ = FocusedMs;
    unfocusedDelay_ = UnfocusedMs;
}

void TShellControlCore::CoreWindowCreated(bool FillLater)
{
    // created_ is set before UpdateDropRegistration, which registers only once the window exists
    // and DropWanted agrees.
    created_ = true;
    UpdateDropRegistration();
    // The fill is posted rather than run here, so it happens after the current message is handled.
    if (FillLater)
        PostToSelf(WM_SHELL_DEFERRED_FILL);
}

void TShellControlCore::CoreWindowDestroyed()
{
    watcher_.reset();
    StopPause();
    // Clearing created_ before UpdateDropRegistration makes it revoke any registered target.
    created_ = false;
    UpdateDropRegistration();
}

void TShellControlCore::CoreOptionsChanged(bool WatchChanged, bool DropChanged)
{
    if (!created_)
        return;
    if (WatchChanged) {
        // Turning the watch off only clears the watches of an existing watcher; the thread itself
        // stays until the core goes.
        if (WatchWanted())
            StartWatching();
        else if (watcher_)
            watcher_->ClearWatches();
    }
    if (DropChanged)
        UpdateDropRegistration();
}

bool TShellControlCore::CanUpdateNow()
{
    // The note is rewritten on each call: true while Busy, false otherwise, so a free control
    // clears an older note.
    refreshPending_ = Busy();
    return !refreshPending_;
}

TChangeHandlerThread& TShellControlCore::RenewWatcher()
{
    // The first call makes the watcher, posting WM_SHELL_CHANGE to the hidden target; later calls
    // reuse it with its watches cleared.
    if (!watcher_)
        watcher_ = std::make_unique<TChangeHandlerThread>(handle_, WM_SHELL_CHANGE, watchSlots_);
    else
        watcher_->ClearWatches();
    return *watcher_;
}

void TShellControlCore::StartPause(TPendingStep Step, unsigned Ms)
{
    pauseTimer_->SetEnabled(false);
    pendingStep_ = Step;
    // The interval is at least 1 ms: StartPause(step, 0) still waits for the timer instead of
    // running at once.
    pauseTimer_->SetInterval(std::max(1u, Ms));
    pauseTimer_->SetEnabled(true);
}

void TShellControlCore::StopPause()
{
    pauseTimer_->SetEnabled(false);
    pendingStep_ = TPendingStep::None;
}

void TShellControlCore::EndPause()
{
    pauseTimer_->SetEnabled(false);
    // pendingStep_ is reset before PauseEnded runs, so a StartPause from inside it keeps its new
    // step.
    const TPendingStep step = std::exchange(pendingStep_, TPendingStep::None);
    if (step != TPendingStep::None)
        PauseEnded(step);
}

void TShellControlCore::ChangeNotice(int Slot)
{
    // One SetIgnoreNextChange(true) swallows one notice; the flag clears as it is read.
    if (std::exchange(ignoreOnce_, false))
        return;
    ChangeNoted(Slot);
    if (NoticesWait()) {
        refreshPending_ = true; // refreshed when the control is free again
        return;
    }
    // With the defaults a focused control refreshes 400 ms after the last notice, an unfocused one
    // after 2000 ms; each new notice restarts the timer.
    const bool focused = HasFocus ? HasFocus() : control_.hasFocus();
    StartPause(TPendingStep::Refresh, focused ? focusedDelay_ : unfocusedDelay_);
}

void TShellControlCore::PostToSelf(UINT Message)
{
    PostMessage(handle_, Message, 0, 0);
}

void TShellControlCore::WndProc(TMessage& Message)
{
    switch (Message.Msg) {
    case WM_SHELL_CHANGE:
        ChangeNotice(int(Message.WParam));
        break;
    case WM_SHELL_DEFERRED_FILL:
        FillIfEmpty();
        break;
    default:
        PrivateMessage(Message);
        break;
    }
}

void TShellControlCore::DeviceChange(TPTDeviceChangeHandler&, TMessage& Message)
{
    if (Message.WParam != DBT_DEVICEARRIVAL && Message.WParam != DBT_DEVICEREMOVECOMPLETE)
        return;
    ValidateDrives();
    // Validation is turned back on both when DevicesChanged throws and when it returns.
    DisableDriveValidation();
    try {
        DevicesChanged();
    } catch (...) {
        EnableDriveValidation();
        throw;
    }
    EnableDriveValidation();
}

HRESULT TShellControlCore::DragEnter(IDataObject* DataObj, DWORD KeyState, POINTL Pt, DWORD& Effect)
{
    // The scroll clock starts at entry, so DragScrollStep measures the pointer's wait from here.
    lastDragScroll_ = GetTickCount();
    dragData_ = ComPtr<IDataObject>(DataObj);
    dragKeyState_ = KeyState;
    return ProbeDropTarget(KeyState, Pt, Effect, false);
}

HRESULT TShellControlCore::DragOver(DWORD KeyState, POINTL Pt, DWORD& Effect)
{
    const HRESULT result = ProbeDropTarget(KeyState, Pt, Effect, true);
    DragScrollStep(DragScrollArea(), QPoint(Pt.x, Pt.y), lastDragScroll_);
    // Scroll is added to whatever ProbeDropTarget allowed, even when it allowed no drop.
    Effect |= DROPEFFECT_SCROLL;
    return result;
}

HRESULT TShellControlCore::DragLeave()
{
    dragData_.Reset();
    DragLeft();
    return S_OK;
}

void TShellControlCore::UpdateDropRegistration()
{
    const bool wanted = created_ && DropWanted();
    if (wanted && !dropTarget_) {
        // The target is made once and kept while registered; a call that finds the state unchanged
        // does nothing.
        dropTarget_ = ComPtr<IDropTarget>(new TPTControlDropTarget(*this));
        RegisterDragDrop(&control_, dropTarget_.Get());
    } else if (!wanted && dropTarget_) {
        RevokeDragDrop(&control_);
        dropTarget_.Reset();
        // A drag over the control when its target goes ends here.
        DragLeave();
    }
}
