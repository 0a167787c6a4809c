// TSiteTree.
#include "app/site_tree/site_tree.h"

#include "ftp/client/ftp_client2.h"
#include "platform/rtl/format.h"
#include "platform/ui/message_dialogs.h"
#include "platform/ui/modal_results.h"
#include "routines/path_routines.h"
#include "session/session_engine.h"
#include "settings/firewalls.h"
#include "settings/upload_profiles.h"
#include "shell/pt_tree_view.h"

#include <QActionGroup>
#include <QMenu>
#include <QTreeWidget>

namespace {

// Collapses Node and every node below it.
void CollapseAll(TTreeNode* Node)
{
    // Children are collapsed first, then the node itself. The recursion goes as deep as the
    // subtree.
    for (int i = 0; i < Node->Count(); ++i)
        CollapseAll(Node->Item(i));
    Node->SetExpanded(false);
}

// For example, "/a/b" becomes "/a/b/", and "/a/b/" comes back unchanged, so the path matches the
// index keys, which all end in "/".
QString WithTrailingSlash(const QString& Path)
{
    return Path.endsWith(QLatin1Char('/')) ? Path : Path + QLatin1Char('/');
}

} // namespace

TSiteTree::TSiteTree(TPTTreeView& Tree, QMenu& ServersMenu, TSessionEngine& Engine,
                     std::function<void(const QString& Name)> ExecuteAction)
    : tree_(Tree), serversMenu_(ServersMenu), engine_(Engine), executeAction_(std::move(ExecuteAction))
{
    // Only tvRemoteChange and tvRemoteExpanding check quiet_. The collapse, editing and deletion
    // handlers run even during quiet sections.
    tree_.OnChange = [this](TObject*, TTreeNode* Node) { tvRemoteChange(Node); };
    tree_.OnExpanding = [this](TObject*, TTreeNode* Node, bool& Allow) { tvRemoteExpanding(Node, Allow); };
    tree_.OnCollapsed = [this](TObject*, TTreeNode* Node) { tvRemoteCollapsed(Node); };
    tree_.OnEditing = [this](TObject*, TTreeNode* Node, bool& Allow) { tvRemoteEditing(Node, Allow); };
    // A deleted node's number leaves nodes_ and numbers_. A paths_ entry may still hold that
    // number, but NodeOfPath then returns null for it.
    tree_.OnDeletion = [this](TObject*, TTreeNode* Node) { Forget(Node); };
}

TTreeNode* TSiteTree::Root() const
{
    // The root is the tree's first top-level item; the tree is expected to hold only this one.
    return tree_.TopItem(0);
}

bool TSiteTree::IsSiteNode(const TTreeNode* Node) const
{
    return Node && Node->ImageIndex() == SiteImage;
}

bool TSiteTree::IsFolderNode(const TTreeNode* Node) const
{
    // The root has no parent, so it never counts as a folder. Nodes made by AddSiteNode with image
    // -1 carry the folder images.
    return Node && Node->Parent() && !IsSiteNode(Node) && !IsPlaceholder(Node) &&
           (Node->ImageIndex() == ClosedFolderImage || Node->ImageIndex() == OpenFolderImage);
}

bool TSiteTree::IsPlaceholder(const TTreeNode* Node) const
{
    return Node && Node->ImageIndex() == PlaceholderImage;
}

bool TSiteTree::Connected() const
{
    return engine_.Client().Connected();
}

bool TSiteTree::Ready() const
{
    const TFtpState state = engine_.Client().State();
    // The internal ready state counts as ready too, so a tree action may start a request in either
    // state.
    return state == ftpReady || state == ftpInternalReady;
}

// The node's existing number is returned if it has one. Otherwise it takes the next: the first
// node gets 1, the next 2, and so on. nextNumber_ only grows, so a stale path never resolves to a
// newer node.
int TSiteTree::NumberOf(TTreeNode* Node)
{
    if (const auto found = numbers_.find(Node); found != numbers_.end())
        return found->second;
    const int number = nextNumber_++;
    numbers_[Node] = number;
    nodes_[number] = Node;
    return number;
}

