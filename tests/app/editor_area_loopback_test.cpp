// The editor area's server documents against pyftpdlib on loopback: a remote page edited in a
// "~ED" copy and saved back with Ctrl+S, saved into the current folder instead of its own, a
// declined replacement there that keeps the document modified, the focus during the listings
// after a save, and a page that arrives short.
#include "editor_area_loopback.h"

#include "app/editor_area/editor_area.h"
#include "app/editor_area/editor_tab_set.h"
#include "editor/document/memo_strings.h"
#include "editor/file_object.h"
#include "editor/syntax_memo.h"
#include "platform/rtl/string_list.h"
#include "routines/file_routines.h"
#include "support/scripted_prompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QWindow>
#include <functional>

class EditorAreaLoopback : public TEditorLoopbackTest {};

TEST_F(EditorAreaLoopback, EditsARemotePageInACopyAndSavesItBack)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/site/"));
    ASSERT_TRUE(EditRemote("index.html"));
    const TFileObject& document = Document();
    EXPECT_EQ(document.RemotePath, "/site/index.html");
    EXPECT_TRUE(document.IsRemote);
    EXPECT_EQ(QFileInfo(document.FileName).absolutePath() + '/', GetTempFolder());
    EXPECT_TRUE(QFileInfo(document.FileName).fileName().startsWith("~ED"));
    EXPECT_TRUE(document.FileName.endsWith(".html"));
    EXPECT_EQ(Area().SynMemo()->Lines().Strings(0), "<p>old</p>");
    EXPECT_EQ(document.ParserName, "Web Documents");

    // Editing it again selects the tab without another download.
    ASSERT_TRUE(EditRemote("index.html"));

    TypeAndSave("new ");
    ASSERT_TRUE(Settled([&] { return ReadFile(account_.home + "/site/index.html") == "new <p>old</p>\n"; }))
        << ReadFile(account_.home + "/site/index.html").toStdString();
    EXPECT_FALSE(Area().SynMemo()->Modified());
    EXPECT_FALSE(Document().Modified);
}

TEST_F(EditorAreaLoopback, ARemoteFileDraggedOntoTheEditorAreaIsDownloadedAndOpened)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/"));
    // A folder only gets its message.
    ASSERT_TRUE(SelectRemote("other"));
    EXPECT_TRUE(DropRemoteDrag(Area().fraHFTP()));
    EXPECT_EQ(Messages, QStringList({"Only files can be opened in the editor."}));
    EXPECT_EQ(Area().TabSetEdit()->Tabs().Count(), 0);

    ASSERT_TRUE(ChangeTo("/site/"));
    ASSERT_TRUE(SelectRemote("index.html"));
    QString question;
    TScriptedPrompts prompts;
    prompts.Then(Answer(question, "&Yes"));
    EXPECT_TRUE(DropRemoteDrag(Area().fraHFTP()));
    ASSERT_TRUE(Settled([&] { return Area().TabSetEdit()->Tabs().Count() == 1; }));
    EXPECT_TRUE(question.contains("Would you like to open 'index.html'? If Yes, Tarnwick Halyard FTP 5.2 will take a "
                                  "moment to download this file."))
        << question.toStdString();
    EXPECT_EQ(Document().RemotePath, "/site/index.html");
    EXPECT_TRUE(QFileInfo(Document().FileName).fileName().startsWith("~ED"));
    EXPECT_EQ(Area().SynMemo()->Lines().Strings(0), "<p>old</p>");
    // The tree's drag is not taken by the editor.
    QMimeData tree;
    tree.setData("application/x-tarnwick-remote-items", "tvRemote");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &tree, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Area().SynMemo()->viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
}

TEST_F(EditorAreaLoopback, CurrentSavesIntoTheCurrentFolder)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/site/"));
    ASSERT_TRUE(EditRemote("index.html"));
    ASSERT_TRUE(ChangeTo("/other/"));
    QString question;
    TScriptedPrompts prompts;
    prompts.Then(Answer(question, "&Current"));
    TypeAndSave("x");
    ASSERT_TRUE(Settled([&] { return QFileInfo::exists(account_.home + "/other/index.html"); }));
    EXPECT_TRUE(question.contains("The original location of the file '/site/index.html' is different the current "
                                  "folder location \r\n'/other/'."))
        << question.toStdString();
    EXPECT_EQ(Document().RemotePath, "/other/index.html");
    EXPECT_EQ(ReadFile(account_.home + "/other/index.html"), "x<p>old</p>\n");
    EXPECT_EQ(ReadFile(account_.home + "/site/index.html"), "<p>old</p>\n");
}

