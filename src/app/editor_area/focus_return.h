// TFocusReturn: the keyboard focus given back to a widget after work that showed windows of its
// own (the progress window of an upload, its message), unless the user moved it meanwhile.
#pragma once

#include <QObject>
#include <QPointer>
#include <QWidget>

class TFocusReturn : public QObject {
public:
    // Starts watching when Target has the focus now; else End will do nothing.
    void Begin(QWidget& Target);
    // Gives the focus back to the target, activating its window, unless since Begin the user
    // put it on another widget of that window (with the mouse or the keyboard) or went to
    // another program.
    void End();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Stop();

    QPointer<QWidget> target_;
    bool moved_ = false;
};
