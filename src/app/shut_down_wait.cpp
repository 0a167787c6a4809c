// TShutDownWait.
#include "app/shut_down_wait.h"

#include "app/editor_area/editor_area.h"
#include "app/editor_area/editor_tab_set.h"
#include "ftp/client/ftp_client2.h"
#include "ftp/client/ftp_request_wrappers.h"
#include "platform/rtl/string_list.h"
#include "session/session_engine.h"

TShutDownWait::TShutDownWait(TFtpClient2& Client, TEditorArea& Editor, win::HWND Window)
    : client_(Client), editor_(Editor), window_(Window), bound_(Client.OnRequestDone)
{
    client_.OnRequestDone = [this](TObject* Sender, TFtpRequest RqType, win::WORD Error) {
        if (bound_)
            bound_(Sender, RqType, Error);
        RequestEnded();
    };
}

TShutDownWait::~TShutDownWait()
{
    client_.OnRequestDone = bound_;
}

void TShutDownWait::Start()
{
    waiting_ = true;
    quitting_ = false;
    closePosted_ = false;
    Continue();
}

void TShutDownWait::RequestEnded()
{
    if (!quitting_) {
        Continue();
        return;
    }
    // The session is over, by its QUIT or by the loss of the connection.
    if (!client_.Connected() && !closePosted_) {
        closePosted_ = true;
        win::PostMessage(window_, WM_CLOSE_AFTER_SESSION, 0, 0);
    }
}

void TShutDownWait::Continue()
{
    if (!waiting_ || quitting_)
        return;
    // Ends still to be handled go first: they may start the task's next step (and come back here).
    client_.DeliverRequestEnds();
    if (!waiting_ || quitting_ || editor_.CloseWaits())
        return;
    // A document stayed open: its upload failed, or the user kept it.
    if (editor_.TabSetEdit()->Tabs().Count() > 0) {
        waiting_ = false;
        return;
    }
    if (client_.Connected() && client_.State() != ftpReady)
        return;
    quitting_ = true;
    // The session's end closes the window as well (its Tag).
    client_.Tag = TagCloseWindow;
    FtpDisconnect(client_);
}
