// TSessionCore: what every part of the session works with (the client, the listeners, the local
// pane, the request record, the job, the state, the log and the remote list), and Ask, the one
// road by which the session starts a request on the client.
#pragma once

#include "session/remote_list_model.h"
#include "session/request_record.h"
#include "session/session_job.h"
#include "session/session_listeners.h"
#include "session/session_log.h"
#include "session/session_state.h"

class ILocalPane;
class ITransferUI;
class TFtpClient2;

// The session engine owns it; its parts keep a reference. GUI thread only.
class TSessionCore {
public:
    TSessionCore(TFtpClient2& Client, const TSessionListeners& Listeners, ILocalPane& LocalPane);
    TSessionCore(const TSessionCore&) = delete;
    TSessionCore& operator=(const TSessionCore&) = delete;

    // The record takes Asked, and the request wrapper starts the request with the names from the
    // record (the wrappers write the client's published properties and its Tag from them).
    void Ask(const TAskedRequest& Asked);
    // Stops whatever the client runs, at once: no request end follows, so the record ends the
    // request now.
    void Abort();
    // The client is connected and runs no request.
    bool Ready() const;
    // The folder the server named in its last reply to PWD, with a leading and a trailing "/"
    // ("/" when it named none).
    QString ServerFolder() const;
    ITransferUI& TransferUI() const { return *Listeners.Transfers; }

    TFtpClient2& Client;
    ILocalPane& LocalPane;
    // Declared before the parts that tell the listeners.
    TSessionListeners Listeners;
    TRequestRecord Request;
    TSessionJob Job;
    TSessionState State;
    TSessionLog Log;
    TRemoteListModel RemoteList;
};
