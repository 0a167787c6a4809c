// The drop-source component.
#include "dragdrop/drop_source.h"

#include "platform/graphics/image_list.h"
#include "platform/ole/drag_loop.h"
#include "platform/ole/forwarding_data_object.h"
#include "platform/ole/medium.h"
#include "platform/ole/ole_clipboard.h"
#include "platform/rtl/events.h"

using namespace win;

// The data object the clipboard holds for a source: it passes every call on to the source until
// the source cuts it, then fails them.
class TSourceClipboardHandle : public ForwardingDataObject {
public:
    // The handle keeps a plain pointer and counts no reference on the source, so the source must
    // cut it before it goes away; EmptyClipboard does that.
    explicit TSourceClipboardHandle(IDataObject* Source) : source_(Source) {}

    void Cut() { source_ = nullptr; }

protected:
    HRESULT Forward(const std::function<HRESULT(IDataObject& Target)>& Call) override
    {
        // After Cut every forwarded call answers E_UNEXPECTED, so a reader still holding the
        // clipboard's object gets a failure instead of reaching the source.
        return source_ ? Call(*source_) : E_UNEXPECTED;
    }

private:
    IDataObject* source_;
};

TDragResult DragResultOfEffect(DWORD Effect)
{
    // Only a single effect maps to a result; a combination such as COPY|MOVE falls to drUnknown.
    switch (Effect) {
    case DROPEFFECT_NONE: return drCancel;
    case DROPEFFECT_COPY: return drDropCopy;
    case DROPEFFECT_MOVE: return drDropMove;
    case DROPEFFECT_LINK: return drDropLink;
    default: return drUnknown;
    }
}

TCustomDropSource::TCustomDropSource(TComponent* AOwner) : TDragDropComponent(AOwner) {}

TCustomDropSource::~TCustomDropSource()
{
    EmptyClipboard();
}

HRESULT TCustomDropSource::GetInterface(const IID& riid, void** ppv)
{
    // The base component's interfaces are tried first; only when it refuses are the data object,
    // drop source and async interfaces offered.
    if (SUCCEEDED(TDragDropComponent::GetInterface(riid, ppv)))
        return S_OK;
    return FindInterface(this, riid, ppv,
                         {{IID_IDataObject, static_cast<IDataObject*>(this)},
                          {IID_IDropSource, static_cast<IDropSource*>(this)},
                          {IID_IAsyncOperation, static_cast<IAsyncOperation*>(this)}});
}

// --- IDataObject ---

HRESULT TCustomDropSource::GetData(const FORMATETC* pformatetcIn, STGMEDIUM* pmedium)
{
    return ComGuard([&] {
        if (!pformatetcIn || !pmedium)
            return E_INVALIDARG;
        *pmedium = STGMEDIUM();
        // A handled OnGetData wins even for a format that ServesFormat would refuse; the medium
        // was cleared first so the handler starts from an empty record.
        bool handled = false;
        Fire(OnGetData, this, *pformatetcIn, *pmedium, handled);
        if (handled)
            return S_OK;
        if (!ServesFormat(*pformatetcIn))
            return DV_E_FORMATETC;
        return ServeMedium(*pformatetcIn, *pmedium);
    });
}

