// TFtpClient.
#include "ftp/client/ftp_client.h"

#include "platform/rtl/application.h"
#include "platform/system/tick_count.h"

TFtpClient::TFtpClient(TComponent* AOwner) : TCustomFtpCli(AOwner) {}

void TFtpClient::SetMultiThreaded(bool Value)
{
    FMultiThreaded = Value;
    FControlSocket->SetMultiThreaded(Value);
}

void TFtpClient::ExtendDeadline()
{
    // Ticks are milliseconds in a 32-bit count that wraps. Timeout 15 puts the stop 15000 ticks
    // ahead.
    FTimeStop = win::GetTickCount() + std::uint32_t(FTimeout) * 1000;
}

void TFtpClient::TransferMoved()
{
    // With Timeout 0 no deadline is checked, so there is none to move.
    if (FTimeout > 0)
        ExtendDeadline();
}

bool TFtpClient::WaitUntilReady()
{
    ExtendDeadline();
    while (true) {
        // A zero result stands for success.
        if (FState == ftpReady || FState == ftpInternalReady)
            return FRequest.Result == 0;
        // The difference stays right across a wrap of the tick count.
        const bool Late = FTimeout > 0 && std::int32_t(win::GetTickCount() - FTimeStop) > 0;
        if ((Application && Application->Terminated()) || Late)
            break;
        if (FMultiThreaded)
            FControlSocket->MessagePump();
        else if (Application)
            Application->ProcessMessages();
        // Yields the rest of the time slice between rounds.
        win::Sleep(0);
    }
    // Reached only at the deadline or on termination. The 426 text and code are set after the
    // abort.
    AbortAsync();
    FErrorMessage = QStringLiteral("426 Timeout");
    FStatusCode = 426;
    return false;
}

bool TFtpClient::Synchronize(const std::function<void()>& Proc)
{
    Proc();
    return WaitUntilReady();
}
