// The whole program on an X server with openbox, driven as a person drives it: started as the
// program's main starts it, on a registry of its own whose server profile connects at start to
// pyftpdlib on loopback. Its real dialogs are answered with keys typed on the X server, its tool
// bar's buttons clicked with the pointer, the transfer window closed with Alt+F4, a file dragged
// onto the remote list from another program, a server page edited in a tab, typed into and saved
// with Ctrl+S, a local folder deleted with the Delete key in the local tree, the Commands and
// File menus opened with Alt+C and Alt+F, a remote and a local row renamed with F2, the
// properties three dialogs give the window manager (read with xprop), four starts and closes
// that keep the window's size, a thousand files downloaded and their folder deleted, a page cut
// short in ASCII mode that is never opened, a throttled upload whose transfer window follows what
// reached the server, and an upload the server stops reading, which ends at the configured time-out.
#include "support/child_test_run.h"
#include "support/file_size_limit.h"
#include "support/ftp_server_fixture.h"
#include "support/pump.h"
#include "support/registry_scope.h"
#include "support/scripted_prompts.h"
#include "support/server_process.h"
#include "support/server_required.h"
#include "support/temp_tree.h"
#include "support/x11_session.h"

#include "app/commands/command_table.h"
#include "app/editor_area/editor_area.h"
#include "app/editor_area/editor_tab_set.h"
#include "app/local_pane/local_pane.h"
#include "app/remote_pane/remote_pane.h"
#include "app/main_form.h"
#include "app/status_bar_main.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/toolbars/tool_bar.h"
#include "dialogs/basic_progress_frm.h"
#include "dialogs/ed_repl_frm.h"
#include "dialogs/ftp_progress_dlg.h"
#include "dialogs/product_title.h"
#include "editor/document/memo_strings.h"
#include "editor/file_object.h"
#include "editor/syntax_memo.h"
#include "ftp/client/ftp_client2.h"
#include "platform/messages/messages.h"
#include "platform/rtl/application.h"
#include "platform/registry/hive_file.h"
#include "platform/registry/hive_store.h"
#include "platform/menus/action_list.h"
#include "platform/widgets/label.h"
#include "platform/widgets/list_view.h"
#include "platform/widgets/prompt_service.h"
#include "platform/system/program_folder.h"
#include "routines/file_routines.h"
#include "routines/password_scrambling.h"
#include "routines/registry_helpers.h"
#include "session/session_engine.h"
#include "session/session_log.h"
#include "settings/app_settings.h"
#include "settings/global_objects.h"
#include "settings/upload_profiles.h"
#include "shell/shell_list.h"
#include "shell/shell_list_data.h"
#include "shell/shell_tree.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTimer>
#include <clocale>
#include <cstdlib>
#include <deque>
#include <memory>
#include <set>

namespace {

// Every file below Root by its relative path, with its bytes; folders as their path + "/".
QMap<QString, QByteArray> Contents(const QString& Root)
{
    QMap<QString, QByteArray> entries;
    QDirIterator it(Root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QString relative = QDir(Root).relativeFilePath(path);
        if (it.fileInfo().isDir()) {
            entries.insert(relative + '/', {});
        } else {
            QFile file(path);
            entries.insert(relative, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>"));
        }
    }
    return entries;
}

constexpr const char* OnX11Why =
    "the test binary on X11 (QT_QPA_PLATFORM=xcb under xvfb-run, as ctest's app_x11 runs it)";

bool OnX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

QByteArray ReadFileOrMissing(const QString& Path)
{
    QFile file(Path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// Answers the program's modal windows with keys typed on the X server, as a person would: each
// step waits until a modal window of its title is the active window, then types its keys there.
// The next step waits for that window to close.
class TKeyAnswers : public QObject {
public:
    explicit TKeyAnswers(X11Session& Session) : session_(Session)
    {
        connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
        timer_.start(10);
    }
    // Once the window titled Title is the active one, Look (when given) looks at it, then Keys are
    // typed there.
    TKeyAnswers& Then(const QString& Title, const QStringList& Keys, std::function<void(QDialog&)> Look = {})
    {
        steps_.push_back({Title, Keys, std::move(Look)});
        return *this;
    }
    // Every step answered and its window closed.
    bool Done() const { return steps_.empty() && (!answered_ || !answered_->isVisible()); }
    // What the answered windows said, in order, and the windows shown now.
    QStringList Said;
    std::string Report() const
    {
        QStringList shown;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible())
                shown += QStringLiteral("%1 \"%2\"%3%4").arg(QString::fromLatin1(window->metaObject()->className()),
                                                              window->windowTitle(),
                                                              window->isActiveWindow() ? " active" : "",
                                                              window == QApplication::activeModalWidget() ? " modal" : "");
        return (Said + QStringList{"shown: " + shown.join(", ")}).join('\n').toStdString();
    }

private:
    struct TStep {
        QString Title;
        QStringList Keys;
        std::function<void(QDialog&)> Look;
    };

    void Poll()
    {
        if (answered_ && answered_->isVisible())
            return;
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        // A window no step waits for fails the test and is closed, so that nothing waits on it.
        if (dialog && (steps_.empty() || dialog->windowTitle() != steps_.front().Title)) {
            if (!unexpected_.isValid())
                unexpected_.start();
            if (unexpected_.elapsed() > 5000) {
                ADD_FAILURE() << "a window no step waits for: " << Describe(*dialog).toStdString();
                Said += "(closed) " + Describe(*dialog);
                dialog->reject();
                unexpected_.invalidate();
            }
            return;
        }
        unexpected_.invalidate();
        if (!dialog || !dialog->isActiveWindow())
            return;
        answered_ = dialog;
        Said += Describe(*dialog);
        const TStep step = steps_.front();
        steps_.pop_front();
        if (step.Look)
            step.Look(*dialog);
        const QStringList keys = step.Keys;
        if (!session_.Xdotool(QStringList{"key", "--clearmodifiers"} + keys))
            ADD_FAILURE() << session_.Error().toStdString();
    }

    X11Session& session_;
    QTimer timer_;
    std::deque<TStep> steps_;
    QPointer<QDialog> answered_;
    QElapsedTimer unexpected_;
};

// The properties of Window by which the window manager frames it, as xprop prints them.
QString WindowManagerProperties(const QWidget& Window)
{
    QProcess xprop;
    xprop.start(QStringLiteral("/usr/bin/xprop"),
                {"-id", QString::number(Window.winId()), "_NET_WM_WINDOW_TYPE", "WM_TRANSIENT_FOR", "_NET_WM_STATE",
                 "_NET_WM_ALLOWED_ACTIONS", "_MOTIF_WM_HINTS"});
    if (!xprop.waitForFinished(10000))
        return QStringLiteral("xprop did not end");
    return QString::fromLocal8Bit(xprop.readAllStandardOutput() + xprop.readAllStandardError());
}

// Checks what the window manager was told of Dialog and what it allows: a modal dialog, the transient
// of Main (which a minimize then takes down with it), that can be neither resized nor maximized,
// and whose Motif hints ask for no minimize or maximize box.
void ExpectDialogOf(const QWidget& Main, const QDialog& Dialog)
{
    const QString properties = WindowManagerProperties(Dialog);
    SCOPED_TRACE(Dialog.windowTitle().toStdString() + ":\n" + properties.toStdString());
    EXPECT_TRUE(properties.contains(QRegularExpression("_NET_WM_WINDOW_TYPE\\(ATOM\\) = _NET_WM_WINDOW_TYPE_DIALOG\\b")));
    EXPECT_TRUE(properties.contains(QStringLiteral("WM_TRANSIENT_FOR(WINDOW): window id # 0x%1\n").arg(Main.winId(), 0, 16)));
    EXPECT_TRUE(properties.contains("_NET_WM_STATE_MODAL"));
    const QRegularExpressionMatch allowed = QRegularExpression("_NET_WM_ALLOWED_ACTIONS\\(ATOM\\) = (.*)").match(properties);
    ASSERT_TRUE(allowed.hasMatch());
    EXPECT_TRUE(allowed.captured(1).contains("_NET_WM_ACTION_CLOSE"));
    EXPECT_FALSE(allowed.captured(1).contains("MAXIMIZE"));
    EXPECT_FALSE(allowed.captured(1).contains("_NET_WM_ACTION_RESIZE"));
    // flags, functions, decorations: no minimize (functions 0x8, decorations 0x20) nor maximize
    // (0x10, 0x40).
    const QRegularExpressionMatch motif =
        QRegularExpression("_MOTIF_WM_HINTS\\(_MOTIF_WM_HINTS\\) = 0x([0-9a-f]+), 0x([0-9a-f]+), 0x([0-9a-f]+)").match(properties);
    ASSERT_TRUE(motif.hasMatch());
    EXPECT_EQ(motif.captured(2).toInt(nullptr, 16) & 0x18, 0);
    EXPECT_EQ(motif.captured(3).toInt(nullptr, 16) & 0x60, 0);
}

// A file of Size bytes that takes no room on the disk (its bytes are a hole).
void WriteSparseFile(const QString& Path, qint64 Size)
{
    WriteTestFile(Path, {});
    QFile file(Path);
    ASSERT_TRUE(file.resize(Size)) << Path.toStdString();
}

// The text List shows in the column headed Header, on the row whose caption is Caption.
QString ShownCell(TListView& List, const QString& Caption, const QString& Header)
{
    const QAbstractItemModel& model = *List.View()->model();
    for (int column = 0; column < model.columnCount(); ++column) {
        if (model.headerData(column, Qt::Horizontal).toString() != Header)
            continue;
        for (int row = 0; row < model.rowCount(); ++row)
            if (model.index(row, 0).data().toString() == Caption)
                return model.index(row, column).data().toString();
    }
    return QStringLiteral("<no row \"%1\" with a column \"%2\">").arg(Caption, Header);
}

} // namespace

class X11WholeProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Keys typed on the X server reach only windows shown there: a test binary on another
        // platform (run by hand without QT_QPA_PLATFORM=xcb) would wait on its first dialog forever.
        if (!OnX11())
            return;
        session_ = X11Session::Instance();
        server_ = PyFtpServer::Instance();
        if (!session_ || !server_)
            return;
        account_ = server_->AddUser();
        // The real windows show, and keys answer them.
        previousPrompts_ = SetPromptService(nullptr);
        Seed();
    }
    void TearDown() override
    {
        if (form_ && form_->Engine().Client().Connected())
            form_->Engine().Abort();
        // The program's end, as its main has it.
        form_.reset();
        FreeGlobalSettings();
        GetBasicProgressFrm(true);
        GetEdReplFrm(1);
        THiveStore::CurrentUser().Flush();
        if (session_ && server_)
            SetPromptService(previousPrompts_);
    }

