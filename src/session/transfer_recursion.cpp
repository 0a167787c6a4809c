// TSessionEngine: the download, upload and delete queues and their walk through folder trees.
#include "session/session_engine.h"

#include "ftp/client/ftp_request_wrappers.h"
#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/screen.h"
#include "routines/path_routines.h"
#include "session/local_pane.h"
#include "session/session_window.h"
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

// The entries of a local folder, folders first, each group by name.
std::vector<TQueueEntry> LocalFolderEntries(const QString& Folder)
{
    std::vector<TQueueEntry> entries;
    const QFileInfoList infos = QDir(Folder).entryInfoList(
        QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::DirsFirst | QDir::Name);
    for (const QFileInfo& info : infos)
        entries.push_back({info.filePath(), info.isDir()});
    return entries;
}

} // namespace

QString TSessionEngine::LocalTargetFor(const QString& Name)
{
    const QString path = LocalPathInFolder(localPane_.CurrentFolder(), Name, true);
    if (path.isEmpty()) {
        Job.ItemLeftOut();
        Log.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The remote name '%s' cannot be a local name and is left out."),
                                                     {Printable(Name)}));
    }
    return path;
}

bool TSessionEngine::AskRecursion(bool Local)
{
    const QString value = Local ? QStringLiteral("HideLocalRecurseDlg") : QStringLiteral("HideFTPRecurseDlg");
    return window_.TransferUI().ConfirmRemembered(
        QStringLiteral("Would you like transfer the selected folder(s) and all its contents?"), value);
}

QString TSessionEngine::BaseRemoteFolder()
{
    const auto& levels = Job.RecursionLevels();
    return levels.empty() ? State.CurrentRemoteFolder : levels.front().RemoteFolder;
}

bool TSessionEngine::StartQueue(TSessionStep Step, std::vector<TQueueEntry> Entries, bool Recurse, bool NoConfirm)
{
    if (Entries.empty())
        return false;
    if (Recurse && !NoConfirm && !AskRecursion(Step == TSessionStep::Upload))
        return false;
    Job.StartQueue(Step, std::move(Entries), Recurse);
    return true;
}

bool TSessionEngine::DownloadSelection(const std::vector<TQueueEntry>* List, bool NoConfirm, const QString& LocalTarget,
                                       std::function<void()> WhenDone)
{
    const bool wholeFolder = bool(WhenDone);
    State.ResetTransferQueue(false, wholeFolder);
    std::vector<TQueueEntry> queue;
    if (List) {
        queue = *List;
    } else {
        State.SetStatusText(QStringLiteral("Building upload listing..."), 3);
        Screen().SetCursor(crAppStart);
        if (wholeFolder)
            RemoteList.CollectAllItems(queue, State.CurrentRemoteFolder);
        else
            RemoteList.CollectSelection(queue, State.CurrentRemoteFolder, true);
        Screen().SetCursor(crDefault);
        State.SetStatusText(QString(), 3);
    }
    const bool recurse = std::any_of(queue.begin(), queue.end(), [](const TQueueEntry& E) { return E.Folder; });
    if (!StartQueue(TSessionStep::Download, std::move(queue), recurse, NoConfirm))
        return false;
    Job.WhenQueueDone(std::move(WhenDone));
    if (!LocalTarget.isEmpty() && (QFileInfo(LocalTarget).isDir() || QDir().mkpath(LocalTarget)))
        localPane_.GoToFolder(LocalTarget);
    if (Job.Recursing()) {
        Job.SetRecursionBase(localPane_.CurrentFolder());
        Job.RecordRecursionFolder(State.CurrentRemoteFolder, localPane_.CurrentFolder());
    } else {
        State.ShowMultiProgress(int(Job.Queue().size()), true, true);
    }
    if (!ContinueQueue()) {
        window_.TransferUI().HideProgress();
        State.ResetTransferQueue(false, false);
    }
    return true;
}

