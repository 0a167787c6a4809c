// TMaintenanceCommands: reload the settings, dump lists into the log, view a cached listing, and
// show or hide options.
#include "app/maintenance_commands.h"

#include "app/bottom_tabs/bottom_tabs.h"
#include "app/commands/command_table.h"
#include "app/editor_area/editor_area.h"
#include "app/local_pane/local_pane.h"
#include "app/remote_pane/remote_pane.h"
#include "app/site_tree/site_tree.h"
#include "dialogs/product_title.h"
#include "editor/parser_repository.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/date_time.h"
#include "platform/rtl/format.h"
#include "platform/menus/action_list.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/modal_results.h"
#include "routines/size_texts.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"
#include "settings/bookmarks.h"
#include "settings/firewalls.h"
#include "settings/forms/remembered_dialogs.h"
#include "settings/upload_profiles.h"
#include "shell/pt_tree_view.h"
#include "shell/shell_list.h"

#include <QFileInfo>

namespace {

// The show-or-hide question of an option: mrYes shows it, mrNo hides it, anything else leaves it.
int AskShowOrHide(const QString& Question)
{
    // The buttons map to results: Show gives mrYes, Hide gives mrNo, and Cancel or closing the
    // dialog gives anything else.
    return MessageDlgCaptions(Question, mtConfirmation, {mbYes, mbNo, mbCancel},
                              {QStringLiteral("&Show"), QStringLiteral("&Hide"), QStringLiteral("Cancel")});
}

} // namespace

TMaintenanceCommands::TMaintenanceCommands(TCommandTable& Commands, TSessionEngine& Engine, TBottomTabs& BottomTabs,
                                           TRemotePane& RemotePane, TLocalPane& LocalPane, TEditorArea& EditorArea,
                                           TMaintenanceViews Views)
    : commands_(Commands),
      engine_(Engine),
      bottomTabs_(BottomTabs),
      remotePane_(RemotePane),
      localPane_(LocalPane),
      editorArea_(EditorArea),
      views_(std::move(Views))
{
    // This binds each command name to its handler in the command table.
    const auto on = [&Commands](const char* Name, std::function<void()> Run) { Commands.On(Name, std::move(Run)); };
    on("actHelpReloadAppSettings", [this] { actHelpReloadAppSettingsExecute(); });
    on("actHelpDumpEditedFiles", [this] { actHelpDumpEditedFilesExecute(); });
    on("actHelpDumpDirResultList", [this] { actHelpDumpDirResultListExecute(); });
    on("actHelpShowViewDirList", [this] { actHelpShowViewDirListExecute(); });
    on("actHelpShowTreeView", [this] { actHelpShowTreeViewExecute(); });
    on("actHelpShowMyComputer", [this] { actHelpShowMyComputerExecute(); });
    on("actHelpShowPrintPreview", [this] { actHelpShowPrintPreviewExecute(); });
}

void TMaintenanceCommands::actHelpReloadAppSettingsExecute()
{
    // Only an explicit No stops here; any other result goes on to reload.
    if (MessageDlg(QStringLiteral("Would you like to reload ALL application settings?"), mtInformation, {mbYes, mbNo}) ==
        mrNo)
        return;
    // A running session is aborted and the connection marked offline before the settings it uses
    // are replaced.
    if (engine_.Client().Connected())
        engine_.Abort();
    engine_.Connection().SetOffline();
    // Each collection is emptied before it loads, so nothing shows twice.
    AppSettings()->Load();
    UploadProfiles()->Load();
    Firewalls()->Load();
    Bookmarks()->Load();
    // The bookmark rows point at bookmarks that the load has freed: they are made anew.
    bottomTabs_.FillBookmarkList();
    // Parser settings are saved in this sequence after the bookmark list is refilled and before
    // the window settings are applied again.
    SaveParserSettings(*ParserList());
    views_.LoadWindowSettings();
    TPTTreeView& tree = *remotePane_.tvRemote();
    // Repainting of the remote tree is held off while the site tree is rebuilt, then turned back
    // on.
    tree.setUpdatesEnabled(false);
    remotePane_.SiteTree().BuildSiteTree();
    tree.setUpdatesEnabled(true);
    // This line in the log confirms the reload, and it is the log's only sign that the reload
    // happened.
    engine_.AddLogLine(QStringLiteral("! Application Settings were reloaded successfully."));
}

void TMaintenanceCommands::DumpIntoLog(const QString& ListName, const QString& First, const QStringList& Lines)
{
    // Only No stops the dump; any other answer goes ahead.
    if (MessageDlg(Format(QStringLiteral("Would you like to dump the %s list into the info window?"), {ListName}),
                   mtConfirmation, {mbYes, mbNo}) == mrNo)
        return;
    // The log tab is brought forward first, so the dump is in view.
    bottomTabs_.ShowInfoTab(TBottomTabs::InfoTabLog);
    // The log's own lines go to its file (when it is kept) before the list takes their place.
    engine_.SaveLogFile(false);
    engine_.ClearLog();
    // The heading reads like "! Edited Files for the current application session - " followed by
    // First.
    engine_.AddLogLine(QStringLiteral("! ") + ListName +
                            Format(QStringLiteral(" for the current application session - %s"), {First}));
    for (const QString& line : Lines)
        engine_.AddLogLine(line);
}

