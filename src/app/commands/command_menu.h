// TMenuEntry and FillMenu: menus made of the command table's actions by name, with separators
// and submenus.
#pragma once

#include <QString>
#include <initializer_list>

class QMenu;
class TCommandTable;

// One entry of a menu: an action of the table by name, a separator (""), or a submenu.
struct TMenuEntry {
    const char* Action;
    QMenu* Submenu = nullptr;
};

// Menu, named Name, filled with Entries in their order (a name the table lacks adds nothing);
// returns Menu.
QMenu* FillMenu(const TCommandTable& Commands, QMenu* Menu, const QString& Name, std::initializer_list<TMenuEntry> Entries);
