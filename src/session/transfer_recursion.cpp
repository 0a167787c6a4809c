// TTransferQueue: the download, upload and delete queues and their walk through folder trees.
#include "session/transfer_queue.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "platform/system/find_files.h"
#include "platform/system/local_names.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/screen.h"
#include "routines/path_routines.h"
#include "session/local_pane.h"
#include "session/remote_listing.h"
#include "session/session_core.h"
#include "session/transfer_ui.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// A folder is entered once (the job's folder map holds the remote paths entered) and never through
// a link that leads back into the tree or above it.

namespace {

// Every CR and LF becomes '?', so a name with a line break still fits on one log line; Name is
// taken by value, so the caller's string is left unchanged.
QString Printable(QString Name)
{
    return Name.replace(QLatin1Char('\r'), QLatin1Char('?')).replace(QLatin1Char('\n'), QLatin1Char('?'));
}

// The remote path Target, absolute or relative to Folder, with "." and ".." resolved and a
// trailing "/".
QString ResolveRemotePath(const QString& Folder, const QString& Target)
{
    // The join is split on '/' with empty parts dropped; if it gives "/pub/a/../b", the parts
    // become pub, b and the result is "/pub/b/".
    const QString joined = RemotePathIn(Folder, Target);
    QStringList parts;
    for (const QString& part : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        // A ".." drops at most the last part kept, and the min stops it from erasing past the
        // start at the root: "/../x" resolves to "/x/".
        if (part == QLatin1String(".."))
            parts.erase(parts.end() - std::min<qsizetype>(1, parts.size()), parts.end());
        else if (part != QLatin1String("."))
            parts.append(part);
    }
    // The trailing slash lets startsWith compare whole folders: "/pub/" is a prefix of "/pub/a/"
    // but not of "/public/".
    return parts.isEmpty() ? QStringLiteral("/")
                           : QLatin1Char('/') + parts.join(QLatin1Char('/')) + QLatin1Char('/');
}

// The entries of a local folder, folders first, each group by name; names are read byte for byte.
std::vector<TQueueEntry> LocalFolderEntries(const QString& Folder)
{
    // Each entry's Folder flag comes from the directory attribute that FindFirst or FindNext
    // reported.
    std::vector<TQueueEntry> entries;
    TSearchRec found;
    // A result of 0 means an entry was found; the first non-zero result ends the loop.
    for (int result = FindFirst(Folder + QStringLiteral("/*"), faAnyFile, found); result == 0;
         result = FindNext(found))
        entries.push_back({Folder + QLatin1Char('/') + found.Name, (found.Attr & faDirectory) != 0});
    // The search is closed after the loop, whatever result ended it.
    FindClose(found);
    // stable_partition moves folders ahead of files and keeps the found order inside each group,
    // so a walk enters the subfolders before it sends the files.
    std::stable_partition(entries.begin(), entries.end(), [](const TQueueEntry& E) { return E.Folder; });
    return entries;
}

// The last component of a local path.
QString LocalEntryName(const QString& Path)
{
    // The text after the last '/': "/home/u/doc.txt" gives "doc.txt".
    return Path.section(QLatin1Char('/'), -1);
}

// Why the local entry Path cannot be uploaded; "" when it is a file or a folder to send.
QString WhyNotSent(const QString& Path)
{
    // FTP commands end at a line break, so such a name cannot be sent; this is checked first,
    // which refuses folders with such names too.
    if (LocalEntryName(Path).contains(QLatin1Char('\r')) || LocalEntryName(Path).contains(QLatin1Char('\n')))
        return QStringLiteral("its name holds a line break");
    // A folder passes before its kind is inspected; only non-folders are checked further.
    if (DirectoryExists(Path))
        return QString();
    // Plain files and links to plain files are sent; every other kind gets a reason, which the
    // caller logs and records as a failed entry.
    switch (InspectLocalName(Path).Kind) {
    case lnPlainFile:
    case lnLinkToPlainFile: return QString();
    case lnNothing: return QStringLiteral("it is no longer there");
    case lnLinkToNothing: return QStringLiteral("it is a link that leads nowhere");
    default: return QStringLiteral("it is neither a file nor a folder");
    }
}

} // namespace

