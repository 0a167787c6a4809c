// The session's transfer window and prompts as the program's dialogs: each call reaches the window
// or prompt it stands for, and each answer comes back.
#include "support/pump.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"

#include "app/dialog_transfer_ui.h"
#include "dialogs/confirm_replace_dlg.h"
#include "dialogs/ftp_progress_dlg.h"
#include "dialogs/input_box.h"
#include "platform/widgets/label.h"
#include "platform/widgets/std_controls.h"
#include "routines/registry_helpers.h"
#include "settings/forms/remembered_dialogs.h"

#include <QCheckBox>
#include <QProgressBar>
#include <gtest/gtest.h>

namespace {

class DialogTransferUI : public ::testing::Test {
protected:
    // The body runs before the Registry and UI members are destroyed, so this call of
    // GetFtpProgressDlgFrm with true happens while both still exist.
    ~DialogTransferUI() override { GetFtpProgressDlgFrm(true); }

    TRegistryScope Registry;
    TDialogTransferUI UI;
};

TEST_F(DialogTransferUI, ProgressCallsReachTheTransferWindow)
{
    TFtpProgressDlgFrm* window = GetFtpProgressDlgFrm();
    // Starting a multi-file progress for 3 files shows the window and sets the overall bar's
    // maximum to the file count.
    UI.StartMultiProgress(3, true);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->prgMulti->maximum(), 3);
    // A file's values reach the window's widgets once a frame.
    UI.StepMultiProgress();
    EXPECT_TRUE(pumpUntil([&] { return window->prgMulti->value() == 1; }));
    UI.SetFileProgress(40, "File Download");
    EXPECT_TRUE(pumpUntil([&] { return window->prg->value() == 40; }));
    // The third of the seven fields is the local target, which lands in lblTo; the empty fields
    // are left as they are.
    UI.SetTransferInfo({"File Download", "/r/a.txt", "/l/a.txt", "", "", "", "Transferred 4 KB"});
    EXPECT_TRUE(pumpUntil([&] { return window->lblTo->text() == "/l/a.txt"; }));

    // TakeAbortRequest returns the window's abort flag and clears it, so a second call gives false
    // until the window sets it again.
    window->AbortRequested = true;
    EXPECT_TRUE(UI.TakeAbortRequest());
    EXPECT_FALSE(UI.TakeAbortRequest());
    // StopRequested only reads the flag, so it stays true over repeated calls until
    // ClearStopRequest resets it.
    window->StopRequested = true;
    EXPECT_TRUE(UI.StopRequested());
    EXPECT_TRUE(UI.StopRequested());
    UI.ClearStopRequest();
    EXPECT_FALSE(UI.StopRequested());

    UI.HideProgress();
    EXPECT_FALSE(window->isVisible());
    // ResetProgress zeroes the file bar and hides the overall bar inside the window, as a fresh
    // single-file start needs.
    UI.ResetProgress();
    EXPECT_EQ(window->prg->value(), 0);
    EXPECT_FALSE(window->prgMulti->isVisibleTo(window));
}

TEST_F(DialogTransferUI, ReplaceQuestionShowsBothFilesAndAnswers)
{
    // The single-file form hides pnlMultiple and the multiple-file form shows it; both runs check
    // that the answer code passes through.
    for (const bool multiple : {false, true}) {
        SCOPED_TRACE(multiple);
        TScriptedPrompts prompts;
        QString existing;
        prompts.Then([&](QDialog& Dialog) {
            auto* form = dynamic_cast<TConfirmReplaceDlgFrm*>(&Dialog);
            ASSERT_NE(form, nullptr) << Describe(Dialog).toStdString();
            EXPECT_EQ(form->pnlMultiple->isVisibleTo(form), multiple);
            existing = form->lblExisting->text();
            // Two different codes are used so that ConfirmReplace is seen to return whatever code
            // the dialog ends with, unchanged.
            Dialog.done(multiple ? 10 : 7);
        });
        EXPECT_EQ(UI.ConfirmReplace("a.txt", "1 KB", "01.02.2003", "2 KB", "04.05.2006", multiple), multiple ? 10 : 7);
        // The existing file's size, the second argument, must appear in the existing file's label.
        EXPECT_TRUE(existing.contains("1 KB")) << existing.toStdString();
    }
}

TEST_F(DialogTransferUI, InputBoxHidesPasswordsAndKeepsCancelledValues)
{
    for (const bool hidden : {false, true}) {
        SCOPED_TRACE(hidden);
        TScriptedPrompts prompts;
        prompts.Then([&](QDialog& Dialog) {
            auto* form = dynamic_cast<TInputDlgFrm*>(&Dialog);
            ASSERT_NE(form, nullptr) << Describe(Dialog).toStdString();
            EXPECT_EQ(form->windowTitle(), "Caption");
            // Only a hidden input puts the line edit in password echo mode.
            EXPECT_EQ(form->txtValue->echoMode() == QLineEdit::Password, hidden);
            form->txtValue->setText("typed");
            form->btnOk->click();
        });
        // The second prompt is cancelled through Button2, not Escape.
        prompts.Then([](QDialog& Dialog) { dynamic_cast<TInputDlgFrm&>(Dialog).Button2->click(); });
        QString value = "old";
        EXPECT_TRUE(UI.InputBox("Caption", "Prompt", value, hidden));
        EXPECT_EQ(value, "typed");
        value = "old";
        // A cancelled input returns false and leaves the caller's value as it was, not the text
        // typed before.
        EXPECT_FALSE(UI.InputBox("Caption", "Prompt", value, hidden));
        EXPECT_EQ(value, "old");
    }
}

// A ticked "Do not ask again" is kept under the answer's name, and from then on yes comes back
// without a question; an answer of no is never kept.
TEST_F(DialogTransferUI, RememberedQuestionKeepsATickedYes)
{
    // Each step checks that the question is shown, sets the "Do not ask again" box to Tick, and
    // then clicks Button.
    const auto answer = [](const QString& Button, bool Tick) {
        return [=](QDialog& Dialog) {
            EXPECT_TRUE(Describe(Dialog).contains("Copy all?")) << Describe(Dialog).toStdString();
            Dialog.findChild<QCheckBox*>()->setChecked(Tick);
            Click(Button)(Dialog);
        };
    };
    {
        TScriptedPrompts prompts;
        // The three steps are taken in order: No ticked, Yes unticked, and Yes ticked; only the
        // last one should be stored.
        prompts.Then(answer("&No", true)).Then(answer("&Yes", false)).Then(answer("&Yes", true));
        EXPECT_FALSE(UI.ConfirmRemembered("Copy all?", "HideFTPRecurseDlg"));
        EXPECT_TRUE(UI.ConfirmRemembered("Copy all?", "HideFTPRecurseDlg"));
        EXPECT_TRUE(UI.ConfirmRemembered("Copy all?", "HideFTPRecurseDlg"));
    }
    // Only the ticked Yes is stored, under its own name; an unrelated name still reads 0.
    EXPECT_EQ(RememberedAnswer(MainFormRegKey, "HideFTPRecurseDlg", {mbYes, mbNo}), mrYes);
    EXPECT_EQ(RememberedAnswer(MainFormRegKey, "HideLocalRecurseDlg", {mbYes, mbNo}), 0);
    // No prompts are scripted any more, so this true can only come from the stored answer, without
    // a dialog.
    EXPECT_TRUE(UI.ConfirmRemembered("Copy all?", "HideFTPRecurseDlg"));
}

} // namespace
