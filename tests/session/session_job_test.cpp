// The session's job: its steps by name with their codes, the one reset, the completion that runs
// once, and the walk into and out of folders.
#include "session/session_job.h"

#include <gtest/gtest.h>

namespace {

TEST(SessionJob, StepsKeepTheirCodesAndNames)
{
    struct Case {
        TSessionStep step;
        int code;
        const char* name;
    } cases[] = {
        {TSessionStep::None, 0, "None"},
        {TSessionStep::ChangeToUploadFolder, 9, "ChangeToUploadFolder"},
        {TSessionStep::Download, 10, "Download"},
        {TSessionStep::Upload, 17, "Upload"},
        {TSessionStep::ChangeFolder, 20, "ChangeFolder"},
        {TSessionStep::DeleteFolder, 22, "DeleteFolder"},
        {TSessionStep::DeleteFile, 24, "DeleteFile"},
        {TSessionStep::Completion, 30, "Completion"},
        {TSessionStep::RenameAfterCommand, 40, "RenameAfterCommand"},
        {TSessionStep::DropMissingFolder, 70, "DropMissingFolder"},
        {TSessionStep(41), 41, "Step 41"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(int(c.step), c.code) << c.name;
        EXPECT_EQ(SessionStepName(c.step), c.name);
    }
}

// The reset ends the queue and the recursion but keeps what the next listing and request do; a
// waiting completion runs once, when asked, and may start the next queue.
TEST(SessionJob, ResetAndCompletion)
{
    TSessionJob job;
    job.StartQueue(TSessionStep::Download, {{"/r/a/", true}, {"/r/b", false}}, true);
    job.SetRecursionBase("/l");
    job.EnterFolder("/r/", "/l", "/r/a/", "/l/a");
    job.SetReplaceAnswer(ReplaceYesToAll);
    job.ChangeFolderAfterListing("/elsewhere/");
    int completions = 0;
    job.WhenQueueDone([&] {
        ++completions;
        job.StartQueue(TSessionStep::Upload, {{"/l/x", false}}, false);
    });

    job.Reset();
    EXPECT_EQ(job.QueueStep(), TSessionStep::None);
    EXPECT_FALSE(job.Recursing());
    EXPECT_TRUE(job.Queue().empty());
    EXPECT_TRUE(job.RecursionLevels().empty());
    EXPECT_TRUE(job.RecursionFolders().empty());
    EXPECT_EQ(job.RecursionBaseFolder(), "");
    EXPECT_EQ(job.EnteringFolder(), "");
    EXPECT_EQ(job.ReplaceAnswer(), 0);
    EXPECT_EQ(job.AfterListing(), TSessionStep::ChangeFolder);
    EXPECT_EQ(job.PendingFolder(), "/elsewhere/");
    EXPECT_TRUE(job.CompletionPending());

    job.RunCompletion();
    job.RunCompletion();
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(job.CompletionPending());
    EXPECT_EQ(job.QueueStep(), TSessionStep::Upload);
    EXPECT_EQ(job.TakeAfterListing(), TSessionStep::ChangeFolder);
    EXPECT_EQ(job.AfterListing(), TSessionStep::None);
}

TEST(SessionJob, EnteringAndLeavingFolders)
{
    TSessionJob job;
    job.StartQueue(TSessionStep::Download, {{"/r/a/", true}, {"/r/b", false}}, true);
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
