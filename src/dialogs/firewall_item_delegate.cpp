// TFirewallItemDelegate.
#include "dialogs/firewall_item_delegate.h"

#include "dialogs/dialog_pictures.h"
#include "routines/desktop/bitmap_resources.h"

#include <QFontMetrics>
#include <QPainter>

namespace {

// Side in pixels of the firewall glyph; paint centres the glyph in the row with it and starts the
// text past it.
constexpr int PictureSize = 16;

const QImage& FirewallPicture()
{
    // A function-local static: the glyph is built on the first paint and then shared by every row.
    static const QImage picture = SmallGlyph(giFirewall);
    return picture;
}

} // namespace

void TFirewallItemDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    const bool selected = Option.state & QStyle::State_Selected;
    Painter->fillRect(Option.rect, Option.palette.brush(selected ? QPalette::Highlight : QPalette::Base));
    const QRect rect = Option.rect;
    // For a row 20 high the glyph's top is 2 pixels below the row's top: (20 - 16) / 2.
    Painter->drawImage(rect.left() + 2, rect.top() + (rect.height() - PictureSize) / 2, FirewallPicture());
    const QString text = Index.data(Qt::DisplayRole).toString();
    QFont font = Option.font;
    font.setBold(text.compare(QLatin1String("default"), Qt::CaseInsensitive) == 0);
    Painter->setFont(font);
    Painter->setPen(Option.palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
    // The text starts 22 pixels from the row's left edge: 2 before the glyph, 16 for it and 4
    // after it.
    Painter->drawText(rect.adjusted(2 + PictureSize + 4, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, text);
}

QSize TFirewallItemDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    // As high as "Wq" in the list's font, and 4 pixels more.
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    // The height is the larger of the font's height plus 4 and 18: a 13-pixel font gives max(17,
    // 18) = 18.
    size.setHeight(std::max(QFontMetrics(Option.font).height() + 4, PictureSize + 2));
    return size;
}
