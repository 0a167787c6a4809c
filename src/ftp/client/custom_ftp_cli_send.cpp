// TCustomFtpCli: sending a local file over the data connection (STOR, APPE).
#include "ftp/client/custom_ftp_cli.h"

#include "ftp/client/transfer_buffers.h"
#include "platform/system/tick_count.h"
#include "platform/winsock/unsent_bytes.h"

#include <QTimer>
#include <algorithm>

using namespace win;

namespace {

// How often the system's send queue is looked at between the end of the file and the close of
// the data connection: often at first (a small file leaves at once), then less.
constexpr int DrainPollMs = 1;
constexpr int DrainFastPollsMs = 100;
constexpr int DrainSlowPollMs = 50;
// While an upload's bytes are on their way, progress comes this often, also when no chunk is read
// (the system's buffers can hold a whole file), so that the window follows the server and a
// cancel is heard at once, also while the server takes nothing.
constexpr int UploadTickMs = 250;

} // namespace

void TCustomFtpCli::StorAsync()
{
    FRequest.Type = ftpPutAsync;
    SendStep(false);
}

void TCustomFtpCli::AppeAsync()
{
    FRequest.Type = ftpAppendAsync;
    SendStep(true);
}

QString TCustomFtpCli::SendCommandText(bool Append) const
{
    return (Append ? QStringLiteral("APPE ") : QStringLiteral("STOR ")) + FHostFileName;
}

void TCustomFtpCli::SendStep(bool Append)
{
    DeliverRequestEnds();
    if (!Connected()) {
        HandleError(QStringLiteral("STOR/APPE: not connected"));
        return;
    }
    if (FLocalFileName.isEmpty()) {
        HandleError(QStringLiteral("LocalFileName empty"));
        return;
    }
    if (!RequestAllowed(false))
        return;
    if (!CommandAllowed(SendCommandText(Append)))
        return;
    CloseLocalStream();
    FSizedFile.clear();
    StartTransfer(true);
    FTransfer.CommandLine = SendCommandText(Append);

    bool Cancel = false;
    TriggerReadyToTransmit(Cancel);
    if (Cancel) {
        const QString Text = QStringLiteral("426 Transmit cancelled by application");
        FStatusCode = 426;
        TriggerDisplay(QStringLiteral("! ") + Text);
        FailRequest(426, Text);
        return;
    }

    try {
        FTransfer.LocalStream = std::make_unique<TFileStream>(FLocalFileName, fmOpenRead | ShareFlags());
    } catch (const EFOpenError& E) {
        HandleError(E.Message);
        return;
    }
    if (FResumeAt > 0)
        FTransfer.LocalStream->Seek(FResumeAt, soBeginning);

    // In passive mode the command follows once the data connection stands.
    if (FPassive && !ConnectPassive())
        return;
    SetState(ftpBusy);
    SetStep(ftpRequestTransferStart);
    if (!FPassive) {
        SetPhase(ftpTransferStarting);
        SendCommand(FTransfer.CommandLine);
        AcceptDataConnection();
    }
}

void TCustomFtpCli::SendReply1()
{
    if (!TransferCommandAccepted())
        return;
    SetStep(ftpRequestTransferEnd);
    if (FPassive) {
        FTransfer.SendStarted = true;
        FDataSocket->OnDataSent = DataHandler(&TCustomFtpCli::SendNextChunk);
        ScheduleUploadTick();
        SendNextChunk(0);
    } else if (FTransfer.DataConnected && !FTransfer.SendStarted) {
        // The connection came first: sending starts from the message loop.
        PostMessage(FWindowHandle, WM_FTP_SENDDATA, FTransferId, 0);
    }
}

void TCustomFtpCli::StartSending(WPARAM TransferId)
{
    if (TransferId != FTransferId || FTransfer.SendStarted)
        return;
    FTransfer.SendStarted = true;
    FTransfer.StartTime = GetTickCount();
    ScheduleUploadTick();
    SendNextChunk(0);
}

qint64 TCustomFtpCli::UploadBytesDelivered() const
{
    // Once the data connection has closed, the system had sent everything (see CloseWhenSent).
    if (FDataSocket->State() != wsConnected)
        return FTransfer.FileCount;
    const qint64 Held = FDataSocket->QueuedCount() + SocketUnsentBytes(FDataSocket->HSocket());
    // The bytes held are the last ones read; in ASCII mode each stands for at most one byte of
    // the file (a CR added on the way stands for none), so the count never runs ahead.
    return std::max<qint64>(FTransfer.FileCount - Held, 0);
}