bool TSessionEngine::UploadSelection(const QStringList* List)
{
    State.ResetTransferQueue(false, false);
    QStringList paths;
    if (List) {
        paths = *List;
        if (!paths.isEmpty()) {
            const QString folder = QFileInfo(paths.first()).absolutePath();
            if (!SameLocalDir(folder, localPane_.CurrentFolder()))
                localPane_.GoToFolder(folder);
        }
    } else {
        State.SetStatusText(QStringLiteral("Building upload listing..."), 3);
        paths = localPane_.SelectedEntries();
        State.SetStatusText(QString(), 3);
    }
    std::vector<TQueueEntry> queue;
    for (const QString& path : paths)
        queue.push_back({path, QFileInfo(path).isDir()});
    const bool recurse = std::any_of(queue.begin(), queue.end(), [](const TQueueEntry& E) { return E.Folder; });
    if (!StartQueue(TSessionStep::Upload, std::move(queue), recurse, false))
        return false;
    if (Job.Recursing()) {
        Job.SetRecursionBase(localPane_.CurrentFolder());
        Job.RecordRecursionFolder(State.CurrentRemoteFolder, QFileInfo(Job.RecursionBaseFolder()).canonicalFilePath());
    } else {
        State.ShowMultiProgress(int(Job.Queue().size()), true, false);
    }
    if (!ContinueQueue()) {
        window_.TransferUI().HideProgress();
        State.ResetTransferQueue(false, false);
    }
    return true;
}

void TSessionEngine::DeleteQueued(std::vector<TQueueEntry> Entries)
{
    State.ResetTransferQueue(false, true);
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
    switch (Job.QueueStep()) {
    case TSessionStep::Download: started = DownloadNextQueued(); break;
    case TSessionStep::Upload: started = UploadNextQueued(); break;
    case TSessionStep::DeleteFolder:
    case TSessionStep::DeleteFile: started = DeleteNextQueued(); break;
    default: break;
    }
    if (started)
        return true;
    if (Job.Recursing() && !Job.RecursionLevels().empty()) {
        LeaveFolder();
        return true;
    }
    return false;
}

bool TSessionEngine::DownloadNextQueued()
{
    while (!Job.Queue().empty()) {
        const TQueueEntry entry = Job.Queue().front();
        const QString name = ExtractRemoteName(entry.Path);
        if (entry.Folder) {
            if (Job.Recursing() && EnterRemoteFolder(entry))
                return true;
        } else if (ConfirmOverwrite(entry, TSessionStep::Download)) {
            const QString local = LocalTargetFor(name);
            if (!local.isEmpty()) {
                DownloadFile(local, name, entry.Size);
                return true;
            }
        }
        Job.PopFront();
        if (!Job.Queue().empty())
            window_.TransferUI().StepMultiProgress();
    }
    window_.TransferUI().HideProgress();
    return false;
}

bool TSessionEngine::UploadNextQueued()
{
    while (!Job.Queue().empty()) {
        const TQueueEntry entry = Job.Queue().front();
        const QFileInfo info(entry.Path);
        if (info.fileName().contains(QLatin1Char('\r')) || info.fileName().contains(QLatin1Char('\n'))) {
            Log.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The local entry '%s' is left out: its name holds a line break."),
                                                         {Printable(entry.Path)}));
        } else if (info.isDir()) {
            if (Job.Recursing() && EnterLocalFolder(entry))
                return true;
        } else if (info.isFile() && ConfirmOverwrite(entry, TSessionStep::Upload)) {
            TransferFile(entry.Path, info.fileName(), TSessionStep::Upload);
            return true;
        }
        Job.PopFront();
        if (!Job.Queue().empty() && info.exists())
            window_.TransferUI().StepMultiProgress();
    }
    window_.TransferUI().HideProgress();
    return false;
}

