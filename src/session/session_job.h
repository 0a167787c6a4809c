// TSessionJob: the transfer queue the session works through, with the recursion's levels, the
// folders it entered, the entries it could not do and the replace answer kept for it.
#pragma once

#include "platform/rtl/date_time.h"

#include <QLoggingCategory>
#include <QString>
#include <map>
#include <vector>

// The debug log of the session's request record and of the job's walk ("hftp.session.job", off
// unless enabled, e.g. QT_LOGGING_RULES="hftp.session.job.debug=true").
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

// The session engine drives the job; the kind of the queue and what follows it are in the
// session's request record. GUI thread only.
class TSessionJob {
public:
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

    // The engine's changes as it works the queue.
    void StartQueue(std::vector<TQueueEntry> Entries, bool Recursing);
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

    // Ends the queue and the recursion: everything above but the failures.
    void Reset();
    // The Cancel button's stop: the recursion and its base folder go.
    void Abandon();

private:
    bool recursing_ = false;
    std::vector<TQueueEntry> queue_;
    std::vector<TRecursionLevel> levels_;
    std::map<QString, QString> folders_;
    QString baseFolder_;
    QString enteringFolder_;
    bool enteredFolder_ = false;
    int replaceAnswer_ = 0;
    std::vector<TFailedEntry> failures_;
    QString retried_;
};
