// TSessionJob: the queue's walk through folders, its failures and the one reset.
#include "session/session_job.h"

#include <algorithm>
#include <utility>

// The default level is QtInfoMsg, so the qCDebug lines below stay silent unless enabled.
Q_LOGGING_CATEGORY(lcSessionJob, "hftp.session.job", QtInfoMsg)

void TSessionJob::StartQueue(std::vector<TQueueEntry> Entries, bool Recursing)
{
    // Failures and the retried request are cleared only here; Reset keeps them.
    failures_.clear();
    retried_.clear();
    queue_ = std::move(Entries);
    recursing_ = Recursing;
    enteringFolder_.clear();
    enteredFolder_ = false;
}

void TSessionJob::SetRecursing(bool Recursing)
{
    recursing_ = Recursing;
}

void TSessionJob::PopFront()
{
    // An empty queue is left as it is.
    if (!queue_.empty())
        queue_.erase(queue_.begin());
}

void TSessionJob::RecordRecursionFolder(const QString& Folder, const QString& LocalFolder)
{
    // try_emplace keeps the first local folder when a folder is recorded twice.
    folders_.try_emplace(Folder, LocalFolder);
}

void TSessionJob::EnterFolder(const QString& CurrentRemote, const QString& CurrentLocal, const QString& RemoteFolder,
                              const QString& LocalFolder)
{
    // The level copies the whole current queue, with the subfolder still at its front.
    levels_.push_back({CurrentRemote, CurrentLocal, queue_});
    RecordRecursionFolder(RemoteFolder, LocalFolder);
    enteringFolder_ = RemoteFolder;
    enteredFolder_ = true;
    qCDebug(lcSessionJob) << "entering" << RemoteFolder << "at level" << levels_.size();
}

void TSessionJob::FolderListed(std::vector<TQueueEntry> Entries)
{
    ForgetEntering();
    queue_ = std::move(Entries);
}

TRecursionLevel TSessionJob::LeaveFolder()
{
    // Call only with at least one level kept; back() of an empty vector is undefined.
    TRecursionLevel level = std::move(levels_.back());
    levels_.pop_back();
    // The subfolder is at the queue's front again, so the caller must pop it.
    queue_ = level.Pending;
    enteredFolder_ = false;
    qCDebug(lcSessionJob) << "back to" << level.RemoteFolder << "at level" << levels_.size();
    return level;
}

void TSessionJob::DropPending()
{
    qCDebug(lcSessionJob) << "nothing more to take";
    queue_.clear();
    // The levels themselves stay, so the recursion can still climb back to where it started.
    for (TRecursionLevel& level : levels_)
        level.Pending.clear();
}

void TSessionJob::ForgetEntering()
{
    enteringFolder_.clear();
    enteredFolder_ = false;
}

void TSessionJob::Reset()
{
    queue_.clear();
    folders_.clear();
    levels_.clear();
    recursing_ = false;
    baseFolder_.clear();
    enteringFolder_.clear();
    enteredFolder_ = false;
    // failures_ and retried_ are kept, so the end of the queue can still report them.
    replaceAnswer_ = 0;
}

void TSessionJob::EntryFailed(const QString& Path, const QString& Reason)
{
    qCDebug(lcSessionJob) << "failed:" << Path << Reason;
    // A path already failed keeps its first reason, and later ones are dropped.
    if (std::none_of(failures_.begin(), failures_.end(), [&](const TFailedEntry& F) { return F.Path == Path; }))
        failures_.push_back({Path, Reason});
}

void TSessionJob::FailRemaining(const QString& Reason)
{
    // The outermost level goes first and the current queue last, matching the order in which they
    // would have been done.
    for (const TRecursionLevel& level : levels_)
        for (const TQueueEntry& entry : level.Pending)
            EntryFailed(entry.Path, Reason);
    for (const TQueueEntry& entry : queue_)
        EntryFailed(entry.Path, Reason);
}

bool TSessionJob::FirstFailure(const QString& Request)
{
    // Only the last request is kept: "A" fails gives true, "A" again gives false, but "A", "B",
    // "A" gives true each time.
    if (retried_ == Request)
        return false;
    retried_ = Request;
    return true;
}

void TSessionJob::Abandon()
{
    qCDebug(lcSessionJob) << "abandoned";
    // The queue and the levels stay; only the recursion flag and its base go.
    recursing_ = false;
    baseFolder_.clear();
}
