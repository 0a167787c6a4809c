// TDeflatePipeline: the files of an archive deflated ahead on a pool of threads, piece by piece,
// and handed out in the archive's order.
#pragma once

#include "platform/zip/zip_file_list.h"

#include <QByteArray>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

// Each file is cut into pieces of PieceBytes by its listed size; its last piece reads on to the
// file's end, so a file that grew or shrank since it was listed is packed as it is now. A piece
// ends on a byte boundary (a sync flush, the last one the end of the stream) and refers to nothing
// before it, so the pieces of a file, joined, are one raw deflate stream whatever happened to the
// file between the readings of two pieces. Each thread keeps one compressor for all the pieces it
// deflates, runs below the priority of the program's other threads and gives up its processor
// every few tens of KiB of input, and at most a few pieces per thread wait to be taken. Each file is opened once, without following a link.
class TDeflatePipeline {
public:
    static constexpr qint64 PieceBytes = 1 << 20;

    struct TPiece {
        QByteArray Deflated;
        qint64 Read = 0;       // bytes of the file this piece holds
        std::uint32_t Crc = 0; // their CRC-32
        bool Last = false;     // the file's last piece
        int Errno = 0;         // the file could not be opened (OpenFailed) or read
        bool OpenFailed = false;
    };

    // Starts up to Threads threads (at least one) on Files, which must outlive the pipeline,
    // deflating at Level.
    TDeflatePipeline(const std::vector<TZipSourceFile>& Files, int Level, int Threads);
    // Stops the threads; pieces not taken are dropped.
    ~TDeflatePipeline();
    TDeflatePipeline(const TDeflatePipeline&) = delete;
    TDeflatePipeline& operator=(const TDeflatePipeline&) = delete;

    // The next piece of the file at index File, waiting for it. Files are taken in order, each up
    // to its last piece; taking a later file drops what is left of those before it. A file asked
    // for again after its last piece gives a last piece failed with EINVAL.
    TPiece Take(std::size_t File);
    // The data of a piece taken, handed over: its memory serves a later piece, so the pipeline
    // runs on the same few blocks instead of new memory for every piece.
    void GiveBack(QByteArray Deflated);

private:
    struct TJob {
        std::size_t File;
        qint64 Offset;
        bool Last;
    };
    struct TOpenFile;

    void Work(int Level);
    // The file's descriptor, opened by the first piece that asks for it: -1 with Error set when
    // it cannot be opened.
    int Open(std::size_t File, int& Error);
    // A piece of File is deflated: the file is closed after its last one.
    void PieceDone(std::size_t File);

    const std::vector<TZipSourceFile>& files_;
    std::vector<TJob> jobs_;
    std::unique_ptr<TOpenFile[]> open_;
    std::size_t ahead_ = 0;

    std::mutex mutex_;
    std::condition_variable workReady_;
    std::condition_variable pieceReady_;
    std::size_t nextJob_ = 0; // the next job a thread starts
    std::size_t taken_ = 0;   // the next job handed out
    std::vector<std::unique_ptr<TPiece>> done_;
    std::vector<QByteArray> spare_;
    bool stop_ = false;
    std::vector<std::thread> threads_;
};
