// TPTShellList over temporary folders: filling, hidden entries, the file filter, admission,
// refreshing after changes on disk, busy lists, enumeration errors and device changes.
#include "shell/shell_list.h"

#include "shell/device_change_handler.h"

#include "platform/rtl/exception.h"
#include "platform/shellapi/volumes.h"
#include "platform/system/name_encoding.h"

#include "shell/failing_folder.h"
#include "shell/shell_list_rows.h"
#include "support/pump.h"
#include "support/temp_tree.h"
#include "support/unprivileged.h"

#include <QFile>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

// Opens what the tests drive directly.
class TTestShellList : public TPTShellList {
public:
    using TPTCustomShellList::DeviceChange;
    using TPTCustomShellList::FillList;
};

// A list created and showing Folder, with fills counted.
struct TShownList {
    TTestShellList List;
    int Fills = 0;
    // Options are set before CreateWnd and the path last, so the first fill already runs with the
    // options and the fill counter in place; the list is filled as soon as the constructor
    // returns.
    explicit TShownList(const QString& Folder, TPTShellListOptions Options = TPTCustomShellList::DefaultOptions)
    {
        List.SetOptions(Options);
        // Both change delays are kept at 20 so that refreshes driven by the watcher come quickly
        // while a test pumps events.
        List.SetChangeDelays(20, 20);
        // Each fill start adds one, so a test takes Fills before a change on disk and compares it
        // afterwards.
        List.OnFillStart = [this](TObject*) { ++Fills; };
        List.CreateWnd();
        List.Folder()->SetPath(Folder);
    }
};

} // namespace

TEST(ShellList, FillsFilesAndFoldersWithHiddenEntriesCutAndShownOnlyOnRequest)
{
    TTempTree tree;
    tree.File("b.txt");
    tree.File(".hidden");
    tree.Folder("a");
    TShownList shown(tree.Path());
    TTestShellList& list = shown.List;
    EXPECT_EQ(Names(list), (QStringList{".hidden", "a", "b.txt"}));
    // The hidden entry is listed but marked Cut, while an ordinary file is not.
    EXPECT_TRUE(list.Item(RowOf(list, ".hidden"))->Cut());
    EXPECT_FALSE(list.Item(RowOf(list, "b.txt"))->Cut());
    EXPECT_TRUE(list.GetItemData(RowOf(list, "a"))->IsFolder());
    // After a fill the first row holds the focus.
    EXPECT_TRUE(list.Item(0)->Focused());

    // No Fill call follows: changing ptsloShowHidden is enough to drop the hidden entry from the
    // rows and to bring it back.
    list.SetOptions(list.Options() & ~ptsloShowHidden);
    EXPECT_EQ(Names(list), (QStringList{"a", "b.txt"}));
    list.SetOptions(list.Options() | ptsloShowHidden);
    EXPECT_EQ(Names(list), (QStringList{".hidden", "a", "b.txt"}));
}

TEST(ShellList, FileFilterShowsFoldersAndTheMatchingFiles)
{
    TTempTree tree;
    for (const char* name : {"A.GIF", "b.jpg", "c.png", "x.txt", "xy.txt"})
        tree.File(name);
    tree.Folder("sub.png");
    const QStringList all{"A.GIF", "b.jpg", "c.png", "sub.png", "x.txt", "xy.txt"};
    const struct {
        QString Filter;
        QStringList Expected;
    } cases[] = {
        {"", all},
        {"*", all},
        {"*.*", all},
        {"*.gif;*.jpg", {"A.GIF", "b.jpg", "sub.png"}},
        {";;*.gif;", {"A.GIF", "sub.png"}},
        {"?.txt", {"sub.png", "x.txt"}},
        {"../*", {"sub.png"}},
    };
    TShownList shown(tree.Path());
    for (const auto& c : cases) {
        shown.List.SetFileFilter(c.Filter);
        // Each case sets its filter and then fills again, so the rows reflect that filter and
        // nothing left from the case before.
        shown.List.Fill();
        // The filter is printed with a failure, so it shows which case failed.
        EXPECT_EQ(Names(shown.List), c.Expected) << c.Filter.toStdString();
    }
}

TEST(ShellList, AVirtualFolderIsNeverFiltered)
{
    TShownList shown({});
    shown.List.Folder()->SetSpecialFolder(csidlDrives);
    const int rows = shown.List.Count();
    // At least one row is required; with none, an unchanged count would prove nothing.
    ASSERT_GT(rows, 0);
    shown.List.SetFileFilter(QStringLiteral("*.none"));
    // The "*.none" filter would match no file, yet the virtual folder keeps every row.
    EXPECT_EQ(shown.List.Count(), rows);
}

