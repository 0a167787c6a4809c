// The editor options dialog run through the parser: the pages shown, the copy of the settings
// that Cancel drops and OK keeps, the margin and number edits, the key assignments, the word
// lists and picking elements in the sample.
#include "highlighter/options/dfs_color_button.h"
#include "highlighter/options/key_assign_dialog.h"
#include "highlighter/options/options_dialog.h"
#include "highlighter/options/sm_hot_key.h"
#include "highlighter/options/spin_button.h"
#include "highlighter/language_parsers.h"
#include "highlighter/syntax_memo_parser.h"

#include "support/registry_scope.h"
#include "support/scripted_prompts.h"

#include "editor/language/sm_settings.h"
#include "editor/syntax_memo.h"

#include "platform/registry/registry.h"
#include "platform/rtl/streams.h"
#include "platform/ui/shortcut_text.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace {

// Saves the settings through their own SaveToStream into a memory stream and copies out exactly
// Size() bytes, so two results compare equal only when the saved streams match byte for byte.
QByteArray SettingsBytes(const TSM_Settings& Settings)
{
    TMemoryStream stream;
    Settings.SaveToStream(stream);
    return QByteArray(static_cast<const char*>(stream.Memory()), int(stream.Size()));
}

// The scripted prompt only hands over a QDialog, so this cast is correct only in prompts answering
// the options dialog itself, not the message boxes or key wizards it opens.
TOptionsDialog& Options(QDialog& Dialog)
{
    return static_cast<TOptionsDialog&>(Dialog);
}

// Each test gets its own owner and parser set; parser_ is the first parser that
// CreateLanguageParsers returns.
class OptionsDialog : public ::testing::Test {
protected:
    TComponent owner_;
    // Members initialise in declaration order, so owner_ already exists when its address is passed
    // here.
    std::vector<TSyntaxMemoParser*> parsers_ = CreateLanguageParsers(&owner_);
    // This dereferences front(), so it relies on parsers_ being non-empty and on being declared
    // after parsers_.
    TSyntaxMemoParser& parser_ = *parsers_.front();

    // A change on every page: an option, a margin, a style's colour, a binding, a replacement
    // and a template.
    static void ChangeEveryPage(TOptionsDialog& Dialog)
    {
        // The click toggles the box, so the copy differs from the settings whichever state the
        // option started in.
        Dialog.OptionBox("WordSelectBox")->click();
        // Later checks expect this value to reach the settings' Gutter and an attached editor's
        // Gutter() after OK.
        Dialog.LeftBorderWidthBox->setText(QStringLiteral("50"));
        // The element row is chosen first so that the colour set next goes to that element's
        // style.
        Dialog.SynElementsBox->setCurrentRow(0);
        Dialog.ForegroundButton->SetColor(TColor(0x123456));
        // Row 0 is selected before Delete so a binding of the first command is removed, provided
        // it has one.
        Dialog.CommandDescListBox->setCurrentRow(0);
        Dialog.DeleteButton->click();
        Dialog.ReplaceBox->setText(QStringLiteral("recieve"));
        Dialog.WithBox->setText(QStringLiteral("receive"));
        // With a new word in ReplaceBox this button adds the pair to the list.
        Dialog.AutoReplButton1->click();
        Dialog.cteNameBox->setText(QStringLiteral("zz"));
        Dialog.cteDescBox->setText(QStringLiteral("a template"));
        Dialog.SyntaxMemo1->SetText("body");
        // The name, description and body must all be filled before this click adds the template.
        Dialog.CodeTemplateButton1->click();
    }
};

// A page mask of zero returns false without any dialog ever reaching the prompts.
TEST_F(OptionsDialog, AnEmptyPageSetShowsNothing)
{
    TScriptedPrompts prompts;
    EXPECT_FALSE(parser_.ShowOptionsDialog(0));
    EXPECT_EQ(prompts.Shown(), 0);
}

TEST_F(OptionsDialog, OnlyTheKeyAssignmentsPageIsItsOneActiveTab)
{
    TScriptedPrompts prompts;
    // With only the ppKEYS bit set, the control holds a single tab, and that tab is the current
    // one.
    prompts.Then([](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        EXPECT_EQ(options.windowTitle(), QStringLiteral("Editor Options"));
        EXPECT_EQ(options.PageControl->count(), 1);
        EXPECT_EQ(options.PageControl->currentWidget(), options.KeysPage);
        EXPECT_EQ(options.PageControl->tabText(0), QStringLiteral("Key assignments"));
        options.CancelButton->click();
    });
    // Cancel makes ShowOptionsDialog return false.
    EXPECT_FALSE(parser_.ShowOptionsDialog(1 << ppKEYS));
}

