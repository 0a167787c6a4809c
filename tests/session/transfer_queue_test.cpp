// The transfer of one file: the transfer type by the settings, automatic mode by the extension;
// the confirmation before a file is replaced.
#include "recording_local_pane.h"
#include "session_fixture.h"
#include "support/recording_ftp_client.h"
#include "support/scripted_prompts.h"
#include "support/test_engine.h"

#include "platform/rtl/date_time.h"
#include "routines/size_texts.h"

#include <QFileInfo>

namespace {

using TransferQueue = TSessionTest;

// Mode 0 always gives ASCII and mode 1 always gives binary. Mode 2 gives ASCII only when the
// file's extension is in the list, compared ignoring case, as .HTML and .TxT show. "/l/html" has
// no extension, and in "/l.txt/noext" the dot sits in the folder name, so both are binary.
TEST_F(TransferQueue, TransferTypeFollowsTheModeAndTheExtension)
{
    Settings().Extensions()->Add(".html");
    Settings().Extensions()->Add(".txt");
    struct Case {
        int mode;
        QString name;
        bool binary;
    };
    const Case cases[] = {
        {0, "/l/pic.gif", false}, {1, "/l/page.html", true},  {2, "/l/PAGE.HTML", false},
        {2, "/l/pic.gif", true},  {2, "/l/notes.TxT", false}, {2, "/l/html", true},
        {2, "/l.txt/noext", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.mode << " " << c.name.toStdString());
        Settings().TransferMode = c.mode;
        EXPECT_EQ(TransferIsBinary(c.name), c.binary);
    }
}

// A download first sends only the type command, ASCII here because .html is listed, tagged with
// the Download step. The file names are set on the client, and the Asked record keeps the step,
// the size of 3000 and the binary flag.
TEST_F(TransferQueue, ATransferSetsTheTypeFirst)
{
    TRecordingFtpClient client;
    TRecordingLocalPane pane;
    TTestEngine engine(client, Window.Listeners, pane);
    Settings().TransferMode = 2;
    Settings().Extensions()->Add(".html");

    engine.Transfers().DownloadFile("/l/index.html", "index.html", 3000, {});
    EXPECT_EQ(client.Requests, QStringList{"TypeAsciiAsync"});
    EXPECT_EQ(client.Tag, int(TSessionStep::Download));
    EXPECT_EQ(client.HostFileName(), "index.html");
    EXPECT_EQ(client.LocalFileName(), "/l/index.html");
    const TAskedRequest& asked = engine.Request().Asked;
    EXPECT_EQ(asked.Step, TSessionRequestStep::Downloading);
    EXPECT_EQ(asked.Size, 3000);
    EXPECT_FALSE(asked.Binary);

    client.Requests.clear();
    // pic.gif is not listed, so in mode 2 the upload asks for binary.
    engine.Transfers().UploadFile("/l/pic.gif", "pic.gif");
    EXPECT_EQ(client.Requests, QStringList{"TypeBinaryAsync"});
    EXPECT_EQ(client.Tag, int(TSessionStep::Upload));
    EXPECT_EQ(engine.Request().Asked.Step, TSessionRequestStep::Uploading);
}

// same.txt exists on both sides, with 5 local bytes ("local") and 3000 remote bytes. sub is a
// folder on both sides, and other.txt exists only remotely. The overwrite prompt is switched on.
class ConfirmOverwrite : public TSessionTest {
protected:
    ConfirmOverwrite()
    {
        Settings().OverwritePrompt = true;
        Tree.File("local/same.txt", "local");
        Tree.Folder("local/sub");
        Pane.Folder = Tree.Path("local");
        Engine.RemoteList().FillRemoteList({"-rw-r--r--   1 u g     3000 Jan 15 10:30 same.txt",
                                          "-rw-r--r--   1 u g     3000 Jan 15 10:30 other.txt",
                                          "drwxr-xr-x   2 u g     4096 Jan 15 10:30 sub"},
                                         false);
    }

    TRecordingFtpClient Client;
    TRecordingLocalPane Pane;
    TTestEngine Engine{Client, Window.Listeners, Pane};

