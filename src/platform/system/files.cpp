// Files and folders over stat, mkdir and unlink on the encoded names.
#include "platform/system/files.h"

#include "platform/system/name_encoding.h"

#include <QStringList>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Refuses an empty name before asking the system, and follows symbolic links, so a link that leads
// nowhere counts as absent.
bool Stat(const QString& name, struct stat& st)
{
    return !name.isEmpty() && ::stat(EncodeName(name).constData(), &st) == 0;
}

QString WorkingFolder()
{
    // Starts with 4096 bytes; getcwd fails with ERANGE while the path does not fit, and each retry
    // doubles the buffer (8192, 16384 ...). Any other error, such as a working folder that was
    // removed, gives "".
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return DecodeName(QByteArray(buffer.data()));
}

} // namespace

// Devices, pipes and sockets count as files here, since only folders are excluded.
bool FileExists(const QString& FileName)
{
    struct stat st;
    return Stat(FileName, st) && !S_ISDIR(st.st_mode);
}

bool DirectoryExists(const QString& Directory)
{
    struct stat st;
    return Stat(Directory, st) && S_ISDIR(st.st_mode);
}

bool CreateDir(const QString& Dir)
{
    if (Dir.isEmpty()) {
        // Sets errno itself, so a caller reads an empty name the same way as a failure of mkdir.
        errno = ENOENT;
        return false;
    }
    // The new folder gets 0777 less the umask.
    return ::mkdir(EncodeName(Dir).constData(), 0777) == 0;
}

bool DeleteFile(const QString& FileName)
{
    return !FileName.isEmpty() && ::unlink(EncodeName(FileName).constData()) == 0;
}

std::int64_t FileSizeOf(const QString& FileName)
{
    struct stat st;
    if (!Stat(FileName, st))
        return -1;
    // Reports the size of what a link leads to, because Stat follows links.
    return S_ISDIR(st.st_mode) ? 0 : std::int64_t(st.st_size);
}

QString ExpandFileName(const QString& FileName)
{
    if (FileName.isEmpty())
        return {};
    QString path = FileName;
    if (!path.startsWith(u'/')) {
        const QString cwd = WorkingFolder();
        // When the working folder cannot be read, the relative name is returned unchanged rather
        // than guessed.
        if (cwd.isEmpty())
            return FileName;
        path = cwd + u'/' + path;
    }
    QStringList parts;
    // Works on the text alone, with no look at the disk. With working folder "/home/a",
    // "b/../c/./d/" becomes "/home/a/b/../c/./d/", then the parts home, a, c, d, and
    // "/home/a/c/d/". A ".." that follows a link still removes the link's part.
    for (const QString& part : path.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            // A ".." at the root stays at the root: "/../x" gives "/x".
            if (!parts.isEmpty())
                parts.removeLast();
            continue;
        }
        parts.append(part);
    }
    QString result = u'/' + parts.join(u'/');
    // The check on parts keeps "/" from becoming "//".
    if (FileName.endsWith(u'/') && !parts.isEmpty())
        result += u'/';
    return result;
}

QString CanonicalPath(const QString& Path)
{
    if (Path.isEmpty())
        return {};
    // With a null buffer realpath allocates the result, which is freed once it has been decoded.
    char* real = ::realpath(EncodeName(Path).constData(), nullptr);
    if (!real)
        return {};
    const QString result = DecodeName(QByteArray(real));
    ::free(real);
    return result;
}

bool IsSymbolicLink(const QString& Path)
{
    struct stat st;
    return ::lstat(EncodeName(Path).constData(), &st) == 0 && S_ISLNK(st.st_mode);
}

bool EntryExists(const QString& Path)
{
    struct stat st;
    return !Path.isEmpty() && ::lstat(EncodeName(Path).constData(), &st) == 0;
}

bool ReadEntryDetails(const QString& Path, TEntryDetails& Details)
{
    // Details is reset first, so a false return leaves only defaults.
    Details = TEntryDetails();
    if (Path.isEmpty())
        return false;
    const QByteArray path = EncodeName(Path);
    struct statx st;
    constexpr unsigned wanted = STATX_TYPE | STATX_SIZE | STATX_MTIME | STATX_BTIME;
    // The first call describes what a link leads to. The second, which does not follow links, runs
    // only when the first fails, so a link that leads nowhere is described as itself.
    if (::statx(AT_FDCWD, path.constData(), 0, wanted, &st) != 0 &&
        ::statx(AT_FDCWD, path.constData(), AT_SYMLINK_NOFOLLOW, wanted, &st) != 0)
        return false;
    const auto milliseconds = [](const struct statx_timestamp& Time) {
        // Example: 2 s and 345678901 ns give 2000 + 345 = 2345 ms.
        return std::int64_t(Time.tv_sec) * 1000 + Time.tv_nsec / 1000000;
    };
    Details.IsFolder = S_ISDIR(st.stx_mode);
    Details.Size = Details.IsFolder ? 0 : std::int64_t(st.stx_size);
    Details.ModifiedMs = milliseconds(st.stx_mtime);
    // A file system that keeps no birth time leaves STATX_BTIME out of the mask, and BornMs then
    // stays 0.
    if (st.stx_mask & STATX_BTIME)
        Details.BornMs = milliseconds(st.stx_btime);
    return true;
}

namespace {

// Installed by SetRenameHooks and read on each RenameToNewName.
TRenameHooks Hooks;

// Renames without the kernel's no-replace flag: a file (anything but a folder) gets its new name
// as a second hard link, which never replaces, and then loses the old one; a folder is renamed
// once the name was found free (a folder appearing in between cannot be told apart here).
bool RenameWithoutNoReplaceFlag(const QByteArray& From, const QByteArray& To)
{
    struct stat st;
    if (::lstat(From.constData(), &st) != 0)
        return false;
    if (!S_ISDIR(st.st_mode)) {
        // link fails with EEXIST when To exists, so it never replaces anything.
        if (::link(From.constData(), To.constData()) != 0)
            return false;
        if (::unlink(From.constData()) == 0)
            return true;
        // The second unlink may change errno, so the unlink failure's own error is saved and
        // restored after the new link is taken back.
        const int error = errno;
        ::unlink(To.constData());
        errno = error;
        return false;
    }
    // Folders cannot take a hard link, so a folder only gets this check before its rename.
    if (::lstat(To.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(From.constData(), To.constData()) == 0;
}

} // namespace

bool RenameToNewName(const QString& From, const QString& To)
{
    const QByteArray from = EncodeName(From);
    const QByteArray to = EncodeName(To);
    struct stat st;
    // Uses lstat, so even a link that leads nowhere at To counts as taken. This runs before the
    // hook, which lets a test create To in the window between this check and the rename.
    if (::lstat(to.constData(), &st) == 0) {
        errno = EEXIST;
        return false;
    }
    if (Hooks.BeforeRename)
        Hooks.BeforeRename(To);
    if (!Hooks.RefuseNoReplaceFlag) {
        if (::renameat2(AT_FDCWD, from.constData(), AT_FDCWD, to.constData(), RENAME_NOREPLACE) == 0)
            return true;
        // EINVAL or ENOSYS means the file system or kernel lacks the no-replace flag, so the
        // fallback runs. Any other error, EEXIST included, is returned as it is.
        if (errno != EINVAL && errno != ENOSYS)
            return false;
    }
    return RenameWithoutNoReplaceFlag(from, to);
}

TRenameHooks SetRenameHooks(TRenameHooks Hooks_)
{
    // The old hooks are handed back, so a test can restore them afterwards.
    return std::exchange(Hooks, std::move(Hooks_));
}
