// The drop source: drags played by the scripted drag loop onto a file drop target with their
// results and feedback, QueryContinueDrag and the OnDrop veto, SetData and the ownership of media,
// the paste notification, the format enumerators, the asynchronous operation, the drag image,
// the image properties and the clipboard.
#include "../platform/fake_data_object.h"
#include "dragdrop/drop_file_target.h"
#include "dragdrop/drop_multi_source.h"
#include "dragdrop/feedback_clipboard_formats.h"
#include "dragdrop/feedback_data_format.h"
#include "dragdrop/file_data_formats.h"
#include "platform/graphics/image_list.h"
#include "platform/ole/bridge/scripted_drag_loop.h"
#include "platform/ole/drop_files.h"
#include "platform/ole/ole_clipboard.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QWidget>
#include <functional>
#include <set>

using namespace win;

namespace {

// Two paths, one of them with a space, joined by newlines into the source's file list.
const QStringList DraggedFiles{QStringLiteral("/tmp/one file.txt"), QStringLiteral("/tmp/two")};

std::vector<ScriptedDragLoop::TStep> DragTo(QWidget* Widget, bool Escape = false)
{
    // Two steps over the widget with the left button down at (5, 5). At (6, 6) the button is
    // released, which drops, or with Escape it stays down and the escape flag cancels the drag.
    return {{Widget, {5, 5}, MK_LBUTTON, false}, {Widget, {6, 6}, Escape ? MK_LBUTTON : 0, Escape}};
}

// A drag loop that answers a given result, running a probe while the drag is on.
class AnsweringLoop : public DragLoop {
public:
    explicit AnsweringLoop(HRESULT Result) : result_(Result) {}
    // No target is reached: Run calls Probe while the drag is on, reports no effect and returns
    // the given result, so Execute's handling of results such as E_OUTOFMEMORY can be tested.
    HRESULT Run(IDataObject*, IDropSource*, DWORD, DWORD* Effect) override
    {
        if (Probe)
            Probe();
        *Effect = DROPEFFECT_NONE;
        return result_;
    }
    std::function<void()> Probe;

private:
    HRESULT result_;
};

// A file target that has moved the files itself: it answers copy and tells the source that it
// performed a move.
class MovingFileTarget : public TDropFileTarget {
public:
    using TDropFileTarget::TDropFileTarget;

protected:
    bool WritePerformedEffect(DWORD Effect) override
    {
        // The drop itself answers copy while the feedback says move, and the source then reports
        // drDropMove with Optimized true.
        return TDropFileTarget::WritePerformedEffect(Effect == DROPEFFECT_COPY ? DROPEFFECT_MOVE : Effect);
    }
};

// One OnAfterDrop call; the defaulted == lets a whole vector of calls be compared at once.
struct AfterDrop {
    TDragResult Result;
    bool Optimized;
    bool operator==(const AfterDrop&) const = default;
};

class DropSourceTest : public ::testing::Test {
public:
    DropSourceTest()
    {
        window.resize(200, 100);
        files->Files.SetText(DraggedFiles.join('\n'));
        // Every OnAfterDrop call is recorded, so a test can check both the count and the
        // arguments.
        source.OnAfterDrop = [this](TObject*, TDragResult Result, bool Optimized) { after.push_back({Result, Optimized}); };
    }
    // Some tests leave a loop set that points to one of their locals, so it is cleared here before
    // the next test.
    ~DropSourceTest() override { SetDragLoop(nullptr); }