// Only references are kept, so the session and the listing must outlive this object.
TTransferQueue::TTransferQueue(TSessionCore& Session, TRemoteListing& Listing)
    : session_(Session), listing_(Listing)
{
}

QString TTransferQueue::LocalTargetFor(const QString& Name)
{
    // An empty path means the name cannot exist in the local folder.
    const QString path = LocalPathInFolder(session_.LocalPane.CurrentFolder(), Name, true);
    if (path.isEmpty()) {
        // The failure is recorded under the remote path, so the report at the end of the queue
        // names the remote entry.
        session_.Job.EntryFailed(RemotePathIn(session_.State.CurrentRemoteFolder, Name),
                                 QStringLiteral("no local name"));
        session_.Log.AddLogLine(
            QStringLiteral("* ") +
            Format(QStringLiteral("The remote name '%s' cannot be a local name and is left out."),
                   {Printable(Name)}));
    }
    return path;
}

bool TTransferQueue::AskRecursion(bool Local)
{
    // Uploads and downloads keep separate remembered answers, named by these two setting names.
    const QString value = Local ? QStringLiteral("HideLocalRecurseDlg") : QStringLiteral("HideFTPRecurseDlg");
    return session_.TransferUI().ConfirmRemembered(
        QStringLiteral("Would you like transfer the selected folder(s) and all its contents?"), value);
}

QString TTransferQueue::BaseRemoteFolder()
{
    // The front level was pushed when the walk first left its start folder, so its RemoteFolder is
    // where the walk began; with no levels, the walk is still in its start folder.
    const auto& levels = session_.Job.RecursionLevels();
    return levels.empty() ? session_.State.CurrentRemoteFolder : levels.front().RemoteFolder;
}

bool TTransferQueue::StartQueue(TSessionStep Step, std::vector<TQueueEntry> Entries, bool Recurse,
                                bool NoConfirm)
{
    // An empty queue starts nothing, and callers see false.
    if (Entries.empty())
        return false;
    // The question is asked only for a queue that holds folders; Step selects the upload or the
    // download variant of it.
    if (Recurse && !NoConfirm && !AskRecursion(Step == TSessionStep::Upload))
        return false;
    // The request records the queue's kind first, because ContinueQueue chooses its next step by
    // that kind.
    session_.Request.StartQueue(Step);
    session_.Job.StartQueue(std::move(Entries), Recurse);
    return true;
}

bool TTransferQueue::DownloadSelection(const std::vector<TQueueEntry>* List, bool NoConfirm,
                                       const QString& LocalTarget, std::function<void()> WhenDone)
{
    // A given WhenDone selects the whole-folder mode: every row of the remote list is queued, not
    // only the selected ones.
    const bool wholeFolder = bool(WhenDone);
    session_.State.ResetTransferQueue(false, wholeFolder);
    std::vector<TQueueEntry> queue;
    if (List) {
        queue = *List;
    } else {
        session_.State.SetStatusText(QStringLiteral("Building upload listing..."), 3);
        // A busy cursor is shown while the remote list is collected, and restored afterwards.
        Screen().SetCursor(crAppStart);
        if (wholeFolder)
            session_.RemoteList.CollectAllItems(queue, session_.State.CurrentRemoteFolder);
        else
            session_.RemoteList.CollectSelection(queue, session_.State.CurrentRemoteFolder, true);
        Screen().SetCursor(crDefault);
        session_.State.SetStatusText(QString(), 3);
    }
    // A single folder makes the whole queue recursive; a queue of files alone stays flat.
    const bool recurse =
        std::any_of(queue.begin(), queue.end(), [](const TQueueEntry& E) { return E.Folder; });
    // On false, WhenDone is dropped, because it has not yet been handed to the request.
    if (!StartQueue(TSessionStep::Download, std::move(queue), recurse, NoConfirm))
        return false;
    session_.Request.WhenQueueDone(std::move(WhenDone));
    // A LocalTarget that cannot be made leaves the download in the pane's current folder.
    if (!LocalTarget.isEmpty() && (QFileInfo(LocalTarget).isDir() || QDir().mkpath(LocalTarget)))
        session_.LocalPane.GoToFolder(LocalTarget);
    // The local start folder becomes the base, and the start remote folder is recorded as visited,
    // so a link that leads back to it is refused later.
    if (session_.Job.Recursing()) {
        session_.Job.SetRecursionBase(session_.LocalPane.CurrentFolder());
        session_.Job.RecordRecursionFolder(session_.State.CurrentRemoteFolder,
                                           session_.LocalPane.CurrentFolder());
    } else {
        // A flat queue shows its file count now; a recursive one shows a count for each folder
        // once that folder is listed (RecursionAfterListing).
        session_.State.ShowMultiProgress(int(session_.Job.Queue().size()), true);
    }
    // False means every entry was skipped or refused and no request is running, so the queue has
    // to be ended here.
    if (!ContinueQueue())
        EndUnstartedQueue(TSessionStep::Download);
    return true;
}

