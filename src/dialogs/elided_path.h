// A path shown in a label too narrow for it: cut in the middle, so that both its start and its
// name stay readable and the ellipsis shows that something is left out.
#pragma once

#include <QString>

class QLabel;

// Shows Path in Label, with "…" in place of its middle when it is wider than the label; the whole
// path is then the label's tool tip.
void SetElidedPath(QLabel& Label, const QString& Path);
