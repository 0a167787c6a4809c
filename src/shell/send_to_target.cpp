// SendToTarget.
#include "shell/send_to_target.h"

#include "shell/pidl_routines.h"
#include "shell/shell_routines.h"

#include "platform/rtl/exception.h"
#include "platform/shellapi/hresult.h"

using namespace win;

void SendToTarget(const QString& FileName, IDataObject* Data)
{
    // The name is looked up inside the Send To folder and must not lead out of it.
    if (FileName.isEmpty() || FileName == u"." || FileName == u".." || FileName.contains(u'/'))
        CheckResult(E_INVALIDARG);

    LPITEMIDLIST folderPidl = nullptr;
    const HRESULT located = GetSpecialFolderPidl(nullptr, csidlSendTo, folderPidl);
    // Ownership is taken before the result is checked, so a list the call may have set is freed
    // even when CheckResult leaves the function.
    const TOwnedPidl ownedFolderPidl(folderPidl);
    CheckResult(located);
    Ref<IShellFolder> folder;
    CheckResult(GetShellFolder(folderPidl, folder));

    LPITEMIDLIST itemPidl = nullptr;
    const HRESULT parsed = folder->ParseDisplayName(nullptr, FileName, &itemPidl, nullptr);
    // This follows the same pattern: the parsed item is owned before its result is checked.
    const TOwnedPidl ownedItemPidl(itemPidl);
    CheckResult(parsed);
    void* object = nullptr;
    const LPCITEMIDLIST items[] = {itemPidl};
    CheckResult(folder->GetUIObjectOf(nullptr, items, TUIObject::DropTarget, &object));
    // Adopt takes over the reference that GetUIObjectOf handed back.
    const ComPtr<IDropTarget> target = ComPtr<IDropTarget>::Adopt(static_cast<IDropTarget*>(object));

    // Enter, over and drop are played in order, as if the left button had dragged Data to point
    // (0,0); each call writes back the effect it accepts.
    const POINTL origin{0, 0};
    DWORD effect = DROPEFFECT_COPY;
    CheckResult(target->DragEnter(Data, MK_LBUTTON, origin, &effect));
    // The effect is reset before each call, so a target that answered DROPEFFECT_NONE to DragEnter
    // is still offered a copy on DragOver and Drop.
    effect = DROPEFFECT_COPY;
    CheckResult(target->DragOver(MK_LBUTTON, origin, &effect));
    effect = DROPEFFECT_COPY;
    CheckResult(target->Drop(Data, MK_LBUTTON, origin, &effect));
}
