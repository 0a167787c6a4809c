// The main window against pyftpdlib on loopback: the listing and the site tree after the login,
// the captions after a rename of the session's profile, the properties command changing a file's
// mode on the server, the remote delete, and the close query while a session is open.
#include "loopback_login.h"

#include "app/pane_frame.h"
#include "app/remote_pane/remote_drags.h"
#include "app/remote_pane/remote_list_view.h"
#include "app/site_tree/site_tree.h"
#include "app/status_bar_main.h"
#include "dialogs/close_app_dlg.h"
#include "dialogs/confirm_delete_dlg.h"
#include "dialogs/ftp_properties_dlg.h"
#include "dialogs/sites/server_edit_frm.h"
#include "ftp/client/ftp_client2.h"
#include "platform/ole/bridge/scripted_drag_loop.h"
#include "platform/rtl/application.h"
#include "platform/menus/action_list.h"
#include "platform/ui/modal_results.h"
#include "platform/widgets/label.h"
#include "platform/widgets/std_controls.h"
#include "session/session_engine.h"
#include "settings/upload_profiles.h"
#include "shell/image_combo.h"
#include "shell/pt_tree_view.h"
#include "shell/shell_list.h"
#include "shell/shell_list_data.h"
#include "support/ftp_server_fixture.h"
#include "support/pump.h"
#include "support/pump.h"
#include "support/scripted_prompts.h"
#include "support/server_required.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QMimeData>
#include <QRegularExpression>
#include <QSet>
#include <QTest>
#include <QTreeWidget>

// SetUp gives the account's home two folders (docs, www) and two files (a.txt, b.txt). A listing
// after the login then holds five rows counting "..", and the tests below count on that number.
class MainFormSession : public TLoopbackFormTest {
protected:
    void SetUp() override
    {
        TLoopbackFormTest::SetUp();
        // Without a server there is no account to fill, so SetUp stops after the base class's own
        // setup.
        if (!server_)
            return;
        QDir(account_.home).mkdir("docs");
        QDir(account_.home).mkdir("www");
        // Both files hold the same ten bytes. The download test later compares a fetched b.txt
        // against exactly this content.
        for (const char* name : {"b.txt", "a.txt"}) {
            QFile file(account_.home + '/' + name);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("some text\n");
        }
    }

    // Makes the window and logs in; true once the home folder is listed.
    bool Connect()
    {
        TTarnwickFTPApp& form = MakeForm();
        form.resize(900, 640);
        form.show();
        form.activateWindow();
        // Connect returns false if the window never becomes active, so ASSERT_TRUE(Connect())
        // fails the test before a login is started.
        if (!QTest::qWaitForWindowActive(&form))
            return false;
        StartLogin(form);
        // The login is done only once the list has more than the ".." row and no retrieval is
        // still running. With the home's four entries, a count above one means the server's
        // listing has arrived.
        return Settled([&] { return form.RemotePane().lvRemote()->Count() > 1 && !form.RemotePane().lvRemote()->Retrieving(); });
    }
    bool Settled(const std::function<bool()>& Condition)
    {
        // Every wait also requires the client to be back at ftpReady. A condition that turns true
        // while a reply is still due, such as a file already on disk, then does not let the test
        // go on mid-request. False after 20000 ms.
        return pumpUntil([&] { return Condition() && Form->Engine().Client().State() == ftpReady; }, 20000);
    }
    // The entry's row in the engine's remote list, or -1 when no entry has that caption, as the
    // rename and delete tests check.
    int Row(const QString& Caption) { return Form->Engine().RemoteList().IndexOfCaption(Caption); }
    // The local list's row of the entry Name; null while it has none.
    TListItem* LocalRow(const QString& Name)
    {
        TPTShellList& list = *Form->LocalPane().lvMyComputer();
        // Rows without item data are skipped. The slash in the suffix keeps a partial name from
        // matching: for Name "in", ".../in" matches but ".../bin" does not.
        for (int i = 0; i < list.Count(); ++i)
            if (list.GetItemData(i) && list.GetItemData(i)->GetPath().endsWith('/' + Name))
                return list.Item(i);
        return nullptr;
    }
    void Focus(const QString& Caption)
    {
        // Focus and selection only take effect in the active window, so the window is activated
        // first and the wait asserts on it.
        Form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(Form.get()));
        // Commands such as delete and properties are enabled by UpdateActions for the focused
        // pane, so the remote view gets the keyboard focus.
        Form->RemotePane().lvRemote()->View()->setFocus();
        // ".." is taken as the view's first row rather than looked up through Row; any other
        // caption is looked up, and the assert catches a caption the list does not hold.
        TListItem* item = Form->RemotePane().lvRemote()->Item(Caption == ".." ? 0 : Row(Caption));
        ASSERT_TRUE(item) << Caption.toStdString();
        // Clearing first leaves the chosen row as the only selection, so a delete, rename or drag
        // acts on that one entry.
        Form->RemotePane().lvRemote()->ClearSelection();
        item->SetSelected(true);
        Form->RemotePane().lvRemote()->SetItemFocused(item);
        // Lets the selection and focus changes reach their handlers before the caller runs a
        // command.
        QApplication::processEvents();
    }
};