bool TTransferQueue::UploadSelection(const QStringList* List)
{
    session_.State.ResetTransferQueue(false, false);
    QStringList paths;
    if (List) {
        paths = *List;
        if (!paths.isEmpty()) {
            // Only the first path's folder is looked at; the local pane moves there when it shows
            // another folder.
            const QString folder = QFileInfo(paths.first()).absolutePath();
            if (!SameLocalDir(folder, session_.LocalPane.CurrentFolder()))
                session_.LocalPane.GoToFolder(folder);
        }
    } else {
        session_.State.SetStatusText(QStringLiteral("Building upload listing..."), 3);
        paths = session_.LocalPane.SelectedEntries();
        session_.State.SetStatusText(QString(), 3);
    }
    std::vector<TQueueEntry> queue;
    for (const QString& path : paths)
        queue.push_back({path, DirectoryExists(path)});
    const bool recurse =
        std::any_of(queue.begin(), queue.end(), [](const TQueueEntry& E) { return E.Folder; });
    if (!StartQueue(TSessionStep::Upload, std::move(queue), recurse, false))
        return false;
    if (session_.Job.Recursing()) {
        session_.Job.SetRecursionBase(session_.LocalPane.CurrentFolder());
        // The base is recorded in canonical form, matching the canonical paths that
        // EnterLocalFolder compares with.
        session_.Job.RecordRecursionFolder(session_.State.CurrentRemoteFolder,
                                           CanonicalPath(session_.Job.RecursionBaseFolder()));
    } else {
        session_.State.ShowMultiProgress(int(session_.Job.Queue().size()), true);
    }
    if (!ContinueQueue())
        EndUnstartedQueue(TSessionStep::Upload);
    return true;
}

void TTransferQueue::Delete(std::vector<TQueueEntry> Entries)
{
    session_.State.ResetTransferQueue(false, true);
    // With nothing to delete, no request starts and the listing is not read again.
    if (Entries.empty())
        return;
    const bool recurse =
        std::any_of(Entries.begin(), Entries.end(), [](const TQueueEntry& E) { return E.Folder && !E.Link; });
    // The step comes from the front entry alone; both deletion kinds lead to DeleteNextQueued in
    // ContinueQueue.
    const TSessionStep step = Entries.front().Folder ? TSessionStep::DeleteFolder : TSessionStep::DeleteFile;
    // NoConfirm is passed because the user has already confirmed the deletion; with a non-empty
    // list, StartQueue returns true here.
    StartQueue(step, std::move(Entries), recurse, true);
    // Even when nothing could start, QueueDone reports the failures and reads the folder again.
    if (!ContinueQueue())
        QueueDone(TSessionStep::DeleteFolder);
}

bool TTransferQueue::ContinueQueue()
{
    bool started = false;
    // The kind recorded by StartQueue decides which queue the next entry comes from.
    switch (session_.Request.Current().Queue) {
    case TSessionStep::Download: started = DownloadNextQueued(); break;
    case TSessionStep::Upload: started = UploadNextQueued(); break;
    case TSessionStep::DeleteFolder:
    case TSessionStep::DeleteFile: started = DeleteNextQueued(); break;
    default: break;
    }
    if (started)
        return true;
    // The current folder's queue is used up but the walk is still inside a folder: it goes back
    // up, and true is returned because the walk is not over yet.
    if (session_.Job.Recursing() && !session_.Job.RecursionLevels().empty()) {
        LeaveFolder();
        return true;
    }
    return false;
}

