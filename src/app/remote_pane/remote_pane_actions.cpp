// TRemotePane: the pane's actions with their handlers and the rules that enable them, the
// question before a deletion, and the list's menu.
#include "app/app_images.h"
#include "app/commands/command_menu.h"
#include "app/commands/command_table.h"
#include "app/event_hook.h"
#include "app/remote_pane/remote_list_summary.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/remote_pane/remote_pane.h"
#include "app/remote_pane/remote_pane_host.h"
#include "app/remote_pane/transfer_mode_button.h"
#include "dialogs/confirm_delete_dlg.h"
#include "dialogs/ftp_properties_dlg.h"
#include "dialogs/input_box.h"
#include "ftp/client/ftp_client2.h"
#include "ftp/listing/permissions.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/format.h"
#include "platform/menus/action_list.h"
#include "platform/ui/message_dialogs.h"
#include "routines/name_checks.h"
#include "routines/size_texts.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QPixmap>

namespace {

using namespace AppImage;

// Each entry gives the action's command name, its caption and its picture from AppImage;
// CreateRemoteActions registers the whole table before it attaches any handler.
const TActionDef RemoteActionDefs[] = {
    {"actToolbarRemoteCwd", "Change Folder", ChangeFolder}, {"actToolbarRemoteCDup", "Up Level", UpLevel},
    {"actToolbarRemoteDir", "Refresh", Refresh},           {"actToolbarRemoteMkd", "New Folder", NewFolder},
    {"actToolbarRemoteProperties", "Properties", Properties}, {"actToolbarRemoteDel", "Delete", Delete},
    {"actToolbarRemoteSearch", "Search", Search},
};

// The last component of a remote path, without a trailing "/".
QString LastComponent(QString Path)
{
    // Chopping one trailing slash makes a folder path such as "/pub/docs/" give "docs" instead of
    // an empty string.
    if (Path.endsWith('/'))
        Path.chop(1);
    // With no "/" at all, lastIndexOf returns -1, so mid(0) returns the whole path; "/pub/a.txt"
    // gives "a.txt".
    return Path.mid(Path.lastIndexOf('/') + 1);
}

} // namespace

// Builds the delete question's caption and text from the queued entries. The delete handler
// returns before calling here on an empty queue, which would otherwise fall into the count branch
// as "these 0 items".
TDeletePrompt RemoteDeletePrompt(const std::vector<TQueueEntry>& Queue)
{
    TDeletePrompt prompt;
    const bool folders = std::any_of(Queue.begin(), Queue.end(), [](const TQueueEntry& Entry) { return Entry.Folder; });
    // Any folder in the queue takes precedence over the count, so one folder plus one file still
    // gets the folder warning.
    if (folders) {
        prompt.Text = QStringLiteral("** Warning ** You have folders selected. All the contents will be permanently deleted "
                                     "from the server. Would you like to continue?");
    } else if (Queue.size() == 1) {
        // A single file is named by its last path component: "/pub/a.txt" gives "Are you sure you
        // want to permanently delete 'a.txt'?".
        prompt.Text = Format(QStringLiteral("Are you sure you want to permanently delete '%s'?"), {LastComponent(Queue[0].Path)});
    } else {
        // remove('\'') strips the quotes from the pattern before it is formatted, so three files
        // read "Are you sure you want to permanently delete these 3 items from the server?".
        prompt.Text = Format(QStringLiteral("Are you sure you want to permanently delete '%s'%s?").remove('\''),
                             {QStringLiteral("these ") + QString::number(Queue.size()) + QStringLiteral(" items"),
                              QStringLiteral(" from the server")});
    }
    // "Multiple " depends only on the count, for folders as well as files: two entries give
    // "Confirm Multiple File/Folder Delete", one gives "Confirm File/Folder Delete".
    prompt.Caption = Format(QStringLiteral("Confirm %sFile/Folder Delete"),
                            {Queue.size() > 1 ? QStringLiteral("Multiple ") : QString()});
    return prompt;
}

