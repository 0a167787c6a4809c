// A path shown in a label or a read-only field too narrow for it: cut in the middle, so that both
// its start and its name stay readable and the ellipsis shows that something is left out.
#pragma once

#include <QString>

class QLabel;
class QLineEdit;

// Shows Path in the label or field, with "…" in place of its middle when it is wider than the
// room there; the whole path is then the tool tip.
void SetElidedPath(QLabel& Label, const QString& Path);
void SetElidedPath(QLineEdit& Field, const QString& Path);