    TDragResult Drag(TDropFileTarget& Target, bool Escape = false)
    {
        Target.Register(&window);
        // Records the file text the target received, compared against DraggedFiles after the drag.
        Target.OnDrop = [&](TObject*, TShiftState, QPoint, DWORD&) { dropped = Target.GetFiles().Text(); };
        ScriptedDragLoop loop(DragTo(&window, Escape));
        SetDragLoop(&loop);
        const TDragResult result = source.Execute();
        // The loop is a local, so it is cleared before it goes out of scope.
        SetDragLoop(nullptr);
        Target.Unregister();
        return result;
    }
    TDragResult DragAnswering(HRESULT Result)
    {
        AnsweringLoop loop(Result);
        SetDragLoop(&loop);
        const TDragResult result = source.Execute();
        SetDragLoop(nullptr);
        return result;
    }
    // SetData of a DWORD feedback value, as a target writes it.
    HRESULT Write(const TFormatSpec& Spec, DWORD Value)
    {
        FORMATETC format{FormatIdOf(Spec), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
        // The medium comes from counter, so its release is counted.
        STGMEDIUM medium = counter.Medium(QByteArray(reinterpret_cast<const char*>(&Value), 4));
        const HRESULT result = source.SetData(&format, &medium, TRUE);
        // A refused medium stays the caller's and is released here, which keeps Releases equal to
        // MediaMade in the paste test.
        if (result != S_OK)
            ReleaseStgMedium(&medium);
        return result;
    }

    QWidget window;
    TCustomDropMultiSource source{nullptr};
    // The file format is created with source as its parent, and source serves its files.
    TFileDataFormat* files = new TFileDataFormat(&source);
    std::vector<AfterDrop> after;
    QString dropped;
    // Counts the media it made and how many of them were released.
    ReleaseCounter counter;
};

} // namespace

TEST_F(DropSourceTest, AFileListDroppedOnAFileTarget)
{
    TDropFileTarget target(nullptr);
    EXPECT_EQ(Drag(target), drDropCopy);
    // The target's text ends each name with a newline, so the last name gains one as well.
    EXPECT_EQ(dropped, DraggedFiles.join('\n') + '\n');
    EXPECT_EQ(source.FeedbackDataFormat().PerformedDropEffect(), DROPEFFECT_COPY);
    EXPECT_EQ(after, (std::vector<AfterDrop>{{drDropCopy, false}}));
    // InShellDragLoop is false again once the drag is over.
    EXPECT_FALSE(source.FeedbackDataFormat().InShellDragLoop());
}

TEST_F(DropSourceTest, AnOptimizedMoveIsAMoveTheTargetDid)
{
    source.DragTypes = DragTypeBit(dtCopy) | DragTypeBit(dtMove);
    MovingFileTarget target(nullptr);
    target.Dragtypes = DragTypeBit(dtCopy) | DragTypeBit(dtMove);
    // Both sides allow move, and the target's performed move turns its copy answer into a move
    // that is reported as optimized.
    EXPECT_EQ(Drag(target), drDropMove);
    EXPECT_EQ(after, (std::vector<AfterDrop>{{drDropMove, true}}));
}

TEST_F(DropSourceTest, DragsThatEndWithoutADrop)
{
    struct Case {
        const char* name;
        std::function<TDragResult(DropSourceTest&)> drag;
        TDragResult result;
    };
    const Case cases[] = {
        {"escape",
         [](DropSourceTest& t) {
             TDropFileTarget target(nullptr);
             return t.Drag(target, true);
         },
         drCancel},
        {"refusing target",
         [](DropSourceTest& t) {
             TDropFileTarget target(nullptr);
             // A target that accepts no drag type lets the drop end as a cancel.
             target.Dragtypes = 0;
             return t.Drag(target);
         },
         drCancel},
        {"out of memory", [](DropSourceTest& t) { return t.DragAnswering(E_OUTOFMEMORY); }, drOutMemory},
        {"other failure", [](DropSourceTest& t) { return t.DragAnswering(E_FAIL); }, drUnknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The record is cleared for each case, so each case must produce exactly one OnAfterDrop
        // call.
        after.clear();
        EXPECT_EQ(c.drag(*this), c.result);
        EXPECT_EQ(after, (std::vector<AfterDrop>{{c.result, false}}));
        // The performed effect a target never wrote reads 0 afterwards.
        EXPECT_EQ(source.FeedbackDataFormat().PerformedDropEffect(), DROPEFFECT_NONE);
    }
}

TEST_F(DropSourceTest, QueryContinueDragDropsOnlyAnEffectOfItsDragTypes)
{
    std::vector<TDragType> asked;
    bool veto = false;
    source.OnDrop = [&](TObject*, TDragType Type, bool& Continue) {
        asked.push_back(Type);
        Continue = Continue && !veto;
    };
    // Escape pressed cancels, and a button still held (MK_RBUTTON) lets the drag go on.
    EXPECT_EQ(source.QueryContinueDrag(TRUE, MK_LBUTTON), DRAGDROP_S_CANCEL);
    EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_RBUTTON), S_OK);
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_MOVE), DRAGDROP_S_USEDEFAULTCURSORS);
    // With no button held the source drops the last fed-back effect, here move. The test expects
    // OnDrop to be asked with dtMove, yet the result is cancel, since DragTypes holds only copy by
    // default.
    EXPECT_EQ(source.QueryContinueDrag(FALSE, 0), DRAGDROP_S_CANCEL);
    source.GiveFeedback(DROPEFFECT_COPY);
    // After copy feedback, a release with only shift held drops. The handler only ANDs Continue,
    // so its veto turns the next release into a cancel but could never turn a cancel into a drop.
    EXPECT_EQ(source.QueryContinueDrag(FALSE, MK_SHIFT), DRAGDROP_S_DROP);
    veto = true;
    EXPECT_EQ(source.QueryContinueDrag(FALSE, 0), DRAGDROP_S_CANCEL);
    EXPECT_EQ(asked, (std::vector<TDragType>{dtMove, dtCopy, dtCopy}));
    // OnFeedback may ask for the source's own cursors.
    source.OnFeedback = [](TObject*, DWORD, bool& UseDefaultCursors) { UseDefaultCursors = false; };
    // Clearing UseDefaultCursors makes GiveFeedback answer S_OK instead of
    // DRAGDROP_S_USEDEFAULTCURSORS.
    EXPECT_EQ(source.GiveFeedback(DROPEFFECT_COPY), S_OK);
}

