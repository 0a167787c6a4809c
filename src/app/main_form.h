// TTarnwickFTPApp: the program's main window: the local and the remote pane, the editor area, the
// log and the status bar, the commands, and the window's life from start-up to shut-down.
#pragma once

#include "app/bottom_tabs/bottom_tabs_host.h"
#include "app/editor_area/editor_host.h"
#include "app/pane_kinds.h"
#include "app/zip/zip_command_host.h"
#include "platform/messages/messages.h"
#include "platform/rtl/object.h"
#include "session/local_pane.h"
#include "session/session_state.h"
#include "session/session_window.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class QLineEdit;
class QMenu;
class QProgressBar;
class QSplitter;
class QStackedWidget;
class QTabBar;
class TAction;
class TBottomTabs;
class TActionList;
class TCommandTable;
class TDropFileTarget;
class TEditorArea;
class TFtpClient2;
class TImageList;
class TPaneFrame;
class TPTImageCombo;
class TPTShellCombo;
class TPTShellList;
class TPTShellTree;
class TPTTreeView;
class TRemoteListView;
class TSessionEngine;
class TShutDownWait;
class TSiteTree;
class TStatusBarMain;
class TZipCommand;
class TToolBar;
class TToolbarMenu;
class TTreeNode;
class QKeyEvent;

// The window's private messages beyond those the session engine posts.
constexpr unsigned WM_STARTUP = 1024 + 93;

// The question before a deletion of remote entries.
struct TDeletePrompt {
    QString Text;
    QString Caption;
};
// For the full remote paths Queue (folders end in "/"): a warning when any is a folder, else the
// name of a single entry or the count of several.
TDeletePrompt RemoteDeletePrompt(const std::vector<TQueueEntry>& Queue);

