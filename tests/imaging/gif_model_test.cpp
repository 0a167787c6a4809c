// The GIF file model: signature and header, frames and their bounds, colour maps, extensions and
// their registries, versions, warnings and the size cap.
#include "gif_test_support.h"
#include "imaging/gif_app_extensions.h"
#include "imaging/gif_extensions.h"
#include "imaging/gif_image.h"
#include "imaging/gif_lzw_encoder.h"
#include "platform/graphics/canvas.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QImage>

namespace {

// A 4 × 2 screen with a two-colour global map.
QByteArray Screen(const char* signature = "GIF89a")
{
    // A six-byte signature, then the screen: width 4 and height 2 little-endian, flags 0x80 for a
    // global map of two entries, then black and white; the width's low byte sits at index 6, where
    // a later test patches it.
    return QByteArray(signature) + Bytes({4, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255});
}

// An image descriptor (no local map) and LZW data of Width × Height pixels of colour 1.
QByteArray ImageBlock(int width, int height, int flags = 0)
{
    // Every pixel uses colour 1, encoded at 1 bit with two colours.
    const std::vector<uint8_t> pixels(size_t(width * height), 1);
    TMemoryStream stream;
    TLZWEncoder().Encode(stream, 1, 2, pixels.data(), false, height, width);
    // The descriptor places the frame at 0, 0 with little-endian width and height; Flags 0 means
    // no local map and no interlacing.
    return Bytes({0x2C, 0, 0, 0, 0, width & 0xFF, width >> 8, height & 0xFF, height >> 8, flags}) +
           ContentOf(stream);
}

// An image descriptor of any size whose data holds one pixel.
QByteArray OnePixelImage(int width, int height)
{
    // The data is always the one-pixel stream from the coding tests, so huge declared sizes cost
    // nothing to build.
    return Bytes(
        {0x2C, 0, 0, 0, 0, width & 0xFF, width >> 8, height & 0xFF, height >> 8, 0, 2, 2, 0x44, 1, 0});
}

const QByteArray Trailer = Bytes({0x3B});

// Returns the message of a GIFException, or an empty string when the action throws none; other
// exceptions pass through.
QString GIFFailureOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const GIFException& e) {
        return e.Message;
    }
    return {};
}

QString LoadFailure(const QByteArray& data)
{
    TGIFImage image;
    return GIFFailureOf([&] { LoadImage(image, data); });
}

TEST(GIFModel, SignatureMayFollowFourBytesOfAnything)
{
    struct Case {
        QByteArray data;
        QString failure;
    };
    const QByteArray rest = ImageBlock(1, 1) + Trailer;
    // The signature is found at the start or after exactly four bytes, so five or two leading
    // bytes fail; "gif12x" is accepted, and three bytes run out before any signature can be
    // compared.
    const Case cases[] = {
        {Screen() + rest, {}},
        {"abcd" + Screen() + rest, {}},
        {"abcde" + Screen() + rest, gifmsg::BadSignature},
        {"ab" + Screen() + rest, gifmsg::BadSignature},
        {Screen("gif12x") + rest, {}},
        {"PNG", gifmsg::PrematureEOF},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LoadFailure(c.data), c.failure) << c.data.left(8).toStdString();
}

TEST(GIFModel, FailedLoadLeavesTheStreamWhereItWas)
{
    // The load starts at position 2 and fails; the stream goes back to 2 rather than staying where
    // reading stopped.
    auto stream = StreamOf("xxNOT A GIF FILE");
    stream->SetPosition(2);
    TGIFImage image;
    EXPECT_THROW(image.LoadFromStream(*stream), GIFException);
    EXPECT_EQ(stream->Position(), 2);
}

TEST(GIFModel, VersionAndHeaderFlagsAreChosenWhenWriting)
{
    TGIFImage image;
    // An image without frames has no version to write and fails.
    EXPECT_EQ(GIFFailureOf([&] { SaveImage(image); }), gifmsg::UnsupportedVersion);

    TGIFSubImage* frame = AddFrame(image, 2, 1, {0, 1});
    FillColorMap(frame->ColorMap(), 2);
    QByteArray written = SaveImage(image);
    EXPECT_EQ(written.left(6), "GIF87a");
    // One frame with its own map and nothing else is written as 87a; index 10 is the screen's
    // packed flags byte, with the global-map bit 0x80 clear.
    EXPECT_EQ(uint8_t(written[10]), 0x77);

    frame->Extensions().Add(std::make_unique<TGIFCommentExtension>(frame));
    FillColorMap(image.Header().ColorMap(), 5);
    image.Header().ColorMap().SetSorted(true);
    written = SaveImage(image);
    EXPECT_EQ(written.left(6), "GIF89a");
    // A comment extension needs 89a; the flags now show the global map (0x80), the sorted mark
    // (0x08) and a size field of 2, that is 2 to the power 3 = 8 entries, and since the map starts
    // at 13, its five colours end at 13 + 15.
    EXPECT_EQ(uint8_t(written[10]), 0x80 | 0x20 | 0x08 | 0x02);
    // Five colours are padded with black to eight.
    EXPECT_EQ(written.mid(13 + 15, 9), QByteArray(9, '\0'));
}

