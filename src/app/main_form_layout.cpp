// TTarnwickFTPApp: the window's components and their places.
#include "app/app_images.h"
#include "app/bottom_tabs/bottom_tabs.h"
#include "app/bottom_tabs/tab_set.h"
#include "app/commands/command_table.h"
#include "app/dialog_transfer_ui.h"
#include "app/layout_helpers.h"
#include "app/local_pane/local_pane.h"
#include "app/main_form.h"
#include "app/pane_frame.h"
#include "app/remote_pane/remote_pane.h"
#include "app/status_bar_main.h"
#include "app/toolbars/tool_bar.h"
#include "app/toolbars/toolbar_layout.h"
#include "app/toolbars/toolbar_menu.h"
#include "platform/graphics/image_list.h"
#include "platform/shellapi/system_image_list.h"
#include "session/session_engine.h"

#include <QMenu>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

void TTarnwickFTPApp::CreateComponents()
{
    ImageListSm = new TImageList(this);
    ImageListSm->Name = QStringLiteral("ImageListSm");
    FillAppImages(*ImageListSm);
    ImageListToolbar = new TImageList(this);
    ImageListToolbar->Name = QStringLiteral("ImageListToolbar");
    FillToolbarImages(*ImageListToolbar);

    tbMain = Named(new TToolBar(this), QStringLiteral("tbMain"));
    tbMain->setMovable(false);
    addToolBar(Qt::TopToolBarArea, tbMain);

    auto* client = new QWidget(this);
    QVBoxLayout* clientLayout = Column(client);
    setCentralWidget(client);

    SplitterVert = Named(new QSplitter(Qt::Vertical, client), QStringLiteral("SplitterVert"));
    SplitterVert->setChildrenCollapsible(false);
    clientLayout->addWidget(SplitterVert, 1);
    SplitterHrz = Named(new QSplitter(Qt::Horizontal, SplitterVert), QStringLiteral("SplitterHrz"));
    SplitterHrz->setChildrenCollapsible(false);
    SplitterVert->addWidget(SplitterHrz);
    // The status line the parts write to comes first; it sits below them.
    CreateStatusBar();
    CreatePanes();
    CreateBottomArea();
    clientLayout->addWidget(StatusBarMain);
    // The session tells the parts just built what happened.
    engine_->Listen({StatusBarMain, bottomTabs_.get(), remotePane_.get(), transferUI_.get()});
    SplitterVert->setStretchFactor(0, 1);
    SplitterVert->setStretchFactor(1, 0);
    // When the window's size changes the remote pane takes the difference; the local pane and the
    // bottom area keep theirs (within each pane, its list takes it).
    SplitterHrz->setStretchFactor(0, 0);
    SplitterHrz->setStretchFactor(1, 1);
    ConnectSplitters();
    // The window never gets so low that the panes lose their folder combos and lists.
    setMinimumHeight(MinimumFormHeight);
}

void TTarnwickFTPApp::CreatePanes()
{
    localPane_ = std::make_unique<TLocalPane>(*SplitterHrz, *ImageListSm, *StatusBarMain, *this);
    SplitterHrz->addWidget(localPane_->pnlMyComputer());
    // The session engine goes to the local pane's folders and shows its list in the remote pane;
    // its listeners are wired once the parts that implement them are built.
    transferUI_ = std::make_unique<TDialogTransferUI>();
    engine_ = std::make_unique<TSessionEngine>(*FtpClient_, TSessionListeners::Quiet(), *localPane_);

    // The system's small list draws the remote rows and the combo's folders.
    SystemImagesSm = new TImageList(this);
    SystemImagesSm->ShareImages = true;
    SystemImagesSm->SetHandle(win::SystemImageList(false));
    remotePane_ = std::make_unique<TRemotePane>(*SplitterHrz, *ImageListSm, *SystemImagesSm, *engine_, *localPane_,
                                                *StatusBarMain, *this);
    SplitterHrz->addWidget(remotePane_->pnlRemote());
}

void TTarnwickFTPApp::CreateBottomArea()
{
    // "Edit" over the editor's panel (the editor area puts it on the first page), "Info" over the
    // tab set with the log.
    tabMainPanel = Named(new QWidget(SplitterVert), QStringLiteral("tabMainPanel"));
    QVBoxLayout* layout = Column(tabMainPanel);
    tabMain = Named(new QTabBar(tabMainPanel), QStringLiteral("tabMain"));
    tabMain->addTab(QIcon(QPixmap::fromImage(ImageListSm->GetImage(AppImage::EditTab))), QStringLiteral("Edit"));
    tabMain->addTab(QIcon(QPixmap::fromImage(ImageListSm->GetImage(AppImage::InfoTab))), QStringLiteral("Info"));
    tabMain->setShape(QTabBar::RoundedSouth);
    tabMainPages = new QStackedWidget(tabMainPanel);
    // The editor area inserts its page at index 0 once it is made.
    bottomTabs_ = std::make_unique<TBottomTabs>(*tabMainPages, *tabMain, *ImageListSm, *SystemImagesSm, *engine_,
                                                *localPane_, *StatusBarMain, *this);
    tabMainPages->addWidget(bottomTabs_->TabSet());
    layout->addWidget(tabMainPages, 1);
    layout->addWidget(tabMain);
    SplitterVert->addWidget(tabMainPanel);
    connect(tabMain, &QTabBar::currentChanged, this, [this](int Tab) { tabMainChange(Tab); });

    popToolbarServers = Named(new QMenu(this), QStringLiteral("popToolbarServers"));
}

void TTarnwickFTPApp::CreateToolBars()
{
    const struct {
        TToolBar* Bar;
        int Tag;
        TActionList* Actions;
        TImageList* Images;
    } bars[] = {{tbMain, -1, &Commands().Toolbar(), ImageListToolbar},
                {localPane_->tbMyComputer(), 0, &Commands().ToolbarMyComputer(), ImageListSm},
                {remotePane_->tbRemote(), 1, &Commands().ToolbarRemote(), ImageListSm}};
    ToolbarMenu = new TToolbarMenu(this);
    // A pane's folder box moves with the combo below the pane's tool bar.
    ToolbarMenu->OnLayoutChanged = [this](TToolBar& ToolBar) { LayoutDirResultBox(ToolBar.Tag == 1); };
    for (const auto& bar : bars) {
        bar.Bar->Tag = bar.Tag;
        bar.Bar->ActionList = bar.Actions;
        bar.Bar->Images = bar.Images;
        ToolbarMenu->Attach(*bar.Bar);
    }
    // The main tool bar's buttons are square around its larger pictures.
    tbMain->SetButtonWidth(MainButtonHeight);
}

void TTarnwickFTPApp::CreateStatusBar()
{
    StatusBarMain = new TStatusBarMain(centralWidget());
    StatusBarMain->OnDrawPanel = [this](QPainter& Painter, int Panel, const QRect& Rect) {
        StatusBarMainDrawPanel(Painter, Panel, Rect);
    };
    StatusBarMain->OnMouseMove = [this](const QPoint& Pos) { StatusBarMainMouseMove(Pos); };
}

void TTarnwickFTPApp::ConnectSplitters()
{
    // Both trees keep one height: moving either splitter moves the other.
    const auto follow = [](QSplitter* From, QSplitter* To) {
        connect(From, &QSplitter::splitterMoved, To, [From, To] {
            if (To->isVisible() && To->sizes() != From->sizes())
                To->setSizes(From->sizes());
        });
    };
    follow(localPane_->SplitterMyComputer(), remotePane_->SplitterRemoteView());
    follow(remotePane_->SplitterRemoteView(), localPane_->SplitterMyComputer());
}