TEST_F(OptionsDialog, AllPagesOpenOnHighlightingWithTheSampleShowingTheLanguage)
{
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        // AllPropEdPages gives five tabs, and Highlighting is the one shown first.
        EXPECT_EQ(options.PageControl->count(), 5);
        EXPECT_EQ(options.PageControl->currentWidget(), options.HighlightingPage);
        EXPECT_EQ(options.LangNameBox->text(), parser_.Settings().Name);
        EXPECT_FALSE(options.FEditor->GetText().empty());
        // The sample is highlighted: some character carries a token.
        std::vector<std::uint8_t> tokens(std::size_t(options.FEditor->TextLength()) + 1);
        // The buffer is one byte longer than the text; any nonzero byte means the parser marked at
        // least one character of the sample.
        options.FEditor->GetTokenBytes(tokens, nullptr);
        EXPECT_TRUE(std::any_of(tokens.begin(), tokens.end(), [](std::uint8_t t) { return t != 0; }));
        // The element list ends in the three fixed items.
        const int count = options.SynElementsBox->count();
        ASSERT_GT(count, 3);
        // The three fixed items carry the ids 16384, 16385 and 16386 in Qt::UserRole, after the
        // language's own style rows.
        EXPECT_EQ(options.SynElementsBox->item(count - 3)->text(), QStringLiteral("Selected text"));
        EXPECT_EQ(options.SynElementsBox->item(count - 3)->data(Qt::UserRole).toInt(), 16384);
        EXPECT_EQ(options.SynElementsBox->item(count - 2)->data(Qt::UserRole).toInt(), 16385);
        EXPECT_EQ(options.SynElementsBox->item(count - 1)->text(), QStringLiteral("Gutter"));
        EXPECT_EQ(options.SynElementsBox->item(count - 1)->data(Qt::UserRole).toInt(), 16386);
        // Twenty-two option check boxes are expected on the options page.
        EXPECT_EQ(options.OptionBoxes.size(), 22u);
        options.CancelButton->click();
    });
    EXPECT_FALSE(parser_.ShowOptionsDialog(AllPropEdPages));
}

TEST_F(OptionsDialog, CancelLeavesTheSettingsAsTheyWereAndOkTakesTheCopy)
{
    // An editor of the language, which keeps showing the parser's own settings throughout.
    TSyntaxMemo editor;
    // Registering the editor as parser 1 and making it active points it at the parser's settings,
    // which the checks below depend on.
    editor.SetParser(1, &parser_);
    editor.SetActiveParser(1);
    // The gutter is recorded before the dialog so the check after Cancel can show it was never
    // touched.
    const int gutter = editor.Gutter();
    const QByteArray before = SettingsBytes(parser_.Settings());
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& dialog) {
        ChangeEveryPage(Options(dialog));
        Options(dialog).CancelButton->click();
    });
    EXPECT_FALSE(parser_.ShowOptionsDialog(AllPropEdPages));
    // Cancel drops the dialog's copy, so the saved bytes match the ones taken before the dialog
    // opened.
    EXPECT_EQ(SettingsBytes(parser_.Settings()), before);
    // The editor still holds the parser's own settings object (same address), not the dialog's
    // copy.
    EXPECT_EQ(&editor.Settings(), &parser_.Settings());
    EXPECT_EQ(editor.Gutter(), gutter);
    // The parser's editor list still holds exactly this one editor.
    EXPECT_EQ(parser_.Editors(), std::vector<TMemoCore*>{&editor});

    QByteArray confirmed;
    prompts.Then([&](QDialog& dialog) {
        ChangeEveryPage(Options(dialog));
        Options(dialog).OKButton->click();
        // Copy() is still readable after OK inside the prompt, so these bytes are the copy that OK
        // confirmed.
        confirmed = SettingsBytes(*Options(dialog).Copy());
    });
    EXPECT_TRUE(parser_.ShowOptionsDialog(AllPropEdPages));
    // Every page was changed, so the confirmed bytes cannot equal the original ones.
    EXPECT_NE(confirmed, before);
    EXPECT_EQ(SettingsBytes(parser_.Settings()), confirmed);
    // The "50" typed in LeftBorderWidthBox lands in Gutter, and the attached editor shows it
    // without being reopened.
    EXPECT_EQ(parser_.Settings().Gutter, 50);
    EXPECT_EQ(editor.Gutter(), 50);
    EXPECT_TRUE(parser_.Settings().AutoReplace().Macros().size() > 0);
}

