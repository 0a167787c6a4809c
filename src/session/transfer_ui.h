// ITransferUI: the transfer window and the prompts of the session's transfers, which the main
// window provides.
#pragma once

#include "ftp/client/transfer_info.h"

#include <QString>

// The session shows no window of its own: the transfer window's bars and texts, the replace
// question, the name prompts and the remembered questions go through this. GUI thread only.
class ITransferUI {
public:
    virtual ~ITransferUI() = default;

    // The transfer window.
    virtual void HideProgress() = 0;
    // Both bars at 0 of 0..100, the file-count bar hidden, the Cancel requests forgotten.
    virtual void ResetProgress() = 0;
    // The file-count bar for Count files, at 0; the window shown when Visible, else hidden.
    virtual void StartMultiProgress(int Count, bool Visible) = 0;
    // The file-count bar one file further, the file's bar back at 0.
    virtual void StepMultiProgress() = 0;
    // The texts of the running transfer; the window shows unless Cancel was pressed since the
    // last reset.
    virtual void SetTransferInfo(const TTransferInfo& Info) = 0;
    // The file's bar at Percent, the window titled Caption with the percentage.
    virtual void SetFileProgress(int Percent, const QString& Caption) = 0;
    // The window's Cancel button asked to stop the queue; it stays asked until cleared.
    virtual bool StopRequested() = 0;
    virtual void ClearStopRequest() = 0;
    // The window asked to abort the running transfer: true once for each such request.
    virtual bool TakeAbortRequest() = 0;
    // The window asked to cancel the running file only, the queue going on: true once for each
    // such request.
    virtual bool TakeSkipRequest() = 0;

    // Asks whether FileName, which exists, is to be replaced, showing both files' size and date.
    // One file (Multiple false): 6 yes or 7 no. One of several: 6 yes, 10 yes to all, 7 no or
    // 2 cancel.
    virtual int ConfirmReplace(const QString& FileName, const QString& ExistingSize, const QString& ExistingDate,
                               const QString& NewSize, const QString& NewDate, bool Multiple) = 0;
    // Asks for one line titled Caption under Prompt, Value the text to edit (Hidden: the typed
    // characters hidden). True when confirmed, and Value then holds the answer; false, with Value
    // unchanged, when cancelled.
    virtual bool InputBox(const QString& Caption, const QString& Prompt, QString& Value, bool Hidden) = 0;
    // Asks Msg with yes and no and a "Do not ask again" box whose tick is remembered under the
    // main window's answer ValueName (then yes comes back without a question); true for yes.
    virtual bool ConfirmRemembered(const QString& Msg, const QString& ValueName) = 0;
    // The connection ended with the socket error Error: a message says so once the event that
    // reported it has been handled (the errors without a message of their own show none).
    virtual void ReportSocketError(int Error) = 0;
};

// No transfer window, and every prompt cancelled: the session's until the window's is wired, and
// the base of transfer windows that answer only some prompts.
class TQuietTransferUI : public ITransferUI {
public:
    void HideProgress() override {}
    void ResetProgress() override {}
    void StartMultiProgress(int, bool) override {}
    void StepMultiProgress() override {}
    void SetTransferInfo(const TTransferInfo&) override {}
    void SetFileProgress(int, const QString&) override {}
    bool StopRequested() override { return false; }
    void ClearStopRequest() override {}
    bool TakeAbortRequest() override { return false; }
    bool TakeSkipRequest() override { return false; }
    int ConfirmReplace(const QString&, const QString&, const QString&, const QString&, const QString&, bool) override
    {
        return 2;
    }
    bool InputBox(const QString&, const QString&, QString&, bool) override { return false; }
    bool ConfirmRemembered(const QString&, const QString&) override { return false; }
    void ReportSocketError(int) override {}
};
