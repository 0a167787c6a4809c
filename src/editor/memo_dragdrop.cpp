// The editor control's OLE drag and drop: its drop target on the viewport, the drop caret that
// follows a drag, the drop handler, and the drag of the selection out of the editor.
#include "editor/custom_syntax_memo.h"

#include "editor/document/memo_strings.h"
#include "editor/document/undo_block.h"
#include "editor/document/undo_stack.h"
#include "editor/language/settings_routines.h"
#include "editor/syn_memo_data_object.h"
#include "editor/syn_memo_drop_target.h"

#include "platform/ole/bridge/drop_registration.h"
#include "platform/ole/drag_loop.h"
#include "platform/ole/drop_actions.h"

#include <QWidget>

#include <algorithm>
#include <utility>

using namespace win;

namespace {

// The editor's Lines in update state (painting off) for the lifetime of a scope.
class TLinesUpdate {
public:
    // Begins the update on construction and ends it in the destructor, so BeginUpdate and
    // EndUpdate stay paired even when an edit inside the scope throws.
    explicit TLinesUpdate(TStrings& Lines) : lines_(Lines) { lines_.BeginUpdate(); }
    ~TLinesUpdate() { lines_.EndUpdate(); }
    TLinesUpdate(const TLinesUpdate&) = delete;
    TLinesUpdate& operator=(const TLinesUpdate&) = delete;

private:
    TStrings& lines_;
};

} // namespace

void TCustomSyntaxMemo::RegisterDropTarget()
{
    // The drop caret is a child of the viewport filled with the palette's text colour, and mouse
    // events pass through it to the viewport.
    dropCaret_ = new QWidget(viewport());
    dropCaret_->setAttribute(Qt::WA_TransparentForMouseEvents);
    dropCaret_->setAutoFillBackground(true);
    QPalette palette = dropCaret_->palette();
    palette.setColor(QPalette::Window, palette.color(QPalette::Text));
    dropCaret_->setPalette(palette);
    dropCaret_->hide();
    const auto target = MakeComObject<TSynMemoDropTarget>(this);
    // Effect is passed by reference, so the handler may change the effect the drag reports.
    target->OnDragOver = [this](IDataObject* DataObject, DWORD& Effect, QPoint Point) {
        if (OnOLEDragOver)
            OnOLEDragOver(this, DataObject, Effect, Point);
    };
    target->OnDrop = [this](TDropObj& Data, unsigned Flags, DWORD& Effect) { return DataDropped(Data, Flags, Effect); };
    RegisterDragDrop(viewport(), target.Get());
}

void TCustomSyntaxMemo::MoveDropCaret(QPoint ScreenPoint)
{
    QPoint point = viewport()->mapFromGlobal(ScreenPoint);
    // Points left of the text area are moved to TextLeft, so a drag over the margin is read as a
    // drag over the text.
    point.setX(std::max(point.x(), TextLeft()));
    const int lineHeight = std::max(1, Metrics().LineHeight);
    // Within half a line of the top or bottom edge, each call scrolls one line: with a line height
    // of 16 and a clientHeight_ of 400, y below 8 scrolls up and y from 392 scrolls down. A client
    // area no taller than one line skips this.
    if (clientHeight_ > lineHeight) {
        if (point.y() < lineHeight / 2)
            ScrollBy(0, -1);
        else if (point.y() >= clientHeight_ - lineHeight / 2)
            ScrollBy(0, 1);
    }
    dropPos_ = PositionFromPoint(point);
    const QPoint at = PointFromPosition(dropPos_);
    dropCaret_->setGeometry(at.x(), at.y(), 2, lineHeight);
    // The caret is hidden when its row lies outside the client area.
    dropCaret_->setVisible(at.y() >= 0 && at.y() < clientHeight_);
}

void TCustomSyntaxMemo::EndDropCaret()
{
    // A dropPos_ of -1 makes DataDropped fall back to the selection's end.
    dropPos_ = -1;
    dropCaret_->hide();
}

// A move within this editor is the drop's alone: the selection goes and the text comes back at
// the drop position in one undo step; the drag's side deletes nothing more.
HRESULT TCustomSyntaxMemo::DataDropped(TDropObj& Data, unsigned Flags, DWORD& Effect)
{
    TrimHtmlFragment(Data.Text, Flags);
    if ((Flags & stFiles) && (Flags & stFilesToHandler) && HasOption(smoProcessDroppedFiles) && OnFilesDropped) {
        OnFilesDropped(this, Data.Files);
        return S_OK;
    }
    const bool fromHere = mouse_.Dragging;
    const int start = std::min(SelStart(), SelEnd());
    const int end = std::max(SelStart(), SelEnd());
    int pos = dropPos_ >= 0 ? dropPos_ : SelEnd();
    // Dropping its own selection onto itself, ends included, cancels the drop: with a selection
    // from 10 to 20, a drop at 10, 15 or 20 does nothing.
    if (fromHere && start != end && pos >= start && pos <= end) {
        Effect = DROPEFFECT_NONE;
        return DRAGDROP_S_CANCEL;
    }
    if (ReadOnly()) {
        Effect = DROPEFFECT_NONE;
        return S_OK;
    }
    {
        const TUndoBlock block(*this, ubDrop);
        const TLinesUpdate update(Lines());
        if (fromHere && Effect == DROPEFFECT_MOVE) {
            // Deleting the selection first shifts a later drop point left by the selection's
            // length: with a selection from 10 to 20, a drop at 30 inserts at 20.
            if (pos > end)
                pos -= end - start;
            ReplaceSelectionText({}, true);
        }
        SetSelection(pos, pos, true);
        ReplaceSelectionText(std::string_view(Data.Text.constData(), std::size_t(Data.Text.size())), true);
    }
    droppedIntoSelf_ = fromHere;
    ScrollCaretIntoView();
    Invalidate();
    Changed();
    return S_OK;
}

Qt::DropAction TCustomSyntaxMemo::DragSelectionText(Qt::DropActions Allowed, bool& IntoSelf)
{
    const auto data = MakeComObject<TSynMemoDataObject>(this);
    const auto source = MakeComObject<TSynMemoDragSource>();
    // DataDropped may run inside DoDragDrop's loop and set this flag. Clearing it before the drag
    // and after it means that IntoSelf reports only a drop made during this drag.
    droppedIntoSelf_ = false;
    DWORD effect = DROPEFFECT_NONE;
    const HRESULT result = DoDragDrop(data.Get(), source.Get(), EffectsOf(Allowed), &effect);
    IntoSelf = std::exchange(droppedIntoSelf_, false);
    if (result != DRAGDROP_S_DROP)
        return Qt::IgnoreAction;
    // Move is checked before copy, so an effect that holds both reads as a move.
    if (effect & DROPEFFECT_MOVE)
        return Qt::MoveAction;
    return effect & DROPEFFECT_COPY ? Qt::CopyAction : Qt::IgnoreAction;
}
