// TSessionEngine: the main window's FTP session over one client: connecting and ending sessions.
#pragma once

#include "ftp/client/ftp_types.h"
#include "platform/rtl/exception.h"
#include "session/remote_list_model.h"
#include "session/request_record.h"
#include "session/session_job.h"
#include "session/session_listeners.h"
#include "session/session_log.h"
#include "session/session_state.h"

#include <functional>
#include <optional>
#include <vector>

class IEditorTempFiles;
class ILocalPane;
class ITransferUI;
class TFtpClient2;

// A dialogue line with the argument of a PASS command replaced by " (hidden)": the line is cut
// after the first "PASS", or after a command word that reads PASS in any case.
QString HidePassword(const QString& Line);

// True when the lower-cased extension of FileName (with its dot) is one of the settings'
// Extensions, the files the automatic transfer mode sends as ASCII.
bool IsAsciiExtension(const QString& FileName);
// The transfer type of LocalName by the settings' TransferMode: 0 ASCII, 1 binary, 2 automatic.
bool TransferIsBinary(const QString& LocalName);

// The default password of anonymous logins when the settings' e-mail address has no "@".
inline const QString DefaultAnonymousPassword = QStringLiteral("Wanderpost77@");

// The only road to the client: every request the user can start is one of its commands, and each
// command sets what follows its request inside the session. It drives the client through the
// request wrappers, its properties and its events; tells the status line, the bottom tabs and the
// remote pane through its listeners, and reaches the local pane through ILocalPane. GUI thread
// only.
class TSessionEngine {
public:
    TSessionEngine(TFtpClient2& Client, const TSessionListeners& Listeners, ILocalPane& LocalPane);
    // The window's listeners, wired once the parts that implement them are built.
    void Listen(const TSessionListeners& Listeners) { listeners_ = Listeners; }
    // The client is connected and runs no request.
    bool Ready() const;

    // What the session works with, to read. Only the session's commands change them.
    const TFtpClient2& Client() const { return client_; }
    // What the session is doing: the request it asked for with what follows it, and the queue.
    const TSessionRequest& Request() const { return request_.Current(); }
    const TSessionJob& Job() const { return job_; }
    const TSessionState& State() const { return state_; }
    const TSessionLog& Log() const { return log_; }
    const TRemoteListModel& RemoteList() const { return remoteList_; }

    // ---- The user's requests (session_commands.cpp). Each starts its request and sets what
    // follows it; the end of the request is handled in FtpClientRequestDone.
    // Changes into Path (a name in the current folder, a "../" path or a full path); Then, when
    // given, runs once the folder's listing is in.
    void ChangeFolder(const QString& Path, std::function<void()> Then = {});
    void ChangeFolderUp();
    // Lists the current folder again (into the file of its cached listing when it has one).
    void RefreshFolder();
    // Makes the folder Name in the current folder.
    void MakeFolder(const QString& Name);
    // Renames the remote entry OldName (a name in the current folder or a full path) NewName.
    void Rename(const QString& OldName, const QString& NewName);
    // Sets the mode of the entry Entry of the current folder; once the server has taken it the
    // entry's row shows Attributes, and the entry is renamed NewName ("" for no rename).
    void SetPermissions(const QString& Entry, int Mode, const QString& Attributes, const QString& NewName);
    // Sends Command as it is typed.
    void Quote(const QString& Command);
    void PrintWorkingFolder();
    void SetTransferType(bool Binary);
    // Ends the session with QUIT; Ended, when given, runs once the session is over, whichever way
    // it ends.
    void Disconnect(std::function<void()> Ended = {});
    // Stops whatever the client runs, at once and without a request end.
    void Abort();
    // Uploads the saved document LocalFile as the server file Remote (a full path). Done runs at
    // the end of its request with "" when the server took the whole file, else the reason it
    // failed, which the status line then shows ("* File Upload of <name> failed: <reason>"), also
    // once the listing of the current folder, fetched again after the failure, is in; with
    // ThenChangeFolder the session changes into the folder it went to.
    void UploadDocument(const QString& LocalFile, const QString& Remote, bool ThenChangeFolder,
                        std::function<void(const QString& Failure)> Done);
    // True from a document's upload until the session runs nothing again: the listings in between
    // (the folder fetched again after the upload, or the folder changed into) follow the save,
    // not a request of the user's.
    bool SavingDocument() const { return request_.Current().SavingDocument; }
    // Then runs once, at the end of a request after which the client runs nothing (the steps the
    // session takes after a request, such as the listing after an upload, end first).
    void WhenIdle(std::function<void()> Then);
    // The request ends the client holds back are handled now.
    void DeliverRequestEnds();
    // The log: a line added, every line forgotten, the lines written to the log file.
    void AddLogLine(const QString& Text) { log_.AddLogLine(Text); }
    // The log's lines naming the Winsock version.
    void LogWinsockVersion();
    void ClearLog() { log_.Clear(); }
    bool SaveLogFile(bool Force) { return log_.SaveLogFile(Force); }
    // The listing cache goes (ClearListingCache of the state).
    void ClearListingCache() { state_.ClearListingCache(); }
    // The rows of the remote list the user selected, and the focused one (-1: none).
    void SelectRemoteRows(const std::vector<int>& Rows, int Focused) { remoteList_.SetSelection(Rows, Focused); }
    // The remote list is sorted by Column (SortRemoteList of the list model).
    void SortRemoteList(int Column, bool Ascending) { remoteList_.SortRemoteList(Column, Ascending); }
    // The program's temporary files that stand for server files (null: none).
    void SetEditorTempFiles(IEditorTempFiles* Files) { state_.SetEditorTempFiles(Files); }
    // Open opens the file of the next download once it has ended (its local and its remote name);
    // null for none.
    void SetOpenAfterDownload(std::function<void(const QString& Local, const QString& Remote)> Open)
    {
        request_.SetOpenAfterDownload(std::move(Open));
    }
    // The replace question's answer of the next queue.
    void SetReplaceAnswer(int Answer) { job_.SetReplaceAnswer(Answer); }
    // Once the next listing is in (the first of the next session, when one is still to start),
    // the session changes into Folder; ForgetPendingFolder drops that folder.
    void ChangeFolderAfterListing(const QString& Folder) { request_.ChangeFolderAfterListing(Folder); }
    void ForgetPendingFolder() { request_.ForgetPendingFolder(); }
    // Then runs once the next listing is in.
    void ListThen(std::function<void()> Then) { request_.ListThen(std::move(Then)); }

