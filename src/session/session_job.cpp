// TSessionJob: the step names, the requests, the queue's walk through folders and the one reset.
#include "session/session_job.h"

#include <algorithm>
#include <iterator>
#include <utility>

Q_LOGGING_CATEGORY(lcSessionJob, "hftp.session.job", QtInfoMsg)

namespace {

struct TStepName {
    TSessionStep Step;
    const char* Name;
};

constexpr TStepName StepNames[] = {
    {TSessionStep::None, "None"},
    {TSessionStep::ChangeToUploadFolder, "ChangeToUploadFolder"},
    {TSessionStep::Download, "Download"},
    {TSessionStep::Upload, "Upload"},
    {TSessionStep::ChangeFolder, "ChangeFolder"},
    {TSessionStep::DeleteFolder, "DeleteFolder"},
    {TSessionStep::DeleteFile, "DeleteFile"},
    {TSessionStep::Completion, "Completion"},
    {TSessionStep::RenameAfterCommand, "RenameAfterCommand"},
    {TSessionStep::DropMissingFolder, "DropMissingFolder"},
};

} // namespace

QString SessionStepName(TSessionStep Step)
{
    for (const TStepName& entry : StepNames) {
        if (entry.Step == Step)
            return QString::fromLatin1(entry.Name);
    }
    return QStringLiteral("Step %1").arg(int(Step));
}

void TSessionJob::ListThen(TSessionStep Step)
{
    qCDebug(lcSessionJob) << "after the listing:" << SessionStepName(Step);
    afterListing_ = Step;
    listingCompletion_ = nullptr;
}

void TSessionJob::ListThen(std::function<void()> Then)
{
    ListThen(TSessionStep::Completion);
    listingCompletion_ = std::move(Then);
}

void TSessionJob::ChangeFolderAfterListing(const QString& Folder)
{
    ListThen(TSessionStep::ChangeFolder);
    pendingFolder_ = Folder;
}

void TSessionJob::FollowPermissionCommand(const QString& Entry, const QString& Attributes, const QString& NewName)
{
    ListThen(TSessionStep::RenameAfterCommand);
    pendingCommandEntry_ = Entry;
    pendingAttributes_ = Attributes;
    pendingRenameTarget_ = NewName;
}

void TSessionJob::ForgetPermissionCommand()
{
    pendingCommandEntry_.clear();
    pendingAttributes_.clear();
    pendingRenameTarget_.clear();
}

void TSessionJob::ChangeToUploadFolderAfterUpload()
{
    qCDebug(lcSessionJob) << "after the request:" << SessionStepName(TSessionStep::ChangeToUploadFolder);
    afterRequest_ = TSessionStep::ChangeToUploadFolder;
}

void TSessionJob::SetOpenAfterDownload(std::function<void(const QString&, const QString&)> Open)
{
    openDownload_ = std::move(Open);
}

void TSessionJob::ForgetPendingFolder()
{
    pendingFolder_.clear();
}

void TSessionJob::SetQueueStep(TSessionStep Step)
{
    if (Step != queueStep_)
        qCDebug(lcSessionJob) << "queue:" << SessionStepName(Step);
    queueStep_ = Step;
}

void TSessionJob::StartQueue(TSessionStep Step, std::vector<TQueueEntry> Entries, bool Recursing)
{
    SetQueueStep(Step);
    refusal_.clear();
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
    if (!queue_.empty())
        queue_.erase(queue_.begin());
}

void TSessionJob::RecordRecursionFolder(const QString& Folder, const QString& LocalFolder)
{
    folders_.try_emplace(Folder, LocalFolder);
}

void TSessionJob::EnterFolder(const QString& CurrentRemote, const QString& CurrentLocal, const QString& RemoteFolder,
                              const QString& LocalFolder)
{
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
    TRecursionLevel level = std::move(levels_.back());
    levels_.pop_back();
    queue_ = level.Pending;
    enteredFolder_ = false;
    qCDebug(lcSessionJob) << "back to" << level.RemoteFolder << "at level" << levels_.size();
    return level;
}

void TSessionJob::DropPending()
{
    qCDebug(lcSessionJob) << "nothing more to take";
    queue_.clear();
    for (TRecursionLevel& level : levels_)
        level.Pending.clear();
}

void TSessionJob::ForgetEntering()
{
    enteringFolder_.clear();
    enteredFolder_ = false;
}

void TSessionJob::DropMissingFolderAfterListing(const QString& Folder)
{
    qCDebug(lcSessionJob) << "after the request:" << SessionStepName(TSessionStep::DropMissingFolder) << Folder;
    afterRequest_ = TSessionStep::DropMissingFolder;
    missingFolder_ = Folder;
}

TSessionStep TSessionJob::TakeAfterListing()
{
    return std::exchange(afterListing_, TSessionStep::None);
}

TSessionStep TSessionJob::TakeAfterRequest()
{
    return std::exchange(afterRequest_, TSessionStep::None);
}

QString TSessionJob::TakeRefusal()
{
    return std::exchange(refusal_, QString());
}

void TSessionJob::Reset()
{
    SetQueueStep(TSessionStep::None);
    queue_.clear();
    folders_.clear();
    levels_.clear();
    recursing_ = false;
    baseFolder_.clear();
    enteringFolder_.clear();
    enteredFolder_ = false;
    replaceAnswer_ = 0;
}

void TSessionJob::EntryFailed(const QString& Path, const QString& Reason)
{
    qCDebug(lcSessionJob) << "failed:" << Path << Reason;
    if (std::none_of(failures_.begin(), failures_.end(), [&](const TFailedEntry& F) { return F.Path == Path; }))
        failures_.push_back({Path, Reason});
}

void TSessionJob::FailRemaining(const QString& Reason)
{
    for (const TRecursionLevel& level : levels_)
        for (const TQueueEntry& entry : level.Pending)
            EntryFailed(entry.Path, Reason);
    for (const TQueueEntry& entry : queue_)
        EntryFailed(entry.Path, Reason);
}

bool TSessionJob::FirstFailure(const QString& Request)
{
    if (retried_ == Request)
        return false;
    retried_ = Request;
    return true;
}

void TSessionJob::RunCompletion()
{
    if (!completion_)
        return;
    qCDebug(lcSessionJob) << "the queue's completion runs";
    // Taken first: the completion may start the next queue.
    const std::function<void()> completion = std::exchange(completion_, nullptr);
    completion();
}

void TSessionJob::Abandon()
{
    qCDebug(lcSessionJob) << "abandoned";
    recursing_ = false;
    completion_ = nullptr;
    baseFolder_.clear();
    openDownload_ = nullptr;
    pendingFolder_.clear();
    ForgetPermissionCommand();
}

void TSessionJob::GoOffline(bool KeepFolderChange)
{
    qCDebug(lcSessionJob) << "offline";
    Reset();
    completion_ = nullptr;
    openDownload_ = nullptr;
    missingFolder_.clear();
    refusal_.clear();
    if (!KeepFolderChange || afterListing_ != TSessionStep::ChangeFolder) {
        afterListing_ = TSessionStep::None;
        listingCompletion_ = nullptr;
    }
    afterRequest_ = TSessionStep::None;
    if (!KeepFolderChange)
        pendingFolder_.clear();
}
