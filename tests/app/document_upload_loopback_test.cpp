// Server documents whose uploads fail or take long, against pyftpdlib on loopback: an account that
// may only read refuses every upload (550), also after a reconnect, and a throttled one keeps an
// upload running while the window shuts down, to the end of the upload or at once with the edits
// kept for the next start.
#include "editor_area_loopback.h"

#include "dialogs/close_app_dlg.h"
#include "editor/document/memo_strings.h"

#include <QComboBox>
#include <functional>

class DocumentUploadLoopback : public TEditorLoopbackTest {
protected:
    // A step that keeps the shut-down question's preselected entry in Choice and presses Return.
    static TScriptedPrompts::TStep ReturnToShutDown(QString& Choice)
    {
        return [&Choice](QDialog& Dialog) {
            Choice = static_cast<TCloseAppFrm&>(Dialog).cbClose->currentText();
            Press(Qt::Key_Return)(Dialog);
        };
    }
    bool TabModified() { return Area().Documents().ShownModified(0) && Document().Modified && Area().SynMemo()->Modified(); }
    // A large server page read at BytesPerSecond, opened and typed into ("new " at its start);
    // the page's text.
    QByteArray EditLargePage(int BytesPerSecond)
    {
        server_->ThrottleUploads(account_, BytesPerSecond);
        const QByteArray page = QByteArray("<p>a line of the page</p>\n").repeated(40000);
        WriteTestFile(account_.home + "/site/big.html", page);
        EXPECT_TRUE(ConnectTo("/site/"));
        EXPECT_TRUE(EditRemote("big.html"));
        Type("new ");
        return page;
    }
    // A step that waits until the upload's data moves, then answers with Answer.
    TScriptedPrompts::TStep WhileTheUploadRuns(TScriptedPrompts::TStep Answer)
    {
        return [this, Answer](QDialog& Dialog) {
            const TFtpClient2& client = Form->Engine().Client();
            EXPECT_TRUE(pumpUntil([&] {
                return client.RequestType() == ftpPutAsync && client.TransferPhase() == ftpTransferRunning;
            }));
            Answer(Dialog);
        };
    }
};

