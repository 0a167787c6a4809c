// TTarnwickFTPApp: the short-cut hook that gives Delete and F2 to a label or a text being edited
// and to the focused local tree, and the short cuts of keys that reach the window while it is not
// the active one.
#include "app/commands/command_table.h"
#include "app/editor_area/editor_area.h"
#include "app/layout_helpers.h"
#include "app/local_pane/local_pane.h"
#include "app/main_form.h"
#include "app/remote_pane/remote_pane.h"
#include "platform/menus/action_list.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QPointer>

namespace {

// Takes the next key press that reaches one widget: the key Key runs Command instead of going to
// the widget; any other key goes on as usual. Frees itself after that one press.
class TNextKeyPress : public QObject {
public:
    TNextKeyPress(QWidget& Target, int Key, std::function<void()> Command)
        : QObject(&Target), key_(Key), command_(std::move(Command))
    {
        Target.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override
    {
        if (Event->type() != QEvent::KeyPress)
            return false;
        Watched->removeEventFilter(this);
        deleteLater();
        if (static_cast<QKeyEvent*>(Event)->key() != key_)
            return false;
        command_();
        return true;
    }

private:
    int key_;
    std::function<void()> command_;
};

// True when Focus is Control or lies inside it.

} // namespace

bool TTarnwickFTPApp::event(QEvent* Event)
{
    // A short-cut override no control of the window took comes up to the window.
    if (Event->type() == QEvent::ShortcutOverride && KeyShortCutRouting(*static_cast<QKeyEvent*>(Event)))
        return true;
    return QMainWindow::event(Event);
}

void TTarnwickFTPApp::keyPressEvent(QKeyEvent* Event)
{
    // The short cuts see only the keys of the active window; a key that reaches the window when it
    // is not (sent to it while another program's window is active) runs its command from here.
    const QKeySequence typed(QKeyCombination(Event->modifiers() & ~Qt::KeypadModifier, Qt::Key(Event->key())));
    if (TAction* action = commands_->ForShortcut(typed)) {
        Event->accept();
        Commands().Execute(action->objectName());
        return;
    }
    QMainWindow::keyPressEvent(Event);
}

bool TTarnwickFTPApp::TextBeingEdited(QWidget* Focus) const
{
    const auto inside = [Focus](const QWidget* Control) { return Within(Control, Focus); };
    return inside(EditorArea().pnlEdit()) || remotePane_->LabelBeingEdited(Focus) || localPane_->LabelBeingEdited(Focus);
}

bool TTarnwickFTPApp::KeyShortCutRouting(QKeyEvent& Event)
{
    if ((Event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    QWidget* focus = QApplication::focusWidget();
    // Accepting the override sends the key to the focused control instead of the short cuts; a
    // command the window runs itself takes the key press that follows, so the control never sees
    // it (and two actions sharing the key never make it ambiguous).
    const auto runInstead = [focus](int Key, std::function<void()> Command) {
        if (focus)
            new TNextKeyPress(*focus, Key, std::move(Command));
        else
            Command();
    };
    switch (Event.key()) {
    case Qt::Key_Delete:
        // The focused local tree deletes its own folder; elsewhere the delete of the focused pane.
        if (!TextBeingEdited(focus) && !localPane_->TreeHasFocus(focus))
            runInstead(Qt::Key_Delete, [this] { DeleteInPane(GetFocusedPaneKind()); });
        Event.accept();
        return true;
    case Qt::Key_F2:
        // A focused tree edits its own label; elsewhere the rename command of the active pane.
        if (!remotePane_->TreeHasFocus(focus) && !localPane_->TreeHasFocus(focus))
            runInstead(Qt::Key_F2, [this] { Commands().Execute(QStringLiteral("actFtpRen")); });
        Event.accept();
        return true;
    default:
        return false;
    }
}