bool TSessionEngine::DeleteNextQueued()
{
    while (!Job.Queue().empty()) {
        const TQueueEntry entry = Job.Queue().front();
        const QString name = ExtractRemoteName(entry.Path);
        // A link goes with DELE: what it points to is never touched.
        if (!entry.Folder || entry.Link) {
            FtpDeleteFile(Client, name);
            return true;
        }
        if (Job.RecursionFolders().count(entry.Path)) {
            FtpRemoveDir(Client, name);
            return true;
        }
        if (Job.Recursing()) {
            StartEntering(entry.Path, localPane_.CurrentFolder());
            FtpChangeDir(Client, name);
            return true;
        }
        Job.PopFront();
    }
    return false;
}

void TSessionEngine::StartEntering(const QString& RemoteFolder, const QString& LocalFolder)
{
    Job.EnterFolder(State.CurrentRemoteFolder, localPane_.CurrentFolder(), RemoteFolder, LocalFolder);
}

bool TSessionEngine::EnterRemoteFolder(const TQueueEntry& Entry)
{
    const auto& folders = Job.RecursionFolders();
    if (folders.count(Entry.Path))
        return false;
    const QString name = ExtractRemoteName(Entry.Path);
    if (Entry.Link && !Entry.LinkTarget.isEmpty()) {
        const QString target = ResolveRemotePath(State.CurrentRemoteFolder, Entry.LinkTarget);
        if (folders.count(target) || BaseRemoteFolder().startsWith(target)) {
            Log.AddLogLine(QStringLiteral("* ") +
                           Format(QStringLiteral("The link '%s' is not followed: it leads to '%s', a folder this transfer has already visited."),
                                  {Entry.Path, target}));
            return false;
        }
    }
    const QString local = LocalTargetFor(name);
    if (local.isEmpty())
        return false;
    if (!QFileInfo(local).isDir() && !QDir().mkdir(local)) {
        Log.AddLogLine(QStringLiteral("* ") + Format(QStringLiteral("The local folder '%s' cannot be made; the transfer stops."), {local}));
        window_.TransferUI().HideProgress();
        State.ResetTransferQueue(false, false);
        return true;
    }
    StartEntering(Entry.Path, local);
    localPane_.GoToFolder(local);
    FtpChangeDir(Client, name);
    return true;
}

bool TSessionEngine::EnterLocalFolder(const TQueueEntry& Entry)
{
    const auto& folders = Job.RecursionFolders();
    const QString name = QFileInfo(Entry.Path).fileName();
    const QString remote = State.CurrentRemoteFolder + name + QLatin1Char('/');
    if (folders.count(remote))
        return false;
    const QString canonical = QFileInfo(Entry.Path).canonicalFilePath();
    const QString base = QFileInfo(Job.RecursionBaseFolder()).canonicalFilePath() + QLatin1Char('/');
    const bool visited = std::any_of(folders.begin(), folders.end(), [&](const auto& F) { return F.second == canonical; });
    if (canonical.isEmpty() || visited || base.startsWith(canonical + QLatin1Char('/'))) {
        Log.AddLogLine(QStringLiteral("* ") +
                       Format(QStringLiteral("The folder '%s' is left out: it leads to a folder this transfer has already visited."),
                              {Entry.Path}));
        return false;
    }
    StartEntering(remote, canonical);
    localPane_.GoToFolder(Entry.Path);
    const int row = RemoteList.IndexOfCaption(name);
    if (row > 0 && RemoteList.Row(row).IsFolder())
        FtpChangeDir(Client, name);
    else
        FtpMakeDir(Client, name);
    return true;
}

void TSessionEngine::RecursionAfterListing()
{
    const TSessionStep code = Job.QueueStep();
    if (Job.EnteredFolder()) {
        std::vector<TQueueEntry> queue;
        if (code == TSessionStep::Upload)
            queue = LocalFolderEntries(localPane_.CurrentFolder());
        else
            RemoteList.CollectAllItems(queue, State.CurrentRemoteFolder);
        Job.FolderListed(std::move(queue));
        State.ShowMultiProgress(int(Job.Queue().size()),
                                code != TSessionStep::DeleteFolder && code != TSessionStep::DeleteFile,
                                code != TSessionStep::Upload);
    }
    if (!ContinueQueue())
        QueueDone(code);
}

