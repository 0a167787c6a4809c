// RememberedAnswerNames and RememberAnswerClick.
#include "app/remembered_answers.h"

#include "platform/widgets/message_form.h"
#include "routines/registry_helpers.h"
#include "settings/forms/remembered_dialogs.h"

// The list's order is the dialogs' FlagNumber: index 0 is the remote-drag question and index 9 the
// save-to-current-folder question, so reordering it changes which flag each dialog stores.
const QStringList RememberedAnswerNames = {
    QStringLiteral("HideRemoteDragDlg"),     QStringLiteral("HideZipSuccessDlg"),
    QStringLiteral("HideDeleteFoldersDlg"),  QStringLiteral("HideZipContineDlg"),
    QStringLiteral("HideFTPRecurseDlg"),     QStringLiteral("HidePrintDocDlg"),
    QStringLiteral("HideDropOpenConfirm"),   QStringLiteral("HideLocalRecurseDlg"),
    QStringLiteral("HideSaveToOriginalLoc"), QStringLiteral("HideSaveToOriginalLocCWD"),
};

void RememberAnswerClick(TObject* Sender)
{
    const auto* dialog = dynamic_cast<const TMessageForm*>(Sender);
    // Nothing is stored unless the sender is a message form with the box ticked (Tag 1) and a
    // FlagNumber between 0 and 9.
    if (!dialog || dialog->Tag != 1 || dialog->FlagNumber < 0 || dialog->FlagNumber >= RememberedAnswerNames.size())
        return;
    // The flag is stored under the main window's key by its value name.
    StoreRememberedAnswer(MainFormRegKey, RememberedAnswerNames[dialog->FlagNumber]);
}
