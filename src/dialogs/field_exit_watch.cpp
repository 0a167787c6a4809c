// TFieldExitWatch.
#include "dialogs/field_exit_watch.h"

#include <QAbstractSpinBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

// The text a field shows; a spin box's text is first brought into its range, as leaving it does.
QString FieldText(QWidget* Field, bool Leaving)
{
    if (auto* edit = qobject_cast<QLineEdit*>(Field))
        return edit->text();
    if (auto* spin = qobject_cast<QAbstractSpinBox*>(Field)) {
        if (Leaving)
            spin->interpretText();
        return spin->text();
    }
    return {};
}

// The focus moving to or from another window: the field is neither entered nor left.
bool ElsewhereReason(const QEvent* Event)
{
    const Qt::FocusReason reason = static_cast<const QFocusEvent*>(Event)->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

} // namespace

TFieldExitWatch::TFieldExitWatch(QObject* Parent, TChanged Changed) : QObject(Parent), changed_(std::move(Changed)) {}

void TFieldExitWatch::Watch(const QList<QWidget*>& Fields)
{
    for (QWidget* field : Fields)
        field->installEventFilter(this);
}

void TFieldExitWatch::Enter(QWidget* Field)
{
    entered_ = Field;
    enteredText_ = FieldText(Field, false);
}

void TFieldExitWatch::CommitField()
{
    QWidget* field = entered_;
    LeaveField();
    if (field)
        Enter(field);
}

void TFieldExitWatch::LeaveField()
{
    QWidget* field = entered_;
    if (!field)
        return;
    entered_ = nullptr;
    const bool changed = FieldText(field, true).trimmed() != enteredText_;
    enteredText_.clear();
    if (changed && changed_)
        changed_();
}

bool TFieldExitWatch::eventFilter(QObject* Watched, QEvent* Event)
{
    auto* field = static_cast<QWidget*>(Watched);
    if (Event->type() == QEvent::FocusIn) {
        // Back from another window into the field the user was in: still in it.
        if (!(ElsewhereReason(Event) && field == entered_)) {
            LeaveField();
            Enter(field);
        }
    } else if (Event->type() == QEvent::FocusOut && !ElsewhereReason(Event) && field == entered_) {
        LeaveField();
    }
    return false;
}
