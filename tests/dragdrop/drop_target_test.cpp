// The drop targets: registration and lookup, the IDropTarget calls with their effects and
// feedback, automatic scrolling, pasting, Qt's drag events and the background transfer.
#include "../platform/fake_data_object.h"
#include "dragdrop/drop_file_target.h"
#include "dragdrop/feedback_clipboard_formats.h"
#include "dragdrop/file_data_formats.h"
#include "platform/messages/timer.h"
#include "platform/ole/bridge/drop_registration.h"
#include "platform/ole/bridge/scripted_drag_loop.h"
#include "platform/ole/drop_files.h"
#include "platform/widgets/list_view.h"
#include "platform/widgets/tree_view.h"
#include "support/pump.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QThread>
#include <QTreeView>
#include <QUrl>
#include <atomic>
#include <semaphore>

using namespace win;

namespace {

// The first path holds a space, and tests compare GetFiles().Text() with these paths joined by
// newlines plus a trailing newline.
const QStringList DroppedFiles{QStringLiteral("/tmp/one file.txt"), QStringLiteral("/tmp/two")};

CLIPFORMAT FormatId(const TFormatSpec& Spec)
{
    return FormatIdOf(Spec);
}

// A file drag's data object: CF_HDROP with DroppedFiles. GetData fails with FailFetch.
class FileDataObject : public FakeDataObject {
public:
    // The list is offered at construction, so every instance already carries the file list when a
    // drag begins.
    FileDataObject() { Offer(CF_HDROP, MakeDropFiles(DroppedFiles, true)); }

    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override
    {
        // With FailFetch set, every format fails here even though CF_HDROP stays offered, so a
        // format check passes while the actual fetch fails.
        return FailFetch ? E_FAIL : FakeDataObject::GetData(format, medium);
    }

    bool FailFetch = false;
};

// A data object that supports asynchronous transfer and records the operation's calls. With
// Gate set its GetData waits until the gate opens; with RefuseOtherThreads it cannot be
// reached from another thread.
class AsyncDataObject : public FileDataObject, public IAsyncOperation {
public:
    HRESULT QueryInterface(const IID& riid, void** ppv) override
    {
        // Off the application thread no interface is handed out, so the transfer thread cannot
        // reach the object at all; the out pointer is still cleared, as COM expects on failure.
        if (RefuseOtherThreads && QThread::currentThread() != qApp->thread()) {
            *ppv = nullptr;
            return E_NOINTERFACE;
        }
        // Only IAsyncOperation is answered here; every other interface falls through to the file
        // data object.
        if (riid == IID_IAsyncOperation)
            return FindInterface(this, riid, ppv, {{IID_IAsyncOperation, static_cast<IAsyncOperation*>(this)}});
        return FileDataObject::QueryInterface(riid, ppv);
    }
    HRESULT GetData(const FORMATETC* format, STGMEDIUM* medium) override
    {
        // The wait runs on whichever thread reads the data. During a background transfer that is
        // the transfer thread, so the test can see the transfer still in progress until it
        // releases permits.
        if (Gate)
            Gate->acquire();
        return FileDataObject::GetData(format, medium);
    }
    HRESULT SetAsyncMode(BOOL) override { return E_NOTIMPL; }
    // Async mode is always reported as on, so a target that allows it takes the background path.
    HRESULT GetAsyncMode(BOOL* isAsync) override
    {
        *isAsync = TRUE;
        return S_OK;
    }
    HRESULT StartOperation(IBindCtx*) override
    {
        // These counters and results are atomic because the operation's calls and the test's
        // checks may run on different threads.
        ++Started;
        return S_OK;
    }
    HRESULT InOperation(BOOL*) override { return E_NOTIMPL; }
    HRESULT EndOperation(HRESULT result, IBindCtx*, DWORD effects) override
    {
        // The end result and effect are kept so tests can check what the target reported once the
        // transfer finished.
        EndResult = result;
        EndEffect = effects;
        ++Ended;
        return S_OK;
    }

