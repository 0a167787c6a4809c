// TPTCustomTreeView and TPTTreeView: the program's tree view, with custom drawing through
// TPTCustomDraw and a context-menu event per node.
#pragma once

#include "shell/custom_draw_support.h"

#include "platform/widgets/tree_view.h"

#include <QPoint>
#include <functional>
#include <memory>

class TPTCustomTreeView : public TPTCustomDrawSupport<TTreeView, TTreeNode, TPTTvCustomDraw> {
    Q_OBJECT
public:
    explicit TPTCustomTreeView(QWidget* Parent = nullptr);
    ~TPTCustomTreeView() override;

    // Shows the selected node's menu at the centre of its label, or PopupMenu at the top-left
    // corner when no node is selected.
    void ShowSelectedNodeMenu();
    // Fires OnNodeContextMenu for Node at Pos (viewport coordinates) and shows the menu the
    // handler leaves there.
    void ShowNodeMenuAt(TTreeNode* Node, const QPoint& Pos);

    // Before a menu is shown: aPos starts as the viewport point, aMenu as PopupMenu; a handler may
    // change both, or clear aMenu to show none.
    std::function<void(TObject* aSender, TTreeNode* aNode, QPoint& aPos, TPopupMenu*& aMenu)> OnNodeContextMenu;

protected:
    virtual void NodeContextMenu(TTreeNode* Node, QPoint& Pos, TPopupMenu*& Menu);
    // Menu points are the viewport's; a right click on a node shows its menu, elsewhere the
    // control's own menu shows.
    QWidget& MenuOrigin() override { return *viewport(); }
    void ShowMouseMenu(const QPoint& Pos) override;
    void ShowKeyboardMenu() override { ShowSelectedNodeMenu(); }
};

// Publishes the tree view.
class TPTTreeView : public TPTCustomTreeView {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TPTTreeView(QWidget* Parent = nullptr) : TPTCustomTreeView(Parent) {}
};
