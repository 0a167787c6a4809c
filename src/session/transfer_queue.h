// TTransferQueue: the download, upload and delete queues with their walk through folder trees,
// the transfer of one file with its transfer type, the replace question, and the entries a queue
// could not do.
#pragma once

#include "ftp/client/ftp_types.h"
#include "session/request_record.h"
#include "session/session_job.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class TRemoteListing;
class TSessionCore;

// True when the lower-cased extension of FileName (with its dot) is one of the settings'
// Extensions, the files the automatic transfer mode sends as ASCII.
bool IsAsciiExtension(const QString& FileName);
// The transfer type of LocalName by the settings' TransferMode: 0 ASCII, 1 binary, 2 automatic.
bool TransferIsBinary(const QString& LocalName);

// A part of the session engine (transfer_queue.cpp: one file and the replace question;
// transfer_recursion.cpp: the queues and their walk; queue_failures.cpp: what a queue could not
// do). A recursion works one folder at a time: entering a folder pushes a level of the job that
// remembers the folder it left and what is still to do there, the entered folder is listed and its
// entries become the queue, and once that queue is done the level is popped. GUI thread only.
class TTransferQueue {
public:
    TTransferQueue(TSessionCore& Session, TRemoteListing& Listing);

    // Builds and starts a download of List (else of the remote list's selection, or of all its
    // rows when WhenDone is given) into the local pane's folder, or into LocalTarget when given;
    // folders are fetched with all their contents after a question (none with NoConfirm). WhenDone
    // runs once the whole download has ended. False, with WhenDone dropped, when nothing was
    // queued or the question was not answered yes.
    bool DownloadSelection(const std::vector<TQueueEntry>* List, bool NoConfirm, const QString& LocalTarget,
                           std::function<void()> WhenDone = {});
    // Builds and starts an upload of the local files and folders List (else the local pane's
    // selection) into the current remote folder.
    bool UploadSelection(const QStringList* List);
    // Deletes the remote entries Entries (full paths, folders with their contents), which the
    // user has confirmed.
    void Delete(std::vector<TQueueEntry> Entries);
    // Local entries dropped on the remote list, on the row DropRow (-1: not on a row); on a
    // folder's row they go into that folder. False, with nothing done, while offline: the caller
    // connects.
    bool RemoteListDrop(int DropRow);

    // Downloads RemoteName into LocalName with the transfer type of its name; the type is changed
    // first when it differs, and the transfer starts after the type reply. Size is the file's size
    // as its listing gave it (-1 when not known): the progress counts to it, and in binary mode a
    // download that ends short of it (and of every size the server names) fails. Open, when
    // given, opens the file once the download has ended whole (its local and its remote name).
    void DownloadFile(const QString& LocalName, const QString& RemoteName, qint64 Size,
                      std::function<void(const QString& Local, const QString& Remote)> Open);
    // Uploads LocalName as RemoteName in the same way.
    void UploadFile(const QString& LocalName, const QString& RemoteName);

    // True when the queued file Entry (a remote one for Download, with the size and date it was
    // queued with, a local one for Upload) may be transferred: no overwrite prompt, a remembered
    // "yes to all", nothing to replace, or the user's yes; the job keeps the answer ("cancel"
    // skips every later file).
    bool ConfirmOverwrite(const TQueueEntry& Entry, TSessionStep Code);
    // The same for the editor's document saved into the current remote folder as Name, its text
    // Size bytes long and dated Date: true when no row of the list has that name or the user's
    // answer (or a remembered one) allows the replacement.
    bool ConfirmDocumentOverwrite(const QString& Name, qint64 Size, const QDateTime& Date);

