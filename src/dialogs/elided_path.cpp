// SetElidedPath.
#include "dialogs/elided_path.h"

#include "dialogs/fitted_texts.h"

#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>

namespace {

template <class TField>
void ShowElided(TField& Field, const QString& Path)
{
    // The text is cut in the middle to the width TextRoom gives for the widget, using the widget's
    // own font.
    const QString shown = Field.fontMetrics().elidedText(Path, Qt::ElideMiddle, TextRoom(Field));
    Field.setText(shown);
    // The tool tip is cleared when the whole path fits, so a tip left from an earlier, longer path
    // does not stay.
    Field.setToolTip(shown == Path ? QString() : Path);
}

} // namespace

void SetElidedPath(QLabel& Label, const QString& Path)
{
    ShowElided(Label, Path);
}

void SetElidedPath(QLineEdit& Field, const QString& Path)
{
    ShowElided(Field, Path);
}
