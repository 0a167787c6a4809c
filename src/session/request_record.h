// TRequestRecord: the one record of the request the session has asked for: the request it waits
// for, with its names, and what follows its end (the queue's kind, the steps after the next
// listing and request, the completions waiting for them and the names they need).
#pragma once

#include <QString>
#include <functional>

// The session's follow-up steps by name. The values are the codes the steps had as numbers.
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

// Where the request the session asked for stands: the request whose end it waits for.
enum class TSessionRequestStep : unsigned char {
    Idle,             // no request of the session runs
    Connecting,       // open, USER and PASS; Remote: the folder the site starts in ("" the server's)
    SendingUser,      // USER again after a refused login; Remote as for Connecting
    SendingPassword,  // PASS; Remote as for Connecting
    LoginFolder,      // PWD once logged in; Remote as for Connecting
    LoginSystem,      // SYST after the login's folder reply; Remote as for Connecting
    ChangingFolder,   // CWD Remote
    ChangingFolderUp, // CDUP
    ReadingFolder,    // PWD after a folder change, or to list the folder again
    Listing,          // LIST of the current folder Remote into its cache file Local
    SettingType,      // TYPE of Binary
    Downloading,      // RETR Remote into Local, TYPE first when the transfer type differs
    Uploading,        // STOR Local as Remote, TYPE first when the transfer type differs
    MakingFolder,     // MKD Remote
    RemovingFolder,   // RMD Remote
    DeletingFile,     // DELE Remote
    Renaming,         // RNFR Remote, RNTO NewName
    SendingCommand,   // Command as it was typed
    Disconnecting,    // QUIT
};

// The step's name ("Idle", "ChangingFolder", ...).
QString SessionRequestStepName(TSessionRequestStep Step);

// What the user asked of the running transfer from the transfer window.
enum class TTransferStop : unsigned char {
    None,
    File,  // cancel the running file alone; a queue goes on
    Queue, // stop the running file and its queue
};

// The request the session asked for, with the names the client was given for it.
struct TAskedRequest {
    TSessionRequestStep Step = TSessionRequestStep::Idle;
    QString Remote = {}; // the remote file or folder: a name in the current folder or a full path
    QString Local = {};  // the local file of a transfer or a listing
    QString NewName = {};
    QString Command = {};
    qint64 Size = -1;     // the size a download is judged by, as its listing gave it; -1 when not known
    bool Binary = true;   // the transfer type of a transfer or a type change
    bool NewFile = false; // a download creates Local: no entry had its name before
    TTransferStop Stop = TTransferStop::None;
};

// The steps waiting for the end of the next listing: the step, with the folder to change into
// (ChangeFolder), the completion (Completion), or the permission command's entry, its attributes
// once the command succeeds and its new name ("" for none) (RenameAfterCommand).
struct TAfterListing {
    TSessionStep Step = TSessionStep::None;
    QString Folder;
    std::function<void()> Then;
    QString Entry;
    QString Attributes;
    QString RenameTarget;
};

struct TSessionRequest {
    // What was asked, and the request that ended last, whose names the steps after its end read.
    TAskedRequest Asked;
    TAskedRequest Last;
    // What follows: the kind of the running queue (Download, Upload, DeleteFolder or DeleteFile;
    // None when idle) and the step waiting for the end of that queue (the Make Zip command's
    // packing).
    TSessionStep Queue = TSessionStep::None;
    std::function<void()> QueueDone;
    TAfterListing AfterListing;
    // The step after the next request: ChangeToUploadFolder, or DropMissingFolder with the folder
    // found missing, which leaves the tree after the next listing.
    TSessionStep AfterRequest = TSessionStep::None;
    QString MissingFolder;
    // Opens the file of the download that ends next (its local and its remote name).
    std::function<void(const QString&, const QString&)> OpenDownload;
    // The refusal or failure the listing that ends a queue or follows a refused folder change
    // shows instead of the folder's name.
    QString Refusal;
    // The document upload that runs (its local and its remote file) with its completion, and
    // whether the session works on behalf of a document's save until it runs nothing again.
    QString DocumentFile;
    QString DocumentRemote;
    std::function<void(const QString& Failure)> DocumentDone;
    bool SavingDocument = false;
};

// The request in one line: its step with its names, then each waiting step with what it needs
// ("Downloading 'a.txt' into '/l/a.txt'; queue Download; after the listing ChangeFolder '/pub/'").
QString DescribeRequest(const TSessionRequest& Request);

// Every change goes through Change, which logs the record before and after ("from → to") in
// the session's debug log (lcSessionJob). GUI thread only.
class TRequestRecord {
public:
    const TSessionRequest& Current() const { return request_; }

    // The one road by which the record changes.
    void Change(const std::function<void(TSessionRequest&)>& Edit);

    // A new request is asked; what follows stays.
    void Ask(const TAskedRequest& Asked);
    // The running request has ended, or has been stopped without an end: the step is Idle, and
    // what it asked is kept as Last and returned.
    TAskedRequest End();
    void StopTransfer(TTransferStop Stop);

    // The queue of Kind starts (the refusal kept for a listing goes), and ends.
    void StartQueue(TSessionStep Kind);
    void EndQueue();
    // Completion runs once, when the queue now starting has ended (RunQueueCompletion).
    void WhenQueueDone(std::function<void()> Completion);
    bool CompletionPending() const { return bool(request_.QueueDone); }
    void RunQueueCompletion();

    // The steps after the next listing: Then, the change into Folder, the permission command's
    // follow-up.
    void ListThen(std::function<void()> Then);
    void ChangeFolderAfterListing(const QString& Folder);
    void FollowPermissionCommand(const QString& Entry, const QString& Attributes, const QString& NewName);
    // The step of the next listing, taken with what it needs.
    TAfterListing TakeAfterListing();

    void ChangeToUploadFolderAfterUpload();
    // The remote folder Folder was found missing: it leaves the tree after the next listing.
    void DropMissingFolderAfterListing(const QString& Folder);
    // True, with the step taken, when the step after the next request is Step.
    bool TakeAfterRequest(TSessionStep Step);

    // Open opens the file of the download that ends next; null for none.
    void SetOpenAfterDownload(std::function<void(const QString& Local, const QString& Remote)> Open);
    std::function<void(const QString&, const QString&)> TakeDownloadOpener();

    // The server refused an entry of the deletion, or a folder change, with Reply: the listing
    // that ends the deletion or follows the folder change shows it, and takes it.
    void KeepRefusal(const QString& Reply);
    QString TakeRefusal();

    // A document's upload starts: File as Remote, Done told at the end of its request.
    void StartDocumentUpload(const QString& File, const QString& Remote,
                             std::function<void(const QString&)> Done);
    std::function<void(const QString&)> TakeDocumentDone();
    // The session runs nothing any more: the listings that follow a save are over.
    void EndSaving();

    // The Cancel button's stop: the waiting completion, the opener and the pending names go.
    void Abandon();
    // The session has ended: every waiting step goes, but with KeepFolderChange (a site to connect
    // to next) the change into the pending folder after its first listing stays.
    void GoOffline(bool KeepFolderChange);

private:
    TSessionRequest request_;
};
