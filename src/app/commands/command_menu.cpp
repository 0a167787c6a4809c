// FillMenu: menus made of the command table's actions by name.
#include "app/commands/command_menu.h"

#include "app/commands/command_table.h"
#include "platform/menus/action_list.h"

#include <QMenu>

QMenu* FillMenu(const TCommandTable& Commands, QMenu* Menu, const QString& Name, std::initializer_list<TMenuEntry> Entries)
{
    Menu->setObjectName(Name);
    for (const TMenuEntry& entry : Entries) {
        // Entries are handled in order. A submenu takes precedence over Action, an empty name adds
        // a separator, and a name the table lacks adds nothing and leaves no gap.
        if (entry.Submenu)
            Menu->addMenu(entry.Submenu);
        else if (!*entry.Action)
            Menu->addSeparator();
        else if (TAction* action = Commands.Action(entry.Action))
            Menu->addAction(action);
    }
    return Menu;
}
