// The GIF picture class: the picture registry, the edge cases of an empty or one-frame image, size
// and palette rules, copying, the clipboard and optimisation without an oracle.
#include "gif_drawing_support.h"
#include "gif_test_support.h"
#include "imaging/gif_exception.h"
#include "imaging/gif_extensions.h"
#include "imaging/gif_image.h"
#include "imaging/gif_picture_registration.h"
#include "platform/graphics/clipboard.h"
#include "platform/graphics/picture.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace {

// Runs the call and returns the Message of an E it throws; when nothing is thrown it returns the
// text "no failure", so a comparison against an expected message fails with a readable value.
// Exceptions of any other type pass through to the test.
template <class E> QString FailureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const E& e) {
        return e.Message;
    }
    return QStringLiteral("no failure");
}

// A 3×2 one-frame image is saved under a ".Gif" name and read back through TPicture, which must
// pick TGIFImage for it and give the same dump. TPicture must also accept the GIF clipboard
// format, which is registered under the name "GIF Image".
TEST(GIFPicture, OpensThroughThePictureRegistry)
{
    QTemporaryDir folder;
    TGIFImage image;
    BuildAnimation(image, 3, 2, {{0, 0, 3, 2, {1, 2, 3, 4, 5, 6}}});
    image.SaveToFile(folder.filePath(QStringLiteral("x.Gif")));

    TPicture picture;
    picture.LoadFromFile(folder.filePath(QStringLiteral("x.Gif")));
    // The cast yields null when the picture chose another graphic class, and the ASSERT stops the
    // test before the dereference below.
    auto* loaded = dynamic_cast<TGIFImage*>(picture.Graphic());
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(picture.Width(), 3);
    EXPECT_EQ(DumpOf(*loaded), DumpOf(image));
    EXPECT_TRUE(TPicture::SupportsClipboardFormat(GIFClipboardFormat()));
    EXPECT_EQ(win::ClipboardFormatName(GIFClipboardFormat()), QStringLiteral("GIF Image"));
}

TEST(GIFPicture, EmptyImage)
{
    // An image with no frames must do nothing where there is nothing to show: no draw, no painter
    // and no clipboard data. Optimize must return without throwing.
    TGIFImage image;
    EXPECT_TRUE(image.Empty());
    RecordingCanvas canvas;
    image.Draw(canvas, QRect(0, 0, 10, 10));
    EXPECT_TRUE(canvas.Draws.empty());
    EXPECT_TRUE(image.Painters().empty());
    unsigned format = 0;
    TClipboardData data;
    win::Palette palette;
    image.SaveToClipboardFormat(format, data, palette);
    EXPECT_TRUE(data.IsEmpty());
    image.Optimize(0x1F, 9, 0, 8);
    // Saving an image with no frames throws UnsupportedVersion rather than writing a file.
    EXPECT_EQ(FailureOf<GIFException>([&] { SaveImage(image); }), gifmsg::UnsupportedVersion);
    EXPECT_TRUE(image.GetPalette().IsEmpty());
}

// A one-frame image is drawn directly, with no painter; so is any image without gdAnimate.
TEST(GIFPicture, StillImagesDrawWithoutAPainter)
{
    TGIFImage image;
    BuildAnimation(image, 4, 4, {{1, 1, 2, 2, {}}});
    int painterEvents = 0;
    image.OnPaintStart = [&](TObject*) { ++painterEvents; };
    RecordingCanvas canvas;
    image.Draw(canvas, QRect(0, 0, 8, 8));
    // The 4×4 screen is drawn into an 8×8 rect, so each axis doubles: the 2×2 frame at (1,1) lands
    // at (2,2) with size 4×4.
    EXPECT_EQ(canvas.Draws, std::vector<QRect>{QRect(2, 2, 4, 4)});
    EXPECT_EQ(painterEvents, 0);

    // Two frames normally ask for animation, but with gdAnimate cleared a single Draw covers the
    // whole 4×4 rect and still starts no painter.
    BuildAnimation(image, 4, 4, {{0, 0, 4, 4, {}}, {0, 0, 2, 2, {}}});
    image.DrawFlags &= TGIFDrawOptions(~gdAnimate);
    canvas.Draws.clear();
    image.Draw(canvas, QRect(0, 0, 4, 4));
    EXPECT_EQ(canvas.Draws, std::vector<QRect>{QRect(0, 0, 4, 4)});
    EXPECT_EQ(painterEvents, 0);
}

