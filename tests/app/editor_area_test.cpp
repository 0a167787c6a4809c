// The editor area of the main window: documents in tabs over the one editor, opened, switched,
// saved and closed, the width of their tabs, the HTML insertions, drops, the parsers and undo.
#include "main_form_fixture.h"

#include "app/commands/command_table.h"
#include "app/editor_area/editor_area.h"
#include "app/editor_area/document_tabs.h"
#include "app/editor_area/editor_tab_set.h"
#include "app/editor_area/html_commands.h"
#include "dialogs/html/edit_page_frm.h"
#include "dialogs/html/image_view_frm.h"
#include "editor/file_object.h"
#include "editor/parser_repository.h"
#include "editor/language/custom_syntax_memo_parser.h"
#include "highlighter/options/options_dialog.h"
#include "highlighter/syntax_memo_parser.h"
#include "editor/syntax_memo.h"
#include "editor/templates/code_templates.h"
#include "editor/document/memo_strings.h"
#include "platform/ole/bridge/scripted_drag_loop.h"
#include "platform/rtl/string_list.h"
#include "platform/system/program_folder.h"
#include "platform/menus/action_list.h"
#include "platform/ui/screen.h"
#include "platform/widgets/std_controls.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"
#include "shell/shell_list.h"
#include "shell/shell_list_data.h"
#include "support/pump.h"
#include "support/test_engine.h"
#include "support/scripted_prompts.h"
#include "support/unprivileged.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <functional>
#include <sys/stat.h>

namespace {

// Fixture for the editor area: its constructor builds a fresh main window for each test, and its
// helpers read the tab captions and the editor's lines and write files into the test's tree.
class EditorAreaTest : public TMainFormTest {
protected:
    EditorAreaTest() { MakeForm(); }
    // Clears the pixels-per-inch override, so a test that sets 96 or 120 does not change how tabs
    // are measured in later tests.
    ~EditorAreaTest() override { Screen().SetPixelsPerInch(std::nullopt); }

    TEditorArea& Area() { return Form->EditorArea(); }

    TTabSetEdit& Tabs() { return *Area().TabSetEdit(); }
    // Collects the tab captions in tab order. The tests show these are the full path for an opened
    // file and "UntitledN" for a new document.
    QStringList TabNames()
    {
        QStringList names;
        for (int i = 0; i < Tabs().Tabs().Count(); ++i)
            names += Tabs().Tabs().Strings(i);
        return names;
    }
    QString FirstLine() { return Area().SynMemo()->Lines().Count() ? Area().SynMemo()->Lines().Strings(0) : QString(); }
    QString Text() { return Area().SynMemo()->Lines().Text(); }
    // Opens a file of the test's tree and marks it modified.
    void OpenModified(const QString& Name)
    {
        // With the caret at the start of the text, inserting "y" makes the first line "yx". The
        // file on disk stays "x\n" until it is saved, and the closing tests compare against that.
        ASSERT_TRUE(Area().Documents().OpenDocument(File(Name, "x\n"), QString()));
        Area().SynMemo()->SetSelText("y");
    }
    // A step that types Text into the input box and confirms it.
    static TScriptedPrompts::TStep Type(const QString& Text)
    {
        // Text is captured by value because the step runs later, once the input box is shown. If
        // the box has no edit, the ASSERT ends only this step.
        return [Text](QDialog& Dialog) {
            auto* edit = Dialog.findChild<TEdit*>();
            ASSERT_NE(edit, nullptr);
            edit->setText(Text);
            Click("OK")(Dialog);
        };
    }
    // A file of the test's tree with Text.
    QString File(const QString& Name, const QByteArray& Text)
    {
        // Writes the file first and then returns its absolute path, which is the form OpenDocument
        // takes and the tabs show.
        Tree.File(Name, Text);
        return Tree.Path(Name);
    }
};

} // namespace

// Before any document exists, only the hint frame is visible, and GetDocument(-1), which asks for
// the current document, gives nullptr.
TEST_F(EditorAreaTest, StartsWithTheHintAndNoDocument)
{
    EXPECT_TRUE(Area().SynMemo()->isHidden());
    EXPECT_TRUE(Tabs().isHidden());
    EXPECT_FALSE(Area().fraHFTP()->isHidden());
    EXPECT_EQ(Area().fraHFTP()->text(), "You can edit Web Pages and Preview\r\nImages by dragging them here.");
    EXPECT_EQ(Area().Documents().GetDocument(-1), nullptr);
}

TEST_F(EditorAreaTest, OpeningAnOpenFileSelectsItsTabAndAddsNone)
{
    const QString page = File("a.html", "<p>page</p>\n");
    const QString text = File("b.txt", "plain\n");
    // Tabs are added in the order files are opened, and the last one opened becomes current, so
    // "plain" is shown.
    ASSERT_TRUE(Area().Documents().OpenDocument(page, QString()));
    ASSERT_TRUE(Area().Documents().OpenDocument(text, QString()));
    EXPECT_EQ(TabNames(), QStringList({page, text}));
    EXPECT_EQ(FirstLine(), "plain");
    EXPECT_FALSE(Area().SynMemo()->isHidden());

    // Reopening a file that is already open still reports success, but it only selects that tab
    // (index 0) and adds none.
    EXPECT_TRUE(Area().Documents().OpenDocument(page, QString()));
    EXPECT_EQ(TabNames(), QStringList({page, text}));
    EXPECT_EQ(Tabs().TabIndex(), 0);
    EXPECT_EQ(FirstLine(), "<p>page</p>");
    // The parser is chosen by extension: .html gets "Web Documents" and .txt gets "Text
    // Documents". Index 1 reads the second tab's document without switching to it.
    EXPECT_EQ(Area().Documents().GetDocument(-1)->ParserName, "Web Documents");
    EXPECT_EQ(Area().Documents().GetDocument(1)->ParserName, "Text Documents");

    // A file that does not exist gives false and leaves the two tabs as they were.
    EXPECT_FALSE(Area().Documents().OpenDocument(Tree.Path("missing.html"), QString()));
    EXPECT_EQ(Tabs().Tabs().Count(), 2);
}

