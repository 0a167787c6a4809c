// The transfer and zip progress windows: the bars, the texts, the Cancel flags and the window
// that Cancel keeps hidden, the question of the transfer window's close, the single instances.
#include "dialogs/basic_progress_frm.h"
#include "dialogs/copy_animation.h"
#include "dialogs/ftp_progress_dlg.h"

#include "platform/widgets/label.h"
#include "support/pump.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

namespace {

TTransferInfo Info(const QString& Action)
{
    // The fields run in the order action, from, to, elapsed, estimated, rate, transferred,
    // matching lblAction through lblTransferred in the labels test.
    return {Action, "/pub/a.zip", "/home/me/a.zip", "00:00:02", "00:00:08", "1.2 KB/s", "20 KB of 100 KB"};
}

} // namespace

TEST(ProgressWindows, AccessorsMakeOneWindowAndFreeIt)
{
    TRegistryScope scope;
    // Each call without an argument returns the same single window.
    TFtpProgressDlgFrm* window = GetFtpProgressDlgFrm();
    EXPECT_EQ(GetFtpProgressDlgFrm(), window);
    EXPECT_TRUE(window->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(window->windowTitle(), "File Transfer");
    EXPECT_EQ(window->size(), QSize(390, 278));
    // Passing true frees the window and returns nullptr; a second such call, with nothing left to
    // free, also returns nullptr.
    EXPECT_EQ(GetFtpProgressDlgFrm(true), nullptr);
    EXPECT_EQ(GetFtpProgressDlgFrm(true), nullptr);
    TBasicProgressFrm* basic = GetBasicProgressFrm();
    EXPECT_EQ(GetBasicProgressFrm(), basic);
    EXPECT_EQ(basic->windowTitle(), "Zipping...");
    EXPECT_EQ(GetBasicProgressFrm(true), nullptr);
}

TEST(ProgressWindows, FileAndMultiFileBarsStepByOne)
{
    TRegistryScope scope;
    TFtpProgressDlgFrm window;
    auto* prg = window.findChild<QProgressBar*>("prg");
    auto* prgMulti = window.findChild<QProgressBar*>("prgMulti");
    ASSERT_TRUE(prg && prgMulti);
    EXPECT_TRUE(prgMulti->isHidden());

    // A file's bars and title reach the window once a frame.
    window.SetFileProgress(40, "");
    // -1 steps the bar by one, so 40 followed by -1 gives 41. An empty name leaves the title
    // alone.
    window.SetFileProgress(-1, "");
    EXPECT_TRUE(pumpUntil([&] { return prg->value() == 41; }));
    EXPECT_EQ(window.windowTitle(), "File Transfer");
    window.SetFileProgress(50, "index.html");
    EXPECT_TRUE(pumpUntil([&] { return window.windowTitle() == "index.html - 50% Completed"; }));

    // Setting a range shows the multi-file bar, which starts hidden.
    window.SetMultiRange(0, 7);
    EXPECT_FALSE(prgMulti->isHidden());
    // Each true,-1 call counts one finished file: three calls against a maximum of 7 give "3 of 7
    // Completed".
    window.SetMultiProgress(true, -1);
    window.SetMultiProgress(true, -1);
    window.SetMultiProgress(true, -1);
    EXPECT_TRUE(pumpUntil([&] { return window.lblMulti->text() == "3 of 7 Completed"; })) << window.lblMulti->text().toStdString();
    EXPECT_EQ(prgMulti->maximum(), 7);
    EXPECT_EQ(prgMulti->value(), 3);
    window.SetMultiProgress(false, 9); // the file bar back to 0, a new maximum
    EXPECT_TRUE(pumpUntil([&] { return window.lblMulti->text() == "3 of 9 Completed"; })) << window.lblMulti->text().toStdString();
    EXPECT_EQ(prg->value(), 0);

    // Reset hides the multi-file bar and restores maximum 100, value 0 and an empty label.
    window.Reset();
    EXPECT_TRUE(prgMulti->isHidden());
    EXPECT_EQ(prgMulti->maximum(), 100);
    EXPECT_EQ(prgMulti->value(), 0);
    EXPECT_TRUE(window.lblMulti->text().isEmpty());
}

TEST(ProgressWindows, CancelKeepsTheWindowHiddenUntilReset)
{
    TRegistryScope scope;
    TFtpProgressDlgFrm window;
    // SetTransferInfo shows the window and starts the animation.
    window.SetTransferInfo(Info("Downloading a.zip"));
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.Animate->Active());
    EXPECT_TRUE(pumpUntil([&] { return window.windowTitle() == "Downloading a.zip"; }));
    const std::pair<const char*, const char*> labels[] = {
        {"lblAction", "Downloading a.zip"}, {"lblFrom", "/pub/a.zip"},     {"lblTo", "/home/me/a.zip"},
        {"lblElaspeTime", "00:00:02"},      {"lblEstTime", "00:00:08"},    {"lblTransferRate", "1.2 KB/s"},
        {"lblTransferred", "20 KB of 100 KB"},
    };
    for (const auto& [name, text] : labels)
        EXPECT_EQ(window.findChild<TLabel*>(name)->text(), text) << name;

    // Cancel raises both AbortRequested and StopRequested but leaves the window visible.
    window.findChild<QPushButton*>("Button1")->click();
    EXPECT_TRUE(window.AbortRequested);
    EXPECT_TRUE(window.StopRequested);
    EXPECT_TRUE(window.isVisible()); // the caller hides it
    window.hide();
    // Hiding the window stops the animation.
    EXPECT_FALSE(window.Animate->Active());
    // While the cancel flags stand, new transfer info updates the labels but does not show the
    // window again.
    window.SetTransferInfo(Info("Uploading b.zip"));
    EXPECT_TRUE(pumpUntil([&] { return window.lblAction->text() == "Uploading b.zip"; }));
    EXPECT_FALSE(window.isVisible());
    // Reset clears both flags, so the next SetTransferInfo shows the window again.
    window.Reset();
    EXPECT_FALSE(window.AbortRequested || window.StopRequested);
    window.SetTransferInfo(Info("Uploading b.zip"));
    EXPECT_TRUE(window.isVisible());

    QTest::keyClick(&window, Qt::Key_Escape); // Escape is Cancel too
    EXPECT_TRUE(window.AbortRequested);
    EXPECT_TRUE(window.isVisible());
}