bool TTransferQueue::DownloadNextQueued()
{
    // Entries that start nothing are popped one after another; an entry that starts a request
    // stays at the front until AdvanceQueue pops it.
    while (!session_.Job.Queue().empty()) {
        // The entry is copied because PopFront removes the element it would refer to.
        const TQueueEntry entry = session_.Job.Queue().front();
        const QString name = ExtractRemoteName(entry.Path);
        if (entry.Folder) {
            // A folder that is already visited, refused or not walked is popped like a skipped
            // file.
            if (session_.Job.Recursing() && EnterRemoteFolder(entry))
                return true;
        } else if (ConfirmOverwrite(entry, TSessionStep::Download)) {
            // The local name is worked out only after the replace question has allowed the
            // transfer.
            const QString local = LocalTargetFor(name);
            if (!local.isEmpty()) {
                // The listing's size goes along with the download for the progress and for the
                // short-download check.
                Download(local, name, entry.Size);
                return true;
            }
        }
        session_.Job.PopFront();
        // The progress steps only while entries remain.
        if (!session_.Job.Queue().empty())
            session_.TransferUI().StepMultiProgress();
    }
    // This folder's queue is empty; ContinueQueue decides whether the walk goes back up.
    session_.TransferUI().HideProgress();
    return false;
}

bool TTransferQueue::UploadNextQueued()
{
    while (!session_.Job.Queue().empty()) {
        const TQueueEntry entry = session_.Job.Queue().front();
        // The name is taken as the bytes it has, never as text read back: a name that is no
        // valid UTF-8 is sent as it is.
        const QString why = WhyNotSent(entry.Path);
        if (!why.isEmpty()) {
            // An entry that cannot be sent is named, and counted at the end.
            session_.Job.EntryFailed(Printable(entry.Path), why);
            session_.Log.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("'%s' is left out: %s"),
                                                                  {Printable(entry.Path), why}));
        } else if (DirectoryExists(entry.Path)) {
            if (session_.Job.Recursing() && EnterLocalFolder(entry))
                return true;
        } else if (ConfirmOverwrite(entry, TSessionStep::Upload)) {
            // The remote name is the last local component, placed in the current remote folder.
            UploadFile(entry.Path, LocalEntryName(entry.Path));
            return true;
        }
        session_.Job.PopFront();
        if (!session_.Job.Queue().empty())
            session_.TransferUI().StepMultiProgress();
    }
    session_.TransferUI().HideProgress();
    return false;
}

bool TTransferQueue::DeleteNextQueued()
{
    while (!session_.Job.Queue().empty()) {
        const TQueueEntry entry = session_.Job.Queue().front();
        const QString name = ExtractRemoteName(entry.Path);
        // A link goes with DELE: what it points to is never touched.
        if (!entry.Folder || entry.Link) {
            // Files and links go with DELE, so the target of a link is never touched.
            session_.Ask({TSessionRequestStep::DeletingFile, name});
            return true;
        }
        // Once the walk has been inside this folder and come back, its path is in the folder map
        // and the emptied folder is removed.
        if (session_.Job.RecursionFolders().count(entry.Path)) {
            session_.Ask({TSessionRequestStep::RemovingFolder, name});
            return true;
        }
        if (session_.Job.Recursing()) {
            // The local folder stays the same, since a deletion makes nothing locally.
            StartEntering(entry.Path, session_.LocalPane.CurrentFolder());
            session_.Ask({TSessionRequestStep::ChangingFolder, name});
            return true;
        }
        // A folder outside a recursive queue is popped without being deleted.
        session_.Job.PopFront();
    }
    return false;
}

void TTransferQueue::StartEntering(const QString& RemoteFolder, const QString& LocalFolder)
{
    // The level keeps the folders both panes are in now, to come back to later, together with the
    // folder about to be entered.
    session_.Job.EnterFolder(session_.State.CurrentRemoteFolder, session_.LocalPane.CurrentFolder(),
                             RemoteFolder, LocalFolder);
}

