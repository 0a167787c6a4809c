// TDialogTransferUI: the session's transfer window and prompts as the program's dialogs.
#pragma once

#include "session/transfer_ui.h"

// The one transfer window (GetFtpProgressDlgFrm), the replace dialog, the input prompt with its
// kept position and the remembered-answer questions of the main window.
class TDialogTransferUI : public ITransferUI {
public:
    void HideProgress() override;
    void ResetProgress() override;
    void StartMultiProgress(int Count, bool Visible) override;
    void StepMultiProgress() override;
    void SetTransferInfo(const TTransferInfo& Info) override;
    void SetFileProgress(int Percent, const QString& Caption) override;
    bool StopRequested() override;
    void ClearStopRequest() override;
    bool TakeAbortRequest() override;

    int ConfirmReplace(const QString& FileName, const QString& ExistingSize, const QString& ExistingDate,
                       const QString& NewSize, const QString& NewDate, bool Multiple) override;
    bool InputBox(const QString& Caption, const QString& Prompt, QString& Value, bool Hidden) override;
    bool ConfirmRemembered(const QString& Msg, const QString& ValueName) override;
};
