// TSessionEngine: the download, upload and delete queues and their walk through folder trees.
#include "session/session_engine.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/system/files.h"
#include "platform/system/find_files.h"
#include "platform/system/local_names.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/screen.h"
#include "routines/path_routines.h"
#include "session/local_pane.h"
#include "session/session_listeners.h"
#include "session/transfer_ui.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

// A recursion works one folder at a time: entering a folder pushes a level that remembers the
// folder it left and what is still to do there, the entered folder is listed and its entries
// become the queue, and once that queue is done the level is popped: back to the remote and the
// local folder it names, on with its entries. A folder is entered once (the folder map holds the
// remote paths entered) and never through a link that leads back into the tree or above it.

namespace {

QString Printable(QString Name)
{
    return Name.replace(QLatin1Char('\r'), QLatin1Char('?')).replace(QLatin1Char('\n'), QLatin1Char('?'));
}

// The remote path Target, absolute or relative to Folder, with "." and ".." resolved and a
// trailing "/".
QString ResolveRemotePath(const QString& Folder, const QString& Target)
{
    const QString joined = RemotePathIn(Folder, Target);
    QStringList parts;
    for (const QString& part : joined.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".."))
            parts.erase(parts.end() - std::min<qsizetype>(1, parts.size()), parts.end());
        else if (part != QLatin1String("."))
            parts.append(part);
    }
    return parts.isEmpty() ? QStringLiteral("/") : QLatin1Char('/') + parts.join(QLatin1Char('/')) + QLatin1Char('/');
}

// The entries of a local folder, folders first, each group by name; names are read byte for byte.
std::vector<TQueueEntry> LocalFolderEntries(const QString& Folder)
{
    std::vector<TQueueEntry> entries;
    TSearchRec found;
    for (int result = FindFirst(Folder + QStringLiteral("/*"), faAnyFile, found); result == 0; result = FindNext(found))
        entries.push_back({Folder + QLatin1Char('/') + found.Name, (found.Attr & faDirectory) != 0});
    FindClose(found);
    std::stable_partition(entries.begin(), entries.end(), [](const TQueueEntry& E) { return E.Folder; });
    return entries;
}

// The last component of a local path.
QString LocalEntryName(const QString& Path)
{
    return Path.section(QLatin1Char('/'), -1);
}

// Why the local entry Path cannot be uploaded; "" when it is a file or a folder to send.
QString WhyNotSent(const QString& Path)
{
    if (LocalEntryName(Path).contains(QLatin1Char('\r')) || LocalEntryName(Path).contains(QLatin1Char('\n')))
        return QStringLiteral("its name holds a line break");
    if (DirectoryExists(Path))
        return QString();
    switch (InspectLocalName(Path).Kind) {
    case lnPlainFile:
    case lnLinkToPlainFile: return QString();
    case lnNothing: return QStringLiteral("it is no longer there");
    case lnLinkToNothing: return QStringLiteral("it is a link that leads nowhere");
    default: return QStringLiteral("it is neither a file nor a folder");
    }
}

} // namespace

QString TSessionEngine::LocalTargetFor(const QString& Name)
{
    const QString path = LocalPathInFolder(localPane_.CurrentFolder(), Name, true);
    if (path.isEmpty()) {
        job_.EntryFailed(RemotePathIn(state_.CurrentRemoteFolder, Name), QStringLiteral("no local name"));
        log_.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The remote name '%s' cannot be a local name and is left out."),
                                                     {Printable(Name)}));
    }
    return path;
}

bool TSessionEngine::AskRecursion(bool Local)
{
    const QString value = Local ? QStringLiteral("HideLocalRecurseDlg") : QStringLiteral("HideFTPRecurseDlg");
    return transferUI().ConfirmRemembered(
        QStringLiteral("Would you like transfer the selected folder(s) and all its contents?"), value);
}