    // The semaphore is not owned and lives on the test's stack; null means GetData never waits.
    std::counting_semaphore<>* Gate = nullptr;
    bool RefuseOtherThreads = false;
    std::atomic<int> Started = 0;
    std::atomic<int> Ended = 0;
    std::atomic<HRESULT> EndResult = S_OK;
    std::atomic<DWORD> EndEffect = 0;
};

// A drag image that records what it is asked.
class RecordingDragImage : public TDragImageService {
public:
    // Only a reference to the caller's list is kept, so the list must outlive the service.
    explicit RecordingDragImage(QStringList& Calls) : calls_(Calls) {}
    bool GetDragImage(QPoint& HotSpot) override
    {
        // This hot spot is why the first recorded call reads "cursor 3,4".
        HotSpot = QPoint(3, 4);
        return true;
    }
    void SetDragCursorImage(QPoint HotSpot) override { Record("cursor", HotSpot); }
    void DragEnter(QWidget*, QPoint Point) override { Record("enter", Point); }
    void DragMove(QPoint Point) override { Record("move", Point); }
    void DragLeave(QWidget*) override { calls_ << QStringLiteral("leave"); }
    void DragShowNolock(bool Show) override { calls_ << QStringLiteral("show %1").arg(Show); }

private:
    void Record(const char* Name, QPoint Point)
    {
        // Each entry reads "name x,y", the form the expected call lists use.
        calls_ << QStringLiteral("%1 %2,%3").arg(QLatin1String(Name)).arg(Point.x()).arg(Point.y());
    }
    QStringList& calls_;
};

// A file target that notes what it gives the source on a paste.
class PastingFileTarget : public TDropFileTarget {
public:
    using TDropFileTarget::TDropFileTarget;
    // An effect is recorded only when the base write succeeds; the override itself always reports
    // success.
    std::vector<DWORD> PasteSucceeded;

protected:
    bool WritePasteSucceeded(DWORD Effect) override
    {
        if (TDropFileTarget::WritePasteSucceeded(Effect))
            PasteSucceeded.push_back(Effect);
        return true;
    }
};

// The source of a drag that is held where it is: before each step of the drag's script, the
// pause of one scroll step passes (the drop target's scroll timer fires if it runs).
class HeldDragSource : public ComObject, public IDropSource {
public:
    explicit HeldDragSource(TTimer& ScrollTimer) : timer_(ScrollTimer) {}

    HRESULT QueryInterface(const IID& riid, void** ppv) override
    {
        return FindInterface(this, riid, ppv,
                             {{IID_IUnknown, static_cast<IUnknown*>(this)}, {IID_IDropSource, static_cast<IDropSource*>(this)}});
    }
    // Each poll of the drag loop stands in for one scroll pause: if the target's scroll timer is
    // running, its handler is called directly. The step marked escape ends the drag as cancelled.
    HRESULT QueryContinueDrag(BOOL escape, DWORD) override
    {
        if (timer_.Enabled())
            timer_.OnTimer(&timer_);
        return escape ? DRAGDROP_S_CANCEL : S_OK;
    }
    HRESULT GiveFeedback(DWORD) override { return DRAGDROP_S_USEDEFAULTCURSORS; }

private:
    TTimer& timer_;
};

POINTL ScreenPoint(QWidget* Widget, QPoint Point = QPoint(5, 5))
{
    // IDropTarget takes screen coordinates, so the widget-relative point, (5,5) by default, is
    // mapped to the screen first.
    const QPoint screen = Widget->mapToGlobal(Point);
    return POINTL{screen.x(), screen.y()};
}

class DropTargetTest : public ::testing::Test {
protected:
    DropTargetTest()
    {
        // The window is shown at the screen origin with a fixed size, so mapped screen points land
        // on it and its children.
        window.resize(400, 300);
        window.move(0, 0);
        window.show();
        // OnDrop counts drops, keeps the point, and reads the files inside the handler, because
        // the data is cleared once Drop returns.
        target.OnDrop = [this](TObject*, TShiftState, QPoint Point, DWORD& Effect) {
            ++drops;
            dropPoint = Point;
            filesInDrop = target.GetFiles().Text();
            // When dropEffect is set it overrides the effect the target chose; left empty, that
            // choice stands.
            if (dropEffect)
                Effect = *dropEffect;
        };
    }