TEST_F(EditorAreaTest, SwitchingTabsKeepsEachDocumentsEdits)
{
    const QString first = File("one.txt", "one\n");
    const QString second = File("two.txt", "two\n");
    ASSERT_TRUE(Area().Documents().OpenDocument(first, QString()));
    Area().SynMemo()->SetSelStart(0);
    // Inserting "edited " (7 characters) at offset 0 leaves the caret at 7. The check after
    // switching back shows the caret is restored along with the text and the modified flag.
    Area().SynMemo()->SetSelText("edited ");
    ASSERT_TRUE(Area().Documents().OpenDocument(second, QString()));
    EXPECT_EQ(FirstLine(), "two");
    // A newly opened document starts unmodified, even though the previous document had edits.
    EXPECT_FALSE(Area().SynMemo()->Modified());

    Tabs().SetTabIndex(0);
    EXPECT_EQ(FirstLine(), "edited one");
    EXPECT_TRUE(Area().SynMemo()->Modified());
    EXPECT_EQ(Area().SynMemo()->GetSelStart(), 7);
    Tabs().SetTabIndex(1);
    EXPECT_EQ(FirstLine(), "two");
    // After switching away, the first document's modified state is kept in its document object.
    EXPECT_TRUE(Area().Documents().GetDocument(0)->Modified);
}

TEST_F(EditorAreaTest, NewDocumentsAreNumberedUntitledForTheWholeRun)
{
    // An empty name with parser index 0 makes a new untitled document, numbered from a counter.
    ASSERT_NE(Area().Documents().AddDocument(QString(), 0, QString()), nullptr);
    ASSERT_NE(Area().Documents().AddDocument(QString(), 0, QString()), nullptr);
    EXPECT_EQ(TabNames(), QStringList({"Untitled1", "Untitled2"}));
    EXPECT_TRUE(Area().Documents().GetDocument(1)->Untitled);
    EXPECT_FALSE(Area().Documents().GetDocument(1)->IsRemote);
    // Closing unmodified untitled documents asks nothing, and with no documents left the editor is
    // hidden again.
    EXPECT_TRUE(Area().Documents().CloseAllDocuments());
    EXPECT_TRUE(Messages.isEmpty());
    EXPECT_TRUE(Area().SynMemo()->isHidden());
    // The counter is not reset by closing everything, so the third new document of the run is
    // Untitled3, not Untitled1.
    ASSERT_NE(Area().Documents().AddDocument(QString(), 0, QString()), nullptr);
    EXPECT_EQ(TabNames(), QStringList({"Untitled3"}));
}

TEST_F(EditorAreaTest, ClosingAsksOnlyForModifiedDocuments)
{
    ASSERT_TRUE(Area().Documents().OpenDocument(File("plain.txt", "plain\n"), QString()));
    // An unmodified document closes without a question.
    EXPECT_TRUE(Area().Documents().CloseDocument(-1));
    EXPECT_TRUE(Messages.isEmpty());

    OpenModified("kept.txt");
    // Answering No closes the document without saving. The question names the file by its name
    // alone, and the file keeps its old text.
    MessageAnswer = mrNo;
    EXPECT_TRUE(Area().Documents().CloseDocument(-1));
    EXPECT_EQ(Messages, QStringList({"Would you like to save changes to 'kept.txt'?"}));
    EXPECT_EQ(Tabs().Tabs().Count(), 0);
    EXPECT_EQ(Tree.Read("kept.txt"), "x\n");
}

TEST_F(EditorAreaTest, CancelStopsCloseAllAtThatTab)
{
    ASSERT_TRUE(Area().Documents().OpenDocument(File("a.txt", "a\n"), QString()));
    OpenModified("b.txt");
    ASSERT_TRUE(Area().Documents().OpenDocument(File("c.txt", "c\n"), QString()));
    MessageAnswer = mrCancel;
    // Close-all works from the last tab back: c.txt closes without a question, b.txt asks, and
    // Cancel stops there. a.txt and b.txt are left, with b.txt current and still modified.
    EXPECT_FALSE(Area().Documents().CloseAllDocuments());
    EXPECT_EQ(Messages, QStringList({"Would you like to save changes to 'b.txt'?"}));
    EXPECT_EQ(TabNames(), QStringList({Tree.Path("a.txt"), Tree.Path("b.txt")}));
    EXPECT_EQ(Tabs().TabIndex(), 1);
    EXPECT_EQ(FirstLine(), "yx");
    EXPECT_TRUE(Area().SynMemo()->Modified());

    // Yes saves it, and closing goes on.
    MessageAnswer = mrYes;
    EXPECT_TRUE(Area().Documents().CloseAllDocuments());
    // Yes writes the editor's "yx" line with the line end the file had, then closing goes on.
    EXPECT_EQ(Tree.Read("b.txt"), "yx\n");
}