TEST_F(MainFormSession, ShowsTheListingTheComboAndTheLogAfterTheLogin)
{
    NEED_SERVER();
    ASSERT_TRUE(Connect());
    TTarnwickFTPApp& form = *Form;
    QStringList captions;
    // Captions are read from the view's model, that is what the user sees, rather than from the
    // engine's list.
    for (int i = 0; i < form.RemotePane().lvRemote()->Count(); ++i)
        captions += form.RemotePane().lvRemote()->View()->model()->index(i, 0).data().toString();
    // "..", the folders, then the files (in the server's order).
    ASSERT_EQ(captions.size(), 5);
    EXPECT_EQ(captions[0], "..");
    // Sets compare each group without its order: only the grouping of folders before files is
    // fixed.
    EXPECT_EQ(QSet<QString>(captions.begin() + 1, captions.begin() + 3), QSet<QString>({"docs", "www"}));
    EXPECT_EQ(QSet<QString>(captions.begin() + 3, captions.end()), QSet<QString>({"a.txt", "b.txt"}));
    EXPECT_EQ(form.RemotePane().GetRemoteComboPath(), "/");
    const QStringList& log = form.Engine().Log().Lines();
    // The password line is logged masked.
    EXPECT_TRUE(log.contains("> PASS (hidden)"));
    // A 230 reply is the FTP server's acceptance of the login.
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& Line) { return Line.startsWith("< 230"); }));
    EXPECT_FALSE(form.StatusBarMain->PanelText(1).isEmpty());

    // The shared commands now work on the remote pane.
    form.RemotePane().lvRemote()->View()->setFocus();
    QApplication::processEvents();
    form.Commands().UpdateActions();
    // Each session command is enabled while connected, and connect is disabled while a session is
    // open.
    for (const char* name : {"actFtpCwd", "actFtpCDup", "actFtpDir", "actFtpQuit", "actFtpTerminate"})
        EXPECT_TRUE(form.Commands().Action(name)->isEnabled()) << name;
    EXPECT_FALSE(form.Commands().Action("actFtpConnect")->isEnabled());
    // The ".." row cannot be deleted; focusing a file enables both delete actions.
    Focus("..");
    form.Commands().UpdateActions();
    EXPECT_FALSE(form.Commands().Action("actToolbarRemoteDel")->isEnabled());
    Focus("a.txt");
    form.Commands().UpdateActions();
    EXPECT_TRUE(form.Commands().Action("actToolbarRemoteDel")->isEnabled());
    EXPECT_TRUE(form.Commands().Action("actToolbarDelete")->isEnabled());

    // The caption names the site while connected and is the program's title again offline.
    EXPECT_TRUE(form.windowTitle().startsWith(Application->Title() + " - ")) << form.windowTitle().toStdString();
    form.Commands().Execute("actFtpQuit");
    // Quitting completes asynchronously, so the test waits for the frame's caption to read
    // "Offline" before checking the title.
    EXPECT_TRUE(pumpUntil([&] { return form.RemotePane().fraRemoteSite()->Caption() == "Offline"; }, 10000));
    EXPECT_EQ(form.windowTitle(), Application->Title());
}