QString TSessionEngine::BaseRemoteFolder()
{
    const auto& levels = job_.RecursionLevels();
    return levels.empty() ? state_.CurrentRemoteFolder : levels.front().RemoteFolder;
}

bool TSessionEngine::StartQueue(TSessionStep Step, std::vector<TQueueEntry> Entries, bool Recurse, bool NoConfirm)
{
    if (Entries.empty())
        return false;
    if (Recurse && !NoConfirm && !AskRecursion(Step == TSessionStep::Upload))
        return false;
    request_.StartQueue(Step);
    job_.StartQueue(std::move(Entries), Recurse);
    return true;
}

bool TSessionEngine::DownloadSelection(const std::vector<TQueueEntry>* List, bool NoConfirm, const QString& LocalTarget,
                                       std::function<void()> WhenDone)
{
    const bool wholeFolder = bool(WhenDone);
    state_.ResetTransferQueue(false, wholeFolder);
    std::vector<TQueueEntry> queue;
    if (List) {
        queue = *List;
    } else {
        state_.SetStatusText(QStringLiteral("Building upload listing..."), 3);
        Screen().SetCursor(crAppStart);
        if (wholeFolder)
            remoteList_.CollectAllItems(queue, state_.CurrentRemoteFolder);
        else
            remoteList_.CollectSelection(queue, state_.CurrentRemoteFolder, true);
        Screen().SetCursor(crDefault);
        state_.SetStatusText(QString(), 3);
    }
    const bool recurse = std::any_of(queue.begin(), queue.end(), [](const TQueueEntry& E) { return E.Folder; });
    if (!StartQueue(TSessionStep::Download, std::move(queue), recurse, NoConfirm))
        return false;
    request_.WhenQueueDone(std::move(WhenDone));
    if (!LocalTarget.isEmpty() && (QFileInfo(LocalTarget).isDir() || QDir().mkpath(LocalTarget)))
        localPane_.GoToFolder(LocalTarget);
    if (job_.Recursing()) {
        job_.SetRecursionBase(localPane_.CurrentFolder());
        job_.RecordRecursionFolder(state_.CurrentRemoteFolder, localPane_.CurrentFolder());
    } else {
        state_.ShowMultiProgress(int(job_.Queue().size()), true);
    }
    if (!ContinueQueue())
        EndUnstartedQueue(TSessionStep::Download);
    return true;
}

bool TSessionEngine::UploadSelection(const QStringList* List)
{
    state_.ResetTransferQueue(false, false);
    QStringList paths;
    if (List) {
        paths = *List;
        if (!paths.isEmpty()) {
            const QString folder = QFileInfo(paths.first()).absolutePath();
            if (!SameLocalDir(folder, localPane_.CurrentFolder()))
                localPane_.GoToFolder(folder);
        }
    } else {
        state_.SetStatusText(QStringLiteral("Building upload listing..."), 3);
        paths = localPane_.SelectedEntries();
        state_.SetStatusText(QString(), 3);
    }
    std::vector<TQueueEntry> queue;
    for (const QString& path : paths)
        queue.push_back({path, DirectoryExists(path)});
    const bool recurse = std::any_of(queue.begin(), queue.end(), [](const TQueueEntry& E) { return E.Folder; });
    if (!StartQueue(TSessionStep::Upload, std::move(queue), recurse, false))
        return false;
    if (job_.Recursing()) {
        job_.SetRecursionBase(localPane_.CurrentFolder());
        job_.RecordRecursionFolder(state_.CurrentRemoteFolder, CanonicalPath(job_.RecursionBaseFolder()));
    } else {
        state_.ShowMultiProgress(int(job_.Queue().size()), true);
    }
    if (!ContinueQueue())
        EndUnstartedQueue(TSessionStep::Upload);
    return true;
}

