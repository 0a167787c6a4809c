// TCustomFtpCli: the single-command requests and the evaluation of their replies.
#include "ftp/client/custom_ftp_cli.h"

#include "ftp/client/download_check.h"

using namespace win;

namespace {

// The text after the reply code (the code is the run of digits the line starts with).
QStringView AfterCode(const QString& Line)
{
    // Stops at the first non-digit, so "257 "/pub" created" leaves " "/pub" created", and a line
    // with no digits comes back whole.
    qsizetype i = 0;
    while (i < Line.size() && Line[i].isDigit())
        ++i;
    return QStringView(Line).mid(i);
}

// The folder of a 257 reply: the text between double quotes after the code and its blanks, a
// doubled quote standing for one; empty when no quote follows the code.
QString QuotedFolder(const QString& Line)
{
    // Trace: 257 "a""b" is current gives Text "a""b" is current, and the loop below builds a"b;
    // with no closing quote, every character after the opening one is taken.
    const QStringView Text = AfterCode(Line).trimmed();
    if (!Text.startsWith(u'"'))
        return QString();
    QString Folder;
    for (qsizetype i = 1; i < Text.size(); ++i) {
        if (Text[i] == u'"') {
            if (i + 1 < Text.size() && Text[i + 1] == u'"') {
                Folder += u'"';
                ++i;
                continue;
            }
            break;
        }
        Folder += Text[i];
    }
    return Folder;
}

} // namespace

// Previous records which command this is, so that NextExecAsync knows how to read the reply and
// which result field to fill.
void TCustomFtpCli::RunCommand(TFtpFct Fct, TFtpRequest RqType, const QString& Cmd,
                               const QList<int>& OkResponses)
{
    FRequest.Previous = Fct;
    // A command that may change files or the folder makes a size from SIZE uncertain.
    if (Fct != ftpFctSize && Fct != ftpFctTypeSet && Fct != ftpFctPwd && Fct != ftpFctSyst)
        FSizedFile.clear();
    // An empty OkResponses list does not mean that every reply succeeds: NextExecAsync then judges
    // the reply by its code class instead.
    ExecAsync(RqType, Cmd, OkResponses);
}

void TCustomFtpCli::UserAsync()
{
    if (FUserName.isEmpty()) {
        HandleError(QStringLiteral("UserName emtpy"));
        return;
    }
    QString Cmd = QStringLiteral("USER ") + FUserName;
    // Through a proxy the target host goes in the user name, e.g. USER anon@host:2121; the port is
    // left out when it is "ftp" or "21".
    if (FConnectionType == ftpProxy) {
        Cmd += u'@' + FHostName;
        if (FPort.compare(QLatin1String("ftp"), Qt::CaseInsensitive) != 0 && FPort != QLatin1String("21"))
            Cmd += u':' + FPort;
    }
    RunCommand(ftpFctUser, ftpUserAsync, Cmd, {331, 230});
}

void TCustomFtpCli::PassAsync()
{
    if (FPassWord.isEmpty()) {
        HandleError(QStringLiteral("Password emtpy"));
        return;
    }
    RunCommand(ftpFctPass, ftpPassAsync, QStringLiteral("PASS ") + FPassWord, {230});
}

void TCustomFtpCli::CwdAsync()
{
    if (FHostDirName.isEmpty()) {
        HandleError(QStringLiteral("HostDirName emtpy"));
        return;
    }
    RunCommand(ftpFctCwd, ftpCwdAsync, QStringLiteral("CWD ") + FHostDirName, {200, 250, 257});
}

void TCustomFtpCli::SystAsync()
{
    RunCommand(ftpFctSyst, ftpSystAsync, QStringLiteral("SYST"), {215});
}

void TCustomFtpCli::SizeAsync()
{
    FSizeResult = 0;
    // FSizedFile names the file that FSizeResult belongs to; it is cleared when another command
    // may change files and when this SIZE fails.
    FSizedFile = FHostFileName;
    RunCommand(ftpFctSize, ftpSizeAsync, QStringLiteral("SIZE ") + FHostFileName, {213});
}

void TCustomFtpCli::MkdAsync()
{
    RunCommand(ftpFctMkd, ftpMkdAsync, QStringLiteral("MKD ") + FHostFileName, {257});
}

