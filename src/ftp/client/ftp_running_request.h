// TFtpRunningRequest: the request the client runs (or ran last): what was asked, its step (where it
// stands, named and printed) and what follows it, kept in one struct beside the transfer's.
#pragma once

#include "ftp/client/ftp_types.h"

#include <QList>
#include <QLoggingCategory>
#include <QString>

// Where the running request stands. A step that awaits a reply names the handler that takes it;
// while a request is in one of those steps (or opening), a control connection that closes fails
// it. The client changes the step in one place (SetStep), which logs each change.
enum TFtpRequestStep : unsigned char {
    ftpRequestIdle,           // none has run on this client yet
    ftpRequestStarting,       // a request prepares its command: a high-level request between two of
                              // its steps, a transfer before its command; a refusal now ends a
                              // high-level request
    ftpRequestOpening,        // the connection is being made; the banner ends the open
    ftpRequestCommand,        // a command went out: its reply is judged by the accepted codes
    ftpRequestQuit,           // QUIT went out: its reply is judged, then the control connection closes
    ftpRequestTransferStart,  // the transfer's command: its first reply (150 or 125) is awaited
    ftpRequestTransferEnd,    // the transfer runs: its final reply and the close of its data
                              // connection are awaited (the transfer's phase tells which came)
    ftpRequestJudgeSize,      // SIZE went out to judge a resumed download by the file's size
    ftpRequestStoppedReceive, // a receive that cannot succeed waits for the server's final reply
    ftpRequestAborTransfer,   // ABOR went out: the aborted transfer's final reply comes first
    ftpRequestAbor,           // the reply to ABOR is awaited
    ftpRequestReplied,        // a reply came: its handler decides what follows
    ftpRequestClosing,        // the control connection closes; its close ends the request
    ftpRequestEnded,          // the request ended: its OnRequestDone is posted, or it was given up
};

// The debug log of the steps a request goes through ("hftp.ftp.request", off unless enabled,
// e.g. QT_LOGGING_RULES="hftp.ftp.request.debug=true"): a stuck request is the last step logged.
Q_DECLARE_LOGGING_CATEGORY(lcFtpRequest)

// The name of a step ("Idle", "Starting", "Opening", "Command", "Quit", "TransferStart",
// "TransferEnd", "JudgeSize", "StoppedReceive", "AborTransfer", "Abor", "Replied", "Closing",
// "Ended").
QString FtpRequestStepName(TFtpRequestStep Step);

// What follows once the server has answered an ABOR.
enum TFtpAfterAbor : unsigned char {
    ftpAfterAborQuit,        // the quit of AbortAndQuitAsync
    ftpAfterAborEndTransfer, // the end of the stopped transfer, with its stop code and text
};

struct TFtpRunningRequest {
    TFtpRequestStep Step = ftpRequestIdle;

    // What was asked: the code OnRequestDone reports (RequestType) and the reply codes the
    // command accepts (empty: every reply below 500).
    TFtpRequest Type = ftpNone;
    QList<int> OkResponses;

    // What follows. A high-level request: while it runs, a step that ends with 0 is followed by
    // the next one left in Steps (one bit per TFtpFct, run in a fixed order), and the single
    // steps keep its code. An ABOR: what follows its answers.
    bool HighLevel = false;
    quint32 Steps = 0;
    TFtpFct Previous = ftpFctNone; // the step that ran last; every single command records its own
    TFtpAfterAbor AfterAbor = ftpAfterAborQuit;

    // What came of it.
    int Result = 0;          // 0, or the code that made the current command fail
    int HighLevelResult = 0; // the error the high-level request reports
    // The reply before a high-level request's QUIT, which the request reports instead of the
    // 221; SavedStatusCode is -1 while nothing is saved.
    QString SavedResponse;
    int SavedStatusCode = -1;
    // The control socket's error before this open: only a later one is the open's.
    int LastErrorBeforeOpen = 0;

    // A close of the control connection now fails the request.
    bool AwaitsReply() const
    {
        switch (Step) {
        case ftpRequestOpening:
        case ftpRequestCommand:
        case ftpRequestQuit:
        case ftpRequestTransferStart:
        case ftpRequestTransferEnd:
        case ftpRequestJudgeSize:
        case ftpRequestStoppedReceive:
        case ftpRequestAborTransfer:
        case ftpRequestAbor: return true;
        default: return false;
        }
    }
};