void TSessionEngine::Delete(std::vector<TQueueEntry> Entries)
{
    state_.ResetTransferQueue(false, true);
    if (Entries.empty())
        return;
    const bool recurse = std::any_of(Entries.begin(), Entries.end(), [](const TQueueEntry& E) { return E.Folder && !E.Link; });
    const TSessionStep step = Entries.front().Folder ? TSessionStep::DeleteFolder : TSessionStep::DeleteFile;
    StartQueue(step, std::move(Entries), recurse, true);
    if (!ContinueQueue())
        QueueDone(TSessionStep::DeleteFolder);
}

bool TSessionEngine::ContinueQueue()
{
    bool started = false;
    switch (request_.Current().Queue) {
    case TSessionStep::Download: started = DownloadNextQueued(); break;
    case TSessionStep::Upload: started = UploadNextQueued(); break;
    case TSessionStep::DeleteFolder:
    case TSessionStep::DeleteFile: started = DeleteNextQueued(); break;
    default: break;
    }
    if (started)
        return true;
    if (job_.Recursing() && !job_.RecursionLevels().empty()) {
        LeaveFolder();
        return true;
    }
    return false;
}

bool TSessionEngine::DownloadNextQueued()
{
    while (!job_.Queue().empty()) {
        const TQueueEntry entry = job_.Queue().front();
        const QString name = ExtractRemoteName(entry.Path);
        if (entry.Folder) {
            if (job_.Recursing() && EnterRemoteFolder(entry))
                return true;
        } else if (ConfirmOverwrite(entry, TSessionStep::Download)) {
            const QString local = LocalTargetFor(name);
            if (!local.isEmpty()) {
                DownloadFile(local, name, entry.Size);
                return true;
            }
        }
        job_.PopFront();
        if (!job_.Queue().empty())
            transferUI().StepMultiProgress();
    }
    transferUI().HideProgress();
    return false;
}

bool TSessionEngine::UploadNextQueued()
{
    while (!job_.Queue().empty()) {
        const TQueueEntry entry = job_.Queue().front();
        // The name is taken as the bytes it has, never as text read back: a name that is no
        // valid UTF-8 is sent as it is.
        const QString why = WhyNotSent(entry.Path);
        if (!why.isEmpty()) {
            // An entry that cannot be sent is named, and counted at the end.
            job_.EntryFailed(Printable(entry.Path), why);
            log_.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("'%s' is left out: %s"), {Printable(entry.Path), why}));
        } else if (DirectoryExists(entry.Path)) {
            if (job_.Recursing() && EnterLocalFolder(entry))
                return true;
        } else if (ConfirmOverwrite(entry, TSessionStep::Upload)) {
            UploadFile(entry.Path, LocalEntryName(entry.Path));
            return true;
        }
        job_.PopFront();
        if (!job_.Queue().empty())
            transferUI().StepMultiProgress();
    }
    transferUI().HideProgress();
    return false;
}

bool TSessionEngine::DeleteNextQueued()
{
    while (!job_.Queue().empty()) {
        const TQueueEntry entry = job_.Queue().front();
        const QString name = ExtractRemoteName(entry.Path);
        // A link goes with DELE: what it points to is never touched.
        if (!entry.Folder || entry.Link) {
            Ask({TSessionRequestStep::DeletingFile, name});
            return true;
        }
        if (job_.RecursionFolders().count(entry.Path)) {
            Ask({TSessionRequestStep::RemovingFolder, name});
            return true;
        }
        if (job_.Recursing()) {
            StartEntering(entry.Path, localPane_.CurrentFolder());
            Ask({TSessionRequestStep::ChangingFolder, name});
            return true;
        }
        job_.PopFront();
    }
    return false;
}

void TSessionEngine::StartEntering(const QString& RemoteFolder, const QString& LocalFolder)
{
    job_.EnterFolder(state_.CurrentRemoteFolder, localPane_.CurrentFolder(), RemoteFolder, LocalFolder);
}

