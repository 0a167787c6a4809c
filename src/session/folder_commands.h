// TFolderCommands: the user's commands on remote folders and entries (changing folders with what
// follows the listing, making, renaming, permissions, a quoted command, the transfer type), what
// follows their replies, and the checks of new remote names.
#pragma once

#include "session/request_record.h"

#include <QString>
#include <QStringList>
#include <functional>

class TRemoteListing;
class TSessionCore;
class TTransferQueue;

// A part of the session engine (folder_commands.cpp; new_names.cpp: the checks of new names and
// the new-folder prompt). Each command starts its request and sets what follows it. GUI thread
// only.
class TFolderCommands {
public:
    TFolderCommands(TSessionCore& Session, TRemoteListing& Listing, TTransferQueue& Transfers);

    // Changes into Path (a name in the current folder, a "../" path or a full path); Then, when
    // given, runs once the folder's listing is in.
    void ChangeFolder(const QString& Path, std::function<void()> Then = {});
    void ChangeFolderUp();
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
    // The remote folder From (ending in "/") was renamed To: a current folder at or below it
    // takes its new path and is entered again.
    void RemoteFolderRenamed(const QString& From, const QString& To);

    // A new remote name for the remote list (Kind 0 file, 1 folder): false, after a message, when
    // it is empty, holds a forbidden character, or names an existing row.
    bool CheckNewName(QString& Name, int Kind, bool KeepBlanks);
    // The same for a folder node of the remote tree, whose siblings are named Siblings.
    static bool CheckNewTreeName(const QStringList& Siblings, QString& Name, bool KeepBlanks);
    // Asks for the name of a new remote folder; "" when cancelled or refused.
    QString PromptNewFolderName();

    // The steps at the end of a request.
    // The current folder is the one the server named: during the login the system is asked for,
    // else the folder is listed.
    void AfterCurrentFolderReply(const TAskedRequest& Ended);
    // The server refused the change into Ended's folder: its reply, or that the folder does not
    // exist, stays in view through the listing of the folder the session is in, after which the
    // folder leaves the tree when it is missing; a walk through a tree skips the folder instead.
    void FolderChangeRefused(const TAskedRequest& Ended);
    // Asks whether another name is to be tried for the folder Ended could not make.
    void AskAnotherFolderName(const TAskedRequest& Ended);
    // The rename Ended is done: the tree and the list follow.
    void RenameCompleted(const TAskedRequest& Ended);
    // The end of a command the window sent (Error 0 when it succeeded): a pending permission
    // change takes effect in the list, and the rename that waited for it starts.
    void PermissionCommandEnded(int Error);

private:
    TSessionCore& session_;
    TRemoteListing& listing_;
    TTransferQueue& transfers_;
};
