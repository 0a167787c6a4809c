// FtpStateName, FtpRequestName and FtpFctName.
#include "ftp/client/ftp_types.h"

#include <iterator>

QString FtpStateName(TFtpState State)
{
    // The names stand in the order of TFtpState, and the state indexes the array directly.
    static const char* const Names[] = {"Not Connected", "Ready", "Internal Ready", "Dns Lookup...",
                                        "Connected",     "Abort", "Internal Abort", "Waiting Banner...",
                                        "Busy..."};
    return QLatin1String(Names[State]);
}

QString FtpRequestName(TFtpRequest Request)
{
    // Each name stands at the position of its request code, so reordering the enum means
    // reordering this table.
    static const char* const Names[] = {
        "None",          "OpenAsync",         "UserAsync",    "PassAsync",    "CwdAsync",
        "ConnectAsync",  "ReceiveAsync",      "DirAsync",     "LsAsync",      "PortAsync",
        "GetAsync",      "ftpDirectoryAsync", "ListAsync",    "SystemAsync",  "SystAsync",
        "QuitAsync",     "SizeAsync",         "PutAsync",     "AppendAsync",  "FileSizeAsync",
        "RqAbort",       "MkdAsync",          "RmdAsync",     "RenameAsync",  "DeleAsync",
        "RenAsync",      "RenToAsync",        "RenFromAsync", "DeleteAsync",  "MkdirAsync",
        "RmdirAsync",    "PwdAsync",          "QuoteAsync",   "CDupAsync",    "DoQuoteAsync",
        "TransmitAsync", "TypeSetAsync",      "RestAsync",    "RestGetAsync", "RestartGetAsync",
        "RestPutAsync",  "RestartPutAsync",
    };
    // Adding a request code without adding its name here fails to compile, so the table cannot
    // fall out of step with the enum.
    static_assert(std::size(Names) == ftpRestartPutAsync + 1);
    // A code past ftpRestartPutAsync gives an empty string instead of reading past the table.
    return Request <= ftpRestartPutAsync ? QLatin1String(Names[Request]) : QString();
}

QString FtpFctName(TFtpFct Fct)
{
    static const char* const Names[] = {"None",    "Open", "User",    "Pass",  "Cwd",    "Size",
                                        "Mkd",     "Rmd",  "RenFrom", "RenTo", "Get",    "Dir",
                                        "Quit",    "Syst", "Dele",    "Pwd",   "Quote",  "Put",
                                        "TypeSet", "Rest", "CDup",    "Ls",    "Append", "Port"};
    // This ties the step names to TFtpFct in the same way: one name per enumerator, in enum order.
    static_assert(std::size(Names) == ftpFctPort + 1);
    // A step value past ftpFctPort gives an empty string.
    return Fct <= ftpFctPort ? QLatin1String(Names[Fct]) : QString();
}
