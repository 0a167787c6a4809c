// TTarnwickFTPApp: the program's main window: the local and the remote pane, the editor area, the
// log and the status bar, the commands, and the window's life from start-up to shut-down.
#pragma once

#include "app/bottom_tabs/bottom_tabs_host.h"
#include "app/editor_area/editor_host.h"
#include "app/local_pane/local_pane_host.h"
#include "app/remote_pane/remote_pane_host.h"
#include "app/pane_kinds.h"
#include "app/zip/zip_command_host.h"
#include "platform/messages/messages.h"
#include "platform/rtl/object.h"
#include "session/session_state.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class QMenu;
class QSplitter;
class QStackedWidget;
class QTabBar;
class TBottomTabs;
class TActionList;
class TCommandTable;
class TDialogTransferUI;
class TEditorArea;
class TFtpClient2;
class TImageList;
class TLocalPane;
class TMaintenanceCommands;
class TRemotePane;
class TSessionCommands;
class TSessionEngine;
class TShutDownWait;
class TStatusBarMain;
class TZipCommand;
class TToolBar;
class TToolbarMenu;
class TToolbarsViewMenu;
class QKeyEvent;

// The window's private messages beyond those the session engine posts: the start-up work once
// the window is first shown, and the close once the session a shut-down ended is over.
constexpr unsigned WM_STARTUP = 1024 + 93;
constexpr unsigned WM_CLOSE_AFTER_SESSION = 1024 + 92;

