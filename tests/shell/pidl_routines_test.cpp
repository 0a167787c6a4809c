// The item identifier routines: sizes, copies and joins as byte tables, comparison, paths, special
// folders, names, icons and drive validation.
#include "shell/pidl_routines.h"

#include "platform/shellapi/shell_item.h"
#include "platform/shellapi/system_image_list.h"
#include "platform/shellapi/volumes.h"
#include "platform/system/name_encoding.h"

#include "support/shell_fixtures.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <climits>
#include <sys/stat.h>

using namespace win;

namespace {

// Item byte strings without the closing terminator; the tests join them and add Terminator before
// passing them to RawPidl, so each string is one item of a list.
const QByteArray One = QByteArray::fromHex("04001001");
const QByteArray Two = QByteArray::fromHex("06002000") + "/" + '\0';
const QByteArray Three = QByteArray::fromHex("16003100") + QByteArray(16, '\1') + "a" + '\0';

// Counts what goes through it, handing the work to the task allocator.
class TCountingMalloc final : public IMalloc {
public:
    // Each allocation is counted, and the block comes from the task allocator, so GetSize and Free
    // on it behave as they do for uncounted copies.
    void* Alloc(std::size_t Size) override
    {
        ++Allocated;
        return SHGetMalloc()->Alloc(Size);
    }
    void Free(void* Block) override
    {
        ++Freed;
        SHGetMalloc()->Free(Block);
    }
    std::size_t GetSize(const void* Block) override { return SHGetMalloc()->GetSize(Block); }

    // Checked at the end of the byte test. There, one CopyPidl call per list goes through this
    // allocator, and the null list is one of them.
    int Allocated = 0;
    int Freed = 0;
};

// A failed parse is reported along with the path, but the test still goes on. The returned TPidl
// then wraps whatever pointer PathToPidl left behind.
TPidl Parsed(const QString& Path)
{
    LPITEMIDLIST pidl = nullptr;
    EXPECT_EQ(PathToPidl(Path, pidl), S_OK) << Path.toStdString();
    return TPidl(pidl);
}

// Each test gets a fresh temporary tree with a one-line mount table for the root file system, and
// the home folder placed inside that tree. This is why home/Desktop resolves under tree.Path().
class PidlRoutines : public ::testing::Test {
protected:
    TTempTree tree;
    TMountTableScope mounts{tree.Path("mounts"), MountLine(1, "/", "ext4", "/dev/sda1")};
    THomeScope home{tree.Path("home")};
};

} // namespace

// Every pair of lists is tried, null and empty included. Sizes always count the two-byte
// terminator, and GetSize shows that the allocated block is exactly that large.
TEST(PidlBytes, SizesCopiesAndJoinsAreByteExact)
{
    const struct {
        const char* Name;
        QByteArray Items; // without the terminator; null for a null list
        bool Null;
    } lists[] = {
        {"null", {}, true},
        {"empty", {}, false},
        {"one", One, false},
        {"three", One + Two + Three, false},
    };
    TCountingMalloc counting;
    for (const auto& a : lists) {
        SCOPED_TRACE(a.Name);
        // The null case passes nullptr itself. Its copy must still come back as a bare terminator,
        // which is the same result as for the empty list.
        const TPidl pa = a.Null ? nullptr : RawPidl(a.Items + Terminator);
        // A null list sizes to 0, but an empty one sizes to 2, because the terminator is counted.
        EXPECT_EQ(PidlSize(pa.get()), a.Null ? 0 : int(a.Items.size()) + 2);
        const TPidl copy(CopyPidl(nullptr, pa.get()));
        EXPECT_EQ(PidlBytes(copy.get()), a.Items + Terminator);
        // For "one" the block holds its 4 bytes plus the 2-byte terminator, 6 in all.
        EXPECT_EQ(SHGetMalloc()->GetSize(copy.get()), std::size_t(a.Items.size() + 2));
        const TPidl counted(CopyPidl(&counting, pa.get()));
        EXPECT_EQ(PidlBytes(counted.get()), a.Items + Terminator);
        for (const auto& b : lists) {
            SCOPED_TRACE(b.Name);
            const TPidl pb = b.Null ? nullptr : RawPidl(b.Items + Terminator);
            // Joining drops the first list's terminator and keeps only the last one's, so null and
            // empty leave the other side unchanged. Example: one with one gives 4 + 4 + 2 = 10
            // bytes.
            const TPidl joined(ConcatPidls(nullptr, pa.get(), pb.get()));
            EXPECT_EQ(PidlBytes(joined.get()), a.Items + b.Items + Terminator);
            EXPECT_EQ(SHGetMalloc()->GetSize(joined.get()), std::size_t(a.Items.size() + b.Items.size() + 2));
        }
    }
    // There are four lists and four counted copies, so copying even the null list allocates a
    // block.
    EXPECT_EQ(counting.Allocated, 4);
    // A list whose counts run past its block counts as no items at all.
    const TPidl bad = RawPidl(QByteArray::fromHex("09001001"));
    EXPECT_EQ(PidlSize(bad.get()), 0);
    // A copy of such a list is only a terminator; the bytes that were there are not carried over.
    EXPECT_EQ(PidlBytes(TPidl(CopyPidl(nullptr, bad.get())).get()), Terminator);
}

