// TFrameCall.
#include "platform/widgets/frame_call.h"

#include "platform/system/tick_count.h"
#include "platform/widgets/paint_pacer.h"

TFrameCall::TFrameCall(QObject* Parent, std::function<void()> Run) : QObject(Parent), run_(std::move(Run))
{
    due_.setSingleShot(true);
    connect(&due_, &QTimer::timeout, this, [this] { this->Run(); });
}

void TFrameCall::Request()
{
    if (due_.isActive())
        return;
    // Unsigned subtraction still gives the elapsed time when the tick count wraps. For a run 5 ms
    // ago, the timer waits FrameMs minus 5. The first request ever, or one after a quiet frame,
    // gets 0 and runs on the next pass of the loop.
    const std::uint32_t since = win::GetTickCount() - lastRun_;
    due_.start(ran_ && since < TPaintPacer::FrameMs ? int(TPaintPacer::FrameMs - since) : 0);
}

void TFrameCall::Flush()
{
    if (!due_.isActive())
        return;
    // Stopping first keeps the timer from running the update a second time.
    due_.stop();
    Run();
}

void TFrameCall::Run()
{
    ran_ = true;
    lastRun_ = win::GetTickCount();
    run_();
}