    // The steps at the end of a request.
    // Starts the download or the upload Asked again (the transfer type it waited for is set).
    void Transfer(TAskedRequest Asked);
    // The step after each finished request of the queue of Kind: the finished entry leaves the
    // queue and the next request starts, or the queue is done.
    void AdvanceQueue(TSessionStep Kind);
    // A deletion ended (Deleted: it succeeded): the entry leaves the list and the tree, and the
    // queue advances.
    void DeletionCompleted(bool Deleted, bool Folder);
    // The end of a download, upload or deletion queue.
    void QueueDone(TSessionStep Kind);
    // The recursion's step once the folder it entered or came back to is listed.
    void RecursionAfterListing();
    // The folder the server named (its reply to PWD) is the current one: a walk that entered a
    // folder leading back into its tree, or above it, leaves it; false then.
    bool WalkReachedFolder();
    // The walk could not enter the folder it was changing into: the folder is left out, and the
    // walk goes on; false, with nothing done, when no walk was entering a folder.
    bool SkipFolderNotEntered();
    // A download failed: the incomplete file it created goes; it is neither opened nor archived.
    void DownloadFailed(const TAskedRequest& Ended);
    // An upload failed and nothing else runs: the list of the folder it went to is fetched again,
    // and the status line still shows the failure once it is in.
    void UploadFailed(const TAskedRequest& Ended);
    // The running file of a queue was cancelled alone: it is left out, and the queue goes on;
    // false, with nothing done, when no such file ended.
    bool SkippedByUser(const TAskedRequest& Ended, TFtpRequest RqType);
    // A transfer, listing or folder creation that failed inside a walk through a tree is tried
    // once more, then left out while the walk goes on; false, with nothing done, for any other
    // failure.
    bool RecursionRequestFailed(const TAskedRequest& Ended, TFtpRequest RqType, int Error);
    // The queue's entry Path failed with the request that just ended: named in the log, and
    // counted at the end of the queue.
    void QueueEntryFailed(const QString& Path);
    // Ends a queue that a failed request leaves without a next step: what it had still to do is
    // named in the log.
    void EndStalledQueue();
    // What the server or the client said of the request that failed.
    QString RequestFailure() const;

private:
    // The replace question, asked here alone: the prompt setting and a remembered answer decide
    // first, then Existing fills the four texts of the files (false: nothing is replaced), and
    // the answer is kept for the rest of the queue.
    bool AskReplace(const QString& Name,
                    const std::function<bool(QString&, QString&, QString&, QString&)>& Existing);
    // Downloads RemoteName into LocalName, as the queue does: what follows the download stays.
    void Download(const QString& LocalName, const QString& RemoteName, qint64 Size);
    // The download that ended last brought fewer bytes than its listing gave (another size known
    // of the file let it pass): true, with the status line and the log saying it is not opened.
    bool DownloadCameShort();
    // Start the next request of the queue's current folder; false when nothing is left there.
    bool DownloadNextQueued();
    bool UploadNextQueued();
    bool DeleteNextQueued();
    // The next request of the queue, or the way back to the folder the recursion left; false
    // when the whole queue is done.
    bool ContinueQueue();
    // The local path for the remote name Name in the local pane's folder; "" (with a "* " log
    // line) when the name cannot be a local name there.
    QString LocalTargetFor(const QString& Name);
    // Asks whether folders are transferred with their contents (Local: an upload); true for yes.
    bool AskRecursion(bool Local);
    // Enter the queue's front folder; false when it is skipped. A download stops the recursion
    // (and answers true) when the local folder cannot be made.
    bool EnterRemoteFolder(const TQueueEntry& Entry);
    bool EnterLocalFolder(const TQueueEntry& Entry);
    // Keeps the current folders and queue as a level to come back to and records RemoteFolder as
    // entered, with LocalFolder.
    void StartEntering(const QString& RemoteFolder, const QString& LocalFolder);
    // Starts the queue of Step with Entries; a queue with folders walks into them (Recurse),
    // after the question unless NoConfirm. False when nothing is queued or the answer was no.
    bool StartQueue(TSessionStep Step, std::vector<TQueueEntry> Entries, bool Recurse, bool NoConfirm);
    // Back to the folder the recursion left for the current one, and on with its queue.
    void LeaveFolder();
    // The recursion refuses the folder it is entering: a "* " log line, and back to where it came from.
    void SkipEnteredFolder(const QString& Why);
    // The remote folder the recursion started in.
    QString BaseRemoteFolder();
    // The entries the queue of Kind could not do, named in the log; the status text that names
    // the one entry with its cause or counts them ("2 entries could not be deleted; see the
    // log"), or "" when there are none.
    QString ReportFailures(TSessionStep Kind);
    // A queue of Kind that started no request ends: as done when it left entries out, so that it
    // names them, else quietly.
    void EndUnstartedQueue(TSessionStep Kind);

    TSessionCore& session_;
    TRemoteListing& listing_;
};
