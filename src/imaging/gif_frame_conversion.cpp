// Turning pictures into a GIF frame: copies of frames, bitmaps of any depth (true colour reduced by
// the image's settings), icons, metafiles and other graphics, with their transparency.
#include "imaging/color_reduction.h"
#include "imaging/dib.h"
#include "imaging/gif_exception.h"
#include "imaging/gif_extensions.h"
#include "imaging/gif_frame.h"
#include "imaging/gif_image.h"
#include "platform/graphics/canvas.h"
#include "platform/graphics/icon.h"
#include "platform/graphics/metafile.h"
#include "platform/graphics/mul_div.h"
#include "platform/graphics/picture.h"

#include <array>
#include <cstring>

namespace {

// Progress is reported before rows 0, 32, 64 and so on, so a 100-row bitmap reports at 0, 32, 64
// and 96 percent of its height.
constexpr int ConversionProgressRows = 32;
const QString ConvertingText = QStringLiteral("Converting...");

// The most recently met colours of a true-colour picture and their indexes, newest searched first.
class RecentColors {
public:
    // Searches backwards from the newest entry over the count_ entries held, wrapping round the
    // ring: with newest_ at 1, i = 2 reads slot (1 - 2 + 8) % 8 = 7. Index is left untouched when
    // nothing matches.
    bool Find(TGIFColor color, uint8_t& index) const
    {
        for (int i = 0; i < count_; ++i) {
            const Entry& entry = entries_[size_t((newest_ - i + Size) % Size)];
            if (entry.color == color) {
                index = entry.index;
                return true;
            }
        }
        return false;
    }
    // Writes into the slot after the newest, overwriting the oldest once all eight are full.
    // Because newest_ starts at -1, the first Add lands in slot 0, and count_ stops growing at
    // Size.
    void Add(TGIFColor color, uint8_t index)
    {
        newest_ = (newest_ + 1) % Size;
        entries_[size_t(newest_)] = {color, index};
        count_ = std::min(count_ + 1, Size);
    }

private:
    static constexpr int Size = 8;
    struct Entry {
        TGIFColor color;
        uint8_t index;
    };
    std::array<Entry, Size> entries_{};
    int newest_ = -1;
    int count_ = 0;
};

// The picture drawn at 0, 0 on a 24-bit bitmap of its size filled with Background.
std::unique_ptr<TBitmap> DrawnOn(TGraphic& graphic, TColor background)
{
    auto bitmap = std::make_unique<TBitmap>();
    bitmap->SetPixelFormat(pf24bit);
    bitmap->SetSize(graphic.Width(), graphic.Height());
    // The fill comes first, so that whatever Draw leaves uncovered (the transparent parts of an
    // icon or metafile) keeps the background colour. AssignGraphic depends on this when it
    // compares a rendering on black with one on white.
    bitmap->Canvas().FillRectWith(QRect(0, 0, graphic.Width(), graphic.Height()), background);
    bitmap->Canvas().Draw(0, 0, graphic);
    return bitmap;
}

} // namespace

void TGIFSubImage::Assign(TPersistent* Source)
{
    // Returning here matters: Clear in the copy paths would otherwise wipe the frame before it is
    // read.
    if (Source == this)
        return;
    if (!Source) {
        Clear();
        return;
    }
    // Bitmaps are tested before the general graphic case, so they take the direct pixel
    // conversion. A picture recurses with its graphic; a null graphic clears the frame through the
    // branch above.
    if (auto* frame = dynamic_cast<TGIFSubImage*>(Source))
        AssignFrame(*frame);
    else if (auto* bitmap = dynamic_cast<TBitmap*>(Source))
        AssignBitmap(*bitmap);
    else if (auto* graphic = dynamic_cast<TGraphic*>(Source))
        AssignGraphic(*graphic);
    else if (auto* picture = dynamic_cast<TPicture*>(Source))
        Assign(picture->Graphic());
    else
        TPersistent::Assign(Source);
}

// A bitmap destination receives the rendered frame, which GetBitmap renders on demand. When there
// is no render, the destination is left as it was.
void TGIFSubImage::AssignTo(TPersistent* Dest)
{
    if (auto* bitmap = dynamic_cast<TBitmap*>(Dest)) {
        if (TBitmap* mine = GetBitmap())
            bitmap->Assign(*mine);
        return;
    }
    TGIFItem::AssignTo(Dest);
}

