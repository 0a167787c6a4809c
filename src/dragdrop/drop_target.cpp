// The drop-target component: registration, the IDropTarget calls, effects, automatic scrolling,
// the drag image and the feedback written back to the source.
#include "dragdrop/drop_target.h"

#include "dragdrop/drop_target_transfer_thread.h"
#include "dragdrop/feedback_clipboard_formats.h"
#include "dragdrop/ole_check.h"
#include "platform/messages/timer.h"
#include "platform/ole/bridge/drop_registration.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/rtl/events.h"
#include "platform/widgets/list_view.h"

#include <QAbstractItemView>
#include <QFontMetrics>
#include <QScrollBar>

using namespace win;

namespace {

constexpr int HorizontalBar = 1;
constexpr int VerticalBar = 2;

// The widget whose rectangle is the control's client area: a scroll area's viewport.
QWidget* ClientWidget(QWidget* Control)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(Control))
        return area->viewport();
    return Control;
}

// The view a drag over Control scrolls: a list view's view of its current style, or Control itself
// when it scrolls (trees, editors and other scroll areas); none for other controls.
QAbstractScrollArea* ScrollViewOf(QWidget* Control)
{
    if (auto* list = qobject_cast<TListView*>(Control))
        return list->View();
    return qobject_cast<QAbstractScrollArea*>(Control);
}

QRect WindowRect(const QWidget* Control)
{
    return QRect(Control->mapToGlobal(QPoint(0, 0)), Control->size());
}

QPoint ToQPoint(POINTL Point)
{
    return QPoint(int(Point.x), int(Point.y));
}

// Runs an IDropTarget body; an exception leaves the effect 0 and answers E_UNEXPECTED.
template <class Body>
HRESULT DragCall(DWORD* Effect, Body&& body) noexcept
{
    try {
        return body();
    } catch (...) {
        if (Effect)
            *Effect = DROPEFFECT_NONE;
        return E_UNEXPECTED;
    }
}

} // namespace

TCustomDropTarget::TCustomDropTarget(TComponent* AOwner)
    : TDragDropComponent(AOwner), dragImage_(std::make_unique<TNoDragImage>()), scrollTimer_(new TTimer(this)),
      controlWatcher_(std::make_unique<QObject>())
{
    scrollTimer_->SetEnabled(false);
    scrollTimer_->OnTimer = [this](TObject*) { ScrollTimerFired(); };
}

TCustomDropTarget::~TCustomDropTarget()
{
    WaitForTransfer();
    transferThread_.reset();
    dataObject_.Reset();
    Unregister(nullptr);
}

HRESULT TCustomDropTarget::GetInterface(const IID& riid, void** ppv)
{
    if (SUCCEEDED(TDragDropComponent::GetInterface(riid, ppv)))
        return S_OK;
    return FindInterface(this, riid, ppv, {{IID_IDropTarget, static_cast<IDropTarget*>(this)}});
}

// Registration

void TCustomDropTarget::Register(QWidget* Control)
{
    // Registering a control that is already in targets_ does nothing. A null Control still clears
    // every registration when MultiTarget is off, and then adds nothing.
    if (Control && targets_.IndexOf(Control) >= 0)
        return;
    // Without MultiTarget at most one control is registered, so the earlier one is revoked before
    // the new one is bound.
    if (!MultiTarget)
        Unregister(nullptr);
    if (!Control)
        return;
    // Keeps targets_ ordered so that a control comes after any registered control that contains
    // it: it is inserted just after the last such ancestor, or at the end if there is none.
    // Example: with [form, other] and a list inside form, i=1 fails, i=0 matches, so the list goes
    // in at 1, giving [form, list, other].
    int index = targets_.Count();
    for (int i = targets_.Count() - 1; i >= 0; --i)
        if (targets_.Controls(i)->isAncestorOf(Control)) {
            index = i + 1;
            break;
        }
    OleCheck(RegisterDragDrop(Control, this));
    targets_.Insert(index, Control);
    // The watcher object is the connection's context, so Unregister can remove this one handler
    // with a single disconnect. When the widget is destroyed the handler only forgets the entry
    // and does not call RevokeDragDrop.
    QObject::connect(Control, &QObject::destroyed, controlWatcher_.get(), [this, Control] {
        // The binding went with the widget; only the entry is left to remove.
        if (currentTarget_ == Control)
            currentTarget_ = nullptr;
        if (int i = targets_.IndexOf(Control); i >= 0)
            targets_.Delete(i);
    });
}

