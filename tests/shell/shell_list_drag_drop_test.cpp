// The shell list's drag and drop over temporary folders: the data of its drags, drops from other
// programs onto rows and onto the empty area, its own drags through the scripted drag loop, the
// menu of a right click after a right drag, and Send To with the list's data.
#include "shell/data_object_shlv.h"
#include "shell/shell_init.h"
#include "shell/shell_list.h"

#include "platform/ole/cida.h"
#include "platform/ole/drop_files.h"

#include "platform/fake_data_object.h"
#include "shell/drag_drop_fixtures.h"
#include "shell/shell_list_rows.h"
#include "support/launch_recorder.h"
#include "support/qt_printers.h"
#include "support/scripted_menus.h"
#include "support/shell_fixtures.h"
#include "support/temp_tree.h"
#include "support/tick_count_scope.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace win;

namespace {

// Each test gets a shown 400 by 300 list over work (three files, the folder sub and an executable
// run.sh) and a folder outside that drops come from.
class ShellListDragDrop : public ::testing::Test {
protected:
    ShellListDragDrop()
    {
        // The names include spaces so that paths in the dropped data and in program arguments must
        // keep them.
        tree.File("work/a.txt", "a");
        tree.File("work/b b.txt", "b");
        tree.File("work/c.txt", "c");
        tree.Folder("work/sub");
        tree.File("work/run.sh", "#!/bin/sh\n");
        // Owner-execute permission makes run.sh a program row that can take a drop.
        QFile::setPermissions(tree.Path("work/run.sh"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        tree.File("outside/x.txt", "x");
        tree.File("outside/y y.txt", "y");
        list.SetViewStyle(vsReport);
        list.SetMultiSelect(true);
        // The fixed size keeps EmptyPoint inside the list and below the few rows of work.
        list.resize(400, 300);
        list.show();
        list.CreateWnd();
        list.Folder()->SetPath(tree.Path("work"));
        // Processing events lets the view lay out its rows, so ItemRect and the screen mappings
        // are valid.
        QApplication::processEvents();
    }

    // Each named row is selected and focused in turn, so the last name ends up focused.
    void Select(const QStringList& Names)
    {
        list.ClearSelection();
        for (const QString& name : Names) {
            TListItem* item = list.Item(RowOf(list, name));
            item->SetSelected(true);
            item->SetFocused(true);
        }
    }
    // The centre of Name's row, in the list's and in screen coordinates.
    QPoint RowPoint(const QString& Name) { return list.ItemRect(list.Item(RowOf(list, Name))).center(); }
    // The OLE drop methods take screen coordinates, so points in the list are mapped to global
    // ones and returned as POINTL.
    POINTL Screen(QPoint Point)
    {
        const QPoint global = list.mapToGlobal(Point);
        return {global.x(), global.y()};
    }
    POINTL RowScreen(const QString& Name) { return Screen(RowPoint(Name)); }
    // A point of the list below its rows.
    static QPoint EmptyPoint() { return {200, 280}; }

    // Drops Data with KeyState at Pt after entering there with the left button.
    DWORD DropAt(IDataObject* Data, DWORD KeyState, POINTL Pt)
    {
        // The effect is reset between the calls because DragEnter writes back the effect it chose;
        // Drop receives only KeyState since the button is up by then.
        DWORD effect = AllEffects;
        EXPECT_EQ(list.DragEnter(Data, MK_LBUTTON | KeyState, Pt, effect), S_OK);
        effect = AllEffects;
        EXPECT_EQ(list.Drop(Data, KeyState, Pt, effect), S_OK);
        return effect;
    }

    // Members are built in declaration order, so the tree exists before the scopes take paths
    // inside it, and the list is destroyed first, before the scopes and the tree.
    TTempTree tree;
    TMountTableScope mounts{tree.Path("mounts"), MountLine(1, "/", "ext4", "/dev/sda1")};
    TDataHomeScope dataHome{tree.Path("data")};
    TPTShellList list;
};

} // namespace

TEST_F(ShellListDragDrop, TheDataOfADragIsTheSelectionInRowOrder)
{
    // With nothing selected there is no drag data, so Create gives no object.
    list.ClearSelection();
    EXPECT_FALSE(TDataObject_shlv::Create(list));

    const CLIPFORMAT idList = CLIPFORMAT(ShellIdListFormat());
    for (const QStringList& names : {QStringList{"b b.txt"}, QStringList{"c.txt", "a.txt", "sub"}}) {
        Select(names);
        const ComPtr<TDataObject_shlv> data = TDataObject_shlv::Create(list);
        ASSERT_TRUE(data);
        // The new object is expected to hold exactly one reference, the one owned by data.
        EXPECT_EQ(data->RefCount(), 1u);
        QStringList paths;
        // The expected id list starts with the folder's PIDL, followed by each selected item's
        // relative PIDL in the order SelectedItems gives them.
        std::vector<QByteArray> items{PidlBytes(list.FolderPidl())};
        for (const TListItem* item : list.SelectedItems()) {
            paths += static_cast<TPTShListData*>(item->Data)->GetPath();
            items.push_back(PidlBytes(static_cast<TPTShListData*>(item->Data)->RelPidl()));
        }
        ASSERT_EQ(paths.size(), names.size());
        EXPECT_EQ(DataBlock(data.Get(), idList), MakeCida(items));
        EXPECT_EQ(DataBlock(data.Get(), CF_HDROP), MakeDropFiles(paths, false));
        IEnumFORMATETC* enumerator = nullptr;
        ASSERT_EQ(data->EnumFormatEtc(DATADIR_GET, &enumerator), S_OK);
        const std::vector<FORMATETC> formats = EnumerateFormats(ComPtr<IEnumFORMATETC>::Adopt(enumerator).Get());
        // Exactly two formats are offered, the id list first and CF_HDROP second.
        ASSERT_EQ(formats.size(), 2u);
        EXPECT_EQ(formats[0].cfFormat, idList);
        EXPECT_EQ(formats[1].cfFormat, CF_HDROP);
    }
}

TEST_F(ShellListDragDrop, TheDataObjectAnswersWhatItDoesNotSupport)
{
    Select({"a.txt"});
    const ComPtr<TDataObject_shlv> data = TDataObject_shlv::Create(list);
    ASSERT_TRUE(data);
    FORMATETC text;
    text.cfFormat = CF_TEXT;
    text.tymed = TYMED_HGLOBAL;
    FORMATETC wrongMedium;
    wrongMedium.cfFormat = CF_HDROP;
    wrongMedium.tymed = TYMED_ISTREAM;
    FORMATETC out;
    // ptd and formats start as non-null garbage so that the later checks show the calls clear them
    // to nullptr.
    out.ptd = reinterpret_cast<DVTARGETDEVICE*>(&out);
    STGMEDIUM medium;
    IEnumFORMATETC* formats = reinterpret_cast<IEnumFORMATETC*>(&out);
    DWORD connection = 0;
    IEnumSTATDATA* advises = nullptr;
    const struct {
        const char* Call;
        HRESULT Answer;
        HRESULT Expected;
    } cases[] = {
        {"GetData of text", data->GetData(&text, &medium), DV_E_FORMATETC},
        {"GetData on a stream", data->GetData(&wrongMedium, &medium), DV_E_TYMED},
        {"GetDataHere", data->GetDataHere(&text, &medium), E_NOTIMPL},
        {"QueryGetData of text", data->QueryGetData(&text), DV_E_FORMATETC},
        {"GetCanonicalFormatEtc", data->GetCanonicalFormatEtc(&text, &out), E_NOTIMPL},
        {"SetData", data->SetData(&text, &medium, TRUE), E_NOTIMPL},
        {"EnumFormatEtc to set", data->EnumFormatEtc(DATADIR_SET, &formats), E_NOTIMPL},
        {"DAdvise", data->DAdvise(&text, 0, nullptr, &connection), OLE_E_ADVISENOTSUPPORTED},
        {"DUnadvise", data->DUnadvise(1), OLE_E_ADVISENOTSUPPORTED},
        {"EnumDAdvise", data->EnumDAdvise(&advises), OLE_E_ADVISENOTSUPPORTED},
    };
    // The answers were all taken when the array was built, in case order; this loop only compares
    // them.
    for (const auto& c : cases)
        EXPECT_EQ(c.Answer, c.Expected) << c.Call;
    EXPECT_EQ(out.ptd, nullptr);
    EXPECT_EQ(formats, nullptr);
}

TEST_F(ShellListDragDrop, FilesFromElsewhereGoIntoTheFolderRowOrTheShownFolderByKey)
{
    const struct {
        const char* Over; // a row, or "" for the empty area
        DWORD Keys;
        QString Folder;
        bool Moved;
    } cases[] = {
        {"sub", MK_CONTROL, "work/sub", false},
        {"", MK_SHIFT, "work", true},
    };
    for (const auto& c : cases) {
        const QStringList sources{tree.Path("outside/x.txt"), tree.Path("outside/y y.txt")};
        // An empty Over string means the drop lands on the empty area below the rows.
        const POINTL at = *c.Over ? RowScreen(c.Over) : Screen(EmptyPoint());
        const ComPtr<FakeDataObject> data = DroppedFiles(sources);
        // With Control over the folder row the files are copied into sub; with Shift over the
        // empty area they are moved into work.
        EXPECT_EQ(DropAt(data.Get(), c.Keys, at), c.Moved ? DROPEFFECT_MOVE : DROPEFFECT_COPY) << c.Over;
        EXPECT_EQ(tree.Read(c.Folder + "/x.txt"), "x") << c.Over;
        EXPECT_EQ(tree.Read(c.Folder + "/y y.txt"), "y") << c.Over;
        // A copy leaves the sources in outside, so the second case still has files to move.
        EXPECT_EQ(tree.Exists("outside/x.txt"), !c.Moved) << c.Over;
        EXPECT_EQ(list.DropHighlighted(), nullptr);
        if (!c.Moved)
            continue;
        // After the move the list is refreshed and the moved file is expected to have a row.
        list.Refresh();
        EXPECT_NE(RowOf(list, "y y.txt"), -1);
    }
}

TEST_F(ShellListDragDrop, AProgramRowStartsWithTheDroppedPaths)
{
    TLaunchRecorder launcher;
    const QStringList sources{tree.Path("outside/y y.txt"), tree.Path("outside/x.txt")};
    const ComPtr<FakeDataObject> data = DroppedFiles(sources);
    DWORD effect = AllEffects;
    ASSERT_EQ(list.DragEnter(data.Get(), MK_LBUTTON, RowScreen("run.sh"), effect), S_OK);
    // Entering over the program row highlights it as the drop target.
    EXPECT_EQ(list.DropHighlighted(), list.Item(RowOf(list, "run.sh")));
    effect = AllEffects;
    ASSERT_EQ(list.DragOver(MK_LBUTTON, RowScreen("run.sh"), effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY | DROPEFFECT_SCROLL);
    effect = AllEffects;
    ASSERT_EQ(list.Drop(data.Get(), 0, RowScreen("run.sh"), effect), S_OK);
    ASSERT_EQ(launcher.launches.size(), 1u);
    EXPECT_EQ(launcher.launches[0].Program, tree.Path("work/run.sh"));
    // The program gets the dropped paths as its arguments in the order of the dropped data, spaces
    // included.
    EXPECT_EQ(launcher.launches[0].Arguments, sources);
    EXPECT_EQ(list.DropHighlighted(), nullptr);
}

TEST_F(ShellListDragDrop, ARowIsHighlightedOnlyWhileItTakesTheDrag)
{
    // A folder takes neither a copy nor a move of the files it holds, but a link.
    tree.File("work/sub/in.txt");
    const ComPtr<FakeDataObject> data = DroppedFiles({tree.Path("work/sub/in.txt")});
    TListItem* sub = list.Item(RowOf(list, "sub"));
    const struct {
        const char* Over;
        DWORD Offered;
        DWORD Effect;
        TListItem* Highlighted;
    } steps[] = {
        {"sub", DROPEFFECT_COPY, DROPEFFECT_NONE, nullptr},
        {"sub", DROPEFFECT_LINK, DROPEFFECT_LINK, sub},
        // A file is no target: the shown folder takes the drop, and no row is highlighted.
        {"a.txt", DROPEFFECT_COPY, DROPEFFECT_COPY, nullptr},
        {"", DROPEFFECT_COPY, DROPEFFECT_COPY, nullptr},
    };
    // All steps run in one drag session entered over sub, so each step starts from the previous
    // one's highlight.
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(list.DragEnter(data.Get(), MK_LBUTTON, RowScreen("sub"), effect), S_OK);
    for (const auto& step : steps) {
        effect = step.Offered;
        const POINTL at = *step.Over ? RowScreen(step.Over) : Screen(EmptyPoint());
        ASSERT_EQ(list.DragOver(MK_LBUTTON, at, effect), S_OK);
        // DROPEFFECT_SCROLL is added to every answer, whatever effect is chosen.
        EXPECT_EQ(effect, step.Effect | DROPEFFECT_SCROLL) << step.Over << " " << step.Offered;
        EXPECT_EQ(list.DropHighlighted(), step.Highlighted) << step.Over << " " << step.Offered;
        EXPECT_EQ(sub->DropTarget(), step.Highlighted == sub);
    }
    // Leaving the list clears the highlight on the list and on the row.
    ASSERT_EQ(list.DragLeave(), S_OK);
    EXPECT_EQ(list.DropHighlighted(), nullptr);
    EXPECT_FALSE(sub->DropTarget());
}

TEST_F(ShellListDragDrop, ADragWaitingAtTheBottomScrollsOneLineEvery100Ms)
{
    // Forty more files make the list taller than its view, so it has room to scroll.
    for (int index = 0; index < 40; ++index)
        tree.File(QStringLiteral("work/many %1.txt").arg(index, 2, 10, QLatin1Char('0')));
    list.Refresh();
    QApplication::processEvents();
    QScrollBar* bar = list.View()->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 2);
    const QWidget* viewport = list.View()->viewport();
    // The point lies 5 pixels above the viewport's bottom edge, inside the zone that scrolls.
    const QPoint bottom = viewport->mapToGlobal(QPoint(100, viewport->height() - 5));
    const QPoint middle = viewport->mapToGlobal(viewport->rect().center());
    // TTickCountScope lets the test move the clock by hand instead of waiting.
    TTickCountScope clock;
    const ComPtr<FakeDataObject> data = DroppedFiles({tree.Path("outside/x.txt")});
    DWORD effect = AllEffects;
    ASSERT_EQ(list.DragEnter(data.Get(), MK_LBUTTON, {bottom.x(), bottom.y()}, effect), S_OK);
    const struct {
        std::uint32_t Wait;
        QPoint At;
        int Value;
    } steps[] = {{100, bottom, 0}, {1, bottom, 1}, {50, bottom, 1}, {60, bottom, 2}, {200, middle, 2}, {101, bottom, 3}};
    for (const auto& step : steps) {
        clock.Advance(step.Wait);
        effect = AllEffects;
        ASSERT_EQ(list.DragOver(MK_LBUTTON, {step.At.x(), step.At.y()}, effect), S_OK);
        EXPECT_TRUE(effect & DROPEFFECT_SCROLL);
        EXPECT_EQ(bar->value(), step.Value) << step.Wait;
    }
    // Ending the drag stops any further scrolling before the fixture is torn down.
    list.DragLeave();
}

TEST_F(ShellListDragDrop, OwnDragsOntoTheEmptyAreaDropNothingWithTheLeftButton)
{
    Select({"a.txt", "b b.txt"});
    // Every effect is offered for a selection of plain files in work.
    EXPECT_EQ(list.SelectedDropEffects(), AllEffects);
    const QStringList before = tree.List();
    {
        // The script presses on a.txt, moves to the empty area and releases there, inside the
        // shown folder that already holds the files.
        TDragScript script({{&list, RowPoint("a.txt"), MK_LBUTTON}, {&list, EmptyPoint(), MK_LBUTTON}, {&list, EmptyPoint(), 0}});
        list.StartOleDrag(0);
    }
    EXPECT_EQ(tree.List(), before);
    EXPECT_FALSE(list.OwnDragRunning());

    // With the right button the drop reaches the shown folder without move; the folder holding
    // the files offers only a link.
    TScriptedMenus menus;
    // The menu of the right-button drop is answered with Cancel, so nothing is made.
    menus.Then(ChooseMenuItem("Cancel"));
    {
        TDragScript script({{&list, EmptyPoint(), MK_RBUTTON}, {&list, EmptyPoint(), 0}});
        list.StartOleDrag(1);
    }
    ASSERT_EQ(menus.Shown().size(), 1u);
    EXPECT_EQ(DescribeMenu(menus.Shown()[0]), "*Create Link Here, -, Cancel");
    EXPECT_EQ(tree.List(), before);
}

TEST_F(ShellListDragDrop, AnOwnDragOntoAFolderRowMovesAndTheListRefreshes)
{
    Select({"c.txt"});
    // A left drag from c.txt onto sub moves the file; no Refresh is called, yet its row is
    // expected to be gone.
    TDragScript script({{&list, RowPoint("c.txt"), MK_LBUTTON}, {&list, RowPoint("sub"), MK_LBUTTON}, {&list, RowPoint("sub"), 0}});
    list.StartOleDrag(0);
    EXPECT_EQ(tree.Read("work/sub/c.txt"), "c");
    EXPECT_FALSE(tree.Exists("work/c.txt"));
    EXPECT_EQ(RowOf(list, "c.txt"), -1);
}

TEST_F(ShellListDragDrop, NoSelectionStartsNoDrag)
{
    list.ClearSelection();
    EXPECT_EQ(list.SelectedDropEffects(), DROPEFFECT_NONE);
    // A loop that fails the test if it is ever run, so any drag start shows up as a failure.
    struct TNoDrag : DragLoop {
        HRESULT Run(IDataObject*, IDropSource*, DWORD, DWORD*) override
        {
            ADD_FAILURE() << "a drag started";
            return DRAGDROP_S_CANCEL;
        }
    } loop;
    SetDragLoop(&loop);
    list.StartOleDrag(0);
    // SetDragLoop(nullptr) clears the fake loop again after the call.
    SetDragLoop(nullptr);
}

TEST_F(ShellListDragDrop, AfterAnOwnRightDragARightClickShowsTheItemMenuOnce)
{
    Select({"a.txt"});
    QWidget* viewport = list.View()->viewport();
    const QPoint row = viewport->mapFrom(&list, RowPoint("a.txt"));
    const auto mouse = [&](QEvent::Type Type, QPoint At, Qt::MouseButton Button, Qt::MouseButtons Buttons) {
        QMouseEvent event(Type, At, viewport->mapToGlobal(At), Button, Buttons, Qt::NoModifier);
        QApplication::sendEvent(viewport, &event);
    };
    // The press asks for the menu at once, as X11 does; it waits for the release.
    const auto rightPress = [&] {
        mouse(QEvent::MouseButtonPress, row, Qt::RightButton, Qt::RightButton);
        // The context menu event follows the press at once; the list holds it back until the
        // release.
        QContextMenuEvent menu(QContextMenuEvent::Mouse, RowPoint("a.txt"), list.mapToGlobal(RowPoint("a.txt")));
        QApplication::sendEvent(&list, &menu);
    };
    int drags = 0;
    struct TCountingLoop : DragLoop {
        int& Count;
        explicit TCountingLoop(int& C) : Count(C) {}
        // The counting loop ends every drag with no effect, so nothing is moved and only the start
        // is counted.
        HRESULT Run(IDataObject*, IDropSource*, DWORD, DWORD* Effect) override
        {
            ++Count;
            *Effect = DROPEFFECT_NONE;
            return DRAGDROP_S_CANCEL;
        }
    } loop(drags);
    SetDragLoop(&loop);
    {
        TScriptedMenus menus;
        rightPress();
        // Moving 30 pixels with the right button down starts a drag; the release after it is
        // expected to show no menu.
        mouse(QEvent::MouseMove, row + QPoint(30, 0), Qt::NoButton, Qt::RightButton);
        mouse(QEvent::MouseButtonRelease, row + QPoint(30, 0), Qt::RightButton, Qt::NoButton);
        EXPECT_EQ(drags, 1);
        EXPECT_TRUE(menus.Shown().empty());
    }
    SetDragLoop(nullptr);
    TScriptedMenus menus;
    menus.Then(CloseMenu());
    rightPress();
    EXPECT_TRUE(menus.Shown().empty()) << "the menu waits for the release";
    // Without a move, the release shows the item menu exactly once and no new drag starts.
    mouse(QEvent::MouseButtonRelease, row, Qt::RightButton, Qt::NoButton);
    EXPECT_EQ(menus.Shown().size(), 1u);
    EXPECT_EQ(drags, 1);
}

TEST_F(ShellListDragDrop, TheDropTargetIsRegisteredWithTheOption)
{
    // The drop target's registration is expected to follow the ptsloOleDrop option.
    ExpectDropRegistrationFollows(list, ptsloOleDrop);
}

TEST_F(ShellListDragDrop, ASendToFolderEntryCopiesTheSelection)
{
    // MakeSendToInbox adds a Send To entry named inbox that leads to a folder in the tree.
    MakeSendToInbox(tree);
    Select({"a.txt", "b b.txt"});
    TScriptedMenus menus;
    menus.Then(ChooseMenuItem("inbox"));
    list.ShowItemMenuAt(RowPoint("a.txt"));
    EXPECT_EQ(tree.Read("inbox/a.txt"), "a");
    EXPECT_EQ(tree.Read("inbox/b b.txt"), "b");
    // Send To copies: the originals stay in work.
    EXPECT_TRUE(tree.Exists("work/a.txt"));
}
