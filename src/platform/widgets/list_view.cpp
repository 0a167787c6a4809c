// TListView, its rows and columns, its row model and its two views.
#include "platform/widgets/list_view.h"

#include "platform/rtl/events.h"
#include "platform/rtl/exception.h"
#include "platform/widgets/item_images.h"

#include <QAbstractTableModel>
#include <QHeaderView>
#include <QListView>
#include <QMouseEvent>
#include <QStackedLayout>
#include <QTreeView>
#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Every alignment is centred vertically. taLeftJustify and any value outside the switch give left.
Qt::Alignment AlignmentOf(TAlignment Alignment)
{
    switch (Alignment) {
    case taRightJustify: return Qt::AlignRight | Qt::AlignVCenter;
    case taCenter: return Qt::AlignHCenter | Qt::AlignVCenter;
    case taLeftJustify: break;
    }
    return Qt::AlignLeft | Qt::AlignVCenter;
}

} // namespace

// The rows of a list view as a table: one row per item, one column per report column (at least
// one). Texts and images are asked of the view each time they are needed.
class TListViewModel final : public QAbstractTableModel {
public:
    explicit TListViewModel(TListView* Owner) : QAbstractTableModel(Owner), owner_(Owner) {}

    // A valid parent has no rows, which keeps the table flat.
    int rowCount(const QModelIndex& Parent) const override { return Parent.isValid() ? 0 : owner_->Count(); }
    int columnCount(const QModelIndex& Parent) const override
    {
        // The minimum of one column lets the other styles, and a report without columns, still
        // show captions in column 0.
        return Parent.isValid() ? 0 : std::max(1, owner_->ColumnCount());
    }

    // The item is looked up on every call, and Item builds it now for a row added by AddRows.
    QVariant data(const QModelIndex& Index, int Role) const override
    {
        TListItem* item = owner_->ItemOfIndex(Index);
        if (!item)
            return {};
        switch (Role) {
        case Qt::DisplayRole:
        case Qt::EditRole:
            return owner_->ItemText(*item, Index.column());
        // Only column 0 has an image. It comes from the large list in vsIcon and from the small
        // list otherwise, with the item's overlay and cut state.
        case Qt::DecorationRole:
            if (Index.column() != 0)
                return {};
            return ItemImagePixmap(owner_->ViewStyle() == vsIcon ? owner_->LargeImages() : owner_->SmallImages(),
                              owner_->ItemImageIndex(*item), item->OverlayIndex(), item->Cut());
        case Qt::TextAlignmentRole:
            // Alignment applies only in the report style and only to real columns. The spare
            // column 0 of a list without columns gets the default.
            if (Index.column() < owner_->ColumnCount() && owner_->ViewStyle() == vsReport)
                return int(AlignmentOf(owner_->Column(Index.column()).Alignment));
            return {};
        default:
            // All other roles go to DropHighlightData with the item's drop-target flag.
            return DropHighlightData(item->DropTarget(), Role);
        }
    }

    QVariant headerData(int Section, Qt::Orientation Orientation, int Role) const override
    {
        // The spare column of a list without columns has no caption.
        if (Orientation != Qt::Horizontal || Section < 0 || Section >= owner_->ColumnCount())
            return {};
        if (Role == Qt::DisplayRole)
            return owner_->Column(Section).Caption;
        if (Role == Qt::TextAlignmentRole)
            return int(AlignmentOf(owner_->Column(Section).Alignment));
        return {};
    }

    Qt::ItemFlags flags(const QModelIndex& Index) const override
    {
        if (!Index.isValid())
            return Qt::NoItemFlags;
        Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
        // Only the caption can be edited, and only while the list is not read-only.
        if (Index.column() == 0 && !owner_->ReadOnly())
            flags |= Qt::ItemIsEditable;
        return flags;
    }

