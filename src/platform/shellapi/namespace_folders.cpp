// TNamespaceFolder: what every folder of the namespace answers alike, its file-system listing and
// the enumerator over listed items.
#include "platform/shellapi/namespace_folders.h"

#include "platform/shellapi/file_entries.h"
#include "platform/shellapi/folder_drop_target.h"
#include "platform/shellapi/item_context_menu.h"
#include "platform/shellapi/item_attributes.h"
#include "platform/shellapi/item_order.h"
#include "platform/shellapi/item_texts.h"
#include "platform/shellapi/rename_entry.h"
#include "platform/shellapi/volumes.h"
#include "platform/system/name_encoding.h"

#include <cerrno>
#include <sys/stat.h>

namespace {

// Hands out the items of a run (items whole with their counts, one after another) that Flags ask
// for, each as a list of its own.
class TItemEnumerator final : public win::TRefCounted<win::IEnumIDList> {
public:
    // Items is a run of encoded items. Each item starts with a little-endian 16-bit count of its
    // own bytes, the count included. Byte 2 holds the kind and byte 3 the flags.
    TItemEnumerator(QByteArray Items, win::DWORD Flags) : items_(std::move(Items)), flags_(Flags) {}

    // Fetched may be null only when Count is 1. The result is S_OK when all Count items were given
    // and S_FALSE when the run ended first. On E_OUTOFMEMORY the items already given stay counted
    // in Fetched, and next_ stays on the failed item.
    win::HRESULT Next(win::ULONG Count, win::LPITEMIDLIST* Items, win::ULONG* Fetched) override
    {
        if (!Items || (!Fetched && Count != 1))
            return win::E_INVALIDARG;
        win::ULONG given = 0;
        bool outOfMemory = false;
        while (given < Count && SkipUnwanted()) {
            Items[given] = win::ItemListFromBytes(QByteArrayView(items_.constData() + next_, CountAt(next_)));
            if (!Items[given]) {
                outOfMemory = true;
                break;
            }
            ++given;
            // Advancing only after a successful copy keeps the position on an item that could not
            // be handed out.
            next_ += CountAt(next_);
        }
        if (Fetched)
            *Fetched = given;
        if (outOfMemory)
            return win::E_OUTOFMEMORY;
        return given == Count ? win::S_OK : win::S_FALSE;
    }

    // Counts only items that Flags want. S_FALSE means the run ended before Count of them were
    // passed.
    win::HRESULT Skip(win::ULONG Count) override
    {
        for (win::ULONG skipped = 0; skipped < Count; ++skipped) {
            if (!SkipUnwanted())
                return win::S_FALSE;
            next_ += CountAt(next_);
        }
        return win::S_OK;
    }

    // Only the position returns to the start of the run; the flags stay as given.
    win::HRESULT Reset() override
    {
        next_ = 0;
        return win::S_OK;
    }

private:
    // Reads the 16-bit little-endian count at At. For example, bytes 0x1A 0x00 give 26. At must
    // leave two bytes within items_.
    qsizetype CountAt(qsizetype At) const
    {
        const auto* bytes = reinterpret_cast<const win::BYTE*>(items_.constData() + At);
        return qsizetype(bytes[0] | bytes[1] << 8);
    }

    // Moves to the next item Flags ask for: false at the end.
    bool SkipUnwanted()
    {
        // Leaves next_ on the first wanted item at or after it, so Next and Skip can act on that
        // item directly.
        while (next_ < items_.size()) {
            if (Wanted(reinterpret_cast<const win::BYTE*>(items_.constData() + next_)))
                return true;
            next_ += CountAt(next_);
        }
        return false;
    }

    // Hidden entries only when asked for; folders (and the places that hold them) and files as
    // asked for.
    bool Wanted(const win::BYTE* Item) const
    {
        // Only folder and file entries can be hidden. Other kinds, such as volumes, are never
        // filtered as hidden. Every kind except ikFile counts as a folder, so a volume is listed
        // under SHCONTF_FOLDERS.
        const bool entry = Item[2] == win::TShellItem::ikFolder || Item[2] == win::TShellItem::ikFile;
        if (entry && (Item[3] & win::ifHidden) && !(flags_ & win::SHCONTF_INCLUDEHIDDEN))
            return false;
        const bool folder = Item[2] != win::TShellItem::ikFile;
        return folder ? (flags_ & win::SHCONTF_FOLDERS) : (flags_ & win::SHCONTF_NONFOLDERS);
    }