void TCustomDropTarget::Unregister(QWidget* Control)
{
    // A null Control means all: the last entry is unregistered, one per call, until none is left.
    if (!Control) {
        while (targets_.Count() > 0)
            Unregister(targets_.Controls(targets_.Count() - 1));
        return;
    }
    int index = targets_.IndexOf(Control);
    if (index < 0)
        return;
    targets_.Delete(index);
    if (currentTarget_ == Control)
        currentTarget_ = nullptr;
    // Drops the handler Register connected, so a later destruction of the widget no longer edits
    // targets_.
    QObject::disconnect(Control, nullptr, controlWatcher_.get(), nullptr);
    RevokeDragDrop(Control);
}

QWidget* TCustomDropTarget::Target() const
{
    // During a drag this is the control chosen by DragEnter; otherwise it is the first registered
    // control, or null.
    if (currentTarget_)
        return currentTarget_;
    return targets_.Count() > 0 ? targets_.Controls(0) : nullptr;
}

void TCustomDropTarget::SetTarget(QWidget* Control)
{
    // currentTarget_ is null outside a drag, so this early return only applies mid-drag. Otherwise
    // every registration is replaced by Control alone, and a null Control leaves none.
    if (Control == currentTarget_)
        return;
    Unregister(nullptr);
    Register(Control);
}

void TCustomDropTarget::SetShowImage(bool Value)
{
    showImage_ = Value;
    // A held data object means a drag is under way, so the change applies to the image at once;
    // otherwise it waits for the next DragEnter.
    if (dataObject_)
        dragImage_->DragShowNolock(Value);
}

QWidget* TCustomDropTarget::FindTarget(QPoint ScreenPoint) const
{
    // Searched from the end so that, with Register's ordering, an inner control is found before a
    // control that contains it.
    for (int i = targets_.Count() - 1; i >= 0; --i)
        if (WindowRect(targets_.Controls(i)).contains(ScreenPoint))
            return targets_.Controls(i);
    return nullptr;
}

QPoint TCustomDropTarget::ClientPoint(QPoint ScreenPoint) const
{
    // Points are made relative to the target's client widget. With no target, the screen point
    // comes back unchanged.
    return currentTarget_ ? ClientWidget(currentTarget_)->mapFromGlobal(ScreenPoint) : ScreenPoint;
}

// The drag

