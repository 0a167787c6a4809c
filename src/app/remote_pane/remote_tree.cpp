// TRemoteTree: the tree's drag start, its menu (zip a folder, connect a site) and the rename of a
// folder by its label.
#include "app/remote_pane/remote_tree.h"

#include "app/commands/command_table.h"
#include "app/remote_pane/remote_drags.h"
#include "app/remote_pane/remote_pane_host.h"
#include "app/site_tree/site_tree.h"
#include "app/zip/zip_command.h"
#include "ftp/client/ftp_client2.h"
#include "platform/menus/action_list.h"
#include "platform/menus/menu_model.h"
#include "platform/menus/popup_menu.h"
#include "session/session_engine.h"
#include "shell/pt_tree_view.h"

#include <QAction>
#include <QMouseEvent>

#include <utility>

namespace {

// The distance in pixels the pointer moves with the button down before a node is dragged.
constexpr int TreeDragThreshold = 40;

// The menu's command ids.
enum : unsigned { MenuZipFolder = 1, MenuConnect = 2 };

// Hands the mouse presses, moves and releases on the tree's viewport to the tree's part.
class TTreeMouseWatch : public QObject {
public:
    TTreeMouseWatch(QWidget& Viewport, TRemoteTree& Tree) : QObject(&Viewport), tree_(Tree)
    {
        Viewport.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* Event) override
    {
        switch (Event->type()) {
        case QEvent::MouseButtonPress: {
            const auto* mouse = static_cast<QMouseEvent*>(Event);
            tree_.tvRemoteMouseDown(mouse->button(), mouse->position().toPoint());
            break;
        }
        case QEvent::MouseMove: {
            const auto* mouse = static_cast<QMouseEvent*>(Event);
            tree_.tvRemoteMouseMove(mouse->buttons(), mouse->position().toPoint());
            break;
        }
        case QEvent::MouseButtonRelease:
            tree_.tvRemoteMouseUp();
            break;
        default:
            break;
        }
        return false;
    }

private:
    TRemoteTree& tree_;
};

} // namespace

TRemoteTree::TRemoteTree(TPTTreeView& Tree, TSiteTree& SiteTree, TSessionEngine& Engine, IRemotePaneHost& Host,
                         TCommandTable& Commands, TZipCommand& Zip, TRemoteDrags& Drags, QWidget& MenuOwner)
    : tree_(Tree),
      siteTree_(SiteTree),
      engine_(Engine),
      host_(Host),
      commands_(Commands),
      zipCommand_(Zip),
      drags_(Drags)
{
    new TTreeMouseWatch(*tree_.viewport(), *this);
    mnipopRemoteTvConnect = new QAction(QStringLiteral("&Connect"), &MenuOwner);
    mnipopRemoteTvConnect->setObjectName(QStringLiteral("mnipopRemoteTvConnect"));
    QObject::connect(mnipopRemoteTvConnect, &QAction::triggered, mnipopRemoteTvConnect,
                     [this] { mnipopRemoteTvConnectClick(); });
    tree_.OnNodeContextMenu = [this](TObject*, TTreeNode* Node, QPoint& Pos, TPopupMenu*& Menu) {
        Menu = nullptr;
        ShowRemoteTreeMenu(Node, tree_.viewport()->mapToGlobal(Pos));
    };
    tree_.OnEdited = [this](TObject*, TTreeNode* Node, QString& S) { tvRemoteEdited(Node, S); };
}

void TRemoteTree::tvRemoteMouseDown(Qt::MouseButton Button, const QPoint& Pos)
{
    treeButton_ = Button;
    treeButtonDown_ = true;
    treePressPos_ = Pos;
}

void TRemoteTree::tvRemoteMouseUp()
{
    if (!treeDragging_)
        treeButtonDown_ = false;
}

void TRemoteTree::tvRemoteMouseMove(Qt::MouseButtons Buttons, const QPoint& Pos)
{
    TTreeNode* node = tree_.Selected();
    if (!treeButtonDown_ || treeButton_ != Qt::LeftButton || !(Buttons & Qt::LeftButton) || treeDragging_ ||
        !siteTree_.IsFolderNode(node) || (Pos - treePressPos_).manhattanLength() < TreeDragThreshold)
        return;
    if (siteTree_.PathOfNode(node).isEmpty())
        return;
    // The folder's node is dragged like remote list entries: dropped on the local pane, it is
    // downloaded there.
    treeDragging_ = true;
    drags_.StartRemoteDrag(&tree_);
    treeDragging_ = false;
    treeButtonDown_ = false;
}

