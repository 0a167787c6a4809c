// The menu of a list's four view styles (large icons, small icons, list, details), as each pane
// has one.
#pragma once

#include <QString>
#include <functional>

class QMenu;
class QWidget;

// A menu named Name of four checkable items in one group, named "LargeIcons<Suffix>",
// "SmallIcons<Suffix>", "List<Suffix>" and "Details<Suffix>"; an item clicked runs Apply with its
// style (0 to 3).
QMenu* NewViewStyleMenu(QWidget* Parent, const QString& Name, int Suffix, const std::function<void(int Style)>& Apply);
// Checks the item of Style (0 to 3) in such a menu.
void CheckViewStyleItem(QMenu& Menu, int Style);