    bool setData(const QModelIndex& Index, const QVariant& Value, int Role) override
    {
        TListItem* item = owner_->ItemOfIndex(Index);
        if (!item || Index.column() != 0 || Role != Qt::EditRole)
            return false;
        QString caption = Value.toString();
        // The text goes through Edited, so OnEdited can change it before it becomes the caption.
        AtBoundary([&] { owner_->Edited(*item, caption); });
        return true;
    }

private:
    // The friendship lets TListView emit the model's protected begin and end notifications.
    friend class TListView;
    TListView* owner_;
};

// A view of the rows (the report's tree view or the other styles' list view) that tells its list
// view of paints, double clicks and caption edits.
template <class Base> class TListItemsView final : public Base {
public:
    explicit TListItemsView(TListView* Owner) : Base(Owner), owner_(Owner) {}

    bool Editing() const { return this->state() == QAbstractItemView::EditingState; }

protected:
    // When no editor would open now, the base view decides alone. Otherwise a false CanEdit, or a
    // missing item, refuses the edit.
    bool edit(const QModelIndex& Index, QAbstractItemView::EditTrigger Trigger, QEvent* Event) override
    {
        // The owner is asked only when an editor would really open now.
        if (Index.isValid() && EditorOpensNow(Editing(), this->model()->flags(Index), this->editTriggers(), Trigger)) {
            TListItem* item = owner_->ItemOfIndex(Index);
            bool allow = false;
            AtBoundary([&] { allow = item && owner_->CanEdit(*item); });
            if (!allow)
                return false;
        }
        return Base::edit(Index, Trigger, Event);
    }

    void paintEvent(QPaintEvent* Event) override
    {
        // PaintStage brackets the base paint: true before it, false after, both on the viewport.
        AtBoundary([&] { owner_->PaintStage(this->viewport(), true); });
        Base::paintEvent(Event);
        AtBoundary([&] { owner_->PaintStage(this->viewport(), false); });
    }

    void mouseDoubleClickEvent(QMouseEvent* Event) override
    {
        // The base runs first, so the current and selected rows already reflect the click when
        // DblClick fires.
        Base::mouseDoubleClickEvent(Event);
        AtBoundary([&] { owner_->DblClick(); });
    }

private:
    TListView* owner_;
};

// Every setter reports its whole row through this, even when the value did not change.
void TListItem::Changed()
{
    owner_->RowChanged(index_);
}

void TListItem::SetCaption(const QString& Value)
{
    caption_ = Value;
    Changed();
}

void TListItem::SetSubItems(const QStringList& Value)
{
    subItems_ = Value;
    Changed();
}

void TListItem::SetImageIndex(int Value)
{
    imageIndex_ = Value;
    Changed();
}

void TListItem::SetOverlayIndex(int Value)
{
    overlayIndex_ = Value;
    Changed();
}

void TListItem::SetCut(bool Value)
{
    cut_ = Value;
    Changed();
}

void TListItem::SetDropTarget(bool Value)
{
    dropTarget_ = Value;
    Changed();
}

bool TListItem::Selected() const
{
    // Both views share selection_, so the answer is the same in every style.
    return owner_->selection_->isSelected(owner_->model_->index(index_, 0));
}

void TListItem::SetSelected(bool Value)
{
    // A list of single selection keeps one selected item, as the user's clicks do.
    const auto command = !Value                ? QItemSelectionModel::Deselect
                         : owner_->multiSelect_ ? QItemSelectionModel::Select
                                                : QItemSelectionModel::ClearAndSelect;
    // Rows makes the command cover every column of the row.
    owner_->selection_->select(owner_->model_->index(index_, 0), command | QItemSelectionModel::Rows);
}

bool TListItem::Focused() const
{
    // Only the row is compared, not the column.
    return owner_->selection_->currentIndex().row() == index_;
}

// SetFocused(false) clears the focus only when this item has it.
void TListItem::SetFocused(bool Value)
{
    if (Value)
        owner_->SetItemFocused(this);
    else if (Focused())
        owner_->SetItemFocused(nullptr);
}