    // Copies the server profile at Index and its firewall onto the client, asking for a missing
    // password; false when there is no such profile or the password prompt was cancelled (the
    // other settings are copied all the same).
    bool ApplySiteProfile(int Index);
    // Asks for a missing host name, the password when the profile does not keep it and the SOCKS
    // password when the firewall does not keep it, then logs and starts the connect request.
    // Any cancel leaves the session offline without a message. False, with nothing done, when
    // there are no server profiles at all: the caller offers the account wizard.
    bool ConnectToSite();
    // Logs and starts the connect request with the host and account the client has; once logged
    // in, the session changes into the start folder of the profile applied last.
    void Connect();
    // A servers-menu item named Caption: while connected selects that site's node, else connects.
    // False when the item's profile could not be applied: the caller lets the user choose a site.
    bool ServerMenuItemClick(const QString& Caption);
    // The site Name (a profile's ItemName) becomes the session's site; a name that differs from
    // the current one only in case keeps the current spelling, and "" leaves no site chosen.
    void SelectSite(const QString& Name);
    // The profile of the session's site now goes by Name (renamed in the site manager); a
    // logged-in session's captions follow.
    void CurrentSiteRenamed(const QString& Name);
    // The site Site (a site-tree node's text) is connected to once this session has ended; ""
    // drops a site chosen earlier.
    void ConnectAfterSession(const QString& Site);
    // The site chosen while a session was still open; "" for none.
    const QString& PendingSiteNode() const { return pendingSiteNode_; }
    // The offline state: session variables cleared, the log saved, the listing cache cleared.
    void SetOffline();
    // The clean-up after QUIT, a socket-level error or a cancelled login.
    void SessionEnded();
    // Asks again for the user name or password a refused request used and resends it; a cancel
    // logs the cancellation and ends the session.
    void RetryLogin(TFtpRequest RqType);

    // Uploads one file with the transfer type of its name; the type is changed first when it
    // differs, and the transfer resumes after the type reply.
    void UploadFile(const QString& LocalName, const QString& RemoteName);
    // Downloads RemoteName into LocalName as UploadFile uploads. Size is the file's size as its
    // listing gave it (-1 when not known): the progress counts to it, and in binary mode a
    // download that ends short of it (and of every size the server names) fails.
    void DownloadFile(const QString& LocalName, const QString& RemoteName, qint64 Size);
    // The remote folder From (ending in "/") was renamed To: a current folder at or below it
    // takes its new path and is entered again.
    void RemoteFolderRenamed(const QString& From, const QString& To);

    // True when the queued file Entry (a remote one for Download, with the size and date it was
    // queued with, a local one for Upload) may be transferred: no overwrite prompt, a remembered
    // "yes to all", nothing to replace, or the user's yes; the job keeps the answer ("cancel"
    // skips every later file).
    bool ConfirmOverwrite(const TQueueEntry& Entry, TSessionStep Code);
    // The same for the editor's document saved into the current remote folder as Name, its text
    // Size bytes long and dated Date: true when no row of the list has that name or the user's
    // answer (or a remembered one) allows the replacement.
    bool ConfirmDocumentOverwrite(const QString& Name, qint64 Size, const QDateTime& Date);

