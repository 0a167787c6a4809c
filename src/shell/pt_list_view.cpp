// TPTCustomListView: custom drawing, context menus and the header's sort arrow.
#include "shell/pt_list_view.h"

#include "shell/pt_list_header.h"


TPTCustomListView::TPTCustomListView(QWidget* Parent)
    : TPTCustomDrawSupport(Parent, true)
{
    // The header is created and installed before the delegates, so sort drawing has a header to
    // work with from the start.
    header_ = new TPTListHeader(this);
    SetHeader(header_);
    const auto itemOf = [this](const QModelIndex& Index) { return ItemOfIndex(Index); };
    // The same mapper goes to both delegates, so every delegate turns a model index into its
    // TListItem for the custom-draw events.
    SetItemDelegates(MakeCustomDrawDelegate(itemOf), MakeCustomDrawDelegate(itemOf));
}

TPTCustomListView::~TPTCustomListView() = default;

void TPTCustomListView::UpdateHeaderSection(int Column)
{
    // A column of -1 (no sort column) repaints nothing.
    if (Column >= 0)
        header_->RepaintSection(Column);
}

void TPTCustomListView::SetSortColumn(int Value)
{
    // The value is stored first; when it has changed, both the old and the new sections are
    // repainted, so the arrow leaves one column and appears on the other.
    const int old = sortColumn_;
    sortColumn_ = Value;
    if (old == Value)
        return;
    UpdateHeaderSection(old);
    UpdateHeaderSection(Value);
}

void TPTCustomListView::SetSortDirection(int Value)
{
    if (sortDirection_ == Value)
        return;
    sortDirection_ = Value;
    // Only the sort column's section shows the direction, so only that section is repainted.
    UpdateHeaderSection(sortColumn_);
}

void TPTCustomListView::SetHeaderSortDisplayMode(TPTLvHeaderSortDisplayMode Value)
{
    // The header draws its own items on every platform version this runs on, so every mode holds.
    headerSortDisplayMode_ = Value;
    // The mode applies to every section, so the whole header viewport is repainted.
    Header()->viewport()->update();
}

void TPTCustomListView::SetHeaderDefaultDrawing(bool Value)
{
    headerDefaultDrawing_ = Value;
    Header()->viewport()->update();
}

void TPTCustomListView::SetViewStyle(TViewStyle Value)
{
    TListView::SetViewStyle(Value);
    if (Value == vsReport)
        Header()->viewport()->update();
}

void TPTCustomListView::ItemContextMenu(TListItem* Item, QPoint& Pos, TPopupMenu*& Menu)
{
    Fire(OnItemContextMenu, this, Item, Pos, Menu);
}

void TPTCustomListView::ShowItemMenuAt(const QPoint& Pos)
{
    // Copies are made so the handler can change the point and the menu; if it clears the menu,
    // nothing is shown.
    QPoint pos = Pos;
    TPopupMenu* menu = PopupMenu;
    ItemContextMenu(ItemFocused(), pos, menu);
    if (menu)
        PopUp(menu, pos);
}

void TPTCustomListView::ShowFocusedItemMenu()
{
    TListItem* item = ItemFocused();
    // A focused item that is not selected gives way to Selected(); if neither exists, the
    // control's own menu shows at the origin.
    if (item && !item->Selected())
        item = Selected();
    if (!item) {
        PopUp(PopupMenu, QPoint(0, 0));
        return;
    }
    ShowItemMenuAt(ItemIconRect(item).center());
}

void TPTCustomListView::ShowMouseMenu(const QPoint& Pos)
{
    // Over an item, or while an item is focused and anything is selected, the item menu is used;
    // otherwise the control's own menu is used.
    if (ItemAt(Pos) || (ItemFocused() && SelCount() > 0))
        ShowItemMenuAt(Pos);
    else
        PopUp(PopupMenu, Pos);
}
