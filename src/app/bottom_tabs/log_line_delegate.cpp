// TLogLineDelegate.
#include "app/bottom_tabs/log_line_delegate.h"

#include "app/app_images.h"
#include "platform/graphics/image_list.h"

#include <QPainter>

// An empty line gives 0, which reaches default and is drawn as plain.
int LogLineImage(const QString& Line)
{
    switch (Line.isEmpty() ? 0 : Line.front().unicode()) {
    case '!':
        return AppImage::LogNotice;
    case '*':
        return AppImage::LogError;
    case '<':
        return AppImage::LogReply;
    case '>':
        return AppImage::LogCommand;
    default:
        return AppImage::LogPlain;
    }
}

QString LogLineText(const QString& Line)
{
    // Only plain lines keep their first character. For example, "<220 Ready" is drawn as "220
    // Ready", while "abc" stays whole.
    return LogLineImage(Line) == AppImage::LogPlain ? Line : Line.mid(1);
}

TLogLineDelegate::TLogLineDelegate(TImageList& Images, QObject* Parent) : QStyledItemDelegate(Parent), images_(Images)
{
}

void TLogLineDelegate::paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    // Instead of calling the base class paint, the whole cell is drawn here.
    const QString line = Index.data(Qt::DisplayRole).toString();
    const bool selected = Option.state & QStyle::State_Selected;
    const QPalette& colours = Option.palette;
    // save and restore keep the pen changes below from leaking into later painting.
    Painter->save();
    Painter->fillRect(Option.rect, colours.color(selected ? QPalette::Highlight : QPalette::Base));
    const QImage image = images_.GetImage(LogLineImage(line));
    // The picture is centred vertically. For example, a 20-pixel row with a 16-pixel picture puts
    // it at top + 2.
    Painter->drawImage(Option.rect.left() + 2, Option.rect.top() + (Option.rect.height() - image.height()) / 2, image);
    Painter->setPen(colours.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QRect textRect = Option.rect.adjusted(image.width() + 4, 0, 0, 0);
    Painter->drawText(textRect, Qt::AlignVCenter | Qt::TextSingleLine, LogLineText(line));
    Painter->restore();
}

QSize TLogLineDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const
{
    // The item height: the text height of "Wy" + 4.
    const QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    // The extra 20 pixels of width leave room for the picture drawn before the text.
    return QSize(size.width() + 20, Option.fontMetrics.boundingRect(QStringLiteral("Wy")).height() + 4);
}
