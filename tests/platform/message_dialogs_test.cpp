// Message dialogs: buttons in the set's order with their results, titles and icons, the default
// and Escape buttons, the close box, the check box; the prompt service and the screen cursor.
#include "platform/widgets/message_form.h"
#include "platform/widgets/prompt_service.h"
#include "platform/ui/screen.h"

#include "support/qt_printers.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <algorithm>

namespace {

// The captions of the push buttons from left to right, as laid out on the shown dialog.
QStringList CaptionsLeftToRight(QDialog& Dialog)
{
    // Sorts the buttons by their x position within the dialog, so the result follows the layout
    // rather than the order the buttons were made in.
    QList<QPushButton*> buttons = Dialog.findChildren<QPushButton*>();
    std::sort(buttons.begin(), buttons.end(), [&](QPushButton* a, QPushButton* b) {
        return a->mapTo(&Dialog, QPoint()).x() < b->mapTo(&Dialog, QPoint()).x();
    });
    QStringList captions;
    for (QPushButton* button : buttons)
        captions += button->text();
    return captions;
}

} // namespace

TEST(MessageDialogs, ButtonsStandInTheSetOrderAndGiveTheirResults)
{
    // All ten buttons in the set's order; allCaptions and allResults run parallel to it, so a
    // caption's index gives its result.
    const TMsgDlgButtons all = {mbYes,   mbNo,     mbOK,  mbCancel,  mbAbort,
                                mbRetry, mbIgnore, mbAll, mbNoToAll, mbYesToAll};
    const QStringList allCaptions = {"&Yes",   "&No",     "OK",   "Cancel",     "&Abort",
                                     "&Retry", "&Ignore", "&All", "N&o to All", "Yes to &All"};
    const int allResults[] = {mrYes,   mrNo,     mrOk,  mrCancel,  mrAbort,
                              mrRetry, mrIgnore, mrAll, mrNoToAll, mrYesToAll};
    const struct {
        TMsgDlgButtons buttons;
        QStringList captions;
    } cases[] = {
        {all, allCaptions},
        // the set decides the order, not the order written
        {{mbCancel, mbNo, mbYes}, {"&Yes", "&No", "Cancel"}},
        {{mbYesToAll, mbOK, mbNoToAll}, {"OK", "N&o to All", "Yes to &All"}},
    };
    for (const auto& c : cases) {
        // Each case runs once per button, clicking a different one each time.
        for (int clicked = 0; clicked < c.captions.size(); ++clicked) {
            TScriptedPrompts prompts;
            // The scripted step runs on the shown dialog, checks the order and clicks one button,
            // which ends MessageDlg with that button's result.
            prompts.Then([&](QDialog& Dialog) {
                EXPECT_EQ(CaptionsLeftToRight(Dialog), c.captions);
                ButtonOf(Dialog, c.captions[clicked])->click();
            });
            // Finds the clicked caption in allCaptions and takes the result at the same index:
            // "Cancel" sits at 3, giving mrCancel.
            const int expected = allResults[allCaptions.indexOf(c.captions[clicked])];
            EXPECT_EQ(MessageDlg("text", mtConfirmation, c.buttons), expected)
                << c.captions[clicked].toStdString();
        }
    }
}

TEST(MessageDialogs, TypesGiveTitleAndIcon)
{
    // The custom type takes its title from the application's display name, set here.
    QApplication::setApplicationDisplayName("Tarnwick Halyard FTP 5.2");
    const struct {
        TMsgDlgType type;
        QString title;
        QMessageBox::Icon icon;
    } cases[] = {
        {mtWarning, "Warning", QMessageBox::Warning},
        {mtError, "Error", QMessageBox::Critical},
        {mtInformation, "Information", QMessageBox::Information},
        {mtConfirmation, "Confirm", QMessageBox::Question},
        {mtCustom, "Tarnwick Halyard FTP 5.2", QMessageBox::NoIcon},
    };
    for (const auto& c : cases) {
        // The text keeps its newline and tag exactly as given; only title and icon depend on the
        // type.
        auto dialog = CreateMessageDialog("Line one\nLine <b>two</b>", c.type, {mbOK});
        EXPECT_EQ(dialog->windowTitle(), c.title);
        EXPECT_EQ(dialog->icon(), c.icon);
        EXPECT_EQ(dialog->text(), "Line one\nLine <b>two</b>");
        EXPECT_EQ(dialog->textFormat(), Qt::PlainText); // no markup from file or server names
    }
}

