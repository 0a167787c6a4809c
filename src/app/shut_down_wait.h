// TShutDownWait: the window's shut-down that completes the current task first.
#pragma once

#include "ftp/client/ftp_types.h"
#include "platform/messages/messages.h"
#include "platform/rtl/object.h"

#include <functional>

class TEditorArea;
class TFtpClient2;

// Once started it waits until the documents whose close waits for their uploads have closed and
// the client runs no request, then ends the session; the end of the session closes the window
// (WM_CLOSE_AFTER_SESSION posted to Window), whichever way the session ends. A document that stays
// open (its upload failed) ends the wait, and the window stays. GUI thread only.
class TShutDownWait {
public:
    // Chains the client's request-done event after the editor area has chained it; the chain is
    // undone when the wait goes, which is before the area goes.
    TShutDownWait(TFtpClient2& Client, TEditorArea& Editor, win::HWND Window);
    ~TShutDownWait();
    TShutDownWait(const TShutDownWait&) = delete;
    TShutDownWait& operator=(const TShutDownWait&) = delete;

    // The user chose to complete the current task and shut down.
    void Start();
    bool Waiting() const { return waiting_; }
    // The next step when nothing runs any more: at the end of each request, and when a close
    // that waited for an upload has ended.
    void Continue();

private:
    void RequestEnded();

    TFtpClient2& client_;
    TEditorArea& editor_;
    win::HWND window_;
    std::function<void(TObject* Sender, TFtpRequest RqType, win::WORD Error)> bound_;
    bool waiting_ = false;
    // QUIT went out; the window closes once the session is over.
    bool quitting_ = false;
    bool closePosted_ = false;
};