void TGIFSubImage::AssignFrame(TGIFSubImage& Source)
{
    Clear();
    if (!Source.Empty()) {
        // The destination's pixel buffer is sized from the source's DataSize before the
        // byte-for-byte copy.
        AllocatePixels(Source.DataSize(), 0);
        std::memcpy(data_.data(), Source.data_.data(), data_.size());
        descriptor_ = Source.descriptor_;
        colorMap_.Assign(Source.colorMap_);
    }
    // Extensions are copied through their file form, which also links the graphic control.
    if (Source.extensions_.Count() > 0) {
        // The round trip writes the source's extensions and reads them back into this frame's own
        // list.
        TMemoryStream stream;
        Source.extensions_.SaveToStream(stream);
        stream.SetPosition(0);
        extensions_.LoadFromStream(stream);
    } else if (Source.bitmap_) {
        bitmap_ = std::make_unique<TBitmap>();
        bitmap_->Assign(*Source.bitmap_);
    }
    // After the graphic control, whose flag alone would make a frame shown opaque transparent.
    transparent_ = Source.transparent_;
}

void TGIFSubImage::AssignBitmap(TBitmap& Source)
{
    Clear();
    if (Source.Empty())
        return;
    // Frame sizes are stored as 16 bits: 65535 still fits, while 65536 throws here rather than
    // wrapping to 0 in the casts below.
    if (Source.Width() > 0xFFFF || Source.Height() > 0xFFFF)
        throw GIFException(gifmsg::TooLarge);
    SetBounds(0, 0, uint16_t(Source.Width()), uint16_t(Source.Height()));

    // Paletted pictures keep their colours; others are reduced (or, without reduction, taken as
    // they are when they hold at most 256 colours).
    std::unique_ptr<TBitmap> bitmap;
    const TPixelFormat format = Source.PixelFormat();
    // Any format without a palette, for example pf24bit or pf32bit, is reduced.
    const bool reduced = !(format == pf1bit || format == pf4bit || format == pf8bit);
    if (!reduced) {
        bitmap = std::make_unique<TBitmap>();
        bitmap->Assign(Source);
    } else {
        // The reduction works on a copy, so Source itself is never handed to QuantizeBitmap. A
        // frame without an image falls back to the web palette, no dithering and 8 bits.
        TBitmap copy;
        copy.Assign(Source);
        TGIFImage* image = Image();
        bitmap = QuantizeBitmap(&copy, image ? image->ReductionMethod : uint8_t(crWebPalette),
                                image ? image->DitherMethod : uint8_t(dmNone), image ? image->PaletteBits : 8, {});
    }

    TGIFImage* image = Image();
    const auto progress = [&](TProgressStage stage, int percent) {
        if (image)
            image->Progress(this, stage, uint8_t(percent), false, {}, ConvertingText);
    };
    progress(psStarting, 0);
    try {
        if (!bitmap->Empty()) {
            // The reduction may return a paletted bitmap, which is then read in its own depth;
            // anything else is read as 24-bit.
            const TPixelFormat readFormat =
                bitmap->PixelFormat() == pf1bit || bitmap->PixelFormat() == pf4bit ||
                        bitmap->PixelFormat() == pf8bit
                    ? bitmap->PixelFormat()
                    : pf24bit;
            TDIBReader reader(bitmap.get(), readFormat);
            const int width = Width();
            const int height = Height();
            RecentColors recent;
            // The colour map is filled from the bitmap's colour table first, so the pixel indexes
            // copied below refer to it unchanged.
            if (readFormat != pf24bit)
                colorMap_.FillFromDIBColorTable(*bitmap);
            for (int y = 0; y < height; ++y) {
                if (y % ConversionProgressRows == 0)
                    progress(psRunning, win::MulDiv(y, 100, height));
                const uint8_t* row = reader.ScanLine(y);
                uint8_t* pixels = data_.data() + int64_t(y) * width;
                switch (readFormat) {
                case pf1bit:
                    for (int x = 0; x < width; ++x)
                        pixels[x] = (row[x >> 3] >> (7 - (x & 7))) & 1;
                    break;
                case pf4bit:
                    for (int x = 0; x < width; ++x)
                        pixels[x] = (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
                    break;
                case pf8bit:
                    std::memcpy(pixels, row, size_t(width));
                    break;
                default:
                    for (int x = 0; x < width; ++x) {
                        // A 24-bit row stores blue, green, red for each pixel; the colour is built
                        // in red, green, blue order.
                        const TGIFColor color{row[3 * x + 2], row[3 * x + 1], row[3 * x]};
                        uint8_t index = 0;
                        // The cache of recent colours spares a search of the colour map for runs
                        // of repeated colours. Only misses reach AddIfAbsent.
                        if (!recent.Find(color, index)) {
                            index = uint8_t(colorMap_.AddIfAbsent(color));
                            recent.Add(color, index);
                        }
                        pixels[x] = index;
                    }
                }
            }
            if (readFormat != pf24bit) {
                // The count of entries in use is the highest index plus one: a highest index of 5
                // gives 6 entries.
                const int used = *std::max_element(data_.begin(), data_.end()) + 1;
                // A reduction's colour table has 256 entries whatever its palette holds: the
                // entries past the last one in use go, so that a transparent colour still finds room.
                if (reduced && readFormat == pf8bit)
                    while (colorMap_.Count() > used)
                        colorMap_.Delete(colorMap_.Count() - 1);
                // Indexes past the end of a palette show black, as the bitmap draws them.
                while (colorMap_.Count() < used)
                    colorMap_.Add({0, 0, 0});
            }
            // The copy or the reduction stands for the rendered frame.
            bitmap_ = std::move(bitmap);
            // ApplyMask frees the bitmap just kept when it marks any pixel, so the next GetBitmap
            // renders the frame again with its transparency.
            if (Source.Transparent()) {
                std::unique_ptr<TBitmap> mask = Source.MaskBitmap();
                ApplyMask(*mask);
            }
        }
    } catch (...) {
        // Listeners see the end of the stage even on failure, with 0 percent, before the exception
        // travels on.
        progress(psEnding, 0);
        throw;
    }
    progress(psEnding, 100);
}

void TGIFSubImage::AssignGraphic(TGraphic& Source)
{
    Clear();
    if (Source.Empty())
        return;
    auto* icon = dynamic_cast<TIcon*>(&Source);
    auto* metafile = dynamic_cast<TMetafile*>(&Source);
    std::unique_ptr<TBitmap> bitmap;
    // Icons and metafiles are always drawn on black. Other graphics are assigned directly, and
    // drawn only when that assignment throws an Exception.
    if (icon || metafile) {
        bitmap = DrawnOn(Source, clBlack);
    } else {
        bitmap = std::make_unique<TBitmap>();
        try {
            bitmap->Assign(&Source);
        } catch (const Exception&) {
            bitmap = DrawnOn(Source, clBlack);
        }
    }
    // AssignBitmap clears the frame and converts the pixels; the masks below are applied to its
    // result.
    AssignBitmap(*bitmap);
    if (icon) {
        // Mask pixels that are not zero become transparent in ApplyMask.
        std::unique_ptr<TBitmap> mask = icon->MaskBitmap();
        ApplyMask(*mask);
    } else if (metafile) {
        // What the metafile leaves untouched is white on white and black on black: their
        // difference marks it.
        const std::unique_ptr<TBitmap> white = DrawnOn(Source, clWhite);
        // A pixel the metafile paints is the same in both renderings, so XOR gives 0 and only the
        // forced alpha remains, 0xFF000000. An untouched pixel gives 0xFFFFFF ^ 0x000000 =
        // 0xFFFFFF, which counts as transparent.
        QImage difference = white->ToImage().convertToFormat(QImage::Format_RGB32);
        const QImage onBlack = DrawnOn(Source, clBlack)->ToImage().convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < difference.height(); ++y) {
            auto* row = reinterpret_cast<QRgb*>(difference.scanLine(y));
            const auto* other = reinterpret_cast<const QRgb*>(onBlack.constScanLine(y));
            for (int x = 0; x < difference.width(); ++x)
                row[x] = (row[x] ^ other[x]) | 0xFF000000;
        }
        TBitmap mask;
        mask.AssignImage(difference);
        ApplyMask(mask);
    }
}

