// TSearchListView.
#include "app/bottom_tabs/search_list_view.h"

#include "app/bottom_tabs/search_results.h"

#include <QAbstractItemView>
#include <QPainter>

// HeadingImage is the picture drawn on the placeholder row that TSearchResults adds while a search
// runs.
TSearchListView::TSearchListView(const TImageList& AppImages, int HeadingImage, QWidget* Parent)
    : TPTListView(Parent), appImages_(AppImages), headingImage_(HeadingImage)
{
}

void TSearchListView::PaintStage(QWidget* Viewport, bool Begin)
{
    // The base class paints first. The overdraw happens only at the end stage and only in report
    // view.
    TPTListView::PaintStage(Viewport, Begin);
    if (Begin || ViewStyle() != vsReport)
        return;
    QPainter painter(Viewport);
    for (int i = 0; i < Count(); ++i) {
        TListItem* item = Item(i);
        if (item->ImageIndex() != SearchPlaceholderImage)
            continue;
        QRect row = View()->visualRect(View()->model()->index(i, 0));
        // Rows that are invalid or outside the viewport are skipped, so only visible placeholder
        // rows are redrawn.
        if (!row.isValid() || !row.intersects(Viewport->rect()))
            continue;
        // The row is drawn again across the whole width: its picture at 2,1, the caption after it.
        row.setLeft(0);
        row.setRight(Viewport->width());
        // The fill covers the other columns too, hiding anything drawn there for this row.
        painter.fillRect(row, palette().color(item->Selected() ? QPalette::Highlight : QPalette::Base));
        const QImage image = appImages_.GetImage(headingImage_);
        painter.drawImage(row.left() + 2, row.top() + 1, image);
        QFont bold = font();
        bold.setBold(true);
        painter.setFont(bold);
        painter.setPen(palette().color(item->Selected() ? QPalette::HighlightedText : QPalette::Text));
        // The bold caption starts 6 pixels after the picture, so the text can span every column.
        painter.drawText(row.adjusted(image.width() + 6, 0, 0, 0), Qt::AlignVCenter | Qt::TextSingleLine,
                         item->Caption());
    }
}