TEST_F(MainFormSession, TheConnectedSitesNodeStandsForTheCurrentFolder)
{
    NEED_SERVER();
    // The profile's name is what the site tree and the captions show for this session.
    UploadProfiles()->Add()->ItemName = "loopback";
    ASSERT_TRUE(Connect());
    TSiteTree& sites = Form->RemotePane().SiteTree();
    TTreeNode* site = sites.FindSiteNode("loopback");
    ASSERT_NE(site, nullptr);
    // The home folder "/" maps to the site node itself, not to a child of it, and the tree's
    // selection follows the current folder onto it.
    EXPECT_EQ(sites.NodeOfPath("/"), site);
    EXPECT_EQ(Form->RemotePane().tvRemote()->Selected(), site);
    QStringList folders;
    // The site node's children are the home's folders only; the two files get no node.
    for (int i = 0; i < site->Count(); ++i)
        folders += site->Item(i)->Text();
    EXPECT_EQ(QSet<QString>(folders.begin(), folders.end()), QSet<QString>({"docs", "www"}));
}

// The captions name the session's profile: renamed in the site manager while connected, they
// follow at once.
TEST_F(MainFormSession, RenamingTheConnectedProfileRenamesTheCaptions)
{
    NEED_SERVER();
    UploadProfiles()->Add()->ItemName = "loopback";
    ASSERT_TRUE(Connect());
    EXPECT_EQ(Form->windowTitle(), Application->Title() + " - loopback (127.0.0.1)");
    TScriptedPrompts prompts;
    // The scripted handler answers the next dialog shown. It renames the first profile under the
    // first top-level item and confirms, and Execute returns only after the dialog has closed.
    prompts.Then([](QDialog& Dialog) {
        auto* manager = dynamic_cast<TServerEditFrm*>(&Dialog);
        ASSERT_TRUE(manager);
        manager->tvServers->topLevelItem(0)->child(0)->setText(0, "renamed");
        Click("OK")(Dialog);
    });
    Form->Commands().Execute("actViewServers");
    EXPECT_EQ(Form->windowTitle(), Application->Title() + " - renamed (127.0.0.1)");
    EXPECT_EQ(Form->RemotePane().fraRemoteSite()->Caption(), "Connected to renamed (127.0.0.1)");
}

TEST_F(MainFormSession, PropertiesChangeTheModeOnTheServer)
{
    NEED_SERVER();
    ASSERT_TRUE(Connect());
    // Starting from owner read and write only, so a mode of 755 is a visible change on disk.
    QFile::setPermissions(account_.home + "/a.txt", QFile::ReadOwner | QFile::WriteOwner);
    Focus("a.txt");
    TScriptedPrompts prompts;
    prompts.Then([](QDialog& Dialog) {
        auto& dialog = static_cast<TFtpPropertiesDlgFrm&>(Dialog);
        dialog.txtNumeric->setText("755");
        dialog.btnOk->click();
    });
    Form->Commands().Execute("actToolbarRemoteProperties");
    ASSERT_EQ(prompts.Shown(), 1);
    // The mode goes out as SITE CHMOD with the octal digits and the name relative to the current
    // folder.
    EXPECT_TRUE(Form->Engine().Log().Lines().contains("> SITE CHMOD 755 a.txt"));
    // 755 is rwx for the owner, r-x for the group and r-x for others, written here as Qt
    // permission flags.
    const QFile::Permissions expected = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::ExeGroup | QFile::ReadOther | QFile::ExeOther;
    EXPECT_TRUE(pumpUntil([&] {
        // Qt's User flags describe the current user's access, not the mode bits, so they are
        // masked out before the comparison.
        return (QFileInfo(account_.home + "/a.txt").permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser)) ==
               expected;
    }));
}

namespace {

// The entry's mode as the nine letters of a listing ("rw-r-----").
QString ModeLetters(const QString& Path)
{
    const QFile::Permissions mode = QFileInfo(Path).permissions();
    // Listed in owner, group, others order, so for example mode 0755 yields "rwxr-xr-x".
    const std::pair<QFile::Permission, char> bits[] = {
        {QFile::ReadOwner, 'r'}, {QFile::WriteOwner, 'w'}, {QFile::ExeOwner, 'x'}, {QFile::ReadGroup, 'r'},
        {QFile::WriteGroup, 'w'}, {QFile::ExeGroup, 'x'}, {QFile::ReadOther, 'r'}, {QFile::WriteOther, 'w'},
        {QFile::ExeOther, 'x'}};
    QString letters;
    for (const auto& [bit, letter] : bits)
        letters += mode & bit ? QChar(letter) : QChar('-');
    return letters;
}

} // namespace

