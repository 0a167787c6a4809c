// TCustomFtpCli: high-level requests, which run several steps in a fixed order and report one
// OnRequestDone, and the REST step.
#include "ftp/client/custom_ftp_cli.h"

#include "platform/system/files.h"

using namespace win;

namespace {

// A step's enum value is its bit position in a set of steps held in one quint32, so every step
// value must stay below 32.
constexpr quint32 Bit(TFtpFct Fct)
{
    return quint32(1) << Fct;
}

// The order in which the steps of a request run.
constexpr TFtpFct StepOrder[] = {
    ftpFctOpen,    ftpFctUser,  ftpFctPass,   ftpFctCwd,  ftpFctCDup, ftpFctTypeSet, ftpFctPort, ftpFctRest,
    ftpFctGet,     ftpFctPut,   ftpFctAppend, ftpFctDir,  ftpFctLs,   ftpFctSyst,    ftpFctMkd,  ftpFctRmd,
    ftpFctRenFrom, ftpFctRenTo, ftpFctSize,   ftpFctDele, ftpFctPwd,  ftpFctQuote,   ftpFctQuit,
};

} // namespace

// Builds the set of steps from the list, where duplicates collapse and the listed order does not
// count because StepOrder decides it, then resets the request's result and replies and starts the
// first step; each later step starts from NextHighLevelAsync once the one before it ends.
void TCustomFtpCli::HighLevelAsync(TFtpRequest RqType, std::initializer_list<TFtpFct> Fcts)
{
    DeliverRequestEnds();
    quint32 Set = 0;
    for (const TFtpFct Fct : Fcts)
        Set |= Bit(Fct);
    // Opening a session that is already connected is refused before any request state is touched.
    if (Connected() && (Set & Bit(ftpFctOpen))) {
        HandleError(QStringLiteral("FTP component already connected"));
        return;
    }
    if (!RequestAllowed(false))
        return;
    FRequest.SavedResponse = FLastResponse;
    // -1 says that no QUIT of this request has saved a status yet; RunNextStep sets it just before
    // QUIT.
    FRequest.SavedStatusCode = -1;
    FRequest.Type = RqType;
    FRequest.Result = 0;
    FRequest.Steps = Set;
    FRequest.Previous = ftpFctNone;
    FRequest.HighLevelResult = 0;
    FRequest.HighLevel = true;
    FLastResponse.clear();
    FErrorMessage.clear();
    NextHighLevelAsync();
}

// An abort empties the remaining steps and gives 426. A failed step keeps its code as the
// request's result and leaves only a pending QUIT. For example, ReceiveAsync whose USER fails
// still has PASS, CWD, TYPE, PORT, RETR and QUIT pending, and only QUIT runs before the request
// ends with USER's code.
void TCustomFtpCli::NextHighLevelAsync()
{
    SetStep(ftpRequestStarting);
    if (FState == ftpAbort) {
        FRequest.Steps = 0;
        FRequest.HighLevelResult = 426;
        FErrorMessage = QStringLiteral("426 Operation aborted.");
    }
    if (FRequest.Result != 0) {
        // The connection closed under a step: only the QUIT still runs.
        FRequest.HighLevelResult = FRequest.Result;
        // A QUIT that itself failed is not run again.
        FRequest.Steps = FRequest.Previous != ftpFctQuit && (FRequest.Steps & Bit(ftpFctQuit)) ? Bit(ftpFctQuit) : 0;
    }

    bool Started;
    try {
        Started = RunNextStep();
    } catch (...) {
        AbandonRequest();
        throw;
    }
    if (Started)
        return;
    // No step started, so the request ends with the first failure's code, or with 0.
    EndRequest(WORD(FRequest.HighLevelResult));
}

// Clearing the bit means each step runs at most once per request, even when it is skipped.
bool TCustomFtpCli::TakeStep(TFtpFct Fct)
{
    if (!(FRequest.Steps & Bit(Fct)))
        return false;
    FRequest.Steps &= ~Bit(Fct);
    return true;
}