    // The registry of a user whose one server profile, with its password saved, is connected at
    // start, and who is asked before a file is replaced.
    void Seed()
    {
        TUploadProfileItem* profile = UploadProfiles()->Add();
        profile->ItemName = QStringLiteral("loopback");
        profile->HostName = QStringLiteral("127.0.0.1");
        profile->Port = QString::number(server_->Port());
        profile->Username = account_.user;
        profile->Password = PasswordToStore(account_.password);
        profile->SavePassword = true;
        profile->PassiveMode = true;
        TFtpAppSettings& settings = *AppSettings();
        settings.SplitViewMyComputerPos = 100;
        settings.ViewLog = true;
        settings.ConnectAtStart = true;
        settings.OverwritePrompt = true;
        // Text files by their extension go as text, others as binary.
        settings.TransferMode = 2;
        AppSettings(1);
        UploadProfiles(1);
    }

    // Starts the window as the program's main does; true once "Connect to Server" (looked at by
    // LookAtConnect when given), answered with Return, has logged in and the home folder is listed.
    bool Start(TKeyAnswers& Answers, std::function<void(QDialog&)> LookAtConnect = {})
    {
        Answers.Then(QStringLiteral("Connect to Server"), {"Return"}, std::move(LookAtConnect));
        form_ = std::make_unique<TTarnwickFTPApp>();
        form_->show();
        form_->setGeometry(260, 40, 1000, 700);
        if (!Listed("/") || !Answers.Done())
            return false;
        // The local pane shows the folder the transfers use.
        return form_->LocalPane().GoToFolder(local_.Path()) && pumpUntil([&] { return form_->LocalPane().CurrentFolder() == local_.Path(); });
    }
    // Condition holds and the client is idle, with the end of its last request (posted, and what
    // the program does on it) handled: the client is ready already before that.
    bool Settled(const std::function<bool()>& Condition, int TimeoutMs = 30000)
    {
        return pumpUntil([&] {
            return Condition() && form_->Engine().Client().State() == ftpReady && win::QueuedMessageCount() == 0;
        }, TimeoutMs);
    }
    bool Listed(const QString& Folder)
    {
        return Settled([&] {
            return form_->Engine().State().CurrentRemoteFolder == Folder && form_->RemotePane().lvRemote()->Count() > 1 &&
                   !form_->RemotePane().lvRemote()->Retrieving();
        });
    }
    bool ChangeTo(const QString& Folder)
    {
        form_->Engine().Folders().ChangeFolder(Folder);
        return Listed(Folder);
    }
    // Selects the remote entries Names, the first focused, with the remote list focused.
    void SelectRemote(const QStringList& Names)
    {
        form_->RemotePane().lvRemote()->View()->setFocus();
        form_->RemotePane().lvRemote()->ClearSelection();
        for (const QString& name : Names) {
            TListItem* item = form_->RemotePane().lvRemote()->Item(form_->Engine().RemoteList().IndexOfCaption(name));
            ASSERT_TRUE(item) << name.toStdString();
            item->SetSelected(true);
            if (name == Names.first())
                form_->RemotePane().lvRemote()->SetItemFocused(item);
        }
        QApplication::processEvents();
    }
    TListItem* LocalItem(const QString& Name) const
    {
        TPTShellList& list = *form_->LocalPane().lvMyComputer();
        for (int i = 0; i < list.Count(); ++i)
            if (TPTShListData* data = list.GetItemData(i); data && QFileInfo(data->GetPath()).fileName() == Name)
                return list.Item(i);
        return nullptr;
    }
    void SelectLocal(const QStringList& Names)
    {
        ASSERT_TRUE(pumpUntil([&] {
            return std::all_of(Names.begin(), Names.end(), [&](const QString& Name) { return LocalItem(Name); });
        })) << Names.join(' ').toStdString();
        form_->LocalPane().lvMyComputer()->View()->setFocus();
        form_->LocalPane().lvMyComputer()->ClearSelection();
        form_->LocalPane().lvMyComputer()->SetItemFocused(LocalItem(Names.first()));
        for (const QString& name : Names)
            LocalItem(name)->SetSelected(true);
        QApplication::processEvents();
    }
    bool Enabled(const char* Action) const { return form_->Commands().Action(Action)->isEnabled(); }
    // Opens the menu Menu of the menu bar with the keys Keys, runs Check while it is shown (the menu
    // bar has the focus then), and closes it with Escape.
    void WithMenuOpen(const QString& Keys, const QString& Menu, const std::function<void()>& Check)
    {
        // The menu bar's keys reach it only while its window is the active one.
        ASSERT_TRUE(pumpUntil([&] { return form_->isActiveWindow() && !QApplication::activePopupWidget(); }))
            << FocusState();
        this->Keys({Keys});
        ASSERT_TRUE(pumpUntil([&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            return menu && menu->objectName() == Menu;
        })) << "the menu " << Menu.toStdString() << " did not open; " << FocusState();
        Check();
        this->Keys({"Escape", "Escape"});
        ASSERT_TRUE(pumpUntil([&] { return !QApplication::activePopupWidget(); })) << FocusState();
    }
    // The active window, the focus widget and the open popup, by class and name, for a failure's message.
    static std::string FocusState()
    {
        const auto describe = [](const QWidget* Widget) {
            return Widget ? QStringLiteral("%1 \"%2\"").arg(QString::fromLatin1(Widget->metaObject()->className()), Widget->objectName())
                          : QStringLiteral("none");
        };
        return QStringLiteral("active window: %1, focus: %2, popup: %3")
            .arg(describe(QApplication::activeWindow()), describe(QApplication::focusWidget()),
                 describe(QApplication::activePopupWidget()))
            .toStdString();
    }
    // The focused row of List, "old name.txt", selected and with the focus: a click on its name
    // keeps it selected and brings up no rename box; F2 does, where Home and Del take the first
    // letter away, and Return confirms "ld name.txt".
    void RenameFocusedRowWithKeys(TListView& List)
    {
        ASSERT_TRUE(pumpUntil([&] { return form_->isActiveWindow() && List.View()->hasFocus(); }));
        const QRect row = List.ItemRect(List.ItemFocused());
        Click(&List, QPoint(row.left() + 30, row.center().y()));
        EXPECT_FALSE(pumpUntil([&] { return List.IsEditing(); }, 3 * QApplication::doubleClickInterval()));
        Keys({"F2"});
        ASSERT_TRUE(pumpUntil([&] { return List.IsEditing(); }));
        auto* box = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_TRUE(box);
        ASSERT_TRUE(pumpUntil([&] { return box->text() == "old name.txt"; })) << box->text().toStdString();
        Keys({"Home", "Delete"});
        ASSERT_TRUE(pumpUntil([&] { return box->text() == "ld name.txt"; })) << box->text().toStdString();
        Keys({"Return"});
    }
    // Clicks with the pointer at Point of Widget.
    void Click(QWidget* Widget, QPoint Point)
    {
        const QPoint at = Widget->mapToGlobal(Point);
        ASSERT_TRUE(session_->MoveTo(at.x(), at.y())) << session_->Error().toStdString();
        ASSERT_TRUE(session_->Xdotool({"click", "1"})) << session_->Error().toStdString();
    }
    // Clicks the main tool bar's button of the action Name.
    void ClickButton(const QString& Name)
    {
        TToolButton* button = nullptr;
        for (TToolButton* each : form_->tbMain->findChildren<TToolButton*>())
            if (each->Action() && each->Action()->objectName() == Name && each->isVisible())
                button = each;
        ASSERT_TRUE(button) << Name.toStdString();
        ASSERT_TRUE(pumpUntil([&] { return button->isEnabled(); })) << Name.toStdString() << " stays disabled";
        Click(button, button->rect().center());
    }
    void Keys(const QStringList& Keys)
    {
        ASSERT_TRUE(session_->Xdotool(QStringList{"key", "--clearmodifiers"} + Keys)) << session_->Error().toStdString();
    }
    void Type(const QString& Text)
    {
        ASSERT_TRUE(session_->Xdotool({"type", "--clearmodifiers", Text})) << session_->Error().toStdString();
    }
    // Opens the page Name of "/site/" in a tab with the edit command, "/site/" listed.
    void EditSitePage(const QString& Name)
    {
        ASSERT_TRUE(ChangeTo("/site/"));
        SelectRemote({Name});
        ClickButton("actToolBarEdit");
        ASSERT_TRUE(Settled([&] { return form_->EditorArea().TabSetEdit()->Tabs().Count() == 1; }));
    }
    // Types Text at the start of the editor's document with the keyboard and saves it with Ctrl+S.
    void TypeAndSave(const QString& Text)
    {
        TSyntaxMemo& editor = *form_->EditorArea().SynMemo();
        Click(&editor, editor.rect().center());
        ASSERT_TRUE(pumpUntil([&] { return editor.hasFocus() && form_->isActiveWindow(); }));
        Keys({"ctrl+Home"});
        Type(Text);
        ASSERT_TRUE(pumpUntil([&] { return editor.Lines().Strings(0).startsWith(Text); }))
            << editor.Lines().Strings(0).toStdString();
        Keys({"ctrl+s"});
    }
    // A server page of a megabyte, "site/big.html".
    static QByteArray LargePage() { return QByteArray("<p>a line of the page</p>\n").repeated(40000); }
    // Starts with LargePage on the server and opens it in a tab, where "<h1>Hello</h1>" and a line
    // end are typed at its start.
    void StartEditingLargePage(TKeyAnswers& Answers)
    {
        WriteTestFile(Server("site/big.html"), LargePage());
        ASSERT_TRUE(Start(Answers)) << Answers.Report();
        ASSERT_NO_FATAL_FAILURE(EditSitePage("big.html"));
        TSyntaxMemo& editor = *form_->EditorArea().SynMemo();
        Click(&editor, editor.rect().center());
        ASSERT_TRUE(pumpUntil([&] { return editor.hasFocus() && form_->isActiveWindow(); }));
        Keys({"ctrl+Home"});
        Type("<h1>Hello</h1>");
        Keys({"Return"});
        ASSERT_TRUE(pumpUntil([&] {
            return editor.Lines().Strings(0) == "<h1>Hello</h1>" && editor.Lines().Strings(1).startsWith("<p>a line");
        })) << editor.Lines().Strings(0).toStdString();
    }
    // Starts the drag-and-drop peer, another program, offering what Offer says; its window, at the
    // screen's bottom left, becomes the active one.
    void StartPeer(ServerProcess& Peer, const QStringList& Offer, QString& Window)
    {
        ASSERT_TRUE(session_->Run(Peer, QStringLiteral(HFTP_DND_PEER), QStringList{"dnd-peer"} + Offer))
            << Peer.Error().toStdString();
        ASSERT_FALSE(Peer.ReadLineStartingWith("ready").isEmpty()) << Peer.Error().toStdString();
        Window = session_->PlaceWindow("dnd-peer", 0, 500);
        ASSERT_FALSE(Window.isEmpty()) << session_->Error().toStdString();
    }
    QString Server(const QString& Relative) const { return account_.home + '/' + Relative; }

