// TDialogTransferUI: the session's transfer window and prompts as the program's dialogs.
#pragma once

#include "platform/messages/messages.h"
#include "session/transfer_ui.h"

// The one transfer window (GetFtpProgressDlgFrm), the replace dialog, the input prompt with its
// kept position, the remembered-answer questions of the main window and the message of a lost
// connection.
class TDialogTransferUI : public ITransferUI {
public:
    TDialogTransferUI();
    ~TDialogTransferUI() override;
    TDialogTransferUI(const TDialogTransferUI&) = delete;
    TDialogTransferUI& operator=(const TDialogTransferUI&) = delete;
    void HideProgress() override;
    void ResetProgress() override;
    void StartMultiProgress(int Count, bool Visible) override;
    void StepMultiProgress() override;
    void SetTransferInfo(const TTransferInfo& Info) override;
    void SetFileProgress(int Percent, const QString& Caption) override;
    bool StopRequested() override;
    void ClearStopRequest() override;
    bool TakeAbortRequest() override;
    bool TakeSkipRequest() override;

    int ConfirmReplace(const QString& FileName, const QString& ExistingSize, const QString& ExistingDate,
                       const QString& NewSize, const QString& NewDate, bool Multiple) override;
    bool InputBox(const QString& Caption, const QString& Prompt, QString& Value, bool Hidden) override;
    bool ConfirmRemembered(const QString& Msg, const QString& ValueName) override;
    void ReportSocketError(int Error) override;

private:
    // The target of the message that shows the socket error's box.
    win::HWND handle_;
};
