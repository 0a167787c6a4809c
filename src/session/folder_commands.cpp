// TFolderCommands: the commands on remote folders and entries, and what follows their replies.
#include "session/folder_commands.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "routines/path_routines.h"
#include "session/remote_listing.h"
#include "session/session_core.h"
#include "session/transfer_queue.h"
#include "session/transfer_ui.h"

TFolderCommands::TFolderCommands(TSessionCore& Session, TRemoteListing& Listing, TTransferQueue& Transfers)
    : session_(Session), listing_(Listing), transfers_(Transfers)
{
}

void TFolderCommands::ChangeFolder(const QString& Path, std::function<void()> Then)
{
    if (Then)
        session_.Request.ListThen(std::move(Then));
    session_.Ask({TSessionRequestStep::ChangingFolder, Path});
}

void TFolderCommands::ChangeFolderUp()
{
    session_.Ask({TSessionRequestStep::ChangingFolderUp});
}

void TFolderCommands::MakeFolder(const QString& Name)
{
    session_.Ask({TSessionRequestStep::MakingFolder, Name});
}

void TFolderCommands::Rename(const QString& OldName, const QString& NewName)
{
    session_.Ask({.Step = TSessionRequestStep::Renaming, .Remote = OldName, .NewName = NewName});
}

void TFolderCommands::SetPermissions(const QString& Entry, int Mode, const QString& Attributes,
                                     const QString& NewName)
{
    session_.Request.FollowPermissionCommand(Entry, Attributes, NewName);
    Quote(Format(QStringLiteral("SITE CHMOD %d %s"), {Mode, Entry}));
}

void TFolderCommands::Quote(const QString& Command)
{
    session_.Ask({.Step = TSessionRequestStep::SendingCommand, .Command = Command});
}

void TFolderCommands::PrintWorkingFolder()
{
    session_.Ask({TSessionRequestStep::ReadingFolder});
}

void TFolderCommands::SetTransferType(bool Binary)
{
    session_.Ask({.Step = TSessionRequestStep::SettingType, .Binary = Binary});
}

void TFolderCommands::RemoteFolderRenamed(const QString& From, const QString& To)
{
    QString& current = session_.State.CurrentRemoteFolder;
    if (!current.startsWith(From))
        return;
    current = To + current.mid(From.size());
    ChangeFolder(current);
}

void TFolderCommands::AfterCurrentFolderReply(const TAskedRequest& Ended)
{
    const QString folder = session_.ServerFolder();
    session_.State.CurrentRemoteFolder = folder;
    session_.Listeners.Tabs->AddHistoryFolder(folder);
    session_.State.SetStatusText(Format(QStringLiteral("Current Directory is %s"), {folder}), 3);
    if (Ended.Step == TSessionRequestStep::LoginFolder)
        session_.Ask({TSessionRequestStep::LoginSystem, Ended.Remote});
    else
        listing_.ListCurrentFolder();
}

void TFolderCommands::FolderChangeRefused(const TAskedRequest& Ended)
{
    // The server refuses a folder it has (no permission) as it refuses a missing one: its reply
    // says which, and stays in view through the listing that follows. Only a reply with nothing
    // after its code is taken to mean the folder is missing.
    const QString reply = session_.Client.LastResponse();
    const QString refusal = QStringLiteral("* ") + (!reply.mid(3).trimmed().isEmpty()
                                                        ? reply
                                                        : Format(QStringLiteral("The %s '%s' does not exist"),
                                                                 {QStringLiteral("folder"), Ended.Remote}));
    session_.State.SetStatusText(refusal, 3);
    if (transfers_.SkipFolderNotEntered())
        return;
    session_.TransferUI().HideProgress();
    session_.State.ResetTransferQueue(false, false);
    session_.Request.KeepRefusal(refusal);
    session_.Request.DropMissingFolderAfterListing(Ended.Remote);
    AfterCurrentFolderReply(Ended);
}

void TFolderCommands::AskAnotherFolderName(const TAskedRequest& Ended)
{
    const QString text = Format(
        QStringLiteral("The folder \"%s\" could not be created. Would you like to try another folder name?"),
        {ExtractRemoteName(Ended.Remote)});
    if (MessageDlg(text, mtInformation, {mbYes, mbNo}) != mrYes) {
        session_.State.ResetTransferQueue(false, false);
        return;
    }
    if (const QString name = PromptNewFolderName(); !name.isEmpty())
        MakeFolder(name);
}

void TFolderCommands::RenameCompleted(const TAskedRequest& Ended)
{
    const QString& current = session_.State.CurrentRemoteFolder;
    TRemoteListModel& list = session_.RemoteList;
    const QString oldPath = RemotePathIn(current, Ended.Remote);
    const QString newPath = RemotePathIn(current, Ended.NewName);
    session_.Listeners.Remote->RemoteItemRenamed(oldPath, newPath);
    // The list shows the current folder only: a rename elsewhere (from the tree) leaves it as it
    // is, and an entry moved out of the current folder leaves the list.
    if (ExtractRemoteDir(oldPath) != current)
        return;
    if (ExtractRemoteDir(newPath) == current)
        list.RenameCaption(ExtractRemoteName(oldPath), ExtractRemoteName(newPath));
    else
        list.RemoveCaption(ExtractRemoteName(oldPath));
    session_.Listeners.Remote->RemoteListChanged();
}

void TFolderCommands::PermissionCommandEnded(int Error)
{
    if (session_.Request.Current().AfterListing.Step != TSessionStep::RenameAfterCommand)
        return;
    const TAfterListing command = session_.Request.TakeAfterListing();
    TRemoteListModel& list = session_.RemoteList;
    // The entry shows the new mode only once the server has taken it.
    if (const int row = list.IndexOfCaption(command.Entry); Error == 0 && row > 0 && list.Row(row).Data)
        list.SetAttributes(row, command.Attributes);
    // The rename asked for with the mode does not depend on it: a server that refuses or does not
    // know the command still renames.
    const bool serverAnswered = Error == 0 || (Error >= 500 && Error < 600);
    if (!command.RenameTarget.isEmpty() && serverAnswered)
        Rename(command.Entry, command.RenameTarget);
}