void TSiteTree::Forget(TTreeNode* Node)
{
    // Both directions are erased together so that the two maps stay mirror images.
    if (const auto found = numbers_.find(Node); found != numbers_.end()) {
        nodes_.erase(found->second);
        numbers_.erase(found);
    }
}

TTreeNode* TSiteTree::NodeOfPath(const QString& Path) const
{
    // The lookup goes from path to number to node. A missing link at either step gives null.
    const auto entry = paths_.find(Path);
    if (entry == paths_.end())
        return nullptr;
    const auto node = nodes_.find(entry->second);
    return node == nodes_.end() ? nullptr : node->second;
}

QString TSiteTree::PathOfNode(const TTreeNode* Node) const
{
    const auto number = numbers_.find(Node);
    if (number == numbers_.end())
        return {};
    // This is a linear scan over the index. When several paths carry the node's number, the first
    // in the map's sorted key order wins; for example, "/a/" comes before "/b/".
    for (const auto& [path, registered] : paths_)
        if (registered == number->second)
            return path;
    return {};
}

void TSiteTree::RegisterPath(const QString& Path, TTreeNode* Node, bool Keep)
{
    // With Keep, only a live entry is kept. An entry whose node has gone is overwritten like any
    // other.
    if (Keep && NodeOfPath(Path))
        return;
    paths_[Path] = NumberOf(Node);
}

void TSiteTree::SelectQuietly(TTreeNode* Node)
{
    // The earlier quiet state is saved and restored, so an enclosing quiet section stays quiet
    // after this returns.
    const bool wasQuiet = std::exchange(quiet_, true);
    tree_.SetSelected(Node);
    quiet_ = wasQuiet;
}

TTreeNode* TSiteTree::AddSiteNode(TTreeNode* Parent, const QString& Text, int Image, TUploadProfileItem* Profile)
{
    TTreeNode* node = tree_.AddChild(Parent, Text);
    // A negative Image means a folder, shown with the closed image normally and the open image
    // when selected. Any other image is used in both states.
    node->SetImageIndex(Image < 0 ? ClosedFolderImage : Image);
    node->SetSelectedIndex(Image < 0 ? OpenFolderImage : Image);
    node->Data = Profile;
    // Every node made here starts with a placeholder, so it can be expanded before its folders are
    // known.
    AddPlaceholderChild(node);
    return node;
}

void TSiteTree::AddPlaceholderChild(TTreeNode* Node)
{
    TTreeNode* placeholder = tree_.AddChild(Node, {});
    placeholder->SetImageIndex(PlaceholderImage);
    placeholder->SetSelectedIndex(PlaceholderImage);
}

TTreeNode* TSiteTree::FindSiteNode(const QString& Name) const
{
    TTreeNode* root = Root();
    // Only the root's direct children are searched, ignoring case, so "Home" matches "home". The
    // first match wins.
    for (int i = 0; root && i < root->Count(); ++i)
        if (root->Item(i)->Text().compare(Name, Qt::CaseInsensitive) == 0)
            return root->Item(i);
    return nullptr;
}

TTreeNode* TSiteTree::FindCurrentSiteNode() const
{
    return FindSiteNode(engine_.State().CurrentSiteName());
}

TTreeNode* TSiteTree::GetSiteAncestor(TTreeNode* Node)
{
    // The search starts at the parent. A site node's parent is the root, so a site node comes back
    // as itself through the fallback, a folder gives its site, and null gives null.
    for (TTreeNode* parent = Node ? Node->Parent() : nullptr; parent; parent = parent->Parent())
        if (parent->ImageIndex() == SiteImage)
            return parent;
    return Node;
}

