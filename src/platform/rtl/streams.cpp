// TStream, TFileStream and the memory streams.
#include "platform/rtl/streams.h"

#include "platform/system/error_text.h"
#include "platform/system/name_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <utility>
#include <unistd.h>

std::int64_t TStream::Size()
{
    // Found by seeking to the end and back, so it needs a seekable stream; the position is
    // restored.
    const std::int64_t position = Seek(0, soCurrent);
    const std::int64_t size = Seek(0, soEnd);
    Seek(position, soBeginning);
    return size;
}

void TStream::SetSize(std::int64_t) {}

void TStream::ReadBuffer(void* Buffer, std::int64_t Count)
{
    // Throws when fewer than Count bytes arrive; a zero Count never calls Read.
    if (Count != 0 && Read(Buffer, Count) != Count)
        throw EReadError(QStringLiteral("Stream read error"));
}

void TStream::WriteBuffer(const void* Buffer, std::int64_t Count)
{
    if (Count != 0 && Write(Buffer, Count) != Count)
        throw EWriteError(QStringLiteral("Stream write error"));
}

std::int64_t TStream::CopyFrom(TStream& Source, std::int64_t Count)
{
    // Count 0 copies the whole source from its start; any other Count copies from the source's
    // current position.
    if (Count == 0) {
        Source.SetPosition(0);
        Count = Source.Size();
    }
    constexpr std::int64_t ChunkSize = 64 * 1024;
    // One chunk of at most 64 KiB, smaller when Count is. A short read throws out of ReadBuffer
    // partway through.
    std::vector<char> chunk(std::size_t(std::min(Count, ChunkSize)));
    std::int64_t left = Count;
    while (left > 0) {
        const std::int64_t n = std::min(left, ChunkSize);
        Source.ReadBuffer(chunk.data(), n);
        WriteBuffer(chunk.data(), n);
        left -= n;
    }
    return Count;
}

// --- TFileStream ---

TFileStream::TFileStream(const QString& FileName, unsigned Mode) : fileName_(FileName)
{
    // fmCreate must be the whole Mode. Any other Mode is read by its low two bits, and the
    // remaining value gives EINVAL.
    const bool create = Mode == fmCreate;
    int flags = O_CLOEXEC;
    if (create) {
        flags |= O_RDWR | O_CREAT | O_TRUNC;
    } else {
        switch (Mode & 3) {
        case fmOpenRead: flags |= O_RDONLY; break;
        case fmOpenWrite: flags |= O_WRONLY; break;
        case fmOpenReadWrite: flags |= O_RDWR; break;
        default: flags = -1; break;
        }
    }
    int error = EINVAL;
    if (flags != -1) {
        handle_ = ::open(EncodeName(FileName).constData(), flags, 0666);
        // errno is kept at once, before fstat can change it; 0666 is further reduced by the umask.
        error = errno;
        struct stat st;
        if (handle_ >= 0 && ::fstat(handle_, &st) == 0) {
            // A directory may open read-only, so it is refused here with EISDIR.
            if (S_ISDIR(st.st_mode)) {
                ::close(handle_);
                handle_ = -1;
                error = EISDIR;
            }
            // Only regular files get the buffer; pipes and devices go straight to read and write.
            buffered_ = S_ISREG(st.st_mode);
        }
    }
    if (handle_ < 0) {
        const QString text = QStringLiteral("Cannot %1 file \"%2\". %3")
                                 .arg(create ? QStringLiteral("create") : QStringLiteral("open"), FileName,
                                      SysErrorMessage(error));
        if (create)
            throw EFCreateError(text);
        throw EFOpenError(text);
    }
    canRead_ = (flags & O_ACCMODE) != O_WRONLY;
    canWrite_ = (flags & O_ACCMODE) != O_RDONLY;
}

TFileStream::~TFileStream()
{
    // Bytes still buffered are written out. A failure here is only recorded in writeError_, so a
    // caller that must know calls FlushBuffer first.
    WriteOut();
    ::close(handle_);
}

namespace {

// Repeats a read or write of the bytes not moved yet until all Count have moved, the file ends or
// the system refuses; returns how many moved. After a refusal errno tells why.
template <class Transfer> std::int64_t Repeat(std::int64_t Count, Transfer transfer)
{
    std::int64_t done = 0;
    while (done < Count) {
        const ssize_t n = transfer(done);
        // An interrupted call is retried; 0 (end of file) or an error stops the loop with what has
        // moved so far.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            break;
        done += n;
    }
    return done;
}

} // namespace

std::int64_t TFileStream::ReadFile(char* Buffer, std::int64_t Count)
{
    const std::int64_t n =
        Repeat(Count, [&](std::int64_t done) { return ::read(handle_, Buffer + done, std::size_t(Count - done)); });
    // fileOffset_ follows the descriptor's offset, so SeekFile can skip lseek.
    fileOffset_ += n;
    return n;
}

