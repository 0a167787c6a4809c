// TTarnwickFTPApp: creation, the settings applied at start, the start-up work, and the way out
// (close query, close, destruction) with what is saved.
#include "app/app_images.h"
#include "app/bottom_tabs/bottom_tabs.h"
#include "app/bottom_tabs/tab_set.h"
#include "app/commands/command_table.h"
#include "app/editor_area/editor_area.h"
#include "app/local_pane/local_pane.h"
#include "app/dir_result_box.h"
#include "app/main_form.h"
#include "app/remote_pane/remote_pane.h"
#include "app/remote_pane/transfer_mode_button.h"
#include "app/settings_migration.h"
#include "app/shut_down_wait.h"
#include "app/site_tree/site_tree.h"
#include "app/toolbars/tool_bar.h"
#include "app/toolbars/toolbar_layout.h"
#include "dialogs/close_app_dlg.h"
#include "dialogs/list_box_hrz.h"
#include "dialogs/product_title.h"
#include "ftp/client/ftp_client2.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/application.h"
#include "platform/rtl/exception.h"
#include "platform/rtl/string_list.h"
#include "platform/shellapi/file_info.h"
#include "platform/menus/action_list.h"
#include "platform/ui/screen.h"
#include "routines/desktop/shell_routines.h"
#include "session/session_engine.h"
#include "settings/app_settings.h"
#include "settings/previous_version_import.h"
#include "settings/upload_profiles.h"
#include "shell/pt_tree_view.h"
#include "shell/shell_list.h"
#include "shell/shell_tree.h"
#include "shell/system_icons.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QSplitter>
#include <QTabBar>
#include <QTabWidget>
#include <QTimer>
#include <numeric>

namespace {

// The extensions the automatic transfer mode sends as ASCII, when none are stored (".sql" twice,
// as the list always had it).
const char* const DefaultExtensions[] = {
    ".txt", ".htm",  ".html", ".cfml", ".cfm", ".php",  ".css", ".cgi", ".pl",  ".asp", ".shtm", ".pm",
    ".diz", ".js",   ".log",  ".phtml", ".shtml", ".sql", ".wml", ".xml", ".php3", ".asc", ".pas", ".dpr",
    ".inc", ".cpp",  ".obj",  ".vbs",  ".vbp", ".frm",  ".bas", ".java", ".sql", ".tmp",
};

const char* const DefaultEditFileFilters[] = {
    ("Web Documents=*.htm;*.html;*.css;*.cgi;*.pl;*.asp;*.phtml;*.shtml;*.shtm;*.wml;*.cfm;*.cfml;*.php;*.php3;*.pm;"
     "*.xml[html]"),
    "Text Documents=*.txt;*.diz;*.log;*.asc;*.reg[txt]",
    "Object Pascal Documents=*.pas;*.dpr;*.inc[pas]",
    "ANSI C Documents=*.cpp;*.obj[cpp]",
    "Visual Basic Documents=*.vbs;*.vbp;*.frm;*.bas[vbs]",
    "Java Documents=*.java;*.js[js]",
    "PL/SQL Documents=*.sql[sql]",
};

} // namespace

void TTarnwickFTPApp::FormCreate()
{
    if (Screen().Fonts().contains(QStringLiteral("Tahoma")))
        setFont(QFont(QStringLiteral("Tahoma")));
    setWindowTitle(ProductTitle());
    move(20, 20);
    // Copies of the system's folder pictures, closed and open, for the remote tree.
    const QString marker = QStringLiteral("xxKelxx");
    TRemotePane& remote = *remotePane_;
    remote.SystemFolderClosed = GetFileIconIndex(marker, win::FILE_ATTRIBUTE_DIRECTORY, 0);
    remote.SystemFolderOpen = GetFileIconIndex(marker, win::FILE_ATTRIBUTE_DIRECTORY, 1);
    // Drawn when the site tree first shows a folder, not while the window is being made.
    FolderImageClosed = ImageListSm->Count();
    FolderImageOpen = FolderImageClosed + 1;
    ImageListSm->AddPictures(2, [this, closed = remote.SystemFolderClosed, open = remote.SystemFolderOpen](int Index) {
        return SystemImagesSm->GetImage(Index == 0 ? closed : open);
    });
    remote.SiteTree().ClosedFolderImage = FolderImageClosed;
    bottomTabs_->FolderImageClosed = FolderImageClosed;
    remote.SiteTree().OpenFolderImage = FolderImageOpen;
    Commands().Action(QStringLiteral("actToolbarConnect"))->HelpContext = static_cast<QObject*>(popToolbarServers);
    LoadAppSettings();
    editorArea_->ShowEditor(false);
    engine_->LogWinsockVersion();
    engine_->AddLogLine(
(Application ? Application->Title() : QString()) + QStringLiteral(".0.0"));
}