    // Path as the queue holds it: a file of the remote list "/r/" with its size and date.
    TQueueEntry Queued(const QString& Path) const
    {
        std::vector<TQueueEntry> remote;
        Engine.RemoteList().CollectAllItems(remote, "/r/");
        for (const TQueueEntry& entry : remote) {
            if (entry.Path == Path)
                return entry;
        }
        return {Path, Path.endsWith('/')};
    }
};

// The editor's document saved into the current folder meets the same question, with the size of
// its text; a name the list does not have asks nothing.
TEST_F(ConfirmOverwrite, ADocumentSavedOverARowMeetsTheSameQuestion)
{
    const QDateTime saved(QDate(2024, 3, 1), QTime(9, 5));
    EXPECT_TRUE(Engine.Transfers().ConfirmDocumentOverwrite("new.html", 2048, saved));
    EXPECT_TRUE(Window.UI.Replaced.isEmpty());
    Window.UI.ReplaceAnswers = {ReplaceNo};
    EXPECT_FALSE(Engine.Transfers().ConfirmDocumentOverwrite("same.txt", 2048, saved));
    ASSERT_EQ(Window.UI.Replaced.size(), 1);
    EXPECT_TRUE(Window.UI.Replaced[0].startsWith("same.txt|" + Engine.RemoteList().Row(Engine.RemoteList().IndexOfCaption("same.txt")).SizeText() + "|"));
    EXPECT_TRUE(Window.UI.Replaced[0].contains("|" + FormatSizeKB(2048) + "|")) << Window.UI.Replaced[0].toStdString();
    EXPECT_EQ(Engine.Job().ReplaceAnswer(), ReplaceNo);
    // A cancel given before is kept: no question, no replacement.
    Engine.Job().SetReplaceAnswer(ReplaceCancel);
    EXPECT_FALSE(Engine.Transfers().ConfirmDocumentOverwrite("same.txt", 2048, saved));
    EXPECT_EQ(Window.UI.Replaced.size(), 1);
}

// The queues and name checks over the same folders and remote list.
using Queues = ConfirmOverwrite;

// The answer field is the scripted reply, and 0 means no question may be asked. An empty path is
// refused outright. Remote folders, files with no local counterpart and a local folder under a
// file's name all pass without asking. For uploads, the remote listing decides whether a file
// would be replaced.
TEST_F(ConfirmOverwrite, AsksOnlyWhenAFileWouldBeReplaced)
{
    struct Case {
        const char* name;
        bool prompt;
        int replaceAnswer;
        QString path;
        TSessionStep code;
        int answer; // 0: no prompt expected
        bool allowed;
    };
    const QString local = Tree.Path("local/same.txt");
    const Case cases[] = {
        {"empty path", true, 0, "", TSessionStep::Download, 0, false},
        {"prompt off", false, 0, "/r/same.txt", TSessionStep::Download, 0, true},
        {"yes to all before", true, ReplaceYesToAll, "/r/same.txt", TSessionStep::Download, 0, true},
        {"cancel before", true, ReplaceCancel, "/r/same.txt", TSessionStep::Download, 0, false},
        {"remote folder", true, 0, "/r/sub/", TSessionStep::Download, 0, true},
        {"no local file", true, 0, "/r/other.txt", TSessionStep::Download, 0, true},
        {"local is a folder", true, 0, "/r/sub", TSessionStep::Download, 0, true},
        {"download, yes", true, 0, "/r/same.txt", TSessionStep::Download, ReplaceYes, true},
        {"download, no", true, 0, "/r/same.txt", TSessionStep::Download, ReplaceNo, false},
        {"upload of a folder", true, 0, Tree.Path("local/sub"), TSessionStep::Upload, 0, true},
        {"upload, no remote item", true, 0, Tree.Path("local/new.txt"), TSessionStep::Upload, 0, true},
        {"upload, yes to all", true, 0, local, TSessionStep::Upload, ReplaceYesToAll, true},
        {"upload, cancel", true, 0, local, TSessionStep::Upload, ReplaceCancel, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings().OverwritePrompt = c.prompt;
        Engine.Job().SetReplaceAnswer(c.replaceAnswer);
        Window.UI.Replaced.clear();
        if (c.answer)
            Window.UI.ReplaceAnswers = {c.answer};
        EXPECT_EQ(Engine.Transfers().ConfirmOverwrite(Queued(c.path), c.code), c.allowed);
        EXPECT_EQ(Window.UI.Replaced.size(), c.answer ? 1 : 0);
        // A given answer is stored on the job. Without a question, the answer set before stays as
        // it was.
        EXPECT_EQ(Engine.Job().ReplaceAnswer(), c.answer ? c.answer : c.replaceAnswer);
    }
}

// One queued file offers single-file buttons and two queued files offer buttons for all. The test
// records this as false and then true.
TEST_F(ConfirmOverwrite, SeveralQueuedFilesOfferTheButtonsForAll)
{
    Window.UI.ReplaceAnswers = {ReplaceYes, ReplaceYes, ReplaceYes};
    Engine.StartQueue(TSessionStep::Download, {{"/r/same.txt", false}}, false);
    EXPECT_TRUE(Engine.Transfers().ConfirmOverwrite(Queued("/r/same.txt"), TSessionStep::Download));
    Engine.StartQueue(TSessionStep::Download, {{"/r/same.txt", false}, {"/r/other.txt", false}}, false);
    EXPECT_TRUE(Engine.Transfers().ConfirmOverwrite(Queued("/r/same.txt"), TSessionStep::Download));
    EXPECT_EQ(Window.UI.ReplaceMultiple, (std::vector<bool>{false, true}));

    // The file that exists comes first: the local one for a download, the remote one for an upload.
    const QStringList local = {FormatSizeKB(5), FormatDateTime("ddddd t", QDateTimeToDateTime(
                                                                              QFileInfo(Tree.Path("local/same.txt")).lastModified()))};
    const TRemoteRow& row = Engine.RemoteList().Row(Engine.RemoteList().IndexOfCaption("same.txt"));
    const QStringList remote = {row.SizeText(), row.DateText()};
    // The fields are joined with '|': the name, then the size and date of the file that would be
    // replaced, then those of the file replacing it. The upload's question is Replaced[2], because
    // both downloads asked once.
    EXPECT_EQ(Window.UI.Replaced.value(0), (QStringList{"same.txt"} + local + remote).join('|'));
    EXPECT_TRUE(Engine.Transfers().ConfirmOverwrite(Queued(Tree.Path("local/same.txt")), TSessionStep::Upload));
    EXPECT_EQ(Window.UI.Replaced.value(2), (QStringList{"same.txt"} + remote + local).join('|'));
}

// The type is confirmed binary beforehand, so only the get requests show up. Yes downloads
// same.txt with both entries still queued. No skips to other.txt with one left. Cancel sends
// nothing and empties the queue.
TEST_F(Queues, AnswersShapeTheQueueOfADownload)
{
    Settings().TransferMode = 1;
    Client.SetBinary(true);
    Client.ConfirmType();
    Engine.State().CurrentRemoteFolder = "/r/";
    const std::vector<TQueueEntry> list = {{"/r/same.txt", false}, {"/r/other.txt", false}};
    struct Case {
        int answer;
        QStringList requests;
        size_t queued; // entries left in the queue
    };
    for (const Case& c : {Case{ReplaceYes, {"GetAsync same.txt"}, 2}, Case{ReplaceNo, {"GetAsync other.txt"}, 1},
                          Case{ReplaceCancel, {}, 0}}) {
        SCOPED_TRACE(c.answer);
        Client.Requests.clear();
        Window.UI.ReplaceAnswers = {c.answer};
        EXPECT_TRUE(Engine.Transfers().DownloadSelection(&list, false, {}));
        EXPECT_EQ(Client.Requests, c.requests);
        EXPECT_EQ(Engine.Job().Queue().size(), c.queued);
        // mid(9) strips "GetAsync " (8 letters and a space), so the local target is the pane's
        // folder plus the requested name.
        EXPECT_EQ(Client.LocalFileName(), c.requests.isEmpty() ? QString() : Tree.Path("local/" + c.requests[0].mid(9)));
        // Clears the local name so the next case checks a fresh value.
        Client.SetLocalFileName({});
    }
}

// A queued file keeps the size and date its listing gave: the download's size and the replace
// question come from the entry, not from a row of that name in the listing shown now.
TEST_F(Queues, AQueuedFileKeepsTheSizeAndDateOfItsListing)
{
    Settings().TransferMode = 1;
    Client.SetBinary(true);
    Client.ConfirmType();
    Engine.State().CurrentRemoteFolder = "/r/";
    const std::vector<TQueueEntry> list = {Queued("/r/same.txt")};
    ASSERT_EQ(list[0].Size, 3000);
    Engine.RemoteList().FillRemoteList({"-rw-r--r--   1 u g       10 Feb 20 11:00 same.txt"}, false);
    Window.UI.ReplaceAnswers = {ReplaceYes};
    EXPECT_TRUE(Engine.Transfers().DownloadSelection(&list, false, {}));
    EXPECT_EQ(Client.Requests, QStringList{"GetAsync same.txt"});
    EXPECT_EQ(Engine.Request().Asked.Size, 3000);
    EXPECT_TRUE(Window.UI.Replaced.value(0).contains("|" + FormatSizeKB(3000) + "|")) << Window.UI.Replaced.value(0).toStdString();
}

// With a null list, the download takes the remote list's selection. A single file answered No
// sends nothing, queues nothing and leaves the window's UI hidden.
TEST_F(Queues, SingleDownloadAnsweredNoLeavesNothingQueued)
{
    Engine.State().CurrentRemoteFolder = "/r/";
    Engine.RemoteList().SetSelected(Engine.RemoteList().IndexOfCaption("same.txt"), true);
    Window.UI.ReplaceAnswers = {ReplaceNo};
    EXPECT_TRUE(Engine.Transfers().DownloadSelection(nullptr, false, {}));
    EXPECT_TRUE(Client.Requests.isEmpty());
    EXPECT_TRUE(Engine.Job().Queue().empty());
    EXPECT_FALSE(Window.UI.Visible);
}

// A local name holding a line break is skipped with one log line that shows the break as '?'. The
// other file is still uploaded.
TEST_F(Queues, UploadLeavesOutLocalNamesWithLineBreaks)
{
    Settings().TransferMode = 1;
    Client.SetBinary(true);
    Client.ConfirmType();
    Tree.File("local/bad\nname.txt");
    Tree.File("local/good.txt");
    const QStringList list = {Tree.Path("local/bad\nname.txt"), Tree.Path("local/good.txt")};
    EXPECT_TRUE(Engine.Transfers().UploadSelection(&list));
    EXPECT_EQ(Client.Requests, QStringList{"PutAsync good.txt"});
    EXPECT_EQ(Engine.Log().Lines().size(), 1);
    EXPECT_EQ(Engine.Log().Lines().value(0), "* '" + Tree.Path("local/bad?name.txt") + "' is left out: its name holds a line break");
}

TEST_F(Queues, NewNamesAreCheckedWithTheirMessages)
{
    struct Case {
        QString name;
        int kind;
        bool keepBlanks;
        bool accepted;
        QString checked; // the name after the check
        QString message; // "" when none
    };
    // %1 is filled with "file" or "folder" according to the kind.
    const QString forbidden = "cannot be empty nor contain any of the following characters:\r\n"
                              "\\, /, :, *, ?, \", <, >. Please select another %1 name.";
    // Kind 0 checks a file name and kind 1 a folder name. Blanks become '_' unless keepBlanks is
    // set. An empty name, or one with a forbidden character, is refused. So is a name the remote
    // list already has.
    const Case cases[] = {
        {"new.txt", 0, false, true, "new.txt", ""},
        {"my file.txt", 0, false, true, "my_file.txt", ""},
        {"my file.txt", 0, true, true, "my file.txt", ""},
        {"a:b", 0, false, false, "a:b", "Sorry, a file " + forbidden.arg("file")},
        {"", 1, false, false, "", "Sorry, a folder " + forbidden.arg("folder")},
        {"other.txt", 0, false, false, "other.txt", "The file 'other.txt' already exists. Please select another file name."},
        {"sub", 1, false, false, "sub", "The folder 'sub' already exists. Please select another folder name."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        QString shown;
        TScriptedPrompts prompts;
        // A dialog handler is queued only when a message is expected. Otherwise shown stays empty,
        // and contains("") holds trivially.
        if (!c.message.isEmpty())
            prompts.Then([&](QDialog& Dialog) {
                shown = Describe(Dialog);
                Click("OK")(Dialog);
            });
        QString name = c.name;
        EXPECT_EQ(Engine.Folders().CheckNewName(name, c.kind, c.keepBlanks), c.accepted);
        EXPECT_EQ(name, c.checked);
        EXPECT_TRUE(shown.contains(c.message)) << shown.toStdString();
    }
    QString name = "sub";
    TScriptedPrompts prompts;
    prompts.Then(Click("OK"));
    // CheckNewTreeName compares against the list it is given: "sub" is taken and answered with the
    // OK prompt, while "subs" is accepted.
    EXPECT_FALSE(TFolderCommands::CheckNewTreeName({"docs", "sub"}, name, false));
    name = "subs";
    EXPECT_TRUE(TFolderCommands::CheckNewTreeName({"docs", "sub"}, name, false));
}

} // namespace
