// TPTShListData: the row data of a shell list and its detail texts.
#include "shell/shell_list_data.h"

#include "shell/pidl_routines.h"
#include "shell/shell_details.h"
#include "shell/shell_list.h"

#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/rtl/format_settings.h"
#include "platform/shellapi/file_info.h"
#include "platform/shellapi/shell_item.h"
#include "platform/shellapi/volumes.h"
#include "platform/system/files.h"
#include "platform/system/name_encoding.h"

#include <QDateTime>

namespace {

// The size of a file in kilobytes, rounded up.
qint64 KilobytesOf(qint64 Bytes)
{
    // Rounds any partial kilobyte up: 1025 bytes gives 1 + 1 = 2, 1024 gives exactly 1, and 0
    // gives 0.
    return Bytes / 1024 + (Bytes % 1024 ? 1 : 0);
}

// The size text of a file: its kilobytes grouped, as "%sKB".
QString SizeText(qint64 Kilobytes)
{
    // The inner Format turns the number into text with no decimals and with digit grouping, and
    // the outer one appends "KB", so 1234 kilobytes gives something like "1,234KB".
    return Format(QStringLiteral("%sKB"), {Format(QStringLiteral("%.0n"), {double(Kilobytes)})});
}

// Local short date, a space and the short time.
QString ModifiedText(const QDateTime& Written)
{
    // The time is moved to local time before it is split into fields, so the date and time appear
    // in the user's zone. The fields are then encoded as a TDateTime, so the program's short
    // formats apply.
    const QDateTime local = Written.toLocalTime();
    const QDate day = local.date();
    const QTime time = local.time();
    const TDateTime value = EncodeDate(day.year(), day.month(), day.day()) +
                            EncodeTime(time.hour(), time.minute(), time.second(), time.msec());
    return FormatDateTime(FormatSettings.ShortDateFormat + QLatin1Char(' ') + FormatSettings.ShortTimeFormat, value);
}

} // namespace

// Owner is only pointed to and never freed here. The absolute list stays null until AbsPidl first
// needs it.
TPTShListData::TPTShListData(TPTCustomShellList* Owner, win::LPITEMIDLIST RelPidl)
    : owner_(Owner), relPidl_(RelPidl)
{
}

TPTShListData::~TPTShListData()
{
    ShellFree(relPidl_);
    ShellFree(absPidl_);
}

// Every lazily computed value is reset so that the next call recomputes it. Size and date texts
// are not cleared here, but LoadDetails overwrites all of them once detailsLoaded_ is false.
void TPTShListData::ForgetCache()
{
    ShellFree(std::exchange(absPidl_, nullptr));
    displayName_.clear();
    nameLoaded_ = false;
    iconIndex_ = -1;
    detailsLoaded_ = false;
}

void TPTShListData::SetRelPidl(win::LPITEMIDLIST Value)
{
    // The new list is stored first and the old one freed. ForgetCache then drops the absolute
    // list, which was built from the old one.
    ShellFree(std::exchange(relPidl_, Value));
    ForgetCache();
}

win::LPCITEMIDLIST TPTShListData::AbsPidl()
{
    // The owner's folder list is read at the time of the first call, and the joined copy is kept
    // until ForgetCache.
    if (!absPidl_)
        absPidl_ = ConcatPidls(nullptr, owner_->FolderPidl(), relPidl_);
    return absPidl_;
}

const QString& TPTShListData::DisplayName()
{
    if (!nameLoaded_) {
        win::SHFILEINFO info;
        if (win::SHGetFileInfo(AbsPidl(), 0, &info, win::SHGFI_DISPLAYNAME))
            displayName_ = info.szDisplayName;
        // The name counts as loaded even when SHGetFileInfo fails, so a failing item is not asked
        // again and shows an empty name.
        nameLoaded_ = true;
    }
    return displayName_;
}

int TPTShListData::IconIndex()
{
    // -1 means the icon was not looked up yet. A negative index returned by the lookup causes it
    // to be asked again on the next call.
    if (iconIndex_ < 0)
        iconIndex_ = GetPidlIconIndex(AbsPidl(), win::SHGFI_SMALLICON);
    return iconIndex_;
}