// The report view's selection model becomes selection_. An icon view made later adopts it, so the
// selection survives style changes.
TListView::TListView(QWidget* Parent) : QWidget(Parent)
{
    model_ = new TListViewModel(this);
    report_ = new TListItemsView<QTreeView>(this);
    report_->setModel(model_);
    selection_ = report_->selectionModel();

    report_->setRootIsDecorated(false);
    report_->setItemsExpandable(false);
    report_->setUniformRowHeights(true);
    report_->setAllColumnsShowFocus(true);
    report_->setSelectionBehavior(QAbstractItemView::SelectRows);

    stack_ = new QStackedLayout(this);
    stack_->setContentsMargins(0, 0, 0, 0);
    stack_->addWidget(report_);
    ConnectHeader();

    connect(selection_, &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& Selected, const QItemSelection& Deselected) {
                AtBoundary([&] {
                    // Deselected rows are reported before selected ones. A row counts as
                    // deselected only when its first cell is no longer selected.
                    for (int row : RowsOf(Deselected))
                        if (TListItem* item = Item(row); item && !item->Selected())
                            Fire(OnSelectItem, this, item, false);
                    for (int row : RowsOf(Selected))
                        if (TListItem* item = Item(row))
                            Fire(OnSelectItem, this, item, true);
                });
            });

    // These settings run after the report view exists. MakeIconView applies them again to the icon
    // view.
    ApplySelectionMode();
    ApplyEditTriggers();
    ApplyViewStyle();
}

void TListView::MakeIconView()
{
    icons_ = new TListItemsView<QListView>(this);
    icons_->setModel(model_);
    // setSelectionModel does not delete the model it replaces, so the icon view's own model is
    // deleted here by hand.
    QItemSelectionModel* own = icons_->selectionModel();
    icons_->setSelectionModel(selection_);
    delete own;
    icons_->setUniformItemSizes(true);
    icons_->setMovement(QListView::Static);
    icons_->setResizeMode(QListView::Adjust);
    if (iconsDelegate_)
        icons_->setItemDelegate(iconsDelegate_);
    ApplySelectionMode();
    ApplyEditTriggers();
    // Made after the rest of its window, the view would come last in the window's tab order.
    QWidget::setTabOrder(report_, icons_);
    // Hooks that ForEachView kept while there was no icon view run here once. The exchange empties
    // the list, so they never run again.
    for (const auto& hook : std::exchange(iconViewHooks_, {}))
        hook(*icons_);
    stack_->addWidget(icons_);
}

// A hook applies at once to every view that exists. For an icon view not made yet, it waits in
// iconViewHooks_ until MakeIconView runs.
void TListView::ForEachView(const std::function<void(QAbstractItemView& View)>& Hook)
{
    Hook(*report_);
    if (icons_)
        Hook(*icons_);
    else
        iconViewHooks_.push_back(Hook);
}

// The icon view is made when a list that needs one is first shown, before the base show.
void TListView::showEvent(QShowEvent* Event)
{
    if (IconViewWanted())
        ApplyViewStyle();
    QWidget::showEvent(Event);
}

TListView::~TListView()
{
    // The views and the model ask this view for texts: they go while it is still whole.
    delete report_;
    delete icons_;
    delete model_;
}

// A row added by AddRows has no item yet, and one is built on first use, even from this const
// method.
TListItem* TListView::Item(int Index) const
{
    if (Index < 0 || Index >= Count())
        return nullptr;
    std::unique_ptr<TListItem>& item = items_[std::size_t(Index)];
    if (!item) {
        // A row of AddRows gets its item now; making it changes nothing that can be seen.
        item.reset(new TListItem(const_cast<TListView*>(this)));
        item->index_ = Index;
    }
    return item.get();
}

// AddRows adds empty rows only. For example, with 3 rows, AddRows(2) inserts rows 3 and 4, and
// their items are made only when asked for.
void TListView::AddRows(int Count)
{
    if (Count <= 0)
        return;
    model_->beginInsertRows(QModelIndex(), this->Count(), this->Count() + Count - 1);
    items_.resize(items_.size() + std::size_t(Count));
    model_->endInsertRows();
}

