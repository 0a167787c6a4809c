// The shell item identifier routines over the platform's namespace.
#include "shell/pidl_routines.h"

#include "shell/system_icons.h"

#include <climits>

namespace {

// Nesting count of DisableDriveValidation calls not yet matched by EnableDriveValidation;
// ValidateDrives does its work only while this is 0.
int DriveValidationSuppressed = 0;

// Packed as the header describes: major 5 in the top 16 bits, minor 82 in the next 16, and build
// and revision both 0 in the low 32 bits.
constexpr std::uint64_t ComCtl32Version = (std::uint64_t(5) << 48) | (std::uint64_t(82) << 32);

// The items of Pidl without the terminator (none for null).
QByteArray ItemsOf(win::LPCITEMIDLIST Pidl)
{
    QByteArray items;
    win::ItemListBytes(Pidl, items);
    return items;
}

} // namespace

void* ShellAlloc(std::size_t Size)
{
    return win::CoTaskMemAlloc(Size);
}

void ShellFree(void* Block)
{
    win::CoTaskMemFree(Block);
}

win::IMalloc* ShellMalloc()
{
    return win::SHGetMalloc();
}

int PidlSize(win::LPCITEMIDLIST Pidl)
{
    return int(win::ItemListSize(Pidl));
}

bool IsEmptyPidl(win::LPCITEMIDLIST Pidl)
{
    // The empty list is only its 2-byte terminator, and null gives 0, so both count as empty; a
    // list with one 20-byte item has size 22 and is not empty.
    return PidlSize(Pidl) <= 2;
}

win::LPITEMIDLIST CopyPidl(win::IMalloc* Malloc, win::LPCITEMIDLIST Pidl)
{

    // The items are taken out as bytes and rebuilt with a fresh terminator in Malloc's memory; a
    // null Pidl gives no bytes, so the result is the empty list.
    return win::ItemListFromBytes(ItemsOf(Pidl), Malloc);
}

win::LPITEMIDLIST ConcatPidls(win::IMalloc* Malloc, win::LPCITEMIDLIST First, win::LPCITEMIDLIST Second)
{
    // ItemsOf strips each terminator, so joining the bytes leaves exactly one at the end: items of
    // 10 and 14 bytes give a 26-byte list.
    return win::ItemListFromBytes(ItemsOf(First) + ItemsOf(Second), Malloc);
}

int ComparePidls(win::LPCITEMIDLIST Pidl1, win::LPCITEMIDLIST Pidl2)
{
    // Null is tested before emptiness, so two nulls give 0 and one null gives -1 without touching
    // the shell.
    if (!Pidl1 || !Pidl2)
        return Pidl1 == Pidl2 ? 0 : -1;
    const bool empty1 = IsEmptyPidl(Pidl1), empty2 = IsEmptyPidl(Pidl2);
    // Empty lists never reach CompareIDs; their equality is decided by size alone.
    if (empty1 || empty2)
        return empty1 && empty2 ? 0 : -1;
    win::Ref<win::IShellFolder> desktop;
    // INT_MAX on failure keeps a failed comparison from ever reading as equal.
    if (win::FAILED(win::SHGetDesktopFolder(&desktop)))
        return INT_MAX;
    const win::HRESULT result = desktop->CompareIDs(0, Pidl1, Pidl2);
    // CompareIDs puts its ordering in the low 16 bits; reading them as a signed short turns 0xFFFF
    // into -1 and 0x0001 into 1, and equal lists give 0.
    return win::FAILED(result) ? INT_MAX : std::int16_t(win::LOWORD(result));
}

win::HRESULT GetShellFolder(win::LPCITEMIDLIST Pidl, win::Ref<win::IShellFolder>& Folder)
{
    Folder = {};
    win::Ref<win::IShellFolder> desktop;
    const win::HRESULT result = win::SHGetDesktopFolder(&desktop);
    // For null or empty, the desktop is itself the folder and no bind is made; when the desktop
    // cannot be had, its failure code is returned together with whatever desktop holds.
    if (win::FAILED(result) || !Pidl || IsEmptyPidl(Pidl)) {
        Folder = desktop;
        return result;
    }
    // The bind is made relative to the desktop, so Pidl must be absolute.
    return desktop->BindToObject(Pidl, &Folder);
}

win::HRESULT PathToPidl(const QString& Path, win::LPITEMIDLIST& Pidl)
{
    // Cleared so that a failure before or during parsing leaves the caller a null list.
    Pidl = nullptr;
    win::Ref<win::IShellFolder> desktop;
    win::HRESULT result = win::SHGetDesktopFolder(&desktop);
    if (win::SUCCEEDED(result))
        result = desktop->ParseDisplayName(nullptr, Path, &Pidl, nullptr);
    return result;
}

