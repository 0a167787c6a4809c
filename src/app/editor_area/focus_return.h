// TFocusReturn: the keyboard focus given back to a widget after work that moved it by itself
// (the upload's windows come and go), or to the widget of that window the user put it on
// meanwhile.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class TFocusReturn : public QObject {
public:
    // Starts watching when Target is the focus widget of its window now (whether or not that
    // window is the active one); else End will do nothing.
    void Begin(QWidget& Target);
    // Makes the target the focus widget of its window again, or the widget of that window the
    // user last focused with the mouse or the keyboard since Begin. The window is not activated:
    // when another window is active, that widget has the keys once its own window is again.
    void End();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Stop();

    QPointer<QWidget> target_;
};