TListItem* TListView::Insert(int Index)
{
    // The index is clamped: with 3 rows, Insert(-5) inserts at 0 and Insert(100) at 3.
    Index = std::clamp(Index, 0, Count());
    model_->beginInsertRows(QModelIndex(), Index, Index);
    items_.insert(items_.begin() + Index, std::unique_ptr<TListItem>(new TListItem(this)));
    // Renumbering happens before endInsertRows, so views that query the model then find the right
    // index_ on every item.
    Renumber(Index);
    model_->endInsertRows();
    return items_[std::size_t(Index)].get();
}

void TListView::Delete(int Index)
{
    // Item builds the item of a row that has none yet, so OnDeletion always gets an item.
    TListItem* item = Item(Index);
    if (!item)
        return;
    Fire(OnDeletion, this, item);
    // After OnDeletion, the row is taken from the item itself, so the item's current row is the
    // one removed.
    Index = item->index_;
    // The focus leaves the row first, for the row that takes its place (else the one before):
    // the views would move it themselves and, with single selection, select the row they move
    // it to, dropping the selection of another.
    if (item->Focused())
        SetItemFocused(Index + 1 < Count() ? Item(Index + 1) : Item(Index - 1));
    model_->beginRemoveRows(QModelIndex(), Index, Index);
    // The item is moved out of the vector but lives until the function ends, after endRemoveRows.
    const std::unique_ptr<TListItem> gone = std::move(items_[std::size_t(Index)]);
    items_.erase(items_.begin() + Index);
    Renumber(Index);
    model_->endRemoveRows();
}

// Only rows that have an item fire OnDeletion; AddRows rows never asked for fire nothing.
void TListView::Clear()
{
    for (const auto& item : items_)
        if (item)
            Fire(OnDeletion, this, item.get());
    model_->beginResetModel();
    items_.clear();
    model_->endResetModel();
}

// Empty slots are skipped, since Item sets the index when it builds their item.
void TListView::Renumber(int From)
{
    for (std::size_t i = std::size_t(From); i < items_.size(); ++i)
        if (items_[i])
            items_[i]->index_ = int(i);
}

// The change covers every column of the row; with 3 columns that is (Row,0) to (Row,2).
void TListView::RowChanged(int Row)
{
    Q_EMIT model_->dataChanged(model_->index(Row, 0), model_->index(Row, model_->columnCount({}) - 1));
}

TListItem* TListView::ItemOfIndex(const QModelIndex& Index) const
{
    return Index.isValid() && Index.model() == model_ ? Item(Index.row()) : nullptr;
}

// The first column takes over the spare column, so the model's count stays 1. For example, with no
// columns, before is 1 and nothing is inserted; a second column then grows the count from 1 to 2.
// The header is refreshed in both cases for the new caption.
int TListView::AddColumn(const TListColumn& Column)
{
    const int before = model_->columnCount({});
    const bool grows = ColumnCount() + 1 > before;
    if (grows)
        model_->beginInsertColumns(QModelIndex(), before, before);
    columns_.push_back(Column);
    if (grows)
        model_->endInsertColumns();
    const int index = ColumnCount() - 1;
    Q_EMIT model_->headerDataChanged(Qt::Horizontal, index, index);
    SetColumnWidth(index, Column.Width);
    return index;
}

// The spare column 0 stays, so only columns 1 to before-1 are removed. Its header is refreshed
// because its caption is gone.
void TListView::ClearColumns()
{
    const int before = model_->columnCount({});
    if (before > 1)
        model_->beginRemoveColumns(QModelIndex(), 1, before - 1);
    columns_.clear();
    if (before > 1)
        model_->endRemoveColumns();
    Q_EMIT model_->headerDataChanged(Qt::Horizontal, 0, 0);
}

int TListView::ColumnWidth(int Index) const
{
    // The width is the header's current section size.
    return Header()->sectionSize(Index);
}

void TListView::SetColumnWidth(int Index, int Width)
{
    // at() throws for a bad index before the header is touched.
    columns_.at(std::size_t(Index)).Width = Width;
    Header()->resizeSection(Index, Width);
}