    QWidget window;
    // No owner is given to the target.
    TDropFileTarget target{nullptr};
    int drops = 0;
    QPoint dropPoint;
    QString filesInDrop;
    std::optional<DWORD> dropEffect;
};

} // namespace

TEST_F(DropTargetTest, RegistersEachControlOnceAndFollowsMultiTarget)
{
    QWidget first(&window), second(&window);
    // Registering the same control twice keeps a single entry.
    target.Register(&first);
    target.Register(&first);
    EXPECT_EQ(target.Targets().Count(), 1);
    EXPECT_EQ(RegisteredDropTarget(&first), static_cast<IDropTarget*>(&target));

    // With MultiTarget off, a new registration replaces the old one and removes the old control's
    // OLE registration.
    target.Register(&second);
    ASSERT_EQ(target.Targets().Count(), 1) << "without MultiTarget the second control replaces the first";
    EXPECT_EQ(target.Targets().Controls(0), &second);
    EXPECT_EQ(RegisteredDropTarget(&first), nullptr);
    EXPECT_EQ(target.Target(), &second);

    target.MultiTarget = true;
    target.Register(&first);
    EXPECT_EQ(target.Targets().Count(), 2);
    // Unregistering a control that was never registered changes nothing.
    QWidget stranger;
    target.Unregister(&stranger);
    EXPECT_EQ(target.Targets().Count(), 2);
    // A null control unregisters every control at once.
    target.Unregister(nullptr);
    EXPECT_EQ(target.Targets().Count(), 0);
    EXPECT_EQ(RegisteredDropTarget(&first), nullptr);
    EXPECT_EQ(RegisteredDropTarget(&second), nullptr);

    target.Register(&first);
    // SetTarget leaves only the given control registered, even with MultiTarget on.
    target.SetTarget(&second);
    EXPECT_EQ(target.Targets().Count(), 1);
    EXPECT_EQ(target.Target(), &second);
}

TEST_F(DropTargetTest, FindsARegisteredChildBeforeItsParentAndForgetsDeletedControls)
{
    target.MultiTarget = true;
    auto* child = new QWidget(&window);
    child->setGeometry(100, 100, 50, 50);
    // The parent is registered before the child; lookup by point must still prefer the child.
    target.Register(&window);
    target.Register(child);
    ASSERT_EQ(target.Targets().Count(), 2);

    QWidget* entered = nullptr;
    // The control current at entry is captured, because Target() can change on the next drag.
    target.OnEnter = [&](TObject*, TShiftState, QPoint, DWORD&) { entered = target.Target(); };
    const auto data = MakeComObject<FileDataObject>();
    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(target.DragEnter(data.Get(), 0, ScreenPoint(child), &effect), S_OK);
    EXPECT_EQ(entered, child);
    target.DragLeave();
    effect = DROPEFFECT_COPY;
    target.DragEnter(data.Get(), 0, ScreenPoint(&window), &effect);
    EXPECT_EQ(entered, &window);
    target.DragLeave();

    // Deleting the child drops it from the list without an explicit Unregister.
    delete child;
    EXPECT_EQ(target.Targets().Count(), 1);
    EXPECT_EQ(target.Targets().Controls(0), &window);
}

