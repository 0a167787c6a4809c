// Saving documents: the saved name stays the same file (links, other names, owner, permissions),
// what is not a plain file or may not be written is refused, and a write in place that fails puts
// the old text back.
#include "platform/rtl/streams.h"
#include "platform/system/document_file.h"
#include "platform/system/local_names.h"
#include "platform/system/name_encoding.h"
#include "support/file_size_limit.h"
#include "support/temp_tree.h"
#include "support/unprivileged.h"

#include <gtest/gtest.h>

#include <functional>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Uses EXPECT rather than ASSERT because gtest's ASSERT macros only work in functions returning
// void; if stat fails, st stays zero-filled, so the comparisons made on it afterwards fail
// visibly.
struct stat StatOf(const QString& Name)
{
    struct stat st {};
    EXPECT_EQ(::stat(EncodeName(Name).constData(), &st), 0) << Name.toStdString();
    return st;
}

// The message SaveDocumentFile raised, or "" when it saved.
QString Save(const QString& Name, const QByteArray& Data)
{
    // Only EFCreateError is caught, so any other exception leaves the test as a failure. Success
    // returns an empty QString, which callers compare with "".
    try {
        SaveDocumentFile(Name, Data);
        return {};
    } catch (const EFCreateError& E) {
        return E.Message;
    }
}

// Writes Data over the file Name and checks that it did and that the file stayed the one it was;
// InPlace: the very inode was written.
void ExpectSavedAsTheSameFile(const TTempTree& Tree, const QString& Name, const QByteArray& Data, bool InPlace)
{
    // The listing taken before the save is compared at the end, so any temporary or backup file
    // the save leaves in the folder shows up as a difference.
    const QStringList entries = Tree.List();
    const struct stat before = StatOf(Tree.Path(Name));
    EXPECT_EQ(Save(Tree.Path(Name), Data), "");
    EXPECT_EQ(Tree.Read(Name), Data);
    const struct stat after = StatOf(Tree.Path(Name));
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    // An equal link count means every other name still refers to this file and not to a leftover
    // copy.
    EXPECT_EQ(after.st_nlink, before.st_nlink);
    // The inode is checked only for in-place cases; otherwise the save may end up with a new
    // inode, as long as mode, owner, group and links match.
    if (InPlace) {
        EXPECT_EQ(after.st_ino, before.st_ino);
    }
    EXPECT_EQ(Tree.List(), entries); // nothing left beside it
}

// A second name for the file Name.
void Link(const TTempTree& Tree, const QString& Name, const QString& Second)
{
    // Makes a hard link, so the file's link count becomes 2 and both names show the same bytes.
    ASSERT_EQ(::link(EncodeName(Tree.Path(Name)).constData(), EncodeName(Tree.Path(Second)).constData()), 0);
}

void Chmod(const QString& Name, mode_t Mode)
{
    ASSERT_EQ(::chmod(EncodeName(Name).constData(), Mode), 0) << Name.toStdString();
}

} // namespace

TEST(DocumentFile, ASavedNameStaysTheFileItWas)
{
    // getpwnam returns null when there is no such user; the case that needs it is then skipped at
    // the loop.
    const passwd* nobody = ::getpwnam("nobody");
    const struct {
        const char* What;
        std::function<void(const TTempTree&)> Make;
        const char* Saved;
        QByteArray Data;
        bool InPlace;
        bool NeedsRoot = false; // to give a file to another user
    } cases[] = {
        {"a plain file keeps its permission bits",
         [](const TTempTree& Tree) {
             Tree.File("page.txt", "old text\n");
             // Setting explicit permission bits lets the st_mode comparison catch a save that does
             // not carry them over.
             Chmod(Tree.Path("page.txt"), 0640);
         },
         "page.txt", "new text\n", false},
        {"a file with a second name is written in place, longer",
         [](const TTempTree& Tree) {
             Tree.File("page.txt", "old\n");
             Link(Tree, "page.txt", "other.txt");
         },
         "page.txt", QByteArray(70000, 'n'), true},
        {"a file with a second name is written in place, shorter",
         [](const TTempTree& Tree) {
             // Shrinking from 70000 bytes to 6: a write in place that did not truncate would leave
             // a tail of 'o' bytes, and Read would then differ from Data.
             Tree.File("page.txt", QByteArray(70000, 'o'));
             Link(Tree, "page.txt", "other.txt");
         },
         "page.txt", "short\n", true},
        {"another user's file keeps its owner and group",
         [nobody](const TTempTree& Tree) {
             Tree.File("page.txt", "old\n");
             // Only root may give a file to another user, hence NeedsRoot on this case.
             ASSERT_EQ(::chown(EncodeName(Tree.Path("page.txt")).constData(), nobody->pw_uid, nobody->pw_gid), 0);
             Chmod(Tree.Path("page.txt"), 0664);
         },
         "page.txt", "new\n", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.What);
        // Skipped unless running as root with a "nobody" account.
        if (c.NeedsRoot && (::geteuid() != 0 || !nobody))
            continue;
        // &c - cases is the case's index (0 to 3), so each case gets its own fresh tree.
        TTempTree tree(QString::number(&c - cases));
        c.Make(tree);
        ExpectSavedAsTheSameFile(tree, c.Saved, c.Data, c.InPlace);
        if (c.InPlace) {
            // After a write in place, the second name reads the new bytes too.
            EXPECT_EQ(tree.Read("other.txt"), c.Data);
        }
    }
}