TEST(GIFPicture, SizeAndPaletteRules)
{
    TGIFImage image;
    BuildAnimation(image, 10, 10, {{2, 3, 5, 4, {}}});
    int changes = 0;
    image.OnChange = [&](TObject*) { ++changes; };
    // The frame spans x 2 to 7 (2 + 5) and y 3 to 7 (3 + 4), so 6 cuts into it on both axes and 7
    // is the smallest accepted width. The rejected calls leave Width at 10 and fire no OnChange;
    // the accepted one fires exactly one.
    EXPECT_EQ(FailureOf<GIFException>([&] { image.SetWidth(6); }), gifmsg::WidthTooSmall);
    EXPECT_EQ(FailureOf<GIFException>([&] { image.SetHeight(6); }), gifmsg::HeightTooSmall);
    EXPECT_EQ(image.Width(), 10);
    EXPECT_EQ(changes, 0);
    // The bitmap is built before the resize, so SetWidth(7) must succeed with a bitmap already in
    // place.
    ASSERT_NE(image.Bitmap(), nullptr);
    image.SetWidth(7);
    EXPECT_EQ(image.Width(), 7);
    EXPECT_EQ(changes, 1);

    // A huge logical screen fails clearly before its bitmap takes any memory.
    TGIFImage huge;
    // With a 65535×65535 screen, both Draw and Bitmap must throw TooLarge, and the failed Draw
    // must leave no painter behind.
    BuildAnimation(huge, 65535, 65535, {{0, 0, 2, 2, {}}, {1, 1, 2, 2, {}}});
    RecordingCanvas canvas;
    EXPECT_EQ(FailureOf<GIFException>([&] { huge.Draw(canvas, QRect(0, 0, 10, 10)); }), gifmsg::TooLarge);
    EXPECT_EQ(FailureOf<GIFException>([&] { huge.Bitmap(); }), gifmsg::TooLarge);
    EXPECT_TRUE(huge.Painters().empty());

    // The palette comes from the global map and is stored.
    const win::Palette palette = image.GetPalette();
    EXPECT_EQ(palette.Count(), 8);
    // GetPalette keeps what it builds, so StoredPalette afterwards equals the returned palette.
    EXPECT_EQ(image.StoredPalette(), palette);
    image.Header().ColorMap().Add({1, 2, 3}); // drops the palette
    EXPECT_TRUE(image.StoredPalette().IsEmpty());
    // Without any colours, the image and its frames take black and white.
    TGIFImage colourless;
    BuildAnimation(colourless, 1, 1, {{0, 0, 1, 1, {}}});
    colourless.Header().ColorMap().Clear();
    // Once the global map is cleared, the image and its only frame both fall back to
    // DefaultPalette.
    EXPECT_EQ(colourless.GetPalette(), DefaultPalette());
    EXPECT_EQ(colourless.Images().Items(0)->GetPalette(), DefaultPalette());

    // The web palette is handed out when it is in use: always without the low-colour flag, and
    // with it only on a palette display.
    TGIFImage web;
    BuildAnimation(web, 1, 1, {{0, 0, 1, 1, {}}});
    EXPECT_EQ(web.GetPalette().Count(), 8);
    // Resetting the stored palette to empty makes the next GetPalette build a fresh one from the
    // current DrawFlags, instead of returning the 8-colour palette handed out before.
    web.SetPalette({});
    web.DrawFlags = gdWebPalette;
    EXPECT_EQ(web.GetPalette().Count(), 216);
    web.SetPalette({});
    web.DrawFlags = gdWebPalette | gdWebPaletteLowColour;
    EXPECT_EQ(web.GetPalette().Count(), 8);
}