win::ULONG TPTShListData::Attributes()
{
    // Attributes are never cached: each call asks the folder again. Without a folder, or on
    // failure, the result is 0, so IsFolder, IsFileSystem and CanRename all report false.
    win::IShellFolder* folder = owner_->ShellFolder();
    if (!folder)
        return 0;
    // The mask is both an input and an output: it carries the requested bits in, and
    // GetAttributesOf leaves only the bits that hold.
    win::ULONG attributes = AttributeMask;
    // Items on removable volumes are not asked whether they are read-only.
    const QString path = GetPath();
    // The size check skips the empty path of virtual items and the one-character root.
    if (path.size() > 1 && win::VolumeHolding(EncodeName(path)).Kind == win::vkRemovable)
        attributes &= ~win::SFGAO_READONLY;
    const win::LPCITEMIDLIST item = relPidl_;
    if (win::FAILED(folder->GetAttributesOf({&item, 1}, &attributes)))
        return 0;
    return attributes;
}

bool TPTShListData::IsFolder() { return Attributes() & win::SFGAO_FOLDER; }
bool TPTShListData::IsFileSystem() { return Attributes() & win::SFGAO_FILESYSTEM; }
bool TPTShListData::CanRename() { return Attributes() & win::SFGAO_CANRENAME; }

bool TPTShListData::IsLink()
{
    return GetPath().endsWith(QStringLiteral(".lnk"), Qt::CaseInsensitive);
}

QString TPTShListData::GetPath()
{
    return PidlToPath(AbsPidl());
}

QString TPTShListData::GetFileName()
{
    const QString path = GetPath();
    // When there is no slash, lastIndexOf gives -1, so mid(0) returns the whole path. For example,
    // "/a/b.txt" gives "b.txt", and a path ending in "/" gives an empty name.
    return path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
}

void TPTShListData::LoadDetails()
{
    if (detailsLoaded_)
        return;
    // The values are reset so that a failed read shows empty texts rather than values left from
    // the row's earlier list.
    sizeKB_ = 0;
    sizeText_.clear();
    modifiedText_.clear();
    // The root folder is the one drive root: it has neither size nor date. The entry is read by
    // the bytes of its path, so names that are not UTF-8 show theirs too.
    TEntryDetails entry;
    if (const QString path = GetPath(); path.size() > 1 && ReadEntryDetails(path, entry)) {
        if (!entry.IsFolder) {
            sizeKB_ = KilobytesOf(entry.Size);
            sizeText_ = SizeText(sizeKB_);
        }
        // A last write at the very start of 1970 means none was kept: the creation time shows.
        const std::int64_t written = entry.ModifiedMs / 1000 != 0 ? entry.ModifiedMs : entry.BornMs;
        if (written != 0)
            modifiedText_ = ModifiedText(QDateTime::fromMSecsSinceEpoch(written, Qt::UTC));
    }
    // IsFileSystem asks the folder. With no folder it gives false, so the type becomes "System
    // Folder".
    if (IsFileSystem()) {
        win::SHFILEINFO info;
        typeText_ = win::SHGetFileInfo(AbsPidl(), 0, &info, win::SHGFI_TYPENAME) ? info.szTypeName : QString();
    } else {
        typeText_ = QStringLiteral("System Folder");
    }
    detailsLoaded_ = true;
}

QString TPTShListData::GetSizeText()
{
    LoadDetails();
    return sizeText_;
}

qint64 TPTShListData::GetSizeKB()
{
    // Before the details are read, the size comes from the relative list's own bytes, and folders
    // count as 0. When the list can't be viewed as an entry, or once details are loaded, the value
    // cached by LoadDetails is used.
    if (win::TEntryView entry; !detailsLoaded_ && win::ViewEntryItem(relPidl_, entry))
        return entry.Kind == win::TShellItem::ikFolder ? 0 : KilobytesOf(qint64(entry.Size));
    LoadDetails();
    return sizeKB_;
}

QString TPTShListData::GetTypeText()
{
    LoadDetails();
    return typeText_;
}

QString TPTShListData::GetModifiedText()
{
    LoadDetails();
    return modifiedText_;
}

QString TPTShListData::DetailText(int Column)
{
    if (Column == 0)
        return {};
    if (IShellDetails* details = owner_->DetailProvider()) {
        win::SHELLDETAILS cell;
        // Once a provider exists, its answer is final for every column above 0: a failure gives an
        // empty text, with no fallback to the built-in columns.
        return win::SUCCEEDED(details->GetDetailsOf(relPidl_, win::UINT(Column), &cell)) ? cell.str : QString();
    }
    // The first built-in column a row is asked for reads all three detail texts at once through
    // LoadDetails.
    switch (Column) {
    case 1:
        return GetSizeText();
    case 2:
        return GetTypeText();
    case 3:
        return GetModifiedText();
    default:
        return {};
    }
}
