// Texts that fit their fields in the dialogs drawn at fixed sizes: a text wider than its field (a
// long date in another language, a size with its count of bytes) widens the dialog instead of
// being cut, and a path too long for any dialog is cut in the middle (SetElidedPath).
#pragma once

#include <QList>

class QWidget;

// The width Field (a line edit or a label on one line) has for its text.
int TextRoom(const QWidget& Field);

// What widens a designed dialog: the fields whose whole texts must show, the controls that grow
// with the dialog and those that move right with its right edge.
struct TDialogWidening {
    QList<const QWidget*> Texts;
    QList<QWidget*> Stretched;
    QList<QWidget*> Moved;
};

// Widens Dialog, before it shows, by what the widest of Parts.Texts lacks (no wider than the
// screen's work area), growing Parts.Stretched and moving Parts.Moved by as much; a dialog whose
// texts fit keeps its size.
void WidenForTexts(QWidget& Dialog, const TDialogWidening& Parts);
