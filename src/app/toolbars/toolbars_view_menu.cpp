// TToolbarsViewMenu.
#include "app/toolbars/toolbars_view_menu.h"

#include "app/toolbars/tool_bar.h"

#include <QAction>
#include <QMenu>

TToolbarsViewMenu::TToolbarsViewMenu(QWidget* Parent, TToolBar& Main, TToolBar& Local, TToolBar& Remote)
    : QObject(Parent), main_(Main), local_(Local), remote_(Remote)
{
    // The items are added in the order main, local, remote, and each item's data is the Tag that
    // ToolBarOfTag maps back.
    Toolbars1 = new QMenu(QStringLiteral("Tool&bars"), Parent);
    Toolbars1->setObjectName(QStringLiteral("Toolbars1"));
    const struct {
        const char* Name;
        const char* Caption;
        int Tag;
    } items[] = {{"MainToolbar1", "&Main", -1}, {"MyComputer1", "My &Computer", 0}, {"MySite1", "Remote &Site", 1}};
    for (const auto& entry : items) {
        QAction* item = Toolbars1->addAction(QString::fromLatin1(entry.Caption));
        item->setObjectName(QLatin1String(entry.Name));
        item->setCheckable(true);
        item->setData(entry.Tag);
        // The item itself is passed, because its data picks the tool bar and its new check gives
        // the visibility.
        connect(item, &QAction::triggered, this, [this, item] { MySite1Click(item); });
    }
    // The checks are refreshed each time the menu opens, so visibility changed elsewhere (for
    // example from a tool bar's own menu) is shown correctly.
    connect(Toolbars1, &QMenu::aboutToShow, this, [this] { Toolbars1Click(); });
}

TToolBar* TToolbarsViewMenu::ToolBarOfTag(int Tag) const
{
    // Any tag above zero maps to the remote tool bar, for example 1 or 5.
    return Tag < 0 ? &main_ : Tag == 0 ? &local_ : &remote_;
}

void TToolbarsViewMenu::MySite1Click(QAction* Item)
{
    // The item has toggled its check; its tool bar follows, and a pane's folder box moves with it.
    const int tag = Item->data().toInt();
    TToolBar* toolBar = ToolBarOfTag(tag);
    toolBar->SetToolbarVisible(Item->isChecked());
    // The main tool bar (tag -1) skips OnLayoutChanged; only a pane's folder box needs placing
    // again.
    if (tag >= 0 && OnLayoutChanged)
        OnLayoutChanged(*toolBar);
}

void TToolbarsViewMenu::Toolbars1Click()
{
    for (QAction* item : Toolbars1->actions())
        item->setChecked(ToolBarOfTag(item->data().toInt())->ToolbarVisible());
}
