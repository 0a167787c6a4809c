// TDialogTransferUI: each call handed to the transfer window or the prompt it stands for.
#include "app/dialog_transfer_ui.h"

#include "app/remembered_answers.h"
#include "dialogs/confirm_replace_dlg.h"
#include "dialogs/ftp_progress_dlg.h"
#include "dialogs/input_box.h"
#include "routines/registry_helpers.h"
#include "settings/forms/remembered_dialogs.h"

void TDialogTransferUI::HideProgress()
{
    GetFtpProgressDlgFrm()->hide();
}

void TDialogTransferUI::ResetProgress()
{
    GetFtpProgressDlgFrm()->Reset();
}

void TDialogTransferUI::StartMultiProgress(int Count, bool Visible)
{
    TFtpProgressDlgFrm* progress = GetFtpProgressDlgFrm();
    progress->SetMultiRange(0, Count);
    progress->setVisible(Visible);
}

void TDialogTransferUI::StepMultiProgress()
{
    GetFtpProgressDlgFrm()->SetMultiProgress(true, -1);
}

void TDialogTransferUI::SetTransferInfo(const TTransferInfo& Info)
{
    GetFtpProgressDlgFrm()->SetTransferInfo(Info);
}

void TDialogTransferUI::SetFileProgress(int Percent, const QString& Caption)
{
    GetFtpProgressDlgFrm()->SetFileProgress(Percent, Caption);
}

bool TDialogTransferUI::StopRequested()
{
    return GetFtpProgressDlgFrm()->StopRequested;
}

void TDialogTransferUI::ClearStopRequest()
{
    GetFtpProgressDlgFrm()->StopRequested = false;
}

bool TDialogTransferUI::TakeAbortRequest()
{
    TFtpProgressDlgFrm* progress = GetFtpProgressDlgFrm();
    const bool requested = progress->AbortRequested;
    progress->AbortRequested = false;
    return requested;
}

int TDialogTransferUI::ConfirmReplace(const QString& FileName, const QString& ExistingSize,
                                      const QString& ExistingDate, const QString& NewSize, const QString& NewDate,
                                      bool Multiple)
{
    return TConfirmReplaceDlgFrm::Execute(FileName, ExistingSize, ExistingDate, NewSize, NewDate, Multiple);
}

bool TDialogTransferUI::InputBox(const QString& Caption, const QString& Prompt, QString& Value, bool Hidden)
{
    return Hidden ? InputBoxPos2(Caption, Prompt, Value, -1) : InputBoxPos(Caption, Prompt, Value, -1);
}

bool TDialogTransferUI::ConfirmRemembered(const QString& Msg, const QString& ValueName)
{
    return MessageDlgRemember(Msg, QStringLiteral("Do not ask again"), MainFormRegKey,
                              int(RememberedAnswerNames.indexOf(ValueName)), &RememberAnswerClick, {mbYes, mbNo},
                              mtConfirmation, ValueName) == mrYes;
}