void TTarnwickFTPApp::LoadAppSettings()
{
    if (TSettingsMigration().Run())
        AppSettings()->Load();
    TFtpAppSettings& settings = *AppSettings();

    TStrings& extensions = *settings.Extensions();
    if (extensions.Count() > 0) {
        for (const char* added : {".shtm", ".pm"})
            if (extensions.IndexOf(QString::fromLatin1(added)) < 0)
                extensions.Add(QString::fromLatin1(added));
    } else {
        for (const char* extension : DefaultExtensions)
            extensions.Add(QString::fromLatin1(extension));
    }
    if (settings.EditFileFilters()->Count() == 0)
        for (const char* filter : DefaultEditFileFilters)
            settings.EditFileFilters()->Add(QString::fromLatin1(filter));
    editorArea_->ApplyEditFileFilters();
    editorArea_->FillParserList();
    editorArea_->LoadStoredParserSettings();
    if (settings.EmailAddress.isEmpty())
        settings.EmailAddress = DefaultAnonymousPassword;

    ApplyWindowBounds();
    if (settings.SplitViewMyComputerPos == 0)
        ApplyFirstRunDefaults();

    ApplySplitterPositions();
    if (settings.LogFileName().isEmpty())
        settings.SetLogFileName(QStringLiteral("TarnwickFTP.log"));

    Commands().Action(QStringLiteral("actViewMyComputer"))->setVisible(settings.ViewMyComputerMni);
    ViewMyComputer(settings.ViewMyComputer || !settings.ViewMyComputerMni);
    Commands().Action(QStringLiteral("actViewTrees"))->setVisible(settings.ViewTreesMni);
    Commands().Action(QStringLiteral("actEditPrintPreview"))->setVisible(settings.PrintPreviewEnabled);
    ViewTrees(settings.ViewTreesMni && settings.ViewTrees);

    remotePane_->LoadSettings(settings);
    localPane_->LoadSettings(settings);
    localPane_->GoToFolder(DesktopOrHomeFolder());
    TTabSet* tabSet = BottomTabs().TabSet();
    tabSet->setCurrentIndex(std::clamp(settings.SelectedInfoTab, 0, tabSet->count() - 1));
    tabMain->setCurrentIndex(std::clamp(settings.SelectedMainTab, 0, 1));
    tabMainChange(tabMain->currentIndex());
    // After the tabs, so that a shown log is not covered by the editor's tab.
    Commands().Execute(settings.ViewLog ? QStringLiteral("actViewLog") : QStringLiteral("actViewEditWindow"));
    remotePane_->TransferMode().ShowTransferMode();
    for (TToolBar* bar : {tbMain, localPane_->tbMyComputer(), remotePane_->tbRemote()})
        LoadToolBarOrDefaults(*bar);
    localPane_->DirResultBox().Show();
    remotePane_->DirResultBox().Show();
    editorArea_->LoadCodeTemplates();
}

