// The local pane on its own: its folder, selection and files for the session, the rows of files a
// download wrote, remote entries dropped on its tree, the status-bar summary, its commands and
// their rules, and its settings.
#include "support/pump.h"
#include "support/qt_printers.h"
#include "support/registry_scope.h"
#include "support/temp_tree.h"

#include "app/app_images.h"
#include "app/commands/command_table.h"
#include "app/dir_result_box.h"
#include "app/local_pane/local_pane.h"
#include "app/local_pane/local_pane_host.h"
#include "platform/graphics/image_list.h"
#include "platform/rtl/format_settings.h"
#include "platform/menus/action_list.h"
#include "session/session_listeners.h"
#include "settings/app_settings.h"
#include "shell/shell_list.h"
#include "shell/shell_list_data.h"
#include "shell/shell_tree.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QApplication>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMimeData>
#include <QTimer>
#include <map>

namespace {

// The window around the pane, with its status line.
class TFakeLocalHost : public ILocalPaneHost, public IStatusLine {
public:
    void SetStatusText(const QString& Text, int Panel) override { Status[Panel] = Text; }
    QString StatusText(int Panel) const override { return Status.count(Panel) ? Status.at(Panel) : QString(); }
    void FocusListPane(bool Remote) override { Focused += Remote ? "remote" : "local"; }
    win::HWND Handle() override { return nullptr; }

    std::map<int, QString> Status;
    QStringList Focused;
};

// Remote entries dragged from "lvRemote": each download notes the local pane's folder it goes to.
class TFakeRemoteDrags : public IRemoteDragSource {
public:
    explicit TFakeRemoteDrags(TLocalPane& Pane) : pane_(Pane) {}
    bool CanDownloadDrag(const QString& Source) const override { return Source == "lvRemote"; }
    void DownloadDrag(const QString&) override { DownloadedInto += pane_.CurrentFolder(); }

    QStringList DownloadedInto;

private:
    TLocalPane& pane_;
};

class LocalPaneTest : public ::testing::Test {
protected:
    LocalPaneTest()
    {
        FillAppImages(images_);
        window_.resize(500, 400);
        pane_.pnlMyComputer()->resize(500, 400);
        window_.show();
        Tree.File("work/a.txt", "aaaa");
        Tree.File("work/b.txt", "bbbbbbbb");
        Tree.Folder("work/in");
    }

    // The pane in the test's folder "work", its three rows listed.
    void GoToWork()
    {
        ASSERT_TRUE(pane_.GoToFolder(Tree.Path("work")));
        ASSERT_TRUE(pumpUntil([&] { return List().Count() == 3; }));
    }
    TPTShellList& List() { return *pane_.lvMyComputer(); }
    TListItem* Row(const QString& Name)
    {
        for (int i = 0; i < List().Count(); ++i)
            if (TPTShListData* data = List().GetItemData(i); data && QFileInfo(data->GetPath()).fileName() == Name)
                return List().Item(i);
        return nullptr;
    }
    void Select(std::initializer_list<const char*> Names)
    {
        List().ClearSelection();
        for (const char* name : Names) {
            TListItem* row = Row(QString::fromUtf8(name));
            ASSERT_TRUE(row) << name;
            row->SetSelected(true);
            List().SetItemFocused(row);
        }
    }

    TTempTree Tree;
    TFakeLocalHost Host;
    QWidget window_;
    TImageList images_;
    TLocalPane pane_{window_, images_, Host, Host};
};

} // namespace