TEST_F(OptionsDialog, OkStoresTheSettingsWhenTheParserUsesTheRegistry)
{
    // TRegistryScope holds the registry for this test; Reload below re-reads it so the check sees
    // what OK stored.
    TRegistryScope registry;
    parser_.UseRegistry = true;
    parser_.RegistryKey = QStringLiteral("Software\\Test\\Parsers");
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& dialog) { Options(dialog).OKButton->click(); });
    EXPECT_TRUE(parser_.ShowOptionsDialog(AllPropEdPages));
    registry.Reload();
    TRegistry reg;
    ASSERT_TRUE(reg.OpenKeyReadOnly(parser_.RegistryKey));
    // The value is named "Highlighting - " followed by the language name.
    EXPECT_TRUE(reg.ValueExists(QStringLiteral("Highlighting - ") + parser_.Settings().Name));
}

TEST_F(OptionsDialog, OnModifyPropertiesStandsInForTheDialog)
{
    TObject* seen = nullptr;
    // With this handler set, the handler runs in place of the dialog: no prompt is shown, the
    // result is false and the handler receives the parser as Sender.
    parser_.OnModifyProperties = [&](TObject* Sender) { seen = Sender; };
    TScriptedPrompts prompts;
    EXPECT_FALSE(parser_.ShowOptionsDialog(AllPropEdPages));
    EXPECT_EQ(seen, &parser_);
    EXPECT_EQ(prompts.Shown(), 0);
}

TEST_F(OptionsDialog, MarginEditsKeepNumbersUpTo199AndTheSpinButtonsStepThem)
{
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        QLineEdit* edit = options.RightMarginWidthBox;
        // Empty, non-numeric, 200 and -1 each turn into "1", and the copy's RightMargin follows
        // the edit.
        for (const char* text : {"", "abc", "200", "-1"}) {
            edit->setText(QLatin1String(text));
            EXPECT_EQ(edit->text(), QStringLiteral("1")) << text;
            EXPECT_EQ(options.Copy()->RightMargin, 1) << text;
        }
        edit->setText(QStringLiteral("199"));
        EXPECT_EQ(edit->text(), QStringLiteral("199"));
        EXPECT_EQ(options.Copy()->RightMargin, 199);
        // At 199, Up leaves the value unchanged, so 199 is the ceiling; Down then steps to 198 and
        // the copy follows.
        options.MarginSpin->UpButton()->Click();
        EXPECT_EQ(edit->text(), QStringLiteral("199"));
        options.MarginSpin->DownButton()->Click();
        EXPECT_EQ(edit->text(), QStringLiteral("198"));
        EXPECT_EQ(options.Copy()->RightMargin, 198);
        // The spin button stands inside the right end of its edit.
        const QRect spin = options.MarginSpin->geometry();
        const QRect box(options.RightMarginWidthBox->mapTo(options.OptionsPage, QPoint(0, 0)),
                        options.RightMarginWidthBox->size());
        // The spin button is inset 2 pixels from the edit's right edge and from its top.
        EXPECT_EQ(spin.right(), box.right() - 2);
        EXPECT_EQ(spin.top(), box.top() + 2);

        // Only digits and editing keys reach the edits.
        options.WrapColumnBox->clear();
        // Typing "a1-2 " leaves "12", because letters, the minus sign and the space are all
        // dropped.
        QTest::keyClicks(options.WrapColumnBox, QStringLiteral("a1-2 "));
        EXPECT_EQ(options.WrapColumnBox->text(), QStringLiteral("12"));
        options.CancelButton->click();
    });
    parser_.ShowOptionsDialog(1 << ppOPTIONS);
}