// A width is kept between MinWidth and MaxWidth, and a MaxWidth below 1 means no maximum. For
// example, with 20 and 100, a drag to 150 gives 100. clamping_ stops the sectionResized that
// resizeSection emits from clamping again.
void TListView::ClampColumnWidth(int Column, int Width)
{
    if (clamping_ || Column < 0 || Column >= ColumnCount())
        return;
    TListColumn& column = columns_[std::size_t(Column)];
    int clamped = std::max(Width, column.MinWidth);
    if (column.MaxWidth >= 1)
        clamped = std::min(clamped, column.MaxWidth);
    column.Width = clamped;
    if (clamped != Width) {
        clamping_ = true;
        Header()->resizeSection(Column, clamped);
        clamping_ = false;
    }
}

// With a minimum section size of 0, each column's MinWidth is the only lower limit.
void TListView::ConnectHeader()
{
    QHeaderView* header = Header();
    header->setSectionsClickable(true);
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(0);
    connect(header, &QHeaderView::sectionClicked, this, [this](int Column) { AtBoundary([&] { ColumnClick(Column); }); });
    connect(header, &QHeaderView::sectionResized, this,
            [this](int Column, int, int Width) { ClampColumnWidth(Column, Width); });
}

void TListView::SetViewStyle(TViewStyle Value)
{
    viewStyle_ = Value;
    ApplyViewStyle();
}

// The report's icon size is always updated. The icon view is made only for a visible list, and
// without one any style shows the report. A view that had focus passes it to the view now shown.
void TListView::ApplyViewStyle()
{
    const bool hadFocus = stack_->currentWidget()->hasFocus();
    const auto iconSize = [](const TImageList* List, int Default) {
        return List ? QSize(List->Width(), List->Height()) : QSize(Default, Default);
    };
    report_->setIconSize(iconSize(smallImages_, 16));
    // A hidden list keeps showing its report view until it is shown or its view is asked for.
    if (IconViewWanted() && isVisible())
        MakeIconView();
    QAbstractItemView* view = report_;
    if (viewStyle_ != vsReport && icons_) {
        view = icons_;
        switch (viewStyle_) {
        case vsIcon:
            icons_->setViewMode(QListView::IconMode);
            icons_->setIconSize(iconSize(largeImages_, 32));
            break;
        case vsSmallIcon:
        case vsList:
            icons_->setViewMode(QListView::ListMode);
            icons_->setFlow(viewStyle_ == vsList ? QListView::TopToBottom : QListView::LeftToRight);
            icons_->setWrapping(true);
            icons_->setIconSize(iconSize(smallImages_, 16));
            break;
        case vsReport:
            break;
        }
        // Static movement is set again on every change of style.
        icons_->setMovement(QListView::Static);
    }
    stack_->setCurrentWidget(view);
    // The focus proxy sends focus given to the list to the view that is showing.
    setFocusProxy(view);
    if (hadFocus)
        view->setFocus();
}

void TListView::SetMultiSelect(bool Value)
{
    multiSelect_ = Value;
    ApplySelectionMode();
}

void TListView::ApplySelectionMode()
{
    const auto mode =
        multiSelect_ ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    report_->setSelectionMode(mode);
    if (icons_)
        icons_->setSelectionMode(mode);
}

void TListView::SetReadOnly(bool Value)
{
    readOnly_ = Value;
    ApplyEditTriggers();
}

void TListView::SetEditOnClick(bool Value)
{
    editOnClick_ = Value;
    ApplyEditTriggers();
}

// A read-only list gets no triggers. editOnClick adds a click on an already selected item to the
// edit key.
void TListView::ApplyEditTriggers()
{
    QAbstractItemView::EditTriggers triggers = QAbstractItemView::NoEditTriggers;
    if (!readOnly_)
        triggers = editOnClick_ ? QAbstractItemView::EditKeyPressed | QAbstractItemView::SelectedClicked
                                : QAbstractItemView::EditKeyPressed;
    report_->setEditTriggers(triggers);
    if (icons_)
        icons_->setEditTriggers(triggers);
}

