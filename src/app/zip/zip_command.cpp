// TZipCommand: the Make Zip commands, the download into the scratch folder, and the packing.
#include "app/zip/zip_command.h"

#include "app/app_images.h"
#include "app/commands/command_table.h"
#include "app/remote_pane/remote_drags.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/remote_pane/remote_pane.h"
#include "app/zip/zip_command_host.h"
#include "app/remembered_answers.h"
#include "dialogs/basic_progress_frm.h"
#include "dialogs/product_title.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/modal_results.h"
#include "platform/zip/zip_control.h"
#include "routines/file_routines.h"
#include "routines/registry_helpers.h"
#include "routines/desktop/shell_routines.h"
#include "session/session_listeners.h"
#include "session/local_pane.h"
#include "session/session_engine.h"
#include "session/zip_archive.h"
#include "settings/app_settings.h"
#include "settings/forms/remembered_dialogs.h"

#include <QFileInfo>

namespace {

// The command table's names, captions and images. Both Make ZIP buttons share one handler and one
// update rule.
const TActionDef ZipActionDefs[] = {
    {"actToolbarRemoteMakeZip", "Make ZIP", AppImage::MakeZip},
    {"actFtpZipDirTV", "Make Zip Archive...", AppImage::MakeZip},
    // The main tool bar's Make ZIP button is the remote pane's.
    {"actToobarMakeZip", "Make ZIP", AppImage::MakeZip},
};

// The value name's position in RememberedAnswerNames, or -1 when it is absent; the remember
// dialogs take this index.
int RememberedIndex(const QString& ValueName)
{
    return int(RememberedAnswerNames.indexOf(ValueName));
}

} // namespace

// lvRemote() is dereferenced here, so the remote pane's list view must already exist when this
// object is built.
TZipCommand::TZipCommand(TCommandTable& Commands, TSessionEngine& Engine,
                         TRemotePane& RemotePane, ILocalPane& LocalPane, IStatusLine& Status, IZipCommandHost& Host)
    : commands_(Commands),
      engine_(Engine),
      remotePane_(RemotePane),
      lvRemote_(*RemotePane.lvRemote()),
      localPane_(LocalPane),
      status_(Status),
      host_(Host),
      xZip_(std::make_unique<TZipControl>())
{
    BindZipControl();
    Commands.Add(ZipActionDefs);
    for (const char* name : {"actToolbarRemoteMakeZip", "actToobarMakeZip"})
        Commands.On(name, [this] { actToolbarRemoteMakeZipExecute(); });
    // The buttons are enabled only while connected and while the remote list has more than one
    // item. A list holding only its first row (index 0, which the command treats as the folder
    // itself) disables them.
    Commands.Rule({"actToolbarRemoteMakeZip", "actToobarMakeZip"},
                  [this](TAction*) { return host_.IsConnected() && lvRemote_.Count() > 1; });
    Commands.On("actFtpZipDirTV", [this] { actFtpZipDirTVExecute(); });
}

TZipCommand::~TZipCommand() = default;

void TZipCommand::BindZipControl()
{
    TZipControl& zip = *xZip_;
    zip.Name = QStringLiteral("xZip");
    // The lambdas capture zip by reference; xZip_ is owned by this object, so it lives as long as
    // these handlers.
    zip.OnGlobalStatus = [&zip](TObject*, const TZipGlobalStatus& Status) {
        // Cancel closed the progress window with its modal result: the packing stops.
        TBasicProgressFrm* progress = GetBasicProgressFrm();
        // The progress window's Cancel button closes it with mrCancel; the next global status sees
        // that and sets Abort instead of moving the bar.
        if (progress->ModalResult() == mrCancel)
            zip.Abort = true;
        else
            progress->SetProgress(Status.BytesPercent);
    };
    zip.OnFileStatus = [&zip](TObject*, const QString& FileName, qint64 BytesProcessed) {
        // Only the first callback for a file (no bytes yet) and only while zipping sets the label,
        // so the window is not retitled for every chunk.
        if (BytesProcessed == 0 && zip.CurrentOperation() == zoZipping)
            GetBasicProgressFrm()->SetStatus(QStringLiteral("Zipping"), FileName);
    };
    zip.OnZipComment = [this, &zip](TObject*, QString& Comment) {
        // The archive comment is filled only when the control's Tag is 0. It names the host, the
        // current remote folder and the product title.
        if (zip.Tag == 0)
            Comment = ZipArchiveComment(engine_.Client().HostName(), engine_.State().CurrentRemoteFolder, ProductTitle());
    };
    // Passing true to the accessor ends the shared progress window once the packing completes.
    zip.OnProcessCompleted = [](TObject*) { GetBasicProgressFrm(true); };
}

