// TTarnwickFTPApp: the window's components and their places.
#include "app/app_images.h"
#include "app/bottom_tabs/bottom_tabs.h"
#include "app/bottom_tabs/tab_set.h"
#include "app/commands/command_table.h"
#include "app/local_pane/local_pane.h"
#include "app/main_form.h"
#include "app/pane_frame.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/status_bar_main.h"
#include "app/toolbars/tool_bar.h"
#include "app/toolbars/toolbar_layout.h"
#include "app/toolbars/toolbar_menu.h"
#include "app/view_style_menu.h"
#include "platform/graphics/image_list.h"
#include "platform/shellapi/system_image_list.h"
#include "session/session_engine.h"
#include "shell/image_combo.h"
#include "shell/pt_tree_view.h"

#include <QMenu>
#include <QProgressBar>
#include <QSplitter>
#include <QStackedWidget>
#include <QTabBar>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

template <class T> T* Named(T* Widget, const QString& Name)
{
    Widget->setObjectName(Name);
    return Widget;
}

QVBoxLayout* Column(QWidget* Parent)
{
    auto* layout = new QVBoxLayout(Parent);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    return layout;
}

} // namespace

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
    CreatePanes();
    CreateBottomArea();
    CreateStatusBar();
    clientLayout->addWidget(StatusBarMain);
    SplitterVert->setStretchFactor(0, 1);
    SplitterVert->setStretchFactor(1, 0);
    // When the window's size changes the lists take the difference; the trees, the local pane and
    // the bottom area keep theirs.
    for (QSplitter* splitter : {SplitterHrz, SplitterRemoteView}) {
        splitter->setStretchFactor(0, 0);
        splitter->setStretchFactor(1, 1);
    }
    ConnectSplitters();
}

void TTarnwickFTPApp::CreatePanes()
{
    localPane_ = std::make_unique<TLocalPane>(*SplitterHrz, *ImageListSm, *this);
    SplitterHrz->addWidget(localPane_->pnlMyComputer());
    // The session engine goes to the local pane's folders and shows its list in the remote pane.
    engine_ = std::make_unique<TSessionEngine>(*FtpClient_, *this, *localPane_);

    // The remote pane, alike.
    pnlRemote = Named(new QWidget(SplitterHrz), QStringLiteral("pnlRemote"));
    QVBoxLayout* remote = Column(pnlRemote);
    fraRemoteSite = new TPaneFrame(QStringLiteral("fraRemoteSite"), *ImageListSm, pnlRemote);
    fraRemoteSite->SetCaption(QStringLiteral("Offline"));
    tbRemote = Named(new TToolBar(pnlRemote), QStringLiteral("tbRemote"));
    cbRemoteFolders = Named(new TPTImageCombo(pnlRemote), QStringLiteral("cbRemoteFolders"));
    pnlRemoteView = Named(new QWidget(pnlRemote), QStringLiteral("pnlRemoteView"));
    QVBoxLayout* view = Column(pnlRemoteView);
    SplitterRemoteView = Named(new QSplitter(Qt::Vertical, pnlRemoteView), QStringLiteral("SplitterRemoteView"));
    tvRemote = Named(new TPTTreeView(SplitterRemoteView), QStringLiteral("tvRemote"));
    tvRemote->Name = tvRemote->objectName();
    tvRemote->SetImages(ImageListSm);
    lvRemote = new TRemoteListView(engine_->RemoteList, *ImageListSm, SplitterRemoteView);
    view->addWidget(SplitterRemoteView);
    for (QWidget* part : std::initializer_list<QWidget*>{fraRemoteSite, tbRemote, cbRemoteFolders})
        remote->addWidget(part);
    remote->addWidget(pnlRemoteView, 1);
    SplitterHrz->addWidget(pnlRemote);

    // The system's small list draws the remote rows and the combo's folders.
    auto* systemSmall = SystemImagesSm = new TImageList(this);
    systemSmall->ShareImages = true;
    systemSmall->SetHandle(win::SystemImageList(false));
    auto* systemLarge = new TImageList(32, 32, this);
    systemLarge->ShareImages = true;
    systemLarge->SetHandle(win::SystemImageList(true));
    lvRemote->SetSmallImages(systemSmall);
    lvRemote->SetLargeImages(systemLarge);
    cbRemoteFolders->SetImageList(systemSmall);

    // The listing animation: a busy bar over the remote list.
    aviSearch = Named(new QProgressBar(pnlRemoteView), QStringLiteral("aviSearch"));
    aviSearch->setRange(0, 0);
    aviSearch->setTextVisible(false);
    aviSearch->setFixedSize(120, 14);
    aviSearch->hide();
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
                                                *FtpClient_, *localPane_, *this);
    tabMainPages->addWidget(bottomTabs_->TabSet());
    layout->addWidget(tabMainPages, 1);
    layout->addWidget(tabMain);
    SplitterVert->addWidget(tabMainPanel);
    connect(tabMain, &QTabBar::currentChanged, this, [this](int Tab) { tabMainChange(Tab); });

    popToolbarServers = Named(new QMenu(this), QStringLiteral("popToolbarServers"));
    popTypeSet = Named(new QMenu(this), QStringLiteral("popTypeSet"));
    popRemoteViewStyle =
        NewViewStyleMenu(this, QStringLiteral("popRemoteViewStyle"), 1, [this](int Style) { SetRemoteViewStyle(Style); });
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
                {tbRemote, 1, &Commands().ToolbarRemote(), ImageListSm}};
    ToolbarMenu = new TToolbarMenu(this);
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
    follow(localPane_->SplitterMyComputer(), SplitterRemoteView);
    follow(SplitterRemoteView, localPane_->SplitterMyComputer());
}
