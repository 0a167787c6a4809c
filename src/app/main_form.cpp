// TTarnwickFTPApp: construction, the window's messages, and what the session engine and the local
// pane's users ask of the window.
#include "app/main_form.h"

#include "app/bottom_tabs/bottom_tabs.h"
#include "app/commands/command_table.h"
#include "app/dialog_transfer_ui.h"
#include "app/editor_area/editor_area.h"
#include "app/local_pane/local_pane.h"
#include "app/maintenance_commands.h"
#include "app/pane_frame.h"
#include "app/remote_pane/remote_drags.h"
#include "app/remote_pane/remote_pane.h"
#include "app/session_commands.h"
#include "app/shut_down_wait.h"
#include "app/site_tree/site_tree.h"
#include "app/status_bar_main.h"
#include "app/zip/zip_command.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/application.h"
#include "platform/menus/action_list.h"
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
                                                *remotePane_, *localPane_, *StatusBarMain, *this);
    tabMainPages->insertWidget(0, editorArea_->pnlEdit());
    CreateCommandActions();
    sessionCommands_ = std::make_unique<TSessionCommands>(*commands_, *engine_, *remotePane_, *localPane_, *editorArea_,
                                                          *StatusBarMain, *this);
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* Now) { FocusChanged(Now); });
    CreateToolBars();
    CreateMenus();
    // Remote entries are dragged onto the local pane and the editor.
    localPane_->BindRemoteDrags(remotePane_->Drags());
    remotePane_->Drags().AcceptListDrags(*editorArea_->pnlEdit(), [this] { editorArea_->HandlePaneDrop(true, QString()); });
    remotePane_->BindSiteTree(*popToolbarServers, *zipCommand_);
    bottomTabs_->BindSiteTree(remotePane_->SiteTree());
    engine_->Events().Bind();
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
    default:
        break;
    }
}
