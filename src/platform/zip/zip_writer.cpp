// WriteZipArchive over libzip: each file is a source of our own that hands over the data the
// deflate pipeline made of it.
#include "platform/zip/zip_writer.h"

#include "platform/system/name_encoding.h"
#include "platform/zip/deflate_pipeline.h"
#include "platform/zip/libzip_calls.h"

#include <QThread>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace {

// zip's own level: level 9 takes twice the time for little.
constexpr int DeflateLevel = 6;

// One file as a libzip source of deflated data, which the pipeline deflates ahead. libzip takes
// data that a source gives already deflated as it stands; the file's CRC and size follow once its
// last piece was handed over.
struct TFileSource {
    const TZipSourceFile* File;
    std::size_t Index;
    TDeflatePipeline* Pipeline;
    TZipWriteObserver* Observer;
    bool LastFile;
    TDeflatePipeline::TPiece Piece; // the piece being handed over
    qsizetype Given = 0;            // of its deflated bytes
    qint64 Read = 0;                // the file's bytes in the pieces taken
    std::uint32_t Crc = 0;
    bool Whole = false;             // every piece was handed over
    zip_error_t Error;
};

zip_int64_t SourceFailed(TFileSource& source, int zipError, int systemError)
{
    Libzip().error_set(&source.Error, zipError, systemError);
    return -1;
}

// Takes the file's next piece: its bytes count as read.
void TakePiece(TFileSource& source)
{
    source.Pipeline->GiveBack(std::move(source.Piece.Deflated));
    source.Piece = source.Pipeline->Take(source.Index);
    source.Given = 0;
    source.Crc = std::uint32_t(crc32_combine(source.Crc, source.Piece.Crc, source.Piece.Read));
    source.Read += source.Piece.Read;
    if (source.Piece.Read > 0)
        source.Observer->BytesRead(*source.File, source.Piece.Read);
}

zip_int64_t ReadDeflated(TFileSource& source, void* data, zip_uint64_t len)
{
    for (;;) {
        if (source.Observer->Cancelled())
            return SourceFailed(source, ZIP_ER_CANCELLED, 0);
        if (source.Piece.Errno != 0)
            return SourceFailed(source, ZIP_ER_READ, source.Piece.Errno);
        if (const qsizetype left = source.Piece.Deflated.size() - source.Given; left > 0) {
            const qsizetype count = qsizetype(std::min<zip_uint64_t>(len, zip_uint64_t(left)));
            std::memcpy(data, source.Piece.Deflated.constData() + source.Given, std::size_t(count));
            source.Given += count;
            return count;
        }
        if (!source.Piece.Last) {
            TakePiece(source);
            continue;
        }
        if (!source.Whole && source.LastFile) {
            // Past the archive's last data libzip no longer asks whether to stop: what the
            // reports so far made of it must be known now.
            source.Observer->Settle();
            source.Whole = true;
            continue;
        }
        source.Whole = true;
        return 0;
    }
}

zip_int64_t FileSourceCallback(void* userdata, void* data, zip_uint64_t len, zip_source_cmd_t cmd)
{
    auto& source = *static_cast<TFileSource*>(userdata);
    switch (cmd) {
    case ZIP_SOURCE_OPEN:
        source.Read = 0;
        source.Crc = std::uint32_t(crc32(0, nullptr, 0));
        source.Whole = false;
        TakePiece(source);
        if (source.Piece.OpenFailed)
            return SourceFailed(source, ZIP_ER_OPEN, source.Piece.Errno);
        source.Observer->FileOpened(*source.File);
        return 0;
    case ZIP_SOURCE_READ: return ReadDeflated(source, data, len);
    case ZIP_SOURCE_CLOSE:
        source.Pipeline->GiveBack(std::move(source.Piece.Deflated));
        source.Piece = {};
        source.Observer->FileClosed(*source.File);
        return 0;
    case ZIP_SOURCE_STAT: {
        if (len < sizeof(zip_stat_t))
            return SourceFailed(source, ZIP_ER_INVAL, 0);
        auto* st = static_cast<zip_stat_t*>(data);
        struct stat info {};
        if (lstat(source.File->Path.constData(), &info) != 0)
            return SourceFailed(source, ZIP_ER_READ, errno);
        Libzip().stat_init(st);
        st->size = zip_uint64_t(info.st_size);
        st->mtime = info.st_mtime;
        st->comp_method = ZIP_CM_DEFLATE;
        st->valid |= ZIP_STAT_SIZE | ZIP_STAT_MTIME | ZIP_STAT_COMP_METHOD;
        if (source.Whole) {
            // Once read, what was read: libzip writes these into the entry.
            st->size = zip_uint64_t(source.Read);
            st->crc = source.Crc;
            st->valid |= ZIP_STAT_CRC;
        }
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return Libzip().error_to_data(&source.Error, data, len);
    case ZIP_SOURCE_FREE:
        Libzip().error_fini(&source.Error);
        delete &source;
        return 0;
    case ZIP_SOURCE_SUPPORTS:
        return Libzip().source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE, -1);
    default: Libzip().error_set(&source.Error, ZIP_ER_OPNOTSUPP, 0); return -1;
    }
}