    X11Session* session_ = nullptr;
    PyFtpServer* server_ = nullptr;
    FtpAccount account_;
    TRegistryScope registry_;
    TTempTree local_{QStringLiteral("local")};
    std::unique_ptr<TTarnwickFTPApp> form_;
    // The data folder, which holds the trash.
    TTempTree data_{QStringLiteral("data")};

private:
    TDataHomeScope dataHome_{data_.Path()};
    TPromptService* previousPrompts_ = nullptr;
};

#define NEED_X11_AND_SERVER()                                                                                    \
    do {                                                                                                         \
        HFTP_NEED(OnX11(), OnX11Why);                                                                            \
        HFTP_NEED_X11(session_);                                                                                 \
        HFTP_NEED_SERVER(server_, PyFtpServer::StartError().toStdString());                                     \
    } while (false)

TEST_F(X11WholeProgram, DownloadsAndUploadsFilesAndFoldersAnsweringTheDialogsWithKeys)
{
    NEED_X11_AND_SERVER();
    WriteTestFile(Server("down.txt"), "from the server\n");
    WriteTestFile(Server("downdir/a.txt"), "a\n");
    WriteTestFile(Server("downdir/sub/b.bin"), QByteArray("\x00\x01\r\n\xff", 5).repeated(300));
    WriteTestFile(Server("up.txt"), "the server's older copy\n");
    // The local copy of down.txt is replaced once the user agrees.
    local_.File("down.txt", "stale local copy\n");
    local_.File("up.txt", "from the local pane\n");
    local_.File("updir/c.txt", "c\n");
    local_.File("updir/deep/d.bin", QByteArray("\xfe\r\x00", 3).repeated(500));

    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();

    // Download: a file and a folder, agreeing to the folder's recursion and the replacement.
    SelectRemote({"down.txt", "downdir"});
    answers.Then("Confirm", {"alt+y"}).Then("Confirm File Replace", {"alt+y"});
    ClickButton("actToolbarDownload");
    ASSERT_TRUE(Settled([&] {
        return answers.Done() && ReadFileOrMissing(local_.Path("down.txt")) == "from the server\n" &&
               Contents(local_.Path("downdir")) == Contents(Server("downdir"));
    })) << answers.Report();
    EXPECT_TRUE(answers.Said.value(1).contains("Would you like transfer the selected folder(s) and all its contents?"))
        << answers.Report();

    // Upload: a file and a folder, the same two questions.
    SelectLocal({"up.txt", "updir"});
    answers.Then("Confirm", {"alt+y"}).Then("Confirm File Replace", {"alt+y"});
    ClickButton("actToolbarUpload");
    ASSERT_TRUE(Settled([&] {
        return answers.Done() && ReadFileOrMissing(Server("up.txt")) == "from the local pane\n" &&
               Contents(Server("updir")) == Contents(local_.Path("updir"));
    })) << answers.Report();
    // The transfers end with the progress window gone.
    EXPECT_TRUE(Settled([&] { return !GetFtpProgressDlgFrm()->isVisible(); }));
}

