// TTestEngine: the session engine with its parts open to a test, which sets up the middle of a
// session through them instead of a whole dialogue with a server.
#pragma once

#include "session/session_engine.h"

#include <utility>
#include <vector>

class TTestEngine : public TSessionEngine {
public:
    using TSessionEngine::Job;
    using TSessionEngine::Log;
    using TSessionEngine::RemoteList;
    using TSessionEngine::State;
    using TSessionEngine::TSessionEngine;

    TSessionJob& Job() { return core_.Job; }
    TRequestRecord& Record() { return core_.Request; }
    TSessionState& State() { return core_.State; }
    TSessionLog& Log() { return core_.Log; }
    TRemoteListModel& RemoteList() { return core_.RemoteList; }
    // The session asked for Asked, as its commands ask: the end of the request the test delivers
    // next is taken as Asked's.
    void Asked(const TAskedRequest& Asked) { core_.Request.Ask(Asked); }
    // The queue of Kind holds Entries, as the session's queue commands start it.
    void StartQueue(TSessionStep Kind, std::vector<TQueueEntry> Entries, bool Recursing)
    {
        core_.Request.StartQueue(Kind);
        core_.Job.StartQueue(std::move(Entries), Recursing);
    }

    // The same parts of an engine the test did not make (the main window's); a test logs in
    // through the client without a server profile.
    static TFtpClient2& ClientOf(TSessionEngine& Engine) { return const_cast<TFtpClient2&>(Engine.Client()); }

    static TSessionState& StateOf(TSessionEngine& Engine) { return (Engine.*&TTestEngine::core_).State; }
    static TRemoteListModel& RemoteListOf(TSessionEngine& Engine)
    {
        return (Engine.*&TTestEngine::core_).RemoteList;
    }
};