void TCustomFtpCli::ScheduleUploadTick()
{
    const quint32 Id = FTransferId;
    QTimer::singleShot(UploadTickMs, this, [this, Id] {
        RunContinuation([&] {
            const bool Moving = FTransfer.Phase == ftpTransferRunning || FTransfer.Phase == ftpTransferFinishing;
            if (Id != FTransferId || !FTransfer.Upload || !Moving)
                return;
            if (!ProgressGoesOn())
                return;
            ScheduleUploadTick();
        });
    });
}

void TCustomFtpCli::SendNextChunk(WORD Error)
{
    // Chunks go out until the socket has to keep one back because the system's buffer is full;
    // the next follows its "sent" event while the system still has data to send, so the
    // connection never waits for the message loop. A server that takes the data as fast as it
    // comes never fills the buffer: after a slice of time the event loop gets its turn, and the
    // "sent" event of the last chunk, which waits behind it, goes on with the next.
    const std::uint32_t SliceStart = GetTickCount();
    do {
        if (!FTransfer.LocalStream || !ProgressGoesOn())
            return;
        if (Error != 0) {
            TriggerDisplay(QStringLiteral("! Error #%1 sending data").arg(Error));
            FTransfer.DataError = Error;
            FDataSocket->Close();
            return;
        }
        if (FTransfer.EofReached || !FTransfer.CommandAnswered || !FTransfer.DataConnected)
            return;
        FDataBuffer.resize(FtpSendChunkSize);
        const int Count = int(FTransfer.LocalStream->Read(FDataBuffer.data(), FtpSendChunkSize));
        if (Count < 1) {
            FTransfer.EofReached = true;
            CloseWhenSent(GetTickCount());
            return;
        }
        FTransfer.FileCount += Count;
        if (FTransfer.Binary) {
            FTransfer.ByteCount += Count;
            FDataSocket->Send(FDataBuffer.data(), Count);
        } else {
            const QByteArray Wire = FTransfer.AsciiSender.Convert(FDataBuffer.data(), Count);
            FTransfer.ByteCount += Wire.size();
            FDataSocket->Send(Wire.constData(), int(Wire.size()));
        }
    } while (FDataSocket->AllSent() && std::int32_t(GetTickCount() - SliceStart) < TCustomWSocket::DataSliceMs);
}

void TCustomFtpCli::CloseWhenSent(std::uint32_t Since)
{
    // The data leaves first: the close waits until the system has sent every byte and the
    // server has taken it, so that a cancel meanwhile can still stop what the buffers hold. The
    // GUI goes on meanwhile.
    if (!FTransfer.LocalStream)
        return;
    if (FDataSocket->AllSent() && SocketUnsentBytes(FDataSocket->HSocket()) == 0) {
        // Every byte has left: the last progress says so.
        if (TransferPosition() != FTransfer.Reported && !ProgressGoesOn())
            return;
        FDataSocket->CloseDelayed();
        return;
    }
    const quint32 Id = FTransferId;
    const int Poll = std::int32_t(GetTickCount() - Since) < DrainFastPollsMs ? DrainPollMs : DrainSlowPollMs;
    QTimer::singleShot(Poll, this, [this, Id, Since] {
        RunContinuation([&] {
            if (Id == FTransferId)
                CloseWhenSent(Since);
        });
    });
}

void TCustomFtpCli::CancelUpload()
{
    const qint64 Reached = UploadBytesDelivered();
    TriggerDisplay(QStringLiteral("! Abort requested"));
    // The transfer's timers and events end here; what the buffers hold goes with a reset of the
    // data connection, so that the server does not take the cut file for a whole one.
    ++FTransferId;
    FTransfer.Aborted = true;
    CloseLocalStream();
    FTransfer.StopCode = 426;
    FTransfer.StopText = QStringLiteral("426 Upload cancelled: %1 bytes reached the server.").arg(Reached);
    TriggerDisplay(QStringLiteral("! ") + FTransfer.StopText.mid(4));
    AbortWithAbor(ftpAfterAborEndTransfer);
    SetPhase(ftpTransferFailing);
    DropDataConnection();
}

void TCustomFtpCli::SendReply2()
{
    TriggerDisplay(QStringLiteral("< ") + FLastResponse);
    if (FStatusCode == 226 || FStatusCode == 250) {
        TransferReplied();
        return;
    }
    TransferFailed(QStringLiteral("! STOR Failed"));
}

void TCustomFtpCli::SendDataClosed(WORD Error)
{
    // Only the close that follows the end of the file (or an abort) leaves nothing unsent.
    const std::unique_ptr<TFileStream>& Stream = FTransfer.LocalStream;
    FTransfer.CutShort = Stream && Stream->Position() < Stream->Size();
    CloseLocalStream();
    FTransfer.DataClosed = true;
    // A sending error recorded before the close stays.
    if (FTransfer.DataError == 0)
        FTransfer.DataError = Error;
    if (!FTransfer.Replied)
        SetPhase(ftpTransferFinishing);
    TryToFinish();
}