class TTarnwickFTPApp : public QMainWindow,
                        public TComponent,

                        public ILocalPaneHost,
                        public IRemotePaneHost,
                        public IBottomTabsHost,
                        public IZipCommandHost,
                        public IEditorHost {
    Q_OBJECT
public:
    // Builds the window and applies the settings (FormCreate); the start-up work follows once it
    // is first shown.
    explicit TTarnwickFTPApp(TComponent* AOwner = nullptr);
    ~TTarnwickFTPApp() override;

    // ILocalPaneHost: the window's message target.
    win::HWND Handle() override { return handle_; }
    // The local pane (shell combo, tree and list).
    TLocalPane& LocalPane() const { return *localPane_; }
    // The remote pane (folder combo, site tree and remote list).
    TRemotePane& RemotePane() const { return *remotePane_; }

    // The window's actions by name, with their lists.
    TCommandTable& Commands() const { return *commands_; }
    // The bottom area's tab set with the log, history, bookmarks and search results.
    TBottomTabs& BottomTabs() const { return *bottomTabs_; }
    // The zip archive of a remote folder.
    TZipCommand& ZipCommand() const { return *zipCommand_; }

    // IBottomTabsHost: the bottom area with the tab set in front.
    void ShowInfoPage() override;
    bool InfoPageShown() const override;
    // IBottomTabsHost, IZipCommandHost, ILocalPaneHost, IRemotePaneHost: FocusPane of the remote or
    // the local pane.
    void FocusListPane(bool Remote) override;
    // The editor area on the bottom area's first page.
    TEditorArea& EditorArea() const { return *editorArea_; }

    // The kind of the control that has the input focus (TFocusedKind).
    int GetFocusedPaneKind() const;
    // IEditorHost (the pane commands and the bottom area).
    // The list the pane commands of the menus and the tool bars work on (TFocusedKind): the
    // bookmark list while it has the focus, else the list of the active pane.
    int CommandPaneKind() const override;
    void FocusPane(int Pane) override;
    void ShowEditTab() override;
    void RevealEditWindow() override;
    bool EditPageCurrent() const override;
    void WaitingCloseEnded() override;
    // Shows or hides the bottom area.
    void ShowEditWindow(bool Visible);
    // Deletes in the list of that kind (TFocusedKind: local entries, remote entries or a bookmark).
    void DeleteInPane(int Kind);
    // Remove Folder may run (Tag is its action's): the active pane's selection holds folders
    // only, and a remote one is chosen while a session is ready.
    bool CanRemoveFolders(int Tag) const;
    // True while the remote pane is the active one.
    bool RemoteActive() const override;
    // The client is connected and runs no request.
    bool IsConnected() const override;

    TSessionEngine& Engine() { return *engine_; }

    // The form's components, by the names the program gives them.
    TImageList* ImageListSm;
    // The system's small images (shared, not owned), as the remote list and combo draw them.
    TImageList* SystemImagesSm;
    // The copies of the system's closed and open folder pictures in ImageListSm.
    int FolderImageClosed = -1;
    int FolderImageOpen = -1;
    TToolBar* tbMain;
    QSplitter* SplitterVert;
    QSplitter* SplitterHrz;
    // The bottom area: tabMain switches tabMainPages between the editor's panel and the tab set.
    QWidget* tabMainPanel;
    QTabBar* tabMain;
    QStackedWidget* tabMainPages;
    TStatusBarMain* StatusBarMain;
    QMenu* popToolbarServers;
    // The tool bars' context menu.
    TToolbarMenu* ToolbarMenu;

    // ---- Tool bar pictures and menus.
    // The main tool bar's pictures (32 x 32, indexes as in ImageListSm).
    TImageList* ImageListToolbar;
    // The View menu's tool bar items.
    TToolbarsViewMenu* ToolbarsViewMenu = nullptr;
    static constexpr int MinimumFormHeight = 300;


private:
    // The menu bar (main_form_menus.cpp).
    void CreateMenus();
    // A pane's folder box follows its combo when the pane's tool bar changes.
    void LayoutDirResultBox(bool Remote);

protected:
    void showEvent(QShowEvent* Event) override;
    void closeEvent(QCloseEvent* Event) override;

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
    void ViewMyComputer(bool Visible);
    void ViewTrees(bool Visible);
    void tabMainChange(int Tab);
    void SetActivePane(bool Remote);
    void FocusChanged(QWidget* Now);
    // The commands of the active pane go to its twin.
    void RouteToPane(const QString& RemoteTwin, const QString& LocalTwin);

    // ---- The remaining commands: key routing and the bottom window (main_form_keys.cpp,
    // main_form_command_actions.cpp).
public:
    // The form's short-cut hook, before any action sees Delete or F2: true when it took Event (a
    // short-cut override) so that the key goes to the control being edited, or runs the command
    // the key stands for.
    bool KeyShortCutRouting(QKeyEvent& Event);

protected:
    bool event(QEvent* Event) override;
    // A key no control took runs the command whose short cut it is.
    void keyPressEvent(QKeyEvent* Event) override;

private:
    void CreateCommandActions();
    void BindCommandActions();
    // Key routing: true while the editor or a pane's label editor has the focus.
    bool TextBeingEdited(QWidget* Focus) const;
    // ---- end of the remaining commands.

    // The parts, made in this order and destroyed in the reverse one. They go after the session
    // engine: its log may still report its trimmed lines to the log list while it goes.
    std::unique_ptr<TBottomTabs> bottomTabs_;
    std::unique_ptr<TZipCommand> zipCommand_;
    std::unique_ptr<TFtpClient2> FtpClient_;
    // The transfer window and the prompts of the session.
    std::unique_ptr<TDialogTransferUI> transferUI_;
    std::unique_ptr<TSessionEngine> engine_;
    // The panes go before the session engine, whose list model the remote list shows to its end.
    std::unique_ptr<TLocalPane> localPane_;
    std::unique_ptr<TRemotePane> remotePane_;
    std::unique_ptr<TCommandTable> commands_;
    // Goes in FormDestroy, before the window saves its settings.
    std::unique_ptr<TEditorArea> editorArea_;
    // The shut-down that completes the current task; goes in FormDestroy before the editor area.
    std::unique_ptr<TShutDownWait> shutDown_;
    // The session commands and the hidden maintenance commands, bound to their actions.
    std::unique_ptr<TSessionCommands> sessionCommands_;
    std::unique_ptr<TMaintenanceCommands> maintenance_;
    win::HWND handle_ = nullptr;
    bool startupPosted_ = false;
    // The session has ended after a close that waited for it: the window closes without asking.
    bool sessionEndClose_ = false;
};
