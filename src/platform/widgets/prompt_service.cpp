// The prompt service in use and the default one.
#include "platform/widgets/prompt_service.h"

#include "platform/ui/screen.h"

#include <QDialog>
#include <QGuiApplication>
#include <QWindow>

namespace {

class TModalLoopService : public TPromptService {
public:
    int Execute(QDialog& Dialog) override { return Dialog.exec(); }
};

TModalLoopService DefaultService;
TPromptService* Installed = nullptr;

// Whether the window manager keeps Window over the others: by its own flag, or as the transient
// of a window that is.
bool KeptOnTop(const QWindow* Window)
{
    for (; Window; Window = Window->transientParent()) {
        if (Window->flags() & Qt::WindowStaysOnTopHint)
            return true;
    }
    return false;
}

// Whether Window can own a dialog: a shown window, not a menu or a tool tip (the menu whose command
// opens a dialog closes as the dialog opens).
bool CanOwn(const QWindow* Window)
{
    return Window && Window->isVisible() && Window->type() != Qt::Popup && Window->type() != Qt::ToolTip;
}

// The program's shown main window (a window that is no dialog and no transient of another).
QWindow* ShownMainWindow()
{
    for (QWindow* window : QGuiApplication::topLevelWindows())
        if (CanOwn(window) && window->type() == Qt::Window && !window->transientParent())
            return window;
    return nullptr;
}

// The window a dialog without a parent is shown over: the one the user works in (the focus window,
// else the modal window Qt knows, else the program's main window, as at start before it has the
// focus). A dialog with no owner would be the transient of the program as a whole, which the window
// manager minimizes alone, leaving the window it blocks on the screen. When the owner is not kept
// on top but another window of the program that is shows on the screen, the dialog goes over that
// one instead, or it would come up hidden behind it (a minimized one would take its transient down
// with it).
QWindow* OwnerWindow()
{
    QWindow* owner = QGuiApplication::focusWindow();
    if (!CanOwn(owner))
        owner = QGuiApplication::modalWindow();
    if (!CanOwn(owner))
        owner = ShownMainWindow();
    if (KeptOnTop(owner))
        return owner;
    for (QWindow* window : QGuiApplication::topLevelWindows()) {
        if (window->isVisible() && window->visibility() != QWindow::Minimized &&
            (window->flags() & Qt::WindowStaysOnTopHint))
            return window;
    }
    return owner;
}

// Makes Dialog, when it has no parent, a transient of its owner window, which the window manager
// then keeps it above, stay-on-top or not. A dialog with a parent is its parent window's already.
void SetTransientOwner(QDialog& Dialog)
{
    if (Dialog.parentWidget())
        return;
    QWindow* owner = OwnerWindow();
    Dialog.winId();
    QWindow* own = Dialog.windowHandle();
    // Never the dialog itself nor a window kept above it: the chain of transients has no loop.
    for (const QWindow* window = owner; window; window = window->transientParent()) {
        if (window == own) {
            owner = nullptr;
            break;
        }
    }
    own->setTransientParent(owner);
}

} // namespace

TPromptService& PromptService()
{
    return Installed ? *Installed : DefaultService;
}

TPromptService* SetPromptService(TPromptService* Service)
{
    return std::exchange(Installed, Service);
}

int ExecModal(QDialog& Dialog)
{
    const TCursor saved = Screen().Cursor();
    Screen().SetCursor(crDefault);
    struct Restore {
        TCursor cursor;
        ~Restore() { Screen().SetCursor(cursor); }
    } restore{saved};
    SetTransientOwner(Dialog);
    return PromptService().Execute(Dialog);
}