void TSiteTree::SortSites()
{
    TTreeNode* root = Root();
    // The comparator returns negative, zero or positive, like compare itself.
    tree_.SortChildren(root, [](TTreeNode* Node1, TTreeNode* Node2) {
        return Node1->Text().compare(Node2->Text(), Qt::CaseInsensitive);
    });
    root->SetExpanded(true);
}

void TSiteTree::FillServersMenu()
{
    serversMenu_.clear();
    // clear() removes the menu's items, but the earlier action group stays a child of the menu. It
    // is deleted here before a new one is made.
    delete serversMenu_.findChild<QActionGroup*>(QString(), Qt::FindDirectChildrenOnly);
    auto* group = new QActionGroup(&serversMenu_);
    // ExclusiveOptional allows at most one checked item but also none, which is what
    // CheckServerMenuItem(-1) relies on.
    group->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    TUploadProfileCollection* profiles = UploadProfiles()->Profiles();
    for (int i = 0; i < profiles->Count(); ++i) {
        const QString name = profiles->GetItem(i)->ItemName;
        // A single '&' would mark a mnemonic, so it is doubled; the name "R&D" then shows as
        // written.
        QAction* item = serversMenu_.addAction(QString(name).replace(QLatin1Char('&'), QStringLiteral("&&")));
        item->setCheckable(true);
        group->addAction(item);
        // The name is captured by value. When ServerMenuItemClick returns false, the connect
        // command runs, which opens the site manager.
        QObject::connect(item, &QAction::triggered, &serversMenu_, [this, name] {
            if (!engine_.Connection().ServerMenuItemClick(name))
                executeAction_(QStringLiteral("actFtpConnect"));
        });
    }
}

void TSiteTree::CheckServerMenuItem(int Index)
{
    const QList<QAction*> items = serversMenu_.actions();
    // Only the item at Index is checked. An Index of -1 or out of range leaves every item
    // unchecked and no default.
    for (int i = 0; i < items.size(); ++i)
        items[i]->setChecked(i == Index);
    serversMenu_.setDefaultAction(Index >= 0 && Index < items.size() ? items[Index] : nullptr);
}

void TSiteTree::BuildSiteTree()
{
    // An empty firewall list gets one shared entry, so the site manager's firewall combo always
    // has an item.
    if (Firewalls()->Firewalls()->Count() == 0) {
        TFirewallItem* firewall = Firewalls()->Add();
        firewall->ItemName = QStringLiteral("Default");
        firewall->Shared = true;
        firewall->FirewallType = 0;
    }
    FillServersMenu();
    // Quiet mode keeps the deletions and additions below from selecting or connecting through the
    // tree's events.
    const bool wasQuiet = std::exchange(quiet_, true);
    tree_.setUpdatesEnabled(false);
    if (!Root()) {
        TTreeNode* root = tree_.AddChild(nullptr, QStringLiteral("My Sites"));
        root->SetImageIndex(RootImage);
        root->SetSelectedIndex(RootImage);
    }
    TTreeNode* root = Root();
    // The connected site keeps its node and the folders visited; every other node is made again.
    TTreeNode* kept = Connected() ? FindCurrentSiteNode() : nullptr;
    TUploadProfileCollection* profiles = UploadProfiles()->Profiles();
    // A kept node whose name no longer matches any profile is dropped and deleted with the rest.
    if (kept && UploadProfiles()->IndexOfName(kept->Text()) < 0)
        kept = nullptr;
    // The loop runs backwards, so a deletion does not shift the indices still to be visited.
    for (int i = root->Count() - 1; i >= 0; --i)
        if (root->Item(i) != kept)
            tree_.Delete(root->Item(i));
    for (int i = 0; i < profiles->Count(); ++i) {
        TUploadProfileItem* profile = profiles->GetItem(i);
        // The kept node takes this profile in place of a new node, so its folders survive the
        // rebuild.
        if (kept && kept->Text().compare(profile->ItemName, Qt::CaseInsensitive) == 0)
            kept->Data = profile;
        else
            AddSiteNode(root, profile->ItemName, SiteImage, profile);
    }
    SortSites();
    tree_.setUpdatesEnabled(true);
    quiet_ = wasQuiet;
}