TEST_F(DropTargetTest, ResolvesTheEffectFromDragTypesAllowedEffectsAndKeys)
{
    const DWORD copy = DROPEFFECT_COPY, move = DROPEFFECT_MOVE, link = DROPEFFECT_LINK;
    const TDragTypes dCopy = DragTypeBit(dtCopy), dMove = DragTypeBit(dtMove), dLink = DragTypeBit(dtLink);
    struct Case {
        TDragTypes dragTypes;
        DWORD allowed;
        DWORD keys;
        DWORD expected;
    } cases[] = {
        {dCopy, copy | move, 0, copy},
        {dCopy | dMove, copy | move, 0, move},
        {dCopy | dMove, copy | move, MK_CONTROL, copy},
        {dCopy | dMove | dLink, copy | move | link, MK_CONTROL | MK_SHIFT, link},
        {dCopy | dLink, move | link, MK_CONTROL, link},
        {dCopy, move | link, 0, 0},
        {dMove, copy | move, MK_CONTROL, move},
    };
    target.Register(&window);
    const auto data = MakeComObject<FileDataObject>();
    for (const Case& c : cases) {
        target.Dragtypes = c.dragTypes;
        DWORD effect = c.allowed;
        // The left button is always added, as during a real drag.
        EXPECT_EQ(target.DragEnter(data.Get(), c.keys | MK_LBUTTON, ScreenPoint(&window), &effect), S_OK);
        EXPECT_EQ(effect, c.expected) << "drag types " << int(c.dragTypes) << ", allowed " << c.allowed << ", keys "
                                      << c.keys;
        effect = c.allowed;
        // When no effect is left, DragOver returns DV_E_CLIPFORMAT rather than S_OK.
        EXPECT_EQ(target.DragOver(c.keys | MK_LBUTTON, ScreenPoint(&window), &effect),
                  c.expected ? S_OK : DV_E_CLIPFORMAT);
        EXPECT_EQ(effect, c.expected);
        target.DragLeave();
    }
}