std::int64_t TFileStream::WriteFile(const char* Buffer, std::int64_t Count)
{
    // errno is cleared so that a write returning 0 without an error still reports EIO.
    errno = 0;
    const std::int64_t n = Repeat(
        Count, [&](std::int64_t done) { return ::write(handle_, Buffer + done, std::size_t(Count - done)); });
    fileOffset_ += n;
    if (n < Count && errno == 0)
        errno = EIO;
    return n;
}

bool TFileStream::SeekFile(std::int64_t Offset)
{
    if (fileOffset_ == Offset)
        return true;
    // On failure lseek gives -1, which matches no later Offset, so the next call seeks again.
    fileOffset_ = ::lseek(handle_, off_t(Offset), SEEK_SET);
    return fileOffset_ == Offset;
}

bool TFileStream::WriteOut()
{
    if (use_ != buWriting)
        return true;
    // The buffer is emptied before writing, so a failed batch is not tried again. The error stays
    // in writeError_, which stops later writes and makes FlushBuffer throw.
    use_ = buNone;
    const std::int64_t length = bufferLength_;
    bufferLength_ = 0;
    if (length == 0)
        return true;
    if (!SeekFile(bufferStart_) || WriteFile(buffer_.data(), length) != length) {
        writeError_ = errno != 0 ? errno : EIO;
        return false;
    }
    return true;
}

bool TFileStream::DropBuffer()
{
    const bool written = WriteOut();
    use_ = buNone;
    // Also drops a read buffer, whose bytes may be out of date.
    bufferLength_ = 0;
    return written;
}

std::int64_t TFileStream::Read(void* Buffer, std::int64_t Count)
{
    auto* out = static_cast<char*>(Buffer);
    if (!buffered_)
        return Repeat(Count,
                      [&](std::int64_t done) { return ::read(handle_, out + done, std::size_t(Count - done)); });
    // Pending writes go out first so a read sees them; if they fail, nothing is read.
    if (!canRead_ || Count <= 0 || !WriteOut())
        return 0;
    std::int64_t done = 0;
    while (done < Count) {
        const std::int64_t bufferEnd = bufferStart_ + bufferLength_;
        // Bytes already in the read buffer are copied without a system call.
        if (use_ == buReading && position_ >= bufferStart_ && position_ < bufferEnd) {
            const std::int64_t n = std::min(Count - done, bufferEnd - position_);
            std::memcpy(out + done, buffer_.data() + (position_ - bufferStart_), std::size_t(n));
            position_ += n;
            done += n;
            continue;
        }
        if (!SeekFile(position_))
            break;
        // A request of a buffer's size or more is read directly, bypassing the buffer.
        if (Count - done >= BufferSize) {
            const std::int64_t n = ReadFile(out + done, Count - done);
            position_ += n;
            done += n;
            break;
        }
        buffer_.resize(std::size_t(BufferSize));
        use_ = buReading;
        bufferStart_ = position_;
        bufferLength_ = ReadFile(buffer_.data(), BufferSize);
        if (bufferLength_ == 0)
            break;
    }
    return done;
}

std::int64_t TFileStream::Write(const void* Buffer, std::int64_t Count)
{
    const auto* in = static_cast<const char*>(Buffer);
    if (!buffered_)
        return Repeat(Count,
                      [&](std::int64_t done) { return ::write(handle_, in + done, std::size_t(Count - done)); });
    if (!canWrite_ || Count <= 0 || writeError_ != 0)
        return 0;
    // Bytes read ahead would no longer match the file after this write.
    if (use_ == buReading)
        DropBuffer();
    // The pending bytes go out before a large write, or when this write would not fit behind them.
    if (use_ == buWriting && (Count >= BufferSize || bufferLength_ + Count > BufferSize) && !WriteOut())
        return 0;
    if (Count >= BufferSize) {
        if (!SeekFile(position_))
            return 0;
        const std::int64_t n = WriteFile(in, Count);
        position_ += n;
        return n;
    }
    // A write buffer always ends at position_, because Seek writes it out when the position moves,
    // so new bytes are appended at bufferLength_.
    if (use_ != buWriting) {
        buffer_.resize(std::size_t(BufferSize));
        use_ = buWriting;
        bufferStart_ = position_;
        bufferLength_ = 0;
    }
    std::memcpy(buffer_.data() + bufferLength_, in, std::size_t(Count));
    bufferLength_ += Count;
    position_ += Count;
    return Count;
}

std::int64_t TFileStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    if (!buffered_) {
        const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
        return ::lseek(handle_, off_t(Offset), whence);
    }
    std::int64_t base = 0;
    // soEnd takes Size, which counts bytes still waiting in the buffer; a failed Size gives -1.
    if (Origin == soCurrent)
        base = position_;
    else if (Origin == soEnd && (base = Size()) < 0)
        return -1;
    // A negative result is refused and the position kept; a position past the end is allowed.
    if (base + Offset < 0)
        return -1;
    // Bytes waiting to be written belong where the position was.
    if (use_ == buWriting && base + Offset != position_)
        WriteOut();
    // No system call happens here: SeekFile moves the descriptor at the next read or write.
    position_ = base + Offset;
    return position_;
}