void TSiteTree::SyncSiteTree(const QTreeWidget& ManagerTree)
{
    TTreeNode* root = Root();
    const QTreeWidgetItem* managerRoot = ManagerTree.topLevelItem(0);
    // Without a root in either tree, nothing changes.
    if (!root || !managerRoot)
        return;
    TTreeNode* current = FindCurrentSiteNode();
    const bool wasQuiet = std::exchange(quiet_, true);
    tree_.setUpdatesEnabled(false);
    // The manager's sites by profile; each node is matched by the profile it carries.
    std::map<const TUploadProfileItem*, QString> managed;
    QList<TUploadProfileItem*> order;
    for (int i = 0; i < managerRoot->childCount(); ++i) {
        const QTreeWidgetItem* child = managerRoot->child(i);
        auto* profile = qobject_cast<TUploadProfileItem*>(child->data(0, Qt::UserRole).value<QObject*>());
        // When emplace finds a profile already present, that item is skipped, so each profile
        // counts once, in the manager's order of first appearance. Items without a profile are
        // ignored.
        if (profile && managed.emplace(profile, child->text(0)).second)
            order.append(profile);
    }
    std::map<const TUploadProfileItem*, TTreeNode*> shown;
    // A node whose profile the manager no longer lists, or a second node for a profile already
    // seen, is deleted. The current site's node is the exception and stays either way.
    for (int i = root->Count() - 1; i >= 0; --i) {
        TTreeNode* node = root->Item(i);
        const auto* profile = static_cast<const TUploadProfileItem*>(node->Data);
        const auto site = managed.find(profile);
        if (site == managed.end() || shown.count(profile)) {
            if (node != current)
                tree_.Delete(node);
            continue;
        }
        shown[profile] = node;
        if (node->Text() != site->second) {
            // current was found by the old name before this loop. The connection learns the new
            // name before the node shows it, so FindCurrentSiteNode still finds the node
            // afterwards.
            if (node == current)
                engine_.Connection().CurrentSiteRenamed(site->second);
            node->SetText(site->second);
        }
    }
    // The manager's order only decides the order of insertion; SortSites then orders the nodes by
    // name.
    for (TUploadProfileItem* profile : order)
        if (!shown.count(profile))
            AddSiteNode(root, managed[profile], SiteImage, profile);
    SortSites();
    tree_.setUpdatesEnabled(true);
    quiet_ = wasQuiet;
    FillServersMenu();
    // The menu was rebuilt with nothing checked, so the connected site's item is checked again. An
    // unknown name gives -1, which leaves none checked.
    if (Connected())
        CheckServerMenuItem(UploadProfiles()->IndexOfName(engine_.State().CurrentSiteName()));
}

void TSiteTree::ResetSiteNode(const QString& SiteName)
{
    const bool wasQuiet = std::exchange(quiet_, true);
    tree_.setUpdatesEnabled(false);
    if (TTreeNode* site = FindSiteNode(SiteName)) {
        FoldSite(site);
        site->SetExpanded(false);
    }
    ForgetSession();
    if (TTreeNode* root = Root()) {
        tree_.SetSelected(root);
        root->SetExpanded(true);
    }
    // An empty name clears the connection's selected site.
    engine_.Connection().SelectSite({});
    tree_.setUpdatesEnabled(true);
    quiet_ = wasQuiet;
}

void TSiteTree::FoldSite(TTreeNode* Site)
{
    tree_.DeleteChildren(Site);
    AddPlaceholderChild(Site);
}

void TSiteTree::ForgetSession()
{
    TTreeNode* root = Root();
    for (int i = 0; root && i < root->Count(); ++i) {
        TTreeNode* site = root->Item(i);
        // A site whose only child is its placeholder is already unvisited and is left alone. Any
        // other site node is folded and collapsed.
        if (IsSiteNode(site) && !(site->Count() == 1 && IsPlaceholder(site->Item(0)))) {
            FoldSite(site);
            site->SetExpanded(false);
        }
    }
    paths_.clear();
}