    QByteArray items_;
    win::DWORD flags_;
    qsizetype next_ = 0;
};

// Whether the place still exists: an entry on disk, a volume in the mount table.
bool StillThere(const win::TShellPlace& Place)
{
    // An empty item list is the desktop itself, which always counts as there. A volume must still
    // appear, by mount path, in the volume list read now. An entry is checked with lstat, so a
    // dangling symbolic link still counts. Other non-entry places count as there.
    if (Place.Items.isEmpty())
        return true;
    const win::TShellItem& item = Place.Item();
    if (item.Kind == win::TShellItem::ikVolume) {
        for (const win::TVolume& volume : win::CurrentVolumes())
            if (volume.MountPath == item.MountPath)
                return true;
        return false;
    }
    struct stat info;
    return !item.IsEntry() || ::lstat(Place.Path.constData(), &info) == 0;
}

// Pidl as a single entry item of the folder Place (what a listing hands out): its parent is Place.
bool SingleEntryOf(const win::TShellPlace& Place, win::LPCITEMIDLIST Pidl, win::TShellItem& Item)
{
    // Only the desktop and file-system folders list entries directly.
    if (Place.Kind != win::TShellPlace::pkDesktop && Place.Kind != win::TShellPlace::pkFolder)
        return false;
    // A single item plus the list's two-byte terminator means count + 2 equals the size; for
    // example, a 30-byte item gives a size of 32. Sizes below 4 cannot hold a count and a
    // terminator.
    const std::size_t size = win::ItemListSize(Pidl);
    if (size < 4)
        return false;
    const auto* bytes = reinterpret_cast<const win::BYTE*>(Pidl);
    const std::size_t count = std::size_t(bytes[0] | bytes[1] << 8);
    return count + 2 == size && win::TShellItem::Decode(bytes, count, Item) && Item.IsEntry();
}

// Follows the CompareIDs convention: the sign travels in the low 16 bits read as a signed number,
// with the severity bit clear. So -1 becomes 0xFFFF, 1 becomes 1 and 0 stays 0, and every result
// counts as succeeded.
win::HRESULT OrderResult(int Order)
{
    const std::int16_t sign = Order < 0 ? -1 : (Order > 0 ? 1 : 0);
    return win::HRESULT(std::uint16_t(sign));
}

} // namespace

// File places are not folders and give an empty reference. The desktop folder is built without the
// given place.
win::Ref<win::IShellFolder> win::TNamespaceFolder::ForPlace(const TShellPlace& Place)
{
    switch (Place.Kind) {
    case TShellPlace::pkDesktop: return new TDesktopFolder;
    case TShellPlace::pkComputer: return new TComputerFolder(Place);
    case TShellPlace::pkFolder: return new TNamespaceFolder(Place);
    case TShellPlace::pkFile: break;
    }
    return {};
}

// Appends the decoded items to this folder's own item path and resolves the whole path. This fails
// if either step rejects it.
bool win::TNamespaceFolder::ChildPlace(LPCITEMIDLIST Pidl, TShellPlace& Child) const
{
    QList<TShellItem> items;
    return DecodeItems(Pidl, items) && ResolvePlace(place_.Items + items, Child);
}

// The caller must pass a non-null EnumIDList; EnumObjects checks this before calling.
win::HRESULT win::TNamespaceFolder::Enumerate(QByteArray Items, DWORD Flags, Ref<IEnumIDList>* EnumIDList)
{
    *EnumIDList = new TItemEnumerator(std::move(Items), Flags);
    return S_OK;
}

// Each encoded item carries its own count, so plain concatenation yields the layout the enumerator
// walks.
QByteArray win::TNamespaceFolder::EncodeRun(const QList<TShellItem>& Items)
{
    QByteArray run;
    for (const TShellItem& item : Items)
        run += item.Encode();
    return run;
}

// On entry *Attributes holds the requested bits. GetAttributesOf replaces them with the bits the
// new list has.
win::HRESULT win::TNamespaceFolder::GiveParsed(const QList<TShellItem>& Items, LPITEMIDLIST* Pidl, ULONG* Attributes)
{
    *Pidl = EncodeItems(Items);
    if (!*Pidl)
        return E_OUTOFMEMORY;
    if (Attributes) {
        LPCITEMIDLIST item = *Pidl;
        GetAttributesOf({&item, 1}, Attributes);
    }
    return S_OK;
}

// *Pidl is set to null first, so it stays null on every failure. The name is encoded to bytes and
// parsed relative to this folder's path.
win::HRESULT win::TNamespaceFolder::ParseDisplayName(HWND, const QString& DisplayName, LPITEMIDLIST* Pidl,
                                                     ULONG* Attributes)
{
    if (!Pidl)
        return E_INVALIDARG;
    *Pidl = nullptr;
    QList<TShellItem> items;
    const HRESULT result = ParseRelativePath(place_.Path, EncodeName(DisplayName), items);
    return FAILED(result) ? result : GiveParsed(items, Pidl, Attributes);
}

