// TShellControlCore: what the shell list and the shell tree share: the watch on their folders
// with the pause before a refresh, device arrivals and removals, the options that switch the
// watch and the drop target on and off, and the drop site a drag over the control meets.
#pragma once

#include "platform/messages/messages.h"
#include "platform/ole/interfaces.h"

#include <cstdint>
#include <functional>
#include <memory>

class QAbstractScrollArea;
class QWidget;
class TChangeHandlerThread;
class TPTDeviceChangeHandler;
class TTimer;

// The private messages of a shell control (on a hidden message target of its own).
constexpr win::UINT WM_SHELL_CHANGE = 1125;          // the watcher saw a change (wParam: slot)
constexpr win::UINT WM_SHELL_EDIT_NEW_FOLDER = 1126; // the list edits the name of the folder just made
constexpr win::UINT WM_SHELL_DEFERRED_FILL = 1127;   // fill when still empty

// A control derives from its view and from this core; the core calls the control back through
// the virtual operations below. Everything runs on the GUI thread; the watcher thread only posts
// WM_SHELL_CHANGE.
class TShellControlCore {
public:
    virtual ~TShellControlCore();
    TShellControlCore(const TShellControlCore&) = delete;
    TShellControlCore& operator=(const TShellControlCore&) = delete;

    // The control's window is made (first shown, or CreateWnd): from now on it fills.
    bool Created() const { return created_; }

    // The pause after a change notice, with and without the focus (400 and 2000 ms): a burst of
    // changes gives one refresh.
    void SetChangeDelays(unsigned FocusedMs, unsigned UnfocusedMs);
    // Whether the control has the focus, as the pause asks it (tests replace it).
    std::function<bool()> HasFocus;
    // The control's own commands (renaming, a new folder) make the next change notice be ignored;
    // one that fails clears it again, so a real change still refreshes.
    void SetIgnoreNextChange(bool Value) { ignoreOnce_ = Value; }
    bool IgnoreNextChange() const { return ignoreOnce_; }
    // A fill or refresh came while the control was busy: it runs once the control is free.
    bool RefreshPending() const { return refreshPending_; }

    // Brings the control up to date with what its folders hold now.
    virtual void Refresh() = 0;

    // Drag and drop; points are screen coordinates, Effect comes in as the effects offered and
    // goes out as the one taken. DragEnter keeps the data object and the buttons held (for the
    // drop), DragOver adds DROPEFFECT_SCROLL and scrolls while the pointer waits near an edge;
    // both leave the rest to ProbeDropTarget. DragLeave forgets the drag.
    virtual win::HRESULT DragEnter(win::IDataObject* DataObj, win::DWORD KeyState, win::POINTL Pt, win::DWORD& Effect);
    virtual win::HRESULT DragOver(win::DWORD KeyState, win::POINTL Pt, win::DWORD& Effect);
    virtual win::HRESULT DragLeave();
    virtual win::HRESULT Drop(win::IDataObject* DataObj, win::DWORD KeyState, win::POINTL Pt, win::DWORD& Effect) = 0;

protected:
    // What the pause timer waits to run.
    enum class TPendingStep { None, ShowSelected, Refresh };

    // Control is the control's widget (its focus counts; the drop target is registered on it);
    // WatchSlots: the folders the watcher watches at most.
    TShellControlCore(QWidget& Control, int WatchSlots);

    // The control's window was made: the drop target is registered as the options say, and
    // FillLater posts the deferred fill.
    void CoreWindowCreated(bool FillLater);
    // The control's window goes: the watch ends, the pause stops, the drop target goes.
    void CoreWindowDestroyed();
    // What the control's options say of the watch and of drops, and what to do when one of the
    // two switches changed (nothing before the window is made).
    virtual bool WatchWanted() const = 0;
    virtual bool DropWanted() const = 0;
    void CoreOptionsChanged(bool WatchChanged, bool DropChanged);

    // While the control is busy (its own drag, a menu, an edited caption) fills and refreshes
    // wait: CanUpdateNow notes one as pending and says false; else it clears the note.
    virtual bool Busy() const = 0;
    // Whether a change notice waits as pending rather than starting the pause (while Busy).
    virtual bool NoticesWait() const { return Busy(); }
    bool CanUpdateNow();
    void SetRefreshPending(bool Value) { refreshPending_ = Value; }

    // The watcher: made on the first call (posting to the control), else its watches cleared.
    virtual void StartWatching() = 0;
    TChangeHandlerThread& RenewWatcher();
    // Null while none was made.
    TChangeHandlerThread* Watcher() const { return watcher_.get(); }

    // The pause timer: Step runs after Ms (a new start replaces the step waiting); EndPause runs
    // a waiting step now.
    void StartPause(TPendingStep Step, unsigned Ms);
    void StopPause();
    TPendingStep PendingStep() const { return pendingStep_; }
    void EndPause();
    virtual void PauseEnded(TPendingStep Step) = 0;

    // A change notice of the watcher for the watch in Slot (-1: of no known watch): a refresh
    // after the pause, unless the control caused it; while the control is busy, the refresh is
    // noted as pending. Each notice that counts is told to ChangeNoted first.
    void ChangeNotice(int Slot = -1);
    virtual void ChangeNoted(int /*Slot*/) {}

    // Posts Message to the control's own message target.
    void PostToSelf(win::UINT Message);
    virtual void FillIfEmpty() = 0;
    // The control's other private messages.
    virtual void PrivateMessage(win::TMessage&) {}

    // A device arrival or removal: the drives are validated again, then DevicesChanged runs while
    // their validation is suppressed. Other device events do nothing.
    virtual void DeviceChange(TPTDeviceChangeHandler& Handler, win::TMessage& Message);
    virtual void DevicesChanged() = 0;

    // The drop site: DragEnter and DragOver probe the target of the item at Pt and highlight it;
    // DragLeft ends the highlight of a drag that left; DragScrollArea scrolls near the edges.
    virtual win::HRESULT ProbeDropTarget(win::DWORD KeyState, win::POINTL Pt, win::DWORD& Effect, bool Over) = 0;
    virtual void DragLeft() = 0;
    virtual QAbstractScrollArea& DragScrollArea() = 0;
    // The data object of the drag over the control, and the key state it entered with.
    win::IDataObject* DragData() const { return dragData_.Get(); }
    win::DWORD DragKeyState() const { return dragKeyState_; }

private:
    void WndProc(win::TMessage& Message);
    // Registers or revokes the drop target as the window and the options say.
    void UpdateDropRegistration();

    QWidget& control_;
    win::HWND handle_ = nullptr;
    std::unique_ptr<TTimer> pauseTimer_;
    TPendingStep pendingStep_ = TPendingStep::None;
    std::unique_ptr<TChangeHandlerThread> watcher_;
    int watchSlots_;
    unsigned focusedDelay_ = 400;
    unsigned unfocusedDelay_ = 2000;
    bool created_ = false;
    bool ignoreOnce_ = false;
    bool refreshPending_ = false;
    // The registered drop target, the data object and key state of the drag over the control,
    // and the tick count of the last auto-scroll.
    win::ComPtr<win::IDropTarget> dropTarget_;
    win::ComPtr<win::IDataObject> dragData_;
    win::DWORD dragKeyState_ = 0;
    std::uint32_t lastDragScroll_ = 0;
};
