// TSessionJob: what the session is doing: the kind of its queue, the steps that wait for the next
// listing and the next request, the transfer queue with the recursion's levels, and the names
// those steps need.
#pragma once

#include "platform/rtl/date_time.h"

#include <QLoggingCategory>
#include <QString>
#include <functional>
#include <map>
#include <vector>

// The session's steps by name. The values are the codes the steps had as numbers; they are kept
// where a code is stored (the client's Tag holds the transfer it resumes after a type change).
enum class TSessionStep : int {
    None = 0,
    ChangeToUploadFolder = 9, // after an upload: change into the folder it went to
    Download = 10,            // the queue downloads
    Upload = 17,              // the queue uploads
    ChangeFolder = 20,        // after the listing: change into the pending folder
    DeleteFolder = 22,        // the queue deletes, a folder first
    DeleteFile = 24,          // the queue deletes, a file first
    Completion = 30,          // after the listing: the completion given with it
    RenameAfterCommand = 40,  // after the permission command: the entry's new attributes, then its rename
    DropMissingFolder = 70,   // after the listing: the folder that was missing leaves the tree
};

// The step's name ("Download", "ChangeFolder", ...); an unknown value as "Step <value>".
QString SessionStepName(TSessionStep Step);

// The debug log of the job's steps ("hftp.session.job", off unless enabled, e.g.
// QT_LOGGING_RULES="hftp.session.job.debug=true").
Q_DECLARE_LOGGING_CATEGORY(lcSessionJob)

// One entry of the transfer queue: a full remote path (downloads; a folder ends in "/") or a full
// local path (uploads). A remote entry carries the size and date its listing line gave.
struct TQueueEntry {
    QString Path;
    bool Folder = false;
    // A remote link shown as a folder, and the target its listing line names ("" when none).
    bool Link = false;
    QString LinkTarget = {};
    qint64 Size = 0;
    TDateTime Date = 0;

    bool operator==(const TQueueEntry&) const = default;
};

// An entry the queue could not do: its full path, and why.
struct TFailedEntry {
    QString Path;
    QString Reason;

    bool operator==(const TFailedEntry&) const = default;
};

// A folder a recursion has left to work in a subfolder: the remote and the local folder to come
// back to and the entries still to do there (the subfolder at their front). The first level holds
// what is left of the selection the transfer started with.
struct TRecursionLevel {
    QString RemoteFolder;
    QString LocalFolder;
    std::vector<TQueueEntry> Pending;
};

// Answers of the replace confirmation kept within one queue (ReplaceAnswer): the modal results
// yes, no, cancel and yes to all.
enum : int { ReplaceYes = 6, ReplaceNo = 7, ReplaceCancel = 2, ReplaceYesToAll = 10 };

// The session engine drives the job; the window reads it and asks for a step through the named
// requests below. GUI thread only.
class TSessionJob {
public:
    // The kind of the running queue: Download, Upload, DeleteFolder or DeleteFile; None when idle.
    TSessionStep QueueStep() const { return queueStep_; }
    // The queue walks into folders.
    bool Recursing() const { return recursing_; }
    // The entries still to do in the current folder, the current one first.
    const std::vector<TQueueEntry>& Queue() const { return queue_; }
    // The folders the recursion has left to work in the current one, the outermost first.
    const std::vector<TRecursionLevel>& RecursionLevels() const { return levels_; }
    // Remote folder path to the local folder the recursion worked in when it entered it.
    const std::map<QString, QString>& RecursionFolders() const { return folders_; }
    // The local folder the recursion started in.
    const QString& RecursionBaseFolder() const { return baseFolder_; }
    // The remote folder the recursion is changing into ("" when none), and whether the next
    // listing is of a folder it entered (else of one it came back to).
    const QString& EnteringFolder() const { return enteringFolder_; }
    bool EnteredFolder() const { return enteredFolder_; }
    // The answer of the last replace question of this queue; 0 before the first.
    int ReplaceAnswer() const { return replaceAnswer_; }
    // A step waits for the end of the queue (the Make Zip command's packing).
    bool CompletionPending() const { return bool(completion_); }

    // The step the next listing takes, and the one the end of the next request takes.
    TSessionStep AfterListing() const { return afterListing_; }
    TSessionStep AfterRequest() const { return afterRequest_; }
    // The remote folder to change into once the listing is done (ChangeFolder).
    const QString& PendingFolder() const { return pendingFolder_; }
    // The entry the permission command acts on, the attributes it has once the command succeeds,
    // and its new name ("" for none) (RenameAfterCommand).
    const QString& PendingCommandEntry() const { return pendingCommandEntry_; }
    const QString& PendingAttributes() const { return pendingAttributes_; }
    const QString& PendingRenameTarget() const { return pendingRenameTarget_; }
    // The remote folder found missing, which leaves the tree after the listing.
    const QString& MissingFolder() const { return missingFolder_; }
    // The end of the download opens the downloaded file.
    bool OpenAfterDownload() const { return bool(openDownload_); }