TEST_F(LocalPaneTest, TellsTheSessionItsFolderSelectionAndFiles)
{
    GoToWork();
    EXPECT_EQ(pane_.CurrentFolder(), Tree.Path("work"));
    EXPECT_FALSE(pane_.GoToFolder(Tree.Path("missing")));
    EXPECT_EQ(pane_.CurrentFolder(), Tree.Path("work"));
    EXPECT_EQ(pane_.FileItemCount(), 2);

    Select({"in", "b.txt"});
    QStringList selected = pane_.SelectedEntries();
    selected.sort();
    EXPECT_EQ(selected, QStringList({Tree.Path("work/b.txt"), Tree.Path("work/in")}));
    // The summary of the selection reaches the status bar once the burst of changes is over.
    ASSERT_TRUE(pumpUntil([&] { return Host.Status[2].startsWith("2 object(s) selected"); })) << Host.Status[2].toStdString();

    // The folder box over the combo follows the folder.
    ASSERT_TRUE(pane_.GoToFolder(Tree.Path("work/in")));
    ASSERT_TRUE(pumpUntil([&] { return pane_.DirResultBox().Box()->text() == Tree.Path("work/in"); }));
}

// Panel 2 follows the list into another folder and through a refresh while it shows the list's
// summary; a summary written there by someone else (the remote list) stays.
TEST_F(LocalPaneTest, TheSummaryFollowsTheListWhileItIsTheOneShown)
{
    GoToWork();
    Select({"a.txt", "b.txt"});
    ASSERT_TRUE(pumpUntil([&] { return Host.Status[2].startsWith("2 object(s) selected"); })) << Host.Status[2].toStdString();

    ASSERT_TRUE(pane_.GoToFolder(Tree.Path("work/in")));
    EXPECT_TRUE(pumpUntil([&] { return Host.Status[2].startsWith("0 object(s) "); })) << Host.Status[2].toStdString();
    Tree.File("work/in/c.txt", "c");
    List().Refresh();
    EXPECT_TRUE(pumpUntil([&] { return Host.Status[2].startsWith("1 object(s) "); })) << Host.Status[2].toStdString();
    // Nothing selected: no selection change tells of the new folder.
    ASSERT_TRUE(pane_.GoToFolder(Tree.Path("work")));
    EXPECT_TRUE(pumpUntil([&] { return Host.Status[2].startsWith("3 object(s) "); })) << Host.Status[2].toStdString();

    const QString remote = "7 object(s) 12 bytes";
    Host.Status[2] = remote;
    ASSERT_TRUE(pane_.GoToFolder(Tree.Path("work/in")));
    ASSERT_TRUE(pumpUntil([&] { return List().Count() == 1; }));
    List().Refresh();
    // A summary asked for by the fills would run before this.
    bool flushed = false;
    QTimer::singleShot(0, [&] { flushed = true; });
    ASSERT_TRUE(pumpUntil([&] { return flushed; }));
    EXPECT_EQ(Host.Status[2], remote);
}