TEST(DocumentFile, ALinkStaysALinkAndANewFileTakesTheUmask)
{
    TTempTree tree;
    tree.File("real.txt", "old\n");
    tree.Link("link.txt", "real.txt");
    // Saving through a symbolic link must write the file it points at and leave the link itself in
    // place.
    EXPECT_EQ(Save(tree.Path("link.txt"), "new\n"), "");
    EXPECT_TRUE(tree.IsLink("link.txt"));
    EXPECT_EQ(tree.Read("real.txt"), "new\n");

    // A link that leads nowhere yet: the file it names is made.
    tree.Link("dangling.txt", "made.txt");
    EXPECT_EQ(Save(tree.Path("dangling.txt"), "made\n"), "");
    EXPECT_TRUE(tree.IsLink("dangling.txt"));
    EXPECT_EQ(tree.Read("made.txt"), "made\n");
    // & 07777 drops the file-type bits, so only the permission, setuid, setgid and sticky bits are
    // compared with NewFileMode().
    EXPECT_EQ(StatOf(tree.Path("made.txt")).st_mode & 07777, NewFileMode());
}

TEST(DocumentFile, WhatIsNotAPlainFileIsRefusedUntouched)
{
    TTempTree tree;
    ASSERT_EQ(::mkfifo(EncodeName(tree.Path("pipe")).constData(), 0644), 0);
    tree.Folder("folder");
    // stat follows this link, so the check below sees the character device /dev/null.
    tree.Link("device", "/dev/null");
    const QStringList entries = tree.List();
    const struct {
        const char* Name;
        const char* Kind;
        mode_t Type;
    } cases[] = {
        {"pipe", "a named pipe", S_IFIFO},
        {"folder", "a folder", S_IFDIR},
        {"device", "a device", S_IFCHR},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString name = tree.Path(c.Name);
        EXPECT_EQ(Save(name, "text\n"), QStringLiteral("Cannot save to \"%1\": it is %2, not a plain file.").arg(name, c.Kind));
        // The entry must still be of its old type, i.e. not replaced by a plain file.
        EXPECT_EQ(StatOf(name).st_mode & S_IFMT, c.Type);
    }
    // stat follows links, so the earlier type check cannot tell whether "device" is still a link;
    // IsLink can.
    EXPECT_TRUE(tree.IsLink("device"));
    EXPECT_EQ(tree.List(), entries);
}

TEST(DocumentFile, AWriteInPlaceThatFailsPartWayPutsTheOldTextBack)
{
    TTempTree tree;
    tree.File("page.txt", "the old text\n");
    Link(tree, "page.txt", "other.txt");
    const ino_t inode = StatOf(tree.Path("page.txt")).st_ino;

    // Files may not grow past 4096 bytes: the new text stops part-way.
    QString message;
    {
        // The limit lasts only until the closing brace, so the reads after it are not limited.
        // 100000 bytes is far past 4096, so the write fails part-way with "File too large".
        const FileSizeLimit limit(4096);
        message = Save(tree.Path("page.txt"), QByteArray(100000, 'z'));
    }
    EXPECT_EQ(message, QStringLiteral("Cannot write file \"%1\". File too large. Its old content was written back.")
                           .arg(tree.Path("page.txt")));
    EXPECT_EQ(tree.Read("page.txt"), "the old text\n");
    EXPECT_EQ(tree.Read("other.txt"), "the old text\n");
    // The same inode, with the old text under both names, shows the old bytes were rewritten into
    // the file itself.
    EXPECT_EQ(StatOf(tree.Path("page.txt")).st_ino, inode);
}

TEST(DocumentFile, AFileInAFolderTheUserCannotWriteIsWrittenInPlace)
{
    // Root ignores the permission bits this test relies on.
    HFTP_RUN_UNPRIVILEGED();
    TTempTree tree;
    tree.File("locked/page.txt", "old\n");
    tree.File("locked/fixed.txt", "fixed\n");
    Chmod(tree.Path("locked/fixed.txt"), 0444);
    // Set after the files are made: with mode 0555 no entry can be added to or removed from
    // locked, so only a write into the existing file can work.
    Chmod(tree.Path("locked"), 0555);

    ExpectSavedAsTheSameFile(tree, "locked/page.txt", "new\n", true);
    // A file the user may not write either stays as it was.
    const QString fixed = tree.Path("locked/fixed.txt");
    EXPECT_EQ(Save(fixed, "new\n"), QStringLiteral("Cannot write file \"%1\". Permission denied").arg(fixed));
    EXPECT_EQ(tree.Read("locked/fixed.txt"), "fixed\n");
    // Gives write permission back to locked, without which its entries could not be removed
    // afterwards.
    Chmod(tree.Path("locked"), 0755);
}

TEST(DocumentFile, AFileTheUserMayNotWriteIsRefusedInAFolderTheUserCanWrite)
{
    HFTP_RUN_UNPRIVILEGED();
    TTempTree tree;
    tree.File("fixed.txt", "fixed\n");
    Chmod(tree.Path("fixed.txt"), 0444);
    const QStringList entries = tree.List();
    const ino_t inode = StatOf(tree.Path("fixed.txt")).st_ino;
    const QString fixed = tree.Path("fixed.txt");
    EXPECT_EQ(Save(fixed, "new\n"), QStringLiteral("Cannot write file \"%1\". Permission denied").arg(fixed));
    EXPECT_EQ(tree.Read("fixed.txt"), "fixed\n");
    // Same inode and same listing: the refused file was not replaced by a new file under its name
    // either.
    EXPECT_EQ(StatOf(fixed).st_ino, inode);
    EXPECT_EQ(tree.List(), entries);
}
