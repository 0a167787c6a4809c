// TShutDownWait: the window's shut-down that completes the current task first.
#pragma once

#include "platform/messages/messages.h"

#include <memory>

class TEditorArea;
class TSessionEngine;

// Once started it waits until the documents whose close waits for their uploads have closed and
// the client runs no request, then ends the session; the end of the session closes the window
// (WM_CLOSE_AFTER_SESSION posted to Window), whichever way the session ends. A document that stays
// open (its upload failed) ends the wait, and the window stays. GUI thread only.
class TShutDownWait {
public:
    TShutDownWait(TSessionEngine& Engine, TEditorArea& Editor, win::HWND Window);
    TShutDownWait(const TShutDownWait&) = delete;
    TShutDownWait& operator=(const TShutDownWait&) = delete;

    // The user chose to complete the current task and shut down.
    void Start();
    bool Waiting() const { return waiting_; }
    // The next step when nothing runs any more: once the client is idle, and when a close that
    // waited for an upload has ended.
    void Continue();

private:
    TSessionEngine& engine_;
    TEditorArea& editor_;
    win::HWND window_;
    // The session's completions run only while the wait is there.
    std::shared_ptr<TShutDownWait*> self_ = std::make_shared<TShutDownWait*>(this);
    bool waiting_ = false;
    // QUIT went out; the window closes once the session is over.
    bool quitting_ = false;
    bool closePosted_ = false;
};