HRESULT TCustomDropSource::GetDataHere(const FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT TCustomDropSource::QueryGetData(const FORMATETC* pformatetc)
{
    return ComGuard([&] { return pformatetc && ServesFormat(*pformatetc) ? S_OK : DV_E_FORMATETC; });
}

HRESULT TCustomDropSource::GetCanonicalFormatEtc(const FORMATETC*, FORMATETC*)
{
    return DATA_S_SAMEFORMATETC;
}

HRESULT TCustomDropSource::SetData(const FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease)
{
    return ComGuard([&] {
        if (!pformatetc || !pmedium)
            return E_INVALIDARG;
        if (!TakesFormat(*pformatetc))
            return DV_E_FORMATETC;
        const HRESULT result = ReceiveMedium(*pformatetc, *pmedium);
        // The medium is released only on S_OK; on any failure it remains the caller's to free.
        if (result == S_OK && fRelease)
            ReleaseStgMedium(pmedium);
        return result;
    });
}

HRESULT TCustomDropSource::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc)
{
    return ComGuard([&] {
        if (!ppenumFormatEtc)
            return E_INVALIDARG;
        *ppenumFormatEtc = MakeFormatEnumerator(dwDirection).Detach();
        // The base MakeFormatEnumerator returns null, which becomes E_NOTIMPL here.
        return *ppenumFormatEtc ? S_OK : E_NOTIMPL;
    });
}

// --- IDropSource ---

HRESULT TCustomDropSource::QueryContinueDrag(BOOL fEscapePressed, DWORD grfKeyState)
{
    return ComGuard([&] {
        if (fEscapePressed)
            return DRAGDROP_S_CANCEL;
        // While either button is still down the drag goes on; the drop is decided only when the
        // button is released.
        if (grfKeyState & (MK_LBUTTON | MK_RBUTTON))
            return S_OK;
        TDragType dragType = dtCopy;
        // The effect last passed to GiveFeedback picks the drag type. Example: DragTypes holding
        // only copy and a last feedback of MOVE give dtMove with continueDrop false; OnDrop
        // receives the flag by reference and may still turn it on.
        bool continueDrop = DragTypeFromEffect(feedback_, dragType) && (DragTypes & DragTypeBit(dragType));
        WriteShellDragLoop(false);
        Fire(OnDrop, this, dragType, continueDrop);
        return continueDrop ? DRAGDROP_S_DROP : DRAGDROP_S_CANCEL;
    });
}

HRESULT TCustomDropSource::GiveFeedback(DWORD dwEffect)
{
    return ComGuard([&] {
        // Kept for QueryContinueDrag, which decides the drop from the last effect the target
        // showed.
        feedback_ = dwEffect;
        bool useDefaultCursors = true;
        Fire(OnFeedback, this, dwEffect, useDefaultCursors);
        return useDefaultCursors ? DRAGDROP_S_USEDEFAULTCURSORS : S_OK;
    });
}

// --- IAsyncOperation ---

HRESULT TCustomDropSource::SetAsyncMode(BOOL fDoOpAsync)
{
    // Async mode can be switched only while AllowAsyncTransfer is on.
    if (!allowAsyncTransfer_)
        return E_NOTIMPL;
    asyncMode_ = fDoOpAsync != FALSE;
    return S_OK;
}

HRESULT TCustomDropSource::GetAsyncMode(BOOL* pfIsOpAsync)
{
    if (!pfIsOpAsync)
        return E_INVALIDARG;
    *pfIsOpAsync = asyncMode_ ? TRUE : FALSE;
    return S_OK;
}

HRESULT TCustomDropSource::StartOperation(IBindCtx*)
{
    // A target can start an operation only after async mode was set, which Execute does for each
    // drag when transfer is allowed.
    if (!asyncMode_)
        return E_NOTIMPL;
    inOperation_ = true;
    return S_OK;
}

HRESULT TCustomDropSource::InOperation(BOOL* pfInAsyncOp)
{
    if (!pfInAsyncOp)
        return E_INVALIDARG;
    *pfInAsyncOp = inOperation_ ? TRUE : FALSE;
    return S_OK;
}

HRESULT TCustomDropSource::EndOperation(HRESULT hResult, IBindCtx*, DWORD dwEffects)
{
    return ComGuard([&] {
        if (!inOperation_)
            return E_FAIL;
        inOperation_ = false;
        // The effects of DragTypes are masked by those the target reports. Example: DragTypes
        // copy|move with dwEffects MOVE gives drDropMove; dwEffects COPY|MOVE stays a combination
        // and gives drUnknown.
        const TDragResult result =
            SUCCEEDED(hResult) ? DragResultOfEffect(EffectFromDragTypes(DragTypes) & dwEffects) : drUnknown;
        Fire(OnAfterDrop, this, result, false);
        return S_OK;
    });
}

