// Reading folders and entries with the POSIX calls on the names' bytes.
#include "platform/shellapi/file_entries.h"

#include "platform/shellapi/volumes.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <cstring>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <memory>
#include <thread>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

// How many entries HasSubfolder looks at before it answers "may have" unread.
constexpr int SubfolderProbeLimit = 1000;

// A folder is read on one more thread for each such number of entries, up to one per processor.
constexpr std::size_t EntriesPerThread = 4096;

// A name in the block of a folder's names, and where its entry's item goes (-1: nowhere).
struct TNameSpan {
    std::size_t Offset;
    std::size_t Length;
    qsizetype ItemAt;
};

std::int64_t Nanoseconds(const struct timespec& Time)
{
    return std::int64_t(Time.tv_sec) * 1000000000 + Time.tv_nsec;
}

// The entry Name read relative to the open folder DirFd (Entry.Name is Name).
int ReadEntryAt(int DirFd, const char* Name, QByteArrayView NameBytes, win::TEntryView& Entry)
{
    struct stat own;
    if (::fstatat(DirFd, Name, &own, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    struct stat target = own;
    const bool link = S_ISLNK(own.st_mode);
    if (link && ::fstatat(DirFd, Name, &target, 0) != 0)
        target = own; // leads nowhere: the link itself, as a file
    const bool folder = S_ISDIR(target.st_mode);
    Entry = win::TEntryView();
    Entry.Kind = folder ? win::TShellItem::ikFolder : win::TShellItem::ikFile;
    Entry.Name = NameBytes;
    if (NameBytes.startsWith('.'))
        Entry.Flags |= win::ifHidden;
    if (link || (!folder && win::IsDesktopEntryName(NameBytes)))
        Entry.Flags |= win::ifLink;
    if (!(target.st_mode & S_IWUSR))
        Entry.Flags |= win::ifReadOnly;
    if (S_ISREG(target.st_mode) && (target.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)))
        Entry.Flags |= win::ifExecutable;
    Entry.Size = folder ? 0 : std::uint64_t(std::max<off_t>(target.st_size, 0));
    Entry.ModifiedNs = Nanoseconds(target.st_mtim);
    return 0;
}

struct TDirCloser {
    void operator()(DIR* Dir) const { ::closedir(Dir); }
};
using TDir = std::unique_ptr<DIR, TDirCloser>;

TDir OpenFolder(const QByteArray& Folder)
{
    return TDir(::opendir(Folder.constData()));
}

} // namespace

QByteArray win::ChildPath(const QByteArray& Folder, const QByteArray& Name)
{
    return Folder.endsWith('/') ? Folder + Name : Folder + '/' + Name;
}

QString win::FolderOfEntry(const QString& Path)
{
    const qsizetype slash = Path.lastIndexOf(QLatin1Char('/'));
    return slash <= 0 ? QStringLiteral("/") : Path.left(slash);
}

bool win::IsDotName(const char* Name)
{
    return Name[0] == '.' && (Name[1] == 0 || (Name[1] == '.' && Name[2] == 0));
}

QString win::NameOfEntry(const QString& Path)

{
    return Path.mid(Path.lastIndexOf(QLatin1Char('/')) + 1);
}

bool win::IsDesktopEntryName(QByteArrayView Name)
{
    return Name.size() > 8 && Name.endsWith(".desktop");
}

int win::ReadEntryItem(const QByteArray& Folder, const QByteArray& Name, TShellItem& Item)
{
    const int dir = ::open(Folder.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0)
        return errno;
    TEntryView entry;
    const int result = ReadEntryAt(dir, Name.constData(), Name, entry);
    ::close(dir);
    if (result == 0) {
        Item = TShellItem();
        Item.Kind = entry.Kind;
        Item.Flags = entry.Flags;
        Item.Size = entry.Size;
        Item.ModifiedNs = entry.ModifiedNs;
        Item.Name = Name;
    }
    return result;
}