TEST(GIFPicture, LoadingFailuresLeaveTheStreamWhereItWas)
{
    TGIFImage image;
    TMemoryStream stream;
    stream.WriteBuffer("xxxxNOT A GIF FILE", 18);
    stream.SetPosition(3);
    // Reading starts at offset 3 of "xxxxNOT A GIF FILE", so the signature check sees "xNOT" and
    // throws BadSignature. The position must then be back at 3, not wherever the reading stopped.
    EXPECT_EQ(FailureOf<GIFException>([&] { image.LoadFromStream(stream); }), gifmsg::BadSignature);
    EXPECT_EQ(stream.Position(), 3);
}

// Copying takes the header, frames and drawing settings, reports through the source's progress and
// warning handlers meanwhile, and leaves them unset afterwards.
TEST(GIFPicture, AssignCopiesTheListedFields)
{
    TGIFImage source;
    // Every field that Assign is expected to copy is set to a value other than its default, so a
    // missed copy shows in the checks below.
    BuildAnimation(source, 5, 3, {{0, 0, 5, 3, {}, 1, 4}, {1, 1, 2, 2, {}, 2, 4, 0}}, 3);
    source.Header().SetAspectRatio(49);
    source.DrawFlags = gdAnimate | gdTile;
    source.ReductionMethod = 4;
    source.DitherMethod = 2;
    source.PainterPriority = tpHigher;
    source.BackColor = TColor(win::RGB(1, 2, 3));
    source.PaletteBits = 3;
    source.SpeedPercent = 50;
    source.Encoding = geRLE;
    QStringList progress;
    source.OnProgress = [&](TObject*, TProgressStage stage, uint8_t percent, bool, const QRect&,
                            const QString& msg) {
        progress << QStringLiteral("%1 %2 %3").arg(int(stage)).arg(percent).arg(msg);
    };
    TGIFImage target;
    // The target has its own warning handler before Assign; the check at the end requires it to be
    // unset afterwards, like the OnProgress it borrows from the source.
    target.OnGIFWarning = [](TObject*, TGIFSeverity, const QString&) {};
    target.Assign(&source);
    EXPECT_EQ(DumpOf(target), DumpOf(source));
    EXPECT_EQ(target.DrawFlags, source.DrawFlags);
    EXPECT_EQ(target.ReductionMethod, 4);
    EXPECT_EQ(target.DitherMethod, 2);
    EXPECT_EQ(target.PainterPriority, tpHigher);
    EXPECT_EQ(target.BackColor, TColor(win::RGB(1, 2, 3)));
    // PaletteBits, SpeedPercent and Encoding are not copied: the target keeps 8, 100 and geLZW,
    // the values a new image has, although the source set 3, 50 and geRLE.
    EXPECT_EQ(target.PaletteBits, 8);
    EXPECT_EQ(target.SpeedPercent, 100);
    EXPECT_EQ(target.Encoding, geLZW);
    EXPECT_FALSE(target.OnProgress);
    EXPECT_FALSE(target.OnGIFWarning);
    // The progress runs stage 0 at 0%, then stage 1 at 50% and 100%, which lines up with the
    // source's two frames, then stage 2 at 100%.
    EXPECT_EQ(progress,
              (QStringList{QStringLiteral("0 0 Copying..."), QStringLiteral("1 50 Copying..."),
                           QStringLiteral("1 100 Copying..."), QStringLiteral("2 100 Copying...")}));

    // The header is not a frame, so AddFrame rejects it with "Object type not supported for
    // operation".
    EXPECT_EQ(FailureOf<GIFException>([&] { target.AddFrame(&target.Header()); }),
              QStringLiteral("Object type not supported for operation"));
}

