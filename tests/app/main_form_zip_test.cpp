// The Make Zip command of the main window against pyftpdlib on loopback: the remote folder is
// downloaded into the scratch folder and packed into a dated archive whose entries and bytes are
// the server's, hidden files count and are packed, items the server refuses are named and no
// success is claimed, a folder of empty folders gives no archive,
// Cancel keeps the earlier archive, starting from the tree on another folder lists that folder
// before it asks, without a zip folder chosen the question names the folder the archive goes to,
// and a second archive of the day gets a number of its own.
#include "loopback_login.h"

#include "app/remote_pane/remote_list_view.h"
#include "app/status_bar_main.h"
#include "app/site_tree/site_tree.h"
#include "app/zip/zip_command.h"
#include "shell/pt_tree_view.h"
#include "dialogs/basic_progress_frm.h"
#include "ftp/client/ftp_client2.h"
#include "platform/rtl/date_time.h"
#include "platform/menus/action_list.h"
#include "session/session_engine.h"
#include "session/zip_archive.h"
#include "support/ftp_server_fixture.h"
#include "support/pump.h"
#include "support/scripted_menus.h"
#include "support/scripted_prompts.h"
#include "support/temp_tree.h"
#include "support/server_required.h"
#include "support/shell_fixtures.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// The archive's comment, then a line "name size md5" per file entry, sorted, read with python's
// zipfile.
QStringList ReadArchive(const QString& Path)
{
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, zipfile, hashlib\n"
                  "z = zipfile.ZipFile(sys.argv[1])\n"
                  "print(z.comment.decode())\n"
                  "for i in sorted(z.infolist(), key=lambda i: i.filename):\n"
                  "    print(i.filename, i.file_size, hashlib.md5(z.read(i)).hexdigest())\n",
                  Path});
    if (!python.waitForFinished(20000) || python.exitCode() != 0)
        return {"python failed: " + QString::fromUtf8(python.readAllStandardError())};
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

// The same lines for the files below Folder.
QStringList ReadTree(const QString& Folder)
{
    QProcess python;
    python.start("/usr/bin/python3",
                 {"-c",
                  "import sys, os, hashlib\n"
                  "base = sys.argv[1]\n"
                  "rows = []\n"
                  "for root, dirs, files in os.walk(base):\n"
                  "    for f in files:\n"
                  "        p = os.path.join(root, f)\n"
                  "        rows.append('%s %d %s' % (os.path.relpath(p, base), os.path.getsize(p),\n"
                  "                    hashlib.md5(open(p, 'rb').read()).hexdigest()))\n"
                  "print('\\n'.join(sorted(rows)))\n",
                  Folder});
    python.waitForFinished(20000);
    return QString::fromUtf8(python.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
}

QByteArray RandomBytes(int Size)
{
    QByteArray bytes(Size, '\0');
    for (char& c : bytes)
        c = char(QRandomGenerator::global()->generate());
    return bytes;
}

} // namespace

class MainFormZip : public TLoopbackFormTest {
protected:
    void SetUp() override
    {
        TLoopbackFormTest::SetUp();
        if (!server_)
            return;
        // /x/ holds nested files and an empty folder; /e/ only empty folders.
        WriteTestFile(account_.home + "/x/a.txt", "some text\n");
        WriteTestFile(account_.home + "/x/sub/b.bin", RandomBytes(70000));
        WriteTestFile(account_.home + "/x/sub/deeper/c.txt", QByteArray(5000, 'c'));
        QDir(account_.home).mkpath("x/empty");
        QDir(account_.home).mkpath("e/one/two");
        QDir(account_.home).mkpath("e/three");
        // /h/ holds only hidden files, one of them in a hidden folder.
        WriteTestFile(account_.home + "/h/.htaccess", "Deny from all\n");
        WriteTestFile(account_.home + "/h/.well-known/.key", "k\n");
        QDir().mkpath(Tree.Path("local"));
        QDir().mkpath(Tree.Path("zips"));
    }
    // Makes the window with the local pane on "local" and the archives going to "zips/", logs in
    // and goes to Folder; true once it is listed.
    bool ConnectTo(const QString& Folder)
    {
        // The site's node in the tree stands for the session's folders.
        UploadProfiles()->Add()->ItemName = "loopback";
        TTarnwickFTPApp& form = MakeForm();
        AppSettings()->ZipSaveFolder = Tree.Path("zips") + '/';
        form.resize(900, 640);
        form.show();
        if (!QTest::qWaitForWindowExposed(&form) || !form.LocalPane().GoToFolder(Tree.Path("local")))
            return false;
        StartLogin(form);
        if (!Listed("/"))
            return false;
        if (Folder != "/")
            form.Engine().Folders().ChangeFolder(Folder);
        return Listed(Folder);
    }
    bool Listed(const QString& Folder)
    {
        return pumpUntil(
            [&] {
                return Form->Engine().State().CurrentRemoteFolder == Folder && Form->RemotePane().lvRemote()->Count() > 1 &&
                       !Form->RemotePane().lvRemote()->Retrieving() && Form->Engine().Client().State() == ftpReady;
            },
            20000);
    }
    QString ArchiveName() const { return ZipArchiveName(Tree.Path("zips") + '/', "loopback", Now()); }
    // Runs Make Zip until the archive is made or refused (the test's script answers its windows).
    void MakeZip()
    {
        Form->Commands().UpdateActions();
        ASSERT_TRUE(Form->Commands().Action("actToolbarRemoteMakeZip")->isEnabled());
        Form->Commands().Execute("actToolbarRemoteMakeZip");
        ASSERT_TRUE(pumpUntil([&] { return Form->ZipCommand().ZipReturnFolder().isEmpty() && !Form->Engine().Request().QueueDone; },
                              30000))
            << Form->Engine().Log().Lines().mid(Form->Engine().Log().Lines().size() - 30).join('\n').toStdString();
        QApplication::processEvents();
    }
    // A step that keeps the text of the window and clicks Button.
    TScriptedPrompts::TStep Answer(QString& Text, const QString& Button)
    {
        return [&Text, Button](QDialog& Dialog) {
            Text = Describe(Dialog);
            Click(Button)(Dialog);
        };
    }
};

