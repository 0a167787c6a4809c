// TPTImageCombo, its entries and the geometry of a drawn entry.
#include "shell/image_combo.h"

#include "platform/rtl/events.h"
#include "platform/rtl/exception.h"
#include "platform/widgets/painter_canvas.h"

#include <QAbstractItemView>
#include <QKeyEvent>
#include <QStyledItemDelegate>
#include <QStylePainter>
#include <algorithm>
#include <cstdlib>

namespace {

// Draws the entries of the drop-down list through the combo, at the combo's entry height.
class TImageComboDelegate final : public QStyledItemDelegate {
public:
    // The delegate is parented to the combo, so Qt frees it with the combo.
    explicit TImageComboDelegate(TPTCustomImageCombo* Combo) : QStyledItemDelegate(Combo), combo_(Combo) {}

    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override
    {
        AtBoundary([&] {
            // InList is true here, so entries in the drop-down list get their indent, and the
            // view's selected state picks the highlight colours.
            combo_->DrawEntry(*Painter, Option.rect, Index.row(), Option.state & QStyle::State_Selected, true);
        });
    }
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex&) const override
    {
        // Every row takes the combo's ItemHeight, so SetItemHeight changes all rows of the list
        // together.
        return {Option.rect.width(), combo_->ItemHeight()};
    }

private:
    TPTCustomImageCombo* combo_;
};

} // namespace

int ImageComboImageLeft(const QRect& ItemRect, int Indent, int IndentPixels)
{
    // Two pixels of margin, then IndentPixels per level: for a left of 0, Indent 2 and
    // IndentPixels 12, this gives 0 + 2 + 24 = 26.
    return ItemRect.left() + 2 + Indent * IndentPixels;
}

QRect ImageComboCaptionRect(const QRect& ItemRect, int ImageLeft, int ImageWidth, int TextWidth)
{
    // The caption starts 3 pixels after the image and is 3 pixels wider than the text: for
    // ImageLeft 26, ImageWidth 16 and TextWidth 50, this gives left 45 and width 53, the full
    // height of ItemRect.
    return {ImageLeft + ImageWidth + 4 - 1, ItemRect.top(), TextWidth + 3, ItemRect.height()};
}

int ImageComboItemHeight(int TextHeight, int ImageHeight)
{
    // A text height of 13 and images 16 high give max(15, 16) = 16; without images (0), the text
    // height plus 2 decides.
    return std::max(std::abs(TextHeight) + 2, ImageHeight);
}

void TPTImageComboItem::SetImageIndex(int Value)
{
    imageIndex_ = Value;
    // Each setter repaints at once, so a change shows in the edit part and in a list already made.
    owner_->Repaint();
}

void TPTImageComboItem::SetOverlayIndex(int Value)
{
    overlayIndex_ = Value;
    owner_->Repaint();
}

void TPTImageComboItem::SetCaption(const QString& Value)
{
    caption_ = Value;
    owner_->Repaint();
}

TPTCustomImageCombo::TPTCustomImageCombo(QWidget* Parent) : TPTCustomCombobox(Parent)
{
    // No image list is set yet, so the first height comes from the font alone.
    AdjustHeight();
}

TPTCustomImageCombo::~TPTCustomImageCombo()
{
    // Clearing in the destructor removes the entries while items_ and the handlers are still
    // alive; members are destroyed only after this body.
    clear();
}

TPTImageComboItem* TPTCustomImageCombo::AddItem(const QString& Caption, int ImageIndex, int Indent)
{
    auto item = std::make_unique<TPTImageComboItem>(this);
    item->SetCaption(Caption);
    item->SetImageIndex(ImageIndex);
    item->Indent = Indent;
    TPTImageComboItem* added = item.get();
    // The item goes into items_ before AddEntry, so GetComboItem can already find it while the
    // entry is being added; the entry itself keeps an empty text.
    items_.push_back(std::move(item));
    added->Index = AddEntry(QString(), added);
    return added;
}

TPTImageComboItem* TPTCustomImageCombo::GetComboItem(int Index) const
{
    void* object = EntryObject(Index);
    // The entry's object is matched against items_ by address, so any object that AddItem did not
    // make gives null.
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.get() == object; });
    return found == items_.end() ? nullptr : found->get();
}

void TPTCustomImageCombo::DeleteItem(void* Object)
{
    const auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& item) { return item.get() == Object; });
    if (found == items_.end())
        return;
    // The item is moved out and erased from items_ before OnDeleteItem fires: the handler sees a
    // live item that is no longer listed, and it is freed when this function returns.
    const std::unique_ptr<TPTImageComboItem> item = std::move(*found);
    items_.erase(found);
    Fire(OnDeleteItem, this, item.get());
}

void TPTCustomImageCombo::GetItemData(TPTImageComboItem* Item)
{
    Fire(OnGetItemData, this, Item);
}

void TPTCustomImageCombo::SetImageList(TImageList* Value)
{
    imageList_ = Value;
    AdjustHeight();
    Repaint();
}

void TPTCustomImageCombo::SetIndentPixels(int Value)
{
    indentPixels_ = Value;
    Repaint();
}

void TPTCustomImageCombo::SetAutoSizeHeight(bool Value)
{
    autoSizeHeight_ = Value;
    // Turning the option off keeps the current height as it is.
    if (Value)
        AdjustHeight();
}