int win::ReadFolderItems(const QByteArray& Folder, QByteArray& Items)
{
    TDir dir = OpenFolder(Folder);
    if (!dir)
        return errno;
    // The names side by side in one block, each ending in its NUL, found by their offsets. Fresh
    // memory is costly to touch: the block starts at about the size the folder itself takes.
    std::vector<char> names;
    if (struct stat folder; ::fstat(::dirfd(dir.get()), &folder) == 0)
        names.reserve(std::size_t(std::clamp<off_t>(folder.st_size, 0, 64 << 20)));
    std::vector<TNameSpan> spans;
    errno = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (!IsDotName(entry->d_name)) {
            const std::size_t length = std::strlen(entry->d_name);
            spans.push_back({names.size(), length, 0});
            names.insert(names.end(), entry->d_name, entry->d_name + length + 1);
        }
        errno = 0;
    }
    if (errno != 0)
        return errno;
    const auto name = [&names](const TNameSpan& Span) { return QByteArrayView(names.data() + Span.Offset, qsizetype(Span.Length)); };
    std::sort(spans.begin(), spans.end(), [&](const TNameSpan& A, const TNameSpan& B) { return name(A) < name(B); });

    // Each entry's item has its place in Items before the entries are read, so they are read in
    // parts, a large folder's on several threads (reading an entry is mostly waiting on the
    // system), each writing its items in place. An entry that vanished leaves a gap, closed after.
    const qsizetype start = Items.size();
    qsizetype end = start;
    for (TNameSpan& span : spans) {
        span.ItemAt = end;
        end += qsizetype(EntryItemBytes + span.Length);
    }
    Items.resize(end);
    std::atomic<bool> gaps = false;
    const std::size_t parts = std::clamp<std::size_t>(spans.size() / EntriesPerThread, 1,
                                                      std::size_t(std::max(1, QThread::idealThreadCount())));
    const auto readPart = [&](std::size_t Part) {
        for (std::size_t index = spans.size() * Part / parts; index < spans.size() * (Part + 1) / parts; ++index) {
            TNameSpan& span = spans[index];
            TEntryView entry;
            if (ReadEntryAt(::dirfd(dir.get()), names.data() + span.Offset, name(span), entry) == 0) {
                WriteEntryItem(reinterpret_cast<BYTE*>(Items.data() + span.ItemAt), entry);
            } else {
                span.ItemAt = -1;
                gaps = true;
            }
        }
    };
    std::vector<std::thread> helpers;
    for (std::size_t part = 1; part < parts; ++part)
        helpers.emplace_back(readPart, part);
    readPart(0);
    for (std::thread& helper : helpers)
        helper.join();
    if (gaps) {
        qsizetype kept = start;
        for (const TNameSpan& span : spans) {
            if (span.ItemAt < 0)
                continue;
            const qsizetype bytes = qsizetype(EntryItemBytes + span.Length);
            std::memmove(Items.data() + kept, Items.constData() + span.ItemAt, std::size_t(bytes));
            kept += bytes;
        }
        Items.truncate(kept);
    }
    return 0;
}

bool win::HasSubfolder(const QByteArray& Folder)
{
    const TVolume volume = VolumeHolding(Folder);
    if (volume.Kind == vkNetwork || volume.FsType.startsWith("fuse"))
        return true;
    TDir dir = OpenFolder(Folder);
    if (!dir)
        return false;
    int seen = 0;
    while (const dirent* entry = ::readdir(dir.get())) {
        if (IsDotName(entry->d_name))
            continue;
        if (++seen > SubfolderProbeLimit)
            return true;
        if (entry->d_type == DT_DIR)
            return true;
        if (entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) {
            struct stat target;
            if (::fstatat(::dirfd(dir.get()), entry->d_name, &target, 0) == 0 && S_ISDIR(target.st_mode))
                return true;
        }
    }
    return false;
}