    // The window's requests: the step after the next listing (with the folder to change into, or
    // the permission command's entry), the change into the folder of the upload that ends next, the
    // opening of the download that ends next.
    void ListThen(TSessionStep Step);
    // The next listing runs Then (the step Completion).
    void ListThen(std::function<void()> Then);
    void ChangeFolderAfterListing(const QString& Folder);
    void FollowPermissionCommand(const QString& Entry, const QString& Attributes, const QString& NewName);
    void ChangeToUploadFolderAfterUpload();
    // Open opens the file of the download that ends next (its local and its remote name); null
    // for none.
    void SetOpenAfterDownload(std::function<void(const QString& Local, const QString& Remote)> Open);
    // The opener of the download, taken.
    std::function<void(const QString&, const QString&)> TakeDownloadOpener() { return std::exchange(openDownload_, nullptr); }
    void ForgetPendingFolder();

    // The engine's changes as it works the queue.
    void StartQueue(TSessionStep Step, std::vector<TQueueEntry> Entries, bool Recursing);
    void SetRecursing(bool Recursing);
    void SetRecursionBase(const QString& LocalFolder) { baseFolder_ = LocalFolder; }
    // The queue's front entry is done: it leaves the queue.
    void PopFront();
    // Adds Folder once, with the local folder LocalFolder.
    void RecordRecursionFolder(const QString& Folder, const QString& LocalFolder);
    // Keeps the current folders and queue as a level to come back to, and records RemoteFolder as
    // entered (the folder being changed into), with LocalFolder.
    void EnterFolder(const QString& CurrentRemote, const QString& CurrentLocal, const QString& RemoteFolder,
                     const QString& LocalFolder);
    // The folder entered is listed: its entries become the queue.
    void FolderListed(std::vector<TQueueEntry> Entries);
    // Takes back the innermost level: its entries become the queue; the level is returned.
    TRecursionLevel LeaveFolder();
    // The folder being entered is given up.
    void ForgetEntering();
    void SetReplaceAnswer(int Answer) { replaceAnswer_ = Answer; }
    // Nothing more is taken from the queue nor from the folders to come back to: a recursion
    // only climbs back to where it started.
    void DropPending();
    // The remote folder Folder was found missing: it leaves the tree after the next listing.
    void DropMissingFolderAfterListing(const QString& Folder);
    // The step of the next listing, or of the next request, is taken: it is returned and cleared.
    TSessionStep TakeAfterListing();
    // The completion of the step Completion, taken.
    std::function<void()> TakeListingCompletion() { return std::exchange(listingCompletion_, nullptr); }
    TSessionStep TakeAfterRequest();
    void ForgetPermissionCommand();
    // The server refused an entry of the deletion, or a folder change, with Reply: the listing
    // that ends the deletion or follows the folder change shows it instead of the folder's name,
    // and takes it ("" for none).
    void KeepRefusal(const QString& Reply) { refusal_ = Reply; }
    QString TakeRefusal();
    // Completion runs once, when the queue now starting has ended (RunCompletion).
    void WhenQueueDone(std::function<void()> Completion) { completion_ = std::move(Completion); }
    void RunCompletion();
    // The entries the queue could not do (refused, failed twice, not to be named locally, or
    // never reached when the queue stopped), each once, from the start of the queue on: the
    // end of the queue and a waiting completion read them.
    const std::vector<TFailedEntry>& Failures() const { return failures_; }
    void EntryFailed(const QString& Path, const QString& Reason);
    // The failures were told at the end of their queue.
    void ForgetFailures() { failures_.clear(); }
    // The entries still to do, here and in the folders to come back to, failed with Reason.
    void FailRemaining(const QString& Reason);
    // True the first time Request (a command and the entry it names) fails in this queue: it is
    // tried once more.
    bool FirstFailure(const QString& Request);

    // Ends the queue and the recursion: everything above from the queue's kind to the replace
    // answer. A waiting completion stays.
    void Reset();
    // The Cancel button's stop: the recursion, the waiting completion and the pending names go.
    void Abandon();
    // The session has ended: the reset, and every waiting step goes, but with KeepFolderChange (a
    // site to connect to next) the change into the pending folder after its first listing stays.
    void GoOffline(bool KeepFolderChange);

private:
    void SetQueueStep(TSessionStep Step);

    TSessionStep queueStep_ = TSessionStep::None;
    bool recursing_ = false;
    std::vector<TQueueEntry> queue_;
    std::vector<TRecursionLevel> levels_;
    std::map<QString, QString> folders_;
    QString baseFolder_;
    QString enteringFolder_;
    bool enteredFolder_ = false;
    int replaceAnswer_ = 0;
    std::function<void()> completion_;
    std::vector<TFailedEntry> failures_;
    QString retried_;
    TSessionStep afterListing_ = TSessionStep::None;
    std::function<void()> listingCompletion_;
    TSessionStep afterRequest_ = TSessionStep::None;
    QString pendingFolder_;
    QString pendingCommandEntry_;
    QString pendingAttributes_;
    QString pendingRenameTarget_;
    QString missingFolder_;
    std::function<void(const QString&, const QString&)> openDownload_;
    QString refusal_;
};
