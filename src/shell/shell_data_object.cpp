// TPTShellDataObject.
#include "shell/shell_data_object.h"

#include "shell/global_blocks.h"
#include "shell/shell_init.h"

using namespace win;

// IDList comes first, then CF_HDROP; QueryGetData and EnumFormatEtc both answer from this list.
TPTShellDataObject::TPTShellDataObject() : formats_{CLIPFORMAT(ShellIdListFormat()), CF_HDROP} {}

TPTShellDataObject::~TPTShellDataObject()
{
    GlobalFree(idListBlock_);
    GlobalFree(hdropBlock_);
}

bool TPTShellDataObject::Render(LPCITEMIDLIST Parent, const std::vector<LPCITEMIDLIST>& Items, const QStringList& Names)
{
    // The && stops at the first failure, so the HDROP block is not built when the IDList array
    // fails.
    return SUCCEEDED(PidlsToIdListArray(Parent, Items, idListBlock_)) && SUCCEEDED(StringsToHDrop(Names, hdropBlock_));
}

HRESULT TPTShellDataObject::GetData(const FORMATETC* pformatetcIn, STGMEDIUM* pmedium)
{
    return ComGuard([&] {
        if (!pformatetcIn || !pmedium)
            return E_INVALIDARG;
        // The whole FORMATETC is checked against the list before the block is picked by its
        // clipboard format alone.
        if (const HRESULT answer = QueryGetData(pformatetcIn); FAILED(answer))
            return answer;
        HGLOBAL block = nullptr;
        if (pformatetcIn->cfFormat == ShellIdListFormat())
            block = idListBlock_;
        else if (pformatetcIn->cfFormat == CF_HDROP)
            block = hdropBlock_;
        else
            return DV_E_FORMATETC;
        // The caller gets its own copy with no release object, so it frees the copy and the
        // object's blocks stay valid for later calls.
        const HGLOBAL copy = DuplicateHGlobal(block);
        if (!copy)
            return E_OUTOFMEMORY;
        pmedium->tymed = TYMED_HGLOBAL;
        pmedium->hGlobal = copy;
        pmedium->pUnkForRelease = nullptr;
        return S_OK;
    });
}

HRESULT TPTShellDataObject::GetDataHere(const FORMATETC*, STGMEDIUM*)
{
    return E_NOTIMPL;
}

HRESULT TPTShellDataObject::QueryGetData(const FORMATETC* pformatetc)
{
    return pformatetc ? formats_.QueryFormat(*pformatetc) : E_INVALIDARG;
}

HRESULT TPTShellDataObject::GetCanonicalFormatEtc(const FORMATETC*, FORMATETC* pformatetcOut)
{
    if (pformatetcOut)
        pformatetcOut->ptd = nullptr;
    return E_NOTIMPL;
}

HRESULT TPTShellDataObject::SetData(const FORMATETC*, STGMEDIUM*, BOOL)
{
    return E_NOTIMPL;
}

HRESULT TPTShellDataObject::EnumFormatEtc(DWORD dwDirection, IEnumFORMATETC** ppenumFormatEtc)
{
    return ComGuard([&] {
        if (!ppenumFormatEtc)
            return E_INVALIDARG;
        *ppenumFormatEtc = dwDirection == DATADIR_GET ? formats_.CreateEnumerator() : nullptr;
        return *ppenumFormatEtc ? S_OK : E_NOTIMPL;
    });
}
