// The data object over a QMimeData.
#include "platform/ole/mime_data_object.h"

#include "platform/ole/format_enumerator.h"
#include "platform/ole/marshal.h"
#include "platform/ole/medium.h"
#include "platform/ole/mime_map.h"

#include <QMimeData>
#include <algorithm>

namespace win {

namespace {

// Formats read from the QMimeData can be produced on either of these media, and CheckRequest
// rejects a request whose tymed names neither of them.
constexpr DWORD OfferedMedia = TYMED_HGLOBAL | TYMED_ISTREAM;

} // namespace

// Only watched_ is set, so Data() falls back to the QPointer, which becomes null once Qt deletes
// the drag's data.
QtDataObject::QtDataObject(const QMimeData* Data) : watched_(Data) {}

// Only owned_ is set, and Data() prefers it over the empty watched_.
QtDataObject::QtDataObject(std::unique_ptr<QMimeData> Data) : owned_(std::move(Data)) {}

QtDataObject::~QtDataObject()
{
    // Each medium still held from SetData is owned by this object, whether it was adopted or
    // copied, so it is released here.
    for (TKeptFormat& kept : kept_)
        ReleaseStgMedium(&kept.Medium);
}

const QMimeData* QtDataObject::Data() const
{
    // owned_ wins when set. Otherwise this is the watched pointer, which is null after Qt deletes
    // a drag's data; the callers turn that null into E_UNEXPECTED.
    return owned_ ? owned_.get() : watched_.data();
}

HRESULT QtDataObject::CheckRequest(const FORMATETC& Format)
{
    // The checks run device, then aspect, then media, so a request that fails several gets the
    // first error in that order.
    if (Format.ptd)
        return DV_E_DVTARGETDEVICE;
    if (Format.dwAspect != DVASPECT_CONTENT)
        return DV_E_DVASPECT;
    if (!(Format.tymed & OfferedMedia))
        return DV_E_TYMED;
    return S_OK;
}

// Searches by clipboard format only. SetData keeps at most one entry per format, so the first
// match is the only one.
QtDataObject::TKeptFormat* QtDataObject::Kept(CLIPFORMAT Format)
{
    const auto it = std::find_if(kept_.begin(), kept_.end(),
                                 [&](const TKeptFormat& kept) { return kept.Format.cfFormat == Format; });
    return it == kept_.end() ? nullptr : &*it;
}

HRESULT QtDataObject::QueryInterface(const IID& riid, void** ppv)
{
    // The GUI-thread marker is answered with this object's IUnknown;
    // CoMarshalInterThreadInterfaceInStream tests for it to wrap the object in a proxy.
    if (riid == IID_IGuiThreadBound)
        return FindInterface(this, riid, ppv, {{IID_IGuiThreadBound, static_cast<IUnknown*>(this)}});
    return DataObjectBase::QueryInterface(riid, ppv);
}

HRESULT QtDataObject::GetData(const FORMATETC* pformatetcIn, STGMEDIUM* pmedium)
{
    return ComGuard([&] {
        if (!pformatetcIn || !pmedium)
            return E_INVALIDARG;
        *pmedium = STGMEDIUM();
        // This runs before any lookup, so kept formats obey the same device, aspect and media
        // rules.
        if (const HRESULT hr = CheckRequest(*pformatetcIn); hr != S_OK)
            return hr;
        // Formats set by SetData take precedence over the QMimeData. The request must name the
        // kept medium's own type: a kept HGLOBAL asked for only as ISTREAM gives DV_E_TYMED.
        if (const TKeptFormat* kept = Kept(pformatetcIn->cfFormat)) {
            if (!(pformatetcIn->tymed & kept->Medium.tymed))
                return DV_E_TYMED;
            // The caller gets its own copy to release; the kept medium stays with this object.
            return CopyStgMedium(&kept->Medium, pmedium);
        }
        const QMimeData* data = Data();
        if (!data)
            return E_UNEXPECTED;
        const std::optional<QByteArray> block = FormatOfMimeData(*data, pformatetcIn->cfFormat);
        if (!block)
            return DV_E_FORMATETC;
        // MediumFromBytes picks the medium from the requested tymed bits; a false return is
        // reported as E_OUTOFMEMORY.
        return MediumFromBytes(*block, pformatetcIn->tymed, *pmedium) ? S_OK : E_OUTOFMEMORY;
    });
}

HRESULT QtDataObject::GetDataHere(const FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT QtDataObject::QueryGetData(const FORMATETC* pformatetc)
{
    return ComGuard([&] {
        if (!pformatetc)
            return E_INVALIDARG;
        if (const HRESULT hr = CheckRequest(*pformatetc); hr != S_OK)
            return hr;
        // Uses the same precedence as GetData, so a kept format is judged by its held medium.
        if (const TKeptFormat* kept = Kept(pformatetc->cfFormat))
            return pformatetc->tymed & kept->Medium.tymed ? S_OK : DV_E_TYMED;
        const QMimeData* data = Data();
        if (!data)
            return E_UNEXPECTED;
        // Answers from the same format list that EnumFormatEtc offers for the QMimeData.
        const std::vector<CLIPFORMAT> formats = FormatsOfMimeData(*data);
        return std::find(formats.begin(), formats.end(), pformatetc->cfFormat) != formats.end() ? S_OK
                                                                                                : DV_E_FORMATETC;
    });
}

HRESULT QtDataObject::GetCanonicalFormatEtc(const FORMATETC* pformatectIn, FORMATETC* pformatetcOut)
{
    if (!pformatectIn || !pformatetcOut)
        return E_INVALIDARG;
    *pformatetcOut = *pformatectIn;
    // Only the device is cleared. With DATA_S_SAMEFORMATETC the caller may keep using its own
    // FORMATETC.
    pformatetcOut->ptd = nullptr;
    return DATA_S_SAMEFORMATETC;
}

HRESULT QtDataObject::SetData(const FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease)
{
    return ComGuard([&] {
        if (!pformatetc || !pmedium)
            return E_INVALIDARG;
        if (pformatetc->ptd)
            return DV_E_DVTARGETDEVICE;
        if (pformatetc->dwAspect != DVASPECT_CONTENT)
            return DV_E_DVASPECT;
        if (pmedium->tymed != TYMED_HGLOBAL && pmedium->tymed != TYMED_ISTREAM)
            return DV_E_TYMED;
        STGMEDIUM medium;
        // With fRelease the caller's medium is taken over as it is. Otherwise a copy is kept, and
        // the caller keeps and releases its own.
        if (fRelease) {
            medium = *pmedium;
        } else if (const HRESULT hr = CopyStgMedium(pmedium, &medium); hr != S_OK) {
            return hr;
        }
        FORMATETC format = *pformatetc;
        // The kept format records the medium actually held, so later requests are matched against
        // it.
        format.tymed = medium.tymed;
        // Setting a format again releases the old medium and replaces it, keeping one entry per
        // format.
        if (TKeptFormat* kept = Kept(format.cfFormat)) {
            ReleaseStgMedium(&kept->Medium);
            *kept = {format, medium};
        } else {
            kept_.push_back({format, medium});
        }
        return S_OK;
    });
}

HRESULT QtDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc)
{
    return ComGuard([&] {
        if (!ppenumFormatEtc)
            return E_INVALIDARG;
        *ppenumFormatEtc = nullptr;
        if (dwDirection != DATADIR_GET)
            return E_NOTIMPL;
        std::vector<FORMATETC> formats;
        // Formats already kept are skipped here and appended below with their own FORMATETC, so
        // each format is listed once. With no QMimeData left, only kept formats are listed.
        if (const QMimeData* data = Data())
            for (const CLIPFORMAT format : FormatsOfMimeData(*data))
                if (!Kept(format))
                    formats.push_back({format, nullptr, DVASPECT_CONTENT, -1, OfferedMedia});
        for (const TKeptFormat& kept : kept_)
            formats.push_back(kept.Format);
        *ppenumFormatEtc = new FormatEtcEnumerator(std::move(formats));
        return S_OK;
    });
}

} // namespace win
