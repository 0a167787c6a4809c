// TPTCustomTreeView: custom drawing and context menus.
#include "shell/pt_tree_view.h"

TPTCustomTreeView::TPTCustomTreeView(QWidget* Parent) : TPTCustomDrawSupport(Parent, false)
{
    // A single delegate maps each model index to its TTreeNode for the custom-draw events.
    setItemDelegate(MakeCustomDrawDelegate([this](const QModelIndex& Index) { return NodeOfIndex(Index); }));
}

TPTCustomTreeView::~TPTCustomTreeView() = default;

void TPTCustomTreeView::NodeContextMenu(TTreeNode* Node, QPoint& Pos, TPopupMenu*& Menu)
{
    Fire(OnNodeContextMenu, this, Node, Pos, Menu);
}

void TPTCustomTreeView::ShowNodeMenuAt(TTreeNode* Node, const QPoint& Pos)
{
    QPoint pos = Pos;
    TPopupMenu* menu = PopupMenu;
    NodeContextMenu(Node, pos, menu);
    PopUp(menu, pos);
}

void TPTCustomTreeView::ShowSelectedNodeMenu()
{
    if (TTreeNode* node = Selected())
        ShowNodeMenuAt(node, NodeTextRect(node).center());
    else
        PopUp(PopupMenu, viewport()->mapFrom(this, QPoint(0, 0)));
}

void TPTCustomTreeView::ShowMouseMenu(const QPoint& Pos)
{
    if (TTreeNode* node = NodeAt(Pos))
        ShowNodeMenuAt(node, Pos);
    else
        PopUp(PopupMenu, Pos);
}
