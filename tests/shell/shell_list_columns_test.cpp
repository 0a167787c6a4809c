// TPTShellList columns: the Size, Type and Modified texts, widths carried from list to list and
// taken from "DirectoryCols", the layout stream, and sorting by each column and by header clicks.
#include "shell/shell_list.h"

#include "platform/rtl/streams.h"
#include "platform/system/name_encoding.h"

#include "support/format_settings_scope.h"
#include "support/registry_scope.h"
#include "support/temp_tree.h"
#include "directory_cols_value.h"

#include <QDateTime>
#include <algorithm>
#include <QFile>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

namespace {

// Makes the protected ColumnClick callable from the tests, so a header click can be simulated with
// a zero-based column index without a real header.
class TColumnClickList : public TPTShellList {
public:
    using TPTCustomShellList::ColumnClick;
};

// A list created over Folder (no watcher).
struct TShownColumns {
    // Each test builds a new list over its folder, so sort state, widths and items start fresh,
    // except for the widths that the WidthsCarry test expects one list to pass to the next.
    TColumnClickList List;
    explicit TShownColumns(const QString& Folder)
    {
        // Clearing ptsloDynamicRefresh keeps the tests' own file changes from refilling the list
        // behind their backs; the options, the view style and the window are set up before the
        // path, which is assigned last.
        List.SetOptions(List.Options() & ~ptsloDynamicRefresh);
        List.SetViewStyle(vsReport);
        List.CreateWnd();
        List.Folder()->SetPath(Folder);
    }
    QStringList Names() const
    {
        // Collects the file names in display row order, so comparing against an expected list
        // checks the sort order as well as the contents.
        QStringList names;
        for (int index = 0; index < List.Count(); ++index)
            names.append(List.GetItemData(index)->GetFileName());
        return names;
    }
    std::vector<int> Widths() const
    {
        // One entry per column in column order; the WidthsCarry test expects four entries for a
        // plain folder.
        std::vector<int> widths;
        for (int index = 0; index < List.ColumnCount(); ++index)
            widths.push_back(List.ColumnWidth(index));
        return widths;
    }
};

void SetTime(const QString& Path, qint64 SecsSinceEpoch)
{
    // QFile::setFileTime works only on an open file, so the file is opened read-write first and
    // closed when the QFile leaves scope.
    QFile file(Path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(QDateTime::fromSecsSinceEpoch(SecsSinceEpoch, Qt::UTC),
                                 QFileDevice::FileModificationTime));
}

// Sets TZ for the scope's lifetime.
class TimeZoneScope {
public:
    // Remembers whether TZ was set at all, not just its value, so the destructor can tell an empty
    // TZ from one that was never set.
    explicit TimeZoneScope(const char* Zone) : saved_(qgetenv("TZ")), had_(qEnvironmentVariableIsSet("TZ"))
    {
        qputenv("TZ", Zone);
        // tzset makes the C library reread TZ; without it, local-time conversions could keep using
        // the zone from before the change.
        tzset();
    }
    ~TimeZoneScope()
    {
        if (had_)
            qputenv("TZ", saved_);
        else
            qunsetenv("TZ");
        // Called again after restoring so the process goes back to the earlier zone for later
        // tests.
        tzset();
    }
    TimeZoneScope(const TimeZoneScope&) = delete;
    TimeZoneScope& operator=(const TimeZoneScope&) = delete;

private:
    QByteArray saved_;
    bool had_;
};

// Packs each 16-bit value low byte first, two bytes per value; for example 210 becomes the bytes
// 0xD2, 0x00, so eleven values give 22 bytes and twelve give 24.
QByteArray Words(std::initializer_list<quint16> Values)
{
    QByteArray data;
    for (const quint16 value : Values)
        data.append(char(value & 0xFF)).append(char(value >> 8));
    return data;
}

} // namespace

