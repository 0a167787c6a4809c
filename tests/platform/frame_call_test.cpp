// TFrameCall: requests within a frame run the update once, from the event loop, and the last one
// is never lost; a request after a quiet frame runs at once; Flush runs a pending update now.
#include "platform/widgets/frame_call.h"

#include "support/pump.h"
#include "support/tick_count_scope.h"
#include "platform/widgets/paint_pacer.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QObject>

TEST(FrameCall, RequestsWithinAFrameRunOnceAndTheLastIsNeverLost)
{
    TTickCountScope clock;
    QObject owner;
    int runs = 0;
    TFrameCall call(&owner, [&] { ++runs; });

    // Never inside the request: the caller goes on changing its model first.
    call.Request();
    EXPECT_EQ(runs, 0);
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 1);

    // The clock stands still: every request of this burst lies within the frame of that run, and
    // they are run together once it is over.
    for (int i = 0; i < 20; ++i) {
        call.Request();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(call.Pending());
    clock.Advance(TPaintPacer::FrameMs);
    EXPECT_TRUE(pumpUntil([&] { return runs == 2; }));
    EXPECT_FALSE(call.Pending());

    // A quiet frame later, a request runs from the event loop at once.
    clock.Advance(TPaintPacer::FrameMs);
    call.Request();
    QCoreApplication::processEvents();
    EXPECT_EQ(runs, 3);

    // Flush runs a pending update now, and only a pending one.
    call.Request();
    EXPECT_TRUE(call.Pending());
    call.Flush();
    EXPECT_EQ(runs, 4);
    call.Flush();
    EXPECT_EQ(runs, 4);
}