void TSiteTree::AddRemoteFolderNodes(TTreeNode* Node, const QString& ParentPath)
{
    if (!Node)
        return;
    bool wasExpanded = false;
    // Only a node still holding its placeholder is filled; a filled node keeps its children. The
    // expanded state is read before the children go and restored afterwards, but only when at
    // least one folder was added.
    if (IsPlaceholder(Node->Item(0))) {
        wasExpanded = Node->Expanded();
        tree_.DeleteChildren(Node);
    }
    if (Node->Count() == 0) {
        // The path is built from the parent path, the row's caption and a slash: "/pub/" with
        // "docs" gives "/pub/docs/".
        const QString parent = ParentPath.isEmpty() ? engine_.State().CurrentRemoteFolder : ParentPath;
        const TRemoteListModel& list = engine_.RemoteList();
        // Rows are read from index 1, and rows that are not folders or that are parent rows are
        // skipped.
        for (int i = 1; i < list.Count(); ++i) {
            const TRemoteRow& row = list.Row(i);
            if (!row.IsFolder() || row.IsParent())
                continue;
            TTreeNode* folder = AddSiteNode(Node, row.Caption(), -1, nullptr);
            // With Keep, a path that already has a live node keeps it, and the new node stays
            // unregistered.
            RegisterPath(parent + row.Caption() + QLatin1Char('/'), folder, true);
        }
    }
    if (Node->Count() > 0 && wasExpanded)
        Node->SetExpanded(true);
}

void TSiteTree::SyncRemoteTree()
{
    const QString folder = engine_.State().CurrentRemoteFolder;
    TTreeNode* selected = tree_.Selected();
    // With nothing or the root selected, the current site's node is registered for the current
    // folder and selected, and the selection handler does the rest.
    if (!selected || selected == Root()) {
        if (TTreeNode* site = FindCurrentSiteNode()) {
            RegisterPath(folder, site, false);
            tree_.SetSelected(site);
        }
        return;
    }
    TTreeNode* target = selected;
    if (TTreeNode* node = NodeOfPath(folder)) {
        target = node;
    } else {
        // Above the site's start folder: a node for the whole path, first below the site.
        TTreeNode* site = GetSiteAncestor(selected);
        // The current folder is above the site's start folder when the site's path is longer. For
        // example, with "/home/user/" registered and the folder "/home/", a node named with the
        // whole path is added first among the site's children. Otherwise the selected node becomes
        // the target.
        if (PathOfNode(site).size() > folder.size()) {
            TTreeNode* added = tree_.AddChild(site, folder);
            added->SetImageIndex(ClosedFolderImage);
            added->SetSelectedIndex(OpenFolderImage);
            tree_.SortChildren(site, [added](TTreeNode* Node1, TTreeNode* Node2) {
                // added sorts before every other child, and the rest compare equal.
                return Node1 == added ? -1 : Node2 == added ? 1 : 0;
            });
            target = added;
        }
    }
    // Without Keep, the folder now stands for the target even when it had a node before.
    RegisterPath(folder, target, false);
    AddRemoteFolderNodes(target, {});
    tree_.SetSelected(target);
}

bool TSiteTree::SelectSiteNode(const QString& Name)
{
    TTreeNode* site = FindSiteNode(Name);
    if (site)
        tree_.SetSelected(site);
    return site;
}

void TSiteTree::RemoteFolderCreated(const QString& Name)
{
    const QString path = engine_.State().CurrentRemoteFolder + Name + QLatin1Char('/');
    TTreeNode* current = NodeOfPath(engine_.State().CurrentRemoteFolder);
    // Nothing is added unless the current folder's node is the selected one and the new path has
    // no node yet.
    if (!current || current != tree_.Selected() || NodeOfPath(path))
        return;
    RegisterPath(path, AddSiteNode(current, Name, -1, nullptr), false);
}