HRESULT TCustomDropTarget::DragEnter(IDataObject* pDataObj, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    return DragCall(pdwEffect, [&]() -> HRESULT {
        if (!pdwEffect)
            return E_INVALIDARG;
        const QPoint screenPoint = ToQPoint(pt);
        // currentTarget_ is set only here. DragOver, Drop and scrolling all keep using the control
        // chosen at entry.
        currentTarget_ = FindTarget(screenPoint);
        dragShowImage_ = showImage_ && currentTarget_;
        dragAutoScroll_ = AutoScroll && currentTarget_;
        dragImageInUse_ = false;
        scrollBars_ = 0;
        // While an asynchronous transfer from the previous drop is still filling the formats,
        // ClearData would throw them away. So the drag is refused with S_OK and no effect, and the
        // null data object makes DragOver answer DV_E_CLIPFORMAT.
        if (asyncTransferInProgress_) {
            // The formats are being filled from the previous drop: refuse this drag.
            dataObject_.Reset();
            *pdwEffect = DROPEFFECT_NONE;
            return S_OK;
        }
        ClearData();
        dataObject_ = ComPtr<IDataObject>(pDataObj);
        const QPoint clientPoint = ClientPoint(screenPoint);
        lastPoint_ = clientPoint;
        // Data with no acceptable format gets no effect, but the drag-image steps below still run.
        if (!pDataObj || !IsAvailableIn(pDataObj)) {
            dataObject_.Reset();
            *pdwEffect = DROPEFFECT_NONE;
        } else {
            if (dragAutoScroll_)
                FindScrollBars();
            const TShiftState shiftState = ShiftStateFromKeyFlags(grfKeyState);
            // With GetDataOnEnter the data is read now, and a failure returns before any drag
            // image is shown. Otherwise Drop reads it.
            if (GetDataOnEnter && !GetData(*pdwEffect)) {
                dataObject_.Reset();
                *pdwEffect = DROPEFFECT_NONE;
                return DV_E_CLIPFORMAT;
            }
            *pdwEffect = ResolveDropEffect(shiftState, clientPoint, *pdwEffect);
            NotifyEnter(shiftState, clientPoint, *pdwEffect);
            if (*pdwEffect == DROPEFFECT_NONE)
                dataObject_.Reset();
        }
        QPoint hotSpot;
        // dragImageInUse_ records that an image was actually shown. DragOver, DragLeave, Drop and
        // ScrollTimerFired test it before moving or hiding the image.
        if (dragShowImage_ && currentTarget_ && dragImage_->GetDragImage(hotSpot)) {
            dragImageInUse_ = true;
            dragImage_->SetDragCursorImage(hotSpot);
            dragImage_->DragEnter(currentTarget_, currentTarget_->mapFromGlobal(screenPoint));
        }
        return S_OK;
    });
}

void TCustomDropTarget::FindScrollBars()
{
    // Only bars visible at entry count; DragEnter cleared scrollBars_ before calling this.
    QAbstractScrollArea* area = ScrollViewOf(currentTarget_);
    if (!area)
        return;
    if (area->horizontalScrollBar()->isVisible())
        scrollBars_ |= HorizontalBar;
    if (area->verticalScrollBar()->isVisible())
        scrollBars_ |= VerticalBar;
    if (scrollBars_ == 0)
        return;
    // The zone is the view's own client area, in the coordinates of the target's points.
    QWidget* viewport = area->viewport();
    const QPoint topLeft = ClientWidget(currentTarget_)->mapFromGlobal(viewport->mapToGlobal(QPoint(0, 0)));
    // The margin is taken only on the sides whose bar is visible. Example: a viewport at (10,20)
    // sized 200x100, a 16-pixel font height and both bars give (10,36,200,68) after the vertical
    // adjust, then (26,36,168,68).
    scrollFreeRect_ = QRect(topLeft, viewport->size());
    const int margin = QFontMetrics(area->font()).height();
    if (scrollBars_ & VerticalBar)
        scrollFreeRect_.adjust(0, margin, 0, -margin);
    if (scrollBars_ & HorizontalBar)
        scrollFreeRect_.adjust(margin, 0, -margin, 0);
}

HRESULT TCustomDropTarget::DragOver(DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    return DragCall(pdwEffect, [&]() -> HRESULT {
        if (!pdwEffect)
            return E_INVALIDARG;
        if (!currentTarget_) {
            *pdwEffect = DROPEFFECT_NONE;
            return E_UNEXPECTED;
        }
        const QPoint clientPoint = ClientPoint(ToQPoint(pt));
        HRESULT result = S_OK;
        if (dataObject_) {
            const TShiftState shiftState = ShiftStateFromKeyFlags(grfKeyState);
            *pdwEffect = ResolveDropEffect(shiftState, clientPoint, *pdwEffect);
            NotifyDragOver(shiftState, clientPoint, *pdwEffect);
            // The first scroll waits DragEnterScrollDelay. The timer is not restarted while it is
            // running, so moving about in the margin does not keep postponing it; ScrollTimerFired
            // re-arms it itself.
            if ((*pdwEffect & DROPEFFECT_SCROLL) && !scrollTimer_->Enabled()) {
                scrollTimer_->SetInterval(DragEnterScrollDelay);
                scrollTimer_->SetEnabled(true);
            }
        } else {
            // A target that will refuse the drop must not show a drop cursor.
            *pdwEffect = DROPEFFECT_NONE;
            result = DV_E_CLIPFORMAT;
        }
        // The image is moved only when the point changed and the effect has no scroll flag. While
        // scrolling, ScrollTimerFired hides and redraws it around each scroll instead.
        if (dragImageInUse_ && !(*pdwEffect & DROPEFFECT_SCROLL) && clientPoint != lastPoint_)
            dragImage_->DragMove(currentTarget_->mapFromGlobal(ToQPoint(pt)));
        // ScrollTimerFired picks its directions from this point.
        lastPoint_ = clientPoint;
        return result;
    });
}