void TMaintenanceCommands::actHelpDumpEditedFilesExecute()
{
    // For edited files, the heading shows the current date and time, and each line is a temporary
    // file of the open documents.
    DumpIntoLog(QStringLiteral("Edited Files"), FormatDateTimeLong(Now()), editorArea_.Documents().TempFiles().Files());
}

void TMaintenanceCommands::actHelpDumpDirResultListExecute()
{
    const QString listName = QStringLiteral("DirResult Lookup List");
    // The cached listings belong to a session, so while offline only a message is shown.
    if (!engine_.Client().Connected()) {
        MessageDlg(Format(QStringLiteral("The FtpClient client is currently offline and the %s is unavailable."), {listName}),
                   mtInformation, {mbOK});
        return;
    }
    QStringList lines;
    // Each cache entry becomes a line "folder=file", pairing a remote folder with its listing
    // file.
    for (const auto& [folder, file] : engine_.State().GetDirResultList())
        lines += folder + QLatin1Char('=') + file;
    // For cached listings, the heading shows the host the client is connected to.
    DumpIntoLog(listName, engine_.Client().HostName(), lines);
}

void TMaintenanceCommands::actHelpShowViewDirListExecute()
{
    const QString folder = engine_.State().CurrentRemoteFolder;
    // Any answer other than Yes cancels.
    if (MessageDlg(Format(QStringLiteral("Would you like to view the directory listings for '%s'?"), {folder}),
                   mtConfirmation, {mbYes, mbNo}) != mrYes)
        return;
    const auto& cache = engine_.State().GetDirResultList();
    // The lookup uses the current folder string exactly as stored.
    const auto cached = cache.find(folder);
    if (cached == cache.end()) {
        MessageDlg(Format(QStringLiteral("Unable to locate the directory listing file for '%s'."), {folder}), mtError, {mbOK});
        return;
    }
    // A cache entry can outlive its file, so the file is checked before the editor opens it.
    if (!QFileInfo::exists(cached->second)) {
        MessageDlg(Format(QStringLiteral("%s was unable to open the file '%s.'"), {ProductTitle(), cached->second}), mtWarning,
                   {mbOK});
        return;
    }
    editorArea_.OpenCachedListing(cached->second);
}

void TMaintenanceCommands::actHelpShowTreeViewExecute()
{
    TFtpAppSettings& settings = *AppSettings();
    TAction* viewTrees = commands_.Action(QStringLiteral("actViewTrees"));
    switch (AskShowOrHide(QStringLiteral("Would you like to show or hide the TreeViews option?"))) {
    case mrYes:
        // The check mark is first set from whether the remote tree is actually shown.
        viewTrees->setChecked(!remotePane_.tvRemote()->isHidden());
        settings.ViewTreesMni = true;
        settings.ViewTrees = true;
        viewTrees->setVisible(true);
        if (!viewTrees->isChecked())
            commands_.Execute(viewTrees->objectName());
        break;
    case mrNo:
        settings.ViewTreesMni = false;
        settings.ViewTrees = false;
        // The option is turned off in the settings and the command is hidden.
        viewTrees->setVisible(false);
        // A hidden action runs nothing: the trees are hidden here.
        if (!remotePane_.tvRemote()->isHidden())
            views_.ViewTrees(false);
        break;
    default:
        break;
    }
}

void TMaintenanceCommands::actHelpShowMyComputerExecute()
{
    TFtpAppSettings& settings = *AppSettings();
    TAction* viewMyComputer = commands_.Action(QStringLiteral("actViewMyComputer"));
    switch (AskShowOrHide(QStringLiteral("Would you like to show or hide the My Computer Show/Hide option?"))) {
    case mrYes:
        settings.ViewMyComputerMni = true;
        settings.ViewMyComputer = true;
        // Showing the option only makes the command visible again; the pane is left as it is.
        viewMyComputer->setVisible(true);
        break;
    case mrNo:
        settings.ViewMyComputerMni = false;
        settings.ViewMyComputer = false;
        // The option is turned off in the settings and the command is hidden.
        viewMyComputer->setVisible(false);
        // Without its command the local pane could not come back: it is shown.
        if (localPane_.pnlMyComputer()->isHidden())
            views_.ViewMyComputer(true);
        break;
    default:
        break;
    }
}

void TMaintenanceCommands::actHelpShowPrintPreviewExecute()
{
    const int answer = AskShowOrHide(QStringLiteral("Would you like to show or hide the Print Preview option?"));
    // Cancel or closing the dialog leaves the setting and the command as they were.
    if (answer != mrYes && answer != mrNo)
        return;
    AppSettings()->PrintPreviewEnabled = answer == mrYes;
    // The command's visibility follows the saved setting.
    commands_.Action(QStringLiteral("actEditPrintPreview"))->setVisible(answer == mrYes);
}