// A thousand small files selected with a click and Ctrl+A and downloaded with Commands > Download,
// then their folder deleted with the Delete key and Yes: every file arrives whole, the folder goes
// from the server with all it held, and nothing else on either side changes.
TEST_F(X11WholeProgram, DownloadsAThousandFilesAndDeletesTheirFolder)
{
    NEED_X11_AND_SERVER();
    constexpr int Count = 1000;
    for (int i = 0; i < Count; ++i)
        WriteTestFile(Server(QStringLiteral("many/file%1.dat").arg(i, 4, 10, QLatin1Char('0'))),
                      QByteArray::number(i).repeated(1 + i % 7));
    WriteTestFile(Server("kept.txt"), "stays\n");
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    ASSERT_TRUE(ChangeTo("/many/"));

    TRemoteListView& list = *form_->RemotePane().lvRemote();
    const QRect row = list.ItemRect(list.Item(1));
    Click(&list, QPoint(row.left() + 30, row.center().y()));
    ASSERT_TRUE(pumpUntil([&] { return list.View()->hasFocus() && form_->isActiveWindow(); })) << FocusState();
    Keys({"ctrl+a"});
    const auto selected = [&] {
        const std::set<int>& rows = form_->Engine().RemoteList().Selection();
        return int(rows.size()) - int(rows.count(0));
    };
    ASSERT_TRUE(pumpUntil([&] { return selected() == Count; })) << selected();
    Keys({"alt+c"});
    ASSERT_TRUE(pumpUntil([&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        return menu && menu->objectName() == "Commands1";
    })) << FocusState();
    Keys({"w"});
    // The queue ends once its last file has arrived (the folder is read only then: reading it for
    // each turn of the event loop would slow the download down).
    ASSERT_TRUE(pumpUntil([&] { return !form_->Engine().Job().Queue().empty(); }));
    ASSERT_TRUE(Settled([&] { return form_->Engine().Job().Queue().empty(); }, 240000));
    EXPECT_EQ(Contents(local_.Path()), Contents(Server("many")));

    ASSERT_TRUE(ChangeTo("/"));
    SelectRemote({"many"});
    answers.Then("Confirm File/Folder Delete", {"alt+y"});
    Keys({"Delete"});
    ASSERT_TRUE(Settled([&] {
        return answers.Done() && !QFileInfo::exists(Server("many")) && form_->Engine().RemoteList().IndexOfCaption("many") < 0 &&
               form_->RemotePane().lvRemote()->Count() == form_->Engine().RemoteList().Count();
    }, 240000)) << answers.Report();
    EXPECT_EQ(ReadFileOrMissing(Server("kept.txt")), "stays\n");
    EXPECT_EQ(Contents(local_.Path()).size(), Count);
}

TEST_F(X11WholeProgram, UploadsAFileDroppedOnTheRemoteListFromAnotherProgram)
{
    NEED_X11_AND_SERVER();
    WriteTestFile(Server("already there.txt"), "x\n");
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    TTempTree elsewhere(QStringLiteral("elsewhere"));
    elsewhere.File("dropped file.txt", "dropped in\n");
    ServerProcess peer;
    QString peerWindow;
    ASSERT_NO_FATAL_FAILURE(StartPeer(
        peer, {"file", QString::fromLatin1(QFile::encodeName(elsewhere.Path("dropped file.txt")).toPercentEncoding())},
        peerWindow));
    // The drag's moves over the remote list (whichever of its parts takes them).
    int moves = 0;
    struct TDragMoves : QObject {
        QWidget* List;
        int& Count;
        TDragMoves(QWidget* L, int& C) : List(L), Count(C) {}
        bool eventFilter(QObject* Watched, QEvent* Event) override
        {
            auto* widget = qobject_cast<QWidget*>(Watched);
            if (Event->type() == QEvent::DragMove && widget && (widget == List || List->isAncestorOf(widget)))
                ++Count;
            return false;
        }
    } counter(form_->RemotePane().lvRemote(), moves);
    qApp->installEventFilter(&counter);
    ASSERT_TRUE(session_->PointAt(peerWindow, 100, 100));
    ASSERT_TRUE(session_->Xdotool({"mousedown", "1"}));
    ASSERT_TRUE(session_->PointAt(peerWindow, 120, 120));
    ASSERT_FALSE(peer.ReadLineStartingWith("drag started").isEmpty()) << peer.Error().toStdString();
    // The pointer goes over the list's empty part until the program has seen the drag move there
    // twice (so it has answered the first move before the button comes up).
    QWidget* list = form_->RemotePane().lvRemote()->View()->viewport();
    for (int attempt = 0; attempt < 20 && moves < 2; ++attempt) {
        const QPoint at = list->mapToGlobal(QPoint(list->width() / 2 + attempt, list->height() - 20));
        ASSERT_TRUE(session_->MoveTo(at.x(), at.y())) << session_->Error().toStdString();
        pumpUntil([&] { return moves > attempt; }, 500);
    }
    ASSERT_GE(moves, 2) << "the drag never reached the remote list";
    ASSERT_TRUE(session_->Xdotool({"mouseup", "1"}));
    ASSERT_TRUE(Settled([&] { return ReadFileOrMissing(Server("dropped file.txt")) == "dropped in\n"; })) << answers.Report();
    qApp->removeEventFilter(&counter);
}

TEST_F(X11WholeProgram, EditsAServerPageTypesAndSavesItWithCtrlS)
{
    NEED_X11_AND_SERVER();
    WriteTestFile(Server("site/index.html"), "<p>old</p>\n");
    WriteTestFile(Server("other/keep.txt"), "k\n");
    WriteTestFile(Server("third/index.html"), "theirs\n");

    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();

    // The edit command downloads the page into a "~ED" copy and opens it in a tab.
    ASSERT_NO_FATAL_FAILURE(EditSitePage("index.html"));
    TFileObject& document = *form_->EditorArea().Documents().GetDocument(-1);
    EXPECT_EQ(document.RemotePath, "/site/index.html");
    EXPECT_EQ(QFileInfo(document.FileName).absolutePath() + '/', GetTempFolder());
    EXPECT_TRUE(QFileInfo(document.FileName).fileName().startsWith("~ED"));
    EXPECT_EQ(form_->EditorArea().SynMemo()->Lines().Strings(0), "<p>old</p>");

    // Typed text and Ctrl+S change the page on the server.
    ASSERT_NO_FATAL_FAILURE(TypeAndSave("new "));
    ASSERT_TRUE(Settled([&] { return ReadFileOrMissing(Server("site/index.html")) == "new <p>old</p>\n"; }))
        << ReadFileOrMissing(Server("site/index.html")).toStdString();
    EXPECT_FALSE(form_->EditorArea().SynMemo()->Modified());

    // Saved from another folder, "Current" uploads there and the document follows.
    ASSERT_TRUE(ChangeTo("/other/"));
    answers.Then("Confirm", {"alt+c"});
    ASSERT_NO_FATAL_FAILURE(TypeAndSave("x"));
    ASSERT_TRUE(Settled([&] { return answers.Done() && ReadFileOrMissing(Server("other/index.html")) == "xnew <p>old</p>\n"; }))
        << ReadFileOrMissing(Server("other/index.html")).toStdString();
    EXPECT_TRUE(answers.Said.last().contains("The original location of the file '/site/index.html' is different the "
                                             "current folder location \r\n'/other/'."))
        << answers.Report();
    EXPECT_EQ(document.RemotePath, "/other/index.html");
    EXPECT_EQ(ReadFileOrMissing(Server("site/index.html")), "new <p>old</p>\n");

    // "Current" where a page of that name is: declining its replacement keeps the tab modified.
    ASSERT_TRUE(ChangeTo("/third/"));
    answers.Then("Confirm", {"alt+c"}).Then("Confirm File Replace", {"alt+n"});
    ASSERT_NO_FATAL_FAILURE(TypeAndSave("y"));
    ASSERT_TRUE(Settled([&] { return answers.Done(); })) << answers.Report();
    EXPECT_TRUE(form_->EditorArea().SynMemo()->Modified());
    EXPECT_EQ(document.RemotePath, "/other/index.html");
    EXPECT_EQ(ReadFileOrMissing(Server("third/index.html")), "theirs\n");

    // Ctrl+S sent to the window while another program's window is the active one saves too, and
    // types nothing.
    ASSERT_TRUE(ChangeTo("/other/"));
    ServerProcess peer;
    QString peerWindow;
    ASSERT_NO_FATAL_FAILURE(StartPeer(peer, {"text", "unused"}, peerWindow));
    ASSERT_TRUE(session_->Xdotool({"windowactivate", "--sync", peerWindow})) << session_->Error().toStdString();
    ASSERT_TRUE(pumpUntil([&] { return !form_->isActiveWindow(); }));
    ASSERT_TRUE(session_->Xdotool({"key", "--window", QString::number(form_->winId()), "ctrl+s"}))
        << session_->Error().toStdString();
    ASSERT_TRUE(Settled([&] { return ReadFileOrMissing(Server("other/index.html")) == "yxnew <p>old</p>\n"; }))
        << ReadFileOrMissing(Server("other/index.html")).toStdString() << " / editor: " << form_->EditorArea().SynMemo()->Lines().Strings(0).toStdString();
    EXPECT_FALSE(form_->EditorArea().SynMemo()->Modified());
    EXPECT_EQ(form_->EditorArea().SynMemo()->Lines().Strings(0), "yxnew <p>old</p>");
}