class TTarnwickFTPApp : public QMainWindow,
                        public TComponent,
                        public ISessionWindow,
                        public ILocalPane,
                        public IBottomTabsHost,
                        public IZipCommandHost,
                        public IEditorHost {
    Q_OBJECT
public:
    // Builds the window and applies the settings (FormCreate); the start-up work follows once it
    // is first shown.
    explicit TTarnwickFTPApp(TComponent* AOwner = nullptr);
    ~TTarnwickFTPApp() override;

    // ISessionWindow.
    void SetStatusText(const QString& Text, int Panel) override;
    void ClearHistory() override;
    void StopSearch() override;
    int FileItemCount(bool Remote) override;
    void LogLineAdded(const QString& Line) override;
    void LogLinesRemoved(int Count) override;
    win::HWND Handle() override { return handle_; }
    void CheckServerMenuItem(int Index) override;
    void ExecuteAction(const QString& Name) override;
    bool SelectSiteNode(const QString& Name) override;
    void ShowOffline(const QString& SiteName) override;
    void ShowListingAnimation(bool Show) override;
    int RemoteItemCount() override;
    void ShowConnected(const QString& WindowCaption, const QString& FrameCaption) override;
    void AddHistoryFolder(const QString& Folder) override;
    void SetRemoteFolderCombo(const QString& Folder) override;
    void ShowRetrievingListing() override;
    void RemoteListChanged() override;
    void SyncRemoteTree(const QString& Folder) override;
    void RemoteFolderCreated(const QString& Name) override;
    void RemoteItemRenamed(const QString& OldName, const QString& NewName) override;
    void RemoteFolderRemoved(const QString& Path) override;
    void OpenDownloadedFile(const QString& LocalName, const QString& RemoteName) override;

    // ILocalPane.
    QString CurrentFolder() override;
    bool GoToFolder(const QString& Folder) override;
    QStringList SelectedEntries() override;

    // The window's actions by name, with their lists.
    TCommandTable& Commands() const { return *commands_; }
    // The bottom area's tab set with the log, history, bookmarks and search results.
    TBottomTabs& BottomTabs() const { return *bottomTabs_; }
    // The zip archive of a remote folder.
    TZipCommand& ZipCommand() const { return *zipCommand_; }

    // IBottomTabsHost: the bottom area with the tab set in front.
    void ShowInfoPage() override;
    bool InfoPageShown() const override;
    // IBottomTabsHost, IZipCommandHost: FocusPane of the remote or the local pane.
    void FocusListPane(bool Remote) override;
    // The editor area on the bottom area's first page.
    TEditorArea& EditorArea() const { return *editorArea_; }

    // IEditorHost (the pane commands and the bottom area).
    int GetFocusedPaneKind() const override;
    void FocusPane(int Pane) override;
    int RemoteFocusedRow() const override;
    int RemoteSelCount() const override;
    void SyncRemoteSelection() override;
    TPTShListData* LocalFocusedEntry() const override;
    int LocalSelCount() const override;
    bool LocalDragRunning() const override;
    void ShowEditTab() override;
    void RevealEditWindow() override;
    bool EditPageCurrent() const override;
    void WaitingCloseEnded() override;
    // Shows or hides the bottom area.
    void ShowEditWindow(bool Visible);
    // Deletes by the kind of the focused control (local entries, remote entries or a bookmark).
    void DeleteInPane();
    // True while the remote pane is the active one.
    bool RemoteActive() const override;
    // The client is connected and runs no request.
    bool IsConnected() const override;

    // Files dropped from another program on the remote list: uploaded into the current remote
    // folder; without a session the connect command runs instead, while a request runs nothing.
    void DropFileTargetDrop(const QStringList& Files);

    // The path the remote folder combo spells, with a trailing "/" ("" when it is empty).
    QString GetRemoteComboPath() const;

    // Shows the transfer mode of the settings on the type button: its caption and picture.
    void ShowTransferMode();

    TSessionEngine& Engine() { return *engine_; }
    TFtpClient2& FtpClient() { return *FtpClient_; }

    // The form's components, by the names the program gives them.
    TImageList* ImageListSm;
    // The system's small images (shared, not owned), as the remote list and combo draw them.
    TImageList* SystemImagesSm;
    // The system's folder pictures, and their copies in ImageListSm.
    int SystemFolderClosed = 0;
    int SystemFolderOpen = 0;
    int FolderImageClosed = -1;
    int FolderImageOpen = -1;
    TToolBar* tbMain;
    QSplitter* SplitterVert;
    QSplitter* SplitterHrz;
    QWidget* pnlMyComputer;
    TPaneFrame* fraMyComputer;
    TToolBar* tbMyComputer;
    TPTShellCombo* cbMyComputer;
    QSplitter* SplitterMyComputer;
    TPTShellTree* tvMyComputer;
    TPTShellList* lvMyComputer;
    QWidget* pnlRemote;
    TPaneFrame* fraRemoteSite;
    TToolBar* tbRemote;
    TPTImageCombo* cbRemoteFolders;
    QWidget* pnlRemoteView;
    QSplitter* SplitterRemoteView;
    TPTTreeView* tvRemote;
    TRemoteListView* lvRemote;
    QProgressBar* aviSearch;
    // The bottom area: tabMain switches tabMainPages between the editor's panel and the tab set.
    QWidget* tabMainPanel;
    QTabBar* tabMain;
    QStackedWidget* tabMainPages;
    TStatusBarMain* StatusBarMain;
    TDropFileTarget* DropFileTarget;
    QMenu* popToolbarServers;
    QMenu* popTypeSet;
    QMenu* popRemoteViewStyle;
    QMenu* popMyComputerViewStyle;
    // The tool bars' context menu.
    TToolbarMenu* ToolbarMenu;
    // The site and remote folder tree over tvRemote.
    TSiteTree& SiteTree() { return *siteTree_; }

    // ---- Tool bar pictures and action lists, menus, folder-result boxes, drags onto the local pane.
    // The main tool bar's pictures (32 x 32, indexes as in ImageListSm).
    TImageList* ImageListToolbar;
    // The View menu's tool bar items (data: the tool bar's Tag, -1 the main one, 0 the local
    // pane's, 1 the remote pane's), checked by the tool bars' visibility when it opens.
    QMenu* Toolbars1 = nullptr;
    // A tool bar item was clicked: its tool bar shows or hides as the item's check.
    void MySite1Click(QAction* Item);
    void Toolbars1Click();
    // The menus of the two lists, opened by a right click on them.
    QMenu* popRemote = nullptr;
    QMenu* popMyComputer = nullptr;
    // Read-only boxes over the folder combos showing the whole path of the pane's folder; a click
    // drops the combo down.
    QLineEdit* txtLocalDirResult = nullptr;
    QLineEdit* txtRemoteDirResult = nullptr;
    // Places a pane's box over its combo, inside the combo's frame after its picture.
    void LayoutDirResultBox(bool Remote);
    // The box shows the pane's folder again.
    void ShowDirResult(bool Remote);
    static constexpr int MinimumFormHeight = 300;
    // What the remote list takes: its own drag and the local pane's (Source names the control
    // dragged from).
    bool lvRemoteDragOver(const QString& Source) const;
    // The local list's selection dropped on the remote list (Pos in its coordinates): uploaded
    // into the folder of the row dropped on, else into the current folder.
    void lvRemoteDragDrop(const QPoint& Pos);
    // Remote entries dragged onto the local pane: Source names the control dragged from (the
    // remote list, or the remote tree with a folder node selected).
    bool lvMyComputerDragOver(const QString& Source);
    // Downloads the dragged entries into the local folder dropped on (Target is lvMyComputer or
    // tvMyComputer, Pos in its coordinates), else into the local pane's folder.
    void lvMyComputerDragDrop(const QString& Source, QWidget* Target, const QPoint& Pos);
    // Starts a drag of remote entries from Source (the remote list or the remote tree).
    void StartRemoteDrag(QWidget* Source);
    static constexpr int RemoteDragThreshold = 20;
    // When Folder is not the current remote folder: changes to it, and the end of its listing
    // runs AfterListing (the session state's AfterListingAction); true then, false otherwise.
    bool ListRemoteFolderFirst(const QString& Folder, int AfterListing) override;
    // ---- end of the block.

private:
    // ---- The menu bar and the pane menus (main_form_menus.cpp).
    void CreateMenus();
    QMenu* CreateToolbarsMenu();
    TToolBar* ToolBarOfTag(int Tag) const;
    // ---- The folder-result boxes (main_form_dir_result.cpp).
    void CreateDirResultBoxes();
    void txtLocalDirResultMouseDown();
    void txtRemoteDirResultMouseDown();
    // ---- Dragging remote entries onto the local pane (main_form_drag.cpp).
    void BindRemoteDrag();
    QPoint remoteDragStart_{-1, -1};
    // ---- end of the block.

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;
    // The hints of the two lists.
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    // Building the window (main_form_layout.cpp).
    void CreateComponents();
    void CreatePanes();
    void CreateBottomArea();
    void CreateStatusBar();
    void ConnectSplitters();
    // The three tool bars on the window's actions, with their context menu.
    void CreateToolBars();
    // The status bar's panels (main_form_status.cpp).
    void StatusBarMainDrawPanel(QPainter& Painter, int Panel, const QRect& Rect);
    void StatusBarMainMouseMove(const QPoint& Pos);
    // The selection summaries of the remote and the local list in panel 2.
    void lvRemoteSelectItem();
    void lvMyComputerSelectItem();
    // The hint over the row at Pos of the remote or the local list; "" for none.
    QString lvRemoteHint(const QPoint& Pos);
    QString lvMyComputerHint(const QPoint& Pos);
    // Runs Summary once for a burst of selection changes (select all fires one per row).
    void SummariseSelectionLater(void (TTarnwickFTPApp::*Summary)());

    // The program's title, the window's caption while offline.
    static QString ApplicationTitle();
    // Start-up and shut-down (main_form_startup.cpp).
    void FormCreate();
    void LoadAppSettings();
    void ApplyFirstRunDefaults();
    void ApplyWindowBounds();
    void ApplySplitterPositions();
    void WMStartup();
    // False when the window is to stay open for now.
    bool FormCloseQuery();
    void FormDestroy();
    void WndProc(win::TMessage& Message);

    // Actions (main_form_actions.cpp): made from one table, their handlers and update rules.
    void CreateActions();
    void BindActions();
    void BindUpdateRules();
    // The views (main_form_views.cpp).
    void SetRemoteViewStyle(int Style);
    void SetLocalViewStyle(int Style);
    void ViewMyComputer(bool Visible);
    void ViewTrees(bool Visible);
    void tabMainChange(int Tab);
    void SetActivePane(bool Remote);
    void FocusChanged(QWidget* Now);
    // The remote pane (main_form_remote.cpp).
    void lvRemoteDblClick();
    void lvRemoteColumnClick(int Column);
    void lvRemoteEdited(int Index, QString& NewName);
    void cbRemoteFoldersSelEndOk(int Index);
    void BindRemotePane();
    // The pane and session commands (main_form_commands.cpp).
    void actFtpConnectExecute();
    void actFtpTerminateExecute();
    void actViewServersExecute();
    void actFileOpenExecute();
    void actToolbarRemoteCwdExecute();
    void actToolbarRemoteDirExecute();
    void actToolbarRemoteMkdExecute();
    void actToolbarRemotePropertiesExecute();
    void actToolbarRemoteDelExecute();
    void actFtpQuoteExecute();
    void actHelpAccWizardExecute();
    void actToolbarMyCwdExecute();
    void actToolbarMyDelExecute();
    void RouteToPane(const QString& RemoteTwin, const QString& LocalTwin);

    // ---- The remaining commands: key routing, maintenance, the remote tree, mirrored downloads
    // and the transfer mode (main_form_keys.cpp, main_form_maintenance.cpp,
    // main_form_remote_tree.cpp, main_form_mirror.cpp, main_form_transfer_mode.cpp).
public:
    // The form's short-cut hook, before any action sees Delete or F2: true when it took Event (a
    // short-cut override) so that the key goes to the control being edited, or runs the command
    // the key stands for.
    bool KeyShortCutRouting(QKeyEvent& Event);
    // The remote tree's drag start, its menu and its label rename.
    void tvRemoteMouseDown(Qt::MouseButton Button, const QPoint& Pos);
    void tvRemoteMouseMove(Qt::MouseButtons Buttons, const QPoint& Pos);
    void tvRemoteMouseUp();
    // Before the tree's menu shows on Node: what its items act on and whether they are enabled.
    void tvRemoteNodeContextMenu(TTreeNode* Node);
    void mnipopRemoteTvConnectClick();
    void tvRemoteEdited(TTreeNode* Node, QString& S);
    // A rename has been done: when it was the tree's, the paths below the folder follow.
    void TreeRenameCompleted();
    // The connect item of the tree's menu and the node it keeps (null while it is disabled).
    QAction* mnipopRemoteTvConnect = nullptr;
    TTreeNode* ConnectTreeNode = nullptr;

protected:
    bool event(QEvent* Event) override;
    // A key no control took runs the command whose short cut it is.
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void CreateCommandActions();
    void BindCommandActions();
    // Key routing: true while the editor or a pane's label editor has the focus.
    bool TextBeingEdited(QWidget* Focus) const;
    // The hidden maintenance commands.
    void actHelpReloadAppSettingsExecute();
    void actHelpDumpEditedFilesExecute();
    void actHelpDumpDirResultListExecute();
    void actHelpShowViewDirListExecute();
    void actHelpShowTreeViewExecute();
    void actHelpShowMyComputerExecute();
    void actHelpShowPrintPreviewExecute();
    // Asks before ListName is dumped; then the log shows First and Lines instead of its lines.
    void DumpIntoLog(const QString& ListName, const QString& First, const QStringList& Lines);
    void actFileRenameLocalExecute();
    void actViewBotWindowExecute();
    // The remote tree (main_form_remote_tree.cpp).
    void BindRemoteTree();
    // Shows the tree's menu for Node at the screen point At and runs the item chosen.
    void ShowRemoteTreeMenu(TTreeNode* Node, const QPoint& At);
    // The folder rename from the tree that runs: the node's old and new paths, ending in "/".
    QString treeRenameFrom_;
    QString treeRenameTo_;
    // Tree-drag state: the button last pressed on the tree, whether it is still down, where.
    Qt::MouseButton treeButton_ = Qt::NoButton;
    bool treeButtonDown_ = false;
    bool treeDragging_ = false;
    QPoint treePressPos_;
    // Mirrored downloads (main_form_mirror.cpp).
public:
    // The local folder that mirrors the remote path RemotePath below the local pane's folder
    // ("" when a remote name would lead outside it); the local pane goes there.
    QString MirrorLocalFolder(const QString& RemotePath);
    // Downloads the remote file RemotePath into its mirrored local folder.
    void DownloadToMirrorFolder(const QString& RemotePath);
    // The transfer mode (main_form_transfer_mode.cpp).
    void actToolbarTypeSetExecute();
    // A mode item of popTypeSet, whose data is the mode.
    void Ascii1Click(QAction* Item);
    void popTypeSetPopup();
private:
    void BindTransferMode();
    void actFtpRmdUpdate(TAction* Sender);
    // ---- end of the remaining commands.

    // The parts, made in this order and destroyed in the reverse one. They go after the session
    // engine: its log may still report its trimmed lines to the log list while it goes.
    std::unique_ptr<TBottomTabs> bottomTabs_;
    std::unique_ptr<TZipCommand> zipCommand_;
    std::unique_ptr<TFtpClient2> FtpClient_;
    std::unique_ptr<TSessionEngine> engine_;
    std::unique_ptr<TSiteTree> siteTree_;
    std::unique_ptr<TCommandTable> commands_;
    // Goes in FormDestroy, before the window saves its settings.
    std::unique_ptr<TEditorArea> editorArea_;
    // The shut-down that completes the current task; goes in FormDestroy before the editor area.
    std::unique_ptr<TShutDownWait> shutDown_;
    win::HWND handle_ = nullptr;
    bool startupPosted_ = false;
    // The stored size is the framed window's: the frame comes off when the window first shows.
    bool frameFitPending_ = false;
    bool selectionSummaryPending_ = false;
    // The session has ended after a close that waited for it: the window closes without asking.
    bool sessionEndClose_ = false;
};
