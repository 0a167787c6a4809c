// TImageList over a shared image store.
#include "platform/graphics/image_list.h"

#include "platform/graphics/canvas.h"

#include <QList>
#include <QPainter>
#include <array>
#include <vector>

// The image store a handle points to; lists with ShareImages set may point at the same one.
struct win::IMAGELIST {
    int Width;
    int Height;
    QList<QImage> Images; // ARGB32, premultiplied, each Width by Height; null until drawn
    // Maps each overlay slot to an image index; -1 means the slot is unset.
    std::array<int, 15> Overlays;
    // Draws the images added by AddPictures, each with its number among them, from First on.
    struct TPictures {
        int First;
        int Count;
        std::function<QImage(int Index)> Draw;
    };
    // Ranges of Images that are drawn on demand. Each AddPictures appends past the end, so no two
    // ranges overlap.
    std::vector<TPictures> Pictures;

    // Image Index, drawn now when it is a picture not drawn before.
    const QImage& At(int Index);
};

namespace {

// Matches the size of IMAGELIST::Overlays.
constexpr int OverlayCount = 15;

win::HIMAGELIST NewImages(int Width, int Height)
{
    auto* images = new win::IMAGELIST{Width, Height, {}, {}, {}};
    // Every overlay slot starts unset.
    images->Overlays.fill(-1);
    return images;
}

// Image drawn centred into a transparent picture of the list's size, scaled down when larger.
QImage Fitted(const QImage& Image, int Width, int Height)
{
    // An image already the list's size is returned after conversion only. A larger one is scaled
    // keeping its aspect and centred: 32x16 into 16x16 becomes 16x8 drawn at (0,4). A smaller one
    // is centred unscaled: 8x8 lands at (4,4).
    QImage source = Image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (source.size() == QSize(Width, Height))
        return source;
    QImage fitted(Width, Height, QImage::Format_ARGB32_Premultiplied);
    fitted.fill(Qt::transparent);
    if (source.width() > Width || source.height() > Height)
        source = source.scaled(Width, Height, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    QPainter painter(&fitted);
    painter.drawImage((Width - source.width()) / 2, (Height - source.height()) / 2, source);
    return fitted;
}

// A copy of its own: an image a QPainter has drawn on keeps that painter's engine, with buffers
// several times the size of a small picture, for as long as its pixels live.
QImage Stored(const QImage& Image, int Width, int Height)
{
    return Fitted(Image, Width, Height).copy();
}

} // namespace

const QImage& win::IMAGELIST::At(int Index)
{
    // A null entry is a picture not drawn yet. If no range covers Index, it stays null.
    if (Images[Index].isNull()) {
        for (const TPictures& pictures : Pictures) {
            if (Index >= pictures.First && Index < pictures.First + pictures.Count) {
                // The drawing may add to this list: nothing of it is held across the call.
                const auto draw = pictures.Draw;
                const int first = pictures.First;
                // Draw counts from its own range: with First 10, Index 12 calls draw(2).
                const QImage drawn = Stored(draw(Index - first), Width, Height);
                Images[Index] = drawn;
                break;
            }
        }
    }
    return Images[Index];
}

TImageList::TImageList(TComponent* AOwner) : TComponent(AOwner) {}

TImageList::TImageList(int AWidth, int AHeight, TComponent* AOwner)
    : TComponent(AOwner), width_(AWidth), height_(AHeight)
{
}

TImageList::~TImageList()
{
    FreeHandle();
}

void TImageList::FreeHandle()
{
    // Shared images belong to whoever made the handle, so only the pointer is dropped.
    if (!ShareImages)
        delete handle_;
    handle_ = nullptr;
}

void TImageList::SetWidth(int Value)
{
    if (Value == width_)
        return;
    // The next Handle() call makes a new, empty store at the new size.
    FreeHandle();
    width_ = Value;
}

void TImageList::SetHeight(int Value)
{
    if (Value == height_)
        return;
    FreeHandle();
    height_ = Value;
}

win::HIMAGELIST TImageList::Handle() const
{
    // Made lazily. handle_ is mutable so const callers can create it.
    if (!handle_)
        handle_ = NewImages(width_, height_);
    return handle_;
}

void TImageList::SetHandle(win::HIMAGELIST Value)
{
    // Without this check, FreeHandle would delete Value itself when the images are not shared.
    if (Value == handle_)
        return;
    FreeHandle();
    handle_ = Value;
    if (handle_) {
        width_ = handle_->Width;
        height_ = handle_->Height;
    }
}

int TImageList::Count() const
{
    // With no handle the count is zero, and no handle is made.
    return handle_ ? int(handle_->Images.size()) : 0;
}

int TImageList::Add(const QImage& Image)
{
    win::HIMAGELIST images = Handle();
    images->Images.append(Stored(Image, width_, height_));
    return int(images->Images.size()) - 1;
}

void TImageList::AddPictures(int Count, std::function<QImage(int Index)> Picture)
{
    win::HIMAGELIST images = Handle();
    // Reserves null slots for the range. With 3 images, AddPictures(5) records First 3 and Count 5
    // and grows Images to 8.
    images->Pictures.push_back({int(images->Images.size()), Count, std::move(Picture)});
    images->Images.resize(images->Images.size() + Count);
}

QImage TImageList::GetImage(int Index) const
{
    if (Index < 0 || Index >= Count())
        return {};
    return handle_->At(Index);
}

bool TImageList::Overlay(int ImageIndex, int Overlay)
{
    // Count() is 0 without a handle, so past this check handle_ is non-null. Several slots may
    // name the same image.
    if (ImageIndex < 0 || ImageIndex >= Count() || Overlay < 0 || Overlay >= OverlayCount)
        return false;
    handle_->Overlays[std::size_t(Overlay)] = ImageIndex;
    return true;
}

int TImageList::OverlayImage(int Overlay) const
{
    if (!handle_ || Overlay < 0 || Overlay >= OverlayCount)
        return -1;
    return handle_->Overlays[std::size_t(Overlay)];
}

QImage TImageList::Composed(int Index, int Overlay, bool Enabled) const
{
    // GetImage returns a copy, so painting on it leaves the stored image unchanged.
    QImage image = GetImage(Index);
    QPainter painter(&image);
    const int overlay = OverlayImage(Overlay);
    // The overlay is drawn full-size at the top-left corner, over the base image.
    if (overlay >= 0)
        painter.drawImage(0, 0, handle_->At(overlay));
    if (DrawingStyle == dsSelected || DrawingStyle == dsFocus) {
        const TColor blend = BlendColor == clNone || BlendColor == clDefault ? clHighlight : BlendColor;
        // SourceAtop tints only the covered pixels, so transparent areas stay transparent.
        // dsSelected uses 50% opacity and dsFocus 25%.
        painter.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        painter.setOpacity(DrawingStyle == dsSelected ? 0.5 : 0.25);
        painter.fillRect(image.rect(), ColorToQColor(blend));
    }
    // The painter must end before scanLine writes to the pixels directly.
    painter.end();
    if (!Enabled) {
        for (int y = 0; y < image.height(); ++y) {
            // The pixels are 32-bit premultiplied ARGB. An opaque white pixel becomes grey 127 at
            // alpha 127.
            auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
            for (int x = 0; x < image.width(); ++x) {
                // Premultiplied: halving the alpha halves the grey too.
                const int grey = qGray(line[x]) / 2;
                line[x] = qRgba(grey, grey, grey, qAlpha(line[x]) / 2);
            }
        }
    }
    return image;
}

void TImageList::Draw(TCanvas& Canvas, int X, int Y, int Index, bool Enabled) const
{
    // Overlay -1 is out of range, so OverlayImage returns -1 and no overlay is drawn.
    DrawOverlay(Canvas, X, Y, Index, -1, Enabled);
}

void TImageList::DrawOverlay(TCanvas& Canvas, int X, int Y, int ImageIndex, int Overlay, bool Enabled) const
{
    if (ImageIndex < 0 || ImageIndex >= Count())
        return;
    const QRect target(X, Y, width_, height_);
    // Only dsNormal with a set BkColor fills the background. Other styles draw over whatever is
    // already on the canvas.
    if (DrawingStyle == dsNormal && BkColor != clNone)
        Canvas.FillRectWith(target, BkColor);
    const QImage image = Composed(ImageIndex, Overlay, Enabled);
    Canvas.DrawImage(target, image, image.rect());
}

namespace {

struct TDragImage {
    QImage Image;
    QPoint HotSpot;
};

TDragImage& CurrentDragImage()
{
    // One drag image for the whole process, shared by ImageList_BeginDrag, ImageList_EndDrag and
    // ImageListDragImage.
    static TDragImage image;
    return image;
}

} // namespace

bool win::ImageList_BeginDrag(HIMAGELIST himlTrack, int iTrack, int dxHotspot, int dyHotspot)
{
    if (!himlTrack || iTrack < 0 || iTrack >= himlTrack->Images.size())
        return false;
    // At draws a lazy picture if needed. The stored QImage stays valid after the list changes.
    CurrentDragImage() = {himlTrack->At(iTrack), QPoint(dxHotspot, dyHotspot)};
    return true;
}

void win::ImageList_EndDrag()
{
    // Resets to a null image with hot spot (0,0).
    CurrentDragImage() = {};
}

QImage win::ImageListDragImage(QPoint& HotSpot)
{
    HotSpot = CurrentDragImage().HotSpot;
    return CurrentDragImage().Image;
}
