// The editor's find and replace dialog: what its OK and Replace All do to the editor (with the
// prompts answered from a script), its buttons, and what it keeps in the registry between two
// lifetimes.
#include "dialogs/ed_repl_frm.h"

#include "editor/custom_syntax_memo.h"
#include "editor/document/text_encoding.h"
#include "editor/stub_parser.h"
#include "editor/search/search_text.h"
#include "platform/registry/reg_ini_file.h"
#include "platform/widgets/std_controls.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QKeyEvent>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

namespace {

class FindReplace : public ::testing::Test {
protected:
    TRegistryScope scope;
    TCustomSyntaxMemo memo;
    TFindReplaceController controller;

    FindReplace() { controller.SetEditor(&memo); }
    void Load(std::string_view Text, int SelStart = 0, int SelEnd = 0)
    {
        memo.SetText(Text);
        memo.SetSelection(SelStart, SelEnd);
    }
    std::string Text() { return memo.TextStore().GetText(0, memo.TextLength()); }
    std::pair<int, int> Selection() const { return {memo.SelStart(), memo.SelEnd()}; }
    static TFindReplaceRequest Request(const QString& Find, const QString& Replace = {}, unsigned Options = 0,
                                       bool Prompt = true)
    {
        return {Find, Replace, Options, Prompt};
    }
    static TScriptedPrompts::TStep Answer(const QString& Text, const QString& Caption)
    {
        return [Text, Caption](QDialog& Dialog) {
            EXPECT_EQ(Describe(Dialog), Text);
            Click(Caption)(Dialog);
        };
    }
};

TEST_F(FindReplace, TheSelectedTextSearchedAgainFindsTheNextOne)
{
    Load("abc xabc abc", 0, 3);
    EXPECT_TRUE(controller.Find(Request("abc", {}, foMatchCase)));
    EXPECT_EQ(Selection(), std::make_pair(5, 8));
    Load("ABC xabc abc", 0, 3);
    EXPECT_TRUE(controller.Find(Request("abc")));
    EXPECT_EQ(Selection(), std::make_pair(5, 8));
    // With case on, a selected "ABC" is not the text "abc": the search starts at the selection.
    Load("ABC xabc ABC", 0, 3);
    EXPECT_TRUE(controller.Find(Request("abc", {}, foMatchCase)));
    EXPECT_EQ(Selection(), std::make_pair(5, 8));
    // Backward from the selection, and a regular expression.
    Load("abc xabc abc", 9, 12);
    EXPECT_TRUE(controller.Find(Request("abc", {}, foBackward)));
    EXPECT_EQ(Selection(), std::make_pair(5, 8));
    EXPECT_TRUE(controller.Find(Request("a.c", {}, foRegularExpression)));
    EXPECT_EQ(Selection(), std::make_pair(9, 12));

    TScriptedPrompts prompts;
    prompts.Then(Answer("[Information] 'zz' not found", "OK"));
    EXPECT_FALSE(controller.Find(Request("zz")));
    EXPECT_EQ(Selection(), std::make_pair(9, 12));
}

TEST_F(FindReplace, ReplaceOneAsksFirst)
{
    Load("one two one");
    TScriptedPrompts prompts;
    prompts.Then(Answer("[Confirm] Replace this instance of 'one' with '1'?", "&No"))
        .Then(Answer("[Confirm] Replace this instance of 'one' with '1'?", "&Yes"));
    EXPECT_TRUE(controller.ReplaceOne(Request("one", "1")));
    EXPECT_EQ(Text(), "one two one");
    EXPECT_EQ(Selection(), std::make_pair(0, 3));
    // The selection is the find text: the next one is replaced.
    EXPECT_TRUE(controller.ReplaceOne(Request("one", "1")));
    EXPECT_EQ(Text(), "one two 1");
    // Without asking; an empty regular-expression match is passed over.
    Load("ab xx");
    EXPECT_TRUE(controller.ReplaceOne(Request("x*", "-", foRegularExpression, false)));
    EXPECT_EQ(Text(), "ab -");
}

TEST_F(FindReplace, ReplaceAllWithPrompts)
{
    const QString question = "[Confirm] Replace this instance of 'a' with 'b'?";
    Load("a a a a");
    {
        TScriptedPrompts prompts;
        for (int i = 0; i < 4; ++i)
            prompts.Then(Answer(question, "&No"));
        EXPECT_EQ(controller.ReplaceAll(Request("a", "b")), 0);
        EXPECT_EQ(Text(), "a a a a");
    }
    {
        TScriptedPrompts prompts;
        prompts.Then(Click("&Yes")).Then(Click("&Yes")).Then(Click("Cancel"));
        EXPECT_EQ(controller.ReplaceAll(Request("a", "b")), 2);
        EXPECT_EQ(Text(), "b b a a");
    }
    memo.Undo();
    EXPECT_EQ(Text(), "a a a a");
}

TEST_F(FindReplace, ReplaceAllRunsForwardAndEnds)
{
    struct TCase {
        const char* Text;
        const char* Find;
        const char* Replace;
        unsigned Options;
        int Count;
        const char* Result;
    };
    const TCase cases[] = {
        // An empty match is passed over, so these end.
        {"axxbx", "x*", "", foRegularExpression, 2, "ab"},
        {"abab", "(b)?", "-", foRegularExpression, 2, "a-a-"},
        // Back selected still replaces from the start forward.
        {"cat cat", "cat", "dog", foBackward, 2, "dog dog"},
        {"aaa", "a", "aa", 0, 3, "aaaaaa"},
        {"(a)(b) ab", "(a)(b)", "%2%1", foRegularExpression, 1, "(a)(b) a"},
        {"none", "zz", "y", 0, 0, "none"},
    };
    for (const TCase& c : cases) {
        Load(c.Text, 2, 2);
        EXPECT_EQ(controller.ReplaceAll(Request(c.Find, c.Replace, c.Options, false)), c.Count) << c.Text;
        EXPECT_EQ(Text(), c.Result) << c.Text;
    }
}

// Each replacement opens a comment that runs to the end of the text. Without prompts the changed
// lines are highlighted once, at the end, and come out as a fresh editor colours them.
TEST_F(FindReplace, ReplaceAllWithoutPromptsHighlightsTheChangedLinesOnce)
{
    TStubParser parser;
    memo.SetParser(1, &parser);
    std::string text;
    for (int i = 0; i < 300; ++i)
        text += "a b\r";
    Load(text);
    int runs = 0;
    memo.OnTokenSeen = [&runs](TObject*, int& Token, int, int) { runs += Token == -1; };
    EXPECT_EQ(controller.ReplaceAll(Request("b", "b /*", 0, false)), 300);
    EXPECT_EQ(runs, 1);

    TCustomSyntaxMemo fresh;
    fresh.SetParser(1, &parser);
    fresh.SetText(Text());
    const auto tokens = [](TCustomSyntaxMemo& Memo) {
        std::string all;
        for (const TLineRecord* line = Memo.TextStore().FirstLine(); line; line = line->Next)
            all.append(reinterpret_cast<const char*>(line->Tokens.get()), std::size_t(line->Length()));
        return all;
    };
    EXPECT_EQ(tokens(memo), tokens(fresh));
}

TEST(FindReplaceController, OptionsAndHistories)
{
    EXPECT_EQ(TFindReplaceController::OptionsOf(true, true, true, true), 16u + 64 + 32 + 128);
    EXPECT_EQ(TFindReplaceController::MaskFindOpt(256 | 8 | 16), 16u);
    EXPECT_EQ(TFindReplaceController::MaskFindOpt(-1), 240u);
    QStringList history;
    for (int i = 0; i < 12; ++i)
        history = TFindReplaceController::WithHistoryEntry(history, QString::number(i));
    EXPECT_EQ(history.size(), 10);
    EXPECT_EQ(history.front(), "11");
    EXPECT_EQ(TFindReplaceController::WithHistoryEntry(history, "5"), history);
}

TEST_F(FindReplace, AnEmptyFindTextDisablesOkAndReplaceAll)
{
    TEdReplFrm* form = GetEdReplFrm();
    form->Execute({}, &memo, TEdReplFrm::fmReplace);
    EXPECT_FALSE(memo.HideSelection);
    form->cbFindHistoryBox->setEditText({});
    EXPECT_FALSE(form->btnOk->isEnabled());
    EXPECT_FALSE(form->btnReplaceAllButton->isEnabled());
    form->cbFindHistoryBox->setEditText("a");
    EXPECT_TRUE(form->btnOk->isEnabled());
    EXPECT_TRUE(form->btnReplaceAllButton->isEnabled());
    // The buttons stand from the right, 3 pixels apart; find mode hides the replace controls.
    EXPECT_EQ(form->btnCancel->x() - form->btnReplaceAllButton->geometry().right(), 4);
    EXPECT_EQ(form->btnReplaceAllButton->x() - form->btnOk->geometry().right(), 4);
    // Executed again while open, it takes the new text at once.
    form->Execute("two", &memo, TEdReplFrm::fmFind);
    EXPECT_EQ(form->cbFindHistoryBox->currentText(), "two");
    EXPECT_EQ(form->windowTitle(), "Find");
    EXPECT_FALSE(form->cbReplHistoryBox->isVisible());
    EXPECT_EQ(form->btnCancel->x() - form->btnOk->geometry().right(), 4);
    form->btnCancel->click();
    EXPECT_TRUE(memo.HideSelection);
    EXPECT_EQ(GetEdReplFrm(1), nullptr);
}

// A find text typed and confirmed with Return is searched as typed, though an earlier search
// begins with it or differs from it in case only.
TEST_F(FindReplace, ReturnSearchesTheTextAsTyped)
{
    Load("server SERVER se");
    TEdReplFrm* form = GetEdReplFrm();
    form->Execute({}, &memo, TEdReplFrm::fmFind);
    form->chkUseCaseBox->setChecked(true);
    form->optFwdDirection->setChecked(true);
    form->cbFindHistoryBox->addItem("server");
    const struct {
        const char* Typed;
        std::pair<int, int> Found;
    } cases[] = {{"se", {0, 2}}, {"SERVER", {7, 13}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Typed);
        memo.SetSelection(0, 0);
        form->cbFindHistoryBox->setEditText({});
        QTest::keyClicks(form->cbFindHistoryBox, c.Typed);
        QTest::keyClick(form->cbFindHistoryBox, Qt::Key_Return);
        EXPECT_EQ(form->cbFindHistoryBox->currentText(), c.Typed);
        EXPECT_EQ(Selection(), c.Found);
    }
    GetEdReplFrm(1);
}

// The message boxes the dialog's buttons bring up are not hidden behind it: each is kept above
// the dialog, which stays on top of the editor meanwhile.
TEST_F(FindReplace, TheDialogsMessageBoxesComeUpOverIt)
{
    Load("one two");
    TEdReplFrm* form = GetEdReplFrm();
    const struct {
        TEdReplFrm::TMode Mode;
        const char* Find;
        QPushButton* Button;
        const char* Answer;
    } cases[] = {
        {TEdReplFrm::fmFind, "zz", form->btnOk, "OK"},
        {TEdReplFrm::fmReplace, "one", form->btnOk, "&No"},
        {TEdReplFrm::fmReplace, "two", form->btnReplaceAllButton, "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Find);
        form->Execute(c.Find, &memo, c.Mode);
        form->chkPromptOnReplBox->setChecked(true);
        TScriptedPrompts prompts;
        const auto overTheDialog = [&](const QString& Answer) {
            return [&, Answer](QDialog& Dialog) {
                EXPECT_EQ(Dialog.windowHandle()->transientParent(), form->windowHandle());
                EXPECT_TRUE(form->windowHandle()->flags() & Qt::WindowStaysOnTopHint);
                Click(Answer)(Dialog);
            };
        };
        prompts.Then(overTheDialog(c.Answer));
        // Replace All then says how many it replaced.
        const bool all = c.Button == form->btnReplaceAllButton;
        if (all)
            prompts.Then(overTheDialog("OK"));
        c.Button->click();
        EXPECT_EQ(prompts.Shown(), all ? 2 : 1);
    }
    EXPECT_EQ(Text(), "one two");
    GetEdReplFrm(1);
}

TEST_F(FindReplace, TheDialogRemembersItsChoicesAndHistories)
{
    Load("abc abc");
    {
        TEdReplFrm* form = GetEdReplFrm();
        form->Execute("abc", &memo, TEdReplFrm::fmReplace);
        EXPECT_EQ(form->windowTitle(), "Find and Replace");
        EXPECT_EQ(form->cbFindHistoryBox->currentText(), "abc");
        EXPECT_TRUE(form->chkPromptOnReplBox->isChecked());
        form->chkPromptOnReplBox->setChecked(false);
        form->chkUseCaseBox->setChecked(true);
        form->optBackDirection->setChecked(true);
        TScriptedPrompts prompts;
        for (int i = 0; i < 11; ++i) {
            form->cbFindHistoryBox->setEditText(QString("old%1").arg(i));
            form->cbReplHistoryBox->setEditText(QString("new%1").arg(i));
            prompts.Then(Answer("[Information] 0 occurrence(s) replaced.", "OK"));
            form->btnReplaceAllButton->click();
        }
        form->cbFindHistoryBox->setEditText("abc");
        form->cbReplHistoryBox->setEditText("xyz");
        prompts.Then(Answer("[Information] 2 occurrence(s) replaced.", "OK"));
        form->btnReplaceAllButton->click();
        EXPECT_EQ(Text(), "xyz xyz");
        GetEdReplFrm(1);
    }
    scope.Reload();
    TRegIniFile values(DialogKey("Search Edit"));
    EXPECT_EQ(values.ReadInteger({}, "FindOpt", -1), 16 + 128);
    EXPECT_EQ(values.ReadInteger({}, "Direction", -1), 0);
    EXPECT_EQ(values.ReadInteger({}, "PromptOnReplace", -1), 0);
    EXPECT_EQ(values.ReadString({}, "LastReplace", {}), "xyz");

    TEdReplFrm* form = GetEdReplFrm();
    EXPECT_TRUE(form->chkUseCaseBox->isChecked());
    EXPECT_FALSE(form->chkRegExBox->isChecked());
    EXPECT_TRUE(form->optBackDirection->isChecked());
    EXPECT_FALSE(form->chkPromptOnReplBox->isChecked());
    form->Execute({}, &memo, TEdReplFrm::fmReplace);
    EXPECT_EQ(form->cbFindHistoryBox->currentText(), "abc");
    EXPECT_EQ(form->cbReplHistoryBox->currentText(), "xyz");
    ASSERT_EQ(form->cbFindHistoryBox->count(), 10);
    EXPECT_EQ(form->cbFindHistoryBox->itemText(0), "abc");
    EXPECT_EQ(form->cbFindHistoryBox->itemText(1), "old10");
    ASSERT_EQ(form->cbReplHistoryBox->count(), 10);
    EXPECT_EQ(form->cbReplHistoryBox->itemText(0), "xyz");
    GetEdReplFrm(1);

    // A stored 256 does not switch searching off.
    TRegIniFile(DialogKey("Search Edit")).WriteInteger({}, "FindOpt", 256 | 32);
    form = GetEdReplFrm();
    EXPECT_EQ(form->FindOpt(), 32u);
    GetEdReplFrm(1);
}

} // namespace

// A UTF-8 page stays valid UTF-8 through typing, pasting, replacing and saving; a Windows-1252
// page gets the code page's bytes and keeps every byte it had.
TEST_F(FindReplace, APageKeepsItsEncodingThroughTypingPastingAndReplacing)
{
    struct Case {
        QByteArray file;
        QByteArray saved;
        bool utf8;
    };
    // After "<p>": an e acute typed, a euro sign pasted, a hiragana typed; the euro sign is then
    // replaced by an E acute and itself.
    const Case cases[] = {
        {"<p>caf\xc3\xa9</p>\n", "<p>\xc3\xa9\xc3\x89\xe2\x82\xac\xe3\x81\x82" "caf\xc3\xa9</p>\n", true},
        {"<meta charset=\"utf-8\"><p>plain</p>\n",
         "<meta charset=\"utf-8\"><p>\xc3\xa9\xc3\x89\xe2\x82\xac\xe3\x81\x82plain</p>\n", true},
        // The code page has no hiragana: typing it beeps.
        {"<p>caf\xe9 \x81\x8d\xff</p>\n", "<p>\xe9\xc9\x80" "caf\xe9 \x81\x8d\xff</p>\n", false},
    };
    QTemporaryDir folder;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        const QString name = folder.filePath(QStringLiteral("page.html"));
        {
            QFile file(name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(c.file);
        }
        memo.LoadFromFile(name);
        ASSERT_EQ(memo.TextEncoding(), c.utf8 ? TTextEncoding::Utf8 : TTextEncoding::Windows1252);

        const int start = int(c.file.indexOf("<p>")) + 3;
        memo.SetSelection(start, start);
        QKeyEvent typed(QEvent::KeyPress, Qt::Key_Eacute, Qt::NoModifier, QStringLiteral("\u00e9"));
        QApplication::sendEvent(&memo, &typed);
        QGuiApplication::clipboard()->setText(QStringLiteral("\u20ac"));
        memo.PasteFromClipboard();
        QInputMethodEvent committed;
        committed.setCommitString(QStringLiteral("\u3042"));
        QApplication::sendEvent(&memo, &committed);
        memo.SetSelection(0, 0);
        EXPECT_EQ(controller.ReplaceAll(Request(QStringLiteral("\u20ac"), QStringLiteral("\u00c9\u20ac"), 0, false)), 1);
        memo.SaveToFile(name);

        QFile saved(name);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), c.saved);
        QProcess iconv;
        iconv.start(QStringLiteral("iconv"), {QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
                                              QStringLiteral("UTF-8"), name});
        ASSERT_TRUE(iconv.waitForFinished());
        EXPECT_EQ(iconv.exitCode() == 0, c.utf8) << iconv.readAllStandardError().toStdString();
    }
}