// Either command that saves a server document to a local file: cancelled, the document stays a
// server document, so that a save afterwards still goes to the server and not into its local
// copy; given a name that cannot be written, it is the local document of that name, so that a
// save afterwards tries that file again.
TEST_F(EditorAreaTest, ASaveToALocalFileCancelledOrFailedLeavesTheDocumentConsistent)
{
    // Each of the two commands is tried once cancelled and once failed, four rounds in all. The
    // counter gives each round its own remote path and its own local copy, ~EDcopy1.html to
    // ~EDcopy4.html.
    Form->ShowEditTab();
    const QString unwritable = Tree.Path("missing/page.html");
    int copies = 0;
    for (const char* action : {"actFileSaveLocal", "actFileSaveAs"}) {
        for (const bool cancel : {true, false}) {
            SCOPED_TRACE(std::string(action) + (cancel ? " cancelled" : " failed"));
            const QString remote = QStringLiteral("/site/page%1.html").arg(++copies);
            const QString copy = File(QStringLiteral("~EDcopy%1.html").arg(copies), "<p>\n");
            // A non-empty third argument makes the new document a server document whose local copy
            // is the given file.
            ASSERT_NE(Area().Documents().AddDocument(copy, WebParserIndex(), remote), nullptr);
            TScriptedPrompts prompts;
            if (cancel) {
                prompts.Then([](QDialog& Dialog) { Dialog.reject(); });
            } else {
                // The typed name lies under a folder the test never creates, so writing the file
                // there fails and produces one message.
                prompts.Then([&](QDialog& Dialog) {
                    Dialog.findChild<QLineEdit*>("fileNameEdit")->setText(unwritable);
                    Dialog.accept();
                });
            }
            Messages.clear();
            Form->Commands().Execute(action);
            EXPECT_EQ(prompts.Shown(), 1);
            EXPECT_EQ(Messages.size(), cancel ? 0 : 1);
            const TFileObject& document = *Area().Documents().GetDocument(-1);
            // A cancelled round keeps the server path, and the document stays unmodified. A failed
            // round drops the server path and takes the typed name as its file name.
            EXPECT_EQ(document.IsRemote, cancel);
            EXPECT_EQ(document.RemotePath, cancel ? remote : QString());
            if (cancel) {
                EXPECT_FALSE(document.Modified);
            } else {
                EXPECT_EQ(document.FileName.toStdString(), unwritable.toStdString());
            }
        }
    }
}

TEST_F(EditorAreaTest, ServerSaveAsAsksAgainForBadNamesAndAddsTheDefaultExtension)
{
    ASSERT_NE(Area().Documents().AddDocument(QString(), WebParserIndex(), QString()), nullptr);
    // The remote folder that the typed name is placed under.
    TTestEngine::StateOf(Form->Engine()).CurrentRemoteFolder = "/www/";
    TScriptedPrompts prompts;
    // The first two names are refused and asked for again, which is why three prompts are counted.
    // The third name, "page", gets the Web parser's ".html".
    prompts.Then(Type("bad:name")).Then(Type("what?")).Then(Type("page"));
    // Offline, the upload is refused after the naming.
    EXPECT_FALSE(Area().Documents().SaveDocument(-1, true, true, true));
    EXPECT_EQ(prompts.Shown(), 3);
    const TFileObject& document = *Area().Documents().GetDocument(-1);
    EXPECT_TRUE(document.IsRemote);
    EXPECT_FALSE(document.Untitled);
    EXPECT_EQ(document.RemotePath, "/www/page.html");
    EXPECT_TRUE(QFileInfo(document.FileName).fileName().startsWith("~ED"));
    EXPECT_TRUE(document.FileName.endsWith(".html"));
    EXPECT_EQ(Messages, QStringList({"Tarnwick Halyard FTP 5.2 is currently offline. Please reconnect."}));
}

TEST_F(EditorAreaTest, TagInsertionsPutTheCaretBetweenTheTags)
{
    AppSettings()->HTMLUpperCase = true;
    ASSERT_NE(Area().Documents().AddDocument(QString(), WebParserIndex(), QString()), nullptr);
    // The opening tag "<B>" is 3 characters, so the caret lands at 3, between the tags. Text typed
    // there becomes the tag's content.
    Area().Html().InsertTag(56);
    EXPECT_EQ(FirstLine(), "<B></B>");
    EXPECT_EQ(Area().SynMemo()->GetSelStart(), 3);
    Area().SynMemo()->SetSelText("bold");
    EXPECT_EQ(FirstLine(), "<B>bold</B>");

    Area().SynMemo()->SelectAll();
    Area().SynMemo()->ClearSelection();
    // With the text cleared, a single tag with no closing part leaves the caret after its 4
    // characters.
    Area().Html().InsertTag(59);
    EXPECT_EQ(FirstLine(), "<BR>");
    EXPECT_EQ(Area().SynMemo()->GetSelStart(), 4);

    // A selection goes between the tags.
    Area().SynMemo()->SelectAll();
    AppSettings()->HTMLUpperCase = false;
    // The setting is switched to lowercase only after "<BR>" is already written, so the div is
    // lowercase but the line break stays uppercase. The caret ends at 20 characters of the opening
    // tag plus the 4 of the selection, which is 24, just before "</div>".
    Area().Html().InsertDiv(1);
    EXPECT_EQ(FirstLine(), "<div align=\"center\"><BR></div>");
    EXPECT_EQ(Area().SynMemo()->GetSelStart(), 24);
}