TEST(ShellListColumns, SizeAndTypeTexts)
{
    FormatSettingsScope formats;
    TTempTree tree;
    const struct {
        const char* Name;
        qint64 Size;
        const char* Text;
    } sizes[] = {{"empty", 0, "0KB"}, {"one", 1, "1KB"}, {"kilo", 1024, "1KB"}, {"more", 1025, "2KB"},
                 {"huge", 5LL << 30, "5,242,880KB"}};
    for (const auto& s : sizes) {
        tree.File(s.Name, "");
        // Resizing without writing leaves holes in the file, so even the 5 GB case costs almost no
        // disk space.
        ASSERT_TRUE(QFile::resize(tree.Path(s.Name), s.Size)); // sparse
    }
    tree.Folder("folder");
    TShownColumns shown(tree.Path());
    auto data = [&](const QString& Name) {
        return shown.List.GetItemData(int(shown.Names().indexOf(Name)));
    };
    for (const auto& s : sizes)
        EXPECT_EQ(data(s.Name)->DetailText(1), s.Text) << s.Name;
    EXPECT_EQ(data("folder")->GetSizeText(), "");
    EXPECT_FALSE(data("folder")->GetTypeText().isEmpty());
    EXPECT_FALSE(data("one")->GetTypeText().isEmpty());
    EXPECT_EQ(data("one")->DetailText(2), data("one")->GetTypeText());
    EXPECT_EQ(data("one")->DetailText(0), "");
    EXPECT_EQ(data("one")->DetailText(4), "");
}

TEST(ShellListColumns, ModifiedIsTheLocalTimeOfTheTimeZone)
{
    FormatSettingsScope formats;
    TTempTree tree;
    tree.File("one", "");
    SetTime(tree.Path("one"), 1577934240); // 2020-01-02 03:04 UTC
    const struct {
        const char* Zone;
        const char* Text;
    } zones[] = {{"UTC0", "1/2/2020 3:04 AM"}, {"AEST-10", "1/2/2020 1:04 PM"}, {"EST5", "1/1/2020 10:04 PM"}};
    for (const auto& z : zones) {
        TimeZoneScope zone(z.Zone);
        // A new list is built inside each zone's scope so that its texts are made while that TZ is
        // in force.
        TShownColumns shown(tree.Path());
        ASSERT_EQ(shown.List.Count(), 1);
        EXPECT_EQ(shown.List.GetItemData(0)->DetailText(3), z.Text) << z.Zone;
    }
}

TEST(ShellListColumns, NamesThatAreNotUtf8ShowTheirDetailsAndPassTheFilter)
{
    FormatSettingsScope formats;
    TimeZoneScope zone("UTC0");
    TTempTree tree;
    const QByteArray latin1Name = "caf\xE9.txt";
    const struct {
        const char* Case;
        QByteArray Folder;
    } folders[] = {{"UTF-8 folder", "plain"}, {"folder not UTF-8", "d\xE9j\xE0"}};
    for (const auto& f : folders) {
        // The folders are made with raw POSIX calls on encoded bytes because a name that is not
        // UTF-8 has no exact QString form; EncodeName and DecodeName convert between the two.
        const QByteArray folder = EncodeName(tree.Path()) + '/' + f.Folder;
        ASSERT_EQ(::mkdir(folder.constData(), 0755), 0) << f.Case;
        for (const QByteArray& name : {latin1Name, QByteArray("ok.txt"), QByteArray("skip.gif")}) {
            const int fd = ::open((folder + '/' + name).constData(), O_CREAT | O_WRONLY, 0644);
            ASSERT_GE(fd, 0) << f.Case;
            ASSERT_EQ(::ftruncate(fd, 1025), 0);
            const timespec times[2] = {{1577934240, 0}, {1577934240, 0}}; // 2020-01-02 03:04 UTC
            ASSERT_EQ(::futimens(fd, times), 0);
            ::close(fd);
        }
        TShownColumns shown(DecodeName(folder));
        // The filter is given in upper case and the test expects both .txt files to pass it while
        // skip.gif is left out.
        shown.List.SetFileFilter(QStringLiteral("*.TXT"));
        const QString name = DecodeName(latin1Name);
        ASSERT_EQ(shown.Names(), (QStringList{name, "ok.txt"})) << f.Case;
        TPTShListData* data = shown.List.GetItemData(0);
        EXPECT_EQ(data->GetSizeText(), "2KB") << f.Case;
        EXPECT_EQ(data->GetModifiedText(), "1/2/2020 3:04 AM") << f.Case;
        // Encoding the item's path again must give back the exact bytes on disk, in the plain
        // folder and in the one whose own name is not UTF-8.
        EXPECT_EQ(EncodeName(data->GetPath()), folder + '/' + latin1Name) << f.Case;
    }
}