void TSiteTree::RemoteItemRenamed(const QString& OldPath, const QString& NewPath)
{
    // The trailing slash keeps the prefix match to the folder itself: "/a/b/" matches "/a/b/c/"
    // but not "/a/bc/".
    const QString from = OldPath + QLatin1Char('/');
    const QString folder = ExtractRemoteDir(OldPath);
    if (ExtractRemoteDir(NewPath) != folder) {
        // Moved to another folder: its node goes; that folder shows it when it is visited.
        RemoteFolderRemoved(from);
        return;
    }
    const QString to = NewPath + QLatin1Char('/');
    // A registered folder keeps its node under the new name, even where no child shows it, and
    // the paths below it follow.
    RemoteFolderMoved(from, to);
    const QString oldName = ExtractRemoteName(OldPath);
    TTreeNode* parent = NodeOfPath(folder);
    for (int i = 0; parent && i < parent->Count(); ++i) {
        TTreeNode* child = parent->Item(i);
        // Only folder nodes match the old name, so a renamed file leaves the tree unchanged apart
        // from the index move above.
        if (IsFolderNode(child) && child->Text() == oldName) {
            child->SetText(ExtractRemoteName(NewPath));
            RegisterPath(to, child, false);
            return;
        }
    }
}

void TSiteTree::RemoteFolderMoved(const QString& From, const QString& To)
{
    std::map<QString, int> moved;
    for (auto entry = paths_.begin(); entry != paths_.end();) {
        if (entry->first.startsWith(From)) {
            // From "/a/old/" and To "/a/new/", the path "/a/old/x/" becomes "/a/new/x/". Entries
            // are collected first and inserted after the loop, so the new keys are never visited
            // while erasing.
            moved[To + entry->first.mid(From.size())] = entry->second;
            entry = paths_.erase(entry);
        } else {
            ++entry;
        }
    }
    for (const auto& [path, number] : moved)
        paths_[path] = number;
}

void TSiteTree::RemoteFolderRemoved(const QString& Path)
{
    const QString folder = WithTrailingSlash(Path);
    paths_.erase(folder);
    // cut is the last '/' before the trailing one. For "/a/b/", cut is 2, parentPath is "/a/" and
    // name is "b". A path such as "b/" gives -1, so only its index entry goes.
    const qsizetype cut = folder.lastIndexOf(QLatin1Char('/'), folder.size() - 2);
    if (cut < 0)
        return;
    const QString parentPath = folder.left(cut + 1);
    const QString name = folder.mid(cut + 1, folder.size() - cut - 2);
    TTreeNode* parent = NodeOfPath(parentPath);
    for (int i = 0; parent && i < parent->Count(); ++i) {
        if (IsFolderNode(parent->Item(i)) && parent->Item(i)->Text() == name) {
            const bool wasQuiet = std::exchange(quiet_, true);
            tree_.Delete(parent->Item(i));
            // Deleting a child may fold the parent, so the current folder's node is opened again.
            if (parentPath == engine_.State().CurrentRemoteFolder)
                parent->SetExpanded(true);
            quiet_ = wasQuiet;
            return;
        }
    }
}

void TSiteTree::tvRemoteCollapsed(TTreeNode* Node)
{
    if (Node && Node == Root()) {
        const bool wasQuiet = std::exchange(quiet_, true);
        // Re-expanding the root quietly keeps tvRemoteExpanding from acting on it.
        Node->SetExpanded(true);
        quiet_ = wasQuiet;
    }
}

void TSiteTree::tvRemoteEditing(TTreeNode* Node, bool& AllowEdit)
{
    // Only folder nodes can be renamed in place; the root, site nodes and placeholders cannot.
    AllowEdit = IsFolderNode(Node);
}

