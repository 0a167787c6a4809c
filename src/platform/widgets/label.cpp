// TLabel.
#include "platform/widgets/label.h"

// A caption is shown as it is: a name such as "<b>report</b>.txt" is not read as markup.
TLabel::TLabel(const QString& Caption, QWidget* Parent) : QLabel(Caption, Parent)
{
    setTextFormat(Qt::PlainText);
}
