// MemoryStream and reading a whole stream.
#include "platform/ole/stream.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace win {

namespace {

// Bytes moved per call when copying or reading a stream through.
constexpr qint64 ChunkSize = 0x10000;

} // namespace

// Answers only IUnknown and IStream. A subclass that wants more answers its own IID first, as
// MarshalStream does.
HRESULT StreamBase::QueryInterface(const IID& riid, void** ppv)
{
    return FindInterface(this, riid, ppv,
                         {{IID_IUnknown, static_cast<IUnknown*>(this)}, {IID_IStream, static_cast<IStream*>(this)}});
}

HRESULT StreamBase::Commit(DWORD)
{
    return S_OK;
}

HRESULT StreamBase::Revert()
{
    return S_OK;
}

HRESULT StreamBase::LockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

HRESULT StreamBase::UnlockRegion(ULARGE_INTEGER, ULARGE_INTEGER, DWORD)
{
    return STG_E_INVALIDFUNCTION;
}

// The flag is ignored and no name is ever filled in, so pwcsName stays null. A null pstatstg gives
// STG_E_INVALIDFUNCTION.
HRESULT StreamBase::Stat(STATSTG* pstatstg, DWORD)
{
    return ComGuard([&] {
        if (!pstatstg)
            return STG_E_INVALIDFUNCTION;
        *pstatstg = STATSTG{};
        pstatstg->type = STGTY_STREAM;
        pstatstg->cbSize = StreamSize();
        return S_OK;
    });
}

MemoryStream::MemoryStream(QByteArray Bytes) : bytes_(std::move(Bytes)) {}

QByteArray MemoryStream::Bytes() const
{
    // The copy is taken under the lock, so it is one consistent snapshot even while another thread
    // writes.
    std::lock_guard lock(mutex_);
    return bytes_;
}

ULARGE_INTEGER MemoryStream::StreamSize()
{
    std::lock_guard lock(mutex_);
    return ULARGE_INTEGER(bytes_.size());
}

HRESULT MemoryStream::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    return ComGuard([&] {
        // A null buffer is accepted only for a zero-byte request.
        if (!pv && cb > 0)
            return STG_E_INVALIDFUNCTION;
        std::lock_guard lock(mutex_);
        // After a Seek the position may lie past the end, so available is clamped to zero instead
        // of going negative.
        const qint64 available = std::max<qint64>(0, bytes_.size() - position_);
        const qint64 count = std::min<qint64>(cb, available);
        if (count > 0)
            std::memcpy(pv, bytes_.constData() + position_, std::size_t(count));
        position_ += count;
        if (pcbRead)
            *pcbRead = ULONG(count);
        // A short read is S_FALSE, not an error: with 10 bytes left and cb 16, it copies 10, moves
        // the position by 10 and returns S_FALSE.
        return count == qint64(cb) ? S_OK : S_FALSE;
    });
}

HRESULT MemoryStream::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    return ComGuard([&] {
        if (!pv && cb > 0)
            return STG_E_INVALIDFUNCTION;
        std::lock_guard lock(mutex_);
        // Keeps the addition below from overflowing qint64.
        if (position_ > INT64_MAX - qint64(cb))
            return STG_E_MEDIUMFULL;
        const qint64 end = position_ + qint64(cb);
        // Writing past the end grows the array and zero-fills any gap: size 4, position 8 and 2
        // bytes give size 10, with bytes 4 to 7 zero.
        if (end > bytes_.size())
            bytes_.resize(end, '\0');
        if (cb > 0)
            std::memcpy(bytes_.data() + position_, pv, cb);
        position_ = end;
        if (pcbWritten)
            *pcbWritten = cb;
        return S_OK;
    });
}