TEST_F(OptionsDialog, ANumberThatIsNoneIsReportedAndTheOldValueComesBack)
{
    TScriptedPrompts prompts;
    QString message;
    prompts.Then([&](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        // The current text is kept so the check after the bad entry can show it was restored.
        const QString old = options.IndentStepBox->text();
        options.IndentStepBox->setText(QStringLiteral("x"));
        // The value is checked when editing finishes, not while it is typed; the second prompt
        // answers the message box this raises.
        Q_EMIT options.IndentStepBox->editingFinished();
        EXPECT_EQ(options.IndentStepBox->text(), old);
        options.TabColumnsBox->setText(QStringLiteral("9,3"));
        Q_EMIT options.TabColumnsBox->editingFinished();
        // For "9,3" the tab columns edit is left empty.
        EXPECT_EQ(options.TabColumnsBox->text(), QString());
        options.CancelButton->click();
    });
    // Prompts are answered in the order they are queued: this one gets the first message box after
    // the options dialog.
    prompts.Then([&](QDialog& dialog) {
        message = Describe(dialog);
        ButtonOf(dialog, QStringLiteral("OK"))->click();
    });
    // A further box is answered with OK, so the test never waits on a dialog left open.
    prompts.Then([&](QDialog& dialog) { ButtonOf(dialog, QStringLiteral("OK"))->click(); });
    parser_.ShowOptionsDialog(1 << ppOPTIONS);
    EXPECT_TRUE(message.contains(QStringLiteral("'x' is not a valid integer value"))) << message.toStdString();
}

TEST_F(OptionsDialog, DeletingACommandsLastBindingLeavesItWithoutBindings)
{
    int command = -1;
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        // The first command that has a binding.
        for (int row = 0; row < options.CommandDescListBox->count(); ++row) {
            options.CommandDescListBox->setCurrentRow(row);
            if (options.CommandKeysListBox->count() > 0)
                break;
        }
        // The command id is read before its bindings are deleted, so the check after OK can look
        // it up.
        command = options.CommandRecordAt(options.CommandDescListBox->currentRow())->Command;
        // Delete removes one binding per click, so the loop runs until the list is empty.
        while (options.CommandKeysListBox->count() > 0)
            options.DeleteButton->click();
        options.OKButton->click();
    });
    EXPECT_TRUE(parser_.ShowOptionsDialog(1 << ppKEYS));
    ASSERT_GE(command, 0);
    // Both keys start at 1, so reading 0 proves that FindFirstKeys wrote a "no binding" value.
    TShortCut key1 = 1;
    TShortCut key2 = 1;
    parser_.Settings().KeyController().FindFirstKeys(command, key1, key2);
    EXPECT_EQ(key1, 0);
}

// Two commands given one sequence: the dialog says so and stays open; once one of them is
// corrected OK applies, and the binding texts show what the wizard captured.
TEST_F(OptionsDialog, ASequenceBoundTwiceKeepsTheDialogOpenUntilCorrected)
{
    TScriptedPrompts prompts;
    QString message;
    int second = -1;
    // Add opens the key wizard modally, so its prompt has to be queued before the click that shows
    // it.
    const auto addBinding = [&](TOptionsDialog& Options, int Row, Qt::Key Key2) {
        prompts.Then([Key2](QDialog& dialog) {
            auto& wizard = static_cast<TKeyAssignDialog&>(dialog);
            // The first sequence is Ctrl+Alt+Q; Next moves on to the second key, and the second
            // Next finishes the wizard.
            QTest::keyClick(wizard.HotKey1, Qt::Key_Q, Qt::ControlModifier | Qt::AltModifier);
            wizard.NextButton->click();
            QTest::keyClick(wizard.HotKey2, Key2);
            wizard.NextButton->click();
        });
        Options.CommandDescListBox->setCurrentRow(Row);
        Options.AddButton->click();
    };
    prompts.Then([&](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        // Ctrl+Alt+Q, F11 for two commands: drop what they had first, so only the new pair clashes.
        for (int row : {0, 1}) {
            options.CommandDescListBox->setCurrentRow(row);
            while (options.CommandKeysListBox->count() > 0)
                options.DeleteButton->click();
        }
        addBinding(options, 0, Qt::Key_F11);
        // A binding reads as its two keys in brackets separated by two spaces.
        EXPECT_EQ(options.CommandKeysListBox->item(0)->text(), QStringLiteral("[Ctrl+Alt+Q]  [F11]"));
        addBinding(options, 1, Qt::Key_F11);
        second = options.CommandRecordAt(1)->Command;

        // This box is queued before OK because OK reports the duplicate sequence through it.
        prompts.Then([&](QDialog& box) {
            message = Describe(box);
            ButtonOf(box, QStringLiteral("OK"))->click();
        });
        options.OKButton->click();
        // The duplicate keeps the options dialog open after OK.
        EXPECT_TRUE(options.isVisible());

        // The second becomes a one-key binding of Ctrl+Alt+W.
        prompts.Then([](QDialog& dialog2) {
            auto& wizard = static_cast<TKeyAssignDialog&>(dialog2);
            // The wizard opens on the binding being edited, so its first key already reads
            // Ctrl+Alt+Q.
            EXPECT_EQ(wizard.HotKey1->text(), QStringLiteral("Ctrl+Alt+Q"));
            QTest::keyClick(wizard.HotKey1, Qt::Key_W, Qt::ControlModifier | Qt::AltModifier);
            wizard.NextButton->click();
            wizard.ClearKey2Button->click();
            wizard.NextButton->click();
        });
        options.CommandDescListBox->setCurrentRow(1);
        options.EditButton->click();
        EXPECT_EQ(options.CommandKeysListBox->item(0)->text(), QStringLiteral("[Ctrl+Alt+W]  [<none>]"));
        options.OKButton->click();
    });
    EXPECT_TRUE(parser_.ShowOptionsDialog(1 << ppKEYS));
    EXPECT_TRUE(message.contains(QStringLiteral("Duplicate key sequence definition"))) << message.toStdString();
    TShortCut key1 = 0;
    TShortCut key2 = 0;
    parser_.Settings().KeyController().FindFirstKeys(second, key1, key2);
    // The stored first key combines scCtrl, scAlt and the character 'W'; a zero second key means
    // none.
    EXPECT_EQ(key1, TShortCut(scCtrl | scAlt | 'W'));
    EXPECT_EQ(key2, 0);
}

