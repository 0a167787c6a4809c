// The remote list model: the fill from a listing, hostile names, the sort, lookups by caption and
// collecting rows into the transfer queue.
#include "session_fixture.h"

#include "platform/rtl/date_time.h"
#include "session/remote_list_model.h"
#include "session/session_log.h"

#include <QDir>
#include <QMimeDatabase>

namespace {

class RemoteList : public TSessionTest {
protected:
    // Gives the captions in display order, with the parent row first.
    QStringList Captions() const
    {
        QStringList captions;
        for (int i = 0; i < Model.Count(); ++i)
            captions.append(Model.Row(i).Caption());
        return captions;
    }

    // Log is declared before Model because Model's initialiser takes it, and members are built in
    // declaration order.
    TSessionLog Log{Window.Listeners};
    TRemoteListModel Model{Window.Listeners, Log};
};

// The listing mixes a "total" line, files, folders and a link, and includes a size of 3000000000,
// above the largest 32-bit int.
const QStringList UnixListing = {
    "total 24",
    "-rw-r--r--   1 user group     3000 Jan 15 10:30 b.txt",
    "drwxr-xr-x   2 user group     4096 Jan 15 10:30 zeta",
    "-rw-r--r--   1 user group       10 Feb 01  2020 a file.txt",
    "lrwxrwxrwx   1 user group       10 Jan 15 10:30 my link -> /etc",
    "drwxr-xr-x   2 user group     4096 Jan 15 10:30 alpha",
    "-rw-r--r--   1 user group 3000000000 Mar 03  2021 big.iso",
};

TEST_F(RemoteList, FillPutsFoldersAfterTheParentInListingOrderThenFiles)
{
    Model.FillRemoteList(UnixListing, false);
    // Folders, the link among them, keep their listing order after ".."; the files follow.
    EXPECT_EQ(Captions(), (QStringList{"..", "zeta", "my link", "alpha", "b.txt", "a file.txt", "big.iso"}));
    EXPECT_EQ(Model.ListingFormat, 1);
    EXPECT_TRUE(Model.Row(0).IsParent());
    EXPECT_EQ(Model.Row(0).Data->Kind, 1999);
    EXPECT_TRUE(Model.Row(2).IsFolder());
    EXPECT_EQ(Model.Row(2).SizeText(), "");
    // 3000 bytes is 2.93 KB and shows as 2 KB; folders and the parent show no size, and the parent
    // shows no date.
    EXPECT_EQ(Model.Row(4).SizeText(), "2 KB");
    EXPECT_EQ(Model.Row(0).DateText(), "");
    EXPECT_EQ(Model.Row(1).DateText(), FormatDateTime("ddddd t", Model.Row(1).Data->DateTime));
    // A link keeps its line, which names its target.
    EXPECT_EQ(Model.Row(2).Line(), UnixListing[4]);
    EXPECT_EQ(Model.GetRemoteFileSize("b.txt"), 3000);
    EXPECT_EQ(Model.GetRemoteFileSize("big.iso"), 3000000000LL);
    // A folder and a name that is not listed both give a size of 0, and only the three plain files
    // are counted.
    EXPECT_EQ(Model.GetRemoteFileSize("zeta"), 0);
    EXPECT_EQ(Model.GetRemoteFileSize("missing"), 0);
    EXPECT_EQ(Model.CountFileItems(), 3);
    EXPECT_TRUE(Log.Lines().isEmpty());

    // With the second argument true, only the parent and the folders are kept.
    Model.FillRemoteList(UnixListing, true);
    EXPECT_EQ(Captions(), (QStringList{"..", "zeta", "my link", "alpha"}));
}

TEST_F(RemoteList, IconsAndTypesComeFromTheNamesAloneNeverFromLocalFiles)
{
    // Local entries named as remote ones, in the current folder, change nothing.
    Tree.Folder("b.txt");
    Tree.File("zeta", "a file, not a folder");
    const QString before = QDir::currentPath();
    // The current folder is switched only around the fill and restored at once, so the checks
    // below run from the original folder.
    ASSERT_TRUE(QDir::setCurrent(Tree.Path()));
    Model.FillRemoteList(UnixListing, false);
    QDir::setCurrent(before);
    const TRemoteRow& folder = Model.Row(1);
    EXPECT_EQ(folder.Caption(), "zeta");
    EXPECT_EQ(folder.TypeName(), "Folder");
    EXPECT_EQ(folder.ImageIndex(), Model.Row(0).ImageIndex());
    const TRemoteRow& text = Model.Row(4);
    EXPECT_EQ(text.Caption(), "b.txt");
    // The file's type is the MIME database's comment for text/plain, and "a file.txt" shares both
    // that type and its icon.
    EXPECT_EQ(text.TypeName(), QMimeDatabase().mimeTypeForName("text/plain").comment());
    EXPECT_NE(text.ImageIndex(), folder.ImageIndex());
    EXPECT_EQ(Model.Row(5).TypeName(), text.TypeName());
    EXPECT_EQ(Model.Row(5).ImageIndex(), text.ImageIndex());
    EXPECT_EQ(Model.Row(6).TypeName(), QMimeDatabase().mimeTypeForFile("big.iso", QMimeDatabase::MatchExtension).comment());
}

TEST_F(RemoteList, HostileNamesNeverBecomeRows)
{
    Model.FillRemoteList({"drwxr-xr-x   2 user group     4096 Jan 15 10:30 .",
                          "drwxr-xr-x   2 user group     4096 Jan 15 10:30 ..",
                          "drwxr-xr-x   2 user group     4096 Jan 15 10:30 ../escape",
                          "-rw-r--r--   1 user group       10 Jan 15 10:30 a/b",
                          "lrwxrwxrwx   1 user group       10 Jan 15 10:30 root -> /",
                          QString("-rw-r--r--   1 user group       10 Jan 15 10:30 nul") + QChar(0) + "x",
                          "-rw-r--r--   1 user group       10 Jan 15 10:30 fine"},
                         false);
    // The link "root -> /" stays as "root"; each of the five rejected names ("." and "..",
    // "../escape", "a/b", and the name with a NUL) logs one "* " line.
    EXPECT_EQ(Captions(), (QStringList{"..", "root", "fine"}));
    ASSERT_EQ(Log.Lines().size(), 5);
    for (const QString& line : Log.Lines())
        EXPECT_TRUE(line.startsWith("* ")) << line.toStdString();
}

TEST_F(RemoteList, EmptyAndUnknownListingsKeepOnlyTheParent)
{
    // "total 0" is recognised as an empty listing and writes nothing to panel 3; only the
    // unrecognised line below does.
    Model.FillRemoteList({"total 0"}, false);
    EXPECT_EQ(Captions(), QStringList{".."});
    EXPECT_EQ(Model.ListingFormat, 0);

    Model.FillRemoteList({"this is not a listing line of any kind"}, false);
    EXPECT_EQ(Captions(), QStringList{".."});
    EXPECT_EQ(Window.Panels[3], QStringList{"Unable to determine the remote host type directory listing"});
    EXPECT_EQ(Log.Lines(),
              QStringList{"* Unable to determine the remote host type directory listing. Only Standard UNIX, "
                          "Apple UNIX, DOS/Windows Apple WebStar are currently supported."});
}

TEST_F(RemoteList, SortKeepsParentAndFoldersAndOrdersFilesStably)
{
    struct Case {
        int column;
        bool ascending;
        QStringList files;
    };
    // The parent and folders never move; column 0 orders files by name, 1 by size (10, 3000,
    // 3000000000), 3 by date (2020, 2021, this year), and an unknown column such as 9 keeps the
    // listing order.
    const Case cases[] = {
        {0, true, {"a file.txt", "b.txt", "big.iso"}},
        {0, false, {"big.iso", "b.txt", "a file.txt"}},
        {1, true, {"a file.txt", "b.txt", "big.iso"}},
        {1, false, {"big.iso", "b.txt", "a file.txt"}},
        {3, true, {"a file.txt", "big.iso", "b.txt"}},
        {9, true, {"b.txt", "a file.txt", "big.iso"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "column " << c.column << " ascending " << c.ascending);
        Model.FillRemoteList(UnixListing, false);
        Model.SortRemoteList(c.column, c.ascending);
        EXPECT_EQ(Captions(), QStringList({"..", "zeta", "my link", "alpha"}) + c.files);
    }
}

TEST_F(RemoteList, LookupsByCaptionFollowSortRenameAndRemoval)
{
    // A second b.txt of 500 bytes is appended; lookups return the first row with that caption, and
    // ".." is never found.
    Model.FillRemoteList(UnixListing + QStringList{"-rw-r--r--   1 user group      500 Jan 15 10:30 b.txt"}, false);
    EXPECT_EQ(Model.IndexOfCaption(".."), -1);
    EXPECT_EQ(Model.IndexOfCaption("b.txt"), 4); // the first of two rows
    EXPECT_EQ(Model.GetRemoteFileSize("b.txt"), 3000);

    // Sorting by size ascending gives a file.txt (10), b.txt (500), b.txt (3000) and big.iso at
    // rows 4 to 7, so the first b.txt is now the 500-byte one.
    Model.SortRemoteList(1, true);
    EXPECT_EQ(Model.IndexOfCaption("b.txt"), 5);
    EXPECT_EQ(Model.GetRemoteFileSize("b.txt"), 500);

    // Only the first match is renamed, so the 3000-byte b.txt, at row 6, is still found.
    Model.RenameCaption("b.txt", "c.txt");
    EXPECT_EQ(Model.IndexOfCaption("c.txt"), 5);
    EXPECT_EQ(Model.IndexOfCaption("b.txt"), 6);

    // With alpha gone, every later row moves up by one: c.txt to 4, b.txt to 5 and big.iso to 6.
    Model.RemoveCaption("alpha");
    EXPECT_EQ(Model.IndexOfCaption("alpha"), -1);
    EXPECT_EQ(Model.IndexOfCaption("c.txt"), 4);
    EXPECT_EQ(Model.IndexOfCaption("big.iso"), 6);
    // Each row's caption now finds its own index, which shows that no duplicate caption remains.
    for (int i = 1; i < Model.Count(); ++i)
        EXPECT_EQ(Model.IndexOfCaption(Model.Row(i).Caption()), i);

    Model.FillRemoteList({"total 0"}, false);
    EXPECT_EQ(Model.IndexOfCaption("c.txt"), -1);
}

TEST_F(RemoteList, CollectSelectionTakesTheFocusedRowOrEverySelectedOne)
{
    Model.FillRemoteList(UnixListing, false);
    // A file goes with the size and date of its row.
    const auto file = [&](int Row, const QString& Path) {
        const TRemoteRow& row = Model.Row(Row);
        return TQueueEntry{Path, false, false, {}, TRemoteListModel::GetRemoteItemSize(row), row.Data->DateTime};
    };
    std::vector<TQueueEntry> queue{{"/old", false}};
    Model.SetFocused(4);
    // With no rows selected, only the focused row is taken, and a false last argument appends to
    // the queue instead of clearing it.
    Model.CollectSelection(queue, "/pub/", false);
    EXPECT_EQ(queue, (std::vector<TQueueEntry>{{"/old", false}, file(4, "/pub/b.txt")}));
    EXPECT_EQ(queue[1].Size, 3000);

    Model.SetSelected(0, true);
    Model.SetSelected(1, true);
    Model.SetSelected(5, true);
    // With rows selected, every selected row but the parent is taken and true clears the queue
    // first; a folder goes with a trailing "/" and its own flag set.
    Model.CollectSelection(queue, "/pub/", true);
    EXPECT_EQ(queue, (std::vector<TQueueEntry>{{"/pub/zeta/", true}, file(5, "/pub/a file.txt")}));

    // The parent entry alone gives nothing.
    Model.SetSelected(1, false);
    Model.SetSelected(5, false);
    Model.SetFocused(0);
    Model.CollectSelection(queue, "/pub/", true);
    EXPECT_TRUE(queue.empty());
    EXPECT_EQ(Model.GetSelectedRemoteFile(), "");

    // Every row but the parent gives an entry, six in all; the link becomes a folder path that
    // carries its target "/etc".
    Model.CollectAllItems(queue, "/");
    EXPECT_EQ(queue.size(), 6u);
    EXPECT_EQ(queue[1], (TQueueEntry{"/my link/", true, true, "/etc"}));
}

// The selection's row numbers stand for rows only as long as the rows keep their places: a
// rename keeps it, a new order or a row less empties it, as the list view's own does.
TEST_F(RemoteList, TheSelectionFollowsTheRowsPlaces)
{
    // Selects rows 4 and 5 with the focus on 5 and reports whether both took hold.
    const auto select = [&] {
        Model.SetSelection({4, 5}, 5);
        return Model.Selection().size() == 2 && Model.FocusedIndex() == 5;
    };
    Model.FillRemoteList(UnixListing, false);
    ASSERT_TRUE(select());
    Model.RenameCaption("b.txt", "c.txt");
    EXPECT_TRUE(Model.IsSelected(4) && Model.IsSelected(5));
    // A new order empties the selection and sets the focus to -1, while the rename above kept both
    // rows selected.
    Model.SortRemoteList(0, false);
    EXPECT_TRUE(Model.Selection().empty());
    EXPECT_EQ(Model.FocusedIndex(), -1);
    ASSERT_TRUE(select());
    Model.RemoveCaption("c.txt");
    EXPECT_TRUE(Model.Selection().empty());
    ASSERT_TRUE(select());
    Model.FillRemoteList(UnixListing, false);
    EXPECT_TRUE(Model.Selection().empty());
    // Rows the list does not have are never selected.
    Model.SetSelection({1, 99}, 1);
    EXPECT_EQ(Model.Selection(), (std::set<int>{1}));
}

} // namespace