// A new mode and a new name in the properties of a file or a folder: the server renames the entry
// whether it takes the mode or refuses it, and the list then shows the new name with the mode the
// server has.
TEST_F(MainFormSession, PropertiesRenameWithTheModeAndTheListShowsTheServersMode)
{
    NEED_SERVER();
    QFile::setPermissions(account_.home + "/a.txt", QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(account_.home + "/b.txt", QFile::ReadOwner | QFile::WriteOwner);
    QFile::setPermissions(account_.home + "/docs", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(Connect());
    // One entry to rename with a mode of 755, whether the server accepts mode changes, and the
    // mode expected afterwards.
    struct Case {
        const char* name;
        bool modesAllowed;
        const char* mode; // on the server afterwards
    };
    // b.txt comes last because nothing here lifts the server's refusal once it is set. It keeps
    // the rw------- given at the start.
    const Case cases[] = {{"a.txt", true, "rwxr-xr-x"}, {"docs", true, "rwxr-xr-x"}, {"b.txt", false, "rw-------"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.modesAllowed)
            server_->DenyModeChanges(account_);
        const QString renamed = QString(c.name) + "-new";
        Focus(c.name);
        TScriptedPrompts prompts;
        prompts.Then([&](QDialog& Dialog) {
            auto& dialog = static_cast<TFtpPropertiesDlgFrm&>(Dialog);
            dialog.txtFilename->setText(renamed);
            dialog.txtNumeric->setText("755");
            dialog.btnOk->click();
        });
        Form->Commands().Execute("actToolbarRemoteProperties");
        ASSERT_EQ(prompts.Shown(), 1);
        // The wait needs the new name both on disk and in the list before the old name is checked
        // as gone.
        ASSERT_TRUE(Settled([&] { return QFileInfo::exists(account_.home + '/' + renamed) && Row(renamed) > 0; }));
        EXPECT_FALSE(QFileInfo::exists(account_.home + '/' + c.name));
        EXPECT_EQ(Row(c.name), -1);
        EXPECT_EQ(ModeLetters(account_.home + '/' + renamed), c.mode);
        // The listing's attribute string begins with the type letter ("d" or "-"); mid(1) drops
        // it, leaving the nine mode letters.
        EXPECT_EQ(Form->Engine().RemoteList().Row(Row(renamed)).Attributes().mid(1), c.mode);
    }
}

// A rename alone in the properties sends no mode, so the set-id and sticky bits the dialog cannot
// show stay as they are.
TEST_F(MainFormSession, PropertiesRenameAloneSendsNoMode)
{
    NEED_SERVER();
    // The server reports these lines instead of the real modes. 's' is set-user-id with owner
    // execute, 'S' is set-user-id without it, and 't' is the sticky bit with others' execute.
    server_->SetListing(account_.home, {"drwxrwxrwt   2 u g     4096 Jan 15 10:30 docs",
                                        "-rwsr-xr-x   1 u g       10 Jan 15 10:30 a.txt",
                                        "-rwSr--r--   1 u g       10 Jan 15 10:30 b.txt"});
    ASSERT_TRUE(Connect());
    for (const char* name : {"docs", "a.txt", "b.txt"}) {
        SCOPED_TRACE(name);
        const QString renamed = QString(name) + "-new";
        Focus(name);
        TScriptedPrompts prompts;
        prompts.Then([&](QDialog& Dialog) {
            static_cast<TFtpPropertiesDlgFrm&>(Dialog).txtFilename->setText(renamed);
            static_cast<TFtpPropertiesDlgFrm&>(Dialog).btnOk->click();
        });
        Form->Commands().Execute("actToolbarRemoteProperties");
        ASSERT_EQ(prompts.Shown(), 1);
        ASSERT_TRUE(Settled([&] { return QFileInfo::exists(account_.home + '/' + renamed) && Row(renamed) > 0; }));
    }
    const QStringList& log = Form->Engine().Log().Lines();
    // No CHMOD line at all means none of the three renames sent a mode.
    EXPECT_FALSE(std::any_of(log.begin(), log.end(), [](const QString& Line) { return Line.contains("CHMOD"); }));
}

TEST_F(MainFormSession, DeletesTheSelectedFileOnceConfirmed)
{
    NEED_SERVER();
    ASSERT_TRUE(Connect());
    Focus("b.txt");
    {
        // The first attempt sits in its own scope, so its scripted prompts end before the second
        // attempt scripts a new answer.
        TScriptedPrompts prompts;
        prompts.Then(Click("&No"));
        Form->Commands().Execute("actToolbarDelete");
        EXPECT_EQ(prompts.Shown(), 1);
    }
    EXPECT_TRUE(QFile::exists(account_.home + "/b.txt"));
    // b.txt is focused again before the second attempt so the delete acts on it.
    Focus("b.txt");
    QString said;
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        said = static_cast<TConfirmDeleteDlgFrm&>(Dialog).Label1->text();
        Click("&Yes")(Dialog);
    });
    Form->Commands().Execute("actToolbarDelete");
    EXPECT_EQ(said, "Are you sure you want to permanently delete 'b.txt'?");
    // The wait needs both the file gone on the server and its row gone from the list.
    EXPECT_TRUE(Settled([&] { return !QFile::exists(account_.home + "/b.txt") && Row("b.txt") < 0; }));
    EXPECT_TRUE(QFile::exists(account_.home + "/a.txt"));
}