// For example, a REST answered with 350 for 1000 keeps 1000. A GET whose previous step was PORT,
// as in GetAsync, starts at 0.
void TCustomFtpCli::KeepResumeOnlyAfterRest(TFtpFct Previous)
{
    // Only a REST the server accepted moves the start of a transfer: a stale offset would send or
    // store the file without its beginning.
    if (Previous != ftpFctRest || FResumeAt < 0 || FStatusCode != 350)
        FResumeAt = 0;
}

// Takes the first pending step in StepOrder and returns true once its command has started. A
// skipped step has already lost its bit and become Previous, and the loop goes on to the next
// step.
bool TCustomFtpCli::RunNextStep()
{
    for (const TFtpFct Fct : StepOrder) {
        if (!TakeStep(Fct))
            continue;
        const TFtpFct Previous = FRequest.Previous;
        FRequest.Previous = Fct;
        switch (Fct) {
        case ftpFctOpen: OpenAsync(); break;
        case ftpFctUser: UserAsync(); break;
        // PASS runs whenever USER was not the step just before it.
        case ftpFctPass:
            // A USER answered with 230 needs no password.
            if (Previous == ftpFctUser && FStatusCode != 331)
                continue;
            PassAsync();
            break;
        case ftpFctCwd:
            // With no directory name the step is dropped and nothing is sent.
            if (FHostDirName.isEmpty())
                continue;
            CwdAsync();
            break;
        case ftpFctCDup: CDupAsync(); break;
        case ftpFctTypeSet: TypeSetAsync(); break;
        case ftpFctPort: PortAsync(); break;
        case ftpFctRest: RestAsync(); break;
        case ftpFctGet:
        case ftpFctPut:
        case ftpFctAppend:
            KeepResumeOnlyAfterRest(Previous);
            if (Fct == ftpFctGet)
                RetrAsync();
            else if (Fct == ftpFctPut)
                StorAsync();
            else
                AppeAsync();
            break;
        case ftpFctDir: ListCmdAsync(); break;
        case ftpFctLs: NlstAsync(); break;
        case ftpFctSyst: SystAsync(); break;
        case ftpFctMkd: MkdAsync(); break;
        case ftpFctRmd: RmdAsync(); break;
        case ftpFctRenFrom: RenFromAsync(); break;
        case ftpFctRenTo: RenToAsync(); break;
        case ftpFctSize: SizeAsync(); break;
        case ftpFctDele: DeleAsync(); break;
        case ftpFctPwd: PwdAsync(); break;
        case ftpFctQuote: QuoteAsync(); break;
        case ftpFctQuit:
            // QUIT's reply overwrites FLastResponse and FStatusCode, so the reply to the last
            // working step is kept here.
            FRequest.SavedResponse = FLastResponse;
            FRequest.SavedStatusCode = FStatusCode;
            QuitAsync();
            break;
        // Any value missing from the cases is dropped like a skipped step.
        default: continue;
        }
        return true;
    }
    return false;
}

// For example, a local file of 4096 bytes sends "REST 4096". An offset below 1 sends nothing, and
// the step reports done with 0 straight away, so the next step follows as after any success.
void TCustomFtpCli::RestAsync()
{
    if (!RequestAllowed(false))
        return;
    // Set here as well, because RestAsync can be called on its own as well as from RunNextStep.
    FRequest.Previous = ftpFctRest;
    if (!FRequest.HighLevel)
        FRequest.Type = ftpRestAsync;
    // The put requests take the offset their caller set.
    if (FRequest.Type != ftpRestPutAsync && FRequest.Type != ftpRestartPutAsync &&
        !FOptions.testFlag(ftpNoAutoResumeAt))
        FResumeAt = FileSizeOf(ExpandFileName(FLocalFileName));
    if (FResumeAt < 1) {
        // The step has nothing to send: it ends at once.
        SetStep(ftpRequestStarting);
        FRequest.Result = 0;
        TriggerRequestDone(0);
        return;
    }
    ExecAsync(ftpRestAsync, QStringLiteral("REST %1").arg(FResumeAt), {});
}

void TCustomFtpCli::ConnectAsync()
{
    HighLevelAsync(ftpConnectAsync, {ftpFctOpen, ftpFctUser, ftpFctPass});
}

// The listed order only documents the flow: StepOrder alone decides the order in which the steps
// run.
void TCustomFtpCli::ReceiveAsync()
{
    HighLevelAsync(ftpReceiveAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet, ftpFctPort,
                                     ftpFctGet, ftpFctQuit});
}