void TTarnwickFTPApp::ApplySplitterPositions()
{
    // Each splitter gives its first (last for the bottom area) part the stored size and the other
    // part the rest.
    TFtpAppSettings& settings = *AppSettings();
    // Without a stored split (the first start) the panes share the width, and the bottom area
    // with the editor gets half the height, once the window has its size.
    if (settings.SplitHrzPos < 1 && SplitterHrz->isVisible())
        settings.SplitHrzPos = SplitterHrz->width() / 2;
    if (settings.SplitVertPos < 1 && SplitterVert->isVisible())
        settings.SplitVertPos = SplitterVert->height() / 2;
    const auto place = [](QSplitter* Splitter, int First, bool FirstFixed) {
        const QList<int> sizes = Splitter->sizes();
        const int total = std::max(1, std::accumulate(sizes.begin(), sizes.end(), 0));
        const int fixed = std::clamp(First, 1, std::max(1, total - 1));
        Splitter->setSizes(FirstFixed ? QList<int>{fixed, total - fixed} : QList<int>{total - fixed, fixed});
    };
    place(localPane_->SplitterMyComputer(), settings.SplitViewMyComputerPos, true);
    place(remotePane_->SplitterRemoteView(), settings.SplitViewRemotePos, true);
    place(SplitterVert, settings.SplitVertPos, false);
    place(SplitterHrz, settings.SplitHrzPos, true);
}

void TTarnwickFTPApp::ApplyWindowBounds()
{
    TFtpAppSettings& settings = *AppSettings();
    const QRect work = Screen().WorkAreaRect();
    // Stored numbers far beyond any screen (a damaged setting) count as none, as do bounds that
    // lie on no screen.
    constexpr int Far = 1 << 20;
    const auto within = [](int Value, int Low, int High) { return Value >= Low && Value <= High; };
    const bool plausible = within(settings.Left(), -Far, Far) && within(settings.Top(), -Far, Far) &&
                           within(settings.Width(), 1, Far) && within(settings.Height(), 1, Far);
    const QRect stored = plausible ? QRect(settings.Left(), settings.Top(), settings.Width(), settings.Height()) : QRect();
    if (!plausible || !QGuiApplication::screenAt(stored.center())) {
        const QSize size = plausible ? stored.size() : QSize(900, 640);
        resize(size);
        move(work.left() + (work.width() - size.width()) / 2, work.top() + (work.height() - size.height()) / 2);
        if (work.width() < size.width())
            setWindowState(Qt::WindowMaximized);
    } else {
        // The stored place is the framed window's top left corner, where move() puts it, and the
        // stored size the window's inside, which resize() sets: the window comes back as it was
        // whatever frame the window manager draws around it.
        move(stored.topLeft());
        resize(stored.size());
    }
    if (settings.WindowState == 2)
        setWindowState(Qt::WindowMaximized);
}

void TTarnwickFTPApp::ApplyFirstRunDefaults()
{
    TFtpAppSettings& settings = *AppSettings();
    settings.ConnectAtStart = false;
    settings.SplitViewMyComputerPos = 100;
    settings.SplitViewRemotePos = 100;
    // The panes' and the bottom area's splits are made once the window is laid out
    // (ApplySplitterPositions).
    settings.SplitHrzPos = 0;
    settings.SplitVertPos = 0;
    settings.ViewLog = true;
    settings.ViewMyComputer = true;
    settings.LvMyComputerViewStyle = 3;
    settings.LvMyComputerHeaderSortDirection = 1;
    settings.LvMyComputerHeaderSortColumn = 0;
    settings.LvRemoteViewStyle = 3;
    settings.LvRemoteHeaderSortDirection = 1;
    settings.LvRemoteHeaderSortColumn = 0;
    settings.OverwritePrompt = true;
    settings.SelectedInfoTab = 0;
    settings.SelectedMainTab = 0;
    settings.KeepConnectionInterval = 120;
    settings.TransferMode = 2;
    settings.PlaySounds = true;
    settings.SoundBitField = 31;
    settings.SoundConnect = QStringLiteral("connect.wav");
    settings.SoundCompleted = QStringLiteral("complete.wav");
    settings.SoundError = QStringLiteral("error.wav");
    settings.SoundGet = QStringLiteral("blip.wav");
    settings.SoundPut = QStringLiteral("blip.wav");
    settings.ZipSaveFolder = DesktopOrHomeFolder();
}

void TTarnwickFTPApp::WMStartup()
{
    editorArea_->Documents().OfferKeptEdits();
    // Before the site tree is built: imported profiles show in it and keep the wizard away.
    ImportPreviousVersionServers();
    remotePane_->SiteTree().BuildSiteTree();
    if (UploadProfiles()->Profiles()->Count() == 0)
        Commands().Execute(QStringLiteral("actHelpAccWizard"));
    else if (AppSettings()->ConnectAtStart)
        Commands().Execute(QStringLiteral("actToolbarConnect"));
}