TEST_F(MainFormSession, FilesDroppedWhileARequestRunsAreRefused)
{
    NEED_SERVER();
    ASSERT_TRUE(Connect());
    const QString local = Tree.Path("new.txt");
    Tree.File("new.txt", "dropped\n");
    // The change of folder starts a request that is still running when the drop arrives, so the
    // drop is refused. After the listing of "/docs/" has settled, the same drop uploads into it.
    Form->Engine().Folders().ChangeFolder("docs");
    Form->RemotePane().Drags().DropFileTargetDrop({local});
    EXPECT_EQ(Messages, QStringList({"The program is currently busy with an existing transfer. Please try again when the "
                                     "transfer is complete."}));
    ASSERT_TRUE(Settled([&] { return Form->Engine().State().CurrentRemoteFolder == "/docs/" && !Form->RemotePane().lvRemote()->Retrieving(); }));
    Form->RemotePane().Drags().DropFileTargetDrop({local});
    EXPECT_TRUE(Settled([&] { return QFile::exists(account_.home + "/docs/new.txt"); }));
}

TEST_F(MainFormSession, TerminateWhileARequestRunsAnsweredNoChangesNothing)
{
    NEED_SERVER();
    ASSERT_TRUE(Connect());
    // The terminate confirmation is answered No, so the running change of folder completes and the
    // client stays connected.
    MessageAnswer = mrNo;
    Form->Engine().Folders().ChangeFolder("docs");
    Form->Commands().Execute("actFtpTerminate");
    ASSERT_EQ(Messages.size(), 1);
    EXPECT_TRUE(Messages[0].startsWith("An active session is still open."));
    EXPECT_TRUE(Settled([&] { return Form->Engine().State().CurrentRemoteFolder == "/docs/" && !Form->RemotePane().lvRemote()->Retrieving(); }));
    EXPECT_TRUE(Form->Engine().Client().Connected());
}

TEST_F(MainFormSession, ColumnClicksSortTheFilesAndDoubleClicksEnterFolders)
{
    NEED_SERVER();
    QFile big(account_.home + "/big.bin");
    ASSERT_TRUE(big.open(QIODevice::WriteOnly));
    big.write(QByteArray(5000, 'x'));
    big.close();
    ASSERT_TRUE(Connect());
    TRemoteListView& list = *Form->RemotePane().lvRemote();
    const auto caption = [&](int Row) { return list.View()->model()->index(Row, 0).data().toString(); };
    // The first click on column 1 sorts by size and the second reverses it. ".." stays first and
    // the two folders take rows 1 and 2, so the 5000-byte file leads the ten-byte ones at row 3.
    list.OnColumnClick(&list, 1); // by size, ascending
    list.OnColumnClick(&list, 1); // and descending
    EXPECT_EQ(list.SortDirection(), 0);
    EXPECT_EQ(caption(0), "..");
    EXPECT_EQ(caption(3), "big.bin");
    // Six rows: "..", docs, www, big.bin, a.txt, b.txt.
    EXPECT_EQ(list.Count(), 6);

    Focus("docs");
    list.OnDblClick(&list);
    EXPECT_TRUE(Settled([&] { return Form->RemotePane().GetRemoteComboPath() == "/docs/" && !list.Retrieving(); }));
    EXPECT_EQ(list.Count(), 1); // an empty folder shows ".." only
    Focus("..");
    list.OnDblClick(&list);
    // Back at the home folder, the same six rows are listed again.
    EXPECT_TRUE(Settled([&] { return Form->RemotePane().GetRemoteComboPath() == "/" && list.Count() == 6; }));
}