TEST(ShellListColumns, AnItemOutsideTheFileSystemIsASystemFolder)
{
    // An empty path gives the list's root, and Fill lists it again before the items are checked.
    TShownColumns desktop({});
    desktop.List.Fill();
    int outside = 0;
    for (int index = 0; index < desktop.List.Count(); ++index) {
        TPTShListData* data = desktop.List.GetItemData(index);
        if (data->IsFileSystem()) {
            // Items that lie in the file system are expected to get some other type text; only the
            // others are expected to show "System Folder" and no size.
            EXPECT_NE(data->GetTypeText(), "System Folder") << data->GetPath().toStdString();
        } else {
            ++outside;
            EXPECT_EQ(data->GetTypeText(), "System Folder");
            EXPECT_EQ(data->GetSizeText(), "");
        }
    }
    EXPECT_GE(outside, 1) << "the desktop shows Computer";
}

TEST(ShellListColumns, WidthsCarryToTheNextListUnlessDirectoryColsChanged)
{
    // TRegistryScope lets WriteDirectoryCols change DirectoryCols for this test only.
    TRegistryScope registry;
    TTempTree tree;
    tree.File("a");
    {
        TShownColumns first(tree.Path());
        ASSERT_EQ(first.List.ColumnCount(), 4);
        EXPECT_EQ(first.List.Column(0).Caption, "Name");
        EXPECT_EQ(first.List.Column(1).Alignment, taRightJustify);
        first.List.SetColumnWidth(0, 333);
    } // closing the list keeps its widths
    TShownColumns second(tree.Path());
    EXPECT_EQ(second.Widths()[0], 333);

    WriteDirectoryCols(Words({210, 70, 110, 130, 50, 0, 0, 0, 0, 0, 0}));
    second.List.Fill();
    // Eleven 16-bit values (22 bytes) are written, and only the first four become the four column
    // widths.
    EXPECT_EQ(second.Widths(), (std::vector<int>{210, 70, 110, 130}));
    second.List.SetColumnWidth(0, 444);
    second.List.Fill(); // the same registry data: the layout wins
    EXPECT_EQ(second.Widths()[0], 444);

    WriteDirectoryCols(Words({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12})); // 24 bytes: ignored
    second.List.Fill();
    // A 24-byte value does not give the widths 1 to 4: the test expects 200, 60, 100, 120 instead
    // of the 444 set before.
    EXPECT_EQ(second.Widths(), (std::vector<int>{200, 60, 100, 120}));
}

TEST(ShellListColumns, LayoutStreamBytes)
{
    TTempTree tree;
    TShownColumns shown(tree.Path());
    const std::vector<int> widths{201, 61, 101, 121};
    for (int index = 0; index < 4; ++index)
        shown.List.SetColumnWidth(index, widths[std::size_t(index)]);
    TMemoryStream stream;
    stream.Write("garbage-that-goes", 17);
    shown.List.SaveColumnLayout(stream);
    const QByteArray expected = QByteArray::fromHex("04000000c90000003d0000006500000079000000");
    // The stream holds exactly the expected bytes and not the 17 bytes written before, so saving
    // replaces what the stream held instead of appending to it.
    EXPECT_EQ(QByteArray(stream.Memory(), int(stream.Size())), expected);

    // A stream that claims four widths but holds two sets only those.
    TMemoryStream shortStream;
    const QByteArray partial = QByteArray::fromHex("040000002c01000037000000");
    shortStream.Write(partial.constData(), partial.size());
    shown.List.LoadColumnLayout(shortStream);
    // Only the first two widths change to the stored values; columns 2 and 3 keep the 101 and 121
    // set above.
    EXPECT_EQ(shown.Widths(), (std::vector<int>{300, 55, 101, 121}));
}