// This request and the other short ones (Ls, Get, Put, Append, Ren and the Rest ones) have no OPEN
// and no QUIT, so they need a logged-in session and leave it open.
void TCustomFtpCli::DirAsync()
{
    HighLevelAsync(ftpDirAsync, {ftpFctPort, ftpFctDir});
}

void TCustomFtpCli::LsAsync()
{
    HighLevelAsync(ftpLsAsync, {ftpFctPort, ftpFctLs});
}

void TCustomFtpCli::GetAsync()
{
    HighLevelAsync(ftpGetAsync, {ftpFctPort, ftpFctGet});
}

void TCustomFtpCli::DirectoryAsync()
{
    HighLevelAsync(ftpDirectoryAsync,
                   {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctPort, ftpFctDir, ftpFctQuit});
}

void TCustomFtpCli::ListAsync()
{
    HighLevelAsync(ftpListAsync,
                   {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctPort, ftpFctLs, ftpFctQuit});
}

void TCustomFtpCli::SystemAsync()
{
    HighLevelAsync(ftpSystemAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctSyst, ftpFctQuit});
}

void TCustomFtpCli::FileSizeAsync()
{
    HighLevelAsync(ftpSizeAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctSize, ftpFctQuit});
}

void TCustomFtpCli::PutAsync()
{
    HighLevelAsync(ftpPutAsync, {ftpFctPort, ftpFctPut});
}

void TCustomFtpCli::AppendAsync()
{
    HighLevelAsync(ftpAppendAsync, {ftpFctPort, ftpFctAppend});
}

void TCustomFtpCli::RenameAsync()
{
    HighLevelAsync(ftpRenameAsync,
                   {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctRenFrom, ftpFctRenTo, ftpFctQuit});
}

void TCustomFtpCli::RenAsync()
{
    HighLevelAsync(ftpRenAsync, {ftpFctRenFrom, ftpFctRenTo});
}

void TCustomFtpCli::DeleteAsync()
{
    HighLevelAsync(ftpDeleteAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctDele, ftpFctQuit});
}

void TCustomFtpCli::MkdirAsync()
{
    HighLevelAsync(ftpMkdirAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctMkd, ftpFctQuit});
}

void TCustomFtpCli::RmdirAsync()
{
    HighLevelAsync(ftpRmdirAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctRmd, ftpFctQuit});
}

void TCustomFtpCli::DoQuoteAsync()
{
    HighLevelAsync(ftpDoQuoteAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctQuote, ftpFctQuit});
}

void TCustomFtpCli::TransmitAsync()
{
    HighLevelAsync(ftpTransmitAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                      ftpFctPort, ftpFctPut, ftpFctQuit});
}

// This request reports the same request type as TransmitAsync, so its handlers cannot tell the two
// apart by type.
void TCustomFtpCli::AppendFileAsync()
{
    HighLevelAsync(ftpTransmitAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                      ftpFctPort, ftpFctAppend, ftpFctQuit});
}

// The offset is the local file's size unless ftpNoAutoResumeAt is set, in which case FResumeAt
// stays as it was.
void TCustomFtpCli::RestGetAsync()
{
    HighLevelAsync(ftpRestGetAsync, {ftpFctPort, ftpFctRest, ftpFctGet});
}

void TCustomFtpCli::RestartGetAsync()
{
    HighLevelAsync(ftpRestartGetAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                        ftpFctPort, ftpFctRest, ftpFctGet, ftpFctQuit});
}

// RestAsync never computes the offset for this type, so the caller's FResumeAt is what REST sends;
// below 1, no REST goes out and the file is stored from its beginning.
void TCustomFtpCli::RestPutAsync()
{
    HighLevelAsync(ftpRestPutAsync, {ftpFctPort, ftpFctRest, ftpFctPut});
}

void TCustomFtpCli::RestartPutAsync()
{
    HighLevelAsync(ftpRestartPutAsync, {ftpFctOpen, ftpFctUser, ftpFctPass, ftpFctCwd, ftpFctTypeSet,
                                        ftpFctPort, ftpFctRest, ftpFctPut, ftpFctQuit});
}