TEST_F(MainFormZip, PacksTheRemoteFolderIntoTheDatedArchive)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/x/"));
    const QString localBefore = Form->LocalPane().CurrentFolder();
    QString question, result;
    TScriptedPrompts prompts;
    prompts.Then(Answer(question, "&Make Zip")).Then(Answer(result, "OK"));
    MakeZip();

    EXPECT_TRUE(question.contains("Would you like to archive the current remote folder (/x/) and its contents? "))
        << question.toStdString();
    EXPECT_TRUE(question.contains("The ZIP will then be saved to: '" + Tree.Path("zips") + "/.'"));
    const QString archive = ArchiveName();
    ASSERT_TRUE(QFileInfo::exists(archive)) << archive.toStdString();
    EXPECT_TRUE(result.contains("Successfully archived the current remote folder (/x/) \r\nto the zip file " + archive + "."))
        << result.toStdString();
    const QStringList entries = ReadArchive(archive);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.first(), "Archived Site: 127.0.0.1, Folder: /x/ with Tarnwick Halyard FTP 5.2");
    EXPECT_EQ(entries.mid(1), ReadTree(account_.home + "/x"));
    EXPECT_EQ(entries.size(), 4);
    EXPECT_TRUE(Form->Engine().Log().Lines().contains("! Successfully archived " + archive));
    // The local pane is back; the status bar sums up the remote list again, as after a folder's
    // download; the scratch folder is empty.
    EXPECT_EQ(Form->LocalPane().CurrentFolder(), localBefore);
    EXPECT_TRUE(Form->StatusBarMain->PanelText(2).startsWith("3 object(s) ")) << Form->StatusBarMain->PanelText(2).toStdString();
    EXPECT_TRUE(QDir(Form->ZipCommand().ScratchFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

// With no zip folder chosen the archive goes to the desktop, and the question says so.
TEST_F(MainFormZip, WithoutAZipFolderTheQuestionNamesTheFolderTheArchiveGoesTo)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/x/"));
    Tree.Folder("home/Desktop");
    THomeScope home(Tree.Path("home"));
    AppSettings()->ZipSaveFolder.clear();
    QString question, result;
    TScriptedPrompts prompts;
    prompts.Then(Answer(question, "&Make Zip")).Then(Answer(result, "OK"));
    MakeZip();

    const QString desktop = Tree.Path("home/Desktop") + "/";
    EXPECT_TRUE(question.contains("The ZIP will then be saved to: '" + desktop + ".'")) << question.toStdString();
    EXPECT_TRUE(QFileInfo::exists(ZipArchiveName(desktop, "loopback", Now())));
}

TEST_F(MainFormZip, ItemsThatCouldNotBeDownloadedAreNamedAndNoSuccessIsClaimed)
{
    NEED_SERVER();
    // The listing names a file and a folder the server then refuses (550).
    WriteTestFile(account_.home + "/r/kept.txt", "kept\n");
    server_->SetListing(account_.home + "/r", {"-rw-r--r--   1 u g        5 Jan 15 10:30 kept.txt",
                                               "-rw-r--r--   1 u g     5000 Jan 15 10:30 refused.bin",
                                               "drwxr-xr-x   2 u g     4096 Jan 15 10:30 locked"});
    ASSERT_TRUE(ConnectTo("/r/"));
    TScriptedPrompts prompts;
    prompts.Then(Click("&Make Zip"));
    MakeZip();

    const QString archive = ArchiveName();
    const QStringList log = Form->Engine().Log().Lines();
    EXPECT_EQ(ReadArchive(archive).mid(1), ReadTree(account_.home + "/r"));
    EXPECT_EQ(Messages, QStringList({"The zip file " + archive +
                                     " holds the current remote folder (/r/) without 2 item(s) that could not be "
                                     "downloaded.\r\nThe log names them."}));
    EXPECT_TRUE(log.contains("* Archived " + archive + " without 2 remote item(s) that could not be downloaded."))
        << log.join('\n').toStdString();
    EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const QString& Line) {
        return Line.startsWith("* '/r/refused.bin' is left out: 550");
    })) << log.join('\n').toStdString();
    EXPECT_FALSE(log.contains("! Successfully archived " + archive));
}