void TSessionEngine::LeaveFolder()
{
    const TRecursionLevel level = Job.LeaveFolder();
    localPane_.GoToFolder(level.LocalFolder);
    if (level.RemoteFolder != State.CurrentRemoteFolder)
        FtpChangeDir(Client, level.RemoteFolder);
    else if (!ContinueQueue())
        QueueDone(Job.QueueStep());
}

void TSessionEngine::SkipEnteredFolder(const QString& Why)
{
    Log.AddLogLine(QStringLiteral("* ") +
                   Format(QStringLiteral("The folder '%s' %s and is skipped."), {Job.EnteringFolder(), Why}));
    Job.ForgetEntering();
    LeaveFolder();
}

void TSessionEngine::AdvanceQueue(TSessionStep Kind)
{
    Job.PopFront();
    // A deletion shows no file count.
    if (!Job.Queue().empty() && Kind != TSessionStep::DeleteFolder)
        window_.TransferUI().StepMultiProgress();
    if (!ContinueQueue())
        QueueDone(Kind);
}

void TSessionEngine::DeletionCompleted(bool Deleted, bool Folder)
{
    const auto& queue = Job.Queue();
    if (Deleted && !queue.empty()) {
        const QString path = queue.front().Path;
        if (ExtractRemoteDir(path) == State.CurrentRemoteFolder) {
            RemoteList.RemoveCaption(ExtractRemoteName(path));
            window_.RemoteListChanged();
        }
        if (Folder)
            window_.RemoteFolderRemoved(path);
    }
    AdvanceQueue(TSessionStep::DeleteFolder);
}

void TSessionEngine::QueueDone(TSessionStep Kind)
{
    window_.TransferUI().HideProgress();
    const bool recursing = Job.Recursing();
    switch (Kind) {
    case TSessionStep::Download:
        if (Job.OpenAfterDownload()) {
            Job.SetOpenAfterDownload(false);
            window_.OpenDownloadedFile(Client.LocalFileName(), RemotePathIn(State.CurrentRemoteFolder, Client.HostFileName()));
        }
        State.PlayEventSound(SoundGet);
        // The activity panel says the download recurses until it is told otherwise: a walk
        // that ends on a file and not on a folder's listing leaves it saying so.
        if (recursing)
            window_.ShowRemoteListSummary();
        if (recursing || Job.CompletionPending())
            State.ResetTransferQueue(true, false);
        break;
    case TSessionStep::Upload: {
        State.PlayEventSound(SoundPut);
        if (recursing)
            State.ResetTransferQueue(true, false);
        // A file sent into another folder (an edited document saved back) leaves the listing alone.
        const QString folder = ExtractRemoteDir(Client.HostFileName());
        if (Job.AfterRequest() == TSessionStep::ChangeToUploadFolder) {
            Job.TakeAfterRequest();
            FtpChangeDir(Client, folder);
        } else if (folder.isEmpty() || folder == State.CurrentRemoteFolder) {
            FtpPrintWorkingDir(Client);
        }
        break;
    }
    case TSessionStep::DeleteFolder:
    case TSessionStep::DeleteFile:
        State.ResetTransferQueue(true, false);
        FtpPrintWorkingDir(Client);
        break;
    default:
        break;
    }
}

void TSessionEngine::RemoteListDrop(int DropRow)
{
    if (!Client.Connected()) {
        window_.ExecuteAction(QStringLiteral("actFtpConnect"));
        return;
    }
    if (Client.State() != ftpReady) {
        MessageDlg(QStringLiteral("The program is currently busy with an existing transfer. Please try again when the "
                                  "transfer is complete."),
                   mtInformation, {mbOK});
        return;
    }
    if (DropRow >= 0 && DropRow < RemoteList.Count() && RemoteList.Row(DropRow).IsFolder()) {
        Job.ListThen(TSessionStep::UploadPending);
        FtpChangeDir(Client, RemoteList.Row(DropRow).Caption());
        return;
    }
    const QStringList files = localPane_.SelectedEntries();
    UploadSelection(&files);
}
