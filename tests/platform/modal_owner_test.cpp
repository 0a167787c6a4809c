// The window a modal dialog is kept above: the one in use, or a window that stays on top, so that
// the dialog never comes up hidden behind one of the program's own windows.
#include "platform/widgets/message_form.h"
#include "platform/widgets/prompt_service.h"

#include "support/pump.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QGuiApplication>
#include <QWidget>
#include <QWindow>
#include <memory>

namespace {

// Shows Window and gives it the focus, as the user's click would.
void Focus(QWidget& Window)
{
    Window.show();
    Window.activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return QGuiApplication::focusWindow() == Window.windowHandle(); }));
}

QWindow* OwnerOf(const QDialog& Dialog)
{
    return Dialog.windowHandle() ? Dialog.windowHandle()->transientParent() : nullptr;
}

// A main window and a tool window that stays on top of it, as the find window does.
struct Windows {
    QWidget main;
    QWidget onTop{nullptr, Qt::Tool | Qt::WindowStaysOnTopHint};
};

} // namespace

TEST(ModalOwner, ADialogComesUpOverTheWindowInUseOrOverTheOneThatStaysOnTop)
{
    enum TShown { MainOnly, OnTopFocused, OnTopAside, OnTopMinimized };
    const struct {
        const char* Case;
        TShown Shown;
        bool WithParent; // the dialog's parent is the main window
        QWidget Windows::* Owner;
    } cases[] = {
        {"the focused window", MainOnly, false, &Windows::main},
        {"the focused window that stays on top", OnTopFocused, false, &Windows::onTop},
        {"a window on top of the focused one", OnTopAside, false, &Windows::onTop},
        {"a minimized window on top is passed over", OnTopMinimized, false, &Windows::main},
        {"a parent's window stays the owner", OnTopAside, true, &Windows::main},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Case);
        Windows windows;
        if (c.Shown == OnTopMinimized)
            windows.onTop.showMinimized();
        if (c.Shown == OnTopFocused)
            Focus(windows.main);
        else if (c.Shown == OnTopAside)
            windows.onTop.show();
        Focus(c.Shown == OnTopFocused ? windows.onTop : windows.main);
        const QWindow* expected = (windows.*c.Owner).windowHandle();
        TScriptedPrompts prompts;
        prompts.Then([&](QDialog& Dialog) {
            EXPECT_EQ(OwnerOf(Dialog), expected);
            Dialog.reject();
        });
        QDialog dialog(c.WithParent ? &windows.main : nullptr);
        ExecModal(dialog);
    }
}

// A question asked from a message box over a window on top is kept above that message box.
TEST(ModalOwner, ADialogFromADialogComesUpOverIt)
{
    Windows windows;
    Focus(windows.main);
    windows.onTop.show();
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Outer) {
        EXPECT_EQ(OwnerOf(Outer), windows.onTop.windowHandle());
        prompts.Then([&](QDialog& Inner) {
            EXPECT_EQ(OwnerOf(Inner), Outer.windowHandle());
            Click("OK")(Inner);
        });
        MessageDlg("inner", mtError, {mbOK});
        Click("&Yes")(Outer);
    });
    EXPECT_EQ(MessageDlg("outer", mtConfirmation, {mbYes, mbNo}), mrYes);
}

// Shown already and focused, a dialog run modally is not made its own owner, nor the owner of a
// window kept above it: Qt would refuse the one and loop for ever on the other.
TEST(ModalOwner, ADialogIsNeverAboveItself)
{
    QDialog dialog;
    Focus(dialog);
    QWidget above(nullptr, Qt::Tool | Qt::WindowStaysOnTopHint);
    above.winId();
    above.windowHandle()->setTransientParent(dialog.windowHandle());
    for (const bool aboveShown : {false, true}) {
        SCOPED_TRACE(aboveShown);
        above.setVisible(aboveShown);
        TScriptedPrompts prompts;
        prompts.Then([](QDialog& Shown) {
            EXPECT_EQ(OwnerOf(Shown), nullptr);
            Shown.reject();
        });
        ExecModal(dialog);
    }
}

// With no window of the program shown, a dialog has no owner and is answered as ever.
TEST(ModalOwner, WithoutAnyWindowADialogHasNoOwner)
{
    ASSERT_TRUE(pumpUntil([] { return !QGuiApplication::focusWindow(); }));
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& Dialog) {
        EXPECT_EQ(OwnerOf(Dialog), nullptr);
        Click("OK")(Dialog);
    });
    EXPECT_EQ(MessageDlg("alone", mtInformation, {mbOK}), mrOk);
}

// The owner going away while the dialog shows leaves the dialog without one.
TEST(ModalOwner, AnOwnerFreedWhileTheDialogShowsLeavesNoOwnerBehind)
{
    auto windows = std::make_unique<Windows>();
    Focus(windows->onTop);
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        EXPECT_EQ(OwnerOf(Dialog), windows->onTop.windowHandle());
        windows.reset();
        EXPECT_EQ(OwnerOf(Dialog), nullptr);
        Click("OK")(Dialog);
    });
    EXPECT_EQ(MessageDlg("the window goes", mtWarning, {mbOK}), mrOk);
}