// Only 0 is meaningful across kinds of lists. Null against empty and empty against an item give -1
// in both directions, while the siblings a and b give -1 and 1 by their order.
TEST_F(PidlRoutines, ComparePidlsTellsEqualityOnly)
{
    tree.File("a");
    tree.File("b");
    const TPidl empty = RawPidl(Terminator), empty2 = RawPidl(Terminator);
    const TPidl a = Parsed(tree.Path("a")), a2 = Parsed(tree.Path("a")), b = Parsed(tree.Path("b"));
    const struct {
        const char* Name;
        LPCITEMIDLIST First, Second;
        int Result;
    } cases[] = {
        {"null, null", nullptr, nullptr, 0},
        {"null, empty", nullptr, empty.get(), -1},
        {"empty, null", empty.get(), nullptr, -1},
        {"empty, empty", empty.get(), empty2.get(), 0},
        {"empty, item", empty.get(), a.get(), -1},
        {"item, empty", a.get(), empty.get(), -1},
        {"same path", a.get(), a2.get(), 0},
        {"siblings", a.get(), b.get(), -1},
        {"siblings turned", b.get(), a.get(), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ComparePidls(c.First, c.Second), c.Result) << c.Name;
    const TPidl computerTwice = RawPidl(One + One + Terminator);
    // A list that repeats the One item cannot be compared with a real path. The result is INT_MAX,
    // which is none of -1, 0 or 1.
    EXPECT_EQ(ComparePidls(computerTwice.get(), a.get()), INT_MAX);
}

TEST_F(PidlRoutines, PathsSpecialFoldersAndFolders)
{
    // The folder name mixes non-ASCII letters with a name decoded from a raw byte. It therefore
    // has to go through EncodeName before mkdir, and the round trip through a list must give back
    // the same QString.
    const QString odd = tree.Path() + QStringLiteral("/Grüße und ") + DecodeName("\xfe");
    ASSERT_EQ(::mkdir(EncodeName(odd).constData(), 0755), 0);
    EXPECT_EQ(PidlToPath(Parsed(odd).get()), odd);
    // A null list is the desktop, and its path is the Desktop folder under the home folder set by
    // the fixture.
    EXPECT_EQ(PidlToPath(nullptr), tree.Path("home/Desktop"));
    // pidl starts as a non-null junk value so that the test can see PathToPidl reset it to nullptr
    // when it fails.
    LPITEMIDLIST pidl = reinterpret_cast<LPITEMIDLIST>(1);
    EXPECT_EQ(PathToPidl(QStringLiteral("/") + QString(5000, QLatin1Char('x')), pidl), E_INVALIDARG);
    EXPECT_EQ(pidl, nullptr);
    // Relative paths are refused with the same code.
    EXPECT_EQ(PathToPidl(QStringLiteral("not/absolute"), pidl), E_INVALIDARG);

    tree.Folder("home/Desktop");
    tree.Folder("home/Documents");
    // The empty list is the desktop itself, not its directory. Only a parsed Desktop path maps to
    // csidlDesktopDirectory.
    EXPECT_EQ(PidlToCsidl(RawPidl(Terminator).get()), csidlDesktop);
    EXPECT_EQ(PidlToCsidl(Parsed(odd).get()), csidlNone);
    EXPECT_EQ(PidlToCsidl(Parsed(tree.Path("home/Desktop")).get()), csidlDesktopDirectory);
    EXPECT_EQ(PidlToCsidl(Parsed(tree.Path("home/Documents")).get()), csidlPersonal);
    LPITEMIDLIST drives = nullptr;
    // The caller receives the new list and hands it to TPidl on the next line.
    ASSERT_EQ(GetSpecialFolderPidl(nullptr, csidlDrives, drives), S_OK);
    const TPidl ownedDrives(drives);
    EXPECT_EQ(PidlToCsidl(drives), csidlDrives);
    EXPECT_EQ(SpecialFolderPath(nullptr, csidlDesktopDirectory), tree.Path("home/Desktop"));
    // Special folders that have no file-system path give an empty string, not an error.
    EXPECT_EQ(SpecialFolderPath(nullptr, csidlDrives), QString());
    EXPECT_EQ(SpecialFolderPath(nullptr, csidlPrinters), QString());
    // The number is masked to 7 bits, as the shell's flags above it are.
    LPITEMIDLIST masked = nullptr;
    ASSERT_EQ(GetSpecialFolderPidl(nullptr, TCSIDL(csidlDrives | 0x80), masked), S_OK);
    EXPECT_EQ(PidlBytes(masked), PidlBytes(drives));
    ShellFree(masked);

    Ref<IShellFolder> folder;
    ASSERT_EQ(GetShellFolder(nullptr, folder), S_OK);
    // With nullptr, GetShellFolder gives the desktop folder, and the name of its empty list is
    // Desktop.
    EXPECT_EQ(GetPidlDisplayName(folder.get(), RawPidl(Terminator).get(), pnkNormal), QStringLiteral("Desktop"));
    ASSERT_EQ(GetShellFolder(Parsed(tree.Path()).get(), folder), S_OK);
    LPITEMIDLIST child = nullptr;
    // The child name is cut from the encoded bytes past the tree path and its slash, then decoded
    // again, so the raw byte in the name survives parsing.
    ASSERT_EQ(folder->ParseDisplayName(nullptr, DecodeName(EncodeName(odd).mid(EncodeName(tree.Path()).size() + 1)),
                                       &child, nullptr),
              S_OK);
    const TPidl ownedChild(child);
    EXPECT_EQ(GetPidlDisplayName(folder.get(), child, pnkInFolder), odd.mid(odd.lastIndexOf(QLatin1Char('/')) + 1));
    EXPECT_EQ(GetPidlDisplayName(nullptr, Parsed(odd).get(), pnkForParsing), odd);
    // A list the namespace cannot read gets an empty name.
    EXPECT_EQ(GetPidlDisplayName(nullptr, RawPidl(One + One + Terminator).get(), pnkNormal), QString());
    tree.File("file.txt");
    // A file is not a folder, so the call answers E_NOINTERFACE. It also clears folder, even
    // though folder still held the previous folder.
    EXPECT_EQ(GetShellFolder(Parsed(tree.Path("file.txt")).get(), folder), E_NOINTERFACE);
    EXPECT_FALSE(folder);
}

TEST_F(PidlRoutines, IconsAndTheSystemImageLists)
{
    const TPidl folder = Parsed(tree.Path());
    // SHGFI_OPENICON alone picks between the closed and the open folder icon of the same list.
    const int closed = GetPidlIconIndex(folder.get(), SHGFI_SMALLICON);
    const int open = GetPidlIconIndex(folder.get(), SHGFI_SMALLICON | SHGFI_OPENICON);
    EXPECT_EQ(closed, SystemIconIndex(TSystemIcon::Folder));
    EXPECT_EQ(open, SystemIconIndex(TSystemIcon::FolderOpen));
    EXPECT_EQ(GetPidlIconIndex(RawPidl(One + Terminator).get(), 0), SystemIconIndex(TSystemIcon::Computer));

    TImageList small, large;
    small.ShareImages = large.ShareImages = true;
    small.SetHandle(GetSysImageList(silSmall));
    large.SetHandle(GetSysImageList(silLarge));
    EXPECT_EQ(small.Height(), 16);
    EXPECT_EQ(large.Height(), 32);
    // In the small list the shared overlay sits in slot 1 and the link overlay in slot 2.
    EXPECT_EQ(small.OverlayImage(OverlayShared), 1);
    EXPECT_EQ(small.OverlayImage(OverlayLink), 2);

    EXPECT_TRUE(IsWinNT());
    std::uint64_t version = 0;
    ASSERT_TRUE(GetModuleFileVersion("COMCTL32.DLL", version));
    // The major version sits in the top 16 bits and the minor version in the next 16, so this
    // requires at least 4.72.
    EXPECT_GE(version, (std::uint64_t(4) << 48) | (std::uint64_t(72) << 32));
    // Not every module name yields a version; for this one the lookup returns false and the test
    // stops there.
    EXPECT_FALSE(GetModuleFileVersion("shell32.dll", version));
}

// Disable and Enable nest. After two disables it takes two enables before ValidateDrives rereads
// the mount table and announces the new volume.
TEST_F(PidlRoutines, DriveValidationRereadsTheMountTableUnlessDisabled)
{
    const QByteArray root = MountLine(1, "/", "ext4", "/dev/sda1");
    QList<WPARAM> events;
    // The window keeps only the wParam of each WM_DEVICECHANGE, so events lists the kinds of
    // change in the order they were announced.
    const HWND target = AllocateHWnd([&](TMessage& m) {
        if (m.Msg == WM_DEVICECHANGE)
            events.append(m.WParam);
    });
    AddDeviceChangeTarget(target);
    // The table gains a second volume, which counts as an arrival once validation is enabled
    // again.
    mounts.Write(root + MountLine(2, "/media/stick", "vfat", "/dev/sdb1"));
    DisableDriveValidation();
    DisableDriveValidation();
    ValidateDrives();
    EnableDriveValidation();
    // One disable is still outstanding, so this call announces nothing.
    ValidateDrives();
    EXPECT_TRUE(events.isEmpty());
    EnableDriveValidation();
    ValidateDrives();
    // The single added volume yields exactly one arrival and nothing else.
    EXPECT_EQ(events, QList<WPARAM>{DBT_DEVICEARRIVAL});
    // The target is unregistered before its window is freed.
    RemoveDeviceChangeTarget(target);
    DeallocateHWnd(target);
}
