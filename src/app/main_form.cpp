// TTarnwickFTPApp: construction, the window's messages, and what the session engine and the local
// pane's users ask of the window.
#include "app/main_form.h"

#include "app/bottom_tabs/bottom_tabs.h"
#include "app/commands/command_table.h"
#include "app/dialog_transfer_ui.h"
#include "app/editor_area/editor_area.h"
#include "app/local_pane/local_pane.h"
#include "app/pane_frame.h"
#include "app/remote_pane/remote_pane.h"
#include "app/shut_down_wait.h"
#include "app/site_tree/site_tree.h"
#include "app/status_bar_main.h"
#include "app/zip/zip_command.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/application.h"
#include "platform/ui/action_list.h"
#include "platform/ui/message_dialogs.h"
#include "platform/winsock/winsock.h"
#include "session/session_engine.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QProgressBar>
#include <QShowEvent>
#include <QStackedWidget>

TTarnwickFTPApp::TTarnwickFTPApp(TComponent* AOwner)
    : TComponent(AOwner),
      FtpClient_(std::make_unique<TFtpClient2>(nullptr))
{
    setObjectName(QStringLiteral("TarnwickFTPApp"));
    Name = objectName();
    handle_ = win::AllocateHWnd([this](win::TMessage& Message) { WndProc(Message); });
    CreateComponents();
    CreateActions();
    // The editor area's actions follow the window's and the bottom tabs' in the action lists (the
    // tool bars' customise dialog shows them in that order); the remaining commands follow them.
    editorArea_ = std::make_unique<TEditorArea>(*this, *tabMainPages, *commands_, *engine_, *ImageListSm, *SystemImagesSm,
                                                *this);
    tabMainPages->insertWidget(0, editorArea_->pnlEdit());
    CreateCommandActions();
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) { FocusChanged(Now); });
    CreateToolBars();
    CreateMenus();
    // Remote entries are dragged onto the local pane and the editor.
    localPane_->BindRemoteDrags(*remotePane_);
    remotePane_->AcceptListDrags(*editorArea_->pnlEdit(), [this] { editorArea_->HandlePaneDrop(true, QString()); });
    remotePane_->BindSiteTree(*popToolbarServers);
    remotePane_->BindZipCommand(*zipCommand_);
    bottomTabs_->BindSiteTree(remotePane_->SiteTree());
    engine_->BindClientEvents();
    shutDown_ = std::make_unique<TShutDownWait>(*engine_, *editorArea_, handle_);
    FormCreate();
}

TTarnwickFTPApp::~TTarnwickFTPApp()
{
    // The focus moves while the widgets go: nothing of the window may answer it then.
    QObject::disconnect(qApp, nullptr, this, nullptr);
    FormDestroy();
    win::DeallocateHWnd(handle_);
    // The panes draw with the window's image lists: they go before the owned components.
    remotePane_.reset();
    localPane_.reset();
    if (commands_)
        commands_->ReleaseImages();
    // Owned components may save themselves or fire events: free them before the window goes.
    DestroyComponents();
}

void TTarnwickFTPApp::WndProc(win::TMessage& Message)
{
    switch (Message.Msg) {
    case WM_STARTUP:
        WMStartup();
        break;
    case WM_CLOSE_AFTER_SESSION:
        // Both the session's end and the shut-down's wait may ask for it.
        if (sessionEndClose_)
            break;
        sessionEndClose_ = true;
        close();
        break;
    case WM_SOCKET_ERROR_BOX:
        switch (int(Message.WParam)) {
        case win::WSAECONNABORTED:
        case win::WSAECONNRESET:
            MessageDlg(QStringLiteral("The internet connection has been dropped. Please check your network connection."),
                       mtInformation, {mbOK});
            break;
        case win::WSAHOST_NOT_FOUND:
            MessageDlg(QStringLiteral("Please check your internet connection."), mtInformation, {mbOK});
            break;
        default:
            break;
        }
        break;
    default:
        break;
    }
}

QString TTarnwickFTPApp::ApplicationTitle()
{
    return Application ? Application->Title() : QString();
}

// ISessionWindow.

ITransferUI& TTarnwickFTPApp::TransferUI()
{
    static TDialogTransferUI dialogs;
    return dialogs;
}

void TTarnwickFTPApp::SetStatusText(const QString& Text, int Panel)
{
    StatusBarMain->SetPanelText(Panel, Text);
}

QString TTarnwickFTPApp::StatusText(int Panel) const
{
    return StatusBarMain->PanelText(Panel);
}