HRESULT TCustomDropTarget::DragLeave()
{
    return DragCall(nullptr, [&]() -> HRESULT {
        // Formats that an asynchronous transfer is filling are kept until the transfer ends.
        ClearDataUnlessBusy();
        scrollTimer_->SetEnabled(false);
        dataObject_.Reset();
        if (dragImageInUse_)
            dragImage_->DragLeave(currentTarget_);
        NotifyLeave();
        EndDrag();
        return S_OK;
    });
}

// The data object passed in is ignored; the one kept by DragEnter is used. If DragEnter refused or
// dropped it, Drop answers E_UNEXPECTED.
HRESULT TCustomDropTarget::Drop(IDataObject*, DWORD grfKeyState, POINTL pt, DWORD* pdwEffect)
{
    HRESULT result = DragCall(pdwEffect, [&]() -> HRESULT {
        if (!pdwEffect)
            return E_INVALIDARG;
        scrollTimer_->SetEnabled(false);
        if (!dataObject_) {
            *pdwEffect = DROPEFFECT_NONE;
            return E_UNEXPECTED;
        }
        const TShiftState shiftState = ShiftStateFromKeyFlags(grfKeyState);
        const QPoint clientPoint = ClientPoint(ToQPoint(pt));
        *pdwEffect = ResolveDropEffect(shiftState, clientPoint, *pdwEffect);
        // Without GetDataOnEnter the data is read only now. A failed read gives no effect and no
        // OnDrop, yet the call still returns S_OK.
        if (!GetDataOnEnter && !GetData(*pdwEffect))
            *pdwEffect = DROPEFFECT_NONE;
        else
            PerformDrop(shiftState, clientPoint, *pdwEffect);
        return S_OK;
    });
    // The cleanup runs in its own guard, so it still runs when the drop body threw. Its result is
    // discarded and the first call's result is returned.
    DragCall(nullptr, [&]() -> HRESULT {
        if (dragImageInUse_ && currentTarget_)
            dragImage_->DragLeave(currentTarget_);
        ClearDataUnlessBusy();
        return S_OK;
    });
    dataObject_.Reset();
    EndDrag();
    return result;
}

void TCustomDropTarget::EndDrag()
{
    currentTarget_ = nullptr;
    dragImageInUse_ = false;
}

void TCustomDropTarget::ClearDataUnlessBusy()
{
    // While a transfer runs, its formats are the drop's data and must outlast the drag.
    if (!asyncTransferInProgress_)
        ClearData();
}

// The steps a descendant may change

void TCustomDropTarget::NotifyEnter(TShiftState ShiftState, QPoint Point, DWORD& Effect)
{
    // A descendant can override these steps without replacing the IDropTarget calls. Effect is
    // passed by reference, so a handler's change is what gets used afterwards.
    Fire(OnEnter, this, ShiftState, Point, Effect);
}

void TCustomDropTarget::NotifyDragOver(TShiftState ShiftState, QPoint Point, DWORD& Effect)
{
    Fire(OnDragOver, this, ShiftState, Point, Effect);
}

void TCustomDropTarget::NotifyLeave()
{
    Fire(OnLeave, this);
}

void TCustomDropTarget::NotifyScroll(QPoint Point, TScrolDirections& Scroll, int& Interval)
{
    Fire(OnScroll, this, Point, Scroll, Interval);
}