// The close prompt while connected: Cancel stays, "complete the task" closes after the server's
// 221, "immediately" closes at once.
TEST_F(MainFormSession, CloseQueryWhileConnected)
{
    NEED_SERVER();
    // A negative choice clicks Button2 (cancel). Otherwise the combo is set to index Choice - 1
    // before Button1: answer(1) picks index 0, answer(2) picks index 1.
    const auto answer = [](int Choice) {
        return [Choice](QDialog& Dialog) {
            auto& dialog = static_cast<TCloseAppFrm&>(Dialog);
            if (Choice < 0) {
                dialog.Button2->click();
                return;
            }
            dialog.cbClose->setCurrentIndex(Choice - 1);
            dialog.Button1->click();
        };
    };
    ASSERT_TRUE(Connect());
    {
        TScriptedPrompts prompts;
        prompts.Then(answer(-1));
        // A cancelled close returns false, and the window and the session both stay.
        EXPECT_FALSE(Form->close());
        EXPECT_TRUE(Form->isVisible());
        EXPECT_TRUE(Form->Engine().Client().Connected());
    }
    {
        TScriptedPrompts prompts;
        prompts.Then(answer(1));
        EXPECT_FALSE(Form->close()); // stays open until the session has ended
        EXPECT_TRUE(pumpUntil([&] { return !Form->isVisible(); }, 10000));
        // Exactly one 221 reply means the session ended once, before the window hid.
        EXPECT_TRUE(Form->Engine().Log().Lines().filter(QRegularExpression("^< 221")).size() == 1);
        EXPECT_FALSE(Form->Engine().Client().Connected());
    }
    // Destroying the closed form lets Connect build a fresh one and log in again for the last
    // choice.
    Form.reset();
    ASSERT_TRUE(Connect());
    TScriptedPrompts prompts;
    prompts.Then(answer(2));
    // The immediate choice lets close() succeed at once.
    EXPECT_TRUE(Form->close());
    EXPECT_FALSE(Form->isVisible());
}

// A download dragged out while another request runs is refused, as a drop of local files is;
// once the request has ended the same drag downloads.
TEST_F(MainFormSession, RemoteEntriesDraggedWhileARequestRunsAreRefused)
{
    NEED_SERVER();
    const QString local = Tree.Path("local");
    ASSERT_TRUE(QDir().mkpath(local));
    QFile inDocs(account_.home + "/docs/c.txt");
    ASSERT_TRUE(inDocs.open(QIODevice::WriteOnly));
    inDocs.write("in docs\n");
    inDocs.close();
    ASSERT_TRUE(Connect());
    ASSERT_TRUE(Form->LocalPane().GoToFolder(local));
    // b.txt is focused in the home folder, and the drag starts while the change to docs is still
    // running; the refused drag must not fetch it.
    Focus("b.txt");
    Form->Engine().Folders().ChangeFolder("docs");
    Form->RemotePane().Drags().DownloadDrag("lvRemote");
    EXPECT_EQ(Messages, QStringList({"The program is currently busy with an existing transfer. Please try again when the "
                                     "transfer is complete."}));
    ASSERT_TRUE(Settled([&] { return Form->Engine().State().CurrentRemoteFolder == "/docs/" && !Form->RemotePane().lvRemote()->Retrieving(); }));
    // In "/docs/" the only file is c.txt; only it is downloaded.
    Focus("c.txt");
    Form->RemotePane().Drags().DownloadDrag("lvRemote");
    EXPECT_TRUE(Settled([&] { return QFileInfo::exists(local + "/c.txt"); }));
    EXPECT_FALSE(QFileInfo::exists(local + "/b.txt"));
}

