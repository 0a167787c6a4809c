// TToolbarsViewMenu: the View menu's tool bar items Toolbars1, one for the main tool bar and one
// for each pane's, checked by the tool bars' visibility when the menu opens; a click shows or hides
// its tool bar.
#pragma once

#include <QObject>
#include <functional>

class QAction;
class QMenu;
class QWidget;
class TToolBar;

class TToolbarsViewMenu : public QObject {
public:
    // The menu is made on Parent for the tool bars Main, Local (the local pane's) and Remote (the
    // remote pane's).
    TToolbarsViewMenu(QWidget* Parent, TToolBar& Main, TToolBar& Local, TToolBar& Remote);

    // The items' data is the tool bar's Tag: -1 the main one, 0 the local pane's, 1 the remote
    // pane's.
    QMenu* Toolbars1 = nullptr;
    // A tool bar item was clicked: its tool bar shows or hides as the item's check.
    void MySite1Click(QAction* Item);
    void Toolbars1Click();

    // After a pane's tool bar was shown or hidden: the window places what lies over the pane's
    // tool bar again (the folder box).
    std::function<void(TToolBar& ToolBar)> OnLayoutChanged;

private:
    TToolBar* ToolBarOfTag(int Tag) const;

    TToolBar& main_;
    TToolBar& local_;
    TToolBar& remote_;
};
