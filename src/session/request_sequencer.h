// TRequestSequencer: the end of each request and what follows it: Decide, the session's only
// sequencer above the client, takes the next step from the request record and the reply; then the
// document's upload and the waiters for an idle client and for the session's end are told.
#pragma once

#include "ftp/client/ftp_types.h"
#include "session/request_record.h"

#include <functional>
#include <vector>

class TDocumentUploads;
class TFolderCommands;
class TRemoteListing;
class TSessionCore;
class TSiteConnection;
class TTransferQueue;

// A part of the session engine. GUI thread only.
class TRequestSequencer {
public:
    TRequestSequencer(TSessionCore& Session, TRemoteListing& Listing, TFolderCommands& Folders,
                      TTransferQueue& Transfers, TSiteConnection& Connection, TDocumentUploads& Documents);

    // The end of every request (Error 0, a reply code or a socket error): what follows it is
    // decided (Decide), then the document upload's completion and the waiters are told.
    void FtpClientRequestDone(TFtpRequest RqType, int Error);
    // Then runs once, at the end of a request after which the client runs nothing (the steps the
    // session takes after a request, such as the listing after an upload, end first).
    void WhenIdle(std::function<void()> Then);
    // The request ends the client holds back are handled now.
    void DeliverRequestEnds();

private:
    // What follows the end of the request Ended, by the request that ended and the reply: the one
    // place where the session decides its next step after a reply, from its record. It turns
    // each failure into a status text, a log line, a prompt or the end of the session.
    void Decide(const TAskedRequest& Ended, TFtpRequest RqType, int Error);
    void StopRequestTimer();
    void ShowReplyText(TFtpRequest RqType, int Error);
    // A transfer or listing ended by 426 (cut short, stopped by the user, timed out).
    void TransferBroken(const TAskedRequest& Ended, TFtpRequest RqType, int Error);
    // A failure that no other step takes: the message names the error and the request; a socket
    // error, or a login whose connection is gone, ends the session.
    void RequestError(TFtpRequest RqType, int Error);
    // The waiters for an idle client, when it runs nothing.
    void RunIdleWaiters();

    TSessionCore& session_;
    TRemoteListing& listing_;
    TFolderCommands& folders_;
    TTransferQueue& transfers_;
    TSiteConnection& connection_;
    TDocumentUploads& documents_;
    std::vector<std::function<void()>> idleWaiters_;
};
