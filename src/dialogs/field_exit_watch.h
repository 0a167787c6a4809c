// TFieldExitWatch: the entering and leaving of a dialog's edit fields, so that a changed field counts
// when the user leaves it and when the dialog closes while the user is still in it.
#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class QWidget;

// A field is entered when it gets the focus and left when the focus moves elsewhere in the dialog;
// the focus going to another window (a message, a menu, another program) and coming back to the
// same field is neither. Leaving a field whose trimmed text differs from the text it was entered
// with (case counts) runs Changed. The dialog calls LeaveField when it closes, whichever way it
// closes, so that Return, Escape and the close box do not lose the field the user is in.
class TFieldExitWatch : public QObject {
public:
    using TChanged = std::function<void()>;

    TFieldExitWatch(QObject* Parent, TChanged Changed);

    // Watches line edits and spin boxes.
    void Watch(const QList<QWidget*>& Fields);
    // Leaves the field the user is in, as moving the focus away would.
    void LeaveField();
    // Counts the change of the field the user is in now, as leaving it would (a spin box's text is
    // brought into its range), and goes on watching it from its present text: for a dialog that
    // saves while the user stays in the field (Apply), so that only a later change counts.
    void CommitField();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void Enter(QWidget* Field);

    TChanged changed_;
    QPointer<QWidget> entered_;
    QString enteredText_;
};