HRESULT MemoryStream::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    return ComGuard([&] {
        std::lock_guard lock(mutex_);
        qint64 base = 0;
        switch (dwOrigin) {
        case STREAM_SEEK_SET: base = 0; break;
        case STREAM_SEEK_CUR: base = position_; break;
        case STREAM_SEEK_END: base = bytes_.size(); break;
        default: return STG_E_INVALIDFUNCTION;
        }
        // Refuses a move before the start or one that would overflow. A position past the end is
        // allowed, and reads there return nothing.
        if ((dlibMove < 0 && -dlibMove > base) || (dlibMove > 0 && dlibMove > INT64_MAX - base))
            return STG_E_INVALIDFUNCTION;
        // With size 100, STREAM_SEEK_END and -10 set the position to 90.
        position_ = base + dlibMove;
        if (plibNewPosition)
            *plibNewPosition = ULARGE_INTEGER(position_);
        return S_OK;
    });
}

HRESULT MemoryStream::SetSize(ULARGE_INTEGER libNewSize)
{
    return ComGuard([&] {
        // The position is not changed, so after shrinking it may lie past the end.
        if (libNewSize > ULARGE_INTEGER(INT64_MAX))
            return STG_E_MEDIUMFULL;
        std::lock_guard lock(mutex_);
        // Growing pads with zeros; shrinking drops the tail.
        bytes_.resize(qint64(libNewSize), '\0');
        return S_OK;
    });
}

HRESULT MemoryStream::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead, ULARGE_INTEGER* pcbWritten)
{
    return ComGuard([&] {
        if (!pstm)
            return STG_E_INVALIDFUNCTION;
        ULARGE_INTEGER read = 0;
        ULARGE_INTEGER written = 0;
        HRESULT result = S_OK;
        // Copies at most ChunkSize bytes per pass. The lock is held only while each chunk is cut,
        // never during pstm->Write.
        while (read < cb) {
            QByteArray chunk;
            {
                std::lock_guard lock(mutex_);
                const qint64 available = std::max<qint64>(0, bytes_.size() - position_);
                const qint64 count = qint64(std::min<ULARGE_INTEGER>({cb - read, ULARGE_INTEGER(available),
                                                                      ULARGE_INTEGER(ChunkSize)}));
                chunk = bytes_.mid(position_, count);
                position_ += count;
            }
            // Stops at the end of the bytes, even if cb asks for more.
            if (chunk.isEmpty())
                break;
            // Counts bytes taken from this stream even when the target writes fewer; the position
            // has already moved past them.
            read += ULARGE_INTEGER(chunk.size());
            ULONG done = 0;
            result = pstm->Write(chunk.constData(), ULONG(chunk.size()), &done);
            written += done;
            // On failure the loop stops, reports the counts so far and returns the target's error.
            if (FAILED(result))
                break;
        }
        if (pcbRead)
            *pcbRead = read;
        if (pcbWritten)
            *pcbWritten = written;
        return result;
    });
}

// The clone is a copy of the bytes, at the same position.
HRESULT MemoryStream::Clone(IStream** ppstm)
{
    return ComGuard([&] {
        if (!ppstm)
            return STG_E_INVALIDFUNCTION;
        std::lock_guard lock(mutex_);
        // The clone has its own mutex and position, so later writes to either stream leave the
        // other unchanged.
        auto* clone = new MemoryStream(bytes_);
        clone->position_ = position_;
        *ppstm = clone;
        return S_OK;
    });
}

std::optional<QByteArray> ReadWholeStream(IStream* Stream, qint64 Limit)
{
    // Rewinds first, so the bytes start at offset 0 whatever the current position.
    if (!Stream || FAILED(Stream->Seek(0, STREAM_SEEK_SET, nullptr)))
        return std::nullopt;
    QByteArray bytes;
    QByteArray chunk(ChunkSize, '\0');
    for (;;) {
        ULONG count = 0;
        const HRESULT hr = Stream->Read(chunk.data(), ULONG(chunk.size()), &count);
        // A count larger than the buffer is treated as failure.
        if (FAILED(hr) || count > ULONG(chunk.size()))
            return std::nullopt;
        // Only a read of zero bytes ends the loop; a short S_FALSE read that still carries data
        // keeps it going.
        if (count == 0)
            return bytes;
        // The limit is checked before appending: with Limit 100, 80 bytes held and 30 more read,
        // the result is nullopt.
        if (bytes.size() + qint64(count) > Limit)
            return std::nullopt;
        bytes.append(chunk.constData(), count);
    }
}

} // namespace win
