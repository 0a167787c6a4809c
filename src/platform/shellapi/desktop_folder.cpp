// TDesktopFolder: the root of the namespace.
#include "platform/shellapi/file_entries.h"
#include "platform/shellapi/namespace_folders.h"
#include "platform/system/name_encoding.h"

namespace {

win::TShellItem RootItem(win::BYTE Id)
{
    win::TShellItem item;
    item.Kind = win::TShellItem::ikRoot;
    item.RootId = Id;
    return item;
}

// An empty item list resolves to the desktop's own place, which the folder is built on.
win::TShellPlace DesktopPlace()
{
    win::TShellPlace place;
    win::ResolvePlace({}, place);
    return place;
}

} // namespace

win::TDesktopFolder::TDesktopFolder() : TNamespaceFolder(DesktopPlace()) {}

win::HRESULT win::TDesktopFolder::ParseDisplayName(HWND, const QString& DisplayName, LPITEMIDLIST* Pidl,
                                                   ULONG* Attributes)
{
    if (!Pidl)
        return E_INVALIDARG;
    *Pidl = nullptr;
    QList<TShellItem> items;
    // "::computer", in any case, names the computer root; any other name is encoded and parsed as
    // a path.
    if (DisplayName.compare(QLatin1String("::computer"), Qt::CaseInsensitive) == 0) {
        items = {RootItem(rootComputer)};
    } else if (const HRESULT result = ParsePath(EncodeName(DisplayName), items); FAILED(result)) {
        return result;
    }
    return GiveParsed(items, Pidl, Attributes);
}

win::HRESULT win::TDesktopFolder::EnumObjects(HWND, DWORD Flags, Ref<IEnumIDList>* EnumIDList)
{
    if (!EnumIDList)
        return E_INVALIDARG;
    QByteArray items = EncodeRun({RootItem(rootHome), RootItem(rootComputer)});
    // The byte length of the two root items, kept so the folder entries after them can be cut
    // away.
    const qsizetype roots = items.size();
    // On failure any partial entries are dropped, leaving just the two roots.
    if (ReadFolderItems(Place().Path, items) != 0) // a missing desktop folder holds nothing
        items.truncate(roots);
    return Enumerate(std::move(items), Flags, EnumIDList);
}
