// DataObjectBase: what every data object here shares: QueryInterface answering IUnknown and
// IDataObject (a class with more interfaces answers them itself), and no advise sinks: DAdvise
// and DUnadvise answer OLE_E_ADVISENOTSUPPORTED, and so does EnumDAdvise, clearing its out
// pointer. The reference count is the class's own (ComObject for most).
#pragma once

#include "platform/ole/interfaces.h"

namespace win {

struct DataObjectBase : IDataObject {
    HRESULT QueryInterface(const IID& riid, void** ppv) override
    {
        return FindInterface(this, riid, ppv,
                             {{IID_IUnknown, static_cast<IUnknown*>(this)},
                              {IID_IDataObject, static_cast<IDataObject*>(this)}});
    }
    HRESULT DAdvise(const FORMATETC*, DWORD, IAdviseSink*, DWORD*) override
    {
        return OLE_E_ADVISENOTSUPPORTED;
    }
    HRESULT DUnadvise(DWORD) override { return OLE_E_ADVISENOTSUPPORTED; }
    HRESULT EnumDAdvise(IEnumSTATDATA** ppenumAdvise) override
    {
        if (ppenumAdvise)
            *ppenumAdvise = nullptr;
        return OLE_E_ADVISENOTSUPPORTED;
    }
};

} // namespace win