void TCustomFtpCli::RmdAsync()
{
    RunCommand(ftpFctRmd, ftpRmdAsync, QStringLiteral("RMD ") + FHostFileName, {250, 257});
}

void TCustomFtpCli::DeleAsync()
{
    RunCommand(ftpFctDele, ftpDeleAsync, QStringLiteral("DELE ") + FHostFileName, {250, 257});
}

void TCustomFtpCli::RenToAsync()
{
    // RNTO takes the new name from FLocalFileName and must follow a RenFromAsync that got its 350
    // reply.
    RunCommand(ftpFctRenTo, ftpRenToAsync, QStringLiteral("RNTO ") + FLocalFileName, {200, 250, 257});
}

void TCustomFtpCli::RenFromAsync()
{
    RunCommand(ftpFctRenFrom, ftpRenFromAsync, QStringLiteral("RNFR ") + FHostFileName, {350});
}

void TCustomFtpCli::PwdAsync()
{
    RunCommand(ftpFctPwd, ftpPwdAsync, QStringLiteral("PWD"), {250, 257});
}

void TCustomFtpCli::QuoteAsync()
{
    // The command is FLocalFileName sent as it is, with no list of accepted codes, so its success
    // depends only on the reply code's range.
    RunCommand(ftpFctQuote, ftpQuoteAsync, FLocalFileName, {});
}

void TCustomFtpCli::CDupAsync()
{
    RunCommand(ftpFctCDup, ftpCDupAsync, QStringLiteral("CDUP"), {250});
}

void TCustomFtpCli::TypeSetAsync()
{
    RunCommand(ftpFctTypeSet, ftpTypeSetAsync, QStringLiteral("TYPE ") + QLatin1Char(FType), {200});
}

void TCustomFtpCli::TypeBinaryAsync()
{
    SetBinary(true);
    TypeSetAsync();
}

void TCustomFtpCli::TypeAsciiAsync()
{
    SetBinary(false);
    TypeSetAsync();
}

void TCustomFtpCli::NextExecAsync(TFtpRequestStep Awaited)
{
    TriggerDisplay(QStringLiteral("< ") + FLastResponse);
    bool Failed;
    // With a list, only the listed codes succeed, e.g. SIZE answered with 550 fails and sets
    // Result to 550.
    if (!FRequest.OkResponses.isEmpty()) {
        Failed = !FRequest.OkResponses.contains(FStatusCode);
    } else {
        // Without a list, errors fail; a quoted command also fails on a transient error (4xx).
        Failed = FStatusCode >= (FRequest.Previous == ftpFctQuote ? 400 : 500);
    }
    if (Failed) {
        FRequest.Result = FStatusCode;
        // An error message that is already set is kept, so the first cause of a failure is the one
        // reported.
        if (FErrorMessage.isEmpty())
            FErrorMessage = FLastResponse;
    } else {
        FRequest.Result = 0;
    }
    // A 227 reply is kept whole so that a later step can take the passive data address from it.
    if (FPassive && FStatusCode == 227)
        FPasvResponse = FLastResponse;
    if (FRequest.Previous == ftpFctSize && FRequest.Result != 0)
        FSizedFile.clear();
    // Result fields are filled only on success; FDirResult is empty when the reply quotes no
    // folder, e.g. a CWD answered with 250 and no quotes.
    if (FRequest.Result == 0) {
        if (FRequest.Previous == ftpFctSize)
            FSizeResult = NumberAfterReplyCode(FLastResponse);
        else if (FRequest.Previous == ftpFctTypeSet)
            FConfirmedType = FType;
        else if (FRequest.Previous == ftpFctCwd || FRequest.Previous == ftpFctMkd || FRequest.Previous == ftpFctPwd ||
                 FRequest.Previous == ftpFctCDup)
            FDirResult = QuotedFolder(FLastResponse);
    }
    // After QUIT the request is not reported here: ControlSocketSessionClosed reports it once the
    // closed socket is signalled.
    if (Awaited == ftpRequestQuit) {
        SetStep(ftpRequestClosing);
        FControlSocket->Close();
    } else {
        TriggerRequestDone(WORD(FRequest.Result));
    }
}
