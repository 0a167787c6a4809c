// SaveDocumentFile: a replacement renamed over the file where that keeps it, else a write in place.
#include "platform/system/document_file.h"

#include "platform/rtl/streams.h"
#include "platform/system/atomic_file.h"
#include "platform/system/error_text.h"
#include "platform/system/local_names.h"
#include "platform/system/name_encoding.h"
#include "platform/system/native_file.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// How an in-place write left the file.
enum class TLeft { Written, Untouched, Restored, Damaged };

// The path a name leads to through any symbolic links (a relative one read from its own folder);
// 0 or the errno of the step that failed.
int FollowLinks(QByteArray& Path)
{
    struct stat st;
    for (int links = 0; ::lstat(Path.constData(), &st) == 0 && S_ISLNK(st.st_mode); ++links) {
        if (links == 40)
            return ELOOP;
        QByteArray link(qsizetype(st.st_size > 0 ? st.st_size : PATH_MAX), '\0');
        const ssize_t length = ::readlink(Path.constData(), link.data(), size_t(link.size()));
        if (length < 0)
            return errno;
        link.truncate(length);
        Path = link.startsWith('/') ? link : FolderPartOf(Path) + '/' + link;
    }
    return 0;
}

// What a file that is not a plain file is, for the message that refuses it.
QString KindOf(mode_t Mode)
{
    if (S_ISDIR(Mode))
        return QStringLiteral("a folder");
    if (S_ISFIFO(Mode))
        return QStringLiteral("a named pipe");
    if (S_ISCHR(Mode) || S_ISBLK(Mode))
        return QStringLiteral("a device");
    if (S_ISSOCK(Mode))
        return QStringLiteral("a socket");
    return QStringLiteral("not a plain file");
}

// Writes all of Data at the start of fd; Written counts the bytes that reached the file.
int WriteFromStart(int fd, const QByteArray& Data, qsizetype& Written)
{
    Written = 0;
    while (Written < Data.size()) {
        const ssize_t n = ::pwrite(fd, Data.constData() + Written, size_t(Data.size() - Written), off_t(Written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return n < 0 ? errno : ENOSPC;
        Written += n;
    }
    return 0;
}

// The whole content of fd; nothing when it cannot be read.
std::optional<QByteArray> ReadWhole(int fd, off_t Size)
{
    QByteArray data(qsizetype(Size), '\0');
    qsizetype done = 0;
    while (done < data.size()) {
        const ssize_t n = ::pread(fd, data.data() + done, size_t(data.size() - done), off_t(done));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return std::nullopt;
        done += n;
    }
    return data;
}

// Makes Data the content of fd from its start and cuts what lies beyond it, flushed to the disk;
// Touched tells whether the file changed at all.
int Overwrite(int fd, const QByteArray& Data, bool* Touched = nullptr)
{
    qsizetype written = 0;
    int error = WriteFromStart(fd, Data, written);
    if (error == 0 && (::ftruncate(fd, off_t(Data.size())) != 0 || ::fsync(fd) != 0))
        error = errno;
    if (Touched)
        *Touched = error == 0 || written > 0;
    return error;
}

// Writes Data over the plain file Path, which keeps its inode, names, owner and permissions. The
// old content is read first (when the file can be read) and written back after a failure.
int WriteInPlace(const QByteArray& Path, const QByteArray& Data, TLeft& Left)
{
    Left = TLeft::Untouched;
    IgnoreFileSizeSignal();
    int fd = ::open(Path.constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0 && errno == EACCES)
        fd = ::open(Path.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return errno;
    struct stat st;
    std::optional<QByteArray> old;
    if (::fstat(fd, &st) == 0)
        old = ReadWhole(fd, st.st_size);
    bool touched = false;
    const int error = Overwrite(fd, Data, &touched);
    if (error == 0)
        Left = TLeft::Written;
    else if (touched)
        Left = old && Overwrite(fd, *old) == 0 ? TLeft::Restored : TLeft::Damaged;
    ::close(fd);
    return error;
}

} // namespace

void SaveDocumentFile(const QString& FileName, const QByteArray& Data)
{
    const auto failed = [&FileName](int Error) {
        return EFCreateError(QStringLiteral("Cannot create file \"%1\". %2").arg(FileName, SysErrorMessage(Error)));
    };
    QByteArray target = EncodeName(FileName);
    if (const int error = FollowLinks(target))
        throw failed(error);
    struct stat st;
    if (::stat(target.constData(), &st) != 0) {
        if (errno != ENOENT)
            throw failed(errno);
        if (const int error = ReplaceFile(target, Data, NewFileMode()))
            throw failed(error);
        return;
    }
    if (!S_ISREG(st.st_mode))
        throw EFCreateError(
            QStringLiteral("Cannot save to \"%1\": it is %2, not a plain file.").arg(FileName, KindOf(st.st_mode)));
    // A file the user may not write is not replaced either: the write in place refuses it.
    if (st.st_nlink == 1 && ::faccessat(AT_FDCWD, target.constData(), W_OK, AT_EACCESS) == 0) {
        const int error = ReplaceFile(target, Data, st.st_mode & 07777, true);
        // Refused permissions (the folder, the owner, a sticky folder) or a name too long for the
        // new file beside it leave the file to be written in place.
        if (error == 0)
            return;
        if (error != EACCES && error != EPERM && error != ENAMETOOLONG)
            throw failed(error);
    }
    TLeft left = TLeft::Untouched;
    const int error = WriteInPlace(target, Data, left);
    switch (left) {
    case TLeft::Written:
        return;
    case TLeft::Untouched:
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2").arg(FileName, SysErrorMessage(error)));
    case TLeft::Restored:
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2. Its old content was written back.")
                                .arg(FileName, SysErrorMessage(error)));
    case TLeft::Damaged:
        throw EFCreateError(QStringLiteral("Cannot write file \"%1\". %2. Its old content could not be written back: "
                                           "the file is incomplete.")
                                .arg(FileName, SysErrorMessage(error)));
    }
}
