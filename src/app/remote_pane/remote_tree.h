// TRemoteTree: what the remote pane's tree of sites and folders does beyond showing them: a
// folder's node dragged out like remote list entries, its menu (zip a folder, connect a site),
// and the rename of a folder by its label.
#pragma once

#include <QPoint>
#include <QString>
#include <Qt>

class IRemotePaneHost;
class QAction;
class QWidget;
class TCommandTable;
class TPTTreeView;
class TRemoteDrags;
class TSessionEngine;
class TSiteTree;
class TTreeNode;
class TZipCommand;

// Made once the site tree and the commands exist; MenuOwner owns the menu's connect item. GUI
// thread only.
class TRemoteTree {
public:
    TRemoteTree(TPTTreeView& Tree, TSiteTree& SiteTree, TSessionEngine& Engine, IRemotePaneHost& Host,
                TCommandTable& Commands, TZipCommand& Zip, TRemoteDrags& Drags, QWidget& MenuOwner);

    // The tree's drag start, its menu and its label rename.
    void tvRemoteMouseDown(Qt::MouseButton Button, const QPoint& Pos);
    void tvRemoteMouseMove(Qt::MouseButtons Buttons, const QPoint& Pos);
    void tvRemoteMouseUp();
    // Before the tree's menu shows on Node: what its items act on and whether they are enabled.
    void tvRemoteNodeContextMenu(TTreeNode* Node);
    void mnipopRemoteTvConnectClick();
    void tvRemoteEdited(TTreeNode* Node, QString& S);
    // The connect item of the tree's menu and the node it keeps (null while it is disabled).
    QAction* mnipopRemoteTvConnect = nullptr;
    TTreeNode* ConnectTreeNode = nullptr;

    // A rename has been done: when it was the tree's, the paths below the folder follow.
    void TreeRenameCompleted();

private:
    // Shows the tree's menu for Node at the screen point At and runs the item chosen.
    void ShowRemoteTreeMenu(TTreeNode* Node, const QPoint& At);

    TPTTreeView& tree_;
    TSiteTree& siteTree_;
    TSessionEngine& engine_;
    IRemotePaneHost& host_;
    TCommandTable& commands_;
    TZipCommand& zipCommand_;
    TRemoteDrags& drags_;
    // The folder rename from the tree that runs: the node's old and new paths, ending in "/",
    // and the label the node shows once the server has renamed it.
    QString treeRenameFrom_;
    QString treeRenameTo_;
    QString treeRenameLabel_;
    // Tree-drag state: the button last pressed on the tree, whether it is still down, where.
    Qt::MouseButton treeButton_ = Qt::NoButton;
    bool treeButtonDown_ = false;
    bool treeDragging_ = false;
    QPoint treePressPos_;
};
