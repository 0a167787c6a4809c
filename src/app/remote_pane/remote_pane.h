// TRemotePane: the main window's remote pane: its caption frame and tool bar, the folder combo
// with the box showing the whole folder over it, the site and folder tree above the remote list,
// the listing animation, the list's menu, hints and selection summary, the pane's commands, the
// transfer mode, and the drags of remote entries out of the pane and of files onto the list.
#pragma once

#include "app/pane_drags.h"
#include "session/session_job.h"
#include "session/session_listeners.h"

#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class ILocalPane;
class IRemotePaneHost;
class QAction;
class QLineEdit;
class QMenu;
class QProgressBar;
class QSplitter;
class QWidget;
class TAction;
class TCommandTable;
class TDropFileTarget;
class TFtpAppSettings;
class TFtpClient2;
class TImageList;
class TPaneFrame;
class TPTImageCombo;
class TPTTreeView;
class TRemoteListView;
class TSessionEngine;
class TSiteTree;
class TToolBar;
class TTreeNode;
class TZipCommand;
struct TQueueEntry;

// The question before a deletion of remote entries.
struct TDeletePrompt {
    QString Text;
    QString Caption;
};
// For the full remote paths Queue (folders end in "/"): a warning when any is a folder, else the
// name of a single entry or the count of several.
TDeletePrompt RemoteDeletePrompt(const std::vector<TQueueEntry>& Queue);

// The widgets are made inside pnlRemote, which the window places and the pane frees. Before the
// window shows, the window adds the pane's commands (BindCommands), its list menu
// (CreateListMenu), the site tree (BindSiteTree) and the zip command its tree menu offers
// (BindZipCommand). GUI thread only.
class TRemotePane : public QObject, public IRemoteDragSource, public IRemoteListener {
public:
    // The pane is made in Parent; AppImages are the window's small pictures, SystemImages the
    // system's (the list's and the combo's). LocalPane is where downloads go; LocalDrags tells
    // the local pane's own drags.
    TRemotePane(QWidget& Parent, TImageList& AppImages, TImageList& SystemImages, TSessionEngine& Engine,
                ILocalPane& LocalPane, ILocalDragSource& LocalDrags, IStatusLine& Status, IRemotePaneHost& Host);
    ~TRemotePane() override;

    // Adds the pane's actions to Commands with their handlers and update rules, and the transfer
    // mode's button and menu.
    void BindCommands(TCommandTable& Commands);
    // The list's menu popRemote, made of the command table's actions once they all exist.
    void CreateListMenu();
    // The tree tvRemote as the site tree, whose profiles ServersMenu lists too.
    void BindSiteTree(QMenu& ServersMenu);
    // The zip command whose folder the tree's menu sets.
    void BindZipCommand(TZipCommand& Zip);
    // A drag of the remote list dropped on Target runs Drop.
    void AcceptListDrags(QWidget& Target, std::function<void()> Drop);

    QWidget* pnlRemote() const { return pnlRemote_.get(); }
    TPaneFrame* fraRemoteSite() const { return fraRemoteSite_; }
    TToolBar* tbRemote() const { return tbRemote_; }
    TPTImageCombo* cbRemoteFolders() const { return cbRemoteFolders_; }
    QSplitter* SplitterRemoteView() const { return SplitterRemoteView_; }
    TPTTreeView* tvRemote() const { return tvRemote_; }
    TRemoteListView* lvRemote() const { return lvRemote_; }
    // The listing animation, a busy bar over the list.
    QProgressBar* aviSearch() const { return aviSearch_; }
    // A read-only box over the combo showing the whole path of the folder; a click drops the
    // combo down.
    QLineEdit* txtRemoteDirResult() const { return txtRemoteDirResult_; }
    QMenu* popRemote() const { return popRemote_; }
    QMenu* popRemoteViewStyle() const { return popRemoteViewStyle_; }
    // The transfer mode's menu, dropped down from its button.
    QMenu* popTypeSet() const { return popTypeSet_; }
    // Takes files dropped from other programs on the list.
    TDropFileTarget* DropFileTarget() const { return DropFileTarget_.get(); }
    TSiteTree& SiteTree() const { return *siteTree_; }

    // The system's closed and open folder pictures, which the folder combo shows.
    int SystemFolderClosed = 0;
    int SystemFolderOpen = 0;

    // IRemoteListener: what the session shows in the pane (remote_pane_session.cpp).
    void ShowConnected(const QString& WindowCaption, const QString& FrameCaption) override;
    void ShowOffline(const QString& SiteName) override;
    void CheckServerMenuItem(int Index) override;
    bool SelectSiteNode(const QString& Name) override;
    void SetRemoteFolderCombo(const QString& Folder) override;
    void ShowListingAnimation(bool Show) override;
    void ShowRetrievingListing() override;
    void RemoteListChanged() override;
    void ShowRemoteListSummary() override { lvRemoteSelectItem(); }
    void SyncRemoteTree(const QString& Folder) override;
    void RemoteFolderCreated(const QString& Name) override;
    void RemoteItemRenamed(const QString& OldPath, const QString& NewPath) override;
    void RemoteFolderRemoved(const QString& Path) override;
    // The list's selection summary in the status bar's panel 2.
    void lvRemoteSelectItem();
    // The path the combo spells, with a trailing "/" ("" when it is empty).
    QString GetRemoteComboPath() const;

