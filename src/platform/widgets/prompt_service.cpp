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

// The window a dialog without a parent is shown over: the one the user works in (the focus window,
// else the modal window Qt knows). When that one is not kept on top but another window of the program
// that is shows on the screen, the dialog goes over that one instead, or it would come up hidden
// behind it (a minimized one would take its transient down with it).
QWindow* OwnerWindow()
{
    QWindow* owner = QGuiApplication::focusWindow();
    if (!owner)
        owner = QGuiApplication::modalWindow();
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