void TCustomDropTarget::PerformDrop(TShiftState ShiftState, QPoint Point, DWORD& Effect)
{
    // A handler that sets the effect to none also skips the feedback written to the source.
    Fire(OnDrop, this, ShiftState, Point, Effect);
    if (Effect == DROPEFFECT_NONE)
        return;
    // With OptimizedMove, a move is reported to the source as a copy in the performed-effect
    // feedback.
    if (OptimizedMove && Effect == DROPEFFECT_MOVE)
        Effect = DROPEFFECT_COPY;
    WritePerformedEffect(Effect);
}

void TCustomDropTarget::PerformPaste(DWORD& Effect)
{
    // A paste has no keys and no cursor, hence the zero shift state and point.
    PerformDrop(0, QPoint(0, 0), Effect);
    if (Effect != DROPEFFECT_NONE)
        WritePasteSucceeded(Effect);
}

DWORD TCustomDropTarget::ResolveDropEffect(TShiftState ShiftState, QPoint Point, DWORD Effect)
{
    // Example: if the drag types give copy and move (3) and the source offers copy and link (5), 3
    // & 5 leaves copy (1) before the keys are applied.
    DWORD result = EffectFromDragTypes(Dragtypes) & Effect;
    result = EffectFromShiftState(ShiftState, result, true);
    // When the target had a visible bar at entry, the scroll flag is set outside the scroll-free
    // rectangle and cleared inside it, whatever the source offered. OnGetDropEffect still sees and
    // may change the final value.
    if (dragAutoScroll_ && scrollBars_ != 0) {
        if (scrollFreeRect_.contains(Point))
            result &= ~DROPEFFECT_SCROLL;
        else
            result |= DROPEFFECT_SCROLL;
    }
    Fire(OnGetDropEffect, this, ShiftState, Point, result);
    return result;
}

bool TCustomDropTarget::GetData(DWORD Effect)
{
    // Formats are cleared first. On the asynchronous path, true is returned before any data is
    // read, and the thread fills the formats later.
    ClearData();
    if (AllowAsyncTransfer) {
        const auto operation = dataObject_.Query<IAsyncOperation>(IID_IAsyncOperation);
        BOOL isAsync = FALSE;
        // The transfer is asynchronous only when AllowAsyncTransfer is set and the source both
        // supports IAsyncOperation and reports async mode.
        if (operation && SUCCEEDED(operation->GetAsyncMode(&isAsync)) && isAsync) {
            Fire(OnStartAsyncTransfer, this);
            transferThread_.reset();
            asyncTransferInProgress_ = true;
            asyncOperation_ = operation;
            // The operation is started before the thread is created. If creating the thread
            // throws, the operation is ended with E_UNEXPECTED and the flag cleared so later drags
            // are not refused, and the exception goes on to DragCall.
            operation->StartOperation(nullptr);
            try {
                transferThread_ = std::make_unique<TDropTargetTransferThread>(*this, Effect, dataObject_.Get());
            } catch (...) {
                asyncTransferInProgress_ = false;
                asyncOperation_.Reset();
                operation->EndOperation(E_UNEXPECTED, nullptr, DROPEFFECT_NONE);
                throw;
            }
            transferThread_->Start();
            return true;
        }
    }
    // On the synchronous path, filling the formats decides the result.
    return FillDataFormats(dataObject_.Get());
}

void TCustomDropTarget::WaitForTransfer()
{
    // The end notification runs while waiting, and needs the thread object.
    OnEndAsyncTransfer = nullptr;
    if (transferThread_)
        transferThread_->WaitFor();
}

void TCustomDropTarget::EndAsyncTransfer()
{
    // Cleared so that DragEnter accepts drags again and ClearDataUnlessBusy may clear formats.
    asyncTransferInProgress_ = false;
    // A thread that could not reach its data object leaves the source's operation open.
    if (asyncOperation_ && !transferThread_->OperationEnded())
        asyncOperation_->EndOperation(E_UNEXPECTED, nullptr, DROPEFFECT_NONE);
    asyncOperation_.Reset();
    Fire(OnEndAsyncTransfer, this);
}

// Automatic scrolling