TEST_F(DropTargetTest, DropGivesTheFilesInsideOnDropAndTellsAMoveAsCopy)
{
    target.Register(&window);
    target.Dragtypes = DragTypeBit(dtCopy) | DragTypeBit(dtMove);
    // The handler turns the drop into a move, so the move reporting below is exercised.
    dropEffect = DROPEFFECT_MOVE;
    const auto data = MakeComObject<FileDataObject>();
    DWORD effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    ASSERT_EQ(target.DragEnter(data.Get(), MK_LBUTTON, ScreenPoint(&window), &effect), S_OK);
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    // The point given to OnDrop is widget-relative, so (7,9) comes back unchanged.
    ASSERT_EQ(target.Drop(data.Get(), 0, ScreenPoint(&window, QPoint(7, 9)), &effect), S_OK);

    EXPECT_EQ(drops, 1);
    EXPECT_EQ(dropPoint, QPoint(7, 9));
    EXPECT_EQ(filesInDrop, DroppedFiles.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(effect, DROPEFFECT_COPY) << "a performed move is reported as copy";
    // The target writes the effect it performed into the source's Performed DropEffect format as a
    // four-byte value.
    EXPECT_EQ(data->Received[FormatId(PerformedDropEffectSpec)], QByteArray("\x01\0\0\0", 4));
    // After Drop both the file list and the data object are released, so only OnDrop can read
    // them.
    EXPECT_EQ(target.GetFiles().Count(), 0) << "the data is valid only inside OnDrop";
    EXPECT_EQ(target.DataObject(), nullptr);

    // With OptimizedMove off, a move is reported to the source as a move.
    target.OptimizedMove = false;
    effect = DROPEFFECT_COPY | DROPEFFECT_MOVE;
    target.DragEnter(data.Get(), MK_LBUTTON, ScreenPoint(&window), &effect);
    target.Drop(data.Get(), 0, ScreenPoint(&window), &effect);
    EXPECT_EQ(effect, DROPEFFECT_MOVE);
    EXPECT_EQ(data->Received[FormatId(PerformedDropEffectSpec)], QByteArray("\x02\0\0\0", 4));
}

TEST_F(DropTargetTest, RefusesWhatItCannotTakeAndCallsOutOfOrder)
{
    target.Register(&window);
    DWORD effect = DROPEFFECT_COPY;
    // Without a DragEnter, DragOver refuses and clears the effect.
    EXPECT_EQ(target.DragOver(0, ScreenPoint(&window), &effect), E_UNEXPECTED) << "no DragEnter yet";
    EXPECT_EQ(effect, 0u);

    const auto text = MakeComObject<FakeDataObject>();
    text->Offer(CF_TEXT, "abc");
    effect = DROPEFFECT_COPY;
    // Text-only data is entered with S_OK but an empty effect. The later Drop then returns
    // E_UNEXPECTED.
    EXPECT_EQ(target.DragEnter(text.Get(), 0, ScreenPoint(&window), &effect), S_OK);
    EXPECT_EQ(effect, 0u);
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target.DragOver(0, ScreenPoint(&window), &effect), DV_E_CLIPFORMAT);
    EXPECT_EQ(effect, 0u) << "no drop cursor for a drag that will be refused";
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target.Drop(text.Get(), 0, ScreenPoint(&window), &effect), E_UNEXPECTED);
    EXPECT_EQ(effect, 0u);

    const auto failing = MakeComObject<FileDataObject>();
    failing->FailFetch = true;
    effect = DROPEFFECT_COPY;
    // Without GetDataOnEnter, entry only checks that CF_HDROP is offered, so the failing object is
    // accepted here.
    EXPECT_EQ(target.DragEnter(failing.Get(), 0, ScreenPoint(&window), &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    // The fetch happens at drop time: Drop still returns S_OK but clears the effect and skips
    // OnDrop.
    EXPECT_EQ(target.Drop(failing.Get(), 0, ScreenPoint(&window), &effect), S_OK);
    EXPECT_EQ(effect, 0u);
    EXPECT_EQ(drops, 0) << "a failed fetch fires no OnDrop";

    // With GetDataOnEnter the fetch moves to DragEnter, so the same failure refuses the drag at
    // entry.
    target.GetDataOnEnter = true;
    effect = DROPEFFECT_COPY;
    EXPECT_EQ(target.DragEnter(failing.Get(), 0, ScreenPoint(&window), &effect), DV_E_CLIPFORMAT);
    EXPECT_EQ(effect, 0u);
}

TEST_F(DropTargetTest, ADragOverNoControlTurnsImageAndScrollingOffForThatDragOnly)
{
    QStringList calls;
    target.SetDragImageService(std::make_unique<RecordingDragImage>(calls));
    target.Register(&window);
    const auto data = MakeComObject<FileDataObject>();
    DWORD effect = DROPEFFECT_COPY;
    // This point lies outside every registered control.
    target.DragEnter(data.Get(), 0, POINTL{-500, -500}, &effect);
    target.DragLeave();
    // No image call is made for that drag, and afterwards ShowImage and AutoScroll are still on.
    EXPECT_TRUE(calls.isEmpty()) << calls.join(QLatin1Char(';')).toStdString();
    EXPECT_TRUE(target.ShowImage());
    EXPECT_TRUE(target.AutoScroll);

    effect = DROPEFFECT_COPY;
    target.DragEnter(data.Get(), 0, ScreenPoint(&window, QPoint(10, 20)), &effect);
    effect = DROPEFFECT_COPY;
    target.DragOver(0, ScreenPoint(&window, QPoint(11, 22)), &effect);
    target.Drop(data.Get(), 0, ScreenPoint(&window, QPoint(11, 22)), &effect);
    // The cursor is set first with GetDragImage's hot spot. Enter and move get the widget-relative
    // points, and a drop ends with leave and no show call.
    EXPECT_EQ(calls, QStringList({"cursor 3,4", "enter 10,20", "move 11,22", "leave"}));
}

TEST_F(DropTargetTest, ScrollsAControlWithScrollBarsNearItsEdges)
{
    target.MultiTarget = true;
    QWidget plain(&window);
    plain.setGeometry(0, 0, 100, 100);
    QListWidget list(&window);
    list.setGeometry(150, 0, 120, 100);
    // Long items on many rows make both scroll bars appear.
    for (int i = 0; i < 200; ++i)
        list.addItem(QStringLiteral("a rather long item number %1 to make both bars show").arg(i));
    plain.show();
    list.show();
    // Events are processed so the list lays out and its bars become visible before the check.
    QApplication::processEvents();
    ASSERT_TRUE(list.verticalScrollBar()->isVisible());
    target.Register(&plain);
    target.Register(&list);
    const auto data = MakeComObject<FileDataObject>();

    DWORD effect = DROPEFFECT_COPY;
    target.DragEnter(data.Get(), 0, ScreenPoint(&plain, QPoint(1, 1)), &effect);
    // A control without scroll bars never gets DROPEFFECT_SCROLL added.
    EXPECT_EQ(effect, DROPEFFECT_COPY) << "no scroll bars, no scroll bit";
    target.DragLeave();

    QWidget* viewport = list.viewport();
    // Two pixels above the viewport's bottom edge counts as near the edge.
    const QPoint nearBottom(viewport->width() / 2, viewport->height() - 2);
    const POINTL bottom{viewport->mapToGlobal(nearBottom).x(), viewport->mapToGlobal(nearBottom).y()};
    effect = DROPEFFECT_COPY;
    target.DragEnter(data.Get(), 0, bottom, &effect);
    effect = DROPEFFECT_COPY;
    target.DragOver(0, bottom, &effect);
    // Near the edge DragOver adds the scroll bit and starts the scroll timer.
    EXPECT_EQ(effect, DROPEFFECT_COPY | DROPEFFECT_SCROLL);
    ASSERT_TRUE(target.ScrollTimer().Enabled());

    // One timer tick scrolls down by one single step, from 0 to singleStep.
    target.ScrollTimer().OnTimer(&target.ScrollTimer());
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->singleStep());
    EXPECT_TRUE(target.ScrollTimer().Enabled());

    TScrolDirections asked = 0;
    // OnScroll sees the directions the target chose and may change them.
    target.OnScroll = [&](TObject*, QPoint, TScrolDirections& Scroll, int&) {
        asked = Scroll;
        Scroll = 0;
    };
    target.ScrollTimer().OnTimer(&target.ScrollTimer());
    EXPECT_EQ(asked, sdDown);
    // Clearing the directions stops the timer before any scrolling, so the bar value stays the
    // same.
    EXPECT_FALSE(target.ScrollTimer().Enabled()) << "a handler that clears the directions stops scrolling";
    EXPECT_EQ(list.verticalScrollBar()->value(), list.verticalScrollBar()->singleStep());

    const QPoint middle = viewport->mapToGlobal(viewport->rect().center());
    effect = DROPEFFECT_COPY;
    // Away from the edges the scroll bit is dropped again.
    target.DragOver(0, POINTL{middle.x(), middle.y()}, &effect);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    target.DragLeave();
}