    // The list: the row of its focused item (-1: none), how many rows are selected, every row
    // selected, a rename of the focused entry. Its selection is the session's list model's.
    int FocusedRow() const;
    int SelCount() const;
    void SelectAll();
    void RenameFocused();
    // A real entry (not "..") is focused while a session is ready and no listing is fetched.
    bool EntryFocused() const;
    // Some selected row is a folder.
    bool FolderSelected() const;
    // The view style (0 to 3), with its menu item checked; while a listing is fetched it is kept
    // for when the listing shows.
    void SetRemoteViewStyle(int Style);
    // The tree with its splitter handle shown or hidden.
    void ShowTree(bool Visible);
    // True while the list or the tree edits a label and Focus is inside it.
    bool LabelBeingEdited(const QWidget* Focus) const;
    // Focus is the tree or inside it.
    bool TreeHasFocus(const QWidget* Focus) const;
    // The list's view style and sort order from the settings, and back.
    void LoadSettings(const TFtpAppSettings& Settings);
    void SaveSettings(TFtpAppSettings& Settings) const;

    // Places the box over its combo, inside the combo's frame after its picture.
    void LayoutDirResultBox();
    // The box shows the pane's folder again.
    void ShowDirResult();

    // Shows the transfer mode of the settings on the type button: its caption and picture.
    void ShowTransferMode();
    void actToolbarTypeSetExecute();
    // A mode item of popTypeSet, whose data is the mode.
    void Ascii1Click(QAction* Item);
    void popTypeSetPopup();

    // IRemoteDragSource.
    bool CanDownloadDrag(const QString& Source) const override;
    void DownloadDrag(const QString& Source) override;
    // What the list takes: its own drag and the local pane's (Source names the control dragged
    // from).
    bool lvRemoteDragOver(const QString& Source) const;
    // The local list's selection dropped on the list (Pos in its coordinates): uploaded into the
    // folder of the row dropped on, else into the current folder.
    void lvRemoteDragDrop(const QPoint& Pos);
    // Files dropped from another program on the list: uploaded into the current remote folder;
    // without a session the connect command runs instead, while a request runs nothing.
    void DropFileTargetDrop(const QStringList& Files);
    // Starts a drag of remote entries from Source (the list or the tree).
    void StartRemoteDrag(QWidget* Source);
    static constexpr int RemoteDragThreshold = 20;
    // When Folder is not the current remote folder: changes to it, and the end of its listing
    // runs Then; true then, false otherwise.
    bool ListRemoteFolderFirst(const QString& Folder, std::function<void()> Then);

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

    // Deletes the list's selected entries on the server after asking.
    void actToolbarRemoteDelExecute();

private:
    void CreateWidgets(TImageList& AppImages, TImageList& SystemImages);
    void CreateDirResultBox();
    void BindList();
    void BindRemoteDrag();
    void BindFileDrops();
    void BindTree();
    void CreateRemoteActions();
    void BindRemoteUpdateRules();
    void BindTransferMode();
    void lvRemoteDblClick();
    void lvRemoteColumnClick(int Column);
    void lvRemoteEdited(int Index, QString& NewName);
    void cbRemoteFoldersSelEndOk(int Index);
    void txtRemoteDirResultMouseDown();
    void actToolbarRemoteCwdExecute();
    void actToolbarRemoteDirExecute();
    void actToolbarRemoteMkdExecute();
    void actToolbarRemotePropertiesExecute();
    // The selection summary once for a burst of selection changes (select all fires one per row).
    void SummariseSelectionLater();
    // The hint over the row at Pos; "" for none.
    QString lvRemoteHint(const QPoint& Pos);
    // Shows the tree's menu for Node at the screen point At and runs the item chosen.
    void ShowRemoteTreeMenu(TTreeNode* Node, const QPoint& At);
    // A rename has been done: when it was the tree's, the paths below the folder follow.
    void TreeRenameCompleted();

    // The system's large images, which the list shows in its icon style; they go after the list.
    std::unique_ptr<TImageList> systemImagesLarge_;
    TImageList& appImages_;
    TImageList& systemImages_;
    TSessionEngine& engine_;
    ILocalPane& localPane_;
    ILocalDragSource& localDrags_;
    IStatusLine& status_;
    IRemotePaneHost& host_;
    TCommandTable* commands_ = nullptr;
    TZipCommand* zipCommand_ = nullptr;
    std::unique_ptr<TSiteTree> siteTree_;
    std::unique_ptr<TDropFileTarget> DropFileTarget_;
    TPaneFrame* fraRemoteSite_;
    TToolBar* tbRemote_;
    TPTImageCombo* cbRemoteFolders_;
    QWidget* pnlRemoteView_;
    QSplitter* SplitterRemoteView_;
    TPTTreeView* tvRemote_;
    TRemoteListView* lvRemote_;
    QProgressBar* aviSearch_;
    QLineEdit* txtRemoteDirResult_ = nullptr;
    QMenu* popRemote_ = nullptr;
    QMenu* popRemoteViewStyle_ = nullptr;
    QMenu* popTypeSet_ = nullptr;
    bool selectionSummaryPending_ = false;
    // Where the left button went down on the list, for the start of a drag ((-1, -1): none).
    QPoint remoteDragStart_{-1, -1};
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
    // Last, so the widgets go first, while the rest of the pane is there for their hooks.
    std::unique_ptr<QWidget> pnlRemote_;
};