// An HTML insertion over a selection goes back whole with one undo, the selected text included.
TEST_F(EditorAreaTest, OneUndoTakesBackAnInsertionOverASelection)
{
    const struct {
        const char* What;
        std::function<void()> Insert;
    } cases[] = {
        {"bold", [this] { Area().Html().InsertTag(56); }},
        {"line break", [this] { Area().Html().InsertTag(59); }},
        {"div", [this] { Area().Html().InsertDiv(1); }},
    };
    int documents = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Each case opens its own file, so one case's undo history cannot affect the next.
        ASSERT_TRUE(Area().Documents().OpenDocument(File(QStringLiteral("page%1.html").arg(++documents), "<p>\nlocal page\n</p>\n"),
                                        QString()));
        const QString before = Text();
        // The editor ends a line with a single character (see "text\r" below), so offsets 4 to 14
        // cover "local page".
        Area().SynMemo()->SetSelection(4, 14);
        c.Insert();
        EXPECT_NE(Text(), before);
        // One undo step brings back both the removed selection and the text before the insertion.
        Area().SynMemo()->UndoRedoBlock(true);
        EXPECT_EQ(Text(), before);
    }
}

TEST_F(EditorAreaTest, DroppedFiles)
{
    // Two files: the message, nothing opened.
    Area().SynMemoFilesDropped({File("a.txt", "a"), File("b.txt", "b")});
    EXPECT_EQ(Messages, QStringList({"You cannot open multiple files. Please select only one file at a time."}));
    EXPECT_EQ(Tabs().Tabs().Count(), 0);
    // A folder on the empty area.
    Messages.clear();
    Tree.Folder("folder");
    // A drop on the empty area goes through DropFileTargetEditDrop. A folder there is refused with
    // a message.
    Area().DropFileTargetEditDrop({Tree.Path("folder")});
    EXPECT_EQ(Messages, QStringList({"Only files can be opened in the editor."}));
    // A file on the area opens; an unknown type is refused.
    Area().DropFileTargetEditDrop({Tree.Path("a.txt")});
    EXPECT_EQ(TabNames(), QStringList({Tree.Path("a.txt")}));
    Messages.clear();
    // An unknown extension is refused. Only the start of the message is fixed, because it may go
    // on.
    Area().DropFileTargetEditDrop({File("data.bin", "b")});
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("This file type '.bin' is not supported for editing."));
    // A folder on a text document: the message, without the question whether to open it.
    Messages.clear();
    // No step is scripted, so the drop is expected to show only the message and no question.
    TScriptedPrompts none;
    Area().SynMemoFilesDropped({Tree.Path("folder")});
    EXPECT_EQ(Messages, QStringList({"Only files can be opened in the editor."}));
    EXPECT_EQ(TabNames(), QStringList({Tree.Path("a.txt")}));
}

TEST_F(EditorAreaTest, LocalEntriesDraggedOntoTheEditorOpenThere)
{
    // The window is shown and made active before any OLE drag is run against it.
    Form->resize(900, 640);
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    const QString page = File("work/page.txt", "page\n");
    File("work/second.txt", "second\n");
    Tree.Folder("work/sub");
    ASSERT_TRUE(Form->LocalPane().GoToFolder(Tree.Path("work")));
    TPTShellList& list = *Form->LocalPane().lvMyComputer();
    // Finds a row by the end of its item's path. It gives nullptr while the row is not yet listed.
    const auto rowOf = [&list](const QString& Name) -> TListItem* {
        for (int i = 0; i < list.Count(); ++i)
            if (TPTShListData* data = list.GetItemData(i); data && data->GetPath().endsWith("/" + Name))
                return list.Item(i);
        return nullptr;
    };
    // The local list fills while events are pumped, so the test waits up to 5000 ms for all three
    // rows.
    ASSERT_TRUE(pumpUntil([&] { return rowOf("sub") && rowOf("page.txt") && rowOf("second.txt"); }, 5000));
    // Clears the selection, then selects and focuses each named row in turn, so the last name ends
    // up focused.
    const auto select = [&](const QStringList& Names) {
        list.ClearSelection();
        for (const QString& name : Names) {
            rowOf(name)->SetSelected(true);
            list.SetItemFocused(rowOf(name));
        }
    };
    // Drags the local list's selection onto Target and drops it there.
    const auto drag = [&](QWidget* Target) {
        const QPoint at = Target->rect().center();
        // The scripted loop presses the left button at the target's centre and then releases it
        // there, which makes the drop. Clearing the loop afterwards keeps later drags unscripted.
        win::ScriptedDragLoop loop({{Target, at, win::MK_LBUTTON}, {Target, at, 0}});
        win::SetDragLoop(&loop);
        list.StartOleDrag(0);
        win::SetDragLoop(nullptr);
    };

    // One file on the empty area opens, without a question.
    select({"page.txt"});
    drag(Area().fraHFTP());
    EXPECT_TRUE(Messages.isEmpty()) << Messages.join('|').toStdString();
    EXPECT_EQ(TabNames(), QStringList({page}));
    // Several, or a folder, on the editor: their messages, and nothing opens.
    select({"page.txt", "second.txt"});
    // Both refused drags add their messages in order, and the tabs stay at the single file opened
    // before.
    drag(Area().SynMemo()->viewport());
    select({"sub"});
    drag(Area().SynMemo()->viewport());
    EXPECT_EQ(Messages.join('|').toStdString(),
              "You cannot open multiple files. Please select only one file at a time.|"
              "Only files can be opened in the editor.");
    EXPECT_EQ(TabNames().join('|').toStdString(), page.toStdString());
    // Another file on the editor opens beside the first.
    select({"second.txt"});
    // A single file dropped on the editor itself opens in a second tab and becomes current.
    drag(Area().SynMemo()->viewport());
    EXPECT_EQ(TabNames().join('|').toStdString(), (page + '|' + Tree.Path("work/second.txt")).toStdString());
    EXPECT_EQ(FirstLine(), "second");
}