// A drop target registered on a list or tree control scrolls the view that shows its rows, also
// where that view is a part of the control (a list view has one for each style), while a drag is
// held at any edge of it.
TEST_F(DropTargetTest, ADragHeldAtAnEdgeOfAListOrTreeScrollsIt)
{
    TListView list(&window);
    list.setGeometry(0, 0, 200, 150);
    list.SetViewStyle(vsReport);
    // A 600-pixel column in a 200-pixel-wide list forces a horizontal bar, so the left and right
    // cases can scroll.
    list.AddColumn(TListColumn{QStringLiteral("Name"), 600});
    list.AddRows(200);
    TTreeView tree(&window);
    tree.setGeometry(210, 0, 150, 150);
    for (int i = 0; i < 200; ++i)
        tree.AddChild(nullptr, QStringLiteral("node %1").arg(i));
    list.show();
    tree.show();
    QApplication::processEvents();
    target.MultiTarget = true;
    target.Register(&list);
    target.Register(&tree);
    const auto data = MakeComObject<FileDataObject>();

    enum Edge { Top, Bottom, Left, Right };
    const struct {
        const char* name;
        QAbstractScrollArea* view;
        Edge edge;
    } cases[] = {{"list top", list.ReportView(), Top},     {"list bottom", list.ReportView(), Bottom},
                 {"list left", list.ReportView(), Left},   {"list right", list.ReportView(), Right},
                 {"tree top", &tree, Top},                 {"tree bottom", &tree, Bottom}};
    for (const auto& c : cases) {
        // Top and bottom cases use the vertical bar; left and right use the horizontal one.
        QScrollBar* bar = c.edge == Top || c.edge == Bottom ? c.view->verticalScrollBar() : c.view->horizontalScrollBar();
        ASSERT_TRUE(bar->isVisible()) << c.name;
        const bool back = c.edge == Top || c.edge == Left;
        // The bar starts at the end away from the held edge, so scrolling toward that edge has
        // room. For the top edge it starts at maximum.
        bar->setValue(back ? bar->maximum() : bar->minimum());
        const int start = bar->value();
        QWidget* viewport = c.view->viewport();
        const QPoint centre = viewport->rect().center();
        const QPoint point = c.edge == Top      ? QPoint(centre.x(), 1)
                             : c.edge == Bottom ? QPoint(centre.x(), viewport->height() - 2)
                             : c.edge == Left   ? QPoint(1, centre.y())
                                                : QPoint(viewport->width() - 2, centre.y());
        // Entered, then held for four steps: the first asks for scrolling, the others scroll.
        std::vector<ScriptedDragLoop::TStep> steps(5, {viewport, point, MK_LBUTTON, false});
        // The last step presses escape, so the loop ends with DRAGDROP_S_CANCEL.
        steps.back().Escape = true;
        ScriptedDragLoop loop(steps);
        // The scripted loop replaces the real drag loop only for this call and is cleared right
        // after.
        SetDragLoop(&loop);
        const auto source = MakeComObject<HeldDragSource>(target.ScrollTimer());
        DWORD effect = 0;
        EXPECT_EQ(DoDragDrop(data.Get(), source.Get(), DROPEFFECT_COPY, &effect), DRAGDROP_S_CANCEL) << c.name;
        SetDragLoop(nullptr);
        // Three of the held steps scroll. For the top edge starting at 100 with a step of 1, the
        // value ends at 97.
        EXPECT_EQ(bar->value(), start + (back ? -3 : 3) * bar->singleStep()) << c.name;
        // Ending the drag, even by cancelling, stops the scroll timer.
        EXPECT_FALSE(target.ScrollTimer().Enabled()) << c.name << ": the drag is over";
    }
}