bool TTransferQueue::EnterRemoteFolder(const TQueueEntry& Entry)
{
    const auto& folders = session_.Job.RecursionFolders();
    // A folder that has already been entered is refused; the caller pops it.
    if (folders.count(Entry.Path))
        return false;
    const QString name = ExtractRemoteName(Entry.Path);
    // A link's target is resolved first. With the base at "/pub/a/", a link to "/pub/" resolves to
    // "/pub/", which the base starts with, so the link is refused.
    if (Entry.Link && !Entry.LinkTarget.isEmpty()) {
        const QString target = ResolveRemotePath(session_.State.CurrentRemoteFolder, Entry.LinkTarget);
        if (folders.count(target) || BaseRemoteFolder().startsWith(target)) {
            session_.Log.AddLogLine(QStringLiteral("* ") +
                                    Format(QStringLiteral("The link '%s' is not followed: it leads to '%s', "
                                                          "a folder this transfer has already visited."),
                                           {Entry.Path, target}));
            return false;
        }
    }
    const QString local = LocalTargetFor(name);
    if (local.isEmpty())
        return false;
    // An existing local folder is used as it is; only a missing one is created.
    if (!DirectoryExists(local) && !CreateDir(local)) {
        // The folder is left out, and the status names why when the queue ends.
        const QString why = EntryExists(local)
                                ? Format(QStringLiteral("the local file '%s' has its name"), {local})
                                : Format(QStringLiteral("the local folder '%s' cannot be made"), {local});
        session_.Job.EntryFailed(Entry.Path, why);
        session_.Log.AddLogLine(QStringLiteral("* ") +
                                Format(QStringLiteral("'%s' is left out: %s"), {Entry.Path, why}));
        return false;
    }
    // The level is pushed before the pane moves, because StartEntering reads the pane's current
    // folder as the one to return to.
    StartEntering(Entry.Path, local);
    session_.LocalPane.GoToFolder(local);
    // The server's reply to the folder change is then checked by WalkReachedFolder.
    session_.Ask({TSessionRequestStep::ChangingFolder, name});
    return true;
}

bool TTransferQueue::EnterLocalFolder(const TQueueEntry& Entry)
{
    const auto& folders = session_.Job.RecursionFolders();
    const QString name = LocalEntryName(Entry.Path);
    // The remote path of the folder: with the current folder "/up/" and the name "docs", it is
    // "/up/docs/".
    const QString remote = session_.State.CurrentRemoteFolder + name + QLatin1Char('/');
    if (folders.count(remote))
        return false;
    // Comparing canonical paths catches a local link to a folder already visited; an empty
    // canonical path is refused as well.
    const QString canonical = CanonicalPath(Entry.Path);
    const QString base = CanonicalPath(session_.Job.RecursionBaseFolder()) + QLatin1Char('/');
    const bool visited =
        std::any_of(folders.begin(), folders.end(), [&](const auto& F) { return F.second == canonical; });
    // The check against the base with a trailing slash refuses the base itself and every folder
    // above it: with the base "/home/u/src", the folder "/home/u" is refused.
    if (canonical.isEmpty() || visited || base.startsWith(canonical + QLatin1Char('/'))) {
        session_.Log.AddLogLine(
            QStringLiteral("* ") +
            Format(
                QStringLiteral(
                    "The folder '%s' is left out: it leads to a folder this transfer has already visited."),
                {Entry.Path}));
        return false;
    }
    // The level is pushed before the pane moves, for the same reason as in EnterRemoteFolder.
    StartEntering(remote, canonical);
    session_.LocalPane.GoToFolder(Entry.Path);
    // When the remote list has a matching folder row, the walk changes into it; otherwise the
    // folder is made first.
    const int row = session_.RemoteList.IndexOfCaption(name);
    if (row > 0 && session_.RemoteList.Row(row).IsFolder())
        session_.Ask({TSessionRequestStep::ChangingFolder, name});
    else
        session_.Ask({TSessionRequestStep::MakingFolder, name});
    return true;
}