// commands_ must be stored first, because CreateRemoteActions and BindRemoteUpdateRules read it.
// The transfer mode button and the list summary are built on the same command table.
void TRemotePane::BindCommands(TCommandTable& Commands)
{
    commands_ = &Commands;
    CreateRemoteActions();
    BindRemoteUpdateRules();
    transferMode_ = std::make_unique<TTransferModeButton>(Commands, appImages_, *pnlRemote_);
    summary_ = std::make_unique<TRemoteListSummary>(*lvRemote_, engine_, status_, Commands);
}

void TRemotePane::CreateRemoteActions()
{
    // The definitions are added before any On call, so each handler below finds its named action
    // already in the table.
    TCommandTable& commands = *commands_;
    commands.Add(RemoteActionDefs);
    commands.On("actToolbarRemoteCwd", [this] { actToolbarRemoteCwdExecute(); });
    // Focus moves to the remote list even when offline; the parent folder is requested only while
    // the host reports a connection.
    commands.On("actToolbarRemoteCDup", [this] {
        host_.FocusListPane(true);
        if (host_.IsConnected())
            engine_.Folders().ChangeFolderUp();
    });
    commands.On("actToolbarRemoteDir", [this] { actToolbarRemoteDirExecute(); });
    commands.On("actToolbarRemoteMkd", [this] { actToolbarRemoteMkdExecute(); });
    commands.On("actToolbarRemoteProperties", [this] { actToolbarRemotePropertiesExecute(); });
    commands.On("actToolbarRemoteDel", [this] { actToolbarRemoteDelExecute(); });
}

void TRemotePane::BindRemoteUpdateRules()
{
    // The folder, refresh and search actions are enabled only while the host reports a connection,
    // which per the host interface also means no request is running.
    commands_->Rule({"actToolbarRemoteCwd", "actToolbarRemoteCDup", "actToolbarRemoteDir", "actToolbarRemoteMkd",
                     "actToolbarRemoteSearch"},
                    [this](TAction*) { return host_.IsConnected(); });
    // Properties and delete are enabled by a focused entry alone; their handlers check the
    // connection again before they send anything.
    commands_->Rule({"actToolbarRemoteProperties", "actToolbarRemoteDel"}, [this](TAction*) { return EntryFocused(); });
}

void TRemotePane::CreateListMenu()
{
    popRemoteViewStyle_->setTitle(QStringLiteral("&View"));
    // The menu is parented to pnlRemote_, so Qt deletes it with the panel. The hook below captures
    // the same pointer.
    popRemote_ = FillMenu(*commands_, new QMenu(pnlRemote_.get()), QStringLiteral("popRemote"),
                          {{"actToolbarRemoteGet"},
                           {""},
                           {"actToolbarRemoteDir"},
                           {"actToolbarRemoteCDup"},
                           {"actToolbarRemoteMkd"},
                           {"actFtpRen"},
                           {"actToolbarRemoteDel"},
                           {""},
                           {"", popRemoteViewStyle_},
                           {""},
                           {"actToolbarRemoteMakeZip"},
                           {"actToolbarRemoteProperties"}});
    // A right click on the list (or the menu key) opens the pane's menu in place of the list's own.
    new TEventHook(lvRemote_, [menu = popRemote_](QEvent* Event) {
        // Returning false lets every other event reach the list unchanged.
        if (Event->type() != QEvent::ContextMenu)
            return false;
        // globalPos covers both a right click and the menu key. Returning true consumes the event,
        // so the list's own context menu never opens.
        menu->popup(static_cast<QContextMenuEvent*>(Event)->globalPos());
        return true;
    });
}

void TRemotePane::actToolbarRemoteCwdExecute()
{
    host_.FocusListPane(true);
    QString folder;
    // The folder name is asked before the connection is checked, so a connection lost while the
    // box is open drops the typed name.
    if (InputBoxPos(QStringLiteral("Change Folder"), QStringLiteral("Type the name of the folder to which to change"), folder, 0) &&
        host_.IsConnected())
        engine_.Folders().ChangeFolder(folder);
}

void TRemotePane::actToolbarRemoteDirExecute()
{
    host_.FocusListPane(true);
    // Focus moves either way, but the listing is refreshed only while connected.
    if (host_.IsConnected())
        engine_.Listing().RefreshFolder();
}