// The keys typed after Ctrl+S of a server page reach the document without a click, whether its
// upload succeeded or failed.
TEST_F(X11WholeProgram, KeysTypedAfterASaveReachTheDocument)
{
    NEED_X11_AND_SERVER();
    WriteTestFile(Server("site/index.html"), "<p>old</p>\n");
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    ASSERT_NO_FATAL_FAILURE(EditSitePage("index.html"));
    TSyntaxMemo& editor = *form_->EditorArea().SynMemo();
    const auto page = [&] { return ReadFileOrMissing(Server("site/index.html")); };

    ASSERT_NO_FATAL_FAILURE(TypeAndSave("a"));
    ASSERT_TRUE(Settled([&] { return page() == "a<p>old</p>\n" && !editor.Modified(); })) << page().toStdString();
    Type("b");
    Keys({"ctrl+s"});
    ASSERT_TRUE(Settled([&] { return page() == "ab<p>old</p>\n" && !editor.Modified(); }))
        << page().toStdString() << " / editor: " << editor.Lines().Strings(0).toStdString();

    // A click into the local list while the upload runs keeps the focus there, through the
    // listing after the upload.
    server_->ThrottleUploads(account_, 8);
    Type("c");
    Keys({"ctrl+s"});
    ASSERT_TRUE(pumpUntil([&] { return form_->Engine().Client().State() != ftpReady; }));
    QWidget* localList = form_->LocalPane().lvMyComputer()->View()->viewport();
    Click(localList, QPoint(localList->width() / 2, localList->height() - 10));
    ASSERT_TRUE(Settled([&] { return page() == "abc<p>old</p>\n" && !editor.Modified(); })) << page().toStdString();
    EXPECT_TRUE(form_->LocalPane().lvMyComputer()->View()->hasFocus());
    EXPECT_FALSE(editor.hasFocus());
    server_->ThrottleUploads(account_, 0);
    Click(&editor, editor.rect().center());
    ASSERT_TRUE(pumpUntil([&] { return editor.hasFocus() && form_->isActiveWindow(); }));
    Keys({"ctrl+Home"});

    // The page's folder is gone from the server: the upload fails and says so.
    ASSERT_TRUE(QDir(Server("site")).removeRecursively());
    answers.Then("Error", {"Return"});
    Type("d");
    Keys({"ctrl+s"});
    // The key is typed once the message is answered and the window has the keys again, while the
    // list may still be fetched again (the folder is gone: its listing fails and is tried once
    // more, and only the way up shows).
    ASSERT_TRUE(pumpUntil([&] {
        return answers.Done() && editor.Modified() && editor.hasFocus() && form_->isActiveWindow();
    })) << answers.Report();
    EXPECT_TRUE(answers.Said.last().contains("The upload of 'index.html' failed")) << answers.Report();
    Type("e");
    ASSERT_TRUE(Settled([&] {
        return editor.Lines().Strings(0) == "deabc<p>old</p>" &&
               form_->RemotePane().lvRemote()->Count() == 1 && !form_->RemotePane().lvRemote()->Retrieving();
    })) << editor.Lines().Strings(0).toStdString();
    EXPECT_TRUE(editor.hasFocus());
}

TEST_F(X11WholeProgram, AReturnRightAfterSavingOnShutDownCompletesTheUploadAndCloses)
{
    NEED_X11_AND_SERVER();
    server_->ThrottleUploads(account_, 256 * 1024);
    TKeyAnswers answers(*session_);
    ASSERT_NO_FATAL_FAILURE(StartEditingLargePage(answers));

    // The transfer window, which stays on top, never shows while a modal question does.
    struct TShownOverQuestion : QObject {
        bool Shown = false;
        bool eventFilter(QObject*, QEvent* Event) override
        {
            Shown = Shown || (Event->type() == QEvent::Show && QApplication::activeModalWidget());
            return false;
        }
    } watch;
    GetFtpProgressDlgFrm()->installEventFilter(&watch);
    // Alt+F4, Yes to saving, and at once Return to the shut-down question.
    answers.Then("Confirm", {"alt+y"}).Then("Shut Down " + Application->Title(), {"Return"});
    Keys({"alt+F4"});
    ASSERT_TRUE(pumpUntil([&] { return !form_->isVisible(); }, 60000)) << answers.Report();
    EXPECT_TRUE(answers.Done()) << answers.Report();
    EXPECT_TRUE(answers.Said.last().startsWith("[Shut Down ")) << answers.Report();
    EXPECT_TRUE(ReadFileOrMissing(Server("site/big.html")) == "<h1>Hello</h1>\n" + LargePage());
    EXPECT_FALSE(form_->Engine().Client().Connected());
    EXPECT_FALSE(watch.Shown);
    GetFtpProgressDlgFrm()->removeEventFilter(&watch);
}

// Alt+F4 on the transfer window, which has the focus while files move, asks before it stops
// anything: "Cancel this transfer" leaves the running file out and goes on with the queue, Escape
// goes on; the end of the queue names the file that was left out. Each file takes six seconds, so
// that an answer typed on a loaded machine still finds its file running.
TEST_F(X11WholeProgram, AltF4OnTheTransferWindowAsksWhatToCancel)
{
    NEED_X11_AND_SERVER();
    constexpr int size = 600 * 1024;
    server_->ThrottleDownloads(account_, 100 * 1024);
    const QStringList names = {"q1.bin", "q2.bin", "q3.bin"};
    for (const QString& name : names)
        WriteTestFile(Server(name), QByteArray(size, name[1].toLatin1()));
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    SelectRemote(names);
    ClickButton("actToolbarDownload");

    TFtpProgressDlgFrm& progress = *GetFtpProgressDlgFrm();
    // Alt+F4 typed while the transfer window is the active one, on the file named Name.
    const auto closeDuring = [&](const QString& Name) {
        ASSERT_TRUE(pumpUntil([&] { return progress.isVisible() && progress.lblFrom->text().endsWith(Name); }))
            << progress.lblFrom->text().toStdString();
        ASSERT_TRUE(session_->Xdotool({"windowactivate", "--sync", QString::number(progress.winId())}))
            << session_->Error().toStdString();
        ASSERT_TRUE(pumpUntil([&] { return progress.isActiveWindow(); }));
        Keys({"alt+F4"});
    };
    answers.Then("Confirm", {"alt+t"});
    closeDuring("q1.bin");
    ASSERT_TRUE(pumpUntil([&] { return answers.Done(); })) << answers.Report();
    answers.Then("Confirm", {"Escape"});
    closeDuring("q2.bin");
    ASSERT_TRUE(Settled([&] {
        return answers.Done() && form_->Engine().Request().Queue == TSessionStep::None &&
               ReadFileOrMissing(local_.Path("q3.bin")).size() == size;
    }, 60000)) << answers.Report();

    EXPECT_TRUE(answers.Said.value(1).contains("Would you like to cancel this transfer, cancel the whole queue, or go on?"))
        << answers.Report();
    EXPECT_FALSE(QFileInfo::exists(local_.Path("q1.bin")));
    for (const QString name : {"q2.bin", "q3.bin"})
        EXPECT_EQ(ReadFileOrMissing(local_.Path(name)), ReadFileOrMissing(Server(name))) << name.toStdString();
    EXPECT_EQ(form_->StatusBarMain->PanelText(3), "* '/q1.bin' could not be downloaded: cancelled by the user");
}

