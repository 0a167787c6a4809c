// TPTControlDropTarget: the drop target a shell control registers; it hands each call on to the
// control's own drag operations.
#pragma once

#include "shell/pt_unknown.h"
#include "shell/shell_control_core.h"

#include "platform/ole/interfaces.h"

// The control revokes the target before it goes.
class TPTControlDropTarget final : public TPTUnknown, public win::IDropTarget {
public:
    // Keeps a reference to the control's core, not ownership; every drag call below goes straight
    // to it.
    explicit TPTControlDropTarget(TShellControlCore& Owner) : owner_(Owner) {}

    win::HRESULT QueryInterface(const win::IID& riid, void** ppv) override
    {
        // Answers IUnknown and IDropTarget from this one object, each through its own base
        // pointer.
        return win::FindInterface(this, riid, ppv,
                                  {{win::IID_IUnknown, static_cast<win::IUnknown*>(this)},
                                   {win::IID_IDropTarget, static_cast<win::IDropTarget*>(this)}});
    }
    win::HRESULT DragEnter(win::IDataObject* pDataObj, win::DWORD grfKeyState, win::POINTL pt,
                           win::DWORD* pdwEffect) override
    {
        // The lambda reads *pdwEffect only after Call has checked the pointer for null, and the
        // owner writes the chosen effect back into it by reference.
        return Call(pdwEffect, [&] { return owner_.DragEnter(pDataObj, grfKeyState, pt, *pdwEffect); });
    }
    win::HRESULT DragOver(win::DWORD grfKeyState, win::POINTL pt, win::DWORD* pdwEffect) override
    {
        return Call(pdwEffect, [&] { return owner_.DragOver(grfKeyState, pt, *pdwEffect); });
    }
    win::HRESULT DragLeave() override
    {
        // DragLeave has no effect pointer, so it goes to ComGuard directly, without the null
        // check.
        return win::ComGuard([&] { return owner_.DragLeave(); });
    }
    win::HRESULT Drop(win::IDataObject* pDataObj, win::DWORD grfKeyState, win::POINTL pt, win::DWORD* pdwEffect) override
    {
        return Call(pdwEffect, [&] { return owner_.Drop(pDataObj, grfKeyState, pt, *pdwEffect); });
    }

private:
    template <class Body>
    static win::HRESULT Call(win::DWORD* pdwEffect, Body&& body)
    {
        // A null pdwEffect gives E_INVALIDARG without calling the owner; otherwise the owner's
        // result is returned, both under ComGuard.
        return win::ComGuard([&] { return pdwEffect ? body() : win::E_INVALIDARG; });
    }

    TShellControlCore& owner_;
};