TEST_F(OptionsDialog, PressesInTheSampleWithinFivePixelsPickNothingNew)
{
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        QWidget* viewport = options.FEditor->viewport();
        // A press on the first character picks its element; then another element is chosen by
        // hand, and a press 5 pixels away changes nothing, 6 pixels away picks again.
        const QPoint first = options.FEditor->PointFromPosition(0) + QPoint(2, 2);
        QTest::mousePress(viewport, Qt::LeftButton, {}, first);
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, first);
        const int picked = options.SynElementsBox->currentRow();
        ASSERT_GE(picked, 0);
        // The last row (Gutter) is picked by hand so it can be seen whether a later press moves
        // the selection.
        options.SynElementsBox->setCurrentRow(options.SynElementsBox->count() - 1);
        // A press 5 pixels to the right of the earlier one leaves the hand-picked row as it was.
        QTest::mousePress(viewport, Qt::LeftButton, {}, first + QPoint(5, 0));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, first + QPoint(5, 0));
        EXPECT_EQ(options.SynElementsBox->currentRow(), options.SynElementsBox->count() - 1);
        // A press 6 pixels below picks an element from the sample again, moving the selection away
        // from the last row.
        QTest::mousePress(viewport, Qt::LeftButton, {}, first + QPoint(0, 6));
        QTest::mouseRelease(viewport, Qt::LeftButton, {}, first + QPoint(0, 6));
        EXPECT_NE(options.SynElementsBox->currentRow(), options.SynElementsBox->count() - 1);
        options.CancelButton->click();
    });
    parser_.ShowOptionsDialog(1 << ppHIGHLIGHTING);
}

TEST_F(OptionsDialog, AStyleTakesTheColoursAndAttributesOfTheButtonsAndBoxes)
{
    TScriptedPrompts prompts;
    int style = -1;
    prompts.Then([&](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        options.SynElementsBox->setCurrentRow(0);
        // The style id is taken from Qt::UserRole, the same id the settings use in
        // GetStyleEffects.
        style = options.SynElementsBox->item(0)->data(Qt::UserRole).toInt();
        // The default-foreground box is cleared only when set, so the colour chosen below is the
        // one that counts.
        if (options.UseDefForeBox->isChecked())
            options.UseDefForeBox->click();
        options.ForegroundButton->SetColor(TColor(0x0000FF));
        // Unchecking before the click makes the click check the box whatever state it started in.
        options.UseBoldBox->setChecked(false);
        options.UseBoldBox->click();
        // Gutter: only the background counts.
        options.SynElementsBox->setCurrentRow(options.SynElementsBox->count() - 1);
        // For Gutter the foreground controls are disabled and only the background is used.
        EXPECT_FALSE(options.ForegroundButton->isEnabled());
        EXPECT_FALSE(options.UseDefForeBox->isEnabled());
        if (options.UseDefBackBox->isChecked())
            options.UseDefBackBox->click();
        options.BackgroundButton->SetColor(TColor(0x00FF00));
        options.OKButton->click();
    });
    EXPECT_TRUE(parser_.ShowOptionsDialog(1 << ppHIGHLIGHTING));
    const TSM_StyleEffect& effect = parser_.Settings().GetStyleEffects(style);
    EXPECT_EQ(effect.Foreground, TColor(0x0000FF));
    // Bit 1 of FontStyles is the attribute that UseBoldBox set above.
    EXPECT_TRUE(effect.FontStyles & 1);
    EXPECT_EQ(parser_.Settings().GutterColor, TColor(0x00FF00));
}