TEST(MessageDialogs, EnterPressesTheDefaultButtonEscapeTheCancelOneTheCloseBoxCancels)
{
    // Enter picks the first button, except that OK wins when present; Escape picks Cancel, else
    // No, else a lone OK; the close box gives mrCancel in every case.
    const struct {
        TMsgDlgButtons buttons;
        int enter;
        int escape; // mrNone: Escape does nothing
        int closeBox;
    } cases[] = {
        {{mbYes, mbNo, mbCancel}, mrYes, mrCancel, mrCancel},
        {{mbYes, mbNo}, mrYes, mrNo, mrCancel},
        {{mbOK}, mrOk, mrOk, mrCancel},
        {{mbOK, mbCancel}, mrOk, mrCancel, mrCancel},
        {{mbYes, mbNo, mbOK}, mrOk, mrNo, mrCancel},
        {{mbAbort, mbRetry, mbIgnore}, mrAbort, mrNone, mrCancel},
        {{mbRetry}, mrRetry, mrNone, mrCancel},
    };
    for (const auto& c : cases) {
        TScriptedPrompts prompts;
        // The three steps serve the three calls below in turn, one per dialog.
        prompts.Then(Press(Qt::Key_Return));
        prompts.Then([](QDialog& Dialog) {
            QTest::keyClick(&Dialog, Qt::Key_Escape);
            if (Dialog.isVisible())
                Dialog.close(); // Escape left it open: the close box ends it
        });
        prompts.Then([](QDialog& Dialog) { Dialog.close(); });
        EXPECT_EQ(MessageDlg("text", mtWarning, c.buttons), c.enter);
        // When Escape does nothing the step closes the dialog instead, so the close box's mrCancel
        // comes back.
        EXPECT_EQ(MessageDlg("text", mtWarning, c.buttons), c.escape == mrNone ? mrCancel : c.escape);
        EXPECT_EQ(MessageDlg("text", mtWarning, c.buttons), c.closeBox);
    }
}

// The check box stands at the bottom left, on the row of the buttons, left of them and clear of
// the message.
TEST(MessageDialogs, CheckBoxStandsAtTheBottomLeftAndKeepsItsState)
{
    TScriptedPrompts prompts;
    auto dialog = CreateMessageDialog("Really?", mtConfirmation, {mbYes, mbNo});
    // The returned box is kept so its state can be read after the dialog has ended.
    QCheckBox* check = dialog->AddCheckBox("Do not ask again, whatever the answer");
    prompts.Then([&](QDialog& Dialog) {
        // The message text is found by the object name a QMessageBox gives its label.
        auto* label = Dialog.findChild<QLabel*>("qt_msgbox_label");
        ASSERT_TRUE(label);
        EXPECT_TRUE(check->isVisible());
        const QRect box(check->mapTo(&Dialog, QPoint()), check->size());
        const QRect text(label->mapTo(&Dialog, QPoint()), label->size());
        const QPushButton* yes = ButtonOf(Dialog, "&Yes");
        const QRect button(yes->mapTo(&Dialog, QPoint()), yes->size());
        EXPECT_GE(box.top(), text.bottom());
        EXPECT_LT(box.left(), text.left());
        EXPECT_LE(box.right(), button.left());
        EXPECT_NEAR(box.center().y(), button.center().y(), 2);
        // The box is at least as wide as it asks for, so its caption is not cut.
        EXPECT_GE(check->width(), check->sizeHint().width());
        check->click();
        ButtonOf(Dialog, "&No")->click();
    });
    EXPECT_EQ(dialog->ShowModal(), mrNo);
    // The box keeps the state it was given while the dialog was open.
    EXPECT_TRUE(check->isChecked());
}

TEST(PromptService, ModalWindowsShowTheArrowAndGiveTheCursorBack)
{
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& Dialog) {
        // While the modal dialog is open the screen cursor is back to default and no override
        // cursor is set, so the arrow shows.
        EXPECT_EQ(Screen().Cursor(), crDefault);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        Dialog.close();
    });
    Screen().SetCursor(crHourGlass);
    MessageDlg("busy", mtInformation, {mbOK});
    // After the dialog closes the hourglass comes back, both as the screen's value and as Qt's
    // wait cursor.
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen().SetCursor(crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    // Exactly one dialog was handled by the script.
    EXPECT_EQ(prompts.Shown(), 1);
}

TEST(Screen, CursorIsOneValueNotAStack)
{
    Screen().SetCursor(crHourGlass);
    Screen().SetCursor(crAppStart);
    // Each set replaces the cursor rather than stacking it, so the single crDefault below leaves
    // no override behind.
    Screen().SetCursor(crHourGlass);
    ASSERT_TRUE(QGuiApplication::overrideCursor());
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    Screen().SetCursor(crDefault);
    EXPECT_EQ(Screen().Cursor(), crDefault);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

// A program without Qt Gui has no screen device: the cursor is kept as a value only, and the
// screen answers as one without a screen does.
TEST(Screen, WithoutADeviceKeepsTheCursorAndShowsNothing)
{
    // SetDevice returns the device it replaces, so the Qt one can be put back at the end; getting
    // nullptr back there shows no device was set meanwhile.
    TScreenDevice* const qtScreen = Screen().SetDevice(nullptr);
    Screen().SetCursor(crHourGlass);
    EXPECT_EQ(Screen().Cursor(), crHourGlass);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_TRUE(Screen().Fonts().isEmpty());
    EXPECT_TRUE(Screen().WorkAreaRect().isNull());
    // Without a device the screen reports 96 pixels per inch.
    EXPECT_EQ(Screen().PixelsPerInch(), 96);
    Screen().SetCursor(crDefault);
    EXPECT_EQ(Screen().SetDevice(qtScreen), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}
