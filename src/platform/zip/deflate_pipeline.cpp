// TDeflatePipeline: jobs planned from the listed sizes, started in order by the threads, their
// pieces kept until the writer takes them.
#include "platform/zip/deflate_pipeline.h"

#include <zlib.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>

namespace {

// The compressors' nice value (on Linux a thread's own).
constexpr int CompressorNice = 5;

// Pieces deflated or being deflated ahead of the one the writer takes, per thread.
constexpr std::size_t PiecesAheadPerThread = 3;

// Input deflated in one turn of a compressor: about half a millisecond of deflate.
constexpr qint64 TurnBytes = 32 << 10;

// Reads up to Count bytes at Offset of Fd into Buffer: the bytes read, or -1 with errno set.
qint64 ReadAt(int Fd, char* Buffer, qint64 Count, qint64 Offset)
{
    qint64 got = 0;
    while (got < Count) {
        const ssize_t now = ::pread(Fd, Buffer + got, std::size_t(Count - got), off_t(Offset + got));
        if (now < 0 && errno == EINTR)
            continue;
        if (now < 0)
            return -1;
        if (now == 0)
            break;
        got += now;
    }
    return got;
}

// Deflates Count bytes at In onto the end of Out with Flush (Z_NO_FLUSH, Z_SYNC_FLUSH or
// Z_FINISH), until zlib has given out all it holds for that flush.
bool DeflateInto(z_stream& Stream, const char* In, qint64 Count, int Flush, QByteArray& Out)
{
    Stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(In));
    Stream.avail_in = uInt(Count);
    for (;;) {
        const qsizetype used = Out.size();
        const qsizetype room = qsizetype(deflateBound(&Stream, uLong(Stream.avail_in))) + 64;
        Out.resize(used + room);
        Stream.next_out = reinterpret_cast<Bytef*>(Out.data() + used);
        Stream.avail_out = uInt(room);
        const int result = deflate(&Stream, Flush);
        Out.resize(Out.size() - qsizetype(Stream.avail_out));
        if (result == Z_STREAM_ERROR)
            return false;
        const bool allOut = Stream.avail_out != 0 && Stream.avail_in == 0;
        if (allOut && (Flush != Z_FINISH || result == Z_STREAM_END))
            return true;
    }
}

// DeflateInto, TurnBytes of In at a time, giving up the processor after each turn: a thread that
// woke meanwhile, such as the GUI thread for its next timer, runs then instead of waiting up to a
// few milliseconds for the scheduler to end the compressor's time slice. Deflate gives out the same
// bytes however its input is cut.
bool DeflateInTurns(z_stream& Stream, const char* In, qint64 Count, int Flush, QByteArray& Out)
{
    for (; Count > TurnBytes; In += TurnBytes, Count -= TurnBytes) {
        if (!DeflateInto(Stream, In, TurnBytes, Z_NO_FLUSH, Out))
            return false;
        ::sched_yield();
    }
    return DeflateInto(Stream, In, Count, Flush, Out);
}

} // namespace

struct TDeflatePipeline::TOpenFile {
    std::once_flag Once;
    int Fd = -1;
    int Error = 0;
    std::atomic<qint64> PiecesLeft = 0;
};

TDeflatePipeline::TDeflatePipeline(const std::vector<TZipSourceFile>& Files, int Level, int Threads)
    : files_(Files), open_(std::make_unique<TOpenFile[]>(Files.size()))
{
    for (std::size_t file = 0; file < Files.size(); ++file) {
        const qint64 pieces = std::max<qint64>(1, (Files[file].Size + PieceBytes - 1) / PieceBytes);
        for (qint64 piece = 0; piece < pieces; ++piece)
            jobs_.push_back({file, piece * PieceBytes, piece == pieces - 1});
        open_[file].PiecesLeft = pieces;
    }
    done_.resize(jobs_.size());
    const std::size_t threads = std::clamp<std::size_t>(std::size_t(std::max(Threads, 1)), 1, std::max<std::size_t>(jobs_.size(), 1));
    ahead_ = PiecesAheadPerThread * threads;
    for (std::size_t i = 0; i < threads; ++i)
        threads_.emplace_back([this, Level] { Work(Level); });
}