TEST_F(EditorAreaLoopback, ADeclinedReplacementKeepsTheDocumentModified)
{
    NEED_SERVER();
    WriteTestFile(account_.home + "/other/index.html", "theirs\n");
    ASSERT_TRUE(ConnectTo("/site/"));
    ASSERT_TRUE(EditRemote("index.html"));
    ASSERT_TRUE(ChangeTo("/other/"));
    TScriptedPrompts prompts;
    prompts.Then(Click("&Current")).Then([](QDialog& Dialog) { Dialog.done(ReplaceNo); });
    TypeAndSave("x");
    EXPECT_EQ(prompts.Shown(), 2);
    EXPECT_TRUE(Area().SynMemo()->Modified());
    EXPECT_EQ(Document().RemotePath, "/site/index.html");
    EXPECT_EQ(ReadFile(account_.home + "/other/index.html"), "theirs\n");

    // A close stops at the unsaved document.
    MessageAnswer = mrCancel;
    EXPECT_FALSE(Area().Documents().CloseAllDocuments());
    EXPECT_EQ(Area().TabSetEdit()->Tabs().Count(), 1);
}

TEST_F(EditorAreaLoopback, AFailedUploadMarksTheDocumentModifiedAgain)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/site/"));
    ASSERT_TRUE(EditRemote("index.html"));
    // The folder goes away on the server: the upload is refused.
    ASSERT_TRUE(QDir(account_.home + "/site").removeRecursively());
    TypeAndSave("x");
    const QStringList& log = Form->Engine().Log().Lines();
    // The refusal follows the STOR line.
    ASSERT_TRUE(Settled([&] {
        const int stor = IndexOfLine(log, "> STOR ", 0);
        return stor >= 0 && IndexOfLine(log, "< 5", stor) > stor && Document().Modified;
    })) << log.join('\n').toStdString();
    EXPECT_TRUE(Area().SynMemo()->Modified());
    EXPECT_TRUE(Document().Modified);
    EXPECT_FALSE(QFileInfo::exists(account_.home + "/site/index.html"));
}

// The listings that follow a save (the document's folder fetched again after its upload succeeded
// or failed, or changed into after it) never move the focus away from the editor, where the user
// may be typing; a listing of the user's own focuses the remote list.
TEST_F(EditorAreaLoopback, TheListingsAfterASaveLeaveTheFocusInTheEditor)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/site/"));
    ASSERT_TRUE(EditRemote("index.html"));
    TSyntaxMemo& editor = *Area().SynMemo();
    TRemoteListView& list = *Form->RemotePane().lvRemote();
    const QString page = account_.home + "/site/index.html";
    // The widgets other than the editor that became the window's focus widget, also while the
    // transfer window or a question was the active window.
    QStringList moves;
    QObject watching;
    QObject::connect(Form->windowHandle(), &QWindow::focusObjectChanged, &watching, [&](QObject* Now) {
        auto* widget = qobject_cast<QWidget*>(Now);
        if (widget && widget != &editor)
            moves << (&list == widget || list.isAncestorOf(widget) ? QStringLiteral("lvRemote")
                                                                   : widget->metaObject()->className());
    });
    TScriptedPrompts prompts;
    const struct {
        const char* Save;
        std::function<void()> Before;
        QString Typed;
        std::function<bool()> Over;
    } cases[] = {
        {"an upload that succeeds", [] {}, "a", [&] { return ReadFile(page) == "a<p>old</p>\n"; }},
        {"an upload into the document's folder, changed into after it",
         [&] {
             ASSERT_TRUE(ChangeTo("/other/"));
             prompts.Then(Click("&Original")).Then(Click("&Yes"));
         },
         "b",
         [&] {
             return ReadFile(page) == "ba<p>old</p>\n" &&
                    Form->Engine().State().CurrentRemoteFolder == "/site/";
         }},
        {"an upload that fails (the folder is gone, and its listing fails too)",
         [&] { ASSERT_TRUE(QDir(account_.home + "/site").removeRecursively()); }, "c",
         [&] { return Messages.size() == 1 && list.Count() == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Save);
        ASSERT_NO_FATAL_FAILURE(c.Before());
        ASSERT_NO_FATAL_FAILURE(Type(c.Typed));
        moves.clear();
        QTest::keyClick(&editor, Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(Settled([&] { return c.Over() && !list.Retrieving(); }))
            << Messages.join('\n').toStdString();
        EXPECT_EQ(moves, QStringList());
        EXPECT_EQ(Form->focusWidget(), &editor);
    }
    EXPECT_EQ(prompts.Shown(), 2);
    EXPECT_TRUE(Messages[0].startsWith("The upload of 'index.html' failed")) << Messages[0].toStdString();

    ASSERT_TRUE(ChangeTo("/other/"));
    EXPECT_EQ(Form->focusWidget(), list.View());
}

// A server page that arrives short (the server sends half of it and then 226) opens no document,
// whose save would write the half back over the whole page.
TEST_F(EditorAreaLoopback, AServerPageThatArrivesShortIsNotOpened)
{
    NEED_SERVER();
    server_->CutDownloads(account_, 50);
    ASSERT_TRUE(ConnectTo("/site/"));
    ASSERT_TRUE(SelectRemote("index.html"));
    Form->Commands().Execute("actFtpEdit");
    ASSERT_TRUE(Settled([&] { return Status(3).startsWith("* 426 Transfer incomplete: 5 of 11 bytes received."); }))
        << Status(3).toStdString();
    EXPECT_EQ(Area().TabSetEdit()->Tabs().Count(), 0);
    EXPECT_EQ(ReadFile(account_.home + "/site/index.html"), "<p>old</p>\n");
}
