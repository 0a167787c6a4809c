// The zip archive's name for a given day and the number a taken name gets, the text naming what
// is archived, its comment, its scratch folder and the folder that
// receives it when the chosen one is gone.
#include "session_fixture.h"

#include "platform/system/name_encoding.h"
#include "routines/file_routines.h"
#include "routines/registry_helpers.h"
#include "session/zip_archive.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace {

using ZipArchive = TSessionTest;

// HOME pointed at Folder while it lives.
class HomeScope {
public:
    explicit HomeScope(const QString& Folder) : old_(qgetenv("HOME")) { qputenv("HOME", EncodeName(Folder)); }
    ~HomeScope() { qputenv("HOME", old_); }

private:
    QByteArray old_;
};

TEST_F(ZipArchive, NameJoinsProfileAndDateWithoutSeparator)
{
    const struct {
        const char* folder;
        const char* profile;
        int year, month, day;
        const char* name;
    } cases[] = {
        {"/home/u/zips/", "MySite", 2026, 3, 7, "/home/u/zips/MySite03-07-26.zip"},
        {"/z/", "Site2", 2009, 12, 31, "/z/Site212-31-09.zip"},
        {"/z/", "", 2000, 1, 1, "/z/01-01-00.zip"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ZipArchiveName(c.folder, c.profile, EncodeDate(c.year, c.month, c.day)), c.name);
}

// A taken name gets the first free number; whatever has the name, a folder or a link that leads
// nowhere included, is never replaced.
TEST_F(ZipArchive, ATakenNameGetsTheFirstFreeNumber)
{
    const QString name = Tree.Path("loopback12-13-26.zip");
    EXPECT_EQ(FreeZipArchiveName(name), name);
    Tree.File("loopback12-13-26.zip", "first");
    EXPECT_EQ(FreeZipArchiveName(name), Tree.Path("loopback12-13-26-2.zip"));
    Tree.Folder("loopback12-13-26-2.zip");
    ASSERT_TRUE(QFile::link("nowhere", Tree.Path("loopback12-13-26-3.zip")));
    EXPECT_EQ(FreeZipArchiveName(name), Tree.Path("loopback12-13-26-4.zip"));
}

TEST_F(ZipArchive, TheMessagesNameWhatIsArchived)
{
    EXPECT_EQ(ArchivedItemsText("/x/", {}), "the current remote folder (/x/)");
    EXPECT_EQ(ArchivedItemsText("/", {"/docs/"}), "the remote folder (/docs/)");
    EXPECT_EQ(ArchivedItemsText("/", {"/a.txt"}), "the remote item(s) (/a.txt)");
    EXPECT_EQ(ArchivedItemsText("/", {"/docs/", "/a.txt"}), "the remote item(s) (/docs/, /a.txt)");
}

TEST_F(ZipArchive, CommentNamesSiteFolderAndProgram)
{
    EXPECT_EQ(ZipArchiveComment("127.0.0.1", "/x/", "Tarnwick Halyard FTP 5.2"),
              "Archived Site: 127.0.0.1, Folder: /x/ with Tarnwick Halyard FTP 5.2");
}

TEST_F(ZipArchive, ScratchFolderIsEmptiedWithoutFollowingLinks)
{
    TZipScratchFolder folder;
    ASSERT_TRUE(folder.Prepare());
    const QString scratch = folder.Path();
    EXPECT_TRUE(scratch.startsWith(GetTempFolder() + "FTPZipTemp-")) << scratch.toStdString();
    EXPECT_TRUE(scratch.endsWith('/'));
    Tree.File("outside/keep.txt", "keep");
    QDir().mkpath(scratch + "old/deeper");
    QFile(scratch + "old/deeper/f").open(QIODevice::WriteOnly);
    QFile::link(Tree.Path("outside"), scratch + "to-outside");

    ASSERT_TRUE(folder.Prepare());
    EXPECT_EQ(folder.Path(), scratch);
    EXPECT_TRUE(QDir(scratch).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot));
    EXPECT_EQ(Tree.Read("outside/keep.txt"), "keep");

    QDir(scratch).removeRecursively();
    ASSERT_TRUE(folder.Prepare()); // made again when missing
    EXPECT_TRUE(QFileInfo(scratch).isDir());
}

TEST_F(ZipArchive, EachCopyOfTheProgramHasAScratchFolderOfItsOwn)
{
    auto first = std::make_unique<TZipScratchFolder>();
    TZipScratchFolder second;
    ASSERT_TRUE(first->Prepare());
    const QString mine = first->Path();
    QFile(mine + "downloading.bin").open(QIODevice::WriteOnly);

    // The other copy starts its own archive meanwhile.
    ASSERT_TRUE(second.Prepare());
    ASSERT_TRUE(second.Prepare());
    EXPECT_NE(second.Path(), mine);
    EXPECT_TRUE(QFileInfo::exists(mine + "downloading.bin"));

    // A copy that ends takes its folder with it and leaves the other's.
    first.reset();
    EXPECT_FALSE(QFileInfo::exists(mine));
    EXPECT_TRUE(QFileInfo(second.Path()).isDir());
}

TEST_F(ZipArchive, MissingSaveFolderFallsBackToDesktopThenHomeAndIsKept)
{
    Tree.Folder("home/Desktop");
    HomeScope home(Tree.Path("home"));

    Settings().ZipSaveFolder = Tree.Path("home") + "/";
    EXPECT_EQ(EnsureZipSaveFolder(Settings()), Tree.Path("home") + "/"); // an existing folder stays
    Settings().ZipSaveFolder = Tree.Path("home"); // typed in the options without the final "/"
    EXPECT_EQ(EnsureZipSaveFolder(Settings()), Tree.Path("home") + "/");
    EXPECT_EQ(Settings().ZipSaveFolder, Tree.Path("home"));

    Settings().ZipSaveFolder = Tree.Path("deleted") + "/";
    EXPECT_EQ(EnsureZipSaveFolder(Settings()), Tree.Path("home/Desktop") + "/");
    Registry.Reload();
    {
        TFtpAppSettings reread(nullptr, MainFormRegKey);
        EXPECT_EQ(reread.ZipSaveFolder, Tree.Path("home/Desktop") + "/");
    }

    QDir(Tree.Path("home/Desktop")).removeRecursively();
    EXPECT_EQ(EnsureZipSaveFolder(Settings()), Tree.Path("home") + "/");
    EXPECT_EQ(Settings().ZipSaveFolder, Tree.Path("home") + "/");
}

// The folder the Make Zip question names is the one the packing writes to: absolute, with its
// "/", and asking leaves the setting as it is.
TEST_F(ZipArchive, TheSaveFolderIsNamedAsThePackingUsesIt)
{
    Tree.Folder("home/Desktop");
    Tree.Folder("zips");
    HomeScope home(Tree.Path("home"));
    const QString desktop = Tree.Path("home/Desktop") + "/";
    const struct {
        QString setting;
        QString folder;
    } cases[] = {
        {"", desktop},
        {Tree.Path("gone") + "/", desktop},
        {Tree.Path("zips"), Tree.Path("zips") + "/"},
        {QDir::current().relativeFilePath(Tree.Path("zips")), Tree.Path("zips") + "/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting.toStdString());
        Settings().ZipSaveFolder = c.setting;
        EXPECT_EQ(ZipSaveFolderOf(Settings()), c.folder);
        EXPECT_EQ(Settings().ZipSaveFolder, c.setting);
        EXPECT_EQ(EnsureZipSaveFolder(Settings()), c.folder);
    }
}

} // namespace