// --- the drag ---

// The drag image goes through the image list: the desktop has no shell drag-image service.
TDragResult TCustomDropSource::Execute()
{
    const DWORD allowed = EffectFromDragTypes(DragTypes);
    // DWORD(-1) marks that no target has written a performed effect yet; after the drag it is
    // replaced by none if it is still there.
    WritePerformedEffect(DWORD(-1));
    // The image flag records whether ImageList_BeginDrag succeeded, so EndDrag runs only for a
    // drag that began, also on an exception.
    const bool image = showImage_ && images_ &&
                       ImageList_BeginDrag(images_->Handle(), imageIndex_, ImageHotSpotX, ImageHotSpotY);
    if (allowAsyncTransfer_)
        asyncMode_ = true;
    DWORD effect = DROPEFFECT_NONE;
    WriteShellDragLoop(true);
    HRESULT hr;
    try {
        // The component acts as both the data object and the drop source of the drag.
        hr = DoDragDrop(this, this, allowed, &effect);
    } catch (...) {
        if (image)
            ImageList_EndDrag();
        throw;
    }
    WriteShellDragLoop(false);
    if (image)
        ImageList_EndDrag();

    const DWORD performed = ReadPerformedEffect();
    TDragResult result;
    if (hr == DRAGDROP_S_DROP) {
        // A move is reported when the target's logical performed effect is move, or when the
        // returned effect is not move but the performed effect is. Example: effect COPY with
        // performed MOVE gives drDropMove; otherwise the effect is masked by the allowed ones.
        if (ReadLogicalPerformedEffect() == DROPEFFECT_MOVE ||
            (effect != DROPEFFECT_MOVE && performed == DROPEFFECT_MOVE))
            result = drDropMove;
        else
            result = DragResultOfEffect(effect & allowed);
    } else if (hr == E_OUTOFMEMORY) {
        result = drOutMemory;
    } else if (hr == DRAGDROP_S_CANCEL) {
        result = drCancel;
    } else {
        result = drUnknown;
    }
    if (performed == DWORD(-1))
        WritePerformedEffect(DROPEFFECT_NONE);
    // When the target started an asynchronous operation, OnAfterDrop is left to EndOperation.
    if (!(asyncMode_ && inOperation_)) {
        // Optimized means a move whose source side need not delete the data itself: it is false
        // only when both the returned and the performed effect are move.
        const bool optimized =
            result == drDropMove && !(effect == DROPEFFECT_MOVE && ReadPerformedEffect() == DROPEFFECT_MOVE);
        Fire(OnAfterDrop, this, result, optimized);
    }
    return result;
}

// --- the clipboard ---

bool TCustomDropSource::CutToClipboard()
{
    // The preferred effect is written before the component goes on the clipboard, so readers see
    // it from the start.
    WritePreferredEffect(DROPEFFECT_MOVE);
    return SetClipboard();
}

bool TCustomDropSource::CopyToClipboard()
{
    WritePreferredEffect(DROPEFFECT_COPY);
    return SetClipboard();
}

bool TCustomDropSource::SetClipboard()
{
    // Emptying first cuts any earlier handle before a new one replaces it.
    EmptyClipboard();
    clipboardHandle_ = MakeComObject<TSourceClipboardHandle>(this);
    if (OleSetClipboard(clipboardHandle_.Get()) == S_OK)
        return true;
    // When the clipboard refuses the object, the handle is cut as well in case anything still
    // holds it.
    clipboardHandle_->Cut();
    clipboardHandle_.Reset();
    return false;
}

