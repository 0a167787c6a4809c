// SetElidedPath.
#include "dialogs/elided_path.h"

#include <QFontMetrics>
#include <QLabel>

void SetElidedPath(QLabel& Label, const QString& Path)
{
    const QString shown = Label.fontMetrics().elidedText(Path, Qt::ElideMiddle, Label.contentsRect().width());
    Label.setText(shown);
    Label.setToolTip(shown == Path ? QString() : Path);
}