void TPTCustomImageCombo::SetItemHeight(int Value)
{
    itemHeight_ = Value;
    // view() is asked for only once the list exists, since asking would make the whole drop-down
    // list.
    if (listMade_)
        view()->doItemsLayout();
    Repaint();
}

void TPTCustomImageCombo::Repaint()
{
    update();
    if (listMade_)
        view()->viewport()->update();
}

void TPTCustomImageCombo::showPopup()
{
    if (!listMade_) {
        // The delegate is set only once, at the first drop-down, and from then on listMade_ lets
        // layout and repaints reach the list.
        setItemDelegate(new TImageComboDelegate(this));
        listMade_ = true;
    }
    TPTCustomCombobox::showPopup();
}

void TPTCustomImageCombo::AdjustHeight()
{
    // With a font 13 pixels high and images 16 high, the entry height becomes 16.
    SetItemHeight(ImageComboItemHeight(fontMetrics().height(), imageList_ ? imageList_->Height() : 0));
}

void TPTCustomImageCombo::DrawEntry(QPainter& Painter, const QRect& Rect, int Index, bool Selected, bool InList)
{
    TPainterCanvas canvas(&Painter);
    canvas.BrushColor = Selected ? clHighlight : clWindow;
    Painter.setFont(font());
    Painter.setPen(ColorToQColor(Selected ? clHighlightText : clWindowText));
    TPTImageComboItem* item = GetComboItem(Index);
    // A negative Index only paints the background; OnDrawItem takes priority over the combo's own
    // drawing, and canvas_ points at the local canvas only for the length of that call.
    if (Index < 0) {
        canvas.FillRect(Rect);
    } else if (OnDrawItem) {
        canvas_ = &canvas;
        AtBoundary([&] { Fire(OnDrawItem, this, Index, Rect, Selected); });
        canvas_ = nullptr;
    } else if (item) {
        DrawOwnEntry(Painter, canvas, Rect, *item, Selected, InList ? item->Indent : 0);
    } else {
        canvas.FillRect(Rect);
    }
    canvas.ReleaseHandle();
}

void TPTCustomImageCombo::DrawOwnEntry(QPainter& Painter, TCanvas& Canvas, const QRect& Rect, TPTImageComboItem& Item,
                                       bool Selected, int Indent)
{
    // OnGetItemData fires before anything is drawn, so a handler can fill in the caption and
    // images that this call then draws.
    GetItemData(&Item);
    Canvas.FillRectWith(Rect, clWindow);
    const int imageLeft = ImageComboImageLeft(Rect, Indent, indentPixels_);
    int imageWidth = 0;
    if (imageList_) {
        imageWidth = imageList_->Width();
        const TDrawingStyle style = imageList_->DrawingStyle;
        const TColor blend = imageList_->BlendColor;
        // The image list's drawing style and blend colour are changed only for this draw and
        // restored after it, because the list is shared and not owned.
        imageList_->DrawingStyle = Selected ? dsSelected : dsNormal;
        if (Selected)
            imageList_->BlendColor = clHighlight;
        // The image is centred vertically: a row 20 high with images 16 high puts the image 2
        // pixels below the row's top.
        const int top = Rect.top() + (Rect.height() - imageList_->Height()) / 2;
        imageList_->DrawOverlay(Canvas, imageLeft, top, Item.ImageIndex(), Item.OverlayIndex());
        imageList_->DrawingStyle = style;
        imageList_->BlendColor = blend;
    }
    // With no caption, no highlight box is drawn, so only the image shows as selected.
    if (Item.Caption().isEmpty())
        return;
    const QRect caption =
        ImageComboCaptionRect(Rect, imageLeft, imageWidth, Painter.fontMetrics().horizontalAdvance(Item.Caption()));
    // Only the caption box gets the selection brush; the rest of the row was already filled with
    // clWindow.
    Canvas.FillRect(caption);
    Painter.drawText(caption.adjusted(1, 1, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, Item.Caption());
}

void TPTCustomImageCombo::changeEvent(QEvent* E)
{
    TPTCustomCombobox::changeEvent(E);
    // A change of font resizes the entries only when AutoSizeHeight is set.
    if (E->type() == QEvent::FontChange && autoSizeHeight_)
        AdjustHeight();
}

void TPTCustomImageCombo::keyPressEvent(QKeyEvent* E)
{
    // The extended interface: Down drops the list down instead of moving to the next entry.
    if (E->key() == Qt::Key_Down && E->modifiers() == Qt::NoModifier && !DroppedDown()) {
        showPopup();
        E->accept();
        return;
    }
    TPTCustomCombobox::keyPressEvent(E);
}

void TPTCustomImageCombo::paintEvent(QPaintEvent*)
{
    QStylePainter painter(this);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    // The style draws only the frame and the button, with no text or icon; the entry is drawn into
    // the edit field's rectangle.
    option.currentText.clear();
    option.currentIcon = QIcon();
    painter.drawComplexControl(QStyle::CC_ComboBox, option);
    const QRect edit = style()->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this);
    // The closed combo looks selected only while it has focus and the list is not dropped down.
    AtBoundary([&] { DrawEntry(painter, edit, currentIndex(), hasFocus() && !DroppedDown(), false); });
}

TPTImageCombo::TPTImageCombo(QWidget* Parent) : TPTCustomImageCombo(Parent)
{
    SetDropDownCount(8);
}