void TListView::SetSmallImages(TImageList* Value)
{
    smallImages_ = Value;
    ApplyViewStyle();
}

void TListView::SetLargeImages(TImageList* Value)
{
    largeImages_ = Value;
    ApplyViewStyle();
}

// A range covers every column of its rows, so rows repeat across ranges; they are sorted and made
// unique. For example, rows 2-3 and 3-4 give 2, 3, 4.
std::vector<int> TListView::RowsOf(const QItemSelection& Selection) const
{
    std::vector<int> rows;
    for (const QItemSelectionRange& range : Selection)
        for (int row = range.top(); row <= range.bottom(); ++row)
            rows.push_back(row);
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

std::vector<TListItem*> TListView::SelectedItems() const
{
    std::vector<TListItem*> selected;
    for (int row : RowsOf(selection_->selection()))
        if (TListItem* item = Item(row))
            selected.push_back(item);
    return selected;
}

// This is the selected item with the lowest row, which is not necessarily the focused one.
TListItem* TListView::Selected() const
{
    const std::vector<TListItem*> selected = SelectedItems();
    return selected.empty() ? nullptr : selected.front();
}

int TListView::SelCount() const
{
    return int(SelectedItems().size());
}

void TListView::ClearSelection()
{
    selection_->clearSelection();
}

TListItem* TListView::ItemFocused() const
{
    return ItemOfIndex(selection_->currentIndex());
}

void TListView::SetItemFocused(TListItem* Item)
{
    selection_->setCurrentIndex(Item ? model_->index(Item->index_, 0) : QModelIndex(), QItemSelectionModel::NoUpdate);
}

// Every item is built first, including AddRows rows. A negative Compare puts the first item
// earlier, and the stable sort keeps the order of items that compare equal.
void TListView::CustomSort(const std::function<int(TListItem*, TListItem*)>& Compare)
{
    std::vector<TListItem*> rows;
    rows.reserve(items_.size());
    for (int i = 0; i < Count(); ++i)
        rows.push_back(Item(i));
    std::vector<int> order(rows.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return Compare(rows[std::size_t(a)], rows[std::size_t(b)]) < 0; });
    Reorder(order);
}

// Order[i] is the old row that becomes row i, and newRow is its inverse. For example, Order
// {2,0,1} gives newRow {1,2,0}. Persistent indexes are remapped, so the selection and the current
// item follow their items.
void TListView::Reorder(const std::vector<int>& Order)
{
    Q_EMIT model_->layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<std::unique_ptr<TListItem>> moved(items_.size());
    std::vector<int> newRow(items_.size());
    for (std::size_t i = 0; i < Order.size(); ++i) {
        moved[i] = std::move(items_[std::size_t(Order[i])]);
        newRow[std::size_t(Order[i])] = int(i);
    }
    items_ = std::move(moved);
    Renumber(0);
    const QModelIndexList from = model_->persistentIndexList();
    QModelIndexList to;
    to.reserve(from.size());
    for (const QModelIndex& index : from)
        to << model_->index(newRow[std::size_t(index.row())], index.column());
    model_->changePersistentIndexList(from, to);
    Q_EMIT model_->layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}

void TListView::AlphaSort()
{
    // OnCompare starts from 0. Without a handler, captions are compared in the locale's order.
    CustomSort([this](TListItem* Item1, TListItem* Item2) {
        int compare = 0;
        if (OnCompare)
            Fire(OnCompare, this, Item1, Item2, compare);
        else
            compare = QString::localeAwareCompare(Item1->Caption(), Item2->Caption());
        return compare;
    });
}

void TListView::EditCaption(TListItem* Item)
{
    if (!Item)
        return;
    const QModelIndex index = model_->index(Item->index_, 0);
    // View() may build the icon view first. The editor opens only if the view's edit allows it.
    View()->setCurrentIndex(index);
    View()->edit(index);
}

