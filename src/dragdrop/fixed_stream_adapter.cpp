// The IStream over an owned stream.
#include "dragdrop/fixed_stream_adapter.h"

#include <QByteArray>
#include <algorithm>
#include <cstdint>

using namespace win;

namespace {

// The largest buffer CopyTo moves bytes through.
constexpr std::int64_t CopyBufferSize = 0x100000;

} // namespace

// The adapter owns the stream. Every method that touches it locks the same recursive mutex, so
// calls from different threads do not interleave on its position.
TFixedStreamAdapter::TFixedStreamAdapter(std::unique_ptr<TStream> Stream) : stream_(std::move(Stream)) {}

HRESULT TFixedStreamAdapter::Read(void* pv, ULONG cb, ULONG* pcbRead)
{
    return ComGuard([&] {
        // A null buffer is rejected only when bytes are asked for; a zero-byte request with null
        // reads nothing.
        if (!pv && cb > 0)
            return STG_E_INVALIDFUNCTION;
        std::lock_guard lock(mutex_);
        // A negative count from the stream is reported as 0 bytes. A short or empty read still
        // answers S_OK, which is how IStream signals the end of the stream.
        const std::int64_t count = std::max<std::int64_t>(0, stream_->Read(pv, cb));
        if (pcbRead)
            *pcbRead = ULONG(count);
        return S_OK;
    });
}

HRESULT TFixedStreamAdapter::Write(const void* pv, ULONG cb, ULONG* pcbWritten)
{
    return ComGuard([&] {
        if (!pv && cb > 0)
            return STG_E_INVALIDFUNCTION;
        std::lock_guard lock(mutex_);
        const std::int64_t count = std::max<std::int64_t>(0, stream_->Write(pv, cb));
        if (pcbWritten)
            *pcbWritten = ULONG(count);
        // A partial write stores the count actually written and answers STG_E_MEDIUMFULL.
        return count == std::int64_t(cb) ? S_OK : STG_E_MEDIUMFULL;
    });
}

HRESULT TFixedStreamAdapter::Seek(LARGE_INTEGER dlibMove, DWORD dwOrigin, ULARGE_INTEGER* plibNewPosition)
{
    return ComGuard([&] {
        // Only the three IStream origins SET, CUR and END (0 to 2) are passed on as a TSeekOrigin.
        if (dwOrigin > STREAM_SEEK_END)
            return STG_E_INVALIDFUNCTION;
        std::lock_guard lock(mutex_);
        const std::int64_t position = stream_->Seek(dlibMove, TSeekOrigin(dwOrigin));
        if (position < 0)
            return STG_E_INVALIDFUNCTION;
        if (plibNewPosition)
            *plibNewPosition = ULARGE_INTEGER(position);
        return S_OK;
    });
}

HRESULT TFixedStreamAdapter::SetSize(ULARGE_INTEGER libNewSize)
{
    return ComGuard([&] {
        // The stream's size is a signed 64-bit value, so larger sizes cannot be set.
        if (libNewSize > ULARGE_INTEGER(INT64_MAX))
            return STG_E_MEDIUMFULL;
        std::lock_guard lock(mutex_);
        stream_->SetSize(std::int64_t(libNewSize));
        return S_OK;
    });
}

HRESULT TFixedStreamAdapter::CopyTo(IStream* pstm, ULARGE_INTEGER cb, ULARGE_INTEGER* pcbRead,
                                    ULARGE_INTEGER* pcbWritten)
{
    return ComGuard([&] {
        if (!pstm)
            return STG_E_INVALIDFUNCTION;
        std::lock_guard lock(mutex_);
        // Example of a negative cb: at position 100 in a 300-byte stream, left becomes 200; at
        // position 300 the stream rewinds and left becomes 300.
        std::int64_t left = std::int64_t(cb);
        if (left < 0) {
            if (stream_->Position() >= stream_->Size())
                stream_->SetPosition(0);
            left = stream_->Size() - stream_->Position();
        }
        // The buffer is never larger than the bytes to copy, capped at CopyBufferSize; 200 bytes
        // left gives a 200-byte buffer.
        QByteArray buffer(qsizetype(std::clamp<std::int64_t>(left, 0, CopyBufferSize)), '\0');
        ULARGE_INTEGER read = 0;
        ULARGE_INTEGER written = 0;
        HRESULT result = S_OK;
        while (left > 0) {
            const std::int64_t got = stream_->Read(buffer.data(), std::min<std::int64_t>(buffer.size(), left));
            if (got <= 0)
                break; // the stream has no more bytes
            read += ULARGE_INTEGER(got);
            ULONG done = 0;
            result = pstm->Write(buffer.constData(), ULONG(got), &done);
            written += done;
            if (result == S_OK && std::int64_t(done) < got)
                result = E_FAIL;
            if (result != S_OK)
                break;
            // done equals got at this point, because a shorter write has already broken out with
            // E_FAIL.
            left -= done;
        }
        if (pcbRead)
            *pcbRead = read;
        if (pcbWritten)
            *pcbWritten = written;
        return result;
    });
}

ULARGE_INTEGER TFixedStreamAdapter::StreamSize()
{
    std::lock_guard lock(mutex_);
    return ULARGE_INTEGER(stream_->Size());
}

HRESULT TFixedStreamAdapter::Clone(IStream** ppstm)
{
    // The output is cleared before failing, so a caller never sees a leftover pointer.
    if (ppstm)
        *ppstm = nullptr;
    return E_NOTIMPL;
}