bool TSessionEngine::EnterRemoteFolder(const TQueueEntry& Entry)
{
    const auto& folders = job_.RecursionFolders();
    if (folders.count(Entry.Path))
        return false;
    const QString name = ExtractRemoteName(Entry.Path);
    if (Entry.Link && !Entry.LinkTarget.isEmpty()) {
        const QString target = ResolveRemotePath(state_.CurrentRemoteFolder, Entry.LinkTarget);
        if (folders.count(target) || BaseRemoteFolder().startsWith(target)) {
            log_.AddLogLine(QStringLiteral("* ") +
                           Format(QStringLiteral("The link '%s' is not followed: it leads to '%s', a folder this transfer has already visited."),
                                  {Entry.Path, target}));
            return false;
        }
    }
    const QString local = LocalTargetFor(name);
    if (local.isEmpty())
        return false;
    if (!DirectoryExists(local) && !CreateDir(local)) {
        // The folder is left out, and the status names why when the queue ends.
        const QString why = EntryExists(local)
                                ? Format(QStringLiteral("the local file '%s' has its name"), {local})
                                : Format(QStringLiteral("the local folder '%s' cannot be made"), {local});
        job_.EntryFailed(Entry.Path, why);
        log_.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("'%s' is left out: %s"), {Entry.Path, why}));
        return false;
    }
    StartEntering(Entry.Path, local);
    localPane_.GoToFolder(local);
    Ask({TSessionRequestStep::ChangingFolder, name});
    return true;
}

bool TSessionEngine::EnterLocalFolder(const TQueueEntry& Entry)
{
    const auto& folders = job_.RecursionFolders();
    const QString name = LocalEntryName(Entry.Path);
    const QString remote = state_.CurrentRemoteFolder + name + QLatin1Char('/');
    if (folders.count(remote))
        return false;
    const QString canonical = CanonicalPath(Entry.Path);
    const QString base = CanonicalPath(job_.RecursionBaseFolder()) + QLatin1Char('/');
    const bool visited = std::any_of(folders.begin(), folders.end(), [&](const auto& F) { return F.second == canonical; });
    if (canonical.isEmpty() || visited || base.startsWith(canonical + QLatin1Char('/'))) {
        log_.AddLogLine(QStringLiteral("* ") +
                       Format(QStringLiteral("The folder '%s' is left out: it leads to a folder this transfer has already visited."),
                              {Entry.Path}));
        return false;
    }
    StartEntering(remote, canonical);
    localPane_.GoToFolder(Entry.Path);
    const int row = remoteList_.IndexOfCaption(name);
    if (row > 0 && remoteList_.Row(row).IsFolder())
        Ask({TSessionRequestStep::ChangingFolder, name});
    else
        Ask({TSessionRequestStep::MakingFolder, name});
    return true;
}

void TSessionEngine::RecursionAfterListing()
{
    const TSessionStep code = request_.Current().Queue;
    if (job_.EnteredFolder()) {
        std::vector<TQueueEntry> queue;
        if (code == TSessionStep::Upload)
            queue = LocalFolderEntries(localPane_.CurrentFolder());
        else
            remoteList_.CollectAllItems(queue, state_.CurrentRemoteFolder);
        job_.FolderListed(std::move(queue));
        state_.ShowMultiProgress(int(job_.Queue().size()),
                                code != TSessionStep::DeleteFolder && code != TSessionStep::DeleteFile);
    }
    if (!ContinueQueue())
        QueueDone(code);
}

void TSessionEngine::LeaveFolder()
{
    const TRecursionLevel level = job_.LeaveFolder();
    localPane_.GoToFolder(level.LocalFolder);
    if (level.RemoteFolder != state_.CurrentRemoteFolder)
        Ask({TSessionRequestStep::ChangingFolder, level.RemoteFolder});
    else if (!ContinueQueue())
        QueueDone(request_.Current().Queue);
}

void TSessionEngine::SkipEnteredFolder(const QString& Why)
{
    log_.AddLogLine(QStringLiteral("* ") +
                   Format(QStringLiteral("The folder '%s' %s and is skipped."), {job_.EnteringFolder(), Why}));
    job_.ForgetEntering();
    LeaveFolder();
}