TDeflatePipeline::~TDeflatePipeline()
{
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    workReady_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    for (std::size_t file = 0; file < files_.size(); ++file)
        if (open_[file].Fd >= 0)
            ::close(open_[file].Fd);
}

TDeflatePipeline::TPiece TDeflatePipeline::Take(std::size_t File)
{
    std::unique_lock lock(mutex_);
    while (taken_ < jobs_.size() && jobs_[taken_].File < File)
        done_[taken_++].reset();
    nextJob_ = std::max(nextJob_, taken_);
    if (taken_ >= jobs_.size() || jobs_[taken_].File != File) {
        TPiece again;
        again.Last = true;
        again.Errno = EINVAL;
        return again;
    }
    workReady_.notify_all();
    pieceReady_.wait(lock, [this] { return done_[taken_] != nullptr; });
    TPiece piece = std::move(*done_[taken_]);
    done_[taken_++].reset();
    lock.unlock();
    workReady_.notify_all();
    return piece;
}

void TDeflatePipeline::GiveBack(QByteArray Deflated)
{
    if (Deflated.capacity() == 0)
        return;
    std::lock_guard lock(mutex_);
    spare_.push_back(std::move(Deflated));
}

int TDeflatePipeline::Open(std::size_t File, int& Error)
{
    TOpenFile& file = open_[File];
    std::call_once(file.Once, [&] {
        file.Fd = ::open(files_[File].Path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (file.Fd < 0)
            file.Error = errno;
    });
    Error = file.Error;
    return file.Fd;
}

void TDeflatePipeline::PieceDone(std::size_t File)
{
    TOpenFile& file = open_[File];
    if (--file.PiecesLeft == 0 && file.Fd >= 0) {
        ::close(file.Fd);
        file.Fd = -1;
    }
}

void TDeflatePipeline::Work(int Level)
{
    // Below the GUI thread, which shows the progress: on a busy machine the compressors wait
    // rather than the window.
    ::setpriority(PRIO_PROCESS, ::gettid(), CompressorNice);
    z_stream stream{};
    const bool ready = deflateInit2(&stream, Level, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY) == Z_OK;
    QByteArray buffer(PieceBytes, Qt::Uninitialized);
    for (;;) {
        std::size_t index;
        auto piece = std::make_unique<TPiece>();
        {
            std::unique_lock lock(mutex_);
            workReady_.wait(lock, [this] { return stop_ || nextJob_ >= jobs_.size() || nextJob_ < taken_ + ahead_; });
            if (stop_ || nextJob_ >= jobs_.size())
                break;
            index = nextJob_++;
            if (!spare_.empty()) {
                piece->Deflated = std::move(spare_.back());
                spare_.pop_back();
                piece->Deflated.truncate(0);
            }
        }
        const TJob& job = jobs_[index];
        piece->Last = job.Last;
        piece->Crc = std::uint32_t(crc32(0, nullptr, 0));
        const int fd = Open(job.File, piece->Errno);
        if (fd < 0) {
            piece->OpenFailed = true;
        } else if (!ready || deflateReset(&stream) != Z_OK) {
            piece->Errno = ENOMEM;
        } else {
            // A piece before the last reads its share; the last reads on to the file's end.
            for (;;) {
                const qint64 got = ReadAt(fd, buffer.data(), PieceBytes, job.Offset + piece->Read);
                if (got < 0) {
                    piece->Errno = errno;
                    break;
                }
                piece->Crc = std::uint32_t(crc32(piece->Crc, reinterpret_cast<const Bytef*>(buffer.constData()), uInt(got)));
                piece->Read += got;
                const bool end = !job.Last || got < PieceBytes;
                if (!DeflateInTurns(stream, buffer.constData(), got, !end ? Z_NO_FLUSH : job.Last ? Z_FINISH : Z_SYNC_FLUSH,
                                    piece->Deflated)) {
                    piece->Errno = ENOMEM;
                    break;
                }
                if (end)
                    break;
            }
        }
        PieceDone(job.File);
        {
            std::lock_guard lock(mutex_);
            if (index >= taken_)
                done_[index] = std::move(piece);
        }
        pieceReady_.notify_all();
    }
    if (ready)
        deflateEnd(&stream);
}
