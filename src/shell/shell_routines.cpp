// The small shell routines of the list and the tree.
#include "shell/shell_routines.h"

#include "shell/pidl_routines.h"

#include "platform/graphics/clipboard_format.h"
#include "platform/ole/cida.h"
#include "platform/ole/drop_files.h"
#include "platform/ole/medium.h"
#include "platform/rtl/exception.h"
#include "platform/shellapi/hresult.h"

#include "platform/shellapi/special_folders.h"
#include "platform/widgets/form.h"

#include <QMainWindow>
#include <QWidget>
#include <vector>

using namespace win;

namespace {

// The items of Pidl, null and the empty list standing for the desktop's file-system folder.
HRESULT ItemsOrDesktop(LPCITEMIDLIST Pidl, QList<QByteArray>& Items)
{
    Items.clear();
    // Both a null list and a list that splits into no items fall through to the desktop directory.
    if (Pidl && !SplitItemList(Pidl, Items))
        return E_INVALIDARG;
    if (!Items.isEmpty())
        return S_OK;
    LPITEMIDLIST desktop = nullptr;
    const HRESULT parsed = PathToPidl(SHGetSpecialFolderPath(CSIDL_DESKTOPDIRECTORY), desktop);
    // The parsed desktop list is freed on every return path.
    const TOwnedPidl owned(desktop);
    if (FAILED(parsed))
        return parsed;
    if (!SplitItemList(desktop, Items) || Items.isEmpty())
        return E_FAIL;
    return S_OK;
}

} // namespace

// Returns the top-level widget's own pointer cast to a handle, not a native window handle. It
// gives null when Control is null, or when its window is neither a TForm nor a QMainWindow.
HWND GetParentFormHandle(const QWidget* Control)
{
    // The form itself stands for its window: the namespace only asks whether there is an owner.
    // The program's main window is a form as much as its dialogs are.
    QWidget* window = Control ? Control->window() : nullptr;
    if (!qobject_cast<TForm*>(window) && !qobject_cast<QMainWindow*>(window))
        return nullptr;
    return reinterpret_cast<HWND>(window);
}

HRESULT FolderDisplayName(IShellFolder* Folder, LPCITEMIDLIST Pidl, DWORD Flags, QString& Text)
{
    // Text is cleared first, so a null folder or a failed call leaves it empty.
    Text.clear();
    if (!Folder)
        return E_INVALIDARG;
    return Folder->GetDisplayNameOf(Pidl, Flags, &Text);
}

// All outputs are reset first and set only on success, after which the caller owns ParentPidl and
// LastItem. For example, items A/B/C give parent A/B, last item C, and the folder of A/B. A single
// item gives the desktop folder and a null parent.
HRESULT SplitAbsolutePidl(LPCITEMIDLIST Pidl, Ref<IShellFolder>& Folder, LPITEMIDLIST& ParentPidl,
                          LPITEMIDLIST& LastItem)
{
    Folder.reset();
    ParentPidl = nullptr;
    LastItem = nullptr;
    QList<QByteArray> items;
    if (const HRESULT result = ItemsOrDesktop(Pidl, items); FAILED(result))
        return result;
    // The last item is copied before it is removed from items to build the parent.
    TOwnedPidl last(ItemListFromBytes(items.last()));
    if (!last)
        return E_OUTOFMEMORY;
    TOwnedPidl parent;
    Ref<IShellFolder> folder;
    HRESULT result = S_OK;
    if (items.size() == 1) {
        result = SHGetDesktopFolder(&folder);
    } else {
        items.removeLast();
        parent.reset(ItemListFromBytes(items.join()));
        if (!parent)
            return E_OUTOFMEMORY;
        result = GetShellFolder(parent.get(), folder);
    }
    if (FAILED(result))
        return result;
    Folder = folder;
    ParentPidl = parent.release();
    LastItem = last.release();
    return S_OK;
}

