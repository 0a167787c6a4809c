// Hand-made GIF files that other programs show: each is read and drawn as giflib decodes it, with
// the colours, transparency and pixels a viewer built on giflib shows.
#include "gif_drawing_support.h"
#include "gif_test_support.h"
#include "imaging/gif_image.h"
#include "platform/graphics/canvas.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <map>
#include <random>

namespace {

// LZW data as a GIF encoder writes it: the minimum code size byte, then the codes (clear first,
// the table growing as the decoder's grows, no clear when it is full) in sub-blocks, then 0.
QByteArray LZWData(int minimumSize, const std::vector<uint8_t>& pixels)
{
    const int clear = 1 << minimumSize;
    int width = minimumSize + 1;
    int nextFree = clear + 2;
    std::map<std::pair<int, int>, int> table;
    std::vector<std::pair<int, int>> codes{{clear, width}};
    int prefix = -1;
    for (const uint8_t pixel : pixels) {
        if (prefix < 0) {
            prefix = pixel;
            continue;
        }
        if (const auto found = table.find({prefix, pixel}); found != table.end()) {
            prefix = found->second;
            continue;
        }
        codes.emplace_back(prefix, width);
        if (nextFree < 4096) {
            table[{prefix, pixel}] = nextFree++;
            if (nextFree > 1 << width && width < 12)
                ++width;
        }
        prefix = pixel;
    }
    codes.emplace_back(prefix, width);
    codes.emplace_back(clear + 1, width);
    QByteArray packed;
    uint32_t bits = 0;
    int count = 0;
    for (const auto& [code, size] : codes) {
        bits |= uint32_t(code) << count;
        for (count += size; count >= 8; count -= 8, bits >>= 8)
            packed.append(char(bits & 0xFF));
    }
    if (count > 0)
        packed.append(char(bits & 0xFF));
    QByteArray data(1, char(minimumSize));
    for (qsizetype at = 0; at < packed.size(); at += 255) {
        const QByteArray block = packed.mid(at, 255);
        data += char(block.size()) + block;
    }
    return data + '\0';
}

// A screen of Width × Height with a global map of Colors entries (none when 0).
QByteArray Screen(int width, int height, int colors)
{
    QByteArray screen = "GIF89a" + Bytes({width, 0, height, 0, 0, 0, 0});
    if (colors > 0) {
        int bits = 1;
        while (1 << bits < colors)
            ++bits;
        screen[10] = char(0x80 | (bits - 1));
        for (int i = 0; i < 1 << bits; ++i)
            screen += i < colors ? Bytes({i * 60 % 256, 255 - i * 40 % 256, i * 90 % 256}) : Bytes({0, 0, 0});
    }
    return screen;
}

// An image descriptor over the whole screen, without a local map, and its LZW data.
QByteArray Image(int width, int height, const std::vector<uint8_t>& pixels, int minimumSize)
{
    return Bytes({0x2C, 0, 0, 0, 0, width, 0, height, 0, 0}) + LZWData(minimumSize, pixels);
}

std::vector<uint8_t> Noise(int count, int colors, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> pixels(size_t(count), 0);
    for (uint8_t& pixel : pixels)
        pixel = uint8_t(random() % unsigned(colors));
    return pixels;
}

// The lines of a dump that begin with Kind.
QStringList DumpLines(const QString& dump, const QString& kind)
{
    QStringList lines;
    for (const QString& line : dump.split(QLatin1Char('\n')))
        if (line.startsWith(kind + QLatin1Char(' ')))
            lines << line;
    return lines;
}

QByteArray HexField(const QString& line, int field)
{
    return QByteArray::fromHex(line.section(QLatin1Char(' '), field, field).toLatin1());
}

// The picture a viewer built on giflib shows for its dump of a one-frame file, over Background:
// the pixels in the colours of the frame's map, else the screen's, else black and white; and the
// pixels of the transparent index left out, when the graphic control block holds the four bytes of
// its fields and the index is one of those colours.
QImage PeerPicture(const QString& dump, QRgb background)
{
    const QStringList frame = DumpLines(dump, QStringLiteral("frame")).first().split(QLatin1Char(' '));
    const int width = frame[3].toInt(), height = frame[4].toInt();
    QStringList maps = DumpLines(dump, QStringLiteral("lmap")) + DumpLines(dump, QStringLiteral("gmap"));
    QByteArray colors = maps.isEmpty() ? QByteArray::fromHex("000000ffffff") : HexField(maps.first(), 2);
    const int count = int(colors.size() / 3);
    int transparent = -1;
    const QStringList control = DumpLines(dump, QStringLiteral("ext f9"));
    if (!control.isEmpty()) {
        const QByteArray fields = HexField(control.first(), 2);
        if (fields.size() >= 4 && (fields[0] & 1) && uint8_t(fields[3]) < count)
            transparent = uint8_t(fields[3]);
    }
    const QByteArray pixels = HexField(DumpLines(dump, QStringLiteral("pixels")).first(), 1);
    QImage picture(width, height, QImage::Format_ARGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int index = uint8_t(pixels[y * width + x]);
            const char* rgb = colors.constData() + 3 * (index < count ? index : 0);
            picture.setPixel(x, y,
                             index == transparent ? background
                                                  : qRgb(uint8_t(rgb[0]), uint8_t(rgb[1]), uint8_t(rgb[2])));
        }
    return picture;
}

// The picture as the program shows it: drawn with its transparency over Background.
QImage OurPicture(TGIFImage& image, QRgb background)
{
    QImage picture(image.Width(), image.Height(), QImage::Format_ARGB32);
    picture.fill(background);
    TCanvas canvas(&picture);
    image.DrawFlags = gdTransparent;
    image.Draw(canvas, picture.rect());
    return picture;
}

const QByteArray FileEnd = Bytes({0x3B});

TEST(GIFPeerPictures, ReadAndShownAsGiflibDecodesThem)
{
    const std::vector<uint8_t> noise = Noise(6 * 4, 2, 1);
    const QByteArray twoColors = Screen(6, 4, 2);
    const QByteArray picture = Image(6, 4, noise, 2);
    const auto control = [](std::initializer_list<int> block) { return Bytes({0x21, 0xF9}) + Bytes(block); };
    const struct {
        const char* name;
        QByteArray file;
        bool sameBlocks; // our model writes the extensions back as the file has them
    } cases[] = {
        {"transparent index in the colour table", twoColors + control({4, 1, 0, 0, 1, 0}) + picture, true},
        {"transparent index beyond the colour table", twoColors + control({4, 1, 0, 0, 7, 0}) + picture,
         true},
        {"graphic control block of five bytes", twoColors + control({5, 1, 0, 0, 1, 0x77, 0}) + picture,
         false},
        {"graphic control block of three bytes", twoColors + control({3, 1, 0, 0, 0}) + picture, false},
        {"graphic control block with a second sub-block",
         twoColors + control({4, 1, 0, 0, 0, 2, 9, 9, 0}) + picture, false},
        {"unknown extension",
         twoColors + Bytes({0x21, 0x42, 3, 'a', 'b', 'c', 2, 'x', 'y', 0}) + control({4, 1, 0, 0, 0, 0}) +
             picture,
         true},
        {"minimum code size 1", Screen(40, 30, 2) + Image(40, 30, Noise(40 * 30, 2, 2), 1), true},
        {"minimum code size 1 with a full table",
         Screen(200, 120, 2) + Image(200, 120, Noise(200 * 120, 2, 3), 1), true},
        {"minimum code size 1 with runs", Screen(64, 8, 2) + Image(64, 8, std::vector<uint8_t>(64 * 8, 1), 1),
         true},
        {"no colour table", Screen(6, 4, 0) + picture, true},
        {"no colour table, white transparent", Screen(6, 4, 0) + control({4, 1, 0, 0, 1, 0}) + picture, true},
        {"no colour table, transparent index beyond black and white",
         Screen(6, 4, 0) + control({4, 1, 0, 0, 2, 0}) + picture, true},
    };
    QTemporaryDir folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = folder.filePath(QStringLiteral("peer.gif"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.file + FileEnd);
        file.close();
        const QString giflib = GiflibDumpOf(path);
        ASSERT_FALSE(giflib.isEmpty());

        TGIFImage image;
        LoadImage(image, c.file + FileEnd);
        const QString ours = DumpOf(image);
        if (c.sameBlocks) {
            EXPECT_EQ(ours, giflib);
        } else {
            EXPECT_EQ(DumpLines(ours, QStringLiteral("frame")), DumpLines(giflib, QStringLiteral("frame")));
            EXPECT_EQ(DumpLines(ours, QStringLiteral("pixels")), DumpLines(giflib, QStringLiteral("pixels")));
        }
        const QRgb background = qRgb(255, 0, 255);
        EXPECT_EQ(RgbOf(OurPicture(image, background)), RgbOf(PeerPicture(giflib, background)));
    }
}

} // namespace
