// TFocusReturn: the focus watched from Begin to End and given back.
#include "app/editor_area/focus_return.h"

#include <QApplication>
#include <QFocusEvent>

void TFocusReturn::Begin(QWidget& Target)
{
    Stop();
    if (Target.window()->focusWidget() != &Target)
        return;
    target_ = &Target;
    qApp->installEventFilter(this);
}

void TFocusReturn::End()
{
    QWidget* target = target_;
    Stop();
    if (!target || !target->isVisible() || !target->isEnabled())
        return;
    // The window's focus widget is set whether or not the window is active: the window manager's
    // focus events, which may come at any time, then restore the target, never a widget the
    // program focused meanwhile.
    if (target->window()->focusWidget() != target)
        target->setFocus(Qt::OtherFocusReason);
}

void TFocusReturn::Stop()
{
    qApp->removeEventFilter(this);
    target_ = nullptr;
}

// The program moves the focus by itself (a window shows or closes); the user moves it with the
// mouse or a key.
bool TFocusReturn::eventFilter(QObject* Watched, QEvent* Event)
{
    if (!target_ || Event->type() != QEvent::FocusIn)
        return false;
    auto* widget = qobject_cast<QWidget*>(Watched);
    const Qt::FocusReason reason = static_cast<QFocusEvent*>(Event)->reason();
    const bool byUser = reason == Qt::MouseFocusReason || reason == Qt::TabFocusReason ||
                        reason == Qt::BacktabFocusReason || reason == Qt::ShortcutFocusReason;
    if (byUser && widget && widget->window() == target_->window())
        target_ = widget;
    return false;
}