TEST_F(DropTargetTest, PastesTheFilesOnTheClipboard)
{
    PastingFileTarget paster(nullptr);
    QString pasted;
    paster.OnDrop = [&](TObject*, TShiftState, QPoint, DWORD&) { pasted = paster.GetFiles().Text(); };
    auto* mime = new QMimeData;
    mime->setUrls({QUrl::fromLocalFile(DroppedFiles[0]), QUrl::fromLocalFile(DroppedFiles[1])});
    // The clipboard takes ownership of the mime data.
    QGuiApplication::clipboard()->setMimeData(mime);

    // PasteFromClipboard runs OnDrop with the clipboard's files and returns the effect, copy here.
    EXPECT_EQ(paster.PasteFromClipboard(), DROPEFFECT_COPY);
    EXPECT_EQ(pasted, DroppedFiles.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    // The paste reports its effect back exactly once.
    EXPECT_EQ(paster.PasteSucceeded, std::vector<DWORD>{DROPEFFECT_COPY});
    // The clipboard is cleared so later tests start without files on it.
    QGuiApplication::clipboard()->clear();
}

TEST_F(DropTargetTest, TakesADropFromQtsDragEvents)
{
    auto* list = new QListWidget(&window);
    list->setGeometry(0, 0, 200, 200);
    target.Register(list);
    QMimeData mime;
    mime.setUrls({QUrl::fromLocalFile(DroppedFiles[0])});
    QWidget* viewport = list->viewport();

    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction | Qt::MoveAction, &mime, Qt::LeftButton, Qt::NoModifier);
    // The event goes to the list's viewport, which is where Qt delivers drag events for a scroll
    // area. The target registered on the list must still take it.
    QCoreApplication::sendEvent(viewport, &enter);
    EXPECT_TRUE(enter.isAccepted());
    QDropEvent drop(QPoint(12, 14), Qt::CopyAction | Qt::MoveAction, &mime, Qt::NoButton, Qt::NoModifier);
    // Acceptance is reset so that isAccepted below can only come from the target.
    drop.setAccepted(false);
    QCoreApplication::sendEvent(viewport, &drop);
    EXPECT_TRUE(drop.isAccepted());
    EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
    EXPECT_EQ(filesInDrop, DroppedFiles[0] + QLatin1Char('\n'));
    // The point passed to OnDrop is the event's own position in viewport coordinates.
    EXPECT_EQ(dropPoint, QPoint(12, 14));
}