int CancelCallback(zip_t*, void* observer)
{
    return static_cast<TZipWriteObserver*>(observer)->Cancelled() ? 1 : 0;
}

TZipWriteResult Failure(zip_error_t* error)
{
    return {Libzip().error_code_zip(error), QString::fromLocal8Bit(Libzip().error_strerror(error))};
}

TZipWriteResult Failure(zip_t* archive)
{
    TZipWriteResult result = Failure(Libzip().get_error(archive));
    Libzip().discard(archive);
    return result;
}

} // namespace

TZipWriteResult WriteZipArchive(const QString& ZipFilename, const std::vector<TZipSourceFile>& Files,
                                const QByteArray& Comment, TZipWriteObserver& Observer)
{
    QString failure;
    const TLibzip* zip = LoadLibzip(failure);
    if (!zip)
        return {ZIP_ER_INTERNAL, failure};
    int openError = 0;
    zip_t* archive = zip->open(EncodeName(ZipFilename).constData(), ZIP_CREATE | ZIP_TRUNCATE, &openError);
    if (!archive) {
        return {openError, LibzipErrorText(openError)};
    }
    zip->register_cancel_callback_with_state(archive, CancelCallback, nullptr, &Observer);
    if (Comment.size() > 0xFFFF) {
        zip->error_set(zip->get_error(archive), ZIP_ER_INVAL, 0);
        return Failure(archive);
    }
    if (!Comment.isEmpty() &&
        zip->set_archive_comment(archive, Comment.constData(), zip_uint16_t(Comment.size())) != 0)
        return Failure(archive);
    // One processor is left to the GUI thread and to this one, which hands libzip the data, but
    // never at the cost of a second compressor: on two processors one compressor alone held half
    // the deflating back, while the compressors, running below the priority of these two threads,
    // still leave them a processor as soon as they wake.
    const int processors = QThread::idealThreadCount();
    TDeflatePipeline pipeline(Files, DeflateLevel, std::max(processors - 1, std::min(processors, 2)));
    for (std::size_t index = 0; index < Files.size(); ++index) {
        const TZipSourceFile& file = Files[index];
        auto* state = new TFileSource{&file, index, &pipeline, &Observer, index + 1 == Files.size(), {}, 0, 0, 0, false, {}};
        zip->error_init(&state->Error);
        zip_source_t* source = zip->source_function(archive, FileSourceCallback, state);
        if (!source) {
            zip->error_fini(&state->Error);
            delete state;
            return Failure(archive);
        }
        const zip_int64_t entry = zip->file_add(archive, file.EntryName.constData(), source, ZIP_FL_ENC_GUESS);
        if (entry < 0) {
            zip->source_free(source);
            return Failure(archive);
        }
        // The entry is deflated, as its source's data already is: libzip copies that data.
        if (zip->set_file_compression(archive, zip_uint64_t(entry), ZIP_CM_DEFLATE, 0) != 0)
            return Failure(archive);
    }
    if (zip->close(archive) != 0)
        return Failure(archive);
    return {};
}