void TSiteTree::tvRemoteExpanding(TTreeNode* Node, bool&)
{
    if (quiet_ || !Node || Node == Root())
        return;
    TTreeNode* current = FindCurrentSiteNode();
    TTreeNode* selected = tree_.Selected();
    // Expanding the connected site's node fills it from the remote list. Expanding any other node
    // that is neither selected nor the parent of the selection selects it, which runs
    // tvRemoteChange.
    if (Node == current && Connected()) {
        AddRemoteFolderNodes(Node, {});
    } else if (!selected || (Node != selected->Parent() && Node != selected)) {
        tree_.SetSelected(Node);
    }
    // With no current site node, expanding a site node also selects it.
    if (!current && IsSiteNode(Node) && tree_.Selected() != Node)
        tree_.SetSelected(Node);
}

void TSiteTree::tvRemoteChange(TTreeNode* Node)
{
    if (quiet_ || !Node || Node == Root() || IsPlaceholder(Node))
        return;
    const TSessionState& state = engine_.State();
    // While disconnected, only site nodes act: choosing one clears the earlier session's folders
    // and connects. If the profile applied but the connection failed, the wizard runs instead.
    if (!Connected()) {
        if (IsSiteNode(Node)) {
            // A new session: the folders of an earlier one are no more.
            const bool wasQuiet = std::exchange(quiet_, true);
            ForgetSession();
            quiet_ = wasQuiet;
            TSiteConnection& connection = engine_.Connection();
            connection.SelectSite(Node->Text());
            if (connection.ApplySiteProfile(UploadProfiles()->IndexOfName(Node->Text())) && !connection.ConnectToSite())
                executeAction_(QStringLiteral("actHelpAccWizard"));
        }
        return;
    }
    TTreeNode* current = NodeOfPath(state.CurrentRemoteFolder);
    TTreeNode* site = GetSiteAncestor(Node);
    // A node in a different site from the current folder's node means changing servers, so the
    // user is asked first.
    if (current && GetSiteAncestor(current) != site) {
        const int answer =
            MessageDlg(Format(QStringLiteral("Would you like to disconnect from the current server '%s'?"),
                              {state.CurrentSiteName()}),
                       mtConfirmation, {mbYes, mbNo});
        // No: the selection goes back to the current folder's node, scrolled to the top, and the
        // clicked node's subtree is collapsed quietly.
        if (answer == mrNo) {
            SelectQuietly(current);
            tree_.scrollTo(tree_.IndexOfNode(current), QAbstractItemView::PositionAtTop);
            const bool wasQuiet = std::exchange(quiet_, true);
            CollapseAll(Node);
            quiet_ = wasQuiet;
            return;
        }
        // Yes: the selection is cleared quietly, the chosen site is queued, and the quit command
        // runs.
        SelectQuietly(nullptr);
        // Connected to once the session has ended.
        engine_.Connection().ConnectAfterSession(site->Text());
        executeAction_(QStringLiteral("actFtpQuit"));
        // The user kept the session when asked about the modified documents of its site.
        if (engine_.Connection().PendingSiteNode() != site->Text()) {
            // The selection returns to the current folder's node only if the client is still
            // connected.
            if (engine_.Client().Connected())
                SelectQuietly(current);
            return;
        }
        if (IsSiteNode(Node))
            engine_.Connection().SelectSite(Node->Text());
        return;
    }
    if (IsSiteNode(Node))
        engine_.Connection().SelectSite(Node->Text());
    // While a request runs, the selection quietly returns to the current folder's node and no
    // folder change starts.
    if (!Ready()) {
        if (current)
            SelectQuietly(current);
        return;
    }
    // Any other node changes to its registered path. A node with no path changes to the current
    // folder again, which lists it once more. The current folder's own node is only filled.
    if (Node != current) {
        const QString path = PathOfNode(Node);
        engine_.Folders().ChangeFolder(path.isEmpty() ? state.CurrentRemoteFolder : path);
    } else {
        AddRemoteFolderNodes(Node, {});
    }
}