TEST_F(DocumentUploadLoopback, AClosingDocumentStaysOpenUntilItsUploadSucceedsAndAfterItFailed)
{
    NEED_SERVER();
    server_->MakeReadOnly(account_);
    ASSERT_TRUE(ConnectTo("/site/"));
    ASSERT_TRUE(EditRemote("index.html"));
    ASSERT_NO_FATAL_FAILURE(Type("x"));
    QString choice;
    const struct {
        const char* Closing;
        std::function<bool()> Close;
    } cases[] = {
        {"its tab", [&] { return Area().Documents().CloseDocument(-1); }},
        {"all documents", [&] { return Area().Documents().CloseAllDocuments(); }},
        {"the window", [&] {
             TScriptedPrompts prompts;
             prompts.Then(ReturnToShutDown(choice));
             return !Form->close();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Closing);
        Messages.clear();
        MessageAnswer = mrYes;
        EXPECT_TRUE(c.Close());
        // The upload runs: the document is open and shown modified.
        EXPECT_EQ(Area().TabSetEdit()->Tabs().Count(), 1);
        EXPECT_TRUE(Area().Documents().ShownModified(0));
        ASSERT_TRUE(Settled([&] { return Messages.size() == 2; })) << Messages.join('\n').toStdString();
        EXPECT_EQ(Messages[0], "Would you like to save changes to 'index.html'?");
        EXPECT_TRUE(Messages[1].startsWith("The upload of 'index.html' failed: 550 ")) << Messages[1].toStdString();
        EXPECT_TRUE(Status(3).startsWith("* File Upload of index.html failed: 550 ")) << Status(3).toStdString();
        EXPECT_EQ(Area().TabSetEdit()->Tabs().Count(), 1);
        EXPECT_TRUE(TabModified());
        EXPECT_EQ(Area().SynMemo()->Lines().Strings(0), "x<p>old</p>");
        EXPECT_TRUE(Form->isVisible());
        EXPECT_TRUE(Form->Engine().Client().Connected());
    }
    EXPECT_EQ(choice, "Complete Current Task and Shut Down");
    EXPECT_EQ(ReadFile(account_.home + "/site/index.html"), "<p>old</p>\n");
    // The window's close asks again: nothing waits any more.
    Messages.clear();
    MessageAnswer = mrCancel;
    EXPECT_FALSE(Form->close());
    EXPECT_EQ(Messages, QStringList({"Would you like to save changes to 'index.html'?"}));
}

TEST_F(DocumentUploadLoopback, AFailedSaveIsSeenAfterAReconnect)
{
    NEED_SERVER();
    server_->MakeReadOnly(account_);
    ASSERT_TRUE(ConnectTo("/site/"));
    ASSERT_TRUE(EditRemote("index.html"));
    const QString copy = Document().FileName;
    Form->Engine().Connection().Disconnect();
    ASSERT_TRUE(Settled([&] { return !Form->Engine().Client().Connected(); }));
    StartLogin(*Form);
    ASSERT_TRUE(Listed("/"));
    ASSERT_TRUE(ChangeTo("/site/"));
    // The going offline and the login cleared the listing cache, not the document's copy.
    EXPECT_TRUE(QFileInfo::exists(copy));
    EXPECT_TRUE(Area().Documents().TempFiles().Contains(copy));

    Messages.clear();
    ASSERT_NO_FATAL_FAILURE(TypeAndSave("x"));
    ASSERT_TRUE(Settled([&] { return Messages.size() == 1; })) << Messages.join('\n').toStdString();
    EXPECT_TRUE(Messages[0].startsWith("The upload of 'index.html' failed: 550 ")) << Messages[0].toStdString();
    EXPECT_TRUE(Status(3).startsWith("* File Upload of index.html failed: 550 ")) << Status(3).toStdString();
    EXPECT_TRUE(TabModified());
    // Closing asks.
    MessageAnswer = mrCancel;
    EXPECT_FALSE(Area().Documents().CloseDocument(-1));
    EXPECT_EQ(Messages.last(), "Would you like to save changes to 'index.html'?");
}

// The failure's message answered just as the server's reply to the step after the failed upload
// (the folder asked for again) is in, before that reply is handled: the listing it starts still
// belongs to the save, so the editor keeps the keys.
TEST_F(DocumentUploadLoopback, TheListingAfterAFailedSaveLeavesTheKeysWithTheEditor)
{
    NEED_SERVER();
    server_->MakeReadOnly(account_);
    ASSERT_TRUE(ConnectTo("/site/"));
    ASSERT_TRUE(EditRemote("index.html"));
    const TMessageDlgHandler answerAll = SetMessageDlgHandler([this](const QString& Msg, TMsgDlgType, TMsgDlgButtons) {
        Messages += Msg;
        const TFtpClient2& client = Form->Engine().Client();
        EXPECT_TRUE(pumpUntil([&] { return client.State() == ftpReady && client.RequestEndWaiting(); }));
        return mrOk;
    });
    ASSERT_NO_FATAL_FAILURE(TypeAndSave("x"));
    ASSERT_TRUE(Settled([&] { return Messages.size() == 1 && !Form->RemotePane().lvRemote()->Retrieving(); }))
        << Messages.join('\n').toStdString();
    SetMessageDlgHandler(answerAll);
    EXPECT_TRUE(Messages[0].startsWith("The upload of 'index.html' failed: 550 ")) << Messages[0].toStdString();
    EXPECT_TRUE(Area().SynMemo()->hasFocus());
}

TEST_F(DocumentUploadLoopback, ShuttingDownCompletesTheRunningUploadThenClosesTheWindow)
{
    NEED_SERVER();
    const QByteArray page = EditLargePage(256 * 1024);
    ASSERT_FALSE(HasFailure());

    MessageAnswer = mrYes;
    QString choice;
    TScriptedPrompts prompts;
    prompts.Then(WhileTheUploadRuns(ReturnToShutDown(choice)));
    EXPECT_FALSE(Form->close());
    ASSERT_TRUE(pumpUntil([&] { return !Form->isVisible(); }, 60000)) << Status(3).toStdString();
    EXPECT_EQ(choice, "Complete Current Task and Shut Down");
    EXPECT_TRUE(ReadFile(account_.home + "/site/big.html") == "new " + page);
    EXPECT_FALSE(Form->Engine().Client().Connected());
    // QUIT went out once the server had confirmed the upload.
    const QStringList& log = Form->Engine().Log().Lines();
    const int stor = IndexOfLine(log, "> STOR ", 0);
    const int stored = IndexOfLine(log, "< 226", stor + 1);
    EXPECT_GT(stor, 0);
    EXPECT_GT(stored, stor);
    EXPECT_GT(IndexOfLine(log, "> QUIT", stored + 1), stored) << log.join('\n').toStdString();
    EXPECT_EQ(IndexOfLine(log, "> QUIT", 0), IndexOfLine(log, "> QUIT", stored + 1));
}

// "Immediately Shut Down" during a document's upload aborts it, as chosen, but keeps the edited
// text in the program's data folder: no message claims the document stays open, and the next
// start offers to reopen the text, which it then shows.
TEST_F(DocumentUploadLoopback, AnImmediateShutDownKeepsTheEditsForTheNextStart)
{
    NEED_SERVER();
    const QByteArray page = EditLargePage(64 * 1024);
    ASSERT_FALSE(HasFailure());

    MessageAnswer = mrYes;
    TScriptedPrompts prompts;
    prompts.Then(WhileTheUploadRuns([](QDialog& Dialog) {
        auto& close = static_cast<TCloseAppFrm&>(Dialog);
        close.cbClose->setCurrentIndex(1);
        close.Button1->click();
    }));
    EXPECT_TRUE(Form->close());
    pumpUntil([] { return false; }, 200);
    EXPECT_EQ(Messages, QStringList{"Would you like to save changes to 'big.html'?"});
    const QString kept = Tree.Path("data/tarnwick-halyard/Kept Edits/big.html");
    // The whole edited text, in the line ends the editor writes.
    EXPECT_TRUE(ReadFile(kept).startsWith("new <p>a line of the page</p>")) << ReadFile(kept).left(80).toStdString();
    EXPECT_GE(ReadFile(kept).size(), page.size() + 4);
    const QByteArray keptText = ReadFile(kept);
    CloseForm();

    // The next start offers the text once.
    Messages.clear();
    MessageAnswer = mrYes;
    MakeForm();
    Form->show();
    ASSERT_TRUE(pumpUntil([&] { return Area().TabSetEdit()->Tabs().Count() == 1; })) << Messages.join('\n').toStdString();
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].contains("/site/big.html (kept as big.html)")) << Messages[0].toStdString();
    EXPECT_TRUE(Messages[0].endsWith("Would you like to reopen them?")) << Messages[0].toStdString();
    EXPECT_EQ(Area().SynMemo()->Lines().Strings(0), "new <p>a line of the page</p>");
    EXPECT_EQ(ReadFile(kept), keptText);
}