// A page cut short in ASCII mode: the server sends 98 % of its 2,002 lines, every LF as CR LF, so
// that the bytes on the wire outnumber the page, and then "226". The edit command opens no tab (a
// save would cut the page on the server), the status names both sizes, and a text file cut the
// same way is not reported downloaded and leaves no file.
TEST_F(X11WholeProgram, AnAsciiPageCutShortIsNeitherOpenedNorReportedDownloaded)
{
    NEED_X11_AND_SERVER();
    QByteArray page;
    for (int line = 1; line <= 2002; ++line)
        page += "<p>line " + QByteArray::number(line) + " of the page</p>\n";
    WriteTestFile(Server("site/page.html"), page);
    WriteTestFile(Server("site/notes.txt"), page);
    server_->CutDownloads(account_, 98);
    const QString incomplete =
        QStringLiteral("426 Transfer incomplete: %1 of %2 bytes received.").arg(page.size() * 98 / 100).arg(page.size());
    const auto told = [&] { return form_->Engine().Log().Lines().count("* " + incomplete); };
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();

    ASSERT_TRUE(ChangeTo("/site/"));
    SelectRemote({"page.html"});
    ClickButton("actToolBarEdit");
    ASSERT_TRUE(Settled([&] { return told() == 1; })) << form_->Engine().Log().Lines().join('\n').toStdString();
    EXPECT_TRUE(form_->StatusBarMain->PanelText(3).contains(incomplete)) << form_->StatusBarMain->PanelText(3).toStdString();
    EXPECT_EQ(form_->EditorArea().TabSetEdit()->Tabs().Count(), 0);
    EXPECT_EQ(ReadFileOrMissing(Server("site/page.html")), page);

    SelectRemote({"notes.txt"});
    ClickButton("actToolbarDownload");
    ASSERT_TRUE(Settled([&] { return told() == 2; })) << form_->Engine().Log().Lines().join('\n').toStdString();
    EXPECT_TRUE(form_->StatusBarMain->PanelText(3).contains(incomplete)) << form_->StatusBarMain->PanelText(3).toStdString();
    EXPECT_TRUE(form_->Engine().Log().Lines().filter("Successful").isEmpty())
        << form_->Engine().Log().Lines().join('\n').toStdString();
    EXPECT_FALSE(QFileInfo::exists(local_.Path("notes.txt")));
}

// An upload to a server that reads 40 KB a second, watched as a person watches the transfer
// window until the server has half of the file: at every moment its "Transferred" figure stays
// within 256 KiB of the file the server has written, and "100%" never shows while bytes are still
// on their way. Cancel, clicked with the pointer, stops it, and the log's count of the bytes that
// reached the server is within 256 KiB of the server's file too.
TEST_F(X11WholeProgram, AThrottledUploadShowsWhatReachedTheServerAndItsCancelTellsHowMuch)
{
    NEED_X11_AND_SERVER();
    constexpr qint64 Margin = 256 * 1024;
    const qint64 size = 1000000;
    local_.File("up.bin", QByteArray(size, 'u'));
    WriteTestFile(Server("listed.txt"), "x\n");
    server_->ThrottleUploads(account_, 40 * 1024);
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    const auto stored = [&] { return QFileInfo(Server("up.bin")).size(); };
    TFtpProgressDlgFrm& progress = *GetFtpProgressDlgFrm();

    SelectLocal({"up.bin"});
    ClickButton("actToolbarUpload");
    // The figure is "Transferred <n> of <size>", n in bytes, KB or MB.
    static const QRegularExpression transferred(R"(^Transferred ([\d.]+) (bytes|KB|MB) of )");
    QStringList far;
    int samples = 0;
    ASSERT_TRUE(pumpUntil([&] {
        const qint64 onServer = stored();
        const QRegularExpressionMatch shown = transferred.match(progress.lblTransferred->text());
        if (progress.isVisible() && shown.hasMatch()) {
            const double unit = shown.captured(2) == "MB" ? 1024 * 1024 : shown.captured(2) == "KB" ? 1024 : 1;
            const qint64 figure = qint64(shown.captured(1).toDouble() * unit);
            ++samples;
            if (std::abs(figure - onServer) > Margin ||
                (progress.windowTitle().contains("100%") && onServer < size - Margin))
                far += QStringLiteral("\"%1\" (%2) while the server had %3")
                           .arg(progress.lblTransferred->text(), progress.windowTitle())
                           .arg(onServer);
        }
        return onServer >= size / 2 && samples > 0;
    }, 60000)) << stored();
    far.removeDuplicates();
    EXPECT_TRUE(far.isEmpty()) << far.join('\n').toStdString();

    Click(progress.Button1, progress.Button1->rect().center());
    static const QRegularExpression cancelled(R"(^\* 426 Upload cancelled: (\d+) bytes reached the server\.$)");
    ASSERT_TRUE(Settled([&] { return !form_->Engine().Log().Lines().filter(cancelled).isEmpty(); }))
        << form_->Engine().Log().Lines().join('\n').toStdString();
    const qint64 reached = cancelled.match(form_->Engine().Log().Lines().filter(cancelled).first()).captured(1).toLongLong();
    EXPECT_LE(stored(), reached);
    EXPECT_LE(reached - stored(), Margin) << reached << " reached, the server has " << stored();
    EXPECT_LT(stored(), size);
    EXPECT_FALSE(progress.isVisible());
}

// A server that stops reading an upload (it reads once at the start, then nothing for an hour),
// with a time-out of 3 seconds in the profile: the upload ends 3 seconds after the last bytes the
// server took (its system takes them as the upload starts), give or take a second, whatever the
// client's system still holds; the status says so, and the log names the 3 seconds.
TEST_F(X11WholeProgram, AnUploadToAServerThatStopsReadingEndsAtTheConfiguredTimeOut)
{
    NEED_X11_AND_SERVER();
    UploadProfiles()->GetProfile(0)->Timeout = 3;
    UploadProfiles(1);
    local_.File("up.bin", QByteArray(4 << 20, 'u'));
    WriteTestFile(Server("listed.txt"), "x\n");
    server_->ThrottleUploads(account_, 1);
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    SelectLocal({"up.bin"});
    const QString timedOut = "* Upload terminated by application due to a network or server-side timeout. Please try again.";
    ClickButton("actToolbarUpload");
    QElapsedTimer sinceStart;
    sinceStart.start();
    ASSERT_TRUE(pumpUntil([&] { return form_->Engine().Log().Lines().contains(timedOut); }, 30000))
        << form_->Engine().Log().Lines().join('\n').toStdString();
    const qint64 ended = sinceStart.elapsed();
    EXPECT_GE(ended, 3000);
    EXPECT_LE(ended, 4000);
    EXPECT_EQ(form_->StatusBarMain->PanelText(3), timedOut.mid(2));
    EXPECT_TRUE(form_->Engine().Log().Lines().contains("! 426 Timeout: nothing heard from the server for 3 seconds."))
        << form_->Engine().Log().Lines().join('\n').toStdString();
    EXPECT_FALSE(GetFtpProgressDlgFrm()->isVisible());
}

