// WriteFileAtomically and ReplaceFile over a temporary file, fsync and rename.
#include "platform/system/atomic_file.h"

#include "platform/system/name_encoding.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

// Loops over short writes and retries on EINTR; returns 0, or the errno of the write that failed.
static int WriteAll(int fd, const QByteArray& Data)
{
    const char* p = Data.constData();
    qsizetype left = Data.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, p, size_t(left));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        p += n;
        left -= n;
    }
    return 0;
}

// Gives the new file fd the owner and group of Target, unless it has them already.
static int TakeOwner(int fd, const QByteArray& Target)
{
    struct stat old;
    struct stat created;
    // Target must exist: a missing file fails with stat's errno.
    if (::stat(Target.constData(), &old) != 0 || ::fstat(fd, &created) != 0)
        return errno;
    if (old.st_uid == created.st_uid && old.st_gid == created.st_gid)
        return 0;
    return ::fchown(fd, old.st_uid, old.st_gid) == 0 ? 0 : errno;
}

int ReplaceFile(const QByteArray& Target, const QByteArray& Data, unsigned Mode, bool KeepOwner)
{
    // mkostemp replaces the six X characters with a unique suffix in Target's own folder, so the
    // rename never crosses file systems.
    QByteArray temp = Target + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The owner first: a change of owner clears the set-user and set-group bits.
    int error = KeepOwner ? TakeOwner(fd, Target) : 0;
    if (error == 0 && ::fchmod(fd, mode_t(Mode)) != 0)
        error = errno;
    if (error == 0)
        error = WriteAll(fd, Data);
    // Flushed before the rename, so Target never names content that is not yet on the disk.
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    // A close error counts only when no earlier step failed.
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temp.constData(), Target.constData()) != 0)
        error = errno;
    // After any failure the temporary file is removed and Target is left as it was.
    if (error != 0) {
        ::unlink(temp.constData());
        return error;
    }
    // The folder is flushed so the rename itself persists. A failure to open or flush it is
    // ignored and 0 is still returned.
    const int dir = ::open(FolderPartOf(Target).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        ::fsync(dir);
        ::close(dir);
    }
    return 0;
}

int WriteFileAtomically(const QString& FileName, const QByteArray& Data)
{
    return ReplaceFile(EncodeName(FileName), Data, 0600);
}

QByteArray FolderPartOf(const QByteArray& Path)
{
    const qsizetype slash = Path.lastIndexOf('/');
    // "dir/name" gives "dir", "/name" gives "/" and "name" gives ".".
    return slash < 0 ? QByteArray(".") : slash == 0 ? QByteArray("/") : Path.left(slash);
}