void TRemoteTree::tvRemoteNodeContextMenu(TTreeNode* Node)
{
    TAction* zipFolder = commands_.Action(QStringLiteral("actFtpZipDirTV"));
    const bool zipEnabled =
        host_.IsConnected() && siteTree_.IsFolderNode(Node) && !siteTree_.PathOfNode(Node).isEmpty();
    zipFolder->setEnabled(zipEnabled);
    zipCommand_.SetZipTreeFolder(zipEnabled ? siteTree_.PathOfNode(Node) : QString());
    const bool connectEnabled = siteTree_.IsSiteNode(Node) && Node != tree_.Selected();
    mnipopRemoteTvConnect->setEnabled(connectEnabled);
    ConnectTreeNode = connectEnabled ? Node : nullptr;
}

void TRemoteTree::ShowRemoteTreeMenu(TTreeNode* Node, const QPoint& At)
{
    tvRemoteNodeContextMenu(Node);
    TMenuModel menu;
    const auto add = [&menu](unsigned Id, const QAction* Item) {
        TMenuItem entry;
        entry.Id = Id;
        entry.Text = Item->text();
        entry.Grayed = !Item->isEnabled();
        menu.Items().push_back(entry);
    };
    TAction* zipFolder = commands_.Action(QStringLiteral("actFtpZipDirTV"));
    add(MenuZipFolder, zipFolder);
    add(MenuConnect, mnipopRemoteTvConnect);
    switch (TrackPopupMenu(menu, At)) {
    case MenuZipFolder:
        if (zipFolder->OnExecute)
            zipFolder->OnExecute(zipFolder);
        break;
    case MenuConnect:
        mnipopRemoteTvConnectClick();
        break;
    default:
        break;
    }
}

void TRemoteTree::mnipopRemoteTvConnectClick()
{
    TTreeNode* node = std::exchange(ConnectTreeNode, nullptr);
    if (node)
        tree_.SetSelected(node);
}

void TRemoteTree::tvRemoteEdited(TTreeNode* Node, QString& S)
{
    if (!Node || S == Node->Text())
        return;
    const QString oldName = Node->Text();
    QString label = std::exchange(S, oldName);
    const QString path = siteTree_.PathOfNode(Node);
    QStringList siblings;
    if (TTreeNode* parent = Node->Parent())
        for (int i = 0; i < parent->Count(); ++i)
            if (parent->Item(i) != Node)
                siblings += parent->Item(i)->Text();
    // The node keeps its old name until the server confirms the rename, so a refused one (a
    // read-only server, a name taken meanwhile) leaves the tree showing what the server has.
    // Both paths come from the node's registered full path, so any node is renamed in its own
    // parent folder, not only the current folder.
    if (path.size() < 2 || !host_.IsConnected() || !TFolderCommands::CheckNewTreeName(siblings, label, true))
        return;
    const QString oldPath = path.left(path.size() - 1);
    const QString parentPath = oldPath.left(oldPath.lastIndexOf(QLatin1Char('/')) + 1);
    treeRenameFrom_ = path;
    treeRenameTo_ = parentPath + label + QLatin1Char('/');
    treeRenameLabel_ = label;
    engine_.Folders().Rename(oldPath, parentPath + label);
}

void TRemoteTree::TreeRenameCompleted()
{
    // Only the rename the tree started (a failed one leaves its paths behind).
    if (treeRenameFrom_.isEmpty() || engine_.Client().HostFileName() + QLatin1Char('/') != treeRenameFrom_)
        return;
    const QString from = std::exchange(treeRenameFrom_, QString());
    const QString to = std::exchange(treeRenameTo_, QString());
    const QString label = std::exchange(treeRenameLabel_, QString());
    siteTree_.RemoteFolderMoved(from, to);
    if (TTreeNode* node = siteTree_.NodeOfPath(to))
        node->SetText(label);
    // Renaming the current folder (or one above it) moves the session's folder too.
    engine_.Folders().RemoteFolderRenamed(from, to);
}
