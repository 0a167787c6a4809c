// TSessionCommands: connect, the site manager, uploads by dialog, terminate, quote and the
// server-profile wizard.
#include "app/session_commands.h"

#include "app/commands/command_table.h"
#include "app/editor_area/editor_area.h"
#include "app/local_pane/local_pane.h"
#include "app/remote_pane/remote_pane.h"
#include "app/remote_pane/remote_pane_host.h"
#include "app/site_tree/site_tree.h"
#include "dialogs/input_box.h"
#include "dialogs/sites/server_edit_frm.h"
#include "dialogs/wizard/wizard_class_factory.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/screen.h"
#include "platform/widgets/file_dialogs.h"
#include "routines/registry_helpers.h"
#include "session/session_engine.h"
#include "session/session_listeners.h"
#include "settings/firewalls.h"
#include "settings/forms/stream_position_form.h"
#include "settings/upload_profiles.h"

// Each handler is bound by name in Commands and captures this, so this object must outlive any run
// of those handlers.
TSessionCommands::TSessionCommands(TCommandTable& Commands, TSessionEngine& Engine, TRemotePane& RemotePane,
                                   TLocalPane& LocalPane, TEditorArea& EditorArea, IStatusLine& Status,
                                   IRemotePaneHost& Host)
    : commands_(Commands),
      engine_(Engine),
      remotePane_(RemotePane),
      localPane_(LocalPane),
      editorArea_(EditorArea),
      status_(Status),
      host_(Host)
{
    // A shorthand for Commands.On, so that each line below pairs one command name with its
    // handler.
    const auto on = [&Commands](const char* Name, std::function<void()> Run) { Commands.On(Name, std::move(Run)); };
    // The menu and tool-bar names of a command share one handler. Both connect names open the site
    // manager in connect mode, and the terminate and wizard pairs below work the same way.
    on("actFtpConnect", [this] { actFtpConnectExecute(); });
    on("actToolbarConnect", [this] { actFtpConnectExecute(); });
    on("actFtpTerminate", [this] { actFtpTerminateExecute(); });
    on("actToolbarDisconnect", [this] { actFtpTerminateExecute(); });
    on("actFtpQuote", [this] { actFtpQuoteExecute(); });
    on("actHelpAccWizard", [this] { actHelpAccWizardExecute(); });
    on("actToolbarServerWizard", [this] { actHelpAccWizardExecute(); });
    // Both server-view names open the site manager only to edit the sites, never to connect.
    for (const char* name : {"actViewServers", "actToolbarServers"})
        on(name, [this] { actViewServersExecute(); });
    on("actFileOpen", [this] { actFileOpenExecute(); });
}

void TSessionCommands::OpenSiteManager(bool ConnectMode)
{
    // With no server profiles, the account wizard runs by its command name through the table, and
    // the site manager does not open.
    if (UploadProfiles()->Profiles()->Count() == 0) {
        commands_.Execute(QStringLiteral("actHelpAccWizard"));
        return;
    }
    // The hourglass covers the loading of the profiles and firewalls into the dialog. It is reset
    // before ShowModal, so the modal dialog shows the normal cursor.
    Screen().SetCursor(crHourGlass);
    TServerEditFrm dialog(nullptr, DialogKey(QStringLiteral("Servers")));
    dialog.ConnectMode = ConnectMode;
    // InUse and InUseName tell the dialog which site the live session is using.
    dialog.InUse = engine_.Client().Connected();
    dialog.InUseName = engine_.State().CurrentSiteName();
    dialog.LoadTreeBranch(UploadProfiles()->Profiles(), nullptr);
    dialog.FillComboWithItems(dialog.cbFirewall, Firewalls()->Firewalls());
    Screen().SetCursor(crDefault);
    const int result = dialog.ShowModal();
    // The site tree follows the manager's edits whether the dialog was accepted or not, and it
    // does so before any connect below.
    if (dialog.Changed)
        remotePane_.SiteTree().SyncSiteTree(*dialog.tvServers);
    // Only connect mode with modal result 1 connects. An index below 0 means nothing was chosen
    // and does nothing. If a profile applied but ConnectToSite failed, the wizard opens.
    if (ConnectMode && result == 1) {
        const int index = dialog.GetSelectedItemIndex();
        if (index >= 0 && engine_.Connection().ApplySiteProfile(index) && !engine_.Connection().ConnectToSite())
            actHelpAccWizardExecute();
    }
}

void TSessionCommands::actFtpConnectExecute()
{
    OpenSiteManager(true);
}

void TSessionCommands::actViewServersExecute()
{
    OpenSiteManager(false);
}

void TSessionCommands::actFileOpenExecute()
{
    TOpenDialog dialog;
    // The dialog starts in the local pane's folder and filters with the editor's file filter.
    // Several files may be picked, and each must exist.
    dialog.InitialDir = localPane_.CurrentFolder();
    dialog.Filter = editorArea_.EditFileFilter();
    dialog.Options = ofAllowMultiSelect | ofFileMustExist;
    // When the dialog is cancelled, nothing is uploaded. Otherwise the list of chosen files goes
    // to the upload.
    if (dialog.Execute())
        engine_.Transfers().UploadSelection(&dialog.Files);
}

void TSessionCommands::actFtpTerminateExecute()
{
    // When the host reports the session ready, the documents leave the site first, and the
    // disconnect runs as LeaveSite's continuation, with no question asked.
    if (host_.IsConnected()) {
        editorArea_.Documents().LeaveSite([this] { engine_.Connection().Disconnect(); });
        return;
    }
    // A busy session needs confirmation. Any answer but Yes leaves the session running.
    if (MessageDlg(QStringLiteral("An active session is still open. Any transfers still open will be terminated, possibly "
                                  "causing data loss. \r\nDo you want to terminate this session?"),
                   mtWarning, {mbYes, mbNo}) != mrYes)
        return;
    // This is checked again after the modal dialog, since the session may have become ready while
    // it was open. It then ends by the ordinary path above.
    if (host_.IsConnected()) {
        editorArea_.Documents().LeaveSite([this] { engine_.Connection().Disconnect(); });
        return;
    }
    // Still busy: the status line records the user's termination, and the session is ended at
    // once, without LeaveSite.
    status_.SetStatusText(QStringLiteral("! ") + Format(QStringLiteral("User terminated connection from %s"), {engine_.Client().HostName()}),
                  3);
    engine_.Connection().SessionEnded();
}

void TSessionCommands::actFtpQuoteExecute()
{
    QString command;
    // When the box is cancelled, nothing is sent. Otherwise the typed text goes unchanged to
    // Quote.
    if (InputBoxPos(QStringLiteral("Send FTP Quote Command"), QStringLiteral("Type the name of the command you want to execute"),
                    command, 4))
        engine_.Folders().Quote(command);
}

void TSessionCommands::actHelpAccWizardExecute()
{
    // Only a wizard result of 1 rebuilds the site tree, so that a new profile gets its node.
    if (WizardClassFactory(QStringLiteral("TWizServerCliFrm"), true, true, true,
                           ProductRegKey + QStringLiteral("Wizards\\Server Profiles\\")) == 1)
        remotePane_.SiteTree().BuildSiteTree();
}