TEST(ShellList, LinkedTreeHidesFileSystemFoldersAndOnAddItemVetoes)
{
    // The partner only has to exist: its overrides do nothing, and linking it to the list is what
    // counts.
    struct TTree : TPTShellListPartner {
        void ShowPidl(win::LPCITEMIDLIST) override {}
        void FlushPendingChanges() override {}
        void GoUp(int) override {}
    } tree;
    TTempTree temp;
    temp.File("keep.txt");
    temp.File("veto.txt");
    temp.Folder("folder");
    TShownList shown(temp.Path(), TPTCustomShellList::DefaultOptions | ptsloHideFoldersWhenLinkedToTree);
    // Before the list is linked to a tree, the folder is still shown even with
    // ptsloHideFoldersWhenLinkedToTree set.
    EXPECT_EQ(Names(shown.List), (QStringList{"folder", "keep.txt", "veto.txt"}));
    shown.List.SetShellTree(&tree);
    // The handler sees each entry by its in-folder display name and vetoes only "veto.txt" by
    // clearing Allow.
    shown.List.OnAddItem = [](TObject*, win::IShellFolder* Folder, win::LPCITEMIDLIST, win::LPCITEMIDLIST Item,
                              win::ULONG, bool& Allow) {
        QString name;
        Folder->GetDisplayNameOf(Item, win::SHGDN_INFOLDER, &name);
        Allow = name != QLatin1String("veto.txt");
    };
    // This one fill applies both the link to the tree, which hides "folder", and the veto.
    shown.List.Fill();
    EXPECT_EQ(Names(shown.List), QStringList{"keep.txt"});
}