    // The client's events (bound by BindClientEvents, or called by the window).
    void BindClientEvents();
    // At most once a second: the transfer window's texts and bars, cancels from it, the timer.
    void FtpClientProgress(qint64 Count, bool& Abort);
    void FtpClientFtpDisplayStatusEx(const QString& Text);
    // A refused login is asked again; any other error is logged and shown, and ends the session
    // unless it came from a folder, listing, transfer or file command.
    void FtpClientError(const QString& Text);
    // The engine has aborted the request that timed out; the text names what timed out.
    void FtpClientTimeOut();
    // The protocol dialogue into the log, the argument of a PASS command hidden.
    void FtpClientDisplay(QString& Text);
    void FtpClientStateChange();
    void FtpClientSessionConnected(int Error);
    void FtpClientSessionClosed(int Error);
    // Resets the progress counters before each request.
    void ResetProgressCounters();
    // An exception in the client's background work: the user chooses whether the connection is
    // reset (CanClose, and the session ends).
    void FtpClientBgException(Exception& E, bool& CanClose);

    // The end of every request (Error 0, a reply code or a socket error): what follows it is
    // decided (Decide), then the document upload's completion and the waiters are told.
    void FtpClientRequestDone(TFtpRequest RqType, int Error);
    // Lists CurrentRemoteFolder into a new listing cache file ("HFT" in the private temporary
    // folder); a file that cannot be made ends the listing display with a "* " log line.
    void ListCurrentFolder();

    // Downloads or deletes the entries of a queue, or uploads local files (transfer_recursion.cpp).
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

    // A new remote name for the remote list (Kind 0 file, 1 folder): false, after a message, when
    // it is empty, holds a forbidden character, or names an existing row.
    bool CheckNewName(QString& Name, int Kind, bool KeepBlanks);
    // The same for a folder node of the remote tree, whose siblings are named Siblings.
    static bool CheckNewTreeName(const QStringList& Siblings, QString& Name, bool KeepBlanks);
    // Asks for the name of a new remote folder; "" when cancelled or refused.
    QString PromptNewFolderName();

private:
    // Declared before the parts that tell the listeners.
    TSessionListeners listeners_;

protected:
    // A session test reaches these to set up the middle of a session; nothing else does.
    TFtpClient2& client_;
    TRequestRecord request_;
    TSessionJob job_;
    TSessionState state_;
    TSessionLog log_;
    TRemoteListModel remoteList_;

private:
    // The one road to the client's requests: the record takes Asked, and the request wrapper
    // starts the request with the names from the record (the client's published properties and
    // Tag are written by the wrappers from them).
    void Ask(const TAskedRequest& Asked);
    // The replace question, asked here alone: the prompt setting and a remembered answer decide
    // first, then Existing fills the four texts of the files (false: nothing is replaced), and
    // the answer is kept for the rest of the queue.
    bool AskReplace(const QString& Name, const std::function<bool(QString&, QString&, QString&, QString&)>& Existing);
    // What follows the end of the request Ended, by the request that ended and the reply: the one
    // place where the session decides its next step after a reply, from its record.
    void Decide(const TAskedRequest& Ended, TFtpRequest RqType, int Error);
    // The running document upload is told of the end of its request (Reply and Reason: the
    // server's code and what the server or the client said of it).
    void DocumentUploadEnded(const TAskedRequest& Ended, TFtpRequest RqType, int Error, int Reply, const QString& Reason);
    // The waiters for an idle client when it runs nothing, and those for the session's end.
    void RunIdleWaiters();
    void RunSessionEndWaiters();
    // A download failed: the incomplete file it created goes; it is neither opened nor archived.
    void DownloadFailed(const TAskedRequest& Ended);
    // The download that ended last brought fewer bytes than its listing gave (an ASCII download,
    // which is not refused for it): true, with the status line and the log saying it is not
    // opened.
    bool DownloadCameShort();
    // An upload failed and nothing else runs: the list of the folder it went to is fetched again,
    // and the status line still shows the failure once it is in.
    void UploadFailed(const TAskedRequest& Ended);
    // A listing failed: the list holds only its parent row, and the failure kept for it to show
    // is dropped.
    void ListingFailed();
    // A transfer or listing ended by 426 (cut short, stopped by the user, timed out).
    void TransferBroken(const TAskedRequest& Ended, TFtpRequest RqType, int Error);
    // A failure that the session does not survive as it was: the message names the error and the
    // request; a socket error or a login whose connection is gone ends the session.
    void RequestError(TFtpRequest RqType, int Error);
    // The server refused the folder change to Ended's folder.
    void FolderChangeRefused(const TAskedRequest& Ended);
    void ShowReplyText(TFtpRequest RqType, int Error);
    // Ends a queue that a failed request leaves without a next step: what it had still to do is
    // named in the log.
    void EndStalledQueue();
    // The running file of a queue was cancelled alone: it is left out, and the queue goes on;
    // false, with nothing done, when no such file ended.
    bool SkippedByUser(const TAskedRequest& Ended, TFtpRequest RqType);
    // What the server or the client said of the request that failed.
    QString RequestFailure() const;
    // The queue's entry Path failed with the request that just ended: named in the log, and
    // counted at the end of the queue.
    void QueueEntryFailed(const QString& Path);
    // A transfer, listing or folder creation that failed inside a walk through a tree is tried
    // once more, then left out while the walk goes on; false, with nothing done, for any other
    // failure.
    bool RecursionRequestFailed(const TAskedRequest& Ended, TFtpRequest RqType, int Error);
    // The entries the queue of Kind could not do, named in the log; the status text that names
    // the one entry with its cause or counts them ("2 entries could not be deleted; see the
    // log"), or "" when there are none.
    QString ReportFailures(TSessionStep Kind);
    // A queue of Kind that started no request ends: as done when it left entries out, so that it
    // names them, else quietly.
    void EndUnstartedQueue(TSessionStep Kind);
    // Asks whether another name is to be tried for the folder Ended could not make.
    void AskAnotherFolderName(const TAskedRequest& Ended);
    // The login completed: the captions, and the folder the session is in is asked for.
    void LoginCompleted(const TAskedRequest& Ended);
    // The window's caption and the remote frame's name the session's site and host.
    void ShowSessionCaptions();
    // The folder the server named (its reply to PWD) is the current one: a walk through a tree
    // leaves it when it leads back into the tree; false then.
    bool ReachedFolder();
    // The current folder is known: during the login the system is asked for, else it is listed.
    void AfterCurrentFolderReply(const TAskedRequest& Ended);
    // The login's system reply: the session changes into the start folder, or lists the folder
    // it is in.
    void AfterSystemReply(const TAskedRequest& Ended);
    // The list shows the listing that ended (false: it did not end whole).
    bool ShowListing();
    // The folder found missing leaves the tree when the listing shows it is not there.
    void ForgetMissingFolder();
    void RenameCompleted(const TAskedRequest& Ended);
    // The end of a command the window sent (Error 0 when it succeeded): a pending permission
    // change takes effect in the list, and the rename that waited for it starts.
    void PermissionCommandEnded(int Error);
    void StopRequestTimer();
    // Starts the download or the upload of Asked (Step Downloading or Uploading) with the
    // transfer type of its local name.
    void Transfer(TAskedRequest Asked);

