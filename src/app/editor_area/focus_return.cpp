// TFocusReturn: the focus watched from Begin to End and given back.
#include "app/editor_area/focus_return.h"

#include <QApplication>
#include <QFocusEvent>

void TFocusReturn::Begin(QWidget& Target)
{
    Stop();
    if (QApplication::focusWidget() != &Target)
        return;
    target_ = &Target;
    qApp->installEventFilter(this);
}

void TFocusReturn::End()
{
    QWidget* target = target_;
    const bool moved = moved_;
    Stop();
    if (!target || moved || target->hasFocus() || !target->isVisible() || !target->isEnabled())
        return;
    target->window()->activateWindow();
    target->setFocus(Qt::OtherFocusReason);
}

void TFocusReturn::Stop()
{
    qApp->removeEventFilter(this);
    target_ = nullptr;
    moved_ = false;
}

// The program moves the focus as windows show and close; the user moves it with the mouse or a
// key, inside the target's window, or to another program while the window the focus was in
// still shows (the focus leaves with no window of ours closing).
bool TFocusReturn::eventFilter(QObject* Watched, QEvent* Event)
{
    auto* widget = qobject_cast<QWidget*>(Watched);
    if (!target_ || !widget || (Event->type() != QEvent::FocusIn && Event->type() != QEvent::FocusOut))
        return false;
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
    if (Event->type() == QEvent::FocusIn) {
        const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                            reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
        if (byUser && widget != target_ && widget->window() == target_->window())
            moved_ = true;
    } else if (reason == Qt::ActiveWindowFocusReason && widget->window()->isVisible() && !QApplication::activeWindow()) {
        moved_ = true;
    }
    return false;
}
