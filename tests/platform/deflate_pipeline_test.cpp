// The deflate pipeline: the pieces of each file join into one raw deflate stream of the file as it
// is when read, in the archive's order, and files that cannot be opened say so.
#include "platform/system/name_encoding.h"
#include "platform/zip/deflate_pipeline.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cerrno>
#include <random>

namespace {

// Case sizes are written as multiples of the pipeline's own piece length, so they stay on piece
// boundaries if that length changes.
constexpr qint64 Piece = TDeflatePipeline::PieceBytes;

// Text for the first half, random bytes for the rest: deflate meets both kinds of block.
QByteArray Content(qint64 size, unsigned seed)
{
    std::mt19937 random(seed);
    QByteArray bytes;
    bytes.reserve(size);
    // Numbered text lines fill the buffer up to half the size and are cut to exactly size/2, then
    // random bytes fill the rest. For size 0 both loops are skipped and the content is empty.
    while (bytes.size() < size / 2)
        bytes += QByteArray::number(quint32(random() % 1000)) + " listing entry\n";
    bytes.truncate(size / 2);
    while (bytes.size() < size)
        bytes += char(random());
    return bytes;
}

QByteArray InflateRaw(const QByteArray& deflated)
{
    z_stream stream{};
    // A negative window size makes zlib expect raw deflate with no header or trailer, so the
    // pipeline's joined pieces must be exactly that. The loop gathers 64 KiB of output at a time
    // while inflate returns Z_OK; any other result ends it and must be Z_STREAM_END.
    EXPECT_EQ(inflateInit2(&stream, -MAX_WBITS), Z_OK);
    QByteArray out;
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(deflated.constData()));
    stream.avail_in = uInt(deflated.size());
    int result = Z_OK;
    while (result == Z_OK) {
        char block[65536];
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        result = inflate(&stream, Z_NO_FLUSH);
        out.append(block, qsizetype(sizeof block - stream.avail_out));
    }
    EXPECT_EQ(result, Z_STREAM_END);
    EXPECT_EQ(stream.avail_in, 0u); // nothing after the stream's end
    inflateEnd(&stream);
    return out;
}

TZipSourceFile Source(const TTempTree& tree, const QString& name, qint64 listedSize)
{
    // The on-disk path and the archive name are both encoded. The listed size is carried
    // separately because it may differ from what is read.
    return {EncodeName(tree.Path(name)), EncodeName(name), listedSize};
}

TEST(DeflatePipeline, PiecesJoinIntoEachFileAsItIsWhenRead)
{
    struct Case {
        const char* name;
        qint64 listed; // the size the listing saw
        qint64 size;   // the size when read
    };
    const Case cases[] = {
        {"empty", 0, 0},
        {"one piece to the byte", Piece, Piece},
        {"several pieces, the last short", 2 * Piece + 12345, 2 * Piece + 12345},
        {"grew since it was listed", 100, Piece + 500},
        {"shrank since it was listed", 3 * Piece, Piece / 2},
    };
    TTempTree tree;
    std::vector<TZipSourceFile> files;
    std::vector<QByteArray> contents;
    for (const Case& c : cases) {
        contents.push_back(Content(c.size, unsigned(files.size())));
        tree.File(c.name, contents.back());
        files.push_back(Source(tree, c.name, c.listed));
    }

    TDeflatePipeline pipeline(files, 6, 4);
    for (std::size_t file = 0; file < files.size(); ++file) {
        SCOPED_TRACE(cases[file].name);
        QByteArray deflated;
        qint64 read = 0;
        // Each piece's CRC is joined onto the running one with crc32_combine over its Read bytes.
        // The result matches the CRC of the whole content only if the pieces arrive in order and
        // cover every byte once.
        uLong crc = crc32(0, nullptr, 0);
        for (;;) {
            const TDeflatePipeline::TPiece piece = pipeline.Take(file);
            ASSERT_EQ(piece.Errno, 0);
            deflated += piece.Deflated;
            read += piece.Read;
            crc = crc32_combine(crc, piece.Crc, piece.Read);
            if (piece.Last)
                break;
        }
        const QByteArray& content = contents[file];
        // The totals follow the file as read, not as listed. The "grew" case yields Piece + 500
        // bytes although 100 were listed, and the "shrank" case yields Piece / 2 although 3 ×
        // Piece were listed.
        EXPECT_EQ(read, content.size());
        EXPECT_EQ(crc, crc32(0, reinterpret_cast<const Bytef*>(content.constData()), uInt(content.size())));
        EXPECT_TRUE(InflateRaw(deflated) == content);
    }
}

TEST(DeflatePipeline, AFileThatCannotBeOpenedSaysWhyAndTheNextOneFollows)
{
    TTempTree tree;
    tree.File("target", "linked");
    tree.Link("link", tree.Path("target"));
    tree.File("after", "after");
    const std::vector<TZipSourceFile> files{Source(tree, "missing", 10), Source(tree, "link", 6),
                                            Source(tree, "after", 5)};

    TDeflatePipeline pipeline(files, 6, 2);
    const TDeflatePipeline::TPiece missing = pipeline.Take(0);
    EXPECT_TRUE(missing.OpenFailed);
    EXPECT_EQ(missing.Errno, ENOENT);
    // The link's target exists, so the ELOOP failure comes from the link itself.
    const TDeflatePipeline::TPiece link = pipeline.Take(1);
    EXPECT_TRUE(link.OpenFailed); // never followed
    EXPECT_EQ(link.Errno, ELOOP);
    // The two failures do not hold up the queue: the third file still arrives, and its 5 bytes
    // come whole in a single last piece.
    const TDeflatePipeline::TPiece after = pipeline.Take(2);
    EXPECT_EQ(after.Errno, 0);
    EXPECT_TRUE(after.Last);
    EXPECT_EQ(InflateRaw(after.Deflated), "after");
}

} // namespace