TEST_F(MainFormZip, AFolderOfEmptyFoldersGivesNoArchive)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/e/"));
    const QString localBefore = Form->LocalPane().CurrentFolder();
    TScriptedPrompts prompts;
    prompts.Then(Click("&Make Zip"));
    MakeZip();

    EXPECT_TRUE(
        Form->Engine().Log().Lines().contains("* Tarnwick Halyard FTP 5.2 found that there were no files to zip."));
    EXPECT_FALSE(QFileInfo::exists(ArchiveName()));
    EXPECT_EQ(Form->LocalPane().CurrentFolder(), localBefore);
}

TEST_F(MainFormZip, HiddenFilesAreZipped)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/h/"));
    TScriptedPrompts prompts;
    prompts.Then(Click("&Make Zip")).Then(Click("OK"));
    MakeZip();

    const QString archive = ArchiveName();
    ASSERT_TRUE(QFileInfo::exists(archive)) << Form->Engine().Log().Lines().join('\n').toStdString();
    const QStringList entries = ReadArchive(archive);
    ASSERT_FALSE(entries.isEmpty());
    EXPECT_EQ(entries.mid(1), ReadTree(account_.home + "/h"));
    EXPECT_EQ(entries.size(), 3);
    // No hidden file stays behind for the next archive.
    EXPECT_TRUE(QDir(Form->ZipCommand().ScratchFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System));
}

TEST_F(MainFormZip, CancelKeepsTheEarlierArchive)
{
    NEED_SERVER();
    // Enough bytes for many progress notices, so Cancel lands while packing.
    WriteTestFile(account_.home + "/x/sub/large.bin", RandomBytes(3 << 20));
    ASSERT_TRUE(ConnectTo("/x/"));
    WriteTestFile(ArchiveName(), "earlier archive");
    // Cancel is pressed as soon as the progress window shows.
    QTimer canceller;
    QObject::connect(&canceller, &QTimer::timeout, [] {
        for (QWidget* window : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<TBasicProgressFrm*>(window); progress && progress->isVisible())
                progress->Button1->click();
    });
    TScriptedPrompts prompts;
    prompts.Then(Click("&Make Zip"));
    canceller.start(0);
    MakeZip();
    canceller.stop();

    EXPECT_EQ(Messages, QStringList({"Zip archiving operation cancelled by user."}));
    QFile earlier(ArchiveName());
    ASSERT_TRUE(earlier.open(QIODevice::ReadOnly));
    EXPECT_EQ(earlier.readAll(), "earlier archive");
    EXPECT_TRUE(QDir(Form->ZipCommand().ScratchFolder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot));
}

TEST_F(MainFormZip, FromTheTreeListsAnotherFolderFirst)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/"));
    QString question;
    TScriptedPrompts prompts;
    prompts.Then(Answer(question, "&No"));
    Form->ZipCommand().SetZipTreeFolder("/x/");
    Form->Commands().Execute("actFtpZipDirTV");
    ASSERT_TRUE(pumpUntil([&] { return !question.isEmpty(); }, 20000));
    EXPECT_EQ(Form->Engine().State().CurrentRemoteFolder, "/x/");
    EXPECT_TRUE(question.contains("the current remote folder (/x/)")) << question.toStdString();
    EXPECT_TRUE(Form->ZipCommand().ZipTreeFolder().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(ArchiveName()));
}