TEST_F(DropTargetTest, TransfersInTheBackgroundAndEndsOnTheGuiThread)
{
    target.Register(&window);
    target.AllowAsyncTransfer = true;
    // The data is filled on the transfer thread: OnDrop must not read it, OnEndAsyncTransfer can.
    target.OnDrop = [&](TObject*, TShiftState, QPoint, DWORD&) { ++drops; };
    // The gate starts with no permits, so the first data read blocks on the transfer thread.
    std::counting_semaphore<> gate(0);
    const auto data = MakeComObject<AsyncDataObject>();
    data->Gate = &gate;
    int started = 0;
    QString filled;
    bool endedOnGuiThread = false;
    target.OnStartAsyncTransfer = [&](TObject*) { ++started; };
    target.OnEndAsyncTransfer = [&](TObject*) {
        endedOnGuiThread = QThread::currentThread() == qApp->thread();
        filled = target.GetFiles().Text();
    };

    DWORD effect = DROPEFFECT_COPY;
    ASSERT_EQ(target.DragEnter(data.Get(), 0, ScreenPoint(&window), &effect), S_OK);
    // Drop returns while the read is still blocked; OnDrop and the start notification have already
    // run.
    ASSERT_EQ(target.Drop(data.Get(), 0, ScreenPoint(&window), &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY);
    EXPECT_EQ(drops, 1);
    EXPECT_EQ(started, 1);
    EXPECT_EQ(data->Started, 1);
    EXPECT_TRUE(target.AsyncTransferInProgress());

    const auto other = MakeComObject<FileDataObject>();
    DWORD busyEffect = DROPEFFECT_COPY;
    // While the transfer runs, a new drag is entered with S_OK but an empty effect.
    EXPECT_EQ(target.DragEnter(other.Get(), 0, ScreenPoint(&window), &busyEffect), S_OK);
    EXPECT_EQ(busyEffect, 0u) << "a new drag is refused while the transfer runs";
    EXPECT_EQ(target.DragLeave(), S_OK);

    // One hundred permits are more than the reads need, so no GetData stays blocked.
    gate.release(100);
    // Events are pumped because the end is delivered to the GUI thread through its event loop.
    ASSERT_TRUE(pumpUntil([&] { return !target.AsyncTransferInProgress(); }));
    EXPECT_TRUE(endedOnGuiThread);
    EXPECT_EQ(filled, DroppedFiles.join(QLatin1Char('\n')) + QLatin1Char('\n'));
    EXPECT_EQ(data->Ended, 1);
    EXPECT_EQ(data->EndResult, S_OK);
    EXPECT_EQ(data->EndEffect, DROPEFFECT_COPY);
    // CallThreads comes from the fake data object. Its first entry shows the read ran off the GUI
    // thread.
    ASSERT_FALSE(data->CallThreads.empty());
    EXPECT_NE(data->CallThreads.front(), qApp->thread()) << "the data was read on the transfer thread";
}

TEST_F(DropTargetTest, AFailedUnmarshalStillEndsTheTransfer)
{
    target.Register(&window);
    target.AllowAsyncTransfer = true;
    const auto data = MakeComObject<AsyncDataObject>();
    // The transfer thread gets no interface from the object, so it cannot reach the data.
    data->RefuseOtherThreads = true;
    int ended = 0;
    target.OnEndAsyncTransfer = [&](TObject*) { ++ended; };
    DWORD effect = DROPEFFECT_COPY;
    target.DragEnter(data.Get(), 0, ScreenPoint(&window), &effect);
    ASSERT_EQ(target.Drop(data.Get(), 0, ScreenPoint(&window), &effect), S_OK);
    ASSERT_TRUE(pumpUntil([&] { return ended == 1; }));
    EXPECT_FALSE(target.AsyncTransferInProgress());
    EXPECT_EQ(data->Ended, 1);
    // Even then EndOperation is called exactly once, with E_UNEXPECTED, and the end handler runs.
    EXPECT_EQ(data->EndResult, E_UNEXPECTED);

    target.AllowAsyncTransfer = false;
    const auto later = MakeComObject<FileDataObject>();
    effect = DROPEFFECT_COPY;
    // A failed transfer does not leave the target busy: the next drag gets its effect.
    EXPECT_EQ(target.DragEnter(later.Get(), 0, ScreenPoint(&window), &effect), S_OK);
    EXPECT_EQ(effect, DROPEFFECT_COPY) << "a later drag is accepted";
    target.DragLeave();
}