TEST(GIFPicture, Clipboard)
{
    TGIFImage image;
    BuildAnimation(image, 3, 2, {{0, 0, 3, 2, {1, 2, 3, 4, 5, 6}}});
    // Assign puts both the GIF format and a CF_BITMAP on the clipboard, and the bitmap keeps the
    // image's 3×2 size.
    Clipboard().Assign(&image);
    EXPECT_TRUE(Clipboard().HasFormat(GIFClipboardFormat()));
    EXPECT_EQ(Clipboard().GetAsHandle(win::CF_BITMAP).Picture.size(), QSize(3, 2));

    TGIFImage fromGIF;
    // The data and palette arguments are empty, yet the loaded image matches the original, so the
    // content is taken from the clipboard's GIF entry.
    fromGIF.LoadFromClipboardFormat(GIFClipboardFormat(), {}, {});
    EXPECT_EQ(DumpOf(fromGIF), DumpOf(image));

    TGIFImage fromBitmap;
    // With ReductionMethod 0 the bitmap becomes a single frame, and the colour behind pixel (2, 1)
    // must be exactly 255, 0, 255.
    fromBitmap.ReductionMethod = 0;
    fromBitmap.LoadFromClipboardFormat(win::CF_BITMAP, {}, {});
    ASSERT_EQ(fromBitmap.Images().Count(), 1);
    EXPECT_EQ(fromBitmap.Images().Items(0)->ColorMap().Color(fromBitmap.Images().Items(0)->Pixel(2, 1)),
              (TGIFColor{255, 0, 255}));

    // A format that is neither the GIF format nor CF_BITMAP throws "Unsupported clipboard format".
    EXPECT_EQ(FailureOf<GIFException>([&] { fromGIF.LoadFromClipboardFormat(1, {}, {}); }),
              QStringLiteral("Unsupported clipboard format"));
}

TEST(GIFPicture, OptimizeChecksTheReductionMethod)
{
    TGIFImage image;
    BuildAnimation(image, 2, 1, {{0, 0, 2, 1, {1, 2}}});
    const QString before = DumpOf(image);
    // Reduction method 9 is rejected when only opQuantizeColors is asked for, and 6 is accepted.
    // Combined with opRemoveUnused, 9 passes. After all three calls the dump must be unchanged.
    EXPECT_EQ(FailureOf<GIFException>([&] { image.Optimize(opQuantizeColors, 9, 0, 8); }),
              QStringLiteral("Invalid reduction method"));
    image.Optimize(opQuantizeColors, 6, 0, 8);
    image.Optimize(opQuantizeColors | opRemoveUnused, 9, 0, 8);
    EXPECT_EQ(DumpOf(image), before);
}

// Unused transparency, comments and loop extensions of a still image go; colour maps are sorted.
TEST(GIFPicture, OptimizeRemovesWhatNothingShows)
{
    TGIFImage image;
    // The single frame uses only colours 3 and 5; the image also gets a comment extension, which
    // opRemoveUnused must drop.
    BuildAnimation(image, 4, 1, {{0, 0, 4, 1, {3, 3, 5, 3}, 1, 0, 2}}, 0);
    auto comment = std::make_unique<TGIFCommentExtension>(image.Images().Items(0));
    comment->Text << QStringLiteral("hello");
    image.Images().Items(0)->Extensions().Add(std::move(comment));
    image.Optimize(opRemoveUnused | opSortColorMaps, 0, 0, 8);
    TGIFSubImage* frame = image.Images().Items(0);
    EXPECT_EQ(frame->Extensions().Count(), 0);
    EXPECT_FALSE(frame->Transparent());
    // Only the two colours in use stay in the global map, and the pixels are renumbered to match:
    // 3, 3, 5, 3 becomes 0, 0, 1, 0, so colour 3 moves to index 0 and colour 5 to index 1.
    EXPECT_EQ(image.Header().ColorMap().Count(), 2);
    EXPECT_EQ(std::vector<uint8_t>(frame->Data(), frame->Data() + 4), (std::vector<uint8_t>{0, 0, 1, 0}));
}

} // namespace