// Closing the transfer window asks and leaves it hidden, never closed; each answer raises its
// flags, unless the file or the queue it concerns ended while the question waited: then it
// cancels nothing (the next file or queue is not what the user was asked about).
TEST(ProgressWindows, CloseAsksWhatToCancelAndALateAnswerCancelsNothing)
{
    TRegistryScope scope;
    // skip and stop are the expected SkipRequested and StopRequested; AbortRequested is expected
    // to equal stop. The meanwhile hook runs while the question is open, to end a file or the
    // queue, or to begin a new queue, before the answer is given.
    const struct {
        const char* name;
        TScriptedPrompts::TStep answer;
        void (*meanwhile)(TFtpProgressDlgFrm&);
        bool skip, stop;
    } cases[] = {
        {"this transfer", Click("Cancel this &transfer"), nullptr, true, false},
        {"this transfer, ended", Click("Cancel this &transfer"), [](TFtpProgressDlgFrm& W) { W.SetMultiProgress(true, -1); },
         false, false},
        {"the whole queue", Click("Cancel the whole &queue"), nullptr, false, true},
        {"the whole queue, a file ended", Click("Cancel the whole &queue"),
         [](TFtpProgressDlgFrm& W) { W.SetMultiProgress(true, -1); }, false, true},
        {"the whole queue, ended", Click("Cancel the whole &queue"), [](TFtpProgressDlgFrm& W) { W.TransfersEnded(); },
         false, false},
        {"the whole queue, another begun", Click("Cancel the whole &queue"),
         [](TFtpProgressDlgFrm& W) { W.SetMultiRange(0, 3); }, false, false},
        {"go on", Click("&Go on"), nullptr, false, false},
        {"Escape", Press(Qt::Key_Escape), nullptr, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TFtpProgressDlgFrm window;
        // A range of 3 makes a queue, so the question covers both the current transfer and the
        // whole queue.
        window.SetMultiRange(0, 3);
        window.SetTransferInfo(Info("File Download"));
        ASSERT_TRUE(window.isVisible());
        QString said;
        TScriptedPrompts prompts;
        prompts.Then([&](QDialog& Dialog) {
            said = Describe(Dialog);
            EXPECT_FALSE(window.isVisible()); // it would cover the question
            if (c.meanwhile)
                c.meanwhile(window);
            c.answer(Dialog);
        });
        // close() returns false: the window is never closed, only hidden while the question is
        // asked.
        EXPECT_FALSE(window.close());
        EXPECT_TRUE(said.contains("Would you like to cancel this transfer, cancel the whole queue, or go on?"))
            << said.toStdString();
        EXPECT_EQ(window.SkipRequested, c.skip);
        EXPECT_EQ(window.StopRequested, c.stop);
        EXPECT_EQ(window.AbortRequested, c.stop);
    }
    // A cancel of the running file alone that no file took is forgotten when the file ends.
    TFtpProgressDlgFrm window;
    // A file ending clears a pending SkipRequested, and so does TransfersEnded, which also leaves
    // the window hidden.
    window.SkipRequested = true;
    window.SetMultiProgress(true, -1);
    EXPECT_FALSE(window.SkipRequested);
    window.SkipRequested = true;
    window.TransfersEnded();
    EXPECT_FALSE(window.SkipRequested);
    EXPECT_FALSE(window.isVisible());
}

TEST(ProgressWindows, ClearLabelCaptionsKeepsTheFixedTexts)
{
    TRegistryScope scope;
    TFtpProgressDlgFrm window;
    window.SetTransferInfo(Info("Downloading a.zip"));
    window.hide();
    // Every TLabel with Tag 20 keeps its caption and every other label is emptied; the six fixed
    // captions are compared in child order.
    ClearLabelCaptions(&window);
    QStringList fixed;
    for (TLabel* label : window.findChildren<TLabel*>()) {
        if (label->Tag == 20)
            fixed << label->text();
        else
            EXPECT_TRUE(label->text().isEmpty()) << label->objectName().toStdString();
    }
    EXPECT_EQ(fixed, QStringList({"From:", "To:", "Elasped time:", "Estimated time left:", "Transfer rate:",
                                  "Transferred:"}));
}

TEST(ProgressWindows, BasicWindowShowsItselfAndCancelGivesTwo)
{
    TRegistryScope scope;
    TBasicProgressFrm window;
    // The status reads as verb, space, name and "...": "Zipping" and "index.html" give "Zipping
    // index.html...".
    window.SetStatus("Zipping", "index.html");
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.windowTitle(), "Zipping...");
    EXPECT_EQ(window.lblStatus->text(), "Zipping index.html...");
    window.hide();
    // SetProgress shows the hidden window again as well as moving the bar.
    window.SetProgress(30);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.prgBar->value(), 30);
    // Cancel sets the modal result to 2 and hides the window.
    window.findChild<QPushButton*>("Button1")->click();
    EXPECT_EQ(window.ModalResult(), 2);
    EXPECT_FALSE(window.isVisible());
}