// The listing is read once here. Items created or removed later are not seen by this enumerator,
// even after Reset.
win::HRESULT win::TNamespaceFolder::EnumObjects(HWND, DWORD Flags, Ref<IEnumIDList>* EnumIDList)
{
    if (!EnumIDList)
        return E_INVALIDARG;
    QByteArray items;
    if (const int error = ReadFolderItems(place_.Path, items))
        return HResultFromErrno(error);
    return Enumerate(std::move(items), Flags, EnumIDList);
}

// A size of 2 or less is a list holding only its terminator, so binding to this folder itself is
// refused. A file child gives E_NOINTERFACE.
win::HRESULT win::TNamespaceFolder::BindToObject(LPCITEMIDLIST Pidl, Ref<IShellFolder>* Folder)
{
    if (!Folder)
        return E_INVALIDARG;
    *Folder = {};
    TShellPlace child;
    if (ItemListSize(Pidl) <= 2 || !ChildPlace(Pidl, child))
        return E_INVALIDARG;
    if (!child.IsFolder())
        return E_NOINTERFACE;
    *Folder = ForPlace(child);
    return S_OK;
}

win::HRESULT win::TNamespaceFolder::CompareIDs(LPARAM Column, LPCITEMIDLIST Pidl1, LPCITEMIDLIST Pidl2)
{
    // Two entries of a folder (what a listing hands out) are mostly told apart by their bytes.
    if (place_.Kind == TShellPlace::pkDesktop || place_.Kind == TShellPlace::pkFolder) {
        // Fast path: two single-entry lists are compared from their bytes in place.
        // CompareEntryViews gives nullopt for the type column or non-ASCII names, and the code
        // then falls through to a full decode.
        TEntryView viewA, viewB;
        bool singleA = false, singleB = false;
        if (ViewEntryItem(Pidl1, viewA, &singleA) && singleA && ViewEntryItem(Pidl2, viewB, &singleB) && singleB) {
            if (const std::optional<int> order = CompareEntryViews(LOWORD(Column), viewA, viewB))
                return OrderResult(*order);
        }
    }
    QList<TShellItem> a, b;
    TShellPlace unused;
    // Both lists must resolve to places from this folder, or the comparison is refused with
    // E_INVALIDARG.
    if (!DecodeItems(Pidl1, a) || !DecodeItems(Pidl2, b) || !ResolvePlace(place_.Items + a, unused, false) ||
        !ResolvePlace(place_.Items + b, unused, false))
        return E_INVALIDARG;
    // LOWORD drops the high word, which in the CompareIDs convention carries flags rather than the
    // column.
    const int column = LOWORD(Column);
    // The first item that differs decides the order.
    for (qsizetype i = 0; i < a.size() && i < b.size(); ++i)
        if (const int order = CompareItems(column, a[i], b[i]))
            return OrderResult(order);
    // When one list is a prefix of the other, the shorter list sorts first. For example, [X]
    // against [X, Y] gives 1 - 2 = -1, so a folder comes before its child.
    return OrderResult(int(a.size() - b.size()));
}

win::HRESULT win::TNamespaceFolder::GetAttributesOf(std::span<const LPCITEMIDLIST> Items, ULONG* Attributes)
{
    if (!Attributes)
        return E_INVALIDARG;
    const ULONG request = *Attributes;
    // With no items, SFGAO_VALIDATE only rereads the volume table and the answer is 0.
    if (Items.empty()) {
        if (request & SFGAO_VALIDATE)
            RereadVolumes();
        *Attributes = 0;
        return S_OK;
    }
    // Starts from the requested bits and ANDs in each item's attributes, so only bits shared by
    // all items survive. For example, a request of CANRENAME|CANDELETE, where one item allows both
    // and another only CANDELETE, gives CANDELETE.
    ULONG result = request;
    for (LPCITEMIDLIST pidl : Items) {
        TShellItem entry;
        // A single entry of this folder is checked with one lstat of its path, without resolving
        // the whole list.
        if (SingleEntryOf(place_, pidl, entry)) {
            struct stat info;
            if ((request & SFGAO_VALIDATE) && ::lstat(ChildPath(place_.Path, entry.Name).constData(), &info) != 0)
                return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
            result &= ItemAttributes(place_, entry, request);
            continue;
        }
        TShellPlace child;
        if (ItemListSize(pidl) <= 2 || !ChildPlace(pidl, child))
            return E_INVALIDARG;
        if ((request & SFGAO_VALIDATE) && !StillThere(child))
            return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        // Attributes are computed relative to the item's own folder, which is the place of every
        // item but the last.
        TShellPlace parent;
        ResolvePlace(child.Items.first(child.Items.size() - 1), parent);
        result &= ItemAttributes(parent, child.Item(), request);
    }
    *Attributes = result & ~SFGAO_VALIDATE;
    return S_OK;
}

