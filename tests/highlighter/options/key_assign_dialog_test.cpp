// The key assignment wizard: capturing keys, stepping, the buttons' states, edit mode and the
// keys it hands back.
#include "highlighter/options/key_assign_dialog.h"
#include "highlighter/options/sm_hot_key.h"

#include "support/scripted_prompts.h"

#include "platform/ui/shortcut_text.h"
#include "platform/widgets/label.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTest>

namespace {

// Ctrl+K as the wizard stores it: the modifier flag ORed with the letter's character code, the
// value the hot key field shows as "Ctrl+K".
constexpr TShortCut CtrlK = scCtrl | 'K';

// The static_cast does no check; it is only right because the scripted step is handed the
// TKeyAssignDialog that is running Execute.
TKeyAssignDialog& Wizard(QDialog& Dialog)
{
    return static_cast<TKeyAssignDialog&>(Dialog);
}

// Key1 and Key2 start as the keys handed in and hold what Execute wrote back through its reference
// parameters.
struct TWizardRun {
    bool Result = false;
    TShortCut Key1 = 0;
    TShortCut Key2 = 0;
};

// Step is queued before Execute, so it runs while the wizard is modal. Execute's fifth argument is
// the step 1 prompt ("first"), and its last is the command name shown in the title.
TWizardRun RunWizard(TKeyAssignMode Mode, TShortCut Key1, TShortCut Key2, TScriptedPrompts::TStep Step)
{
    TScriptedPrompts prompts;
    prompts.Then(std::move(Step));
    TKeyAssignDialog dialog;
    // The keys are copied in so Execute can overwrite them; the first wizard test passes Ctrl+K
    // yet gets 0 back after Cancel in add mode.
    TWizardRun run{false, Key1, Key2};
    run.Result = dialog.Execute(run.Key1, run.Key2, Mode, QStringLiteral("second"), QStringLiteral("first"),
                                QStringLiteral("Toggle bookmark"));
    return run;
}

TEST(SMHotKey, EveryKeyIsCapturedWithItsModifiers)
{
    QWidget form;
    auto* hotKey = new TSM_HotKey(&form);
    auto* other = new QLineEdit(&form);
    form.show();
    form.activateWindow();
    // Key clicks and the focus checks below need the form to be the active window.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    hotKey->setFocus();
    struct TCase {
        Qt::Key Key;
        Qt::KeyboardModifiers Modifiers;
        const char* Text;
    };
    // Tab, Shift+Tab, Return and Esc would normally move focus or trigger dialog buttons; here
    // each must be captured as a key while focus stays put.
    const TCase cases[] = {
        {Qt::Key_K, Qt::ControlModifier, "Ctrl+K"}, {Qt::Key_Tab, {}, "Tab"},
        {Qt::Key_Backtab, Qt::ShiftModifier, "Shift+Tab"}, {Qt::Key_Return, {}, "Enter"},
        {Qt::Key_Escape, {}, "Esc"}, {Qt::Key_Down, Qt::AltModifier, "Alt+Down"},
        {Qt::Key_F3, {}, "F3"},
    };
    for (const TCase& c : cases) {
        QTest::keyClick(hotKey, c.Key, c.Modifiers);
        EXPECT_EQ(hotKey->text(), QLatin1String(c.Text));
        // The shown text must map back through TextToShortCut to the very shortcut stored, so text
        // and value never drift apart.
        EXPECT_EQ(TextToShortCut(hotKey->text()), hotKey->HotKey()) << c.Text;
        EXPECT_TRUE(hotKey->hasFocus()) << c.Text;
    }
    EXPECT_FALSE(other->hasFocus());
    // The field stays read-only, so typed characters never enter its text.
    EXPECT_TRUE(hotKey->isReadOnly());

    // A digit of the numeric pad is a key of its own, although its text is the digit's.
    QTest::keyClick(hotKey, Qt::Key_5, Qt::KeypadModifier);
    // Keypad 5 is stored as VK_NUMPAD0 + 5, not as '5', though both show the text "5".
    EXPECT_EQ(hotKey->HotKey(), TShortCut(win::VK_NUMPAD0 + 5));
    EXPECT_EQ(hotKey->text(), QStringLiteral("5"));
}

TEST(KeyAssignDialog, WithoutAFirstKeyNeitherNextNorFinish)
{
    // In add mode the field starts empty whatever keys are passed, and with no first key Next
    // stays disabled.
    const TWizardRun run = RunWizard(kamAdd, CtrlK, CtrlK, [](QDialog& dialog) {
        TKeyAssignDialog& wizard = Wizard(dialog);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Add new key pair for: Toggle bookmark"));
        EXPECT_EQ(wizard.Step1Label->text(), QStringLiteral("Step 1"));
        EXPECT_EQ(wizard.Step2Label->text(), QStringLiteral("Step 2"));
        EXPECT_EQ(wizard.Step1InfoLabel->text(), QStringLiteral("first"));
        EXPECT_EQ(wizard.HotKey1->text(), QString());
        EXPECT_FALSE(wizard.NextButton->isEnabled());
        EXPECT_FALSE(wizard.BackButton->isEnabled());
        EXPECT_FALSE(wizard.ClearKey1Button->isEnabled());
        EXPECT_EQ(wizard.NextButton->text(), QStringLiteral("Next >"));
        wizard.CancelButton->click();
    });
    EXPECT_FALSE(run.Result);
    EXPECT_EQ(run.Key1, 0);
    EXPECT_EQ(run.Key2, 0);
}

TEST(KeyAssignDialog, FinishingWithoutASecondKeyGivesAOneKeyBinding)
{
    const TWizardRun run = RunWizard(kamAdd, 0, 0, [](QDialog& dialog) {
        TKeyAssignDialog& wizard = Wizard(dialog);
        // Return is taken as the key and does not close the dialog through a default button.
        QTest::keyClick(wizard.HotKey1, Qt::Key_Return);
        EXPECT_TRUE(wizard.isVisible());
        EXPECT_EQ(wizard.HotKey1->text(), QStringLiteral("Enter"));
        EXPECT_TRUE(wizard.NextButton->isEnabled());
        EXPECT_TRUE(wizard.ClearKey1Button->isEnabled());
        wizard.NextButton->click();
        EXPECT_EQ(wizard.Step(), 2);
        EXPECT_EQ(wizard.NextButton->text(), QStringLiteral("Finish"));
        EXPECT_TRUE(wizard.BackButton->isEnabled());
        EXPECT_FALSE(wizard.ClearKey2Button->isEnabled());
        EXPECT_TRUE(wizard.Step2Panel->isVisible());
        EXPECT_FALSE(wizard.Step1Panel->isVisible());
        // On step 2 the Next button reads "Finish"; clicking it with the second key empty still
        // accepts, giving a one-key binding.
        wizard.NextButton->click();
    });
    EXPECT_TRUE(run.Result);
    EXPECT_EQ(run.Key1, TShortCut(win::VK_RETURN));
    EXPECT_EQ(run.Key2, 0);
}

TEST(KeyAssignDialog, EditModeShowsTheBindingAndClearingTheSecondKeyLeavesOne)
{
    // In edit mode both fields start filled from the keys passed in.
    const TWizardRun run = RunWizard(kamEdit, CtrlK, 'B', [](QDialog& dialog) {
        TKeyAssignDialog& wizard = Wizard(dialog);
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Edit key pair for: Toggle bookmark"));
        EXPECT_EQ(wizard.HotKey1->text(), QStringLiteral("Ctrl+K"));
        EXPECT_EQ(wizard.HotKey2->text(), QStringLiteral("B"));
        wizard.NextButton->click();
        EXPECT_TRUE(wizard.ClearKey2Button->isEnabled());
        wizard.ClearKey2Button->click();
        EXPECT_EQ(wizard.HotKey2->text(), QString());
        // Clearing a key hands focus back to its field, ready for a new key.
        EXPECT_TRUE(wizard.HotKey2->hasFocus());
        wizard.BackButton->click();
        EXPECT_EQ(wizard.Step(), 1);
        // Going back to step 1 refocuses the first field.
        EXPECT_TRUE(wizard.HotKey1->hasFocus());
        wizard.NextButton->click();
        // The first click moves to step 2 and the second, now "Finish", accepts with the second
        // key still cleared.
        wizard.NextButton->click();
    });
    EXPECT_TRUE(run.Result);
    EXPECT_EQ(run.Key1, CtrlK);
    EXPECT_EQ(run.Key2, 0);
}

TEST(KeyAssignDialog, ANumericPadDigitComesBackAsItself)
{
    const TWizardRun run = RunWizard(kamAdd, 0, 0, [](QDialog& dialog) {
        TKeyAssignDialog& wizard = Wizard(dialog);
        QTest::keyClick(wizard.HotKey1, Qt::Key_K, Qt::ControlModifier);
        wizard.NextButton->click();
        QTest::keyClick(wizard.HotKey2, Qt::Key_7, Qt::KeypadModifier);
        wizard.NextButton->click();
    });
    EXPECT_TRUE(run.Result);
    EXPECT_EQ(run.Key1, CtrlK);
    // The keypad digit keeps its own virtual key code on the way out of Execute.
    EXPECT_EQ(run.Key2, TShortCut(win::VK_NUMPAD0 + 7));
}

TEST(KeyAssignDialog, TheLayoutFollowsThePrompts)
{
    TKeyAssignDialog dialog;
    TShortCut key1 = 0;
    TShortCut key2 = 0;
    // A prompt long enough to wrap shows that the label keeps its width of 225 and the panel grows
    // to fit it.
    const QString longPrompt = QStringLiteral("Press the first key combination until the correct key sequence "
                                              "appears then press the NEXT button, and then some more words");
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog&) {
        EXPECT_EQ(dialog.Step1InfoLabel->width(), 225);
        EXPECT_EQ(dialog.HotKey1->x(), dialog.Step1InfoLabel->x() + 225 + 15);
        EXPECT_EQ(dialog.HotKey1->y(), dialog.Step1InfoLabel->y());
        // QRect::bottom() and right() are one less than y+height and x+width, hence the +1 and -1
        // around the 6- and 8-pixel gaps.
        EXPECT_EQ(dialog.ClearKey1Button->y(), dialog.HotKey1->geometry().bottom() + 1 + 6);
        EXPECT_EQ(dialog.ClearKey1Button->geometry().right(), dialog.HotKey1->geometry().right());
        EXPECT_GE(dialog.WizardPanel->height(), dialog.Step1InfoLabel->geometry().bottom());
        const QWidget* panel = dialog.ButtonPanel;
        EXPECT_EQ(dialog.CancelButton->geometry().right(), panel->width() - 8 - 1);
        EXPECT_EQ(dialog.NextButton->geometry().right(), dialog.CancelButton->x() - 8 - 1);
        EXPECT_EQ(dialog.BackButton->geometry().right(), dialog.NextButton->x() - 8 - 1);
        // Rejecting ends the modal Execute, so the test finishes without pressing a button.
        dialog.reject();
    });
    dialog.Execute(key1, key2, kamAdd, QStringLiteral("second"), longPrompt, QStringLiteral("x"));
}

} // namespace