// A path wider than its label is cut in the middle: its start and its name stay, an ellipsis shows
// the cut, and the whole path is the label's tool tip. A path that fits is shown whole.
TEST(ProgressWindows, LongPathsAreElidedInTheMiddle)
{
    TRegistryScope scope;
    TFtpProgressDlgFrm transfer;
    TBasicProgressFrm zipping;
    // Twenty "deeper/" segments make the path wider than the label, so it must be elided.
    const QString deep = "/pub/www/" + QString("deeper/").repeated(20) + "report.txt";
    transfer.SetTransferInfo({"Downloading report.txt", deep, "/home/me/report.txt", {}, {}, {}, {}});
    // Transfer labels arrive on a later frame, so this waits for lblFrom. The zip status is
    // checked without waiting.
    ASSERT_TRUE(pumpUntil([&] { return !transfer.lblFrom->text().isEmpty(); }));
    zipping.SetStatus("Zipping", deep);
    const struct {
        const char* name;
        QLabel* label;
        QString full;
    } cases[] = {
        {"from", transfer.lblFrom, deep},
        {"zip status", zipping.lblStatus, "Zipping " + deep + "..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString shown = c.label->text();
        EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
        // The text before U+2026 must be a prefix of the full text and the text after it a suffix,
        // so only the middle is cut.
        EXPECT_TRUE(c.full.startsWith(shown.section(QChar(0x2026), 0, 0))) << shown.toStdString();
        EXPECT_TRUE(c.full.endsWith(shown.section(QChar(0x2026), 1))) << shown.toStdString();
        // The zip status keeps its trailing "..." after the name, hence the second form.
        EXPECT_TRUE(shown.endsWith("report.txt") || shown.endsWith("report.txt...")) << shown.toStdString();
        EXPECT_LE(c.label->fontMetrics().horizontalAdvance(shown), c.label->contentsRect().width());
        EXPECT_EQ(c.label->toolTip(), c.full);
    }
    // A path that fits is shown whole and gets no tool tip.
    EXPECT_EQ(transfer.lblTo->text(), "/home/me/report.txt");
    EXPECT_TRUE(transfer.lblTo->toolTip().isEmpty());
}
