// TTestEngine: the session engine with its parts open to a test, which sets up the middle of a
// session through them instead of a whole dialogue with a server.
#pragma once

#include "session/session_engine.h"

class TTestEngine : public TSessionEngine {
public:
    using TSessionEngine::TSessionEngine;
    using TSessionEngine::Job;
    using TSessionEngine::Log;
    using TSessionEngine::RemoteList;
    using TSessionEngine::State;

    TSessionJob& Job() { return job_; }
    TRequestRecord& Record() { return request_; }
    // The session asked for Asked, as its commands ask: the end of the request the test delivers
    // next is taken as Asked's.
    void Asked(const TAskedRequest& Asked) { request_.Ask(Asked); }
    // The queue of Kind holds Entries, as the session's queue commands start it.
    void StartQueue(TSessionStep Kind, std::vector<TQueueEntry> Entries, bool Recursing)
    {
        request_.StartQueue(Kind);
        job_.StartQueue(std::move(Entries), Recursing);
    }
    TSessionState& State() { return state_; }
    TSessionLog& Log() { return log_; }
    TRemoteListModel& RemoteList() { return remoteList_; }

    // The same parts of an engine the test did not make (the main window's); a test logs in
    // through the client without a server profile.
    static TFtpClient2& ClientOf(TSessionEngine& Engine) { return const_cast<TFtpClient2&>(Engine.Client()); }

    static TSessionState& StateOf(TSessionEngine& Engine) { return Engine.*&TTestEngine::state_; }
    static TRemoteListModel& RemoteListOf(TSessionEngine& Engine) { return Engine.*&TTestEngine::remoteList_; }
};