std::int64_t TFileStream::Size()
{
    if (!buffered_)
        return TStream::Size();
    // For example, a 100-byte file with 50 bytes buffered at position 100 reports 150.
    struct stat st;
    if (::fstat(handle_, &st) != 0)
        return -1;
    // Bytes still in the buffer may reach past the file's end.
    return use_ == buWriting ? std::max<std::int64_t>(st.st_size, position_) : std::int64_t(st.st_size);
}

void TFileStream::SetSize(std::int64_t NewSize)
{
    // Pending bytes are written before truncating, and a read buffer that may hold cut bytes is
    // dropped.
    DropBuffer();
    if (NewSize < 0 || ::ftruncate(handle_, off_t(NewSize)) != 0)
        throw EStreamError(SysErrorMessage(NewSize < 0 ? EINVAL : errno));
}

void TFileStream::FlushBuffer()
{
    WriteOut();
    // Also throws for any earlier failed write, since writeError_ is never cleared.
    if (writeError_ != 0)
        throw EWriteError(
            QStringLiteral("Cannot write file \"%1\". %2").arg(fileName_, SysErrorMessage(writeError_)));
}

// --- memory streams ---

std::int64_t TCustomMemoryStream::Read(void* Buffer, std::int64_t Count)
{
    // A position at or past the end, or a Count of 0 or less, reads nothing.
    const std::int64_t n = std::clamp<std::int64_t>(size_ - position_, 0, std::max<std::int64_t>(Count, 0));
    if (n > 0) {
        std::memcpy(Buffer, memory_ + position_, std::size_t(n));
        position_ += n;
    }
    return n;
}

std::int64_t TCustomMemoryStream::Seek(std::int64_t Offset, TSeekOrigin Origin)
{
    const std::int64_t base = Origin == soBeginning ? 0 : Origin == soCurrent ? position_ : size_;
    if (base + Offset < 0)
        return -1;
    // The position may pass the end; Read then gives 0, and TMemoryStream::Write grows the memory
    // up to it.
    position_ = base + Offset;
    return position_;
}

void TCustomMemoryStream::SaveToStream(TStream& Stream)
{
    Stream.WriteBuffer(memory_, size_);
}

void TCustomMemoryStream::SaveToFile(const QString& FileName)
{
    TFileStream file(FileName, fmCreate);
    SaveToStream(file);
    // Flushed here so that a write error throws instead of being lost in the destructor.
    file.FlushBuffer();
}

void TCustomMemoryStream::SetPointer(char* Ptr, std::int64_t Size)
{
    memory_ = Ptr;
    size_ = Size;
}

std::int64_t TMemoryStream::Write(const void* Buffer, std::int64_t Count)
{
    if (Count <= 0)
        return 0;
    const std::int64_t position = Position();
    // Memory() is read after SetSize, which may move the storage.
    if (position + Count > Size())
        SetSize(position + Count);
    std::memcpy(Memory() + position, Buffer, std::size_t(Count));
    Seek(position + Count, soBeginning);
    return Count;
}

void TMemoryStream::SetSize(std::int64_t NewSize)
{
    if (NewSize < 0)
        throw EStreamError(SysErrorMessage(EINVAL));
    const std::int64_t position = Position();
    buffer_.resize(std::size_t(NewSize));
    SetPointer(buffer_.data(), NewSize);
    // A position past the new end moves to the end.
    if (position > NewSize)
        Seek(0, soEnd);
}

void TMemoryStream::SetCapacity(std::int64_t NewCapacity)
{
    buffer_.reserve(std::size_t(std::max<std::int64_t>(NewCapacity, 0)));
    // reserve may move the bytes without changing the size, so the pointer is set again.
    SetPointer(buffer_.data(), Size());
}

TByteArrayStream::TByteArrayStream(QByteArray Bytes) : bytes_(std::move(Bytes))
{
    // Reading never writes through the pointer, and the array's bytes stay where they are.
    SetPointer(const_cast<char*>(bytes_.constData()), bytes_.size());
}

std::int64_t TByteArrayStream::Write(const void*, std::int64_t)
{
    // Always refuses, so WriteBuffer on this stream throws EWriteError.
    return 0;
}

void TMemoryStream::Clear()
{
    buffer_.clear();
    // shrink_to_fit gives the memory back, not just the size.
    buffer_.shrink_to_fit();
    SetPointer(nullptr, 0);
    Seek(0, soBeginning);
}

void TMemoryStream::LoadFromStream(TStream& Stream)
{
    // The whole source is read from its start, whatever its position; a short read throws from
    // ReadBuffer.
    Stream.SetPosition(0);
    const std::int64_t size = Stream.Size();
    SetSize(size);
    Stream.ReadBuffer(Memory(), size);
    Seek(0, soBeginning);
}

void TMemoryStream::LoadFromFile(const QString& FileName)
{
    TFileStream file(FileName, fmOpenRead | fmShareDenyWrite);
    LoadFromStream(file);
}
