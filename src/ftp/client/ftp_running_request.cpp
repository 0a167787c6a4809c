// FtpRequestStepName.
#include "ftp/client/ftp_running_request.h"

#include <iterator>

Q_LOGGING_CATEGORY(lcFtpRequest, "hftp.ftp.request", QtInfoMsg)

QString FtpRequestStepName(TFtpRequestStep Step)
{
    static const char* const Names[] = {
        "Idle",      "Starting",       "Opening",      "Command", "Quit",    "TransferStart", "TransferEnd",
        "JudgeSize", "StoppedReceive", "AborTransfer", "Abor",    "Replied", "Closing",       "Ended"};
    // The table must have exactly one name per step, or this fails to compile.
    static_assert(std::size(Names) == ftpRequestEnded + 1);
    // A value past the table, such as 20, gives "Step 20" and never reads beyond the array.
    return Step < std::size(Names) ? QString::fromLatin1(Names[Step]) : QStringLiteral("Step %1").arg(Step);
}
