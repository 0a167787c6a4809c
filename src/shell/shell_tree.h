// TPTCustomShellTree and TPTShellTree: the folder tree of the shell namespace below a base
// folder, filled as nodes open, kept current by a watcher and device changes, linked to a shell
// list, with the shell's context menu, renaming in place and its own keys.
#pragma once

#include "shell/drag_detector.h"
#include "shell/pt_tree_view.h"
#include "shell/shell_list.h"
#include "shell/shell_locator.h"
#include "shell/shell_tree_data.h"
#include "shell/shell_verbs.h"

#include "platform/graphics/image_list.h"
#include "platform/messages/messages.h"
#include "platform/ole/interfaces.h"

#include <QByteArray>
#include <QFlags>
#include <QHash>
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <vector>

enum TPTShellTreeOption : unsigned {
    ptstoAutoFill = 1 << 0,          // fill when created and when the base folder changes
    ptstoVirtualFolders = 1 << 1,    // show items outside the file system
    ptstoDesignInteractive = 1 << 2,
    ptstoDefaultKeyHandling = 1 << 3,
    ptstoContextMenus = 1 << 4,
    ptstoDynamicRefresh = 1 << 5,    // watch the folders shown and refresh on changes
    ptstoIncludeNonFolders = 1 << 6, // files as nodes too
    ptstoOleDrag = 1 << 7,
    ptstoOleDrop = 1 << 8,
    ptstoShowHidden = 1 << 9,        // entries whose names start with "."
};
Q_DECLARE_FLAGS(TPTShellTreeOptions, TPTShellTreeOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(TPTShellTreeOptions)

// A shell combo linked to a tree: told of each node the tree navigates to. A combo that goes away
// unlinks itself (SetShellCombo with null).
class TPTShellTreeCombo {
public:
    virtual ~TPTShellTreeCombo() = default;
    virtual void TreeSelectionChanged(TTreeNode* Node) = 0;
};

// Each shell node owns a TPTShTreeData in its Data. Nodes are filled when they first open. The
// selected node is the current folder (Folder), which a linked list shows: at once after a click
// or a call, after a pause while the keyboard moves the selection. GUI thread only.
class TPTCustomShellTree : public TPTCustomTreeView, public TShellControlCore, public TPTShellListPartner {
    Q_OBJECT
public:
    static constexpr TPTShellTreeOptions DefaultOptions =
        TPTShellTreeOptions(ptstoAutoFill | ptstoVirtualFolders | ptstoDefaultKeyHandling | ptstoContextMenus |
                            ptstoDynamicRefresh | ptstoOleDrag | ptstoOleDrop | ptstoShowHidden);

    // WatchSlots: the folders watched at most; those beyond refresh on F5.
    explicit TPTCustomShellTree(QWidget* Parent = nullptr, int WatchSlots = 1024);
    ~TPTCustomShellTree() override;

    TPTShellTreeOptions Options() const { return options_; }
    void SetOptions(TPTShellTreeOptions Value);
    // The place shown as the top node (null list: the desktop); changing it fills the tree again.
    TPTShellLocator* BaseFolder() const { return baseFolder_.get(); }
    // The folder of the selected node; setting it selects that node.
    TPTShellLocator* Folder() const { return folder_.get(); }
    void SetFolderPath(const QString& Path);

    // The list that shows the selected folder (null: none).
    TPTCustomShellList* ShellList() const { return shellList_; }
    void SetShellList(TPTCustomShellList* Value);
    // The combo told of the folders the tree navigates to (null: none).
    TPTShellTreeCombo* ShellCombo() const { return shellCombo_; }
    void SetShellCombo(TPTShellTreeCombo* Value) { shellCombo_ = Value; }

    void CreateWnd();
    void DestroyWnd();

    TPTShTreeData* GetSelectedData() const;
    static TPTShTreeData* NodeData(TTreeNode* Node) { return Node ? static_cast<TPTShTreeData*>(Node->Data) : nullptr; }
    QString GetSelectedPath() const;

    // Fills the tree again from the base folder and selects Folder.
    void FillRoot();
    // Adds the folders that appeared and removes those that went, in every node filled so far.
    void Refresh() override;
    // Selects the node of Pidl (absolute), opening every node on the way and adding the nodes
    // missing; an item that cannot be reached beeps and ends the walk there.
    void SetFolderPidl(win::LPCITEMIDLIST Pidl);
    // Selects the node Levels above the selected one (the top node at most).
    void GoUp(int Levels) override;
    // Makes a folder with a unique name in the selected folder and edits its name.
    bool CreateNewFolder();
    // Runs Verb of the context menu of Node's item and refreshes; S_FALSE for the top node.
    virtual win::HRESULT InvokeNodeVerb(TTreeNode* Node, const TShellVerb& Verb);
    // Runs at once what the timer waits for (showing the selected folder, or a refresh).
    void SyncLinked();

    // The pauses of keyboard browsing (500 ms) and after a new folder in a folder and on the
    // desktop (1000, 2100 ms).
    void SetNavigationDelay(unsigned Ms) { navigationDelay_ = Ms; }
    void SetNewFolderWaits(unsigned FolderMs, unsigned DesktopMs);

    // A drag over a shell node that has a parent node goes to the shell's drop target of that
    // node's item: DragEnter and DragOver only probe it, Drop hands the drop on with the buttons
    // held at DragEnter and the effects the dragged items allow, then refreshes. Elsewhere the
    // effect is none.
    win::HRESULT Drop(win::IDataObject* DataObj, win::DWORD KeyState, win::POINTL Pt, win::DWORD& Effect) override;
    // With ptstoOleDrag, drags the item of Node (a shell node with a parent node) with the mouse
    // button Button (0 left, 1 right), offering AllowedEffects(Node); the node stays highlighted
    // while the drag runs, and the tree refreshes after a drop.
    void StartOleDrag(TTreeNode* Node, int Button);
    // The effects (copy, move, link) the item of Node allows; all three when it cannot be asked.
    win::DWORD AllowedEffects(TTreeNode* Node);
    // The node a drag highlights (null: none).
    TTreeNode* DropHighlighted() const { return dropHighlight_; }
    // The watcher's slot of Node's folder; -1 while it is not watched.
    int WatchSlot(TTreeNode* Node) const { return watchSlots_.value(Node, -1); }

    // Linked list partner.
    void ShowPidl(win::LPCITEMIDLIST Pidl) override;
    void FlushPendingChanges() override { SyncLinked(); }

    // Events.
    std::function<void(TObject* aSender, win::IShellFolder* aParentIShf, win::LPCITEMIDLIST aParentAbsIdList,
                       win::LPCITEMIDLIST aItemRelIdList, win::ULONG aAttribs, bool& afAllowAdd)>
        OnAddItem;
    std::function<void(TObject* aSender, TTreeNode* aNode, TPTShTreeData* aShTreeData)> OnDeleteItem;
    std::function<void(TObject* aSender, TTreeNode* aNode)> OnInsertItem;
    std::function<void(TObject* aSender, const QString& Hint)> OnPopupHint;
    std::function<void(TObject* aSender, TPTCustomDraw* aCD, TTreeNode* aNode, TPTShTreeData* aData)> OnCustomDrawSh;
    std::function<void(TObject* aSender, TPTCustomDraw* aCD, TTreeNode* aNode, TPTShTreeData* aData)> OnCustomDrawShEx;
    TNotifyEvent OnFillStart;
    TNotifyEvent OnFillComplete;

protected:
    virtual bool AllowAddItem(win::IShellFolder* Folder, win::LPCITEMIDLIST ParentAbsPidl, win::ULONG Attribs,
                              win::LPCITEMIDLIST RelPidl);
    // Lists Folder's children under Node (null: makes the top node first). False when the folder
    // could not be listed (the node keeps its button).
    virtual bool FillNode(win::IShellFolder* Folder, TTreeNode* Node);
    // The tree's own keys; true when Event was one of them (and is consumed).
    virtual bool DefaultKeyDown(QKeyEvent& Event);

    void GetImageIndex(TTreeNode* Node) override;
    void GetSelectedIndex(TTreeNode* Node) override;
    bool CanExpand(TTreeNode* Node) override;
    bool CanEdit(TTreeNode& Node) override;
    void Edited(TTreeNode& Node, QString& S) override;
    void NodeContextMenu(TTreeNode* Node, QPoint& Pos, TPopupMenu*& Menu) override;
    void ItemCustomDraw(TCustomDrawNotification& Notification, int& Result, TTreeNode* Node) override;
    bool HasCustomDraw() const override;
    void keyPressEvent(QKeyEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
    void closeEditor(QWidget* Editor, QAbstractItemDelegate::EndEditHint Hint) override;
    void showEvent(QShowEvent* Event) override;

    // The shared core's questions and steps.
    bool WatchWanted() const override { return options_ & ptstoDynamicRefresh; }
    bool DropWanted() const override { return options_ & ptstoOleDrop; }
    bool Busy() const override { return busy_ || IsEditing(); }
    // Watches every folder filled so far, all watches made anew.
    void StartWatching() override;
    // Notes the watch whose folder changed, for the refresh after the pause.
    void ChangeNoted(int Slot) override;
    // Shows the selected folder in the linked list, or refreshes what the watches reported.
    void PauseEnded(TPendingStep Step) override;
    void FillIfEmpty() override;
    // On a device arrival or removal, the tree refreshes.
    void DevicesChanged() override;
    win::HRESULT ProbeDropTarget(win::DWORD KeyState, win::POINTL Pt, win::DWORD& Effect, bool Over) override;
    void DragLeft() override;
    QAbstractScrollArea& DragScrollArea() override { return *this; }

private:
    // Adds the item RelPidl of Folder as a child of Parent; the new node, or null when the item
    // was left out. A failing attribute request goes to Result.
    TTreeNode* AddItemNode(win::IShellFolder* Folder, win::LPCITEMIDLIST ParentAbsPidl, win::LPCITEMIDLIST RelPidl,
                           TTreeNode* Parent, win::HRESULT* Result = nullptr);
    // Fires OnDeleteItem for Node and the nodes below it and frees their data.
    void DeleteNodeData(TTreeNode* Node);
    // The children a fill lists, by the options.
    win::DWORD EnumFlags() const;
    // Lists Folder's children into Items (each the caller's to free). Opened tells whether the
    // folder could be listed at all; the result is S_FALSE at the normal end, else the code the
    // enumeration stopped with.
    win::HRESULT Enumerate(win::IShellFolder* Folder, win::HWND Owner, QList<win::LPITEMIDLIST>& Items,
                           bool& Opened) const;
    // Deletes every node, the selection's change telling no one.
    void DeleteAllNodes();
    void SortChildren(TTreeNode* Node);
    TTreeNode* FindChildNode(TTreeNode* Node, win::LPCITEMIDLIST RelPidl);
    // Fills Node when it was never filled, then opens it.
    void ExpandNode(TTreeNode* Node);
    // Node's children follow its folder: those that went are deleted, those that came added;
    // Deep does the same for every child filled so far.
    void RefreshNode(TTreeNode* Node, bool Deep = true);
    // The children of Node named Names (bytes, within Node's folder) follow the folder: a child
    // goes when its entry went or is no longer listed, a child comes for an entry that came.
    void RefreshNamedChildren(TTreeNode* Node, const std::vector<QByteArray>& Names);
    // Refreshes the nodes whose watches reported changes, each by the names its watch gave (the
    // whole node when the names were lost); the whole tree when a change came from no known watch.
    void RefreshChanges();
    // Deletes Node, a child of a node; a selection within it moves to Node's parent, and so does
    // the node remembered for reselection.
    void RemoveChildNode(TTreeNode* Node);
    // The node watched in Slot (null: none).
    TTreeNode* WatchedNode(int Slot) const;
    void SelectionChanged();
    // Shows the selected node's folder in Folder and the linked list.
    void Navigate();
    // Watches Node's folder unless it is watched already, or never opened, or has no path.
    void WatchNode(TTreeNode* Node);
    // Watches every node that can be watched and is not yet.
    void WatchUnwatchedNodes(TTreeNode* Node);
    void BaseFolderChanged();
    void FolderChanged();
    void RunPendingRefresh();
    // The shell node with a parent node at Pt (screen coordinates), and its item's drop target.
    TTreeNode* ShellNodeAt(win::POINTL Pt) const;
    win::ComPtr<win::IDropTarget> NodeDropTarget(TTreeNode* Node);

    TPTShellTreeOptions options_ = DefaultOptions;
    std::unique_ptr<TPTShellLocator> baseFolder_;
    std::unique_ptr<TPTShellLocator> folder_;
    TPTCustomShellList* shellList_ = nullptr;
    TPTShellTreeCombo* shellCombo_ = nullptr;
    TImageList images_;
    unsigned navigationDelay_ = 500;
    unsigned folderNewFolderWait_ = 1000;
    unsigned desktopNewFolderWait_ = 2100;
    int nesting_ = 0;
    bool immediate_ = false;
    bool busy_ = false;
    // The node to select again after a refresh (its parent when it went).
    TTreeNode* remembered_ = nullptr;
    // The watched nodes and their watches' slots; the slots whose changes wait for the pause to
    // end, and whether a change of no known watch does.
    QHash<TTreeNode*, int> watchSlots_;
    std::set<int> changedSlots_;
    bool changedUnknown_ = false;
    // Drag and drop: the highlighted node and the node this tree drags.
    TTreeNode* dropHighlight_ = nullptr;
    TTreeNode* dragNode_ = nullptr;
    TDragDetector dragDetector_;
};

// Publishes the shell tree.
class TPTShellTree : public TPTCustomShellTree {
    Q_OBJECT
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE SetReadOnly)
public:
    explicit TPTShellTree(QWidget* Parent = nullptr, int WatchSlots = 1024) : TPTCustomShellTree(Parent, WatchSlots) {}
};