TEST_F(EditorAreaTest, TheSaveDialogOffersTheDocumentFiltersAndTheirExtensions)
{
    ASSERT_NE(Area().Documents().AddDocument(QString(), WebParserIndex(), QString()), nullptr);
    QStringList offered;
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        // The dynamic_cast throws if the prompt is not a file dialog.
        auto& files = dynamic_cast<QFileDialog&>(Dialog);
        offered = files.nameFilters();
        // The user picks the third filter and types a bare name.
        auto* types = files.findChild<QComboBox*>("fileTypeCombo");
        ASSERT_NE(types, nullptr);
        // setCurrentIndex alone does not emit activated or textActivated. Emitting them by hand
        // stands in for a user picking the filter.
        types->setCurrentIndex(2);
        Q_EMIT types->activated(2);
        Q_EMIT types->textActivated(types->itemText(2));
        auto* name = files.findChild<QLineEdit*>("fileNameEdit");
        ASSERT_NE(name, nullptr);
        name->setText(Tree.Path("notes"));
        Dialog.accept();
    });
    Form->Commands().Execute("actFileSaveAs");
    // Eight filters: the seven parser filters plus "All Files (*)" at the end.
    ASSERT_EQ(offered.size(), 8);
    EXPECT_EQ(offered[0].left(offered[0].indexOf(" (")), "Web Documents");
    EXPECT_EQ(offered[2], "Object Pascal Documents (*.pas *.dpr *.inc)");
    EXPECT_EQ(offered[7], "All Files (*)");
    // The bare name "notes" gets the first extension of the third filter and is saved as
    // notes.pas, which is also the new tab's caption.
    EXPECT_EQ(TabNames().join('|').toStdString(), Tree.Path("notes.pas").toStdString());
    EXPECT_TRUE(QFileInfo::exists(Tree.Path("notes.pas")));
}

TEST_F(EditorAreaTest, ALineWithoutEqualsShiftsNeitherTheSaveDialogsExtensionsNorTheParsers)
{
    TStrings& filters = *AppSettings()->EditFileFilters();
    // This line has no "=". Inserting it at index 2 checks that it is skipped instead of shifting
    // the filters that follow it.
    filters.Insert(2, "Broken line *.zzz[zzz]");
    // Both the dialog's filters and the parser list are rebuilt from the edited settings.
    Area().ApplyEditFileFilters();
    Area().FillParserList();
    const char* const names[] = {"Web Documents",    "Text Documents",         "Object Pascal Documents",
                                 "ANSI C Documents", "Visual Basic Documents", "Java Documents",
                                 "PL/SQL Documents"};
    for (int i = 0; i < 7; ++i)
        EXPECT_EQ(ParserList()->Strings(i).toStdString(), names[i]);

    // The filter the user picks in the save dialog, and the name a bare "doc" is saved under.
    const struct {
        int Filter;
        const char* Saved;
    } cases[] = {{0, "doc0.html"}, {1, "doc1.txt"}, {2, "doc2.pas"},
                 {3, "doc3.cpp"},  {6, "doc6.sql"}, {7, "doc7"}};
    for (const auto& c : cases) {
        ASSERT_NE(Area().Documents().AddDocument(QString(), WebParserIndex(), QString()), nullptr);
        TScriptedPrompts prompts;
        prompts.Then([&](QDialog& Dialog) {
            auto& files = dynamic_cast<QFileDialog&>(Dialog);
            EXPECT_EQ(files.nameFilters().size(), 8);
            auto* types = files.findChild<QComboBox*>("fileTypeCombo");
            ASSERT_NE(types, nullptr);
            types->setCurrentIndex(c.Filter);
            Q_EMIT types->activated(c.Filter);
            Q_EMIT types->textActivated(types->itemText(c.Filter));
            files.findChild<QLineEdit*>("fileNameEdit")
                ->setText(Tree.Path(QStringLiteral("doc%1").arg(c.Filter)));
            Dialog.accept();
        });
        Form->Commands().Execute("actFileSaveAs");
        EXPECT_EQ(Area().Documents().GetDocument(-1)->FileName.toStdString(), Tree.Path(c.Saved).toStdString())
            << c.Filter;
    }
}