IDataObject* TCustomDropSource::ClipboardDataObject() const
{
    // Null once another program has replaced the clipboard, even while the handle is still kept.
    return clipboardHandle_ && OleIsCurrentClipboard(clipboardHandle_.Get()) == S_OK ? clipboardHandle_.Get() : nullptr;
}

void TCustomDropSource::FlushClipboard()
{
    // OleFlushClipboard renders the data onto the clipboard and releases the data object, so it is
    // called only while the component's object is current.
    if (ClipboardDataObject())
        OleFlushClipboard();
}

void TCustomDropSource::FlushClipboardData()
{
    FlushClipboard();
}

void TCustomDropSource::EmptyClipboard()
{
    if (!clipboardHandle_)
        return;
    // The system clipboard is cleared only when it still holds the component's object; the handle
    // is cut in either case.
    if (ClipboardDataObject())
        OleSetClipboard(nullptr);
    clipboardHandle_->Cut();
    clipboardHandle_.Reset();
}

// --- the base's slots ---

HRESULT TCustomDropSource::ServeMedium(const FORMATETC&, STGMEDIUM&)
{
    return DV_E_FORMATETC;
}

HRESULT TCustomDropSource::ReceiveMedium(const FORMATETC& FormatEtc, STGMEDIUM& Medium)
{
    bool handled = false;
    Fire(OnSetData, this, FormatEtc, Medium, handled);
    // The base serves nothing itself, so data set by a target reaches only OnSetData.
    return handled ? S_OK : E_NOTIMPL;
}

bool TCustomDropSource::ServesFormat(const FORMATETC&)
{
    return false;
}

bool TCustomDropSource::TakesFormat(const FORMATETC& FormatEtc)
{
    return ServesFormat(FormatEtc);
}

ComPtr<IEnumFORMATETC> TCustomDropSource::MakeFormatEnumerator(DWORD)
{
    return {};
}

void TCustomDropSource::NotifyPaste(TDragResult Action, bool DeleteOnPaste)
{
    Fire(OnPaste, this, Action, DeleteOnPaste);
}

DWORD TCustomDropSource::ReadPerformedEffect()
{
    return DROPEFFECT_NONE;
}

DWORD TCustomDropSource::ReadLogicalPerformedEffect()
{
    return DROPEFFECT_NONE;
}

void TCustomDropSource::WritePerformedEffect(DWORD) {}

DWORD TCustomDropSource::ReadPreferredEffect()
{
    return DROPEFFECT_NONE;
}

void TCustomDropSource::WritePreferredEffect(DWORD) {}

bool TCustomDropSource::ReadShellDragLoop()
{
    return false;
}

CLSID TCustomDropSource::ReadTargetClassId()
{
    return GUID_NULL;
}

void TCustomDropSource::WriteShellDragLoop(bool) {}

// --- properties ---

void TCustomDropSource::SetImages(TImageList* Value)
{
    images_ = Value;
    // Example: an ImageIndex of 5 and a new list of 3 images reset the index to 0.
    if (!images_ || imageIndex_ >= images_->Count())
        imageIndex_ = 0;
    // ShowImage can only stay on, never turn on here, and only when the new list has images.
    showImage_ = showImage_ && images_ && images_->Count() > 0;
}

void TCustomDropSource::SetImageIndex(int Value)
{
    if (Value < 0 || !images_) {
        imageIndex_ = 0;
        showImage_ = false;
    } else if (Value < images_->Count()) {
        imageIndex_ = Value;
    }
}

void TCustomDropSource::SetShowImage(bool Value)
{
    showImage_ = Value && images_;
}

void TCustomDropSource::SetAllowAsyncTransfer(bool Value)
{
    allowAsyncTransfer_ = Value;
    // Turning transfer off also drops any async mode or operation in progress, so EndOperation
    // would then answer E_FAIL.
    if (!Value) {
        asyncMode_ = false;
        inOperation_ = false;
    }
}
