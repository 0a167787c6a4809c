// The session's job: the one reset, and the walk into and out of folders.
#include "session/session_job.h"

#include <gtest/gtest.h>

namespace {

// The reset ends the queue and the recursion; the failures stay for the end of the queue to tell.
TEST(SessionJob, ResetEndsTheQueueAndTheRecursion)
{
    TSessionJob job;
    job.StartQueue({{"/r/a/", true}, {"/r/b", false}}, true);
    job.SetRecursionBase("/l");
    job.EnterFolder("/r/", "/l", "/r/a/", "/l/a");
    job.SetReplaceAnswer(ReplaceYesToAll);
    job.EntryFailed("/r/c", "550");

    job.Reset();
    EXPECT_FALSE(job.Recursing());
    EXPECT_TRUE(job.Queue().empty());
    EXPECT_TRUE(job.RecursionLevels().empty());
    EXPECT_TRUE(job.RecursionFolders().empty());
    EXPECT_EQ(job.RecursionBaseFolder(), "");
    EXPECT_EQ(job.EnteringFolder(), "");
    EXPECT_EQ(job.ReplaceAnswer(), 0);
    EXPECT_EQ(job.Failures(), (std::vector<TFailedEntry>{{"/r/c", "550"}}));
}

TEST(SessionJob, EnteringAndLeavingFolders)
{
    TSessionJob job;
    job.StartQueue({{"/r/a/", true}, {"/r/b", false}}, true);
    job.EnterFolder("/r/", "/l", "/r/a/", "/l/a");
    EXPECT_EQ(job.EnteringFolder(), "/r/a/");
    EXPECT_TRUE(job.EnteredFolder());
    EXPECT_EQ(job.RecursionFolders().at("/r/a/"), "/l/a");
    job.FolderListed({{"/r/a/c", false}});
    EXPECT_FALSE(job.EnteredFolder());
    EXPECT_EQ(job.Queue(), (std::vector<TQueueEntry>{{"/r/a/c", false}}));
    job.PopFront();

    const TRecursionLevel level = job.LeaveFolder();
    EXPECT_EQ(level.RemoteFolder, "/r/");
    EXPECT_EQ(level.LocalFolder, "/l");
    EXPECT_TRUE(job.RecursionLevels().empty());
    // The level's queue still holds the folder entered at its front.
    EXPECT_EQ(job.Queue().size(), 2u);
    EXPECT_TRUE(job.Queue().front().Folder);
}

} // namespace