// A stored family that is not installed shows as the family the system draws in its place; the
// stored name stays until the user picks another font.
TEST_F(OptionsDialog, AFontThatIsNotInstalledShowsItsSubstituteAndKeepsItsName)
{
    const QString missing = QStringLiteral("Tarnwick Missing Mono");
    // QFontInfo reports the family actually used for a requested font, so this is the substitute
    // the box is expected to show.
    const QString substitute = QFontInfo(QFont(missing)).family();
    ASSERT_FALSE(substitute.isEmpty());
    parser_.Settings().FontName = missing;
    TScriptedPrompts prompts;
    QString picked;
    prompts.Then([&](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        // The box shows the substitute, yet OK without touching it keeps the stored missing name.
        EXPECT_EQ(options.FontNameBox->currentText(), substitute);
        options.OKButton->click();
    });
    EXPECT_TRUE(parser_.ShowOptionsDialog(1 << ppHIGHLIGHTING));
    EXPECT_EQ(parser_.Settings().FontName, missing);

    prompts.Then([&](QDialog& dialog) {
        QComboBox* box = Options(dialog).FontNameBox;
        ASSERT_GT(box->count(), 1);
        // Any entry other than the current one counts as a real change of font.
        const int other = box->currentIndex() == 0 ? 1 : 0;
        box->setCurrentIndex(other);
        // setCurrentIndex does not emit activated, which is emitted only for user interaction, so
        // it is emitted here to act as a user's pick.
        Q_EMIT box->activated(other);
        picked = box->currentText();
        Options(dialog).OKButton->click();
    });
    EXPECT_TRUE(parser_.ShowOptionsDialog(1 << ppHIGHLIGHTING));
    EXPECT_EQ(parser_.Settings().FontName, picked);
}