void TRemotePane::actToolbarRemoteMkdExecute()
{
    host_.FocusListPane(true);
    const QString name = engine_.Folders().PromptNewFolderName();
    // An empty name creates nothing. The connection is checked after the prompt, as in the
    // change-folder handler.
    if (!name.isEmpty() && host_.IsConnected())
        engine_.Folders().MakeFolder(name);
}

void TRemotePane::actToolbarRemotePropertiesExecute()
{
    host_.FocusListPane(true);
    TListItem* item = lvRemote_->ItemFocused();
    // Nothing happens while the list is still retrieving, or when the focused index is 0 or at
    // least the row count. The row is looked up only once its index is inside RemoteList's range.
    if (!item || lvRemote_->Retrieving() || item->Index() <= 0 || item->Index() >= engine_.RemoteList().Count())
        return;
    const int index = item->Index();
    const TRemoteRow& row = engine_.RemoteList().Row(index);
    // A row without Data has no byte size to show, so it gets no dialog.
    if (!row.Data)
        return;
    // The size text pairs FormatByteSize's result with the exact count, ending for example in "
    // (1536 bytes)".
    const QString sizeText = FormatByteSize(TRemoteListModel::GetRemoteItemSize(row)) +
                             Format(QStringLiteral(" (%s bytes)"), {QString::number(row.Data->Size)});
    TFtpPropertiesAnswer answer;
    const QPixmap icon = QPixmap::fromImage(systemImages_.GetImage(row.ImageIndex()));
    // The code continues only when the dialog returns 1, reports a change and the connection still
    // holds; anything else leaves the entry untouched.
    if (TFtpPropertiesDlgFrm::Execute(row.Caption(), GetRemoteComboPath(),
                                      FormatDateTimeLong(TRemoteListModel::GetRemoteItemDate(row)), row.TypeName(), sizeText,
                                      row.Attributes(), icon, answer) != 1 ||
        !answer.Changed || !host_.IsConnected())
        return;
    const QString caption = row.Caption();
    QString newName = answer.NewName;
    const bool folder = row.IsFolder();
    // The mode is sent only when the dialog's differs from the one it showed: a rename alone
    // leaves the entry's set-id and sticky bits, and an entry whose listing gave no permissions,
    // untouched.
    if (answer.Mode != PermissionsToMode(row.Attributes())) {
        // The attributes string rebuilds a listing-style permission text: "d" for a folder or "-"
        // for a file, followed by the letters ModeToPermissions gives for the new mode.
        const QString attributes = (folder ? QStringLiteral("d") : QStringLiteral("-")) + ModeToPermissions(answer.Mode);
        // A rename sent along with a new mode is dropped when the name is empty, unchanged, or
        // fails either name check; the mode is still sent. The rename-only branch below applies
        // only CheckNewName.
        if (newName.isEmpty() || newName == caption || !CheckRemoteName(newName, false) ||
            !engine_.Folders().CheckNewName(newName, folder ? 1 : 0, false))
            newName.clear();
        engine_.Folders().SetPermissions(caption, answer.Mode, attributes, newName);
    } else if (!newName.isEmpty() && newName != caption && engine_.Folders().CheckNewName(newName, folder ? 1 : 0, false)) {
        engine_.Folders().Rename(caption, newName);
    }
}

void TRemotePane::actToolbarRemoteDelExecute()
{
    // Nothing is deleted while the list is in edit mode.
    if (lvRemote_->IsEditing())
        return;
    host_.FocusListPane(true);
    std::vector<TQueueEntry> queue;
    engine_.RemoteList().CollectSelection(queue, engine_.State().CurrentRemoteFolder, true);
    if (queue.empty())
        return;
    const TDeletePrompt prompt = RemoteDeletePrompt(queue);
    // The connection is checked after the question is answered, so a connection lost while it was
    // open deletes nothing. Only then is the queue moved to the transfers.
    if (TConfirmDeleteDlgFrm::Execute(prompt.Caption, prompt.Text) != mrYes || !host_.IsConnected())
        return;
    engine_.Transfers().Delete(std::move(queue));
}
