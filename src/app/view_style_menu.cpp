// The menu of a list's four view styles.
#include "app/view_style_menu.h"

#include <QActionGroup>
#include <QMenu>

QMenu* NewViewStyleMenu(QWidget* Parent, const QString& Name, int Suffix, const std::function<void(int Style)>& Apply)
{
    auto* menu = new QMenu(Parent);
    menu->setObjectName(Name);
    // The group makes the four checks exclusive, so checking one unchecks the others.
    auto* group = new QActionGroup(menu);
    const char* const captions[] = {"Lar&ge Icons", "S&mall Icons", "&List", "&Details"};
    const char* const names[] = {"LargeIcons", "SmallIcons", "List", "Details"};
    for (int style = 0; style < 4; ++style) {
        QAction* item = menu->addAction(QString::fromLatin1(captions[style]));
        item->setObjectName(QString::fromLatin1(names[style]) + QString::number(Suffix));
        item->setCheckable(true);
        item->setActionGroup(group);
        // style is captured by value so each item passes its own index, and Apply is copied in, so
        // the caller's function object need not outlive the menu.
        QObject::connect(item, &QAction::triggered, menu, [Apply, style] { Apply(style); });
    }
    return menu;
}

void CheckViewStyleItem(QMenu& Menu, int Style)
{
    // This relies on the four style items being the menu's only actions, in style order. A Style
    // outside that range changes no check.
    const QList<QAction*> items = Menu.actions();
    if (Style >= 0 && Style < items.size())
        items[Style]->setChecked(true);
}