// A null Pidl stands for the desktop directory, asked of its parent folder with no owner window.
HRESULT GetUIObjectOfPidl(LPCITEMIDLIST Pidl, TUIObject Which, void** Object)
{
    if (!Object)
        return E_INVALIDARG;
    *Object = nullptr;
    Ref<IShellFolder> folder;
    LPITEMIDLIST parent = nullptr;
    LPITEMIDLIST last = nullptr;
    const HRESULT split = SplitAbsolutePidl(Pidl, folder, parent, last);
    const TOwnedPidl ownedParent(parent);
    const TOwnedPidl ownedLast(last);
    if (FAILED(split))
        return split;
    const LPCITEMIDLIST items[] = {last};
    return folder->GetUIObjectOf(nullptr, items, Which, Object);
}

HRESULT GetDesktopDropTarget(IDropTarget** Target)
{
    if (!Target)
        return E_INVALIDARG;
    void* object = nullptr;
    // A failed lookup leaves object null, so *Target is null whenever the result fails.
    const HRESULT result = GetUIObjectOfPidl(nullptr, TUIObject::DropTarget, &object);
    *Target = static_cast<IDropTarget*>(object);
    return result;
}

// The caller owns and must free both outputs.
HRESULT GetDesktopParentAndItem(LPITEMIDLIST& ParentPidl, LPITEMIDLIST& ItemPidl)
{
    Ref<IShellFolder> folder;
    return SplitAbsolutePidl(nullptr, folder, ParentPidl, ItemPidl);
}

DWORD GetAllowedDropEffects(IDataObject* Data)
{
    constexpr DWORD all = DROPEFFECT_COPY | DROPEFFECT_MOVE | DROPEFFECT_LINK;
    // Missing data, a missing shell ID list, an unreadable block or fewer than two lists restricts
    // nothing, so all three effects are allowed.
    if (!Data)
        return all;
    FORMATETC format;
    format.cfFormat = CLIPFORMAT(RegisterClipboardFormat(QStringLiteral("Shell IDList Array")));
    format.tymed = TYMED_HGLOBAL;
    STGMEDIUM medium;
    if (FAILED(Data->GetData(&format, &medium)))
        return all;
    const std::optional<QByteArray> block = BytesOfMedium(medium);
    ReleaseStgMedium(&medium);
    const std::optional<std::vector<QByteArray>> lists = block ? ReadCida(ByteSpan(*block)) : std::nullopt;
    if (!lists || lists->size() < 2)
        return all;

    // The folder's list first, then its items relative to it.
    std::vector<TOwnedPidl> owned;
    for (const QByteArray& list : *lists)
        owned.emplace_back(ItemListFromBytes(list.chopped(2)));
    Ref<IShellFolder> folder;
    // Once the lists are read, a list that can't be built or a folder that can't be reached allows
    // no effect at all.
    if (!owned[0] || FAILED(GetShellFolder(owned[0].get(), folder)))
        return DROPEFFECT_NONE;
    std::vector<LPCITEMIDLIST> items;
    for (std::size_t i = 1; i < owned.size(); ++i) {
        if (!owned[i])
            return DROPEFFECT_NONE;
        items.push_back(owned[i].get());
    }
    ULONG attributes = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK;
    if (FAILED(folder->GetAttributesOf(items, &attributes)))
        return DROPEFFECT_NONE;
    DWORD effects = DROPEFFECT_NONE;
    if (attributes & SFGAO_CANCOPY)
        effects |= DROPEFFECT_COPY;
    if (attributes & SFGAO_CANMOVE)
        effects |= DROPEFFECT_MOVE;
    if (attributes & SFGAO_CANLINK)
        effects |= DROPEFFECT_LINK;
    return effects;
}

void CheckResult(win::HRESULT Result)
{
    // Only failing codes throw, carrying the system's message for the code; success codes pass
    // silently.
    if (win::FAILED(Result))
        throw Exception(win::SystemMessage(Result));
}