void TTransferQueue::RecursionAfterListing()
{
    const TSessionStep code = session_.Request.Current().Queue;
    // Only a folder just entered supplies a new queue; a folder returned to had its queue given
    // back when the walk left the folder below it.
    if (session_.Job.EnteredFolder()) {
        std::vector<TQueueEntry> queue;
        // An upload lists the local folder; a download or a deletion takes the remote listing.
        if (code == TSessionStep::Upload)
            queue = LocalFolderEntries(session_.LocalPane.CurrentFolder());
        else
            session_.RemoteList.CollectAllItems(queue, session_.State.CurrentRemoteFolder);
        session_.Job.FolderListed(std::move(queue));
        // The second argument is false for the two deletion kinds.
        session_.State.ShowMultiProgress(int(session_.Job.Queue().size()),
                                         code != TSessionStep::DeleteFolder &&
                                             code != TSessionStep::DeleteFile);
    }
    if (!ContinueQueue())
        QueueDone(code);
}

void TTransferQueue::LeaveFolder()
{
    // The level is popped, giving the folders to return to and the queue that was still pending
    // there.
    const TRecursionLevel level = session_.Job.LeaveFolder();
    session_.LocalPane.GoToFolder(level.LocalFolder);
    // The server is sent back only when it is in another folder; the reply to that change
    // continues the walk. Otherwise the queue goes on at once.
    if (level.RemoteFolder != session_.State.CurrentRemoteFolder)
        session_.Ask({TSessionRequestStep::ChangingFolder, level.RemoteFolder});
    else if (!ContinueQueue())
        QueueDone(session_.Request.Current().Queue);
}

void TTransferQueue::SkipEnteredFolder(const QString& Why)
{
    // The folder is named before ForgetEntering clears it.
    session_.Log.AddLogLine(
        QStringLiteral("* ") +
        Format(QStringLiteral("The folder '%s' %s and is skipped."), {session_.Job.EnteringFolder(), Why}));
    session_.Job.ForgetEntering();
    LeaveFolder();
}

void TTransferQueue::AdvanceQueue(TSessionStep Kind)
{
    // The front entry is the one whose request has just finished.
    session_.Job.PopFront();
    // A deletion shows no file count.
    if (!session_.Job.Queue().empty() && Kind != TSessionStep::DeleteFolder)
        session_.TransferUI().StepMultiProgress();
    if (!ContinueQueue())
        QueueDone(Kind);
}

void TTransferQueue::DeletionCompleted(bool Deleted, bool Folder)
{
    const auto& queue = session_.Job.Queue();
    // Only a successful deletion takes a row out, and only when the deleted entry's folder is the
    // one the list shows.
    if (Deleted && !queue.empty()) {
        const QString path = queue.front().Path;
        if (ExtractRemoteDir(path) == session_.State.CurrentRemoteFolder) {
            session_.RemoteList.RemoveCaption(ExtractRemoteName(path));
            session_.Listeners.Remote->RemoteListChanged();
        }
        if (Folder)
            session_.Listeners.Remote->RemoteFolderRemoved(path);
    }
    // The queue advances whether or not the deletion succeeded.
    AdvanceQueue(TSessionStep::DeleteFolder);
}