// A medium handed over with fRelease is released once, by the source, only when SetData took
// it; otherwise it stays the caller's.
TEST_F(DropSourceTest, SetDataTakesKnownAndUnknownFormats)
{
    FORMATETC performed{FormatIdOf(PerformedDropEffectSpec), nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    const DWORD move = DROPEFFECT_MOVE;
    STGMEDIUM medium = counter.Medium(QByteArray(reinterpret_cast<const char*>(&move), 4));
    // With fRelease FALSE the value is read but the medium stays the caller's: no release.
    EXPECT_EQ(source.SetData(&performed, &medium, FALSE), S_OK);
    EXPECT_EQ(counter.Releases, 0);
    EXPECT_EQ(source.FeedbackDataFormat().PerformedDropEffect(), DROPEFFECT_MOVE);
    EXPECT_EQ(source.SetData(&performed, &medium, TRUE), S_OK);
    EXPECT_EQ(counter.Releases, 1);

    // A format no data format takes goes to the raw data format and is served from there.
    FORMATETC custom{CLIPFORMAT(RegisterFormatName(QStringLiteral("Drop Source Test Format"))), nullptr,
                     DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    // Before anything is set, the custom format is unknown to the source.
    EXPECT_EQ(source.QueryGetData(&custom), DV_E_FORMATETC);
    for (const QByteArray& bytes : {QByteArray("first"), QByteArray("second")}) {
        medium = counter.Medium(bytes);
        EXPECT_EQ(source.SetData(&custom, &medium, TRUE), S_OK);
    }
    // Both custom media were taken and released (3 releases with the first one), and GetData
    // serves "second": a later SetData replaces the earlier one.
    EXPECT_EQ(counter.Releases, 3);
    EXPECT_EQ(source.QueryGetData(&custom), S_OK);
    STGMEDIUM served;
    ASSERT_EQ(source.GetData(&custom, &served), S_OK);
    EXPECT_EQ(BytesOfMedium(served), QByteArray("second"));
    ReleaseStgMedium(&served);

    // A medium nothing can read is refused and left to the caller.
    FORMATETC file{custom.cfFormat, nullptr, DVASPECT_CONTENT, -1, TYMED_FILE};
    STGMEDIUM fileMedium;
    fileMedium.tymed = TYMED_FILE;
    fileMedium.pUnkForRelease = &counter;
    // A TYMED_FILE medium is refused with E_NOTIMPL, is not released, and keeps its tymed.
    EXPECT_EQ(source.SetData(&file, &fileMedium, TRUE), E_NOTIMPL);
    EXPECT_EQ(counter.Releases, 3);
    EXPECT_EQ(fileMedium.tymed, TYMED_FILE);
}

TEST_F(DropSourceTest, PasteSucceededTellsOnPaste)
{
    std::vector<std::pair<TDragResult, bool>> pastes;
    source.OnPaste = [&](TObject*, TDragResult Action, bool DeleteOnPaste) { pastes.push_back({Action, DeleteOnPaste}); };
    // The move set as the performed effect decides DeleteOnPaste. Trace: performed move then paste
    // move gives drDropMove with true, paste copy gives drDropCopy with false, and after performed
    // copy a pasted move gives drDropMove with false.
    ASSERT_EQ(Write(PerformedDropEffectSpec, DROPEFFECT_MOVE), S_OK);
    ASSERT_EQ(Write(PasteSucceededSpec, DROPEFFECT_MOVE), S_OK);
    ASSERT_EQ(Write(PasteSucceededSpec, DROPEFFECT_COPY), S_OK);
    ASSERT_EQ(Write(PerformedDropEffectSpec, DROPEFFECT_COPY), S_OK);
    ASSERT_EQ(Write(PasteSucceededSpec, DROPEFFECT_MOVE), S_OK);
    EXPECT_EQ(pastes, (std::vector<std::pair<TDragResult, bool>>{
                          {drDropMove, true}, {drDropCopy, false}, {drDropMove, false}}));
    // Every medium Write made was either taken and released by the source or released by Write.
    EXPECT_EQ(counter.Releases, counter.MediaMade);
}

TEST_F(DropSourceTest, TheEnumeratorsListEachFormatOnceForTheirDirection)
{
    const auto records = [&](DWORD Direction) {
        IEnumFORMATETC* raw = nullptr;
        EXPECT_EQ(source.EnumFormatEtc(Direction, &raw), S_OK);
        const auto formats = ComPtr<IEnumFORMATETC>::Adopt(raw);
        std::vector<CLIPFORMAT> ids;
        FORMATETC format;
        // One record at a time without a count.
        while (formats->Next(1, &format, nullptr) == S_OK)
            ids.push_back(format.cfFormat);
        return ids;
    };
    const std::vector<CLIPFORMAT> get = records(DATADIR_GET);
    const std::vector<CLIPFORMAT> set = records(DATADIR_SET);
    EXPECT_EQ(std::set<CLIPFORMAT>(get.begin(), get.end()).size(), get.size());
    EXPECT_EQ(std::set<CLIPFORMAT>(set.begin(), set.end()).size(), set.size());
    const auto has = [](const std::vector<CLIPFORMAT>& List, CLIPFORMAT Id) {
        return std::find(List.begin(), List.end(), Id) != List.end();
    };
    // The get list offers the files and the preferred effect; the set list takes the performed
    // effect and the paste notice but not the files.
    EXPECT_TRUE(has(get, CF_HDROP));
    EXPECT_TRUE(has(get, FormatIdOf(PreferredDropEffectSpec)));
    EXPECT_FALSE(has(get, FormatIdOf(PerformedDropEffectSpec)));
    EXPECT_TRUE(has(set, FormatIdOf(PerformedDropEffectSpec)));
    EXPECT_TRUE(has(set, FormatIdOf(PasteSucceededSpec)));
    EXPECT_FALSE(has(set, CF_HDROP));
    // The pointer starts non-null so the test can see that a refused direction writes null to it.
    IEnumFORMATETC* none = reinterpret_cast<IEnumFORMATETC*>(1);
    EXPECT_EQ(source.EnumFormatEtc(3, &none), E_NOTIMPL);
    EXPECT_EQ(none, nullptr);
}

TEST_F(DropSourceTest, GetDataServesTheFilesAndOnGetDataComesFirst)
{
    FORMATETC hdrop{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    EXPECT_EQ(source.QueryGetData(&hdrop), S_OK);
    STGMEDIUM medium;
    ASSERT_EQ(source.GetData(&hdrop, &medium), S_OK);
    const std::optional<QByteArray> block = BytesOfMedium(medium);
    ReleaseStgMedium(&medium);
    ASSERT_TRUE(block);
    // ReadDropFiles parses the served HDROP block back into the same names.
    EXPECT_EQ(ReadDropFiles(ByteSpan(*block))->Names, DraggedFiles);
    EXPECT_EQ(files->Files.Text(), DraggedFiles.join('\n') + '\n') << "serving keeps the data";

    source.OnGetData = [](TObject*, const FORMATETC&, STGMEDIUM& Out, bool& Handled) {
        // OnGetData runs before the formats: Handled is true only when it built the medium, and
        // then its bytes are served.
        Handled = MediumFromBytes("mine", TYMED_HGLOBAL, Out);
    };
    ASSERT_EQ(source.GetData(&hdrop, &medium), S_OK);
    EXPECT_EQ(BytesOfMedium(medium), QByteArray("mine"));
    ReleaseStgMedium(&medium);
    // GetDataHere is not supported, the canonical format is the one asked for, and EnumDAdvise
    // refuses and nulls its output.
    EXPECT_EQ(source.GetDataHere(&hdrop, &medium), E_NOTIMPL);
    FORMATETC canonical;
    EXPECT_EQ(source.GetCanonicalFormatEtc(&hdrop, &canonical), DATA_S_SAMEFORMATETC);
    IEnumSTATDATA* advise = reinterpret_cast<IEnumSTATDATA*>(1);
    EXPECT_EQ(source.EnumDAdvise(&advise), OLE_E_ADVISENOTSUPPORTED);
    EXPECT_EQ(advise, nullptr);
}

TEST_F(DropSourceTest, TheAsynchronousOperation)
{
    // Until async transfer is allowed, these calls are refused and EndOperation fails.
    EXPECT_EQ(source.SetAsyncMode(TRUE), E_NOTIMPL);
    EXPECT_EQ(source.StartOperation(nullptr), E_NOTIMPL);
    EXPECT_EQ(source.EndOperation(S_OK, nullptr, DROPEFFECT_COPY), E_FAIL);
    source.SetAllowAsyncTransfer(true);
    source.DragTypes = DragTypeBit(dtCopy) | DragTypeBit(dtMove);
    // A target that starts an asynchronous transfer during the drop: the drag's end waits for it.
    AnsweringLoop loop(DRAGDROP_S_DROP);
    loop.Probe = [&] { EXPECT_EQ(source.StartOperation(nullptr), S_OK); };
    SetDragLoop(&loop);
    source.Execute();
    // A started operation holds back OnAfterDrop until EndOperation reports the result.
    EXPECT_TRUE(after.empty());
    BOOL flag = FALSE;
    EXPECT_EQ(source.InOperation(&flag), S_OK);
    EXPECT_TRUE(flag);
    // Move together with link reports drDropMove; a second EndOperation, with no operation
    // running, fails.
    EXPECT_EQ(source.EndOperation(S_OK, nullptr, DROPEFFECT_MOVE | DROPEFFECT_LINK), S_OK);
    EXPECT_EQ(source.EndOperation(E_FAIL, nullptr, 0), E_FAIL);
    source.StartOperation(nullptr);
    // A failed operation reports drUnknown even though its effect says move.
    EXPECT_EQ(source.EndOperation(E_FAIL, nullptr, DROPEFFECT_MOVE), S_OK);
    EXPECT_EQ(after, (std::vector<AfterDrop>{{drDropMove, false}, {drUnknown, false}}));
    source.StartOperation(nullptr);
    // Disallowing async transfer clears both async mode and the pending operation.
    source.SetAllowAsyncTransfer(false);
    EXPECT_FALSE(source.AsyncMode());
    EXPECT_FALSE(source.InAsyncOperation());
}

TEST_F(DropSourceTest, TheDragImageIsTheListsImageWithItsHotSpot)
{
    TImageList images(nullptr);
    QImage red(16, 16, QImage::Format_ARGB32_Premultiplied);
    red.fill(Qt::red);
    images.Add(red);
    images.Add(red);
    source.SetImages(&images);
    source.SetImageIndex(1);
    source.SetShowImage(true);
    source.ImageHotSpotX = 3;
    QImage shown;
    QPoint hotSpot;
    AnsweringLoop loop(DRAGDROP_S_CANCEL);
    // The drag image exists only while the drag loop runs, so the probe takes it from inside the
    // loop.
    loop.Probe = [&] { shown = ImageListDragImage(hotSpot); };
    SetDragLoop(&loop);
    source.Execute();
    EXPECT_EQ(shown.size(), QSize(16, 16));
    EXPECT_EQ(shown.pixelColor(4, 4), QColor(Qt::red));
    // X is the 3 set above, and Y stays 16, which the test never set.
    EXPECT_EQ(hotSpot, QPoint(3, 16));
    EXPECT_TRUE(ImageListDragImage(hotSpot).isNull()) << "gone when the drag ends";
}

TEST(DropSourceProperties, TheImageRules)
{
    TCustomDropSource source(nullptr);
    EXPECT_EQ(source.DragTypes, DragTypeBit(dtCopy));
    EXPECT_EQ(source.ImageHotSpotX, 16);
    source.SetShowImage(true);
    // ShowImage stays false until an image list with images is set.
    EXPECT_FALSE(source.ShowImage()) << "no list";
    TImageList images(nullptr), empty(nullptr);
    images.Add(QImage(16, 16, QImage::Format_ARGB32_Premultiplied));
    images.Add(QImage(16, 16, QImage::Format_ARGB32_Premultiplied));
    source.SetImages(&images);
    source.SetShowImage(true);
    source.SetImageIndex(1);
    source.SetImageIndex(5);
    // An index outside the list is ignored, and an empty list resets the index to 0 and turns the
    // image off.
    EXPECT_EQ(source.ImageIndex(), 1) << "an index outside the list is ignored";
    source.SetImages(&empty);
    EXPECT_EQ(source.ImageIndex(), 0);
    EXPECT_FALSE(source.ShowImage()) << "a list without images";
    source.SetImages(&images);
    source.SetShowImage(true);
    // The test expects -1 to read back as index 0 and to turn the image off.
    source.SetImageIndex(-1);
    EXPECT_EQ(source.ImageIndex(), 0);
    EXPECT_FALSE(source.ShowImage());
}

TEST_F(DropSourceTest, TheClipboardHoldsTheSourceUntilItGoes)
{
    QClipboard* clipboard = QApplication::clipboard();
    ComPtr<IDataObject> kept;
    {
        TCustomDropMultiSource other(nullptr);
        // The file format is created with other as its parent and is served by it.
        auto* otherFiles = new TFileDataFormat(&other);
        otherFiles->Files.SetText(DraggedFiles.join('\n'));
        ASSERT_TRUE(other.CopyToClipboard());
        EXPECT_EQ(other.FeedbackDataFormat().PreferredDropEffect(), DROPEFFECT_COPY);
        EXPECT_TRUE(clipboard->mimeData()->hasFormat(QStringLiteral("text/uri-list")));
        ASSERT_TRUE(other.ClipboardDataObject());
        // Keeps the data object that a clipboard reader would get while other still owns the
        // clipboard.
        ASSERT_EQ(OleGetClipboard(kept.Put()), S_OK);
    }
    EXPECT_FALSE(clipboard->mimeData() && clipboard->mimeData()->hasFormat(QStringLiteral("text/uri-list")))
        << "freeing the source empties the clipboard it owned";
    // What a reader kept of the clipboard no longer reaches the source.
    FORMATETC hdrop{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
    STGMEDIUM medium;
    // After other is gone, the kept object answers E_UNEXPECTED instead of reaching the freed
    // source.
    EXPECT_EQ(kept->GetData(&hdrop, &medium), E_UNEXPECTED);
    EXPECT_EQ(kept->QueryGetData(&hdrop), E_UNEXPECTED);

    ASSERT_TRUE(source.CutToClipboard());
    // Cut marks the preferred effect as move, copy as copy.
    EXPECT_EQ(source.FeedbackDataFormat().PreferredDropEffect(), DROPEFFECT_MOVE);
    clipboard->setText(QStringLiteral("another program's"));
    // Once another program writes the clipboard, the source no longer owns it, so EmptyClipboard
    // leaves that text alone.
    EXPECT_EQ(source.ClipboardDataObject(), nullptr);
    source.EmptyClipboard();
    EXPECT_EQ(clipboard->text(), QStringLiteral("another program's"));
}