void TSessionEngine::AdvanceQueue(TSessionStep Kind)
{
    job_.PopFront();
    // A deletion shows no file count.
    if (!job_.Queue().empty() && Kind != TSessionStep::DeleteFolder)
        transferUI().StepMultiProgress();
    if (!ContinueQueue())
        QueueDone(Kind);
}

void TSessionEngine::DeletionCompleted(bool Deleted, bool Folder)
{
    const auto& queue = job_.Queue();
    if (Deleted && !queue.empty()) {
        const QString path = queue.front().Path;
        if (ExtractRemoteDir(path) == state_.CurrentRemoteFolder) {
            remoteList_.RemoveCaption(ExtractRemoteName(path));
            listeners_.Remote->RemoteListChanged();
        }
        if (Folder)
            listeners_.Remote->RemoteFolderRemoved(path);
    }
    AdvanceQueue(TSessionStep::DeleteFolder);
}

void TSessionEngine::QueueDone(TSessionStep Kind)
{
    transferUI().HideProgress();
    const bool recursing = job_.Recursing();
    // A queue that left entries out is not complete: it counts them instead, and the listing
    // that follows it keeps that in view.
    const QString failures = ReportFailures(Kind);
    const bool failed = !failures.isEmpty();
    if (failed) {
        state_.SetStatusText(failures, 3);
        request_.KeepRefusal(failures);
    }
    switch (Kind) {
    case TSessionStep::Download: {
        // The file to open is the one the last download fetched.
        const TAskedRequest download = request_.Current().Last;
        const auto open = request_.TakeDownloadOpener();
        const bool opened = open && !DownloadCameShort();
        if (opened)
            open(download.Local, RemotePathIn(state_.CurrentRemoteFolder, download.Remote));
        state_.PlayEventSound(failed || (open && !opened) ? SoundError : SoundGet);
        // The activity panel says the download recurses until it is told otherwise: a walk
        // that ends on a file and not on a folder's listing leaves it saying so.
        if (recursing)
            listeners_.Remote->ShowRemoteListSummary();
        if (recursing || failed || request_.CompletionPending())
            state_.ResetTransferQueue(!failed, false);
        break;
    }
    case TSessionStep::Upload: {
        state_.PlayEventSound(failed ? SoundError : SoundPut);
        if (recursing || failed)
            state_.ResetTransferQueue(!failed, false);
        // A file sent into another folder (an edited document saved back) leaves the listing alone.
        const QString folder = ExtractRemoteDir(request_.Current().Last.Remote);
        if (request_.TakeAfterRequest(TSessionStep::ChangeToUploadFolder))
            Ask({TSessionRequestStep::ChangingFolder, folder});
        else if (folder.isEmpty() || folder == state_.CurrentRemoteFolder)
            Ask({TSessionRequestStep::ReadingFolder});
        break;
    }
    case TSessionStep::DeleteFolder:
    case TSessionStep::DeleteFile:
        state_.ResetTransferQueue(!failed, false);
        Ask({TSessionRequestStep::ReadingFolder});
        break;
    default:
        break;
    }
}

bool TSessionEngine::RemoteListDrop(int DropRow)
{
    if (!client_.Connected())
        return false;
    if (client_.State() != ftpReady) {
        MessageDlg(QStringLiteral("The program is currently busy with an existing transfer. Please try again when the "
                                  "transfer is complete."),
                   mtInformation, {mbOK});
        return true;
    }
    if (DropRow >= 0 && DropRow < remoteList_.Count() && remoteList_.Row(DropRow).IsFolder()) {
        ChangeFolder(remoteList_.Row(DropRow).Caption(), [this] {
            const QStringList files = localPane_.SelectedEntries();
            UploadSelection(&files);
        });
        return true;
    }
    const QStringList files = localPane_.SelectedEntries();
    UploadSelection(&files);
    return true;
}