TEST_F(X11WholeProgram, DeleteInTheLocalTreeMovesItsFolderToTheTrashWhenConfirmed)
{
    NEED_X11_AND_SERVER();
    WriteTestFile(Server("listed.txt"), "x\n");
    local_.File("doomed/inner.txt", "inner\n");
    // The trees show.
    AppSettings()->ViewTreesMni = true;
    AppSettings()->ViewTrees = true;
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    ASSERT_TRUE(form_->LocalPane().GoToFolder(local_.Path("doomed")));
    TPTShellTree& tree = *form_->LocalPane().tvMyComputer();
    ASSERT_TRUE(pumpUntil([&] { return tree.Selected() && tree.Selected()->Text() == "doomed"; }));
    tree.setFocus();
    ASSERT_TRUE(pumpUntil([&] { return tree.hasFocus() && form_->isActiveWindow(); }));

    // No keeps the folder; Yes moves it to the trash, and the panes show the folder that held it.
    answers.Then("Confirm", {"alt+n"});
    Keys({"Delete"});
    ASSERT_TRUE(pumpUntil([&] { return answers.Done(); })) << answers.Report();
    EXPECT_EQ(answers.Said.value(1), "[Confirm] Are you sure you want to move 'doomed' to the trash?") << answers.Report();
    EXPECT_EQ(ReadFileOrMissing(local_.Path("doomed/inner.txt")), "inner\n");

    answers.Then("Confirm", {"alt+y"});
    Keys({"Delete"});
    ASSERT_TRUE(pumpUntil([&] { return answers.Done() && !QFileInfo::exists(local_.Path("doomed")); }))
        << answers.Report();
    EXPECT_EQ(ReadFileOrMissing(data_.Path("Trash/files/doomed/inner.txt")), "inner\n");
    EXPECT_TRUE(pumpUntil([&] { return form_->LocalPane().CurrentFolder() == local_.Path(); }))
        << form_->LocalPane().CurrentFolder().toStdString();
}

TEST_F(X11WholeProgram, TheCommandsMenuOpenedWithAltCEnablesTheCommandsOfTheActivePanesSelection)
{
    NEED_X11_AND_SERVER();
    WriteTestFile(Server("folder/inner.txt"), "x\n");
    WriteTestFile(Server("file.txt"), "x\n");
    local_.File("local.txt", "l\n");
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    ASSERT_TRUE(pumpUntil([&] { return form_->isActiveWindow(); }));
    const auto withMenuOpen = [&](const std::function<void()>& Check) { WithMenuOpen("alt+c", "Commands1", Check); };

    const char* const paneCommands[] = {"actFtpDele", "actFtpRmd", "actFtpRemoteProperties", "actFtpQuit"};
    SelectRemote({"folder"});
    withMenuOpen([&] {
        for (const char* name : paneCommands)
            EXPECT_TRUE(Enabled(name)) << "remote folder selected: " << name;
    });
    // A file, alone or among folders, is no folder to remove.
    for (const QStringList& files : {QStringList{"file.txt"}, QStringList{"folder", "file.txt"}}) {
        SelectRemote(files);
        withMenuOpen([&] {
            EXPECT_TRUE(Enabled("actFtpDele")) << files.join(' ').toStdString();
            EXPECT_FALSE(Enabled("actFtpRmd")) << files.join(' ').toStdString();
        });
    }
    SelectLocal({"local.txt"});
    withMenuOpen([&] {
        for (const char* name : paneCommands)
            EXPECT_EQ(Enabled(name), name != std::string("actFtpRmd")) << "local file selected: " << name;
    });
    SelectRemote({"file.txt"});

    // Delete chosen in the menu with keys deletes the active pane's selection.
    answers.Then("Confirm File/Folder Delete", {"alt+y"});
    Keys({"alt+c", "d"});
    ASSERT_TRUE(Settled([&] { return answers.Done() && !QFileInfo::exists(Server("file.txt")); })) << answers.Report();
    EXPECT_TRUE(QFileInfo::exists(local_.Path("local.txt")));
}

TEST_F(X11WholeProgram, FourStartsAndClosesGiveTheWindowTheSameSizeAndPlace)
{
    NEED_X11_AND_SERVER();
    AppSettings()->ConnectAtStart = false;
    AppSettings(1);
    QList<QRect> inside;
    QList<QRect> framed;
    for (int start = 0; start < 4; ++start) {
        form_ = std::make_unique<TTarnwickFTPApp>();
        form_->show();
        // The window manager has framed the window and handed it the focus.
        ASSERT_TRUE(pumpUntil([&] { return form_->isActiveWindow() && form_->frameGeometry() != form_->geometry(); }))
            << "start " << start;
        inside += form_->geometry();
        framed += form_->frameGeometry();
        Keys({"alt+F4"});
        ASSERT_TRUE(pumpUntil([&] { return !form_->isVisible(); })) << "start " << start;
        // The window saves its bounds as it goes; the next start reads them anew.
        form_.reset();
        AppSettings(1);
    }
    for (int start = 1; start < 4; ++start) {
        EXPECT_EQ(inside[start], inside[0]) << "start " << start;
        EXPECT_EQ(framed[start], framed[0]) << "start " << start;
    }
}

TEST_F(X11WholeProgram, ARemoteRowIsRenamedFromF2NotByAClickAndDelDeletesTextInTheBox)
{
    NEED_X11_AND_SERVER();
    WriteTestFile(Server("old name.txt"), "kept\n");
    WriteTestFile(Server("other.txt"), "x\n");
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    SelectRemote({"old name.txt"});
    ASSERT_NO_FATAL_FAILURE(RenameFocusedRowWithKeys(*form_->RemotePane().lvRemote()));
    ASSERT_TRUE(Settled([&] { return ReadFileOrMissing(Server("ld name.txt")) == "kept\n"; }));
    EXPECT_FALSE(QFileInfo::exists(Server("old name.txt")));
    EXPECT_TRUE(QFileInfo::exists(Server("other.txt")));
}

TEST_F(X11WholeProgram, EditAndPreviewImageEnableByTheActivePanesSelectionWhileAMenuIsOpen)
{
    NEED_X11_AND_SERVER();
    WriteTestFile(Server("page.html"), "<p>remote</p>\n");
    WriteTestFile(Server("logo.gif"), "GIF89a");
    WriteTestFile(Server("folder/inner.txt"), "x\n");
    local_.File("local.txt", "from the local pane\n");
    local_.File("photo.jpg", "not really a picture");
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    ASSERT_TRUE(pumpUntil([&] { return form_->isActiveWindow(); }));

    // The selection of the active pane, and whether Edit and Preview Image serve it.
    struct TCase {
        bool Remote;
        const char* Name;
        bool Edit;
        bool Preview;
    };
    const TCase cases[] = {{false, "local.txt", true, false}, {false, "photo.jpg", false, true},
                           {true, "page.html", true, false},  {true, "logo.gif", false, true},
                           {true, "folder", false, false}};
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        if (c.Remote)
            SelectRemote({c.Name});
        else
            SelectLocal({c.Name});
        // Alt+F opens the File menu: the menu bar has the focus, not the pane's list.
        WithMenuOpen("alt+f", "File1", [&] {
            EXPECT_TRUE(pumpUntil([&] {
                return Enabled("actFileEdit") == c.Edit && Enabled("actToolBarEdit") == c.Edit &&
                       Enabled("actFtpPreviewImage") == c.Preview;
            })) << "Edit " << Enabled("actFileEdit") << ", Preview Image " << Enabled("actFtpPreviewImage");
        });
    }

    // With the menu closed by Escape the focus is back in the list; the tool bar's Edit button
    // opens the active pane's file.
    SelectLocal({"local.txt"});
    ClickButton("actToolBarEdit");
    TSyntaxMemo& editor = *form_->EditorArea().SynMemo();
    ASSERT_TRUE(pumpUntil([&] { return editor.Lines().Strings(0) == "from the local pane"; }))
        << editor.Lines().Strings(0).toStdString();
}

TEST_F(X11WholeProgram, ALocalRowIsRenamedFromF2NotByAClickAndDelDeletesTextInTheBox)
{
    NEED_X11_AND_SERVER();
    WriteTestFile(Server("file.txt"), "x\n");
    local_.File("old name.txt", "kept\n");
    local_.File("other.txt", "x\n");
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    SelectLocal({"old name.txt"});
    ASSERT_NO_FATAL_FAILURE(RenameFocusedRowWithKeys(*form_->LocalPane().lvMyComputer()));
    ASSERT_TRUE(pumpUntil([&] { return ReadFileOrMissing(local_.Path("ld name.txt")) == "kept\n"; }));
    EXPECT_FALSE(QFileInfo::exists(local_.Path("old name.txt")));
    EXPECT_TRUE(QFileInfo::exists(local_.Path("other.txt")));
}

