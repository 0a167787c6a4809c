// ItemImageIcon over an icon engine that reads the image list.
#include "platform/widgets/item_image_icon.h"

#include "platform/graphics/image_list.h"

#include <QApplication>
#include <QIconEngine>
#include <QPainter>
#include <QStyle>
#include <QStyleOption>

namespace {

// The engine keeps only a reference to the list and its index, and it reads the image again on
// every pixmap call.
class TItemImageIconEngine : public QIconEngine {
public:
    TItemImageIconEngine(const TImageList& List, int Index) : list_(List), index_(Index) {}

    // The icon is never enlarged. The list's size is kept when it fits, otherwise it is scaled
    // down keeping its ratio; for example a 32x32 list asked for 16x24 gives 16x16.
    QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override
    {
        const QSize own(list_.Width(), list_.Height());
        return own.width() <= Size.width() && own.height() <= Size.height()
                   ? own
                   : own.scaled(Size, Qt::KeepAspectRatio);
    }

    QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override
    {
        // An image the list cannot give comes back null and is returned unscaled.
        QPixmap pixmap = QPixmap::fromImage(list_.GetImage(index_));
        if (pixmap.isNull())
            return pixmap;
        const QSize size = actualSize(Size, Mode, State);
        if (pixmap.size() != size)
            pixmap = pixmap.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Modes other than Normal are made by the style from the already scaled pixmap.
        if (Mode != QIcon::Normal) {
            QStyleOption option;
            option.palette = QGuiApplication::palette();
            pixmap = QApplication::style()->generatedIconPixmap(Mode, pixmap, &option);
        }
        return pixmap;
    }

    void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override
    {
        // The pixmap is centred in Rect. For example, 16x16 in a 20x30 rect at the origin is drawn
        // at (2,7).
        const QPixmap image = pixmap(Rect.size(), Mode, State);
        const QSize size = image.size();
        Painter->drawPixmap(QRect(Rect.x() + (Rect.width() - size.width()) / 2,
                                  Rect.y() + (Rect.height() - size.height()) / 2, size.width(), size.height()),
                            image);
    }

    // The clone shares the same list reference.
    QIconEngine* clone() const override { return new TItemImageIconEngine(list_, index_); }
    // The icon is null while Index lies outside the list, for example after the list shrank.
    bool isNull() override { return index_ < 0 || index_ >= list_.Count(); }

private:
    const TImageList& list_;
    int index_;
};

} // namespace

QIcon ItemImageIcon(const TImageList& List, int Index)
{
    return QIcon(new TItemImageIconEngine(List, Index));
}
