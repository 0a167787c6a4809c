// TSessionLog: adding lines, saving the log file and trimming the list.
#include "session/session_log.h"

#include "platform/system/program_folder.h"
#include "session/session_listeners.h"
#include "settings/app_settings.h"

namespace {

// The list keeps at most this many lines plus one before the log thread trims it.
constexpr qsizetype MaxLogLines = 500;
// The oldest lines one trim removes.
constexpr qsizetype TrimmedLines = 501;

} // namespace

// Listeners is held by reference, so the TSessionListeners it names must outlive this log.
TSessionLog::TSessionLog(const TSessionListeners& Listeners) : listeners_(Listeners) {}

TSessionLog::~TSessionLog()
{
    WaitForThread();
}

void TSessionLog::AddLogLine(const QString& Text)
{
    if (Text.isEmpty())
        return;
    lines_.append(Text);
    listeners_.Tabs->LogLineAdded(Text);
    // The test holds once the list reaches 502 lines. WaitForThread first joins a finished thread,
    // whose object stays in thread_ after Trim has cleared the flag. The snapshot is taken here on
    // the GUI thread, so lines added while the thread writes go to the next save.
    if (lines_.size() - 1 > MaxLogLines && !logThreadRunning_) {
        WaitForThread();
        logThreadRunning_ = true;
        // The thread writes the snapshot and then runs Trim back on the GUI thread. A snapshot
        // taken while LogSave is off is empty, so trimming still happens without a file.
        thread_ = std::make_unique<TLogThread>(TakeSnapshot(false), [this] { Trim(); });
        thread_->Start();
    }
}

bool TSessionLog::SaveLogFile(bool Force)
{
    WaitForThread();
    return WriteLogSnapshot(TakeSnapshot(Force));
}

QString TSessionLog::LogFilePath()
{
    TFtpAppSettings& settings = *AppSettings();
    if (settings.LogFileName().isEmpty())
        settings.SetLogFileName(QStringLiteral("TarnwickFTP.log"));
    return ProgramFolder() + settings.LogFileName();
}

TLogSnapshot TSessionLog::TakeSnapshot(bool Force)
{
    TLogSnapshot snapshot;
    if (!AppSettings()->LogSave && !Force)
        return snapshot;
    snapshot.FileName = LogFilePath();
    // Only the first snapshot of this log replaces the file, even when it is empty; every later
    // one appends.
    snapshot.Replace = !fileStarted_;
    // Both counters count from the run's first line. For example, with 502 lines and nothing
    // written, mid(0) takes all 502 and writtenCount_ becomes 502. After a trim of 501,
    // removedCount_ is 501; once 501 more lines arrive, mid(502 - 501) takes only the new 501. The
    // max keeps the start at 0 when Clear dropped lines that were never written.
    snapshot.Lines = lines_.mid(std::max<qsizetype>(writtenCount_ - removedCount_, 0));
    fileStarted_ = true;
    writtenCount_ = removedCount_ + lines_.size();
    return snapshot;
}

void TSessionLog::Trim()
{
    listeners_.Status->SetStatusText(QStringLiteral("Cleaning Log Window..."), 2);
    // The count is capped at the list's size, so a shorter list is emptied rather than
    // over-removed.
    const qsizetype count = std::min(TrimmedLines, lines_.size());
    lines_.remove(0, count);
    removedCount_ += count;
    listeners_.Tabs->LogLinesRemoved(int(count));
    // Clearing the flag lets the next overflow in AddLogLine start a new thread.
    logThreadRunning_ = false;
    listeners_.Status->SetStatusText(QString(), 2);
}

void TSessionLog::Clear()
{
    WaitForThread();
    const qsizetype count = lines_.size();
    lines_.clear();
    removedCount_ += count;
    listeners_.Tabs->LogLinesRemoved(int(count));
}

void TSessionLog::WaitForThread()
{
    if (thread_) {
        thread_->WaitFor();
        thread_.reset();
    }
}