QString PidlToPath(win::LPCITEMIDLIST Pidl)
{
    QString path;
    win::SHGetPathFromIDList(Pidl, &path);
    return path;
}

win::HRESULT GetSpecialFolderPidl(win::HWND Owner, TCSIDL Folder, win::LPITEMIDLIST& Pidl)
{
    // Only the low 7 bits are passed on, stripping any flags the caller set above them: 0x91
    // becomes 0x11, csidlDrives.
    return win::SHGetSpecialFolderLocation(Owner, int(Folder) & 0x7F, &Pidl);
}

QString SpecialFolderPath(win::HWND Owner, TCSIDL Folder)
{
    win::LPITEMIDLIST pidl = nullptr;
    if (win::FAILED(GetSpecialFolderPidl(Owner, Folder, pidl)))
        return {};
    const QString path = PidlToPath(pidl);
    // The location is freed once the path has been taken from it.
    ShellFree(pidl);
    return path;
}

TCSIDL PidlToCsidl(win::LPCITEMIDLIST Pidl)
{
    // Every number from csidlDesktop up to and including csidlNone is tried, and numbers without a
    // location are skipped; because the desktop's location is the empty list, a null or empty Pidl
    // matches csidlDesktop on the first pass.
    for (int folder = csidlDesktop; folder <= csidlNone; ++folder) {
        win::LPITEMIDLIST location = nullptr;
        if (win::FAILED(GetSpecialFolderPidl(nullptr, TCSIDL(folder), location)))
            continue;
        const bool same = ComparePidls(location, Pidl) == 0;
        // Freed before the match is acted on, so no location is kept whether or not it matched.
        ShellFree(location);
        if (same)
            return TCSIDL(folder);
    }
    return csidlNone;
}

int GetPidlIconIndex(win::LPCITEMIDLIST Pidl, win::UINT ExtraFlags)
{
    win::SHFILEINFO info;
    // SHGFI_PIDL makes the call read Pidl as a list rather than a path, and SHGFI_SYSICONINDEX
    // asks only for the index into the system image list.
    win::SHGetFileInfo(Pidl, 0, &info, ExtraFlags | win::SHGFI_SYSICONINDEX | win::SHGFI_PIDL);
    return info.iIcon;
}

win::HIMAGELIST GetSysImageList(TSysImageListSize Size)
{
    // The overlay images come with the lists themselves.
    return GetSystemImageList(Size == silLarge);
}

QString GetPidlDisplayName(win::IShellFolder* Folder, win::LPCITEMIDLIST Pidl, TPidlNameKind Kind)
{
    // Indexed by TPidlNameKind, so the entries must stay in the enum's order: pnkNormal,
    // pnkInFolder, pnkForParsing.
    static const win::DWORD flags[] = {win::SHGDN_NORMAL, win::SHGDN_INFOLDER, win::SHGDN_FORPARSING};
    win::Ref<win::IShellFolder> desktop;
    win::IShellFolder* folder = Folder; // borrowed: the caller holds its reference
    // With no folder given, the desktop is used; desktop holds its reference until the function
    // returns, which covers the borrowed pointer.
    if (!folder) {
        if (win::FAILED(win::SHGetDesktopFolder(&desktop)))
            return {};
        folder = desktop.get();
    }
    QString name;
    if (win::FAILED(folder->GetDisplayNameOf(Pidl, flags[Kind], &name)))
        return {};
    return name;
}

void ValidateDrives()
{
    if (DriveValidationSuppressed != 0)
        return;
    win::LPITEMIDLIST drives = nullptr;
    if (win::FAILED(GetSpecialFolderPidl(nullptr, csidlDrives, drives)))
        return;
    win::Ref<win::IShellFolder> folder;
    if (win::SUCCEEDED(GetShellFolder(drives, folder)) && folder) {
        // No items are named: asking the Computer folder for SFGAO_VALIDATE is done only for its
        // side effect, and the attributes that come back are ignored.
        win::ULONG attributes = win::SFGAO_VALIDATE;
        folder->GetAttributesOf({}, &attributes);
    }
    // The location is freed whether or not the folder could be bound.
    ShellFree(drives);
}

void DisableDriveValidation()
{
    ++DriveValidationSuppressed;
}

void EnableDriveValidation()
{
    --DriveValidationSuppressed;
}

bool IsWinNT()
{
    return true;
}

bool GetModuleFileVersion(const QString& FileName, std::uint64_t& Version)
{
    // The whole name is compared, ignoring case: "COMCTL32.DLL" matches, but a full path ending in
    // comctl32.dll does not.
    if (FileName.compare(QLatin1String("comctl32.dll"), Qt::CaseInsensitive) != 0)
        return false;
    Version = ComCtl32Version;
    return true;
}