TEST_F(EditorAreaTest, APictureDroppedOnTheEditorIsTheOneShown)
{
    ASSERT_TRUE(Area().Documents().OpenDocument(File("notes.txt", "n\n"), QString()));
    const QString picture = File("pics/photo.gif", QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs="));
    QString shown;
    TScriptedPrompts prompts;
    // The first prompt is the question whether to view the picture, answered Yes. The second is
    // the image viewer, whose location field must show the dropped file's path.
    prompts.Then(Click("&Yes")).Then([&](QDialog& Dialog) {
        auto* location = Dialog.findChild<QLineEdit*>("txtLocation");
        ASSERT_NE(location, nullptr);
        shown = location->text();
        Dialog.reject();
    });
    Area().SynMemoFilesDropped({picture});
    EXPECT_EQ(prompts.Shown(), 2);
    EXPECT_EQ(shown.toStdString(), picture.toStdString());
}

// "Insert into current document as IMG tag" for a picture dropped while no page is open: the new
// page the page dialog makes holds the tag, in its body; with the dialog cancelled no page is made.
TEST_F(EditorAreaTest, AnImageTagWithNoPageOpenGoesIntoTheNewPage)
{
    const QString picture = File("pics/photo.gif", QByteArray::fromBase64("R0lGODlhAQABAIAAAP///wAAACwAAAAAAQABAAACAkQBADs="));
    for (const bool pageMade : {false, true}) {
        SCOPED_TRACE(pageMade ? "a new page" : "no new page");
        TScriptedPrompts prompts;
        // The first dialog is the image viewer, confirmed with OK. The second is the page dialog,
        // cancelled in the first round and confirmed in the second.
        prompts.Then([](QDialog& Dialog) { static_cast<TImageViewFrm&>(Dialog).btnOk->click(); })
            .Then([&](QDialog& Dialog) {
                auto& page = static_cast<TEditPageFrm&>(Dialog);
                (pageMade ? page.btnOk : page.btnCancel)->click();
            });
        Area().DropFileTargetEditDrop({picture});
        EXPECT_EQ(prompts.Shown(), 2);
        // A cancelled page dialog leaves no tab. A confirmed one leaves the single new page.
        EXPECT_EQ(Tabs().Tabs().Count(), pageMade ? 1 : 0);
    }
    const QString text = Text();
    // The tag must come after "<body", which must not be at offset 0, and before "</body>". The
    // page is checked in the state the second round left it.
    const qsizetype body = text.indexOf("<body", 0, Qt::CaseInsensitive);
    const qsizetype tag = text.indexOf("<img src=\"photo.gif\"", 0, Qt::CaseInsensitive);
    EXPECT_GT(body, 0) << text.toStdString();
    EXPECT_GT(tag, body) << text.toStdString();
    EXPECT_LT(tag, text.indexOf("</body>", 0, Qt::CaseInsensitive)) << text.toStdString();
}

TEST_F(EditorAreaTest, AFileDroppedOnAWebPageBecomesALink)
{
    ASSERT_NE(Area().Documents().AddDocument(QString(), WebParserIndex(), QString()), nullptr);
    // The new Web document must be using the HTML parser, since a link is offered only for that
    // case.
    ASSERT_EQ(Area().SynMemo()->CurrentParser(), static_cast<TCustomSyntaxMemoParser*>(Area().parserHTML()));
    QString question;
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        question = Describe(Dialog);
        EXPECT_NE(ButtonOf(Dialog, "&Open"), nullptr);
        EXPECT_NE(ButtonOf(Dialog, "Cancel"), nullptr);
        // The question offers Open, Cancel and As Link. The test picks As Link.
        Click("As &Link")(Dialog);
    });
    Area().SynMemoFilesDropped({File("pics/photo.txt", "p")});
    EXPECT_TRUE(question.contains("Would you like insert 'photo.txt' as an HTML link or open it in the editor?"))
        << question.toStdString();
    EXPECT_EQ(FirstLine(), "<a href=\"photo.txt\"></a>");
    // The link uses only the file's name, without its folder. The caret lands after the 20
    // characters of the opening tag, between the tags.
    EXPECT_EQ(Area().SynMemo()->GetSelStart(), 20);
}

TEST_F(EditorAreaTest, TabsWidenAboveNinetySixPixelsPerInch)
{
    ASSERT_TRUE(Area().Documents().OpenDocument(File("a.txt", "a\n"), QString()));
    ASSERT_TRUE(Area().Documents().OpenDocument(File("b.txt", "b\n"), QString()));
    // Document 0 is modified but not current, because b.txt was opened last.
    Area().Documents().GetDocument(0)->Modified = true;
    Screen().SetPixelsPerInch(96);
    const int plain = Area().DocumentTabs().MeasureTab(0);
    const int selected = Area().DocumentTabs().MeasureTab(1);
    // At 120 pixels per inch, every tab is 9 wider than at 96. The modified tab that is not
    // current is 15 wider in all.
    Screen().SetPixelsPerInch(120);
    // A modified tab that is not the current one grows by 6 more.
    EXPECT_EQ(Area().DocumentTabs().MeasureTab(0), plain + 9 + 6);
    EXPECT_EQ(Area().DocumentTabs().MeasureTab(1), selected + 9);
}

TEST_F(EditorAreaTest, TheParsersAreNamedByTheFileFiltersAndOfferedInTheHighlightingMenu)
{
    // Each entry pairs a parser name taken from the file filters with its parser object. Index 0
    // is the HTML parser and index 6 is the SQL parser.
    const TStringList& parsers = *ParserList();
    ASSERT_EQ(parsers.Count(), 7);
    EXPECT_EQ(parsers.Strings(0), "Web Documents");
    EXPECT_EQ(parsers.Objects(0), Area().parserHTML());
    EXPECT_EQ(parsers.Objects(6), Area().parserSQL());

    ASSERT_TRUE(Area().Documents().OpenDocument(File("notes.txt", "n\n"), QString()));
    // Building the highlighting menu gives one item per parser. The current document's parser,
    // Text at index 1, is checked.
    Area().mniEditHighlighterClick();
    const QList<QAction*> items = Area().mniEditHighlighter()->actions();
    ASSERT_EQ(items.size(), 7);
    EXPECT_TRUE(items[1]->isChecked());
    // Choosing another parser names it in the document.
    items[0]->trigger();
    EXPECT_EQ(Area().Documents().GetDocument(-1)->ParserName, "Web Documents");
    EXPECT_EQ(Area().SynMemo()->CurrentParser(), static_cast<TCustomSyntaxMemoParser*>(Area().parserHTML()));
}

TEST_F(EditorAreaTest, UndoAndRedoGoByWholeSteps)
{
    ASSERT_TRUE(Area().Documents().OpenDocument(File("u.txt", "text\n"), QString()));
    Area().SynMemo()->SetSelStart(0);
    Area().SynMemo()->SetSelText("one ");
    Area().SynMemo()->SetSelText("two ");
    // Each inserted text is its own undo step, so one undo removes only "two ".
    Area().SynMemo()->UndoRedoBlock(true);
    EXPECT_EQ(FirstLine(), "one text");
    Area().SynMemo()->UndoRedoBlock(true);
    EXPECT_EQ(FirstLine(), "text");
    // Undoing back to the state the file was opened in clears the modified flag.
    EXPECT_FALSE(Area().SynMemo()->Modified());
    Area().SynMemo()->UndoRedoBlock(false);
    EXPECT_EQ(FirstLine(), "one text");
}