int TTarnwickFTPApp::FileItemCount(bool Remote)
{
    return Remote ? engine_->RemoteList().CountFileItems() : localPane_->FileItemCount();
}

void TTarnwickFTPApp::ClearHistory()
{
    bottomTabs_->ClearHistory();
}

void TTarnwickFTPApp::StopSearch()
{
    bottomTabs_->StopSearch();
}

void TTarnwickFTPApp::LogLineAdded(const QString& Line)
{
    bottomTabs_->LogLineAdded(Line);
}

void TTarnwickFTPApp::LogLinesRemoved(int Count)
{
    bottomTabs_->LogLinesRemoved(Count);
}

void TTarnwickFTPApp::CheckServerMenuItem(int Index)
{
    remotePane_->SiteTree().CheckServerMenuItem(Index);
}

void TTarnwickFTPApp::ExecuteAction(const QString& Name)
{
    commands_->Execute(Name);
}

bool TTarnwickFTPApp::SelectSiteNode(const QString& Name)
{
    return remotePane_->SiteTree().SelectSiteNode(Name);
}

void TTarnwickFTPApp::ShowOffline(const QString& SiteName)
{
    remotePane_->ShowOffline(SiteName);
    setWindowTitle(ApplicationTitle());
}

void TTarnwickFTPApp::ShowListingAnimation(bool Show)
{
    remotePane_->ShowListingAnimation(Show);
}

int TTarnwickFTPApp::RemoteItemCount()
{
    return engine_->RemoteList().Count();
}

void TTarnwickFTPApp::ShowConnected(const QString& WindowCaption, const QString& FrameCaption)
{
    // The application's display name follows the window's own title.
    setWindowTitle(WindowCaption);
    remotePane_->SetCaption(FrameCaption);
}

void TTarnwickFTPApp::AddHistoryFolder(const QString& Folder)
{
    bottomTabs_->AddHistoryFolder(Folder);
}

void TTarnwickFTPApp::ShowRetrievingListing()
{
    remotePane_->ShowRetrievingListing();
}

void TTarnwickFTPApp::RemoteListChanged()
{
    remotePane_->RemoteListChanged();
}

void TTarnwickFTPApp::ShowRemoteListSummary()
{
    remotePane_->lvRemoteSelectItem();
}

void TTarnwickFTPApp::SyncRemoteTree(const QString&)
{
    // The tree follows the session's current remote folder.
    remotePane_->SiteTree().SyncRemoteTree();
}

void TTarnwickFTPApp::RemoteFolderCreated(const QString& Name)
{
    remotePane_->SiteTree().RemoteFolderCreated(Name);
}

void TTarnwickFTPApp::RemoteItemRenamed(const QString& OldPath, const QString& NewPath)
{
    remotePane_->RemoteItemRenamed(OldPath, NewPath);
}

void TTarnwickFTPApp::RemoteFolderRemoved(const QString& Path)
{
    remotePane_->SiteTree().RemoteFolderRemoved(Path);
}

void TTarnwickFTPApp::OpenDownloadedFile(const QString& LocalName, const QString& RemoteName)
{
    editorArea_->OpenDownloadedFile(LocalName, RemoteName);
}

// IEditorHost: the remote list.

int TTarnwickFTPApp::RemoteFocusedRow() const
{
    return remotePane_->FocusedRow();
}

int TTarnwickFTPApp::RemoteSelCount() const
{
    return remotePane_->SelCount();
}

void TTarnwickFTPApp::SyncRemoteSelection()
{
    remotePane_->SyncSelectionToModel();
}

void TTarnwickFTPApp::SetRemoteFolderCombo(const QString& Folder)
{
    remotePane_->SetRemoteFolderCombo(Folder);
}

bool TTarnwickFTPApp::ListRemoteFolderFirst(const QString& Folder, std::function<void()> Then)
{
    return remotePane_->ListRemoteFolderFirst(Folder, std::move(Then));
}

// IEditorHost: the local pane.

QString TTarnwickFTPApp::CurrentFolder()
{
    return localPane_->CurrentFolder();
}

TPTShListData* TTarnwickFTPApp::LocalFocusedEntry() const
{
    return localPane_->FocusedEntry();
}

int TTarnwickFTPApp::LocalSelCount() const
{
    return localPane_->SelCount();
}

bool TTarnwickFTPApp::LocalDragRunning() const
{
    return localPane_->LocalDragRunning();
}
