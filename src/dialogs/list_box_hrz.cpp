// TListBoxHrz.
#include "dialogs/list_box_hrz.h"

#include <QEvent>
#include <QFontMetrics>
#include <QScopedValueRollback>
#include <QScrollBar>

#include <algorithm>

TListBoxHrz::TListBoxHrz(TComponent* AOwner, QWidget* Parent) : QListWidget(Parent), TComponent(AOwner)
{
    setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // Hidden until the widest line passes the width (updateGeometries).
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    connect(model(), &QAbstractItemModel::rowsInserted, this,
            [this](const QModelIndex&, int First, int Last) { LinesInserted(First, Last); });
    connect(model(), &QAbstractItemModel::rowsRemoved, this,
            [this](const QModelIndex&, int First, int Last) { LinesRemoved(First, Last); });
    connect(model(), &QAbstractItemModel::modelReset, this, [this] {
        widths_.clear();
        SetCurrentWidth(0);
    });
    connect(model(), &QAbstractItemModel::dataChanged, this, [this] { MeasureAll(); });
    connect(model(), &QAbstractItemModel::layoutChanged, this, [this] { MeasureAll(); });
}

// The list's model empties itself when the base class goes: no longer ours to follow.
TListBoxHrz::~TListBoxHrz()
{
    disconnect(model(), nullptr, this, nullptr);
}

void TListBoxHrz::SetCurrentWidth(int Value)
{
    currentWidth_ = Value;
    updateGeometries();
}

int TListBoxHrz::LineWidth(int Row) const
{
    return fontMetrics().horizontalAdvance(item(Row)->text()) + LineExtra;
}

void TListBoxHrz::LinesInserted(int First, int Last)
{
    int widest = 0;
    for (int row = First; row <= Last; ++row) {
        const int width = LineWidth(row);
        widths_.insert(row, width);
        widest = qMax(widest, width);
    }
    if (widest > currentWidth_)
        SetCurrentWidth(widest + Margin);
}

void TListBoxHrz::LinesRemoved(int First, int Last)
{
    widths_.remove(First, Last - First + 1);
    Recompute();
}

void TListBoxHrz::MeasureAll()
{
    widths_.clear();
    for (int row = 0; row < count(); ++row)
        widths_.append(LineWidth(row));
    Recompute();
}

void TListBoxHrz::Recompute()
{
    const int widest = widths_.isEmpty() ? 0 : *std::max_element(widths_.begin(), widths_.end());
    SetCurrentWidth(widest + Margin);
}

void TListBoxHrz::updateGeometries()
{
    if (updatingGeometries_)
        return;
    const QScopedValueRollback<bool> guard(updatingGeometries_, true);
    // The list's own layout measures its lines otherwise (by the first line alone when they share
    // one size, by their text without the extra width). Left to it, the bar would be hidden by
    // that measure and shown again by the extent on every layout, and each show or hide resizes
    // the viewport, which lays the list out again: a loop that never ends and starves the event
    // loop. So the extent alone decides whether the bar shows. The layout may still bring or take
    // the vertical bar, which changes the width the extent is held against: a second pass then
    // settles the bar, whose own height cannot undo that.
    for (int pass = 0; pass < 2; ++pass) {
        const Qt::ScrollBarPolicy policy =
            currentWidth_ > viewport()->width() ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
        if (pass > 0 && policy == horizontalScrollBarPolicy())
            break;
        if (policy != horizontalScrollBarPolicy())
            setHorizontalScrollBarPolicy(policy);
        QListWidget::updateGeometries();
    }
    QScrollBar* bar = horizontalScrollBar();
    bar->setRange(0, qMax(0, currentWidth_ - viewport()->width()));
    bar->setPageStep(viewport()->width());
}

void TListBoxHrz::changeEvent(QEvent* E)
{
    QListWidget::changeEvent(E);
    if (E->type() == QEvent::FontChange)
        MeasureAll();
}
