// TShutDownWait.
#include "app/shut_down_wait.h"

#include "app/editor_area/editor_area.h"
#include "app/editor_area/editor_tab_set.h"
#include "app/main_form.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/string_list.h"
#include "session/session_engine.h"

namespace {

// Runs Step on the wait while it is there.
std::function<void()> WhileThere(const std::shared_ptr<TShutDownWait*>& Self, void (*Step)(TShutDownWait&))
{
    return [alive = std::weak_ptr<TShutDownWait*>(Self), Step] {
        if (const auto wait = alive.lock())
            Step(**wait);
    };
}

} // namespace

TShutDownWait::TShutDownWait(TSessionEngine& Engine, TEditorArea& Editor, win::HWND Window)
    : engine_(Engine), editor_(Editor), window_(Window)
{
}

void TShutDownWait::Start()
{
    waiting_ = true;
    quitting_ = false;
    closePosted_ = false;
    Continue();
}

void TShutDownWait::Continue()
{
    if (!waiting_ || quitting_)
        return;
    // Ends still to be handled go first: they may start the task's next step (and come back here).
    engine_.Sequencer().DeliverRequestEnds();
    if (!waiting_ || quitting_ || editor_.Documents().CloseWaits())
        return;
    // A document stayed open: its upload failed, or the user kept it.
    if (editor_.TabSetEdit()->Tabs().Count() > 0) {
        waiting_ = false;
        return;
    }
    const TFtpClient2& client = engine_.Client();
    if (client.Connected() && client.State() != ftpReady) {
        engine_.Sequencer().WhenIdle(WhileThere(self_, [](TShutDownWait& Wait) { Wait.Continue(); }));
        return;
    }
    quitting_ = true;
    // The session is over, by its QUIT or by the loss of the connection: the window closes.
    engine_.Connection().Disconnect(WhileThere(self_, [](TShutDownWait& Wait) {
        if (!std::exchange(Wait.closePosted_, true))
            win::PostMessage(Wait.window_, WM_CLOSE_AFTER_SESSION, 0, 0);
    }));
}