TEST(ShellList, ChangesOnDiskRefreshOnlyTheRowsConcerned)
{
    TTempTree tree;
    tree.File("stays.txt");
    tree.File("goes.txt");
    // A file with one byte of content shows as "1KB".
    tree.File("grows.txt", "1");
    QStringList deleted;
    TShownList shown(tree.Path());
    TTestShellList& list = shown.List;
    // OnDeleteItem records the name of each row taken away, which shows that only the removed file
    // lost its row.
    list.OnDeleteItem = [&](TObject*, TListItem*, TPTShListData* Data) { deleted.append(Data->GetFileName()); };
    list.Item(RowOf(list, "stays.txt"))->SetSelected(true);
    list.Item(RowOf(list, "stays.txt"))->SetFocused(true);
    TPTShListData* stays = list.GetItemData(RowOf(list, "stays.txt"));
    EXPECT_EQ(list.GetItemData(RowOf(list, "grows.txt"))->GetSizeText(), "1KB");
    const int fills = shown.Fills;

    tree.File("new.txt");
    ASSERT_TRUE(QFile::remove(tree.Path("goes.txt")));
    // The two changes may come in one batch of the watcher or in two.
    const QStringList expected{"grows.txt", "new.txt", "stays.txt"};
    ASSERT_TRUE(pumpUntil([&] { return Names(list) == expected; })) << Names(list).join(' ').toStdString();
    EXPECT_GT(shown.Fills, fills);
    EXPECT_EQ(deleted, QStringList{"goes.txt"});
    // The same pointer means "stays.txt" was neither deleted nor added again during the refresh.
    EXPECT_EQ(list.GetItemData(RowOf(list, "stays.txt")), stays);
    EXPECT_TRUE(list.Item(RowOf(list, "stays.txt"))->Selected());

    // A size change is no name change: the next refresh finds the item changed and re-adds it.
    {
        QFile file(tree.Path("grows.txt"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        // The file grows from 1 to 2001 bytes, which shows as "2KB" once the row is read again.
        file.write(QByteArray(2000, 'x'));
    }
    list.Refresh();
    EXPECT_EQ(list.GetItemData(RowOf(list, "grows.txt"))->GetSizeText(), "2KB");
    EXPECT_TRUE(list.Item(RowOf(list, "stays.txt"))->Selected());
}

TEST(ShellList, AfterAChangeOnlyTheEntriesTheWatchNamedAreReadAgain)
{
    TTempTree tree;
    for (const char* name : {"stays.txt", "grows.txt", "old.txt", "target.txt"})
        tree.File(name, "1");
    QStringList deleted;
    // Hidden entries are turned off, so the ".hidden" file created below stays out of the expected
    // names even though creating it is a change on disk.
    TShownList shown(tree.Path(), TPTCustomShellList::DefaultOptions & ~ptsloShowHidden);
    TTestShellList& list = shown.List;
    list.OnDeleteItem = [&](TObject*, TListItem*, TPTShListData* Data) { deleted.append(Data->GetFileName()); };
    TPTShListData* grows = list.GetItemData(RowOf(list, "grows.txt"));
    ASSERT_EQ(grows->GetSizeText(), "1KB");
    TListItem* target = list.Item(RowOf(list, "target.txt"));

    // A content change is no name change: that row is not looked at again.
    tree.File("grows.txt", QByteArray(3000, 'x'));
    tree.File(".hidden");
    // The move is done with ::rename on encoded names; it returns 0 on success, and the asserts
    // below check for that.
    const auto move = [&](const char* From, const char* To) {
        return ::rename(EncodeName(tree.Path(From)).constData(), EncodeName(tree.Path(To)).constData());
    };
    ASSERT_EQ(move("old.txt", "new.txt"), 0);
    tree.File("replacement", QByteArray(3000, 'x'));
    // Renaming onto "target.txt" replaces the existing entry under the same name.
    ASSERT_EQ(move("replacement", "target.txt"), 0);
    const QStringList expected{"grows.txt", "new.txt", "stays.txt", "target.txt"};
    ASSERT_TRUE(pumpUntil([&] { return Names(list) == expected; })) << Names(list).join(' ').toStdString();
    EXPECT_EQ(list.GetItemData(RowOf(list, "grows.txt")), grows);
    EXPECT_EQ(grows->GetSizeText(), "1KB");
    // The entry replaced under its name keeps its row, which shows the new entry.
    EXPECT_EQ(list.Item(RowOf(list, "target.txt")), target);
    EXPECT_EQ(list.GetItemData(RowOf(list, "target.txt"))->GetSizeText(), "3KB");
    // Only the renamed-away "old.txt" loses its row; "target.txt" is replaced but not deleted.
    EXPECT_EQ(deleted, QStringList{"old.txt"});
}

TEST(ShellList, AnEntryWrittenInPlaceIsReadAgainWhenItsPathIsNamed)
{
    TTempTree tree;
    tree.File("shown/stays.txt", "1");
    tree.File("shown/grows.txt", "1");
    // A file with the same name in another folder checks that RefreshEntry matches the full path
    // and not just the file name.
    tree.File("other/grows.txt", "1");
    TShownList shown(tree.Path("shown"));
    TTestShellList& list = shown.List;
    list.Item(RowOf(list, "stays.txt"))->SetSelected(true);
    TPTShListData* stays = list.GetItemData(RowOf(list, "stays.txt"));
    TPTShListData* grows = list.GetItemData(RowOf(list, "grows.txt"));
    // Written in place: no name changes, so the watch says nothing.
    {
        QFile file(tree.Path("shown/grows.txt"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QByteArray(3000, 'x'));
    }

    // Paths that name no entry of the shown folder change nothing.
    for (const QString& path : {tree.Path("other/grows.txt"), tree.Path("shown"), tree.Path("shown") + "/", QString("grows.txt"),
                                QString()}) {
        list.RefreshEntry(path);
        EXPECT_EQ(list.GetItemData(RowOf(list, "grows.txt")), grows) << path.toStdString();
    }
    EXPECT_EQ(grows->GetSizeText(), "1KB");

    // Given the full path, the entry is read again: 1 + 3000 = 3001 bytes, shown as "3KB".
    list.RefreshEntry(tree.Path("shown/grows.txt"));
    EXPECT_EQ(list.GetItemData(RowOf(list, "grows.txt"))->GetSizeText(), "3KB");
    EXPECT_EQ(list.GetItemData(RowOf(list, "stays.txt")), stays);
    EXPECT_TRUE(list.Item(RowOf(list, "stays.txt"))->Selected());

    // A file that went takes its row along.
    ASSERT_TRUE(QFile::remove(tree.Path("shown/grows.txt")));
    // Asked about a path that no longer exists, RefreshEntry removes that row.
    list.RefreshEntry(tree.Path("shown/grows.txt"));
    EXPECT_EQ(Names(list), QStringList{"stays.txt"});
}

TEST(ShellList, ABurstOfChangesGivesOneRefreshAfterTheDelay)
{
    TTempTree tree;
    tree.File("first.txt");
    TShownList shown(tree.Path());
    // The longer delays, together with a list that reports focus, let all three creations fall
    // into one waiting period.
    shown.List.SetChangeDelays(150, 5000);
    shown.List.HasFocus = [] { return true; };
    const int fills = shown.Fills;
    for (const char* name : {"one", "two", "three"})
        tree.File(name);
    ASSERT_TRUE(pumpUntil([&] { return shown.List.Count() == 4; }));
    // Exactly one more fill shows that the three creations, which give four rows with "first.txt",
    // were merged.
    EXPECT_EQ(shown.Fills, fills + 1);
}

TEST(ShellList, ARefreshWhileBusyWaitsAndIsNeverLost)
{
    TTempTree tree;
    tree.File("a.txt");
    TShownList shown(tree.Path());
    // While an update is marked as running, a change on disk only sets RefreshPending and leaves
    // the rows as they are.
    shown.List.SetUpdateRunning(true);
    tree.File("b.txt");
    ASSERT_TRUE(pumpUntil([&] { return shown.List.RefreshPending(); }));
    EXPECT_EQ(shown.List.Count(), 1);
    // Clearing the busy state runs the pending refresh at once: the check below needs no pumping.
    shown.List.SetUpdateRunning(false);
    EXPECT_EQ(Names(shown.List), (QStringList{"a.txt", "b.txt"}));

    // The list's own change is ignored once; a real change after that refreshes.
    shown.List.SetIgnoreNextChange(true);
    tree.File("own.txt");
    // Waits until the watcher has used up the ignore flag on the list's own change.
    ASSERT_TRUE(pumpUntil([&] { return !shown.List.IgnoreNextChange(); }));
    // Any pending change is flushed now, so the count of 2 shows that "own.txt" caused no refresh.
    shown.List.FlushPendingChanges(false);
    EXPECT_EQ(shown.List.Count(), 2);
    tree.File("real.txt");
    // The refresh reads the whole folder, so both "own.txt" and "real.txt" appear, which makes 4.
    ASSERT_TRUE(pumpUntil([&] { return shown.List.Count() == 4; }));
}

TEST(ShellList, AnUnreadableFolderGivesAnEmptyList)
{
    HFTP_RUN_UNPRIVILEGED();
    TTempTree tree;
    tree.File("locked/x");
    // With all permission bits cleared, the folder cannot be read.
    ASSERT_TRUE(QFile::setPermissions(tree.Path("locked"), {}));
    TShownList shown(tree.Path("locked"));
    EXPECT_EQ(shown.List.Count(), 0);
    // Owner permissions are restored before the tree goes out of scope.
    QFile::setPermissions(tree.Path("locked"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

TEST(ShellList, EnumerationErrorsRaiseTheirTextAndKeepThePreviousFolder)
{
    TTempTree tree;
    TShownList shown(tree.Path());
    // The bytes of the current folder's list are kept so they can be compared after the failed
    // fill.
    const QByteArray before(reinterpret_cast<const char*>(shown.List.FolderPidl()),
                            PidlSize(shown.List.FolderPidl()));
    win::LPITEMIDLIST other = nullptr;
    ASSERT_TRUE(win::SUCCEEDED(PathToPidl(QStringLiteral("/"), other)));
    const win::HRESULT denied = win::HRESULT_FROM_WIN32(5);
    win::Ref<win::IShellFolder> failing(new TFailingFolder(denied));
    try {
        // Enumeration through the failing folder must throw; reaching the next line means it did
        // not.
        shown.List.FillList(failing.get(), other);
        ADD_FAILURE() << "no exception";
    } catch (const Exception& error) {
        EXPECT_EQ(error.Message, win::SystemMessage(denied));
    }
    // After the failure the list still shows the folder it showed before.
    EXPECT_EQ(QByteArray(reinterpret_cast<const char*>(shown.List.FolderPidl()), PidlSize(shown.List.FolderPidl())),
              before);

    // E_FAIL ends the listing without a message, keeping what came.
    win::Ref<win::IShellFolder> silent(new TFailingFolder(win::E_FAIL));
    // Here FillList returns normally, with no exception, and the list holds one row.
    shown.List.FillList(silent.get(), other);
    EXPECT_EQ(shown.List.Count(), 1);
    // The list from PathToPidl belongs to the test, which releases it here.
    ShellFree(other);
}

TEST(ShellList, ADeviceChangeRefillsComputerOnly)
{
    TTempTree tree;
    TShownList folder(tree.Path());
    TShownList computer({});
    computer.List.Folder()->SetSpecialFolder(csidlDrives);
    const int folderFills = folder.Fills, computerFills = computer.Fills;
    // Each event is given to both lists as the posted device-change message, with the event as its
    // WPARAM.
    for (const win::WPARAM event : {win::DBT_DEVICEARRIVAL, win::WPARAM(0x0007), win::DBT_DEVICEREMOVECOMPLETE}) {
        win::TMessage message{TPTDeviceChangeHandler::WM_DEVICECHANGE_POSTED, event, 0, 0};
        folder.List.DeviceChange(*DeviceChangeHandler(), message);
        computer.List.DeviceChange(*DeviceChangeHandler(), message);
    }
    EXPECT_EQ(folder.Fills, folderFills);
    // Over the three events Computer fills twice, while the plain folder never fills again.
    EXPECT_EQ(computer.Fills, computerFills + 2);
}
