// TFolderCommands: the checks of new remote file and folder names, and the new-folder prompt.
#include "session/folder_commands.h"

#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "routines/name_checks.h"
#include "session/session_core.h"
#include "session/transfer_ui.h"

#include <functional>

namespace {

// Kind 1 names a folder; every other value, 0 included, names a file.
QString KindName(int Kind)
{
    return Kind == 1 ? QStringLiteral("folder") : QStringLiteral("file");
}

// False, after the message that says why, when Name cannot be a new remote name of Kind beside
// the entries Taken tells.
bool CheckName(QString& Name, const QString& Kind, bool KeepBlanks,
               const std::function<bool(const QString&)>& Taken)
{
    // Emptiness and forbidden characters are checked first, so Taken only ever sees a name that
    // passed that check; each refusal shows its own message before returning false.
    if (!CheckRemoteName(Name, KeepBlanks)) {
        MessageDlg(Format(QStringLiteral(
                              "Sorry, a %s cannot be empty nor contain any of the following characters:\r\n"
                              "\\, /, :, *, ?, \", <, >. Please select another %s name."),
                          {Kind, Kind}),
                   mtInformation, {mbOK});
        return false;
    }
    // Name may have been changed by the check above, and the taken test uses the name as it now
    // stands.
    if (Taken(Name)) {
        MessageDlg(Format(QStringLiteral("The %s '%s' already exists. Please select another %s name."),
                          {Kind, Name, Kind}),
                   mtInformation, {mbOK});
        return false;
    }
    return true;
}

} // namespace

bool TFolderCommands::CheckNewName(QString& Name, int Kind, bool KeepBlanks)
{
    return CheckName(Name, KindName(Kind), KeepBlanks, [this](const QString& N) {
        // Only an index above 0 counts as taken, so a caption found at row 0 never blocks a name,
        // and a list of one row or none takes any name.
        return session_.RemoteList.Count() > 1 && session_.RemoteList.IndexOfCaption(N) > 0;
    });
}

bool TFolderCommands::CheckNewTreeName(const QStringList& Siblings, QString& Name, bool KeepBlanks)
{
    // QStringList::contains compares case-sensitively by default, so a sibling differing only in
    // case is not a clash.
    return CheckName(Name, KindName(1), KeepBlanks, [&](const QString& N) { return Siblings.contains(N); });
}

QString TFolderCommands::PromptNewFolderName()
{
    // The input box opens with "folder" as the suggested name.
    QString name = QStringLiteral("folder");
    if (!session_.TransferUI().InputBox(QStringLiteral("New Folder"),
                                        QStringLiteral("Select a new folder name"), name, false))
        return QString();
    // An empty answer skips the check and comes back as "", so it looks the same to the caller as
    // a cancelled box or a refused name.
    if (!name.isEmpty() && !CheckNewName(name, 1, false))
        return QString();
    return name;
}