// A typed run goes back and comes again as one step, by the Edit menu and by the editor's keys alike.
TEST_F(EditorAreaTest, UndoAndRedoTakeATypedRunWhole)
{
    TSyntaxMemo& editor = *Area().SynMemo();
    // Finds the Edit menu action by its object name and runs the action's Update before triggering
    // it.
    const auto menuItem = [this](const char* Name) {
        return [this, Name] {
            for (QAction* item : Area().mnuEdit()->actions()) {
                if (item->objectName() == QLatin1String(Name)) {
                    if (auto* action = qobject_cast<TAction*>(item))
                        action->Update();
                    item->trigger();
                }
            }
        };
    };
    const auto keys = [&editor](Qt::KeyboardModifiers Modifiers) {
        // Ctrl+Z undoes and Ctrl+Shift+Z redoes, both sent straight to the editor.
        return [&editor, Modifiers] { QTest::keyClick(&editor, Qt::Key_Z, Modifiers); };
    };
    const struct {
        const char* Way;
        std::function<void()> Undo, Redo;
    } cases[] = {
        {"Edit menu", menuItem("actEditUndo"), menuItem("actEditRedo")},
        {"Ctrl+Z", keys(Qt::ControlModifier), keys(Qt::ControlModifier | Qt::ShiftModifier)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Way);
        ASSERT_TRUE(Area().Documents().OpenDocument(File(QStringLiteral("%1.txt").arg(c.Way), "text\n"), QString()));
        editor.setFocus();
        editor.SetSelStart(0);
        // The typed characters and the Return form one run. A single undo has to take all of it
        // back.
        QTest::keyClicks(&editor, "<h1>Hi</h1>");
        QTest::keyClick(&editor, Qt::Key_Return);
        ASSERT_EQ(FirstLine(), "<h1>Hi</h1>");
        c.Undo();
        // After the undo, only the original line is left, ended by the editor's single "\r", and
        // the document counts as unmodified.
        EXPECT_EQ(editor.TextStore().GetText(0, editor.TextLength()), "text\r");
        EXPECT_FALSE(editor.Modified());
        c.Redo();
        EXPECT_EQ(FirstLine(), "<h1>Hi</h1>");
        EXPECT_EQ(editor.Lines().Strings(1), "text");
    }
}

// Each document is saved with the line ends its file had, also after the tabs were switched, so
// that only the edited lines differ from the file.
TEST_F(EditorAreaTest, EachDocumentIsSavedWithTheLineEndsOfItsFile)
{
    const struct {
        const char* Name;
        QByteArray Text;
        QByteArray Saved;
    } cases[] = {
        {"dos.html", "<p>\r\none\r\n</p>\r\n", "new\r\n<p>\r\none\r\n</p>\r\n"},
        {"unix.txt", "one\ntwo\n", "new\none\ntwo\n"},
        {"mac.txt", "one\rtwo", "new\rone\rtwo"},
    };
    for (const auto& c : cases)
        ASSERT_TRUE(Area().Documents().OpenDocument(File(c.Name, c.Text), QString()));
    // Each tab is made current in turn, edited at its start and saved with actEditSave. This shows
    // the line ends are kept per document across tab switches.
    for (int i = 0; i < Tabs().Tabs().Count(); ++i) {
        Tabs().SetTabIndex(i);
        Area().SynMemo()->SetSelStart(0);
        // The same "new\r\n" is inserted into every document, yet each file gets its own line end
        // after "new".
        Area().SynMemo()->SetSelText("new\r\n");
        Form->Commands().Execute(QStringLiteral("actEditSave"));
    }
    for (const auto& c : cases)
        EXPECT_EQ(Tree.Read(c.Name), c.Saved) << c.Name;
}

// The code-template command, from the Edit menu or by its key in the editor, opens the language's
// options on their Code Templates page alone.
TEST_F(EditorAreaTest, TheCodeTemplateCommandOpensTheTemplatesPage)
{
    Form->show();
    Form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
    ASSERT_TRUE(Area().Documents().OpenDocument(File("page.html", "<p>\n"), QString()));
    TSyntaxMemo& editor = *Area().SynMemo();
    editor.setFocus();
    QAction* item = nullptr;
    for (QAction* action : Area().mnuEdit()->actions())
        if (action->objectName() == "actCodeTemplate")
            item = action;
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->text(), "Code Te&mplates...");

    TScriptedPrompts prompts;
    const auto templatesPageAlone = [](QDialog& Dialog) {
        auto& options = static_cast<TOptionsDialog&>(Dialog);
        // The options dialog must show exactly one page, the Code Templates page, for both the
        // menu command and the key.
        EXPECT_EQ(options.PageControl->count(), 1);
        EXPECT_EQ(options.PageControl->currentWidget(), options.TemplatesPage);
        options.CancelButton->click();
    };
    prompts.Then(templatesPageAlone).Then(templatesPageAlone);
    static_cast<TAction*>(item)->Update();
    item->trigger();
    // Ctrl+Shift+J is the command's key in the editor. It opens the second prompt and types
    // nothing, so the text stays "<p>\r".
    QTest::keyClick(&editor, Qt::Key_J, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(prompts.Shown(), 2);
    EXPECT_EQ(editor.TextStore().GetText(0, editor.TextLength()), "<p>\r");
}

