// TToolbarMenu.
#include "app/toolbars/toolbar_menu.h"

#include "app/toolbars/custom_tool_bar_frm.h"
#include "app/toolbars/toolbar_layout.h"
#include "platform/menus/action_list.h"

#include <QMenu>

// The menu lives on Parent's widget tree and is shared by every attached tool bar; popupComponent_
// records which tool bar it was last opened for, and every item acts on that one.
TToolbarMenu::TToolbarMenu(QWidget* Parent) : QObject(Parent)
{
    popToolbarSm = new QMenu(Parent);
    popToolbarSm->setObjectName(QStringLiteral("popToolbarSm"));
    // Each of the four checkable items passes its Tag to ItemClick: 0 hints, 1 flat, 2 captions, 3
    // visible.
    auto item = [this](const char* Name, const QString& Caption, int Tag) {
        QAction* action = popToolbarSm->addAction(Caption);
        action->setObjectName(QLatin1String(Name));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, Tag] { ItemClick(Tag); });
        return action;
    };
    popToolbarSmItem = item("popToolbarSmItem", QStringLiteral("Hints"), 0);
    MenuItem8 = item("MenuItem8", QStringLiteral("Flat"), 1);
    Visible2 = item("Visible2", QStringLiteral("Captions"), 2);
    Visible1 = item("Visible1", QStringLiteral("Visible"), 3);
    popToolbarSm->addSeparator();
    // A plain item, not checkable, that opens the button selection for the recorded tool bar.
    MenuItem10 = popToolbarSm->addAction(QStringLiteral("Select Buttons..."));
    MenuItem10->setObjectName(QStringLiteral("MenuItem10"));
    connect(MenuItem10, &QAction::triggered, this, [this] { MenuItem10Click(); });
}

// Each tool bar is attached once; a right click maps the widget-relative position to the screen
// before the menu is shown.
void TToolbarMenu::Attach(TToolBar& ToolBar)
{
    ToolBar.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&ToolBar, &QWidget::customContextMenuRequested, this,
            [this, &ToolBar](const QPoint& Pos) { Show(ToolBar, ToolBar.mapToGlobal(Pos)); });
}

// Popup runs before popup() so the checks show this tool bar's state, not the state of the one
// opened last.
void TToolbarMenu::Show(TToolBar& ToolBar, const QPoint& Pos)
{
    Popup(ToolBar);
    popToolbarSm->popup(Pos);
}

// The Visible item appears only for a tool bar whose Tag is negative (the main one); for the
// panes' tool bars it is hidden.
void TToolbarMenu::Popup(TToolBar& ToolBar)
{
    popupComponent_ = &ToolBar;
    popToolbarSmItem->setChecked(ToolBar.ShowHint());
    MenuItem8->setChecked(ToolBar.Flat());
    Visible2->setChecked(ToolBar.ShowCaptions());
    Visible1->setVisible(ToolBar.Tag < 0);
    Visible1->setChecked(ToolBar.ToolbarVisible());
}

// Nothing happens before a tool bar has been recorded, or for an unknown Tag. The hint toggle
// returns early because it changes no size, so it skips the container height and OnLayoutChanged.
void TToolbarMenu::ItemClick(int Tag)
{
    TToolBar* toolBar = popupComponent_;
    if (!toolBar)
        return;
    switch (Tag) {
    case 0:
        toolBar->SetShowHint(!toolBar->ShowHint());
        return;
    case 1:
        toolBar->SetFlat(!toolBar->Flat());
        break;
    case 2:
        toolBar->SetShowCaptions(!toolBar->ShowCaptions());
        // The button sizes are applied again after the caption toggle and before the height below
        // is read from sizeHint.
        ApplyButtonSize(*toolBar);
        break;
    case 3:
        toolBar->SetToolbarVisible(!toolBar->ToolbarVisible());
        break;
    default:
        return;
    }
    // The container takes the tool bar's height (the main one's two pixels more).
    if (QWidget* container = toolBar->Container(); container != toolBar)
        container->setFixedHeight(toolBar->sizeHint().height() + (toolBar->Tag < 0 ? 2 : 0));
    // For example, a sizeHint height of 30 gives a container of 32 for the main tool bar and 30
    // for a pane's. The window is then told that the layout changed.
    if (OnLayoutChanged)
        OnLayoutChanged(*toolBar);
}

void TToolbarMenu::MenuItem10Click()
{
    // Nothing happens without a recorded tool bar that has an action list. The default button set
    // is picked by the tool bar's Tag.
    TToolBar* toolBar = popupComponent_;
    if (!toolBar || !toolBar->ActionList)
        return;
    CustomizeToolBar(*toolBar, *toolBar->ActionList, CustomFormKey,
                     ActionsNamed(*toolBar->ActionList, DefaultToolbarNames(toolBar->Tag)));
}
