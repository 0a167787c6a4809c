// RenameEntry over the platform's no-replace rename.
#include "platform/shellapi/rename_entry.h"

#include "platform/shellapi/file_entries.h"
#include "platform/system/files.h"
#include "platform/system/name_encoding.h"
#include "platform/ui/message_dialogs.h"

#include <cerrno>

namespace {

// Accepts only a single path component: non-empty, not "." or "..", and without '/' or NUL.
bool ValidNewName(const QByteArray& Name)
{
    return !Name.isEmpty() && Name != "." && Name != ".." && !Name.contains('/') && !Name.contains('\0');
}

} // namespace

// The steps run in order, each only if the previous one succeeded: validate, rename, then read the
// entry back into Renamed. An unchanged name skips the rename but is still read back.
win::HRESULT win::RenameEntry(const QByteArray& Folder, const QByteArray& OldName, const QString& NewName,
                              bool ShowErrors, TShellItem& Renamed)
{
    const QByteArray newName = EncodeName(NewName);
    HRESULT result = S_OK;
    if (!ValidNewName(newName) || NewName.contains(QChar(0))) {
        result = E_INVALIDARG;
    } else if (newName != OldName && !RenameToNewName(DecodeName(ChildPath(Folder, OldName)),
                                                      DecodeName(ChildPath(Folder, newName)))) {
        // errno is read right after the failed rename, before any other call can change it.
        result = HResultFromErrno(errno);
    } else if (const int error = ReadEntryItem(Folder, newName, Renamed)) {
        result = HResultFromErrno(error);
    }
    // Invalid names get a fixed explanation, and every other failure gets the system's message
    // text.
    if (FAILED(result) && ShowErrors) {
        const QString reason =
            result == E_INVALIDARG
                ? QStringLiteral("A file name cannot be empty, \".\" or \"..\", or contain \"/\".")
                : SystemMessage(result);
        MessageDlg(
            QStringLiteral("Cannot rename '%1' to '%2'.\n\n%3").arg(DecodeName(OldName), NewName, reason),
            mtError, {mbOK});
    }
    return result;
}