TEST_F(MainFormSession, RemoteFilesDroppedOnALocalFolderAreDownloadedIntoIt)
{
    NEED_SERVER();
    const QString local = Tree.Path("local");
    ASSERT_TRUE(QDir().mkpath(local + "/in"));
    ASSERT_TRUE(Connect());
    TTarnwickFTPApp& form = *Form;
    ASSERT_TRUE(form.LocalPane().GoToFolder(local));
    TListItem* in = nullptr;
    // The local list fills asynchronously, so the row pointer is captured when it first appears.
    ASSERT_TRUE(pumpUntil([&] { return (in = LocalRow("in")) != nullptr; }, 5000));
    Focus("b.txt");

    // Only drags of remote entries are taken.
    EXPECT_TRUE(form.LocalPane().lvMyComputerDragOver("lvRemote"));
    EXPECT_FALSE(form.LocalPane().lvMyComputerDragOver("lvMyComputer"));

    // The drop lands on the local folder "in".
    QWidget* viewport = form.LocalPane().lvMyComputer()->View()->viewport();
    // ItemRect is in the list widget's coordinates; mapFrom converts it to the viewport's, where
    // the events are sent.
    const QPoint at = viewport->mapFrom(form.LocalPane().lvMyComputer(), form.LocalPane().lvMyComputer()->ItemRect(in).center());
    QMimeData data;
    // The payload names the source list, the same name the drag-over check takes.
    data.setData("application/x-tarnwick-remote-items", "lvRemote");
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    ASSERT_TRUE(Settled([&] { return QFileInfo::exists(local + "/in/b.txt"); }));
    QFile file(local + "/in/b.txt");
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "some text\n");
    EXPECT_FALSE(QFileInfo::exists(local + "/in/a.txt"));
    // After the drop the local pane shows the target folder.
    EXPECT_EQ(form.LocalPane().CurrentFolder(), local + "/in");
}

TEST_F(MainFormSession, LocalFilesDraggedOntoARemoteFolderAreUploadedIntoIt)
{
    NEED_SERVER();
    const QString local = Tree.Path("local");
    ASSERT_TRUE(QDir().mkpath(local));
    for (const char* name : {"up.txt", "stay.txt"}) {
        QFile file(local + '/' + name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("up\n");
    }
    ASSERT_TRUE(Connect());
    TTarnwickFTPApp& form = *Form;
    ASSERT_TRUE(form.LocalPane().GoToFolder(local));
    TListItem* up = nullptr;
    ASSERT_TRUE(pumpUntil([&] { return (up = LocalRow("up.txt")) != nullptr; }, 5000));
    // Only up.txt is selected, so stay.txt must not be uploaded.
    form.LocalPane().lvMyComputer()->ClearSelection();
    up->SetSelected(true);
    form.LocalPane().lvMyComputer()->SetItemFocused(up);

    // The remote list takes its own drag and the local pane's, not the tree's.
    EXPECT_TRUE(form.RemotePane().Drags().lvRemoteDragOver("lvRemote"));
    EXPECT_TRUE(form.RemotePane().Drags().lvRemoteDragOver("lvMyComputer"));
    EXPECT_FALSE(form.RemotePane().Drags().lvRemoteDragOver("tvRemote"));

    // Dropped on the row of "www": the upload goes into that folder.
    const QPoint at = form.RemotePane().lvRemote()->ItemRect(form.RemotePane().lvRemote()->Item(Row("www"))).center();
    // Two scripted steps at the www row, first with the left button held, then with no button. The
    // loop is installed only around StartOleDrag and removed afterwards.
    win::ScriptedDragLoop loop({{form.RemotePane().lvRemote(), at, win::MK_LBUTTON}, {form.RemotePane().lvRemote(), at, 0}});
    win::SetDragLoop(&loop);
    form.LocalPane().lvMyComputer()->StartOleDrag(0);
    win::SetDragLoop(nullptr);
    ASSERT_TRUE(Settled([&] { return QFileInfo::exists(account_.home + "/www/up.txt"); }));
    // The upload went into www, not into the current remote folder.
    EXPECT_FALSE(QFileInfo::exists(account_.home + "/up.txt"));
    EXPECT_FALSE(QFileInfo::exists(account_.home + "/www/stay.txt"));
}