// The sizes are summed as numbers whatever the locale groups their texts with: a 2,000 KB file
// and a 1 KB file make 2,001 KB. The program's number formats come from Qt's locale data, so
// the locales need not be installed on the machine.
TEST_F(LocalPaneTest, TheSummarySumsTheSizesInEveryLocale)
{
    Tree.File("sizes/big.bin", QByteArray(2000 * 1024, 'b'));
    Tree.File("sizes/small.txt", "s");
    struct TRestore {
        TFormatSettings saved = FormatSettings;
        ~TRestore() { FormatSettings = saved; }
    } restore;
    struct Case {
        const char* locale;
        QString bigText;
        QString total;
    };
    const Case cases[] = {
        {"de_DE.UTF-8", "2.000KB", "1,95 MB"},
        {"fr_FR.UTF-8", QStringLiteral("2\u202F000KB"), "1,95 MB"},
        {"C", "2,000KB", "1.95 MB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.locale);
        FormatSettings = TFormatSettings::FromLocale(QLocale(QString::fromLatin1(c.locale)));
        // A fresh listing, so that the rows make their texts in this locale.
        ASSERT_TRUE(pane_.GoToFolder(Tree.Path("work")));
        ASSERT_TRUE(pane_.GoToFolder(Tree.Path("sizes")));
        ASSERT_TRUE(pumpUntil([&] { return List().Count() == 2 && Row("big.bin") && Row("small.txt"); }));
        EXPECT_EQ(List().GetItemData(Row("big.bin")->Index())->GetSizeText(), c.bigText);
        Select({"big.bin", "small.txt"});
        ASSERT_TRUE(pumpUntil([&] { return Host.Status[2] == "2 object(s) selected " + c.total; }))
            << Host.Status[2].toStdString();
    }
}

TEST_F(LocalPaneTest, AFileADownloadWroteInPlaceShowsItsSizeOnceTheDownloadEnds)
{
    GoToWork();
    ASSERT_EQ(List().GetItemData(Row("a.txt")->Index())->GetSizeText(), "1KB");
    {
        QFile file(Tree.Path("work/a.txt"));
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(QByteArray(5000, 'x'));
    }
    pane_.FileWritten(Tree.Path("work/a.txt"));
    EXPECT_EQ(List().GetItemData(Row("a.txt")->Index())->GetSizeText(), "5KB");
}

TEST_F(LocalPaneTest, RemoteEntriesDroppedOnAFolderOfTheTreeDownloadIntoThatFolder)
{
    TFakeRemoteDrags remote(pane_);
    pane_.BindRemoteDrags(remote);
    GoToWork();
    TPTShellTree& tree = *pane_.tvMyComputer();
    ASSERT_TRUE(pumpUntil([&] { return tree.Selected() && tree.Selected()->Text() == "work"; }));
    tree.Selected()->SetExpanded(true);
    TTreeNode* in = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (int i = 0; i < tree.Selected()->Count(); ++i)
            if (tree.Selected()->Item(i)->Text() == "in")
                in = tree.Selected()->Item(i);
        return in != nullptr;
    }));
    tree.scrollTo(tree.IndexOfNode(in));
    const QPoint on = tree.viewport()->mapTo(&tree, tree.NodeTextRect(in).center());

    pane_.lvMyComputerDragDrop("lvRemote", &tree, on);
    EXPECT_EQ(remote.DownloadedInto, QStringList{Tree.Path("work/in")});
    EXPECT_EQ(tree.Selected(), in);
}

TEST_F(LocalPaneTest, CommandsWorkOnThePaneAndNeedAFocusedEntry)
{
    TCommandTable commands(window_, images_);
    // The transfer that the pane's menu shows is the window's.
    commands.Add("actToolbarMyPut", "Upload");
    pane_.BindCommands(commands);
    ASSERT_TRUE(pane_.popMyComputer());
    EXPECT_TRUE(pane_.popMyComputer()->actions().contains(commands.Action("actToolbarMyDel")));
    GoToWork();

    List().ClearSelection();
    List().SetItemFocused(nullptr);
    commands.UpdateActions();
    for (const char* name : {"actFileRenameLocal", "actToolbarMyProperties", "actToolbarMyDel"})
        EXPECT_FALSE(commands.Action(name)->isEnabled()) << name;
    Select({"a.txt"});
    commands.UpdateActions();
    for (const char* name : {"actFileRenameLocal", "actToolbarMyProperties", "actToolbarMyDel"})
        EXPECT_TRUE(commands.Action(name)->isEnabled()) << name;
}

TEST_F(LocalPaneTest, KeepsItsViewStyleAndSortOrderInTheSettings)
{
    TRegistryScope registry;
    const QString key = QStringLiteral("Software\\LocalPaneTest");
    TFtpAppSettings settings(nullptr, key);
    settings.LvMyComputerViewStyle = 1;
    settings.LvMyComputerHeaderSortColumn = 2;
    settings.LvMyComputerHeaderSortDirection = 1;
    pane_.LoadSettings(settings);
    EXPECT_TRUE(pane_.popMyComputerViewStyle()->actions()[1]->isChecked());

    TFtpAppSettings saved(nullptr, key);
    pane_.SaveSettings(saved);
    EXPECT_EQ(saved.LvMyComputerViewStyle, 1);
    EXPECT_EQ(saved.LvMyComputerHeaderSortColumn, 2);
    EXPECT_EQ(saved.LvMyComputerHeaderSortDirection, 1);
}
