// RemoveTree, CopyTree, MoveTree and the entry queries, over the POSIX calls relative to open
// folders so that no symbolic link below the named entry is ever followed.
#include "platform/shellapi/file_tree.h"

#include "platform/shellapi/file_entries.h"
#include "platform/system/files.h"
#include "platform/system/name_encoding.h"

#include <QStringList>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <dirent.h>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// An open file descriptor, closed when it goes.
class TFd {
public:
    // Holds -1 when empty; Valid and the destructor treat any negative value as no descriptor.
    explicit TFd(int Fd = -1) : fd_(Fd) {}
    // The moved-from object is left holding -1, so only one owner ever closes the descriptor.
    TFd(TFd&& Other) noexcept : fd_(std::exchange(Other.fd_, -1)) {}
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    ~TFd()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    int Get() const { return fd_; }
    bool Valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// The names in an open folder, read whole before anything in it changes. The descriptor stays open.
int ReadNames(int DirFd, std::vector<QByteArray>& Names)
{
    // fdopendir takes over the descriptor it is given and closedir closes it, so a duplicate is
    // handed over and DirFd stays open for the caller. The duplicate shares DirFd's read position,
    // so the listing is rewound before reading.
    const int copy = ::dup(DirFd);
    if (copy < 0)
        return errno;
    DIR* dir = ::fdopendir(copy);
    if (!dir) {
        const int error = errno;
        ::close(copy);
        return error;
    }
    ::rewinddir(dir);
    // readdir returns null both at the end of the folder and on failure; errno cleared here is
    // still 0 afterwards only at a clean end.
    errno = 0;
    while (const dirent* entry = ::readdir(dir)) {
        // "." and ".." are skipped.
        if (!win::IsDotName(entry->d_name))
            Names.emplace_back(entry->d_name);
    }
    const int error = errno;
    ::closedir(dir);
    // Sorted so each walk visits names in byte order, whatever order the file system returns them
    // in.
    std::sort(Names.begin(), Names.end());
    return error;
}

// Opens the folder Name in DirFd. O_NOFOLLOW: an entry that was swapped for a link after it was
// looked at fails instead of being entered.
TFd OpenFolderAt(int DirFd, const char* Name)
{
    // O_DIRECTORY makes a plain file fail too; a failed open gives an invalid TFd and leaves errno
    // for the caller to return.
    return TFd(::openat(DirFd, Name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
}

// Runs Visit on each name in the open folder (all read first); returns the first error.
int ForEachName(int DirFd, const std::function<int(const char* Name)>& Visit)
{
    std::vector<QByteArray> names;
    // The whole list is read before any Visit runs, so entries removed or created by the visits
    // cannot disturb the listing; the walk stops at the first nonzero result.
    if (const int error = ReadNames(DirFd, names))
        return error;
    for (const QByteArray& name : names) {
        if (const int error = Visit(name.constData()))
            return error;
    }
    return 0;
}

// Removes Name in DirFd and returns 0 or an errno value: a link or other non-folder is unlinked
// itself, and a folder is emptied depth first through its open descriptor, then removed.
int RemoveAt(int DirFd, const char* Name)
{
    struct stat st;
    // AT_SYMLINK_NOFOLLOW makes a link to a folder count as a non-folder here, so only the link
    // goes.
    if (::fstatat(DirFd, Name, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (!S_ISDIR(st.st_mode))
        return ::unlinkat(DirFd, Name, 0) == 0 ? 0 : errno;
    {
        // This descriptor is closed when the inner block ends, before the emptied folder is
        // removed.
        const TFd dir = OpenFolderAt(DirFd, Name);
        if (!dir.Valid())
            return errno;
        if (const int error =
                ForEachName(dir.Get(), [&](const char* Entry) { return RemoveAt(dir.Get(), Entry); }))
            return error;
    }
    return ::unlinkat(DirFd, Name, AT_REMOVEDIR) == 0 ? 0 : errno;
}

// Copies until read reports the end; both calls retry on EINTR, and a short write goes on where it
// stopped: with 65536 bytes read and 40000 written, the next write starts at byte 40000 with
// 25536.
int CopyFileData(int From, int To)
{
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(From, buffer, sizeof buffer);
        if (got == 0)
            return 0;
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        for (ssize_t done = 0; done < got;) {
            const ssize_t put = ::write(To, buffer + done, size_t(got - done));
            if (put < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            done += put;
        }
    }
}

// Mode and times of the source onto the finished copy.
int KeepAttributes(int To, const struct stat& St)
{
    // futimens takes the access time first and the modification time second.
    const timespec times[2] = {St.st_atim, St.st_mtim};
    // The mask keeps the permission, set-user-ID, set-group-ID and sticky bits and drops the type
    // bits.
    if (::fchmod(To, St.st_mode & 07777) != 0 || ::futimens(To, times) != 0)
        return errno;
    return 0;
}

// Copies FromName in FromDir to the new name ToName in ToDir and returns 0 or an errno value.
// Links are copied as links, folders recursively and regular files by content.
int CopyAt(int FromDir, const char* FromName, int ToDir, const char* ToName)
{
    struct stat st;
    if (::fstatat(FromDir, FromName, &st, AT_SYMLINK_NOFOLLOW) != 0)
        return errno;
    if (S_ISLNK(st.st_mode)) {
        // A link's st_size is the length of its target; one byte more leaves room for the
        // terminator readlinkat does not write. PATH_MAX is used when st_size is not positive.
        std::vector<char> target(size_t(st.st_size > 0 ? st.st_size : PATH_MAX) + 1);
        const ssize_t length = ::readlinkat(FromDir, FromName, target.data(), target.size() - 1);
        if (length < 0)
            return errno;
        target[size_t(length)] = 0;
        return ::symlinkat(target.data(), ToDir, ToName) == 0 ? 0 : errno;
    }
    if (S_ISDIR(st.st_mode)) {
        const TFd from = OpenFolderAt(FromDir, FromName);
        if (!from.Valid())
            return errno;
        // Made 0700 so the copy can be filled whatever the source's mode. The source's mode and
        // times go on only after every entry is in, because adding entries would change the times
        // and a read-only mode would block them.
        if (::mkdirat(ToDir, ToName, 0700) != 0)
            return errno;
        const TFd to = OpenFolderAt(ToDir, ToName);
        if (!to.Valid())
            return errno;
        const int error = ForEachName(
            from.Get(), [&](const char* Entry) { return CopyAt(from.Get(), Entry, to.Get(), Entry); });
        // A folder that fails part way stays at the target, partly filled.
        return error ? error : KeepAttributes(to.Get(), st);
    }
    if (!S_ISREG(st.st_mode))
        return ENOTSUP; // devices, pipes and sockets are not copied
    TFd from(::openat(FromDir, FromName, O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (!from.Valid())
        return errno;
    // O_EXCL fails with EEXIST on a name that exists instead of writing into it; 0600 holds until
    // KeepAttributes sets the source's mode.
    TFd to(::openat(ToDir, ToName, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!to.Valid())
        return errno;
    int error = CopyFileData(from.Get(), to.Get());
    if (!error)
        error = KeepAttributes(to.Get(), st);
    // A failed file copy leaves no partial file behind.
    if (error)
        ::unlinkat(ToDir, ToName, 0);
    return error;
}

} // namespace

int RemoveTree(const QString& Path)
{
    // AT_FDCWD resolves a relative Path against the working folder; a named entry that is a link
    // is removed as a link.
    return RemoveAt(AT_FDCWD, EncodeName(Path).constData());
}

int CopyTree(const QString& Source, const QString& Target)
{
    return CopyAt(AT_FDCWD, EncodeName(Source).constData(), AT_FDCWD, EncodeName(Target).constData());
}

int MoveTree(const QString& Source, const QString& Target)
{
    // A rename is tried first; a failure other than EXDEV (a move across file systems) is final.
    if (RenameToNewName(Source, Target))
        return 0;
    if (errno != EXDEV)
        return errno;
    // A copy that failed part of the way goes again: the source is still whole.
    if (const int error = CopyTree(Source, Target)) {
        // On EEXIST the name was already taken, so whatever lies at Target is left alone; any
        // other failure removes the partial copy.
        if (error != EEXIST)
            RemoveTree(Target);
        return error;
    }
    // The source is removed only after the whole copy has succeeded.
    return RemoveTree(Source);
}

// Copies Source under a spare name beside Target and renames that over Target, so Target is
// replaced in one step.
int ReplaceEntry(const QString& Source, const QString& Target, bool Move)
{
    const QByteArray source = EncodeName(Source);
    const QByteArray target = EncodeName(Target);
    // On one file system a move replaces the target in one step.
    if (Move && ::rename(source.constData(), target.constData()) == 0)
        return 0;
    // Without Move no rename was tried, so errno is not consulted.
    if (Move && errno != EXDEV)
        return errno;
    // The folder part keeps its slash: "/a/b/c" gives "/a/b/". A Target with no slash gives an
    // empty part, and the spare name lies in the working folder.
    const QString folder = Target.left(Target.lastIndexOf(QLatin1Char('/')) + 1);
    QByteArray copy;
    int error = EEXIST;
    // The names .~replace1 to .~replace100 are tried while each is taken; any other error ends the
    // search.
    for (int n = 1; error == EEXIST && n <= 100; ++n) {
        copy = EncodeName(folder + QStringLiteral(".~replace%1").arg(n));
        error = CopyAt(AT_FDCWD, source.constData(), AT_FDCWD, copy.constData());
    }
    if (error)
        return error;
    if (::rename(copy.constData(), target.constData()) != 0) {
        error = errno;
        ::unlink(copy.constData());
        return error;
    }
    return Move ? RemoveTree(Source) : 0;
}

TEntryKind EntryKind(const QString& Path)
{
    struct stat st;
    // lstat: a link to a folder counts as Other, and any failure as Missing.
    if (::lstat(EncodeName(Path).constData(), &st) != 0)
        return TEntryKind::Missing;
    return S_ISDIR(st.st_mode) ? TEntryKind::Folder : TEntryKind::Other;
}

bool SameEntry(const QString& A, const QString& B)
{
    struct stat a, b;
    // Equal device and inode numbers mean one entry under both paths, with links compared as
    // links. False when either lstat fails.
    return ::lstat(EncodeName(A).constData(), &a) == 0 && ::lstat(EncodeName(B).constData(), &b) == 0 &&
           a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

bool IsWithinFolder(const QString& Path, const QString& Folder)
{
    // realpath resolves links, "." and ".."; when either entry does not exist, the result is
    // false.
    char* folder = ::realpath(EncodeName(Folder).constData(), nullptr);
    char* path = ::realpath(EncodeName(Path).constData(), nullptr);
    bool inside = false;
    if (folder && path) {
        // The trailing slash keeps a sibling with a longer name out: Folder "/a/b" gives base
        // "/a/b/", so "/a/bc" is not inside. A Folder of "/" already ends with the slash.
        const QByteArray base = QByteArray(folder) + (QByteArray(folder).endsWith('/') ? "" : "/");
        // The folder itself counts as within.
        inside = QByteArray(path) == QByteArray(folder) || QByteArray(path).startsWith(base);
    }
    std::free(folder);
    std::free(path);
    return inside;
}

int FolderEntries(const QString& Folder, bool FoldersToo, QStringList& Names)
{
    // Unlike the walks above, this folder is opened even through a link.
    TFd dir(::open(EncodeName(Folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.Valid())
        return errno;
    return ForEachName(dir.Get(), [&](const char* Entry) {
        struct stat st;
        // A link to a folder, or an entry that cannot be examined, counts as a non-folder and is
        // listed even when FoldersToo is false.
        const bool folder = ::fstatat(dir.Get(), Entry, &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode);
        if (FoldersToo || !folder)
            Names += DecodeName(Entry);
        return 0;
    });
}