void TCustomDropTarget::ScrollTimerFired()
{
    // The timer works as a one-shot: it is re-enabled at the end only when scrolling continues. It
    // therefore stops once the point is back inside the zone or a handler clears the directions.
    scrollTimer_->SetEnabled(false);
    int interval = DragScrollRepeat;
    TScrolDirections scroll = 0;
    // Each axis is decided on its own, with at most one direction per axis. Example: zone
    // (26,36,168,68) has right 193 and bottom 103, so point (20,110) gives sdLeft|sdDown.
    if (!scrollFreeRect_.contains(lastPoint_)) {
        if (lastPoint_.y() < scrollFreeRect_.top())
            scroll |= sdUp;
        else if (lastPoint_.y() > scrollFreeRect_.bottom())
            scroll |= sdDown;
        if (lastPoint_.x() < scrollFreeRect_.left())
            scroll |= sdLeft;
        else if (lastPoint_.x() > scrollFreeRect_.right())
            scroll |= sdRight;
    }
    // The handler may change both the directions and the next interval; a negative interval is
    // used as 0.
    NotifyScroll(lastPoint_, scroll, interval);
    if (scroll == 0 || !currentTarget_)
        return;
    // The image is hidden around the scroll, then shown again at the same point, mapped from
    // client-widget coordinates back to the target's own.
    if (dragImageInUse_)
        dragImage_->DragLeave(currentTarget_);
    ScrollTarget(scroll);
    if (dragImageInUse_)
        dragImage_->DragEnter(currentTarget_,
                              currentTarget_->mapFromGlobal(ClientWidget(currentTarget_)->mapToGlobal(lastPoint_)));
    scrollTimer_->SetInterval(unsigned(std::max(interval, 0)));
    scrollTimer_->SetEnabled(true);
}

void TCustomDropTarget::ScrollTarget(TScrolDirections Scroll)
{
    // Each firing scrolls one single step per axis. If both up and down are set, up wins; likewise
    // left wins over right.
    QAbstractScrollArea* area = ScrollViewOf(currentTarget_);
    if (!area)
        return;
    if (Scroll & sdUp)
        area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (Scroll & sdDown)
        area->verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    if (Scroll & sdLeft)
        area->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepSub);
    else if (Scroll & sdRight)
        area->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
}

// Feedback and the clipboard

DWORD TCustomDropTarget::ReadPreferredEffect()
{
    // No data object, or no preferred-effect format, gives DROPEFFECT_NONE.
    TPreferredDropEffectClipboardFormat format;
    return dataObject_ && format.GetData(dataObject_.Get()) ? format.Value : DROPEFFECT_NONE;
}

namespace {

template <class Format>
bool WriteFeedback(IDataObject* DataObject, DWORD Value)
{
    // Writes go to the data object held by the component, so outside a drop or paste nothing is
    // written and false is returned.
    if (!DataObject)
        return false;
    Format format;
    format.Value = Value;
    STGMEDIUM medium{};
    return format.SetData(DataObject, format.FormatEtc(), medium);
}

} // namespace

bool TCustomDropTarget::WritePerformedEffect(DWORD Effect)
{
    return WriteFeedback<TPerformedDropEffectClipboardFormat>(dataObject_.Get(), Effect);
}

bool TCustomDropTarget::WritePasteSucceeded(DWORD Effect)
{
    return WriteFeedback<TPasteSuccededClipboardFormat>(dataObject_.Get(), Effect);
}

DWORD TCustomDropTarget::PasteFromClipboard()
{
    // The clipboard's data object is held in dataObject_ for the paste, so GetData and the
    // feedback writers treat it like a dropped one. It is released before returning.
    OleCheck(OleGetClipboard(dataObject_.Put()));
    // The source's preferred effect is what GetData and PerformPaste are given as the effect.
    DWORD effect = ReadPreferredEffect();
    // If the data cannot be read, PerformPaste still runs, with no effect, so OnDrop fires with
    // DROPEFFECT_NONE.
    if (!GetData(effect))
        effect = DROPEFFECT_NONE;
    PerformPaste(effect);
    dataObject_.Reset();
    return effect;
}