TEST_F(OptionsDialog, TheWordListsAddReplaceAndDeleteIntoTheCopy)
{
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        // The checks below read this copy directly, showing the list buttons edit the copy before
        // any OK.
        TSM_Settings& copy = *options.Copy();
        // Auto correct: add two words, replace one's replacement, delete the other.
        for (auto [word, with] : {std::pair{"Teh", "the"}, std::pair{"adn", "and"}}) {
            options.ReplaceBox->setText(QLatin1String(word));
            options.WithBox->setText(QLatin1String(with));
            EXPECT_EQ(options.AutoReplButton1->text(), QStringLiteral("Add"));
            // With a word not yet in the list, button 1 reads "Add", and each pair goes into the
            // copy.
            options.AutoReplButton1->click();
        }
        // The row just added becomes the current one and shows the word and its replacement
        // separated by a tab.
        EXPECT_EQ(options.AutoReplBox->currentItem()->text(), QStringLiteral("adn\tand"));
        options.ReplaceBox->setText(QStringLiteral("teh"));
        options.WithBox->setText(QStringLiteral("then"));
        EXPECT_EQ(options.AutoReplButton2->text(), QStringLiteral("Replace"));
        // Selecting row 1 and setting the replacement again before the click gives Replace a
        // selected entry to change.
        options.AutoReplBox->setCurrentRow(1);
        options.WithBox->setText(QStringLiteral("then"));
        options.AutoReplButton2->click();
        // Selecting a row fills ReplaceBox with its word and turns button 2 into Delete.
        options.AutoReplBox->setCurrentRow(0);
        EXPECT_EQ(options.ReplaceBox->text(), QStringLiteral("adn"));
        EXPECT_EQ(options.AutoReplButton2->text(), QStringLiteral("Delete"));
        options.AutoReplButton2->click();
        // After the replace and the delete, only the "teh" entry with "then" is left.
        ASSERT_EQ(copy.AutoReplace().Macros().size(), 1u);
        EXPECT_EQ(copy.AutoReplace().Macros()[0].Name, QByteArray("teh"));
        EXPECT_EQ(copy.AutoReplace().Macros()[0].Body, QByteArray("then"));

        // Code templates: add, change the body (Replace), then delete.
        options.cteNameBox->setText(QStringLiteral("tbl"));
        options.cteDescBox->setText(QStringLiteral("a table"));
        options.SyntaxMemo1->SetText("<table>");
        options.CodeTemplateButton1->click();
        // Right after the add, the entry matches what is shown, so button 2 offers Delete.
        EXPECT_EQ(options.CodeTemplateButton2->text(), QStringLiteral("Delete"));
        // Editing the body turns button 2 into Replace; once replaced it returns to Delete.
        options.SyntaxMemo1->SetText("<table border>");
        EXPECT_EQ(options.CodeTemplateButton2->text(), QStringLiteral("Replace"));
        options.CodeTemplateButton2->click();
        QByteArray body;
        EXPECT_TRUE(copy.CodeTemplates().GetMacro("tbl", body));
        EXPECT_EQ(body, QByteArray("<table border>"));
        EXPECT_EQ(options.CodeTemplateButton2->text(), QStringLiteral("Delete"));
        options.CodeTemplateButton2->click();
        // Delete removes the template from the copy and its row from the list.
        EXPECT_FALSE(copy.CodeTemplates().GetMacro("tbl", body));
        EXPECT_EQ(options.cteListBox->count(), 0);

        // A trigger key needs Ctrl or Alt: Shift+F2 becomes Alt+F2 when the box is left.
        options.cteHotkey->SetHotKey(scShift | (win::VK_F1 + 1));
        QFocusEvent focusOut(QEvent::FocusOut);
        // The focus-out event is sent directly, since leaving the box is what applies the trigger
        // key.
        QCoreApplication::sendEvent(options.cteHotkey, &focusOut);
        // Shift is replaced by Alt, so the copy stores Alt+F2.
        EXPECT_EQ(copy.CodeTemplates().TriggerKey, TShortCut(scAlt | (win::VK_F1 + 1)));
        options.CancelButton->click();
    });
    parser_.ShowOptionsDialog(1 << ppAUTOCORRECT | 1 << ppTEMPLATES);
}

// The word lists hold the editor's bytes by its code page: "\u20AC" is byte 0x80 in the settings
// and shows as "\u20AC" when the dialog opens on them again.
TEST_F(OptionsDialog, TheWordListsKeepTheEditorsCodePage)
{
    const QString text = QStringLiteral("\u20AC \u2014 \u2122");
    // These are the bytes expected in the settings for the text on the line above.
    const QByteArray bytes("\x80 \x97 \x99");
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        options.ReplaceBox->setText(QStringLiteral("eur"));
        options.WithBox->setText(text);
        options.AutoReplButton1->click();
        options.cteNameBox->setText(QStringLiteral("t"));
        options.cteDescBox->setText(text);
        options.SyntaxMemo1->SetText("x");
        options.CodeTemplateButton1->click();
        options.OKButton->click();
    });
    ASSERT_TRUE(parser_.ShowOptionsDialog(1 << ppAUTOCORRECT | 1 << ppTEMPLATES));
    TSM_Settings& settings = parser_.Settings();
    QByteArray replacement;
    ASSERT_TRUE(settings.AutoReplace().GetMacro("eur", replacement));
    // The replacement is stored as code-page bytes, not UTF-16 or UTF-8.
    EXPECT_EQ(replacement, bytes);
    const auto& templates = settings.CodeTemplates().Macros();
    ASSERT_EQ(templates.size(), 1u);
    // Template descriptions go through the same conversion.
    EXPECT_EQ(templates[0].Description, bytes);

    prompts.Then([&](QDialog& dialog) {
        TOptionsDialog& options = Options(dialog);
        // Reopening converts the bytes back, so the lists show the original text.
        EXPECT_EQ(options.AutoReplBox->item(0)->text(), QStringLiteral("eur\t") + text);
        EXPECT_EQ(options.cteListBox->item(0)->text(), QStringLiteral("t\t") + text);
        options.CancelButton->click();
    });
    parser_.ShowOptionsDialog(1 << ppAUTOCORRECT | 1 << ppTEMPLATES);
}

} // namespace