// The order matters: confirm, focus the remote list, remember the local folder, move the local
// pane into the scratch folder, then queue the download, whose end runs PackZipFolder.
void TZipCommand::actToolbarRemoteMakeZipExecute()
{
    const QString folder = engine_.State().CurrentRemoteFolder;
    // The folder the packing will write to, which an empty or vanished setting leaves to the
    // desktop.
    const QString zipFolder = ZipSaveFolderOf(*AppSettings());
    const QString whereTo = QStringLiteral(
        "Select Make Zip to archive the current remote folder and its contents. It will take a moment to download "
        "and ZIP the files. The ZIP will then be saved to: '%s.'");
    const std::vector<TListItem*> selectedItems = lvRemote_.SelectedItems();
    // The whole folder is archived when nothing is selected or only the row at index 0 is. A
    // selection of {0} means the whole folder; {0, 3} means the selected entries.
    const bool wholeFolder = selectedItems.empty() || (selectedItems.size() == 1 && selectedItems.front()->Index() == 0);
    const QString question =
        wholeFolder
            ? Format(QStringLiteral("Would you like to archive the current remote folder (%s) and its contents? ") + whereTo,
                     {folder, zipFolder})
            : Format(QStringLiteral("Would you like to archive the selected remote item(s) and its content(s)? ") + whereTo,
                     {zipFolder});
    const QString valueName = QStringLiteral("HideZipContineDlg");
    // Any answer other than Make Zip (mrYes) stops here. The "Do not ask again" choice is kept
    // under HideZipContineDlg in MainFormRegKey.
    if (MessageDlgCaptionsRemember(question, QStringLiteral("Do not ask again"), MainFormRegKey,
                                   RememberedIndex(valueName), &RememberAnswerClick, {mbYes, mbNo},
                                   mtInformation, valueName, {QStringLiteral("&Make Zip"), QStringLiteral("&No")}) != mrYes)
        return;

    host_.FocusListPane(true);
    const QString returnFolder = localPane_.CurrentFolder();
    // If the scratch folder cannot be prepared or entered, only a log line is written and nothing
    // is downloaded; ZipReturnFolder_ keeps its earlier value.
    if (!scratch_.Prepare() || !localPane_.GoToFolder(scratch_.Path())) {
        engine_.AddLogLine(QStringLiteral("* ") +
                               Format(QStringLiteral("The folder %s cannot be made."), {scratch_.Name()}));
        return;
    }
    const QString scratch = scratch_.Path();
    // The return folder is set only once the local pane stands in the scratch folder;
    // PackZipFolder sends the pane back there.
    ZipReturnFolder_ = returnFolder;
    // The selected entries, or the whole folder when none is selected.
    std::vector<TQueueEntry> selection;
    // For the whole folder the selection stays empty and DownloadSelection gets nullptr instead.
    if (!wholeFolder)
        engine_.RemoteList().CollectSelection(selection, folder, true);
    QStringList selected;
    for (const TQueueEntry& entry : selection)
        selected.append(entry.Path);
    // archived_ is kept for PackZipFolder's messages, which run after the download.
    archived_ = ArchivedItemsText(folder, selected);
    // An empty remote folder queues nothing and so never ends a queue: it is packed (and found
    // empty) at once.
    if (!engine_.Transfers().DownloadSelection(wholeFolder ? nullptr : &selection, true, scratch, [this] { PackZipFolder(); }))
        PackZipFolder();
}

void TZipCommand::actFtpZipDirTVExecute()
{
    // The tree folder is taken and cleared first, so a later run does not reuse it.
    const QString folder = ZipTreeFolder_;
    ZipTreeFolder_.clear();
    // Another folder is listed first; the listing's end runs the Make Zip command.
    if (folder.isEmpty() || remotePane_.Drags().ListRemoteFolderFirst(folder, [this] { actToolbarRemoteMakeZipExecute(); }))
        return;
    // The tree node's folder is already the current one, so clearing the selection makes the
    // command archive the whole folder.
    lvRemote_.ClearSelection();
    commands_.Execute(QStringLiteral("actToolbarRemoteMakeZip"));
}