// Zero bytes between blocks are skipped. A stray byte after an extension of any kind is passed
// over with a warning: the extensions stay with the frame that follows, which is drawn.
TEST(GIFModel, ZeroAndStrayBytesBetweenBlocksAreSkipped)
{
    // One sample of each extension kind the reader tells apart, each complete with its 0
    // terminator.
    const struct {
        const char* kind;
        QByteArray extension;
    } extensions[] = {
        {"graphic control", Bytes({0x21, 0xF9, 4, 0, 10, 0, 0, 0})},
        {"comment", Bytes({0x21, 0xFE, 2, 'h', 'i', 0})},
        {"plain text", Bytes({0x21, 0x01, 12, 0, 0, 0, 0, 4, 0, 2, 0, 1, 1, 1, 0, 1, 'x', 0})},
        {"loop", Bytes({0x21, 0xFF, 11, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E', '2', '.', '0', 3, 1, 0, 0, 0})},
        {"unknown", Bytes({0x21, 0x77, 1, 9, 0})},
    };
    for (const auto& e : extensions) {
        // The strays are a 0 byte, one non-zero byte and three bytes.
        for (const QByteArray& stray : {QByteArray(1, '\0'), QByteArray(1, '\x55'), QByteArray("\x80\x01\x7f")}) {
            SCOPED_TRACE(testing::Message() << e.kind << " then " << stray.toHex().constData());
            TGIFImage image;
            WarningLog log(image);
            // The zero bytes after the screen and after the frame pass without a warning; only the
            // stray after the extension gives one, even when it is itself a 0 byte.
            LoadImage(image, Screen() + Bytes({0, 0}) + e.extension + stray + ImageBlock(2, 2) + Bytes({0}) + Trailer);
            ASSERT_EQ(image.Images().Count(), 1);
            TGIFSubImage& frame = *image.Images().Items(0);
            EXPECT_EQ(frame.Extensions().Count(), 1);
            EXPECT_EQ(frame.Pixel(1, 1), 1);
            EXPECT_EQ(log.Messages, QStringList{gifmsg::BadExtensionIntroducer});
            QImage target(4, 2, QImage::Format_RGB32);
            target.fill(Qt::red);
            TCanvas canvas(&target);
            image.Draw(canvas, target.rect());
            // Colour 1 of the global map is white, so the white pixel proves the frame was drawn
            // over the red fill.
            EXPECT_EQ(target.pixel(1, 1), qRgb(255, 255, 255));
        }
    }
    TGIFImage image;
    // An extra 0 after the graphic control extension's own terminator is skipped silently, and the
    // delay of 10 still reaches the frame.
    LoadImage(image, Screen() + Bytes({0x21, 0xF9, 4, 0, 10, 0, 0, 0, 0}) + ImageBlock(2, 2) + Trailer);
    ASSERT_EQ(image.Images().Count(), 1);
    ASSERT_NE(image.Images().Items(0)->GraphicControlExtension(), nullptr);
    EXPECT_EQ(image.Images().Items(0)->GraphicControlExtension()->Delay(), 10);
}

TEST(GIFModel, UnknownBlocksAndTrailersAreWarnedAbout)
{
    TGIFImage image;
    WarningLog log(image);
    // 0x55 where the trailer should be warns twice, for the unknown block and for the missing
    // trailer, yet the frame read before it stays.
    LoadImage(image, Screen() + ImageBlock(1, 1) + Bytes({0x55}));
    EXPECT_EQ(image.Images().Count(), 1);
    EXPECT_EQ(log.Messages, (QStringList{gifmsg::UnknownBlockType, gifmsg::BadTrailer}));
}

// A zero width or height takes the screen's, which may itself be 0; frames larger than the
// screen stay as they are.
TEST(GIFModel, FrameSizesOfZeroTakeTheScreenSize)
{
    for (int screenWidth : {0, 4}) {
        QByteArray screen = Screen();
        // Patches the low byte of the screen width.
        screen[6] = char(screenWidth);
        TGIFImage image;
        WarningLog log(image);
        // The first frame declares width 0, the second is 9 × 9, larger than either screen here.
        LoadImage(image, screen + ImageBlock(0, 2) + ImageBlock(9, 9) + Trailer);
        ASSERT_EQ(image.Images().Count(), 2);
        EXPECT_EQ(image.Images().Items(0)->Width(), screenWidth);
        // With a screen of width 0 the first frame is 0 wide and so empty.
        EXPECT_EQ(image.Images().Items(0)->Empty(), screenWidth == 0);
        EXPECT_EQ(image.Images().Items(1)->Width(), 9);
        EXPECT_EQ(log.Messages.first(), gifmsg::ExceedsScreen);
    }
}

TEST(GIFModel, FramePixelsAreCappedWithAClearFailure)
{
    // OnePixelImage keeps the data tiny, so only the declared sizes reach the cap, here through
    // one frame and below through three.
    EXPECT_EQ(LoadFailure(Screen() + OnePixelImage(0xFFFF, 0xFFFF) + Trailer), gifmsg::TooLarge);
    QByteArray many = Screen();
    for (int i = 0; i < 3; ++i)
        many += OnePixelImage(10000, 10000);
    EXPECT_EQ(LoadFailure(many + Trailer), gifmsg::TooLarge);
}

TEST(GIFModel, FrameBoundsWidenTheScreen)
{
    struct Case {
        int screenWidth, screenHeight;
        QStringList warnings;
    };
    // The frame at 3, 2 of 5 × 6 reaches column 8 and row 8, so each screen side grows to at least
    // 8; a 0 × 0 screen grows without a warning, while each nonzero side that is too small warns
    // once before ExceedsScreen.
    const Case cases[] = {
        {0, 0, {}},
        {4, 20, {gifmsg::WidthTooSmall, gifmsg::ExceedsScreen}},
        {4, 4, {gifmsg::WidthTooSmall, gifmsg::HeightTooSmall, gifmsg::ExceedsScreen}},
        {20, 20, {}},
    };
    for (const Case& c : cases) {
        TGIFImage image;
        WarningLog log(image);
        image.Header().SetWidth(uint16_t(c.screenWidth));
        image.Header().SetHeight(uint16_t(c.screenHeight));
        TGIFSubImage frame(&image);
        frame.SetBounds(3, 2, 5, 6);
        EXPECT_EQ(image.Header().Width(), std::max(c.screenWidth, 8));
        EXPECT_EQ(image.Header().Height(), std::max(c.screenHeight, 8));
        EXPECT_EQ(log.Messages, c.warnings);
        // 5 × 6 = 30 bytes, one per pixel, whatever the screen did.
        EXPECT_EQ(frame.DataSize(), 30);
    }
}

TEST(GIFModel, PixelAccessChecksItsCoordinates)
{
    TGIFImage image;
    TGIFSubImage frame(&image);
    // A frame with no bounds has no pixels, so even 0, 0 is refused.
    EXPECT_EQ(GIFFailureOf([&] { frame.Pixel(0, 0); }), gifmsg::BadPixelCoordinates);
    frame.SetBounds(0, 0, 3, 2);
    frame.SetPixel(2, 1, 9);
    // Scanline reaches the same storage as SetPixel: row 1, column 2 is the last pixel of the 3 ×
    // 2 frame.
    EXPECT_EQ(frame.Scanline(1)[2], 9);
    // One step past each edge: right, bottom, left and top.
    for (const auto& at : {std::pair{3, 0}, {0, 2}, {-1, 0}, {0, -1}})
        EXPECT_EQ(GIFFailureOf([&] { frame.Pixel(at.first, at.second); }), gifmsg::BadPixelCoordinates);
}

TEST(GIFModel, AFrameWithALocalMapIsWrittenInRowOrder)
{
    TGIFImage image;
    // Row r of the 3 × 9 frame is filled with colour r mod 4, so rows stay distinguishable after a
    // read.
    std::vector<uint8_t> pixels;
    for (int i = 0; i < 3 * 9; ++i)
        pixels.push_back(uint8_t(i / 3 % 4));
    TGIFSubImage* frame = AddFrame(image, 3, 9, pixels);
    FillColorMap(frame->ColorMap(), 4);
    frame->SetInterlaced(true);
    const QByteArray written = SaveImage(image);
    // Index 13 + 9 is the descriptor's flags byte after the 13 header bytes with no global map:
    // 0x81 is a local map of four entries with the interlace bit 0x40 clear, so the frame goes out
    // in row order although it was marked interlaced.
    EXPECT_EQ(uint8_t(written[13 + 9]), 0x81);
    TGIFImage read;
    LoadImage(read, written);
    EXPECT_FALSE(read.Images().Items(0)->Interlaced());
    EXPECT_EQ(std::vector<uint8_t>(read.Images().Items(0)->Data(), read.Images().Items(0)->Data() + 27),
              pixels);
}

TEST(GIFModel, ColorMapsAddFindAndDelete)
{
    TGIFImage image;
    WarningLog log(image);
    TGIFGlobalColorMap& map = image.Header().ColorMap();
    // Reading from an empty map fails rather than warning.
    EXPECT_EQ(GIFFailureOf([&] { map.Color(0); }), gifmsg::EmptyColorTable);
    const TGIFColor red{255, 0, 0}, blue{0, 0, 255};
    map.Add(red);
    map.Add(blue);
    map.Add(red);
    // Duplicates are kept: while unsorted the lookup gives the later red at 2, once marked sorted
    // the first at 0, and a colour not present gives -1.
    EXPECT_EQ(map.IndexOf(red), 2);
    map.SetSorted(true);
    EXPECT_EQ(map.IndexOf(red), 0);
    EXPECT_EQ(map.IndexOf({1, 2, 3}), -1);
    // AddIfAbsent finds blue at 1 and adds nothing.
    EXPECT_EQ(map.AddIfAbsent(blue), 1);
    // An index past the three entries is warned about and answered with colour 0, while Delete
    // with a bad index throws instead.
    EXPECT_EQ(map.Color(7), red);
    EXPECT_EQ(log.Messages, QStringList{gifmsg::BadColorIndex});
    EXPECT_EQ(GIFFailureOf([&] { map.Delete(3); }), gifmsg::BadColorIndex);
    // Deleting shifts blue to 0 and clears the sorted mark.
    map.Delete(0);
    EXPECT_EQ(map.Color(0), blue);
    EXPECT_FALSE(map.Sorted());

    FillColorMap(map, 256);
    // 256 colours fill the map, so the next Add fails.
    EXPECT_EQ(GIFFailureOf([&] { map.Add(red); }), gifmsg::ColorTableOverflow);

    const uint8_t quads[] = {1, 2, 3, 0, 4, 5, 6, 0};
    // Quads are read as blue, green, red and a fourth byte, and replace the whole map: {4, 5, 6,
    // 0} becomes the colour 6, 5, 4.
    map.FillFromRGBQuads(quads, 2);
    EXPECT_EQ(map.Count(), 2);
    EXPECT_EQ(map.Color(1), (TGIFColor{6, 5, 4}));
    // The palette puts each colour back in red, green, blue order with PC_NOCOLLAPSE set.
    const win::Palette palette = map.MakePaletteHandle();
    ASSERT_EQ(palette.Count(), 2);
    EXPECT_EQ(palette.Entries[0], (win::PALETTEENTRY{3, 2, 1, win::PC_NOCOLLAPSE}));
}

TEST(GIFModel, ColorMapChangesDropThePalettesMadeFromThem)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 1, 1, {0});
    // Each change drops only the palette made from the map that changed: the frame's map touches
    // the frame's palette, the global map the image's.
    image.SetPalette(win::DefaultPalette());
    frame->SetPalette(win::DefaultPalette());
    frame->ColorMap().Add({1, 1, 1});
    EXPECT_TRUE(frame->StoredPalette().IsEmpty());
    EXPECT_FALSE(image.StoredPalette().IsEmpty());
    image.Header().ColorMap().Add({1, 1, 1});
    EXPECT_TRUE(image.StoredPalette().IsEmpty());
}

// Optimising sorts the colours by use, drops the unused ones and rewrites the pixels and the
// transparent index; the global map only touches the frames that use it.
TEST(GIFModel, OptimizeSortsColoursByUse)
{
    TGIFImage image;
    // The first frame uses colour 2 three times, 0 twice and 1 once, never 3; the second has its
    // own four colours and uses only 3.
    FillColorMap(image.Header().ColorMap(), 4);
    TGIFSubImage* global = AddFrame(image, 6, 1, {2, 2, 2, 0, 0, 1});
    auto* gce = new TGIFGraphicControlExtension(global);
    global->Extensions().Add(std::unique_ptr<TGIFExtension>(gce));
    gce->SetTransparent(true);
    gce->SetTransparentColorIndex(1);
    TGIFSubImage* local = AddFrame(image, 2, 1, {3, 3});
    FillColorMap(local->ColorMap(), 4);
    const TGIFColor c0 = image.Header().ColorMap().Color(0), c1 = image.Header().ColorMap().Color(1),
                    c2 = image.Header().ColorMap().Color(2);

    // Sorted by use, the map becomes c2, c0, c1 and loses colour 3; the pixels are remapped to 0,
    // 0, 0, 1, 1, 2, and the transparent index 1, the old c1, becomes 2.
    EXPECT_TRUE(image.Header().ColorMap().Optimize());
    TGIFGlobalColorMap& map = image.Header().ColorMap();
    EXPECT_TRUE(map.Sorted());
    ASSERT_EQ(map.Count(), 3);
    EXPECT_EQ(map.Color(0), c2);
    EXPECT_EQ(map.Color(1), c0);
    EXPECT_EQ(map.Color(2), c1);
    EXPECT_EQ(std::vector<uint8_t>(global->Data(), global->Data() + 6),
              (std::vector<uint8_t>{0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(gce->TransparentColorIndex(), 2);
    // The frame with a local map keeps its pixel 3.
    EXPECT_EQ(local->Pixel(0, 0), 3);

    // Its own map, optimised, keeps only colour 3, so the pixel becomes 0.
    EXPECT_TRUE(local->ColorMap().Optimize());
    EXPECT_EQ(local->ColorMap().Count(), 1);
    EXPECT_EQ(local->Pixel(1, 0), 0);

    TGIFImage empty;
    FillColorMap(empty.Header().ColorMap(), 4);
    // With no frames there is nothing to rewrite, and Optimize returns false.
    EXPECT_FALSE(empty.Header().ColorMap().Optimize());
}

TEST(GIFModel, GraphicControlExtensionFollowsTheFrame)
{
    TGIFImage image;
    WarningLog log(image);
    // Flags 1 set the transparent bit with index 1; flags 0x08 put 2 in the disposal field, read
    // as dmBackground, with index 0xFF but no transparent bit.
    const QByteArray transparent = Bytes({0x21, 0xF9, 4, 1, 5, 0, 1, 0});
    const QByteArray opaque = Bytes({0x21, 0xF9, 4, 0x08, 5, 0, 0xFF, 0});
    LoadImage(image, Screen() + transparent + ImageBlock(1, 1) + opaque + ImageBlock(1, 1) + Trailer);
    // 1 lies in the two-colour map, and 0xFF draws no warning because that block is not marked
    // transparent.
    EXPECT_EQ(log.Messages, QStringList());
    TGIFSubImage* first = image.Images().Items(0);
    ASSERT_NE(first->GraphicControlExtension(), nullptr);
    EXPECT_TRUE(first->Transparent());
    EXPECT_EQ(first->GraphicControlExtension()->TransparentColorIndex(), 1);
    EXPECT_EQ(first->GraphicControlExtension()->Delay(), 5);
    TGIFGraphicControlExtension* second = image.Images().Items(1)->GraphicControlExtension();
    EXPECT_EQ(second->TransparentColorIndex(), 0xFF);
    EXPECT_EQ(second->Disposal(), dmBackground);

    // Removing the extension takes the frame's transparency with it.
    first->Extensions().Delete(0);
    EXPECT_FALSE(first->Transparent());
    EXPECT_EQ(first->GraphicControlExtension(), nullptr);
}

// A 2 × 1 frame with a local map of four colours whose pixels are 3 and 1, after a transparent
// graphic control extension with the given index.
QByteArray TransparentLocalMapFrame(int transparentIndex)
{
    // The extension comes first and the local map only after the descriptor, so its index can be
    // checked only once the map is read.
    const std::vector<uint8_t> pixels{3, 1};
    TMemoryStream data;
    TLZWEncoder().Encode(data, 2, 4, pixels.data(), false, 1, 2);
    // Flags 0x81 give a local map of four entries, the twelve bytes that follow.
    return Bytes({0x21, 0xF9, 4, 1, 0, 0, transparentIndex, 0}) + Bytes({0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0x81}) +
           Bytes({10, 10, 10, 20, 20, 20, 30, 30, 30, 40, 40, 40}) + ContentOf(data);
}

// The transparent index is checked against the colours the frame is drawn with: its local map
// when it has one, read after the extension that names the index. An index beyond them leaves the
// frame opaque, and the block keeps it, to be written back as it was read.
TEST(GIFModel, TransparentIndexIsCheckedAgainstTheFramesOwnMap)
{
    const struct {
        int index;
        QStringList warnings;
        bool transparent;
    } cases[] = {{3, {}, true}, {1, {}, true}, {4, {gifmsg::BadColorIndex}, false}};
    for (const auto& c : cases) {
        TGIFImage image;
        WarningLog log(image);
        LoadImage(image, Screen() + TransparentLocalMapFrame(c.index) + Trailer);
        EXPECT_EQ(log.Messages, c.warnings) << c.index;
        TGIFSubImage* frame = image.Images().Items(0);
        EXPECT_EQ(frame->Transparent(), c.transparent) << c.index;
        EXPECT_EQ(frame->GraphicControlExtension()->TransparentColorIndex(), c.index) << c.index;
        // The transparency mask exists exactly when the frame counts as transparent.
        EXPECT_EQ(frame->HasTransparencyMask(), c.transparent) << c.index;
        TGIFImage copy;
        // Assign carries the same transparency into a copy.
        copy.Assign(&image);
        EXPECT_EQ(copy.Images().Items(0)->Transparent(), c.transparent) << c.index;
    }
}

// Optimize gives a frame with a larger local map a transparent index beyond the global map; the
// file it writes reads back with that index.
TEST(GIFModel, AnOptimizedFrameWithItsOwnMapKeepsItsTransparencyWhenReadBack)
{
    TGIFImage image;
    // A two-colour global map, a first frame all of colour 1 and a second with a four-colour local
    // map.
    image.Header().ColorMap().Add({0, 0, 0});
    image.Header().ColorMap().Add({255, 255, 255});
    AddFrame(image, 4, 2, std::vector<uint8_t>(8, 1));
    TGIFSubImage* second = AddFrame(image, 4, 2, {0, 1, 3, 3, 0, 1, 3, 3});
    for (TGIFColor colour : {TGIFColor{200, 0, 0}, TGIFColor{0, 200, 0}, TGIFColor{0, 0, 200}, TGIFColor{255, 255, 255}})
        second->ColorMap().Add(colour);
    image.Optimize(opTransparentRepeats, 0, 0, 8);
    ASSERT_TRUE(second->Transparent());
    const int index = second->GraphicControlExtension()->TransparentColorIndex();
    // The index must lie beyond the global map, so only the frame's own map can make it valid.
    ASSERT_GE(index, image.Header().ColorMap().Count()) << "the case the check once got wrong";
    const std::vector<uint8_t> pixels(second->Data(), second->Data() + second->DataSize());

    TGIFImage copy;
    WarningLog log(copy);
    LoadImage(copy, SaveImage(image));
    // Reading back gives no warning at all, and the index, pixels and mask all survive.
    EXPECT_TRUE(log.Messages.isEmpty()) << log.Messages.join(", ").toStdString();
    TGIFSubImage* read = copy.Images().Items(1);
    ASSERT_TRUE(read->Transparent());
    EXPECT_EQ(read->GraphicControlExtension()->TransparentColorIndex(), index);
    EXPECT_EQ(std::vector<uint8_t>(read->Data(), read->Data() + read->DataSize()), pixels);
    EXPECT_TRUE(read->HasTransparencyMask());
}

// Reads the extensions before one frame from the bytes.
QString ExtensionFailure(const QByteArray& extensions, TGIFImage& image)
{
    // The image is passed in so the caller can inspect the extensions read; the 1 × 1 frame after
    // them gives them a frame to belong to.
    return GIFFailureOf([&] { LoadImage(image, Screen() + extensions + ImageBlock(1, 1) + Trailer); });
}

TEST(GIFModel, CommentsSplitIntoSubBlocksAndReadBackAsStrings)
{
    TGIFImage image;
    TGIFSubImage* frame = AddFrame(image, 1, 1, {0});
    auto comment = std::make_unique<TGIFCommentExtension>(frame);
    comment->Text = QStringList{QString(300, QLatin1Char('a'))};
    TMemoryStream stream;
    comment->SaveToStream(stream);
    const QByteArray bytes = ContentOf(stream);
    // 300 characters go out as sub-blocks of 255 and 45, each behind its length byte, between the
    // two bytes of introducer and label and the 0 terminator: 2 + 1 + 255 + 1 + 45 + 1 = 305.
    ASSERT_EQ(bytes.size(), 2 + 1 + 255 + 1 + 45 + 1);
    EXPECT_EQ(uint8_t(bytes[2]), 255);
    EXPECT_EQ(uint8_t(bytes[258]), 45);

    TGIFImage read;
    // A second comment whose one sub-block holds 'a', 0, 'b' reads as "a": a sub-block's text ends
    // at a zero byte.
    EXPECT_EQ(ExtensionFailure(bytes + Bytes({0x21, 0xFE, 3, 'a', 0, 'b', 0}), read), QString());
    auto* readComment = dynamic_cast<TGIFCommentExtension*>(read.Images().Items(0)->Extensions().Items(0));
    ASSERT_NE(readComment, nullptr);
    // Each sub-block becomes its own string.
    EXPECT_EQ(readComment->Text,
              (QStringList{QString(255, QLatin1Char('a')), QString(45, QLatin1Char('a'))}));
    auto* cut = dynamic_cast<TGIFCommentExtension*>(read.Images().Items(0)->Extensions().Items(1));
    EXPECT_EQ(cut->Text, QStringList{QStringLiteral("a")});
}

TEST(GIFModel, ApplicationExtensionsResolveByIdentifier)
{
    struct Case {
        const char* name;
        QByteArray bytes;
        QString failure;
        const char* kind; // the class read, when it loads
    };
    const QByteArray netscape = Bytes({0x21, 0xFF, 11}) + "NETSCAPE2.0";
    // Both loop identifiers read as the loop class, with or without a following buffer sub-block,
    // while a loop sub-block of 2 bytes is refused; an unknown identifier, or one of 10 bytes,
    // reads as the unknown-application class; 9 bytes fail; 12 bytes give a class none of the
    // casts below accepts.
    const Case cases[] = {
        {"loop", netscape + Bytes({3, 1, 2, 0, 0}), {}, "loop"},
        {"loop with buffer", netscape + Bytes({3, 1, 2, 0, 5, 2, 1, 0, 0, 0, 0}), {}, "loop"},
        {"short loop", netscape + Bytes({2, 1, 2, 0}), gifmsg::BadData, nullptr},
        {"animexts", Bytes({0x21, 0xFF, 11}) + "ANIMEXTS1.0" + Bytes({3, 1, 0, 0, 0}), {}, "loop"},
        {"unknown", Bytes({0x21, 0xFF, 11}) + "ABCDEFGH123" + Bytes({2, 'x', 'y', 0}), {}, "unknown"},
        {"size 10", Bytes({0x21, 0xFF, 10}) + "ABCDEFGH12" + Bytes({1, 'z', 0}), {}, "unknown"},
        {"size 9", Bytes({0x21, 0xFF, 9}) + "ABCDEFGH1" + Bytes({0}), gifmsg::BadAppBlockSize, nullptr},
        {"size 12", Bytes({0x21, 0xFF, 12}) + "ABCDEFGH1234" + Bytes({1, 'z', 0}), {}, "application"},
        {"unregistered label", Bytes({0x21, 0x02, 1, 0, 0}), {}, "unknown label"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TGIFImage image;
        EXPECT_EQ(ExtensionFailure(c.bytes, image), c.failure);
        if (!c.kind)
            continue;
        TGIFExtension* extension = image.Images().Items(0)->Extensions().Items(0);
        const QString kind = dynamic_cast<TGIFAppExtNSLoop*>(extension)          ? QStringLiteral("loop")
                             : dynamic_cast<TGIFUnknownAppExtension*>(extension) ? QStringLiteral("unknown")
                             : dynamic_cast<TGIFUnknownExtension*>(extension)
                                 ? QStringLiteral("unknown label")
                                 : QStringLiteral("application");
        // Any extension that none of the three casts accepts counts as "application".
        EXPECT_EQ(kind, QString::fromLatin1(c.kind));
    }
}

TEST(GIFModel, ApplicationPayloadsAreWrittenBack)
{
    struct Case {
        QByteArray read, written;
    };
    const QByteArray netscape = Bytes({0x21, 0xFF, 11}) + "NETSCAPE2.0";
    // The first block goes back byte for byte; a loop block whose first byte is 0x11, followed by
    // another sub-block, comes back as 1, 2, 0 alone; a 10-byte identifier is written with 11
    // bytes, a 0 filling the last, and its sub-blocks unchanged.
    const Case cases[] = {
        {netscape + Bytes({3, 1, 2, 0, 5, 2, 0xE8, 3, 0, 0, 0}),
         netscape + Bytes({3, 1, 2, 0, 5, 2, 0xE8, 3, 0, 0, 0})},
        {netscape + Bytes({3, 0x11, 2, 0, 4, 0x0C, 9, 9, 9, 0}), netscape + Bytes({3, 1, 2, 0, 0})},
        {Bytes({0x21, 0xFF, 10}) + "ABCDEFGH12" + Bytes({1, 'z', 2, 'x', 'y', 0}),
         Bytes({0x21, 0xFF, 11}) + "ABCDEFGH12" + Bytes({0, 1, 'z', 2, 'x', 'y', 0})},
    };
    for (const Case& c : cases) {
        TGIFImage image;
        ASSERT_EQ(ExtensionFailure(c.read, image), QString());
        TMemoryStream stream;
        image.Images().Items(0)->Extensions().Items(0)->SaveToStream(stream);
        EXPECT_EQ(ContentOf(stream).toHex(), c.written.toHex());
    }
}

TEST(GIFModel, LaterRegistrationsWin)
{
    // Registering label 0x66 twice keeps the second class.
    RegisterExtension(0x66, GIFExtensionClass<TGIFTextExtension>());
    RegisterExtension(0x66, GIFExtensionClass<TGIFCommentExtension>());
    EXPECT_EQ(FindExtension(0x66), GIFExtensionClass<TGIFCommentExtension>());
    TGIFImage image;
    // Loading under 0x66 now uses the comment class and fails with a label mismatch.
    EXPECT_EQ(ExtensionFailure(Bytes({0x21, 0x66, 0}), image), gifmsg::ExtensionLabelMismatch);

    RegisterAppExtension("TESTTEST1.0", GIFExtensionClass<TGIFUnknownAppExtension>());
    RegisterAppExtension("TESTTEST1.0", GIFExtensionClass<TGIFAppExtNSLoop>());
    EXPECT_EQ(FindAppExtension("TESTTEST1.0"), GIFExtensionClass<TGIFAppExtNSLoop>());
    // Registering a new identifier leaves the built-in loop identifier as it was, and label 0x02
    // still has no class.
    EXPECT_EQ(FindAppExtension("NETSCAPE2.0"), GIFExtensionClass<TGIFAppExtNSLoop>());
    EXPECT_EQ(FindExtension(0x02), nullptr);
}

TEST(GIFModel, PlainTextKeepsItsGridAndText)
{
    TGIFImage image;
    // Block size 12, then the fields, with 30 landing in GridWidth and 8 in CellHeight, followed
    // by one sub-block "Hello" and the 0.
    const QByteArray text =
        Bytes({0x21, 0x01, 12, 1, 0, 2, 0, 30, 0, 8, 0, 6, 8, 1, 0, 5}) + "Hello" + Bytes({0});
    ASSERT_EQ(ExtensionFailure(text, image), QString());
    auto* plain = dynamic_cast<TGIFTextExtension*>(image.Images().Items(0)->Extensions().Items(0));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GridWidth, 30);
    EXPECT_EQ(plain->CellHeight, 8);
    EXPECT_EQ(plain->Text, QStringList{QStringLiteral("Hello")});
    TMemoryStream stream;
    plain->SaveToStream(stream);
    // Written back byte for byte.
    EXPECT_EQ(ContentOf(stream), text);
    // A block that ends after its first two field bytes fails as a premature end of data.
    EXPECT_EQ(ExtensionFailure(Bytes({0x21, 0x01, 12, 1, 0}), image), gifmsg::PrematureEOF);

    // A block of another size keeps what it holds of the fields; the text follows it, and the
    // block is written back with its twelve bytes.
    const QByteArray longer =
        Bytes({0x21, 0x01, 14, 1, 0, 2, 0, 30, 0, 8, 0, 6, 8, 1, 0, 0xAA, 0xBB, 5}) + "Hello" + Bytes({0});
    const QByteArray shorter = Bytes({0x21, 0x01, 6, 1, 0, 2, 0, 30, 0, 5}) + "Hello" + Bytes({0});
    for (const QByteArray& block : {longer, shorter}) {
        SCOPED_TRACE(int(block[2]));
        TGIFImage other;
        ASSERT_EQ(ExtensionFailure(block, other), QString());
        auto* read = dynamic_cast<TGIFTextExtension*>(other.Images().Items(0)->Extensions().Items(0));
        ASSERT_NE(read, nullptr);
        EXPECT_EQ(read->GridWidth, 30);
        // The 6-byte block holds the fields only up to the grid width, so CellHeight stays 0.
        EXPECT_EQ(read->CellHeight, block == longer ? 8 : 0);
        EXPECT_EQ(read->Text, QStringList{QStringLiteral("Hello")});
        TMemoryStream written;
        read->SaveToStream(written);
        // Whatever size was read, index 2 of the output, the block size, is 12.
        EXPECT_EQ(ContentOf(written).mid(2, 1), Bytes({12}));
    }
}

} // namespace

namespace {

TEST(GIFModel, LoadingAndSavingReportProgress)
{
    TGIFImage image;
    QStringList reports;
    // Each report is recorded as stage number, percent and message.
    image.OnProgress = [&](TObject*, TProgressStage stage, uint8_t percent, bool, const QRect&,
                           const QString& msg) {
        reports << QStringLiteral("%1 %2 %3").arg(int(stage)).arg(percent).arg(msg);
    };
    LoadImage(image, Screen() + ImageBlock(2, 2) + ImageBlock(2, 2) + Trailer);
    // Loading two frames gives a start at 0, two middle reports at 68 and 98 and an end at 100;
    // saving them gives 50 and 100 in the middle.
    EXPECT_EQ(reports, (QStringList{QStringLiteral("0 0 Loading..."), QStringLiteral("1 68 Loading..."),
                                    QStringLiteral("1 98 Loading..."), QStringLiteral("2 100 Loading...")}));
    reports.clear();
    SaveImage(image);
    EXPECT_EQ(reports, (QStringList{QStringLiteral("0 0 Saving..."), QStringLiteral("1 50 Saving..."),
                                    QStringLiteral("1 100 Saving..."), QStringLiteral("2 100 Saving...")}));
    reports.clear();
    EXPECT_EQ(GIFFailureOf([&] {
                  LoadImage(image, Screen() + Bytes({0x21, 0xFF, 9}) + "ABCDEFGH1" + Bytes({0}));
              }),
              gifmsg::BadAppBlockSize);
    // A load that fails still closes with stage 2, at 0 percent.
    EXPECT_EQ(reports.last(), QStringLiteral("2 0 Loading..."));
}

} // namespace
