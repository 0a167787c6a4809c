// The template pick list: filling, placing, searching, drawing and accepting.
#include "editor/widgets/macro_pick_list.h"

#include "editor/templates/macro_keywords.h"
#include "editor/document/memo_core.h"

#include "platform/rtl/ansi_codec.h"
#include "platform/rtl/events.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <algorithm>

namespace {

// Items keep the macro's raw name bytes under this role. The shown text is the decoded description
// and name joined by a tab, so the name is read back from here and not parsed out of the display
// text.
constexpr int NameRole = Qt::UserRole;
// The list keeps the height it is made with.
constexpr int ListHeight = 97;

QFont BoldOf(const QFont& Font)
{
    QFont bold = Font;
    bold.setBold(true);
    return bold;
}

// Draws an item as its description, then its name in bold in a column of its own.
class TPickListDelegate : public QStyledItemDelegate {
public:
    explicit TPickListDelegate(TMacroPickList& List) : QStyledItemDelegate(&List), list_(List) {}

    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        // The row height follows the bold font plus two pixels, and the width is left to the base
        // delegate.
        const QFontMetrics bold(BoldOf(list_.font()));
        return {QStyledItemDelegate::sizeHint(Option, Index).width(), bold.height() + 2};
    }

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        const QString text = Index.data(Qt::DisplayRole).toString();
        // Open joins the description and the name with one tab; the text before it is drawn in the
        // plain font and the text after it in bold.
        const qsizetype tab = text.indexOf(u'\t');
        const bool selected = Option.state & QStyle::State_Selected;
        Painter->save();
        Painter->fillRect(Option.rect, Option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
        Painter->setPen(Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        Painter->setFont(list_.font());
        const QRect line = Option.rect;
        Painter->drawText(line.adjusted(2, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text.left(tab));
        Painter->setFont(BoldOf(list_.font()));
        // The name column starts 24 pixels past the widest description measured in Open, so all
        // names line up however long each description is.
        Painter->drawText(line.adjusted(list_.WidestDescription() + 24, 0, 0, 0),
                          Qt::AlignLeft | Qt::AlignVCenter, text.mid(tab + 1));
        Painter->restore();
    }

private:
    TMacroPickList& list_;
};

} // namespace

TMacroPickList::TMacroPickList(TMacroKeywords& Owner, IMacroEditor& Editor)
    : QListWidget(Editor.PickListParent()), owner_(Owner), editor_(&Editor)
{
    // The list stays hidden until Open fills it and places it.
    hide();
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(8);
    setFont(font);
    setFrameStyle(QFrame::Box | QFrame::Plain);
    setLineWidth(1);
    setItemDelegate(new TPickListDelegate(*this));
    setUniformItemSizes(true);
    // Only the height is fixed here; Open sets the width from the widest texts.
    resize(width(), ListHeight);
}

void TMacroPickList::Reuse(IMacroEditor& Editor)
{
    // Later placement, focus and selection changes go to this editor, and the items built for the
    // last one are dropped.
    editor_ = &Editor;
    setParent(Editor.PickListParent());
    clear();
}

QByteArray TMacroPickList::NameOf(int Row) const
{
    const QListWidgetItem* entry = item(Row);
    return entry ? entry->data(NameRole).toByteArray() : QByteArray();
}

void TMacroPickList::Open()
{
    clear();
    search_.clear();
    const QFontMetrics plain(font());
    const QFontMetrics bold(BoldOf(font()));
    widestDescription_ = 0;
    widestName_ = 0;
    int selected = -1;
    for (const TMacroKeywords::TMacro& macro : owner_.Macros()) {
        const QString description = DecodeAnsi(macro.Description);
        const QString name = DecodeAnsi(macro.Name);
        auto* entry = new QListWidgetItem(description + u'\t' + name, this);
        entry->setData(NameRole, macro.Name);
        widestDescription_ = std::max(widestDescription_, plain.horizontalAdvance(description));
        widestName_ = std::max(widestName_, bold.horizontalAdvance(name));
        // The first macro whose lower-case name contains the typed prefix becomes current; with no
        // match, row 0 does.
        if (selected < 0 && LowerAscii(macro.Name).contains(owner_.TypedPrefix))
            selected = count() - 1;
    }
    setCurrentRow(std::max(selected, 0));

    // The width is the widest description, the widest name and 48 pixels more; 24 of these are the
    // gap the delegate leaves before the name column.
    resize(widestDescription_ + widestName_ + 48, height());
    const QWidget* editor = editor_->PickListParent();
    move(Placement(editor_->CaretLineRect(), size(), editor ? editor->size() : QSize()));
    show();
    raise();
    setFocus();
}

QPoint TMacroPickList::Placement(const QRect& CaretLine, const QSize& List, const QSize& Editor)
{
    int left = CaretLine.left();
    int top = CaretLine.top() + CaretLine.height();
    // The list goes below the caret line when it fits in the editor, otherwise above it.
    if (top + List.height() > Editor.height())
        top = CaretLine.top() - List.height();
    // For example, with an editor 400 wide, a list 200 wide and the caret at 300, 500 exceeds 400
    // and left becomes 176.
    if (left + List.width() > Editor.width())
        left = Editor.width() - List.width() - 24;
    return {left, top};
}

void TMacroPickList::Search(char C)
{
    const auto find = [this] {
        const QByteArray wanted = LowerAscii(search_);
        for (int row = 0; row < count(); ++row) {
            if (LowerAscii(NameOf(row)).startsWith(wanted))
                return row;
        }
        return -1;
    };
    // Each typed character extends the search, and the first name that starts with it, ignoring
    // ASCII case, becomes current.
    search_ += C;
    int row = find();
    while (row < 0 && !search_.isEmpty()) {
        // On a miss the search restarts from the last character alone. For example, a miss on "ab"
        // retries "b"; if that misses too, the search is cleared and the current row stays.
        search_ = search_.size() == 1 ? QByteArray() : QByteArray(1, C);
        if (!search_.isEmpty())
            row = find();
    }
    if (row >= 0)
        setCurrentRow(row);
}

void TMacroPickList::Accept()
{
    if (currentItem() && owner_.OnExpand) {
        const QByteArray name = NameOf(currentRow());
        QByteArray body;
        owner_.GetMacro(name, body);
        // When the chosen name doesn't contain the typed prefix, the selection is collapsed to its
        // end before OnExpand fires.
        if (!LowerAscii(name).contains(owner_.TypedPrefix)) {
            TMemoCore& memo = editor_->Memo();
            const int end = std::max(memo.SelStart(), memo.SelEnd());
            memo.SetSelection(end, end);
        }
        Fire(owner_.OnExpand, &owner_, QByteArray(), body);
    }
    // Cancel runs whether or not anything was expanded.
    Cancel();
}

void TMacroPickList::Cancel()
{
    // Giving focus back to the editor can already close the list through focusOutEvent before
    // Close runs below.
    if (QWidget* editor = editor_->PickListParent())
        editor->setFocus();
    Close();
}

void TMacroPickList::Close()
{
    // This guard makes any repeated Close do nothing, so PickListClosed and the selection change
    // happen once per opening.
    if (isHidden())
        return;
    hide();
    editor_->PickListClosed();
    TMemoCore& memo = editor_->Memo();
    const int end = std::max(memo.SelStart(), memo.SelEnd());
    memo.SetSelection(end, end);
}

void TMacroPickList::keyPressEvent(QKeyEvent* Event)
{
    switch (Event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: Accept(); return;
    case Qt::Key_Escape: Cancel(); return;
    default: break;
    }
    const QString text = Event->text();
    // Printable Latin-1 characters from 0x20 to 0xFF, except 0x7F, go to the search as one byte
    // each; arrows, page keys and the rest fall to the list's own navigation.
    if (text.size() == 1 && text[0].unicode() >= 0x20 && text[0].unicode() <= 0xFF &&
        text[0].unicode() != 0x7F) {
        Search(char(text[0].unicode()));
        return;
    }
    QListWidget::keyPressEvent(Event);
}

void TMacroPickList::focusOutEvent(QFocusEvent* Event)
{
    QListWidget::focusOutEvent(Event);
    // Losing focus closes the list without expanding.
    Close();
}

void TMacroPickList::mouseDoubleClickEvent(QMouseEvent* Event)
{
    QListWidget::mouseDoubleClickEvent(Event);
    // The base handler runs first, and Accept then expands whatever row is current.
    Accept();
}