// The code templates of their file are offered in documents of every language; at the end the
// file is left alone while they are unchanged, and gets them back once the user changed them.
TEST_F(EditorAreaTest, CodeTemplatesComeFromTheirFileAndGoBackChanged)
{
    const QString path = ProgramFolder() + "codetpl.tpl";
    const auto write = [&path](const QByteArray& Text) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(Text);
    };
    // A template is written as "[name | description]" followed by its body, each line ended with
    // CR LF.
    write("[hw | hello]\r\n<p>|</p>\r\n");
    Area().LoadCodeTemplates();
    for (const char* name : {"page.html", "notes.txt", "unit.pas"}) {
        ASSERT_TRUE(Area().Documents().OpenDocument(File(name, ""), QString()));
        QByteArray body;
        // The template loaded from the file is found under "hw" in HTML, text and Pascal documents
        // alike.
        EXPECT_TRUE(Area().SynMemo()->GetCodeTemplates().GetMacro("hw", body)) << name;
        EXPECT_EQ(body, "<p>|</p>") << name;
    }

    // The file is overwritten on disk. Saving unchanged templates must leave it as written, which
    // shows nothing was rewritten.
    write("left alone");
    Area().SaveCodeTemplates();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "left alone");
    file.close();

    // Once a template is added, saving writes the whole set back, keeping the loaded "hw" next to
    // the new "b".
    Area().SynMemo()->GetCodeTemplates().SetMacro("b", "bold", "<b>|</b>");
    Area().SaveCodeTemplates();
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray saved = file.readAll();
    EXPECT_TRUE(saved.contains("[hw | hello]\r\n<p>|</p>\r\n")) << saved.toStdString();
    EXPECT_TRUE(saved.contains("[b | bold]\r\n<b>|</b>\r\n")) << saved.toStdString();
    // The templates file is removed so later tests do not load it.
    QFile::remove(path);
}

// Changed templates that cannot be written are reported with the file and the reason, and the
// file keeps the templates it had.
TEST_F(EditorAreaTest, TemplatesThatCannotBeWrittenAreReported)
{
    // The test runs unprivileged, since a privileged process would not be stopped by the folder's
    // permissions.
    HFTP_RUN_UNPRIVILEGED();
    const QString folder = ProgramFolder();
    const QString path = folder + "codetpl.tpl";
    const QByteArray stored = "[hw | hello]\r\n<p>|</p>\r\n";
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(stored);
    file.close();
    Area().LoadCodeTemplates();
    ASSERT_TRUE(Area().Documents().OpenDocument(File("page.html", ""), QString()));
    Area().SynMemo()->GetCodeTemplates().SetMacro("b", "bold", "<b>|</b>");

    const QFile::Permissions writable = QFileInfo(folder).permissions();
    // The folder is made readable and searchable but not writable for the save. Its permissions
    // are restored right after, before any ASSERT could end the test early.
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    Area().SaveCodeTemplates();
    QFile::setPermissions(folder, writable);
    // This error is read from the registry's messages, not from the message boxes the other tests
    // collect.
    EXPECT_EQ(Registry.TakeMessages(), QStringList({"Cannot create file \"" + path + "\". Permission denied"}));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The failed save leaves the file holding the templates it had before.
    EXPECT_EQ(file.readAll(), stored);
    file.close();
    QFile::remove(path);
}

TEST_F(EditorAreaTest, TheLogFileOpensInATab)
{
    Area().actViewLogFileExecute();
    ASSERT_EQ(Tabs().Tabs().Count(), 1);
    // The log opens in one tab whose caption is the log file's path, and it is highlighted as a
    // text document.
    EXPECT_EQ(Tabs().Tabs().Strings(0), TSessionLog::LogFilePath());
    EXPECT_TRUE(Text().contains("Winsock version")) << Text().toStdString();
    EXPECT_EQ(Area().Documents().GetDocument(-1)->ParserName, "Text Documents");
}

TEST_F(EditorAreaTest, AnImageThatWasNotHandedOverIsReported)
{
    // The message is posted with both parameters zero, so no image is handed over. processEvents
    // delivers it and the area reports that the image could not be loaded.
    win::PostMessage(Area().Handle(), WM_IMAGE_OPEN, 0, 0);
    QApplication::processEvents();
    EXPECT_EQ(Messages, QStringList({"Could not load remote image data."}));
}

TEST_F(EditorAreaTest, ClosingTheWindowStopsAtAnUnsavedDocument)
{
    Form->show();
    OpenModified("draft.txt");
    // Cancel at the save question makes close() return false and keeps the window visible. No lets
    // it close without writing the draft.
    MessageAnswer = mrCancel;
    EXPECT_FALSE(Form->close());
    EXPECT_TRUE(Form->isVisible());
    MessageAnswer = mrNo;
    EXPECT_TRUE(Form->close());
    EXPECT_EQ(Tree.Read("draft.txt"), "x\n");
}

TEST_F(EditorAreaTest, ASaveOntoAPipeIsRefusedWithAMessageAndTheDocumentStaysModified)
{
    OpenModified("page.txt");
    const QString name = Tree.Path("page.txt");
    // The file is replaced by a named pipe of the same name, so the save finds a path that exists
    // but is not a plain file.
    ASSERT_TRUE(QFile::remove(name));
    ASSERT_EQ(::mkfifo(QFile::encodeName(name).constData(), 0644), 0);
    Form->Commands().Execute("actEditSave");
    EXPECT_EQ(Messages, QStringList({QStringLiteral("Cannot save to \"%1\": it is a named pipe, not a plain file.").arg(name)}));
    // The refused save changes nothing: the editor and the document both stay modified, and the
    // text is still "yx".
    EXPECT_TRUE(Area().SynMemo()->Modified());
    EXPECT_TRUE(Area().Documents().GetDocument(-1)->Modified);
    EXPECT_EQ(FirstLine(), "yx");
}
