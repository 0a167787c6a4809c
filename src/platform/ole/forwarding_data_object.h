// ForwardingDataObject: a data object that passes every data call on to another one, through
// Forward, which a subclass gives (on another thread, or only while the other object is there).
// GetData's medium and EnumFormatEtc's enumerator are cleared first, so a call that is not passed
// on leaves them empty.
#pragma once

#include "platform/ole/data_object_base.h"

#include <functional>

namespace win {

class ForwardingDataObject : public ComObject, public DataObjectBase {
public:
    HRESULT GetData(const FORMATETC* pformatetcIn, STGMEDIUM* pmedium) override
    {
        if (pmedium)
            *pmedium = STGMEDIUM();
        return Forward([&](IDataObject& Target) { return Target.GetData(pformatetcIn, pmedium); });
    }
    HRESULT GetDataHere(const FORMATETC* pformatetc, STGMEDIUM* pmedium) override
    {
        return Forward([&](IDataObject& Target) { return Target.GetDataHere(pformatetc, pmedium); });
    }
    HRESULT QueryGetData(const FORMATETC* pformatetc) override
    {
        return Forward([&](IDataObject& Target) { return Target.QueryGetData(pformatetc); });
    }
    HRESULT GetCanonicalFormatEtc(const FORMATETC* pformatectIn, FORMATETC* pformatetcOut) override
    {
        return Forward(
            [&](IDataObject& Target) { return Target.GetCanonicalFormatEtc(pformatectIn, pformatetcOut); });
    }
    HRESULT SetData(const FORMATETC* pformatetc, STGMEDIUM* pmedium, BOOL fRelease) override
    {
        return Forward([&](IDataObject& Target) { return Target.SetData(pformatetc, pmedium, fRelease); });
    }
    HRESULT EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc) override
    {
        if (ppenumFormatEtc)
            *ppenumFormatEtc = nullptr;
        return Forward(
            [&](IDataObject& Target) { return Target.EnumFormatEtc(dwDirection, ppenumFormatEtc); });
    }

protected:
    // Runs Call on the object the calls go to and gives its result, or the error of a call that
    // cannot go there.
    virtual HRESULT Forward(const std::function<HRESULT(IDataObject& Target)>& Call) = 0;
};

} // namespace win