TEST_F(MainFormZip, TheTreesMenuZipsTheFolderOfItsNode)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/"));
    TTreeNode* node = Form->RemotePane().SiteTree().NodeOfPath("/x/");
    ASSERT_TRUE(node);
    QString question;
    TScriptedMenus menus;
    menus.Then(ChooseMenuItem("Make Zip Archive..."));
    TScriptedPrompts prompts;
    prompts.Then(Answer(question, "&Make Zip")).Then(Click("OK"));
    Form->RemotePane().tvRemote()->ShowNodeMenuAt(node, Form->RemotePane().tvRemote()->NodeTextRect(node).center());
    ASSERT_TRUE(pumpUntil([&] { return !question.isEmpty(); }, 20000));
    ASSERT_TRUE(pumpUntil([&] { return Form->ZipCommand().ZipReturnFolder().isEmpty() && !Form->Engine().Request().QueueDone; },
                          30000));
    QApplication::processEvents();

    EXPECT_TRUE(question.contains("the current remote folder (/x/)")) << question.toStdString();
    EXPECT_EQ(Form->RemotePane().tvRemote()->Selected(), node);
    EXPECT_EQ(ReadArchive(ArchiveName()).mid(1), ReadTree(account_.home + "/x"));
}

// Two archives in one session, of the whole folder and of a selected folder: the second one is
// made as the first was (its walk enters the folders again), gets a number of its own and holds
// the server's bytes, the first one keeps its bytes, and the box names the file written and the
// folder archived.
TEST_F(MainFormZip, ASecondZipInTheSessionNeverReplacesTheFirst)
{
    NEED_SERVER();
    struct TCase {
        const char* Selected; // "" for the whole folder
        const char* Archived;
        const char* Folder;   // the server's folder the archive holds
        const char* Prefix;   // the archive's entries start with it
    };
    const TCase cases[] = {
        {"", "the current remote folder (/x/)", "/x", ""},
        {"sub", "the remote folder (/x/sub/)", "/x/sub", "sub/"},
    };
    ASSERT_TRUE(ConnectTo("/x/"));
    // The archive of the day numbered Number, 1 being the first.
    const auto ArchiveOf = [this](int Number) {
        const QString first = ArchiveName();
        return Number == 1 ? first : first.left(first.size() - 4) + QString("-%1.zip").arg(Number);
    };
    const auto ReadBytes = [](const QString& Path) {
        QFile file(Path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    int number = 1;
    for (const TCase& test : cases) {
        SCOPED_TRACE(test.Archived);
        QStringList tree;
        for (const QString& line : ReadTree(account_.home + test.Folder))
            tree.append(test.Prefix + line);
        QStringList results;
        QByteArray firstBytes;
        for (int round = 0; round < 2; ++round) {
            TRemoteListView& list = *Form->RemotePane().lvRemote();
            list.ClearSelection();
            if (*test.Selected) {
                TListItem* item = list.Item(Form->Engine().RemoteList().IndexOfCaption(test.Selected));
                ASSERT_TRUE(item);
                item->SetSelected(true);
                list.SetItemFocused(item);
            }
            QString result;
            TScriptedPrompts prompts;
            prompts.Then(Click("&Make Zip")).Then(Answer(result, "OK"));
            MakeZip();
            results.append(result);
            if (round == 0)
                firstBytes = ReadBytes(ArchiveOf(number));
        }
        EXPECT_EQ(ReadBytes(ArchiveOf(number)), firstBytes);
        for (int round = 0; round < 2; ++round) {
            const QString archive = ArchiveOf(number++);
            EXPECT_TRUE(results[round].contains(QString("Successfully archived ") + test.Archived +
                                                " \r\nto the zip file " + archive + "."))
                << results[round].toStdString();
            EXPECT_EQ(ReadArchive(archive).mid(1), tree) << archive.toStdString();
        }
    }
    EXPECT_FALSE(QFileInfo::exists(ArchiveOf(5)));
}

TEST_F(MainFormZip, ASelectionZipsOnlyTheSelectedEntries)
{
    NEED_SERVER();
    ASSERT_TRUE(ConnectTo("/x/"));
    TRemoteListView& list = *Form->RemotePane().lvRemote();
    TListItem* item = list.Item(Form->Engine().RemoteList().IndexOfCaption("a.txt"));
    ASSERT_TRUE(item);
    list.ClearSelection();
    item->SetSelected(true);
    list.SetItemFocused(item);
    QString question;
    TScriptedPrompts prompts;
    prompts.Then(Answer(question, "&Make Zip")).Then(Click("OK"));
    MakeZip();

    EXPECT_TRUE(question.contains("Would you like to archive the selected remote item(s) and its content(s)? "))
        << question.toStdString();
    const QStringList entries = ReadArchive(ArchiveName());
    ASSERT_EQ(entries.size(), 2);
    EXPECT_TRUE(entries[1].startsWith("a.txt 10 ")) << entries[1].toStdString();
}
