// Session state: ending the queue, event sounds, the listing cache and remembered answers.
#include "support/recording_sound_player.h"
#include "session_fixture.h"

#include "platform/system/program_folder.h"
#include "platform/system/temp_files.h"
#include "session/editor_temp_files.h"
#include "session/session_state.h"

#include <QDir>
#include <QFile>

namespace {

using SessionState = TSessionTest;

// Creates the parent folders and then an empty file at File. A failed open stops only this helper,
// because an ASSERT in a void function returns from that function and not from the calling test.
void Touch(const QString& File)
{
    QDir().mkpath(QFileInfo(File).absolutePath());
    QFile f(File);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << File.toStdString();
}

// Fills each piece of queue state: the request's queue step, a job queue holding a file and a
// folder, recursion into /a/d/, a recursion base and a yes-to-all answer. It also sets state the
// queue does not own, then checks that a reset clears only the queue's part.
TEST_F(SessionState, ResetTransferQueueEndsQueueAndRecursionOnly)
{
    TSessionJob job;
    TRequestRecord request;
    TSessionState state(Window.Listeners, job, request);
    request.StartQueue(TSessionStep::Download);
    job.StartQueue({{"/a/x", false}, {"/a/d/", true}}, true);
    job.EnterFolder("/a/", "/tmp", "/a/d/", "/tmp/d");
    state.AddDirResult("/a/", "cache");
    job.SetRecursionBase("/a/");
    job.SetReplaceAnswer(ReplaceYesToAll);
    state.CurrentRemoteFolder = "/a/";
    // Registers a follow-up for the next listing. The reset must leave it in place, so its step
    // still reads Completion afterwards.
    request.ListThen([] {});

    // The first argument says whether the completion sound plays; the true case is checked at the
    // end of the sound test. The second argument keeps a waiting action pending.
    state.ResetTransferQueue(false, false);

    EXPECT_TRUE(job.Queue().empty());
    EXPECT_TRUE(job.RecursionLevels().empty());
    EXPECT_TRUE(job.RecursionFolders().empty());
    EXPECT_FALSE(job.Recursing());
    EXPECT_EQ(request.Current().Queue, TSessionStep::None);
    EXPECT_EQ(job.RecursionBaseFolder(), "");
    // The replace answer goes back to 0, so the next overwrite asks again instead of reusing
    // yes-to-all.
    EXPECT_EQ(job.ReplaceAnswer(), 0);
    // What the queue does not own stays.
    EXPECT_EQ(state.CurrentRemoteFolder, "/a/");
    EXPECT_EQ(request.Current().AfterListing.Step, TSessionStep::Completion);
    // The one cached listing added above survives the reset.
    EXPECT_EQ(state.GetDirResultList().size(), 1u);
}

// A step waiting for the end of the queue runs once, after the completion sound, unless it is kept.
TEST_F(SessionState, ResetTransferQueueReleasesAWaitingActionOnce)
{
    // Each case gives whether a WhenQueueDone action is registered, the keep flag passed to both
    // resets, how often the action should run, and whether CompletionPending should still be true
    // afterwards.
    struct Case {
        bool pending;
        bool keepPending;
        int runs;
        bool pendingAfter;
    };
    TRecordingSoundPlayer player;
    // The sound file must exist and its bit must be set. Otherwise nothing is played and the
    // action's check for one played sound would fail.
    Touch(ProgramFolder() + "done.wav");
    Settings().SoundCompleted = "done.wav";
    Settings().PlaySounds = true;
    Settings().SoundBitField = 1 << SoundCompleted;
    // Pending and released runs once and leaves nothing pending. Pending and kept never runs and
    // stays pending. Nothing pending runs nothing.
    for (const Case& c : {Case{true, false, 1, false}, Case{true, true, 0, true}, Case{false, false, 0, false}}) {
        SCOPED_TRACE(testing::Message() << "pending " << c.pending << " keep " << c.keepPending);
        TSessionJob job;
        TRequestRecord request;
        TSessionState state(Window.Listeners, job, request);
        int runs = 0;
        if (c.pending)
            request.WhenQueueDone([&] {
                ++runs;
                // The action already sees one recorded sound, which proves the completion sound
                // plays before the waiting action runs.
                EXPECT_EQ(player.Played.size(), 1);
            });
        player.Played.clear();
        // The first reset plays the sound and may release the action. The second finds nothing
        // left to release, which shows the action runs at most once.
        state.ResetTransferQueue(true, c.keepPending);
        state.ResetTransferQueue(false, c.keepPending);
        EXPECT_EQ(runs, c.runs);
        EXPECT_EQ(request.CompletionPending(), c.pendingAfter);
    }
}

// Sets up three files: a relative name that exists in the program folder, a relative name that
// does not exist, and an absolute path that exists.
TEST_F(SessionState, PlayEventSoundNeedsTheSwitchTheBitAndTheFile)
{
    TRecordingSoundPlayer player;
    Touch(ProgramFolder() + "done.wav");
    Settings().SoundCompleted = "done.wav";
    Settings().SoundError = "missing.wav";
    Settings().SoundGet = Tree.Path("get.wav");
    Touch(Tree.Path("get.wav"));
    TSessionJob job;
    TRequestRecord request;
    TSessionState state(Window.Listeners, job, request);

    struct Case {
        bool playSounds;
        int bits;
        int event;
        QString played;
    };
    const QString done = ProgramFolder() + "done.wav";
    // A sound plays only when PlaySounds is on, the event's own bit is set and its file exists.
    // For example, the error bit with the completed event plays nothing, and the error event plays
    // nothing because missing.wav is never created. A relative name resolves against
    // ProgramFolder(), and an absolute path plays as given. The last case expects nothing for
    // SoundConnect, for which this test names no file.
    for (const Case& c : {Case{true, 1 << SoundCompleted, SoundCompleted, done},
                          Case{false, 1 << SoundCompleted, SoundCompleted, {}},
                          Case{true, 1 << SoundError, SoundCompleted, {}},
                          Case{true, 1 << SoundError, SoundError, {}},
                          Case{true, 1 << SoundGet, SoundGet, Tree.Path("get.wav")},
                          Case{true, 0x1F, SoundConnect, {}}}) {
        SCOPED_TRACE(testing::Message() << "event " << c.event << " bits " << c.bits);
        player.Played.clear();
        Settings().PlaySounds = c.playSounds;
        Settings().SoundBitField = c.bits;
        state.PlayEventSound(c.event);
        // An empty expected name means nothing may be played. Otherwise exactly one play with that
        // full path is expected.
        EXPECT_EQ(player.Played, c.played.isEmpty() ? QStringList() : QStringList{c.played});
    }

    // The end of a queue plays the completion sound when asked.
    Settings().SoundBitField = 1 << SoundCompleted;
    player.Played.clear();
    state.ResetTransferQueue(true, false);
    EXPECT_EQ(player.Played, QStringList{done});
}

// Clearing the listing cache must do all of these: delete every cached listing file and FTP.tmp in
// the program folder, ask the editor keeper once to drop its unused files, empty the cache list,
// end the queue, and clear the window's history and stop its search once each.
TEST_F(SessionState, ClearListingCacheDeletesTheCacheAndTheEditorsUnusedTempFiles)
{
    // The editor's temporary files as their keeper has them.
    struct TKeeper : IEditorTempFiles {
        QString File;
        int Cleanups = 0;
        bool Contains(const QString& LocalFile) const override { return LocalFile == File; }
        void DeleteUnused() override { ++Cleanups; }
    } keeper;
    keeper.File = "/tmp/~ED1.html";
    TSessionJob job;
    TRequestRecord request;
    TSessionState state(Window.Listeners, job, request);
    const QString tempFolder = win::GetTempPath();
    ASSERT_FALSE(tempFolder.isEmpty());
    const QString cacheA = win::GetTempFileName(tempFolder, "HFT");
    const QString cacheB = win::GetTempFileName(tempFolder, "HFT");
    const QString ftpTmp = ProgramFolder() + "FTP.tmp";
    Touch(ftpTmp);
    // The two folder keys differ only in case, so they are kept as two entries and both files have
    // to be deleted.
    state.AddDirResult("/Docs/", cacheA);
    state.AddDirResult("/docs/", cacheB);
    // A queue is started so the test can show that clearing the cache ends it too.
    request.StartQueue(TSessionStep::Download);
    job.StartQueue({{"/x", false}}, true);
    // Without a keeper there are none.
    EXPECT_FALSE(state.IsEditorTempFile(keeper.File));
    // IsEditorTempFile answers through the keeper, so it matches only the keeper's own file.
    state.SetEditorTempFiles(&keeper);
    EXPECT_TRUE(state.IsEditorTempFile(keeper.File));
    EXPECT_FALSE(state.IsEditorTempFile("/tmp/other.html"));

    state.ClearListingCache();

    for (const QString& gone : {cacheA, cacheB, ftpTmp})
        EXPECT_FALSE(QFile::exists(gone)) << gone.toStdString();
    EXPECT_EQ(keeper.Cleanups, 1);
    EXPECT_TRUE(state.GetDirResultList().empty());
    EXPECT_TRUE(job.Queue().empty());
    EXPECT_FALSE(job.Recursing());
    EXPECT_EQ(request.Current().Queue, TSessionStep::None);
    EXPECT_EQ(Window.HistoryClears, 1);
    EXPECT_EQ(Window.SearchStops, 1);
}

// Adding the same folder again replaces its entry and deletes the file it pointed to. Keys are
// compared with case, so /Docs/ and /docs/ stay separate, and other.tmp survives the replacement
// of /Docs/.
TEST_F(SessionState, ListingCacheKeepsOneFilePerFolderComparedWithCase)
{
    TSessionJob job;
    TRequestRecord request;
    TSessionState state(Window.Listeners, job, request);
    const QString first = Tree.Path("first.tmp");
    const QString second = Tree.Path("second.tmp");
    const QString other = Tree.Path("other.tmp");
    for (const QString& file : {first, second, other})
        Touch(file);
    state.AddDirResult("/Docs/", first);
    state.AddDirResult("/docs/", other);
    state.AddDirResult("/Docs/", second);
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFile::exists(second));
    EXPECT_TRUE(QFile::exists(other));
    const std::map<QString, QString> expected{{"/Docs/", second}, {"/docs/", other}};
    // The result is compared as a std::map, so order and duplicates don't matter here. Only the
    // two keys and their latest files count.
    EXPECT_EQ(state.GetDirResultList(), expected);
}

} // namespace