    // The step after each finished request of the queue of Kind: the finished entry leaves the
    // queue and the next request starts, or the queue is done.
    void AdvanceQueue(TSessionStep Kind);
    // A deletion ended (Deleted: it succeeded): the entry leaves the list and the tree, and the
    // queue advances.
    void DeletionCompleted(bool Deleted, bool Folder);
    // Start the next request of the queue's current folder; false when nothing is left there.
    bool DownloadNextQueued();
    bool UploadNextQueued();
    bool DeleteNextQueued();
    // The next request of the queue, or the way back to the folder the recursion left; false
    // when the whole queue is done.
    bool ContinueQueue();
    // The end of a download, upload or deletion queue.
    void QueueDone(TSessionStep Kind);
    // The local path for the remote name Name in the local pane's folder; "" (with a "* " log
    // line) when the name cannot be a local name there.
    QString LocalTargetFor(const QString& Name);
    // Asks whether folders are transferred with their contents (Local: an upload); true for yes.
    bool AskRecursion(bool Local);
    // The recursion's step once the folder it entered or came back to is listed.
    void RecursionAfterListing();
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

    std::uint32_t nextProgressTick_ = 0;
    std::uint32_t transferStartTick_ = 0;
    qint64 lastProgressCount_ = 0;
    // When the open session greeted; none while no session is open.
    std::optional<std::uint32_t> sessionStartTick_;
    QString pendingSiteNode_;
    // The folder the site of the profile applied last starts in ("" the server's).
    QString startFolder_;
    // The login has completed and the captions name the session's site, until the window goes
    // offline.
    bool captionsShown_ = false;
    std::vector<std::function<void()>> idleWaiters_;
    // Run once the session is over (Disconnect).
    std::vector<std::function<void()>> sessionEndWaiters_;
    ITransferUI& transferUI() { return *listeners_.Transfers; }
    ILocalPane& localPane_;
};