// Only the view of the current style is checked. A non-report style whose icon view does not exist
// yet is never editing.
bool TListView::IsEditing() const
{
    if (viewStyle_ == vsReport)
        return static_cast<const TListItemsView<QTreeView>*>(report_)->Editing();
    return icons_ && static_cast<const TListItemsView<QListView>*>(icons_)->Editing();
}

QRect TListView::ItemRect(TListItem* Item) const
{
    if (!Item)
        return {};
    QAbstractItemView* view = View();
    QRect rect = view->visualRect(model_->index(Item->index_, 0));
    // In the report style the rect reaches the viewport's right edge, so it covers the whole row.
    // Every rect is in the list's own coordinates.
    if (viewStyle_ == vsReport)
        rect.setRight(view->viewport()->width() - 1);
    return rect.translated(view->viewport()->mapTo(this, QPoint(0, 0)));
}

QRect TListView::ItemIconRect(TListItem* Item) const
{
    if (!Item)
        return {};
    QAbstractItemView* view = View();
    const QRect cell = view->visualRect(model_->index(Item->index_, 0));
    const QSize icon = view->iconSize();
    QRect rect;
    // In vsIcon the icon is centred across the top of the cell; for example, a 64-wide cell with a
    // 32-wide icon places it 16 in. In other styles it sits at the left, centred vertically.
    if (viewStyle_ == vsIcon)
        rect = QRect(cell.left() + (cell.width() - icon.width()) / 2, cell.top(), icon.width(), icon.height());
    else
        rect = QRect(cell.left(), cell.top() + (cell.height() - icon.height()) / 2, icon.width(), icon.height());
    return rect.translated(view->viewport()->mapTo(this, QPoint(0, 0)));
}

TListItem* TListView::ItemAt(const QPoint& Pos) const
{
    QAbstractItemView* view = View();
    // Pos is in the list's coordinates and is mapped into the viewport of the view showing.
    return ItemOfIndex(view->indexAt(view->viewport()->mapFrom(this, Pos)));
}

QAbstractItemView* TListView::View() const
{
    if (IconViewWanted()) {
        // The view of the style is asked for before the list is shown: it is made now.
        auto* self = const_cast<TListView*>(this);
        self->MakeIconView();
        self->ApplyViewStyle();
    }
    return static_cast<QAbstractItemView*>(stack_->currentWidget());
}

// The header belongs to the report view, which holds the column widths in every style.
QHeaderView* TListView::Header() const
{
    return report_->header();
}

// The signals are connected again because they belong to the new header. Each column's stored
// Width is then applied to it.
void TListView::SetHeader(QHeaderView* Header)
{
    report_->setHeader(Header);
    ConnectHeader();
    for (int column = 0; column < ColumnCount(); ++column)
        Header->resizeSection(column, columns_[std::size_t(column)].Width);
}

void TListView::SetItemDelegates(QAbstractItemDelegate* Report, QAbstractItemDelegate* Icons)
{
    report_->setItemDelegate(Report);
    // The icon view's delegate is kept until that view is made.
    iconsDelegate_ = Icons;
    if (icons_)
        icons_->setItemDelegate(Icons);
}

QString TListView::ItemText(TListItem& Item, int Column)
{
    if (Column == 0)
        return Item.Caption();
    // Column n reads SubItems[n-1], and a missing sub-item gives an empty string.
    return Item.SubItems().value(Column - 1);
}

int TListView::ItemImageIndex(TListItem& Item)
{
    return Item.ImageIndex();
}

void TListView::PaintStage(QWidget*, bool) {}

void TListView::ColumnClick(int Column)
{
    Fire(OnColumnClick, this, Column);
}

bool TListView::CanEdit(TListItem& Item)
{
    // Editing is allowed unless OnEditing sets allow to false.
    bool allow = true;
    Fire(OnEditing, this, &Item, allow);
    return allow;
}

void TListView::Edited(TListItem& Item, QString& S)
{
    // OnEdited can change S before it is stored as the caption.
    Fire(OnEdited, this, &Item, S);
    Item.SetCaption(S);
}

void TListView::DblClick()
{
    Fire(OnDblClick, this);
}