void TTransferQueue::QueueDone(TSessionStep Kind)
{
    session_.TransferUI().HideProgress();
    // Read before anything below can reset the queue state.
    const bool recursing = session_.Job.Recursing();
    // A queue that left entries out is not complete: it counts them instead, and the listing
    // that follows it keeps that in view.
    const QString failures = ReportFailures(Kind);
    const bool failed = !failures.isEmpty();
    if (failed) {
        session_.State.SetStatusText(failures, 3);
        session_.Request.KeepRefusal(failures);
    }
    switch (Kind) {
    case TSessionStep::Download: {
        // The file to open is the one the last download fetched.
        const TAskedRequest download = session_.Request.Current().Last;
        // The opener is taken out, so it runs at most once, and only when the download came whole.
        const auto open = session_.Request.TakeDownloadOpener();
        const bool opened = open && !DownloadCameShort();
        if (opened)
            open(download.Local, RemotePathIn(session_.State.CurrentRemoteFolder, download.Remote));
        // The error sound also plays when the file was fetched but not opened because it came
        // short.
        session_.State.PlayEventSound(failed || (open && !opened) ? SoundError : SoundGet);
        // The activity panel says the download recurses until it is told otherwise: a walk
        // that ends on a file and not on a folder's listing leaves it saying so.
        if (recursing)
            session_.Listeners.Remote->ShowRemoteListSummary();
        if (recursing || failed || session_.Request.CompletionPending())
            session_.State.ResetTransferQueue(!failed, false);
        break;
    }
    case TSessionStep::Upload: {
        session_.State.PlayEventSound(failed ? SoundError : SoundPut);
        if (recursing || failed)
            session_.State.ResetTransferQueue(!failed, false);
        // A file sent into another folder (an edited document saved back) leaves the listing alone.
        const QString folder = ExtractRemoteDir(session_.Request.Current().Last.Remote);
        // When a change into the upload's folder is pending, the server changes there instead of
        // reading the current folder again.
        if (session_.Request.TakeAfterRequest(TSessionStep::ChangeToUploadFolder))
            session_.Ask({TSessionRequestStep::ChangingFolder, folder});
        else if (folder.isEmpty() || folder == session_.State.CurrentRemoteFolder)
            session_.Ask({TSessionRequestStep::ReadingFolder});
        break;
    }
    case TSessionStep::DeleteFolder:
    case TSessionStep::DeleteFile:
        // A deletion always reads the folder again, so the list shows what is left.
        session_.State.ResetTransferQueue(!failed, false);
        session_.Ask({TSessionRequestStep::ReadingFolder});
        break;
    default: break;
    }
}

bool TTransferQueue::RemoteListDrop(int DropRow)
{
    // While offline, false is returned so that the caller can connect.
    if (!session_.Client.Connected())
        return false;
    // While busy the user is told so, and true is returned so that the caller does not try to
    // connect.
    if (session_.Client.State() != ftpReady) {
        MessageDlg(QStringLiteral(
                       "The program is currently busy with an existing transfer. Please try again when the "
                       "transfer is complete."),
                   mtInformation, {mbOK});
        return true;
    }
    // A drop on a folder row changes into that folder; the upload runs once that folder is listed,
    // and the local selection is read at that moment.
    if (DropRow >= 0 && DropRow < session_.RemoteList.Count() &&
        session_.RemoteList.Row(DropRow).IsFolder()) {
        session_.Request.ListThen([this] {
            const QStringList files = session_.LocalPane.SelectedEntries();
            UploadSelection(&files);
        });
        session_.Ask({TSessionRequestStep::ChangingFolder, session_.RemoteList.Row(DropRow).Caption()});
        return true;
    }
    const QStringList files = session_.LocalPane.SelectedEntries();
    UploadSelection(&files);
    return true;
}

bool TTransferQueue::WalkReachedFolder()
{
    // The server's folder becomes the current one in every case.
    const QString reached = session_.ServerFolder();
    session_.State.CurrentRemoteFolder = reached;
    const TSessionJob& job = session_.Job;
    // Outside a walk that is entering a folder, nothing more is checked.
    if (!job.Recursing() || job.EnteringFolder().isEmpty() ||
        session_.Request.Current().Queue == TSessionStep::None)
        return true;
    // A link can lead back into the tree being copied or deleted, or above it: such a folder is
    // never worked in (a deletion there would take entries that were never selected).
    if (reached != job.EnteringFolder() &&
        (job.RecursionFolders().count(reached) || BaseRemoteFolder().startsWith(reached))) {
        SkipEnteredFolder(
            Format(QStringLiteral("leads to '%s', a folder this transfer has already visited,"), {reached}));
        return false;
    }
    // The folder reached is recorded with its local folder, so that links found later can be
    // checked against it.
    session_.Job.RecordRecursionFolder(reached, session_.LocalPane.CurrentFolder());
    return true;
}

bool TTransferQueue::SkipFolderNotEntered()
{
    // Without a folder being entered, the caller handles the failure another way.
    if (!session_.Job.Recursing() || session_.Job.EnteringFolder().isEmpty())
        return false;
    // A folder the recursion could not enter is skipped like a missing file.
    QueueEntryFailed(session_.Job.EnteringFolder());
    SkipEnteredFolder(QStringLiteral("cannot be entered"));
    return true;
}
