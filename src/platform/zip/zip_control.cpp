// TZipControl: the packing runs on a worker thread; its progress waits in a queue that the GUI
// thread delivers a few times a frame, so the worker never waits for the window, and the window
// turns to the worker only briefly.
#include "platform/zip/zip_control.h"

#include "platform/rtl/events.h"
#include "platform/system/name_encoding.h"
#include "platform/threads/thread.h"
#include "platform/zip/busy_loop.h"
#include "platform/zip/libzip_calls.h"
#include "platform/zip/zip_event_queue.h"
#include "platform/zip/zip_file_list.h"
#include "platform/zip/zip_writer.h"

#include <QTimer>

#include <cstring>
#include <exception>

namespace {

// How often the GUI thread delivers the worker's events while it packs.
constexpr int DeliveryIntervalMs = 10;

// What one call packs, copied when it starts: handlers may change the control's properties.
struct TZipJob {
    QString ZipFilename;
    QString BasePath;
    QString FilesToProcess;
    bool ProcessSubfolders;
    bool PreservePaths;
    QByteArray Comment;
};

// The worker: lists the files, writes the archive, and reports to the control's handlers.
class TZipThread : public TThread, private TZipWriteObserver {
public:
    TZipThread(TZipControl& control, TZipJob job) : TThread(true), control_(control), job_(std::move(job)) {}
    ~TZipThread() override
    {
        Terminate();
        WaitFor();
    }

    TZipWriteResult Result;
    // The events for the control's handlers.
    TZipEventQueue Events;

protected:
    void Execute() override
    {
        TZipFileListing listing =
            ListZipFiles(job_.BasePath, job_.FilesToProcess, job_.ProcessSubfolders, job_.PreservePaths);
        if (listing.Errno != 0) {
            Result = SystemFailure(ZIP_ER_READ, listing.Errno, listing.FailedPath);
            return;
        }
        if (listing.Files.empty()) {
            Result = {ZIP_ER_NOENT, QString("No files to archive in %1").arg(job_.BasePath)};
            return;
        }
        status_.FilesTotal = int(listing.Files.size());
        for (const TZipSourceFile& file : listing.Files)
            status_.BytesTotal += file.Size;
        Result = WriteZipArchive(job_.ZipFilename, listing.Files, job_.Comment, *this);
    }

private:
    static TZipWriteResult SystemFailure(int zipError, int systemError, const QByteArray& path)
    {
        return {zipError, QString("%1 (%2)").arg(LibzipErrorText(zipError, systemError), DecodeName(path))};
    }

    // A handler's call for the GUI thread; the first exception one throws stops the packing.
    void Notify(std::function<void()> fire) { Events.Post(std::move(fire)); }

    void GlobalStatus()
    {
        const TZipGlobalStatus status = status_;
        Notify([this, status] { Fire(control_.OnGlobalStatus, &control_, status); });
    }

    void FileStatus(const TZipSourceFile& file, qint64 bytes)
    {
        const QString name = DecodeName(file.EntryName);
        Notify([this, name, bytes] { Fire(control_.OnFileStatus, &control_, name, bytes); });
    }

    void FileOpened(const TZipSourceFile& File) override { FileStatus(File, 0); }

    void BytesRead(const TZipSourceFile&, qint64 Count) override
    {
        status_.BytesProcessed += Count;
        const int percent =
            status_.BytesTotal > 0 ? int(status_.BytesProcessed * 100 / status_.BytesTotal) : 100;
        if (percent != status_.BytesPercent) {
            status_.BytesPercent = percent;
            GlobalStatus();
        }
    }

    void FileClosed(const TZipSourceFile& File) override
    {
        ++status_.FilesProcessed;
        FileStatus(File, File.Size);
        GlobalStatus();
    }

    bool Cancelled() override { return control_.Abort || Events.Failed() || Terminated(); }

    void Settle() override
    {
        Synchronize([this] { Events.Deliver(); });
    }

    TZipControl& control_;
    const TZipJob job_;
    TZipGlobalStatus status_;
};

} // namespace

int TZipControl::Zip()
{
    if (currentOperation_ != zoNone) {
        lastCode_ = ZIP_ER_INUSE;
        lastText_ = "The zip control is already packing";
        return lastCode_;
    }
    Abort = false;
    QString comment;
    Fire(OnZipComment, this, comment);

    currentOperation_ = zoZipping;
    TZipThread worker(
        *this, {ZipFilename, BasePath, FilesToProcess, ProcessSubfolders, PreservePaths, comment.toUtf8()});
    {
        TBusyLoop loop;
        QTimer delivery;
        delivery.setInterval(DeliveryIntervalMs);
        QObject::connect(&delivery, &QTimer::timeout, [&worker] { worker.Events.Deliver(); });
        delivery.start();
        worker.OnTerminate = [&loop](TObject*) { loop.Quit(); };
        worker.Start();
        loop.Run();
        worker.WaitFor();
        worker.Events.Deliver();
    }
    currentOperation_ = zoNone;

    const TZipWriteResult& result = worker.Result;
    const std::exception_ptr handlerError = worker.Events.Error();
    lastCode_ = result.Code == ZIP_ER_CANCELLED && !handlerError ? ZipResultCancelled : result.Code;
    lastText_ = result.Text;
    Fire(OnProcessCompleted, this);
    if (handlerError)
        std::rethrow_exception(handlerError);
    return lastCode_;
}

QString TZipControl::ErrorDescription(int Kind, int Code) const
{
    if (Kind != 0)
        return {};
    if (Code == ZipResultCancelled)
        return "The operation was cancelled by the user";
    if (Code == lastCode_ && !lastText_.isEmpty())
        return lastText_;
    return LibzipErrorText(Code);
}