void TZipCommand::PackZipFolder()
{
    TZipControl& zip = *xZip_;
    const QString scratch = scratch_.Path();
    // The local pane is sent back before any check, so it leaves the scratch folder on every path,
    // including the empty one.
    if (!ZipReturnFolder_.isEmpty())
        localPane_.GoToFolder(ZipReturnFolder_);
    ZipReturnFolder_.clear();
    // With no files, the scratch folder is cleared and the user gets a sound, status panel 3 and a
    // log line, but no archive.
    if (!FolderHasFiles(scratch, true)) {
        DeleteFolderFiles(scratch, false);
        const QString message = Format(QStringLiteral("%s found that there were no files to zip."), {ProductTitle()});
        engine_.State().PlayEventSound(SoundError);
        status_.SetStatusText(message, 3);
        engine_.AddLogLine(QStringLiteral("* ") + message);
        return;
    }
    if (!QFileInfo(scratch).isDir())
        return;

    // The archive path is built from the settings' zip folder (made sure to exist), the current
    // site name and Now(), then passed through FreeZipArchiveName.
    zip.ZipFilename =
        FreeZipArchiveName(ZipArchiveName(EnsureZipSaveFolder(*AppSettings()), engine_.State().CurrentSiteName(), Now()));
    zip.BasePath = scratch;
    // Every file under the scratch folder is packed, subfolders included, with relative paths
    // kept.
    zip.FilesToProcess = QStringLiteral("*.*");
    zip.ProcessSubfolders = true;
    zip.PreservePaths = true;
    zip.UseTempFile = true;
    const int result = zip.Zip();
    // The scratch folder is emptied whatever the result, so the next run starts empty.
    DeleteFolderFiles(scratch, false);

    // The job's failure count; a zero result with failures counts as a partial archive, not a
    // success.
    const int leftOut = int(engine_.Job().Failures().size());
    if (result == 0 && leftOut > 0) {
        // Not a success: the archive lacks what the server refused or the download lost.
        const QString archive = zip.ZipFilename;
        const QString without = QStringLiteral("%sArchived %s without %d remote item(s) that could not be downloaded.");
        engine_.State().PlayEventSound(SoundError);
        // The status panel shows only the file name while the log gets the full path, for example
        // "* Archived a.zip without 2 remote item(s)...".
        status_.SetStatusText(Format(without, {QStringLiteral("* "), QFileInfo(archive).fileName(), leftOut}), 3);
        engine_.AddLogLine(Format(without, {QStringLiteral("* "), archive, leftOut}));
        MessageDlg(Format(QStringLiteral("The zip file %s holds %s without %d item(s) that "
                                         "could not be downloaded.\r\nThe log names them."),
                          {archive, archived_, leftOut}),
                   mtWarning, {mbOK});
        return;
    }
    // 0 means success, ZipResultCancelled means Abort was set from the progress window, and any
    // other value is an error code shown with ErrorDescription.
    switch (result) {
    case 0: {
        const QString archive = zip.ZipFilename;
        const QString successful = QStringLiteral("Successful");
        const QString archived = QStringLiteral("%s%sly archived %s");
        status_.SetStatusText(Format(archived, {QString(), successful, QFileInfo(archive).fileName()}), 3);
        engine_.AddLogLine(Format(archived, {QStringLiteral("! "), successful, archive}));
        const QString valueName = QStringLiteral("HideZipSuccessDlg");
        // The "Do not show again" choice is kept under HideZipSuccessDlg in MainFormRegKey.
        MessageDlgRemember(Format(QStringLiteral("%sly archived %s \r\nto the zip file %s."), {successful, archived_, archive}),
                           QStringLiteral("Do not show again"), MainFormRegKey, RememberedIndex(valueName),
                           &RememberAnswerClick, {mbOK}, mtInformation, valueName);
        break;
    }
    case ZipResultCancelled:
        MessageDlg(QStringLiteral("Zip archiving operation cancelled by user."), mtWarning, {mbOK});
        break;
    default:
        MessageDlg(Format(QStringLiteral("One or more errors occurred during the archive operation. Error: %d."), {result}) +
                       QStringLiteral("\r\n") + zip.ErrorDescription(0, result),
                   mtInformation, {mbOK});
        break;
    }
}
