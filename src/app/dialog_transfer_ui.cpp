// TDialogTransferUI: each call handed to the transfer window or the prompt it stands for.
#include "app/dialog_transfer_ui.h"

#include "app/remembered_answers.h"
#include "dialogs/confirm_replace_dlg.h"
#include "dialogs/ftp_progress_dlg.h"
#include "dialogs/input_box.h"
#include "platform/ui/message_dialogs.h"
#include "platform/winsock/winsock.h"
#include "routines/registry_helpers.h"
#include "settings/forms/remembered_dialogs.h"

#include <utility>

namespace {

// The message that shows the socket error's box (wParam the error).
constexpr unsigned WM_SOCKET_ERROR_BOX = 1024 + 39;

// Only a dropped connection (aborted or reset) and an unknown host show a box; every other error
// code is ignored here.
void ShowSocketErrorBox(int Error)
{
    switch (Error) {
    case win::WSAECONNABORTED:
    case win::WSAECONNRESET:
        MessageDlg(QStringLiteral("The internet connection has been dropped. Please check your network connection."),
                   mtInformation, {mbOK});
        break;
    case win::WSAHOST_NOT_FOUND:
        MessageDlg(QStringLiteral("Please check your internet connection."), mtInformation, {mbOK});
        break;
    default:
        break;
    }
}

} // namespace

TDialogTransferUI::TDialogTransferUI()
    : handle_(win::AllocateHWnd([](win::TMessage& Message) {
          if (Message.Msg == WM_SOCKET_ERROR_BOX)
              ShowSocketErrorBox(int(Message.WParam));
      }))
{
}

TDialogTransferUI::~TDialogTransferUI()
{
    // Freeing the handle also drops any message still queued for it.
    win::DeallocateHWnd(handle_);
}

void TDialogTransferUI::ReportSocketError(int Error)
{
    // PostMessage returns at once. The error travels in wParam and is cast back to int in the
    // handler.
    win::PostMessage(handle_, WM_SOCKET_ERROR_BOX, win::WPARAM(Error), 0);
}

void TDialogTransferUI::HideProgress()
{
    // Every progress call forwards to the one window returned by GetFtpProgressDlgFrm.
    GetFtpProgressDlgFrm()->TransfersEnded();
}

void TDialogTransferUI::ResetProgress()
{
    GetFtpProgressDlgFrm()->Reset();
}

void TDialogTransferUI::StartMultiProgress(int Count, bool Visible)
{
    TFtpProgressDlgFrm* progress = GetFtpProgressDlgFrm();
    // The overall bar runs from 0 to Count, and the window is shown or hidden as Visible says.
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
    // The stop flag is only read here and stays set until ClearStopRequest, unlike abort and skip,
    // which are cleared as they are read.
    return GetFtpProgressDlgFrm()->StopRequested;
}

void TDialogTransferUI::ClearStopRequest()
{
    GetFtpProgressDlgFrm()->StopRequested = false;
}

bool TDialogTransferUI::TakeAbortRequest()
{
    TFtpProgressDlgFrm* progress = GetFtpProgressDlgFrm();
    // The flag is read and cleared in one call, so each abort request is reported only once.
    const bool requested = progress->AbortRequested;
    progress->AbortRequested = false;
    return requested;
}

bool TDialogTransferUI::TakeSkipRequest()
{
    // The same read-and-clear for skip, done by std::exchange.
    return std::exchange(GetFtpProgressDlgFrm()->SkipRequested, false);
}

int TDialogTransferUI::ConfirmReplace(const QString& FileName, const QString& ExistingSize,
                                      const QString& ExistingDate, const QString& NewSize, const QString& NewDate,
                                      bool Multiple)
{
    return TConfirmReplaceDlgFrm::Execute(FileName, ExistingSize, ExistingDate, NewSize, NewDate, Multiple);
}

bool TDialogTransferUI::InputBox(const QString& Caption, const QString& Prompt, QString& Value, bool Hidden)
{
    // Hidden chooses between InputBoxPos2 and InputBoxPos; both get -1 as their last argument.
    return Hidden ? InputBoxPos2(Caption, Prompt, Value, -1) : InputBoxPos(Caption, Prompt, Value, -1);
}

bool TDialogTransferUI::ConfirmRemembered(const QString& Msg, const QString& ValueName)
{
    // indexOf gives ValueName's slot in RememberedAnswerNames, or -1 if it is absent. Only mrYes
    // counts as consent, so No or closing the box gives false.
    return MessageDlgRemember(Msg, QStringLiteral("Do not ask again"), MainFormRegKey,
                              int(RememberedAnswerNames.indexOf(ValueName)), &RememberAnswerClick, {mbYes, mbNo},
                              mtConfirmation, ValueName) == mrYes;
}
