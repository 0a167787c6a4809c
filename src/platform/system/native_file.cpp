// TNativeFile.
#include "platform/system/native_file.h"

#include "platform/system/name_encoding.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

void IgnoreFileSizeSignal()
{
    static std::once_flag ignored;
    // call_once sets the handler only once, even across threads. With SIGXFSZ ignored, a write
    // past the limit fails with EFBIG.
    std::call_once(ignored, [] { std::signal(SIGXFSZ, SIG_IGN); });
}

TNativeFile::~TNativeFile()
{
    if (handle_ >= 0)
        ::close(handle_);
}

// Callers pass the result of open straight in, so errno here is still the one from open.
bool TNativeFile::Opened(int Handle)
{
    if (Handle < 0) {
        error_ = errno;
        return false;
    }
    handle_ = Handle;
    error_ = 0;
    return true;
}

bool TNativeFile::OpenAt(const QString& Name, std::int64_t Offset)
{
    if (!Opened(::open(EncodeName(Name).constData(), O_WRONLY | O_CLOEXEC)))
        return false;
    if (::lseek(handle_, off_t(Offset), SEEK_SET) >= 0)
        return true;
    // A failed seek closes the new handle but keeps the seek's own error.
    error_ = errno;
    ::close(handle_);
    handle_ = -1;
    return false;
}

bool TNativeFile::CreateNew(const QString& Name)
{
    return Opened(::open(EncodeName(Name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666));
}

bool TNativeFile::OpenExisting(const QString& Name, bool Truncate, bool NoLink)
{
    const int flags = O_WRONLY | O_CLOEXEC | (Truncate ? O_TRUNC : 0) | (NoLink ? O_NOFOLLOW : 0);
    return Opened(::open(EncodeName(Name).constData(), flags));
}

bool TNativeFile::Write(const char* Data, std::int64_t Count)
{
    IgnoreFileSizeSignal();
    while (Count > 0) {
        // A write may store only part of the data, so the loop goes on from where it stopped.
        // EINTR is retried.
        const ssize_t written = ::write(handle_, Data, size_t(Count));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            // A write that stores nothing without an error is reported as ENOSPC, so Error() is
            // never 0 after a failure.
            error_ = written < 0 ? errno : ENOSPC;
            return false;
        }
        Data += written;
        Count -= written;
    }
    return true;
}

std::int64_t TNativeFile::Size() const
{
    struct stat st;
    return handle_ >= 0 && ::fstat(handle_, &st) == 0 ? std::int64_t(st.st_size) : -1;
}

bool TNativeFile::Close()
{
    if (handle_ < 0)
        return true;
    const int result = ::close(handle_);
    // The handle is dropped whatever close returns, so it is never closed twice. An EINTR counts
    // as success.
    handle_ = -1;
    if (result == 0 || errno == EINTR)
        return true;
    error_ = errno;
    return false;
}