void TTarnwickFTPApp::showEvent(QShowEvent* Event)
{
    QMainWindow::showEvent(Event);
    // The start-up work runs once the window is first shown; the splitters take their stored
    // positions again once the window has its size.
    if (!startupPosted_) {
        startupPosted_ = true;
        QTimer::singleShot(0, this, [this] { ApplySplitterPositions(); });
        win::PostMessage(handle_, WM_STARTUP, 0, 0);
    }
}

bool TTarnwickFTPApp::FormCloseQuery()
{
    if (sessionEndClose_)
        return true;
    // A shut-down that completes the current task is under way already.
    if (shutDown_->Waiting() || !editorArea_->Documents().CloseAllDocuments())
        return false;
    if (!engine_->Client().Connected())
        return true;
    // A Return keeps a running request (a document's upload among them) going.
    switch (ShowCloseAppDlg(!IsConnected() || editorArea_->Documents().CloseWaits())) {
    case 1:
        // The running request ends first; the end of the session then closes the window.
        shutDown_->Start();
        return false;
    case 2:
        // The task ends at once, as chosen; the edits whose save did not complete are kept for
        // the next start. Where they cannot be kept (the user is told), the program goes on.
        if (!editorArea_->Documents().KeepUnsavedEdits()) {
            editorArea_->Documents().CancelWaitingClose();
            return false;
        }
        engine_->Abort();
        return true;
    default:
        editorArea_->Documents().CancelWaitingClose();
        return false;
    }
}

void TTarnwickFTPApp::WaitingCloseEnded()
{
    shutDown_->Continue();
}

void TTarnwickFTPApp::closeEvent(QCloseEvent* Event)
{
    // A failure on the way out is reported, and the window stays open.
    bool close = false;
    AtBoundary([&] { close = FormCloseQuery(); });
    if (!close) {
        Event->ignore();
        return;
    }
    // FormClose: the code templates go to their file when they changed.
    editorArea_->SaveCodeTemplates();
    Event->accept();
}

void TTarnwickFTPApp::FormDestroy()
{
    shutDown_.reset();
    engine_->Listing().ClearListingCache();
    // The documents are freed and the parsers' settings saved as the editor area goes.
    editorArea_.reset();
    TFtpAppSettings& settings = *AppSettings();
    // The framed window's top left corner and the size of its inside, as ApplyWindowBounds puts
    // them back; a maximised window keeps those it has when restored.
    const QRect normal = isMaximized() || isMinimized() ? normalGeometry() : geometry();
    const QPoint corner = normal.topLeft() + (frameGeometry().topLeft() - geometry().topLeft());
    settings.SetBounds(corner.x(), corner.y(), normal.width(), normal.height());
    // Hidden trees keep the heights they had when shown.
    if (!localPane_->tvMyComputer()->isHidden())
        settings.SplitViewMyComputerPos = std::max(1, localPane_->SplitterMyComputer()->sizes().value(0));
    if (!remotePane_->tvRemote()->isHidden())
        settings.SplitViewRemotePos = std::max(1, remotePane_->SplitterRemoteView()->sizes().value(0));
    settings.SplitVertPos = tabMainPanel->height();
    const QWidget* local = localPane_->pnlMyComputer();
    if (!local->isHidden())
        settings.SplitHrzPos = local->width();
    settings.ViewLog = !tabMainPanel->isHidden();
    remotePane_->SaveSettings(settings);
    localPane_->SaveSettings(settings);
    settings.SelectedInfoTab = BottomTabs().TabSet()->currentIndex();
    settings.SelectedMainTab = tabMain->currentIndex();
    settings.ViewTrees = Commands().Action(QStringLiteral("actViewTrees"))->isChecked();
    settings.ViewMyComputer = !local->isHidden();
    settings.WindowState = isMaximized() ? 2 : 0;
    settings.Save();
    for (const TToolBar* bar : {tbMain, localPane_->tbMyComputer(), remotePane_->tbRemote()})
        SaveToolBarLayout(*bar, ToolbarKey(bar->Tag));
}