void TGIFSubImage::ApplyMask(TBitmap& Mask)
{
    TGIFColorMap& colors = ActiveColorMap();
    // Nothing happens when there is no colour map, when the map has no room for one more entry, or
    // when the frame is empty.
    if (colors.Count() == 0 || colors.Count() >= TGIFColorMap::MaxColors || Empty())
        return;
    // The transparent colour is a new black entry at the index Add reports for it.
    const int index = colors.Add({0, 0, 0});
    TDIBReader reader(&Mask, pf8bit);
    bool marked = false;
    // Only the overlap of frame and mask is examined. A smaller mask leaves the pixels beyond it
    // opaque.
    const int width = std::min(Width(), Mask.Width());
    for (int y = 0; y < std::min(Height(), Mask.Height()); ++y) {
        const uint8_t* row = reader.ScanLine(y);
        uint8_t* pixels = data_.data() + int64_t(y) * Width();
        for (int x = 0; x < width; ++x)
            if (row[x] != 0) {
                pixels[x] = uint8_t(index);
                marked = true;
            }
    }
    if (!marked) {
        // A mask that marks no pixel leaves the colour map as it was and adds no control
        // extension.
        colors.Delete(index);
        return;
    }
    auto control = std::make_unique<TGIFGraphicControlExtension>(this);
    control->SetTransparentColorIndex(uint8_t(index));
    control->SetTransparent(true);
    extensions_.Add(std::move(control));
    // Dropping the render forces GetBitmap to render again with the new transparent index.
    FreeBitmap();
}