win::HRESULT win::TNamespaceFolder::GetDisplayNameOf(LPCITEMIDLIST Pidl, DWORD Flags, QString* Name)
{
    if (!Name)
        return E_INVALIDARG;
    // Cleared first so that a failure leaves an empty name.
    Name->clear();
    TShellPlace place;
    if (!ChildPlace(Pidl, place))
        return E_INVALIDARG;
    *Name = PlaceName(place, Flags);
    return S_OK;
}

win::HRESULT win::TNamespaceFolder::SetNameOf(HWND Owner, LPCITEMIDLIST Pidl, const QString& Name, DWORD,
                                              LPITEMIDLIST* NewPidl)
{
    if (NewPidl)
        *NewPidl = nullptr;
    TShellPlace child;
    // Only a direct child entry can be renamed: a non-empty list exactly one item deeper than this
    // folder, ending in an entry.
    if (ItemListSize(Pidl) <= 2 || !ChildPlace(Pidl, child) || child.Items.size() != place_.Items.size() + 1 ||
        !child.Item().IsEntry())
        return E_INVALIDARG;
    TShellItem renamed;
    // Errors are shown to the user only when an owner window is given.
    const HRESULT result = RenameEntry(place_.Path, child.Item().Name, Name, Owner != nullptr, renamed);
    // The rename is done even without NewPidl. NewPidl receives just the renamed item, relative to
    // this folder.
    if (FAILED(result) || !NewPidl)
        return result;
    *NewPidl = EncodeItems({renamed});
    return *NewPidl ? S_OK : E_OUTOFMEMORY;
}

bool win::TNamespaceFolder::TargetOf(LPCITEMIDLIST Pidl, TShellPlace& Place, ULONG& Attributes) const
{
    // Requests the capability bits the context menu and drop target need.
    constexpr ULONG request = SFGAO_CANCOPY | SFGAO_CANMOVE | SFGAO_CANLINK | SFGAO_CANRENAME | SFGAO_CANDELETE |
                              SFGAO_HASPROPSHEET | SFGAO_DROPTARGET | SFGAO_FOLDER | SFGAO_FILESYSTEM;
    const std::size_t size = ItemListSize(Pidl);
    // Only lists shorter than a terminator are rejected here, so the empty list, meaning this
    // folder itself, is accepted.
    if (size < 2 || !ChildPlace(Pidl, Place))
        return false;
    // No items resolves to the desktop, which gets fixed attributes without asking ItemAttributes.
    if (Place.Items.isEmpty()) {
        // The desktop itself.
        Attributes = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_DROPTARGET | SFGAO_HASPROPSHEET;
        return true;
    }
    TShellPlace parent;
    ResolvePlace(Place.Items.first(Place.Items.size() - 1), parent);
    Attributes = ItemAttributes(parent, Place.Item(), request);
    return true;
}

win::HRESULT win::TNamespaceFolder::GetUIObjectOf(HWND, std::span<const LPCITEMIDLIST> Items, TUIObject Which,
                                                  void** Object)
{
    if (!Object)
        return E_INVALIDARG;
    *Object = nullptr;
    // Data objects are refused before the items are looked at.
    if (Which == TUIObject::DataObject)
        return E_NOTIMPL; // the controls make their own
    if (Items.empty())
        return E_INVALIDARG;
    QList<TItemContextMenu::TTarget> targets;
    for (LPCITEMIDLIST pidl : Items) {
        TItemContextMenu::TTarget target;
        // If any single item fails to resolve, the whole request is refused.
        if (!TargetOf(pidl, target.Place, target.Attributes))
            return E_INVALIDARG;
        targets += target;
    }
    if (Which == TUIObject::ContextMenu) {
        Ref<IContextMenu> menu(new TItemContextMenu(std::move(targets)));
        *Object = menu.detach();
        return S_OK;
    }
    // Any other Which asks for a drop target. One is made only for exactly one item, and
    // MakeDropTarget may still give none, which leads to E_NOINTERFACE.
    IDropTarget* dropTarget =
        targets.size() == 1 ? MakeDropTarget(targets[0].Place, targets[0].Attributes) : nullptr;
    *Object = dropTarget;
    return dropTarget ? S_OK : E_NOINTERFACE;
}

// Plain folders have no columns; Computer overrides this.
win::HRESULT win::TNamespaceFolder::GetDetailsOf(LPCITEMIDLIST, UINT, SHELLDETAILS*)
{
    return E_NOTIMPL;
}

win::HRESULT win::TNamespaceFolder::GetDefaultColumnState(UINT, DWORD*)
{
    return E_NOTIMPL;
}
