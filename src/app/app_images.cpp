// The main window's pictures, drawn here at their size.
#include "app/app_images.h"

#include "app/command_images.h"
#include "app/picture_painter.h"
#include "app/picture_shapes.h"
#include "platform/graphics/image_list.h"
#include "routines/desktop/bitmap_resources.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// Makes a fully transparent premultiplied image; the fill is needed because QImage's constructor
// leaves the pixel data uninitialised.
QImage Blank(int Width, int Height)
{
    QImage image(Width, Height, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    return image;
}

QImage Glyph(int Index, int Size)
{
    QImage image;
    // When LoadGlyph succeeds, the picture is scaled to Size x Size with smooth filtering,
    // ignoring its aspect ratio, and converted to the same premultiplied format Blank makes; when
    // it fails, the result is BlankPicture(Size).
    return LoadGlyph(image, Index) ? image.scaled(Size, Size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                         .convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                   : BlankPicture(Size);
}

// A round badge of Colour with a white sign drawn by Sign.
template <class Draw> QImage Badge(int Size, QColor Colour, Draw Sign)
{
    // Sign runs after DrawBadge on the same painter, so the sign lands on top of the round badge.
    return Drawn(Size, [&](QPainter& p) {
        DrawBadge(p, Colour);
        Sign(p);
    });
}

// An arrow pointing right (Right) or left, for the commands sent and the replies received.
QImage LogArrow(int Size, bool Right, QColor Colour)
{
    return Drawn(Size, [&](QPainter& p) {
        // The points lie on a 16-unit square: a shaft from x 1.5 to 8 between y 6 and 10, and a
        // head from y 2.5 to 13.5 with its tip at x 14.5. For a left arrow, each x becomes 16 - x,
        // so the tip moves to 1.5 and the tail to 14.5.
        QPolygonF arrow{{1.5, 6}, {8, 6}, {8, 2.5}, {14.5, 8}, {8, 13.5}, {8, 10}, {1.5, 10}};
        if (!Right)
            for (QPointF& point : arrow)
                point.setX(16 - point.x());
        // The outline is the fill darkened: darker(140) scales brightness by 100/140, so a value
        // of 210 becomes 150.
        p.setPen(QPen(Colour.darker(140), 1));
        p.setBrush(Colour);
        p.drawPolygon(arrow);
    });
}

// The active pane's picture in grey, keeping its transparency.
QImage GreyPane(int Size)
{
    // The picture is converted to non-premultiplied ARGB32 first, so pixel() returns the true
    // colour; grey taken from premultiplied values would come out darker wherever alpha is below
    // 255. Each pixel's grey level replaces red, green and blue, and its alpha is kept.
    QImage image = Glyph(9, Size).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            const int grey = qGray(pixel);
            image.setPixel(x, y, qRgba(grey, grey, grey, qAlpha(pixel)));
        }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

// The pictures of the window's states and marks; null for the other indexes.
QImage StateImage(int Index, int Size)
{
    using namespace AppImage;
    // Connected, ActivePane and SitesRoot all equal 6, so this one case serves all three. Any
    // index not listed returns a null image, and AppImageAt then tries CommandImage.
    switch (Index) {
    case Document:
        return Drawn(Size, [](QPainter& p) { DrawPage(p, Qt::white); });
    case LogPlain:
        return Drawn(Size, [](QPainter& p) { DrawPage(p, QColor(255, 250, 220)); });
    case Connected:
        return Glyph(9, Size); // "My Sites", the connection and the active pane: the computer
    case Disconnected:
        return Drawn(Size, [](QPainter& p) { DrawPlug(p, false, QColor(130, 130, 130)); });
    case Site:
        return Glyph(7, Size);
    case InfoTab:
        return Glyph(10, Size);
    case LogError:
        // Two diagonals from 5.5 to 10.5 form a cross centred on 8, the middle of the 16-unit
        // square.
        return Badge(Size, QColor(200, 40, 40), [](QPainter& p) {
            p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
            p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        });
    case Placeholder:
        // Three dots 3.2 units apart, placed symmetrically about the centre (8, 8).
        return Badge(Size, QColor(70, 120, 200), [](QPainter& p) {
            for (double x : {4.8, 8.0, 11.2})
                p.drawPoint(QPointF(x, 8));
        });
    case LogCommand:
        return LogArrow(Size, true, QColor(60, 130, 210));
    case LogReply:
        return LogArrow(Size, false, QColor(60, 160, 80));
    case LogNotice:
        // A vertical stroke from y 4.5 to 8.5 with a dot below it at 11.5.
        return Badge(Size, QColor(230, 150, 30), [](QPainter& p) {
            p.drawLine(QPointF(8, 4.5), QPointF(8, 8.5));
            p.drawPoint(QPointF(8, 11.5));
        });
    case InactivePane:
        return GreyPane(Size);
    case EditTab:
        return Glyph(4, Size);
    default:
        return {};
    }
}

} // namespace

// For an index that both sources answer, the state picture wins. An index that neither source
// knows gets BlankPicture(Size).
QImage AppImageAt(int Index, int Size)
{
    if (QImage image = StateImage(Index, Size); !image.isNull())
        return image;
    if (QImage image = CommandImage(Index, Size); !image.isNull())
        return image;
    return BlankPicture(Size);
}

void FillAppImages(TImageList& List)
{
    List.SetWidth(16);
    List.SetHeight(16);
    // The list receives a callback rather than finished images. AppImageAt's default Size of 16
    // matches the width and height set above.
    List.AddPictures(AppImage::Count, [](int Index) { return AppImageAt(Index); });
}

void FillToolbarImages(TImageList& List)
{
    constexpr int size = 32;
    List.SetWidth(size);
    List.SetHeight(size);
    // Index 25 is LogNotice in the small list, but at 32 px it becomes TransferTypeImage(1, size).
    // Because size is constexpr, the lambda can use it without capturing.
    List.AddPictures(AppImage::Count, [](int Index) {
        return Index == AppImage::TypeBinary ? TransferTypeImage(1, size) : AppImageAt(Index, size);
    });
}

QCursor NewDragCursor()
{
    // The arrow's tip is at (0.5, 0.5), which matches the hotspot (0, 0) given to QCursor. The 16
    // px document picture drawn at (12, 14) ends at (28, 30), so it stays inside the 32 x 32
    // image.
    QImage image = Blank(32, 32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QPolygonF arrow{{0.5, 0.5}, {0.5, 15}, {4.5, 11}, {7.5, 17.5}, {9.5, 16.5}, {6.5, 10.5}, {12, 10.5}};
    p.setPen(Qt::black);
    p.setBrush(Qt::white);
    p.drawPolygon(arrow);
    p.drawImage(12, 14, AppImageAt(AppImage::Document));
    // The painter is ended before the image is turned into a pixmap, so all drawing is finished
    // first.
    p.end();
    return QCursor(QPixmap::fromImage(image), 0, 0);
}

QImage LogoImage()
{
    // The image is 180 x 120. The mast at x 90 runs from y 8 to 70, with a sail on each side, and
    // the hull spans y 72 to 84. The name is centred across the full width in the band from y 92
    // to 116.
    QImage image = Blank(180, 120);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // A sail over a hull, and the program's name under it.
    p.setPen(QPen(QColor(70, 90, 120), 2));
    p.drawLine(QPointF(90, 8), QPointF(90, 70));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(190, 205, 225));
    p.drawPolygon(QPolygonF{{92, 10}, {92, 66}, {132, 66}});
    p.setBrush(QColor(160, 180, 210));
    p.drawPolygon(QPolygonF{{88, 18}, {88, 66}, {58, 66}});
    p.setBrush(QColor(90, 110, 140));
    p.drawPolygon(QPolygonF{{50, 72}, {130, 72}, {118, 84}, {62, 84}});
    QFont font = p.font();
    font.setPixelSize(13);
    font.setBold(true);
    p.setFont(font);
    p.setPen(QColor(110, 125, 150));
    p.drawText(QRect(0, 92, 180, 24), Qt::AlignCenter, QStringLiteral("Tarnwick Halyard FTP"));
    return image;
}