TEST(ShellListColumns, SortsByEachColumnBothWaysFoldersFirst)
{
    TTempTree tree;
    tree.File("a.txt", QByteArray(3000, 'x'));
    tree.File("b.png", QByteArray(10, 'x'));
    tree.File("c.txt", QByteArray(2000, 'x'));
    tree.Folder("z");
    SetTime(tree.Path("a.txt"), 3000000);
    SetTime(tree.Path("b.png"), 1000000);
    SetTime(tree.Path("c.txt"), 2000000);
    TShownColumns shown(tree.Path());
    // The signed column is one-based and its sign is the direction: the default 1 means name,
    // ascending.
    EXPECT_EQ(shown.List.SignedSortColumn(), 1);
    const struct {
        int Column;
        QStringList Expected;
    } cases[] = {
        {1, {"z", "a.txt", "b.png", "c.txt"}},
        {-1, {"c.txt", "b.png", "a.txt", "z"}},
        {2, {"z", "b.png", "c.txt", "a.txt"}},
        {-2, {"a.txt", "c.txt", "b.png", "z"}},
        {4, {"z", "b.png", "c.txt", "a.txt"}},
        {-4, {"a.txt", "c.txt", "b.png", "z"}},
    };
    // Ascending, the folder z comes first; descending, it comes last. Sizes are 10 (b), 2000 (c)
    // and 3000 (a), and the times follow the same order, so columns 2 and 4 give the same rows.
    for (const auto& c : cases) {
        shown.List.SetSignedSortColumn(c.Column);
        EXPECT_EQ(shown.Names(), c.Expected) << c.Column;
        // SortColumn is zero-based, so a signed column of -4 gives 3, and SortDirection is 1 only
        // for a positive column.
        EXPECT_EQ(shown.List.SortColumn(), std::abs(c.Column) - 1);
        EXPECT_EQ(shown.List.SortDirection(), c.Column > 0 ? 1 : 0);
    }
    // Type sorts too (by the type, then by name).
    shown.List.SetSignedSortColumn(3);
    EXPECT_EQ(shown.Names().first(), "z");
}

TEST(ShellListColumns, EntriesOfOneSizeOrTimeFollowTheirNamesWhateverTheirLetters)
{
    TTempTree tree;
    for (const QString& name : {QString::fromUtf8("\xc3\xa9.txt"), QStringLiteral("F.txt"), QStringLiteral("e.txt")}) {
        tree.File(name, QByteArray(10, 'x'));
        SetTime(tree.Path(name), 1000000);
    }
    tree.File("big", QByteArray(20, 'x'));
    SetTime(tree.Path("big"), 2000000);
    TShownColumns shown(tree.Path());
    // The three names of equal size and time are expected in the order e, F, é, whatever their
    // case and accents; big is larger and newer, so it comes last ascending.
    const QStringList ascending = {"e.txt", "F.txt", QString::fromUtf8("\xc3\xa9.txt"), "big"};
    QStringList descending = ascending;
    // Descending reverses the whole list, ties included, so equal entries do not keep their
    // ascending order among themselves.
    std::reverse(descending.begin(), descending.end());
    for (const int column : {2, 4}) {
        shown.List.SetSignedSortColumn(column);
        EXPECT_EQ(shown.Names(), ascending) << column;
        shown.List.SetSignedSortColumn(-column);
        EXPECT_EQ(shown.Names(), descending) << column;
    }
}

TEST(ShellListColumns, ASortOnAColumnTheFolderLacksStartsOverOnTheFirst)
{
    TTempTree tree;
    tree.File("a");
    TShownColumns shown(tree.Path());
    // Column 5 is past the four columns, so after Fill the sort goes back to name ascending; the
    // sign of -5 is not kept either.
    for (const int column : {5, -5}) {
        shown.List.SetSignedSortColumn(column);
        shown.List.Fill();
        EXPECT_EQ(shown.List.SignedSortColumn(), 1) << column;
    }
    shown.List.SetSignedSortColumn(-3);
    shown.List.Fill();
    // -3 is a real column, so Fill keeps the column and its descending direction.
    EXPECT_EQ(shown.List.SignedSortColumn(), -3);
}

TEST(ShellListColumns, HeaderClicksToggleUnlessTheHandlerSorts)
{
    TTempTree tree;
    tree.File("a");
    tree.File("b");
    TShownColumns shown(tree.Path());
    // Clicking the column already sorted on flips the direction (1 to -1, rows b then a); clicking
    // another column sorts on it ascending (2).
    shown.List.ColumnClick(0);
    EXPECT_EQ(shown.List.SignedSortColumn(), -1);
    EXPECT_EQ(shown.Names(), (QStringList{"b", "a"}));
    shown.List.ColumnClick(0);
    EXPECT_EQ(shown.List.SignedSortColumn(), 1);
    shown.List.ColumnClick(1);
    EXPECT_EQ(shown.List.SignedSortColumn(), 2);

    // When OnColumnClick sets a sort of its own, the handler's -4 stays and the usual toggle is
    // not applied.
    shown.List.OnColumnClick = [&](TObject*, int) { shown.List.SetSignedSortColumn(-4); };
    shown.List.ColumnClick(0);
    EXPECT_EQ(shown.List.SignedSortColumn(), -4);
}