TEST_F(X11WholeProgram, DialogsAreModalTransientsOfTheMainWindowThatCannotBeMaximized)
{
    NEED_X11_AND_SERVER();
    WriteTestFile(Server("file.txt"), "x\n");
    TKeyAnswers answers(*session_);
    // The question at start comes before the window has the focus.
    ASSERT_TRUE(Start(answers, [&](QDialog& Dialog) { ExpectDialogOf(*form_, Dialog); })) << answers.Report();

    // Opened from the menus with keys: the menu closes as the dialog opens.
    SelectRemote({"file.txt"});
    answers.Then("FTP Properties", {"Escape"}, [&](QDialog& Dialog) { ExpectDialogOf(*form_, Dialog); });
    Keys({"alt+c", "o"});
    ASSERT_TRUE(pumpUntil([&] { return answers.Done(); })) << answers.Report();

    answers.Then("About " + ProductTitle() + ".0.0", {"Escape"}, [&](QDialog& Dialog) { ExpectDialogOf(*form_, Dialog); });
    Keys({"alt+h", "a"});
    ASSERT_TRUE(pumpUntil([&] { return answers.Done(); })) << answers.Report();
}

// Started under LANG=de_DE.UTF-8, the program writes sizes as a German reads them: 1,234,567 bytes
// as "1,18 MB" (not "1,,2 MB"), 131,072,000 bytes as "125 MB" (not "1,3 MB"), and 3,000,000 bytes
// in the local list as "2.930KB" (not "2.,93KB"). The language is the process's from its start:
// the test runs again in a child started in German, on an X server of its own.
TEST_F(X11WholeProgram, SizesAreListedAsAGermanReadsThemWhenStartedInGerman)
{
    const QString german = QStringLiteral("de_DE.UTF-8");
    HFTP_NEED(OnX11(), OnX11Why);
    if (qEnvironmentVariable("LANG") != german || qEnvironmentVariableIsSet("LC_ALL")) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"LC_ALL", "LC_NUMERIC", "LANGUAGE"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(QStringLiteral("LANG"), german);
        RunCurrentTestInChild(environment,
                              {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 1280x900x24 -nolisten tcp"},
                              "under LANG=" + german);
        return;
    }
    NEED_X11_AND_SERVER();
    HFTP_NEED(QString::fromLatin1(std::setlocale(LC_NUMERIC, nullptr)) == german,
              "the locale de_DE.UTF-8 (scripts/setup generates it)");
    WriteSparseFile(Server("small.bin"), 1234567);
    WriteSparseFile(Server("large.bin"), 131072000);
    WriteSparseFile(local_.Path("local.bin"), 3000000);
    // Both lists show their details.
    AppSettings()->LvRemoteViewStyle = 3;
    AppSettings()->LvMyComputerViewStyle = 3;
    AppSettings(1);
    TKeyAnswers answers(*session_);
    ASSERT_TRUE(Start(answers)) << answers.Report();
    TListView& remote = *form_->RemotePane().lvRemote();
    EXPECT_EQ(ShownCell(remote, "small.bin", "Size"), QString("1,18 MB"));
    EXPECT_EQ(ShownCell(remote, "large.bin", "Size"), QString("125 MB"));
    TListView& local = *form_->LocalPane().lvMyComputer();
    ASSERT_TRUE(pumpUntil([&] { return LocalItem("local.bin"); }));
    EXPECT_EQ(ShownCell(local, "local.bin", "Size"), QString("2.930KB"));
}

// The settings file cut in half while the program runs: closing the window with Alt+F4 writes back
// the server profile it holds, with a message that says the file was damaged and where the whole
// damaged file is kept, and the next start finds the profile (so the first-start wizard does not
// open).
TEST_F(X11WholeProgram, ASettingsFileCutUnderTheProgramKeepsTheProfileTheWindowHolds)
{
    NEED_X11_AND_SERVER();
    AppSettings()->ConnectAtStart = false;
    AppSettings(1);
    ASSERT_TRUE(THiveStore::CurrentUser().Flush());
    const QByteArray whole = registry_.FileText();
    const QByteArray cut = whole.left(whole.size() / 2);
    ASSERT_TRUE(ReadHiveText(whole).Root.Find(SplitRegPath(InternetRegKey + "Profiles\\loopback")));
    ASSERT_FALSE(ReadHiveText(cut).Root.Find(SplitRegPath(InternetRegKey + "Profiles\\loopback")));

    form_ = std::make_unique<TTarnwickFTPApp>();
    form_->show();
    ASSERT_TRUE(pumpUntil([&] { return form_->isActiveWindow(); }));
    registry_.WriteFileText(cut);
    // The window closes, and the program ends as its main has it; the message about the settings
    // file shows as the program shows it, and is answered with Return.
    const TApplication::ExceptionPrompt collected = TApplication::SetExceptionPrompt(nullptr);
    TKeyAnswers answers(*session_);
    answers.Then("Error", {"Return"});
    Keys({"alt+F4"});
    ASSERT_TRUE(pumpUntil([&] { return !form_->isVisible(); }));
    form_.reset();
    FreeGlobalSettings();
    EXPECT_TRUE(THiveStore::CurrentUser().Flush());
    TApplication::SetExceptionPrompt(collected);
    EXPECT_TRUE(pumpUntil([&] { return answers.Done(); })) << answers.Report();
    EXPECT_TRUE(answers.Said.value(0).contains("is damaged")) << answers.Report();
    EXPECT_TRUE(answers.Said.value(0).contains("registry.reg.bad")) << answers.Report();

    EXPECT_EQ(ReadFileOrMissing(registry_.ConfigFolder() + "/tarnwick-halyard/registry.reg.bad"), cut);
    registry_.Reload();
    ASSERT_EQ(UploadProfiles()->Profiles()->Count(), 1);
    TUploadProfileItem* profile = UploadProfiles()->GetProfile(0);
    EXPECT_EQ(profile->ItemName, "loopback");
    EXPECT_EQ(profile->Username, account_.user);
    EXPECT_EQ(profile->Password, PasswordToStore(account_.password));
}

// "Immediately Shut Down" while a server page is being saved, with a data folder that takes no
// more (a full disk): the program says that the edits could not be kept and why, stays open with
// them and lets the save go on, which then completes; nothing says the edits were kept.
TEST_F(X11WholeProgram, AnImmediateShutDownThatCannotKeepTheEditsSaysSoAndGoesOn)
{
    NEED_X11_AND_SERVER();
    server_->ThrottleUploads(account_, 64 * 1024);
    TKeyAnswers answers(*session_);
    ASSERT_NO_FATAL_FAILURE(StartEditingLargePage(answers));
    TSyntaxMemo& editor = *form_->EditorArea().SynMemo();

    // Alt+F4, Yes to saving, and, while the upload runs, "Immediately Shut Down" with the data
    // folder full from then on.
    std::unique_ptr<FileSizeLimit> full;
    answers.Then("Confirm", {"alt+y"})
        .Then("Shut Down " + Application->Title(), {"Down", "Return"},
              [&](QDialog&) {
                  EXPECT_NE(form_->Engine().Client().State(), ftpReady);
                  full = std::make_unique<FileSizeLimit>(4096);
              })
        .Then("Error", {"Return"});
    Keys({"alt+F4"});
    ASSERT_TRUE(pumpUntil([&] { return answers.Done(); }, 30000)) << answers.Report();
    full.reset();
    EXPECT_TRUE(answers.Said.last().contains("could not be kept in " + ProgramFolder() + "Kept Edits/")) << answers.Report();
    EXPECT_TRUE(answers.Said.last().contains("File too large")) << answers.Report();
    EXPECT_TRUE(form_->isVisible());
    EXPECT_EQ(editor.Lines().Strings(0), "<h1>Hello</h1>");
    EXPECT_EQ(editor.Lines().Strings(1), "<p>a line of the page</p>");
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + "Kept Edits/kept.txt"));
    EXPECT_FALSE(QFileInfo::exists(ProgramFolder() + "Kept Edits/big.html"));

    // The save goes on and completes; the log never says the edits were kept.
    server_->ThrottleUploads(account_, 0);
    EXPECT_TRUE(Settled([&] { return ReadFileOrMissing(Server("site/big.html")) == "<h1>Hello</h1>\n" + LargePage(); }, 60000))
        << ReadFileOrMissing(Server("site/big.html")).left(40).toStdString();
    for (const QString& line : form_->Engine().Log().Lines())
        EXPECT_FALSE(line.contains("is kept in")) << line.toStdString();
}
