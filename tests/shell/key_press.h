// Key presses for the controls' key handlers.
#pragma once

#include <QKeyEvent>

// The event of pressing Code with Modifiers.
inline QKeyEvent KeyPressEvent(int Code, Qt::KeyboardModifiers Modifiers = Qt::NoModifier)
{
    return QKeyEvent(QEvent::KeyPress, Code, Modifiers);
}
