// TFtpClient2.
#include "ftp/client/ftp_client2.h"

#include "platform/rtl/events.h"

TFtpClient2::TFtpClient2(TComponent* AOwner) : TFtpClient(AOwner), FRequestTimer(new TTimer(this))
{
    FRequestTimer->SetEnabled(false);
    // Timeout is read only here: the default of 15 gives 15000 ms. A later SetTimeout leaves the
    // interval as it was.
    FRequestTimer->SetInterval(unsigned(Timeout()) * 1000);
    FRequestTimer->OnTimer = [this](TObject*) { RequestTimerElapsed(); };
}

void TFtpClient2::RequestTimerElapsed()
{
    if (FState != ftpReady)
        TimeOutRequest(QStringLiteral("426 Timeout: nothing heard from the server for %1 seconds.")
                           .arg(FRequestTimer->Interval() / 1000));
    // Fires on every elapse, also when no request was running.
    Fire(FOnTimeOut, FRequestTimer);
}

void TFtpClient2::TriggerDisplayStatusEx(const QString& Msg)
{
    QString Text = Msg;
    Fire(OnFtpDisplayStatusEx, this, Text);
}

void TFtpClient2::TransferMoved()
{
    // Re-enabling an enabled timer only restarts its period. A stopped timer stays stopped.
    if (FRequestTimer->Enabled())
        FRequestTimer->SetEnabled(true);
    TFtpClient::TransferMoved();
}
