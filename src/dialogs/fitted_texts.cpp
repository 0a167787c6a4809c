// TextRoom and WidenForTexts.
#include "dialogs/fitted_texts.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <algorithm>

namespace {

// The width a line edit takes beside its text: its frame and margins. A line edit's size hint is
// the room of 17 "x" with them.
int LineEditOverhead(const QLineEdit& Edit)
{
    return Edit.sizeHint().width() - 17 * Edit.fontMetrics().horizontalAdvance(QLatin1Char('x'));
}

// The width Field needs to show its whole text on one line; 0 for another control.
int TextWidth(const QWidget& Field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&Field))
        // The text cursor stands one pixel past the last letter.
        return edit->fontMetrics().horizontalAdvance(edit->text()) + LineEditOverhead(*edit) + 1;
    if (const auto* label = qobject_cast<const QLabel*>(&Field); label && !label->wordWrap())
        return label->sizeHint().width();
    return 0;
}

} // namespace

int TextRoom(const QWidget& Field)
{
    if (const auto* edit = qobject_cast<const QLineEdit*>(&Field))
        return edit->width() - LineEditOverhead(*edit) - 1;
    return Field.contentsRect().width();
}

void WidenForTexts(QWidget& Dialog, const TDialogWidening& Parts)
{
    int extra = 0;
    for (const QWidget* field : Parts.Texts)
        extra = std::max(extra, TextWidth(*field) - field->width());
    const QScreen* screen = Dialog.screen() ? Dialog.screen() : QGuiApplication::primaryScreen();
    // The window manager's frame takes a few pixels beside the dialog.
    constexpr int FrameAllowance = 16;
    if (screen)
        extra = std::min(extra, screen->availableGeometry().width() - FrameAllowance - Dialog.width());
    if (extra <= 0)
        return;
    Dialog.resize(Dialog.width() + extra, Dialog.height());
    for (QWidget* control : Parts.Stretched)
        control->resize(control->width() + extra, control->height());
    for (QWidget* control : Parts.Moved)
        control->move(control->x() + extra, control->y());
}
