// Streams: file and memory round trips, short reads and writes, open errors, 64-bit positions.
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/system/error_text.h"
#include "support/file_size_limit.h"
#include "support/limited_stream.h"
#include "support/qt_printers.h"
#include "support/test_env.h"

#include <gtest/gtest.h>

#include <QFile>
#include <cerrno>
#include <random>

namespace {

QString TestFile(const QString& name)
{
    // Each test file gets the "streams-" prefix inside the run's folder.
    return testRunFolder() + "/streams-" + name;
}

QByteArray Content(TCustomMemoryStream& stream)
{
    // Size bytes are copied from Memory, starting at offset zero whatever the position is.
    return QByteArray(stream.Memory(), qsizetype(stream.Size()));
}

} // namespace

TEST(Streams, FileStreamRoundTripThroughEveryOpenMode)
{
    const QString name = TestFile("modes.bin");
    {
        // fmCreate on an existing file truncates it, as the last block checks.
        TFileStream created(name, fmCreate);
        created.WriteBuffer("0123456789", 10);
        EXPECT_EQ(created.Size(), 10);
        EXPECT_EQ(created.FileName(), name);
    }
    {
        TFileStream writer(name, fmOpenWrite | fmShareExclusive);
        EXPECT_EQ(writer.Seek(4, soBeginning), 4);
        writer.WriteBuffer("ab", 2);
        char c;
        // A plain Read on a write-only stream reports zero bytes instead of throwing.
        EXPECT_EQ(writer.Read(&c, 1), 0); // opened for writing only
    }
    {
        TFileStream both(name, fmOpenReadWrite | fmShareDenyNone);
        // The file holds "0123ab6789"; two back from the end of 10 is 8, and writing "XYZ" there
        // replaces "89" and grows the file to 11.
        EXPECT_EQ(both.Seek(-2, soEnd), 8);
        both.WriteBuffer("XYZ", 3);
        both.SetPosition(0);
        char buffer[11] = {};
        both.ReadBuffer(buffer, 11);
        EXPECT_EQ(QByteArray(buffer, 11), "0123ab67XYZ");
        // Shrinking to 3 leaves "012", which the read-only block below relies on.
        both.SetSize(3);
        EXPECT_EQ(both.Size(), 3);
    }
    {
        TFileStream reader(name, fmOpenRead | fmShareDenyWrite);
        // Plain Write reports a short count of 0, while the Buffer variant turns the same
        // shortfall into EWriteError.
        EXPECT_EQ(reader.Write("x", 1), 0); // opened for reading only
        EXPECT_THROW(reader.WriteBuffer("x", 1), EWriteError);
        char buffer[8];
        // Only the 3 remaining bytes come back for a request of 8.
        EXPECT_EQ(reader.Read(buffer, 8), 3);
        // A target before the start returns -1 and leaves the position at 3.
        EXPECT_EQ(reader.Seek(-1, soBeginning), -1);
        EXPECT_EQ(reader.Position(), 3);
    }
    {
        TFileStream truncated(name, fmCreate);
        EXPECT_EQ(truncated.Size(), 0);
    }
}

// The buffered file stream against a plain model of a file (its bytes and a position): random
// reads, writes, moves, sizing and flushes of every length around the buffer's size agree step
// by step, and the file holds the model's bytes whenever the buffer has been written out.
TEST(Streams, BufferedFileStreamStaysExactAgainstAPlainModel)
{
    // The lengths straddle the buffer size, so writes land in the buffer, fill it exactly, or
    // spill over it by one byte or several blocks.
    const std::int64_t block = TFileStream::BufferSize;
    const std::int64_t lengths[] = {1, 2, 7, 255, 4096, block - 1, block, block + 1, 3 * block + 5};
    for (const unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        // below(n) returns a value in [0, n).
        const auto below = [&](std::int64_t n) { return std::int64_t(random() % std::uint64_t(n)); };
        const QString name = TestFile("model.bin");
        QByteArray model;
        std::int64_t position = 0;
        TFileStream stream(name, fmCreate);
        for (int step = 0; step < 300; ++step) {
            SCOPED_TRACE(step);
            const std::int64_t length = lengths[below(std::size(lengths))];
            // Writes and reads each take two of the eight cases, so they come twice as often as
            // the other steps.
            switch (below(8)) {
            case 0:
            case 1: { // write
                QByteArray bytes(length, Qt::Uninitialized);
                for (char& c : bytes)
                    c = char(random());
                ASSERT_EQ(stream.Write(bytes.constData(), length), length);
                // A write past the end leaves a gap that the file reads as zeros, so the model
                // pads with zeros first.
                if (position > model.size())
                    model.append(QByteArray(position - model.size(), '\0'));
                // replace overwrites what exists and appends the rest; at size 10, position 8 and
                // length 4 it replaces 2 bytes and the model grows to 12.
                model.replace(position, std::min<std::int64_t>(length, model.size() - position), bytes);
                position += length;
                break;
            }
            case 2:
            case 3: { // read
                QByteArray bytes(length, '\0');
                // Beyond the end the expected count is 0, and near the end it is whatever remains.
                const std::int64_t expected = std::clamp<std::int64_t>(model.size() - position, 0, length);
                ASSERT_EQ(stream.Read(bytes.data(), length), expected);
                ASSERT_EQ(bytes.left(expected), model.mid(position, expected));
                position += expected;
                break;
            }
            case 4: { // seek from each origin, sometimes before the start or past the end
                const TSeekOrigin origin = TSeekOrigin(below(3));
                const std::int64_t base = origin == soBeginning ? 0 : origin == soCurrent ? position : model.size();
                // The target base+offset spans from block/2 before the start to 1.5 blocks past
                // the end, so both refusals and seeks past the end occur.
                const std::int64_t offset = below(model.size() + 2 * block + 1) - base - block / 2;
                // A negative target must return -1 and leave the position alone, so the model
                // keeps its position in that case.
                const std::int64_t expected = base + offset < 0 ? -1 : base + offset;
                ASSERT_EQ(stream.Seek(offset, origin), expected);
                if (expected >= 0)
                    position = expected;
                break;
            }
            case 5: // small steps back and forth, as readers of formats take them
                if (position > 0) {
                    // Small backward steps may fall inside the buffer, which is where the stream's
                    // position bookkeeping is most easily off by one.
                    ASSERT_EQ(stream.Seek(-1, soCurrent), position - 1);
                    --position;
                }
                break;
            case 6: { // the file's size
                ASSERT_EQ(stream.Size(), model.size());
                if (below(4) == 0) {
                    // The new size may shrink or grow the file; the model leaves its position
                    // untouched, so the stream's SetSize must not move it either, even past the
                    // new end.
                    const std::int64_t size = below(model.size() + block);
                    stream.SetSize(size);
                    model.resize(size, '\0');
                }
                break;
            }
            case 7: { // written out: the file holds the model's bytes
                // After a flush an independent QFile reader must see exactly the model's bytes.
                stream.FlushBuffer();
                QFile file(name);
                ASSERT_TRUE(file.open(QIODevice::ReadOnly));
                ASSERT_EQ(file.readAll(), model);
                break;
            }
            }
            // The position is checked after every step, whatever the step did.
            ASSERT_EQ(stream.Position(), position);
        }
    }
}

// A write the system refuses once it leaves the buffer is never lost without a word: FlushBuffer
// names the file and the cause, later writes fail, and nothing is thrown from the destructor.
// Files that are not regular (here /dev/full) are not buffered: their writes fail at once.
TEST(Streams, WritesTheFileRefusesAreReported)
{
    const QString name = TestFile("limited.bin");
    const QByteArray bytes(1000, 'x');
    {
        TFileStream stream(name, fmCreate);
        // While the limit lives, writes beyond 1500 bytes fail with EFBIG, as the expected message
        // below shows.
        const FileSizeLimit limit(1500);
        EXPECT_EQ(stream.Write(bytes.constData(), 1000), 1000);
        // Both writes report full counts because the bytes have only reached the buffer, so the
        // refusal surfaces only at FlushBuffer.
        EXPECT_EQ(stream.Write(bytes.constData(), 1000), 1000); // still in the buffer
        try {
            stream.FlushBuffer();
            FAIL() << "no error";
        } catch (const EWriteError& e) {
            // The message carries the file name in quotes and then the system's text for the
            // error.
            EXPECT_EQ(e.Message, "Cannot write file \"" + name + "\". " + SysErrorMessage(EFBIG));
        }
        // Once a flush has failed, plain writes report 0 and the throwing variants keep raising.
        EXPECT_EQ(stream.Write(bytes.constData(), 10), 0);
        EXPECT_THROW(stream.WriteBuffer(bytes.constData(), 10), EWriteError);
        EXPECT_THROW(stream.FlushBuffer(), EWriteError);
    }
    {
        // A 200-character text exceeds the 100-byte limit, and the failure has to escape
        // SaveToFile as EWriteError.
        const FileSizeLimit limit(100);
        EXPECT_THROW(
            {
                TStringList lines;
                lines.SetText(QString(200, u'y'));
                lines.SaveToFile(name);
            },
            EWriteError);
    }
    // Because this file is not buffered, each write fails at once and FlushBuffer has nothing
    // pending to raise about.
    TFileStream full("/dev/full", fmOpenWrite);
    EXPECT_EQ(full.Write(bytes.constData(), 10), 0);
    EXPECT_NO_THROW(full.FlushBuffer());
}

TEST(Streams, ShortReadsRaiseReadErrorAndShortWritesWriteError)
{
    TMemoryStream stream;
    stream.WriteBuffer("abc", 3);
    stream.SetPosition(1);
    char buffer[4];
    try {
        // From position 1 only 2 of the 4 requested bytes exist, and a short read must raise.
        stream.ReadBuffer(buffer, 4);
        FAIL() << "no error";
    } catch (const EReadError& e) {
        EXPECT_EQ(e.Message, "Stream read error");
    }
    // A zero-length request never throws, even at any position.
    stream.ReadBuffer(buffer, 0); // nothing asked, nothing missing

    // The stream is built with 2, fewer than the 3 bytes written below, and the short write must
    // raise.
    TLimitedStream small(2);
    try {
        small.WriteBuffer("abc", 3);
        FAIL() << "no error";
    } catch (const EWriteError& e) {
        EXPECT_EQ(e.Message, "Stream write error");
    }
}

TEST(Streams, OpenAndCreateFailuresCarryTheNameAndTheSystemText)
{
    const QString missing = TestFile("no-such-folder/file.bin");
    try {
        TFileStream stream(missing, fmOpenRead);
        FAIL() << "opened";
    } catch (const EFOpenError& e) {
        // The missing folder makes opening fail with ENOENT, whose system text is appended after
        // the name.
        EXPECT_EQ(e.Message, "Cannot open file \"" + missing + "\". " + SysErrorMessage(ENOENT));
    }
    try {
        TFileStream stream(missing, fmCreate);
        FAIL() << "created";
    } catch (const EFCreateError& e) {
        // Only the prefix is compared; the system text that follows it is not checked.
        EXPECT_TRUE(e.Message.startsWith("Cannot create file \"" + missing + "\". "))
            << e.Message.toStdString();
    }
    // Opening a folder as a file stream must fail with EFOpenError.
    EXPECT_THROW({ TFileStream folder(testRunFolder(), fmOpenRead); }, EFOpenError);
}

TEST(Streams, PositionsPastFourGibibytesInASparseFile)
{
    const QString name = TestFile("sparse.bin");
    // 5 GiB plus 7 is 5368709127, beyond the 32-bit range, so positions and sizes must be 64-bit
    // all the way.
    const std::int64_t far = (std::int64_t(5) << 30) + 7;
    {
        TFileStream stream(name, fmCreate);
        EXPECT_EQ(stream.Seek(far, soBeginning), far);
        stream.WriteBuffer("tail", 4);
        EXPECT_EQ(stream.Position(), far + 4);
        EXPECT_EQ(stream.Size(), far + 4);
    }
    TFileStream stream(name, fmOpenRead);
    EXPECT_EQ(stream.Size(), far + 4);
    EXPECT_EQ(stream.Seek(-4, soEnd), far);
    char buffer[4];
    stream.ReadBuffer(buffer, 4);
    EXPECT_EQ(QByteArray(buffer, 4), "tail");
    stream.SetPosition(far - 1);
    stream.ReadBuffer(buffer, 1);
    // The byte before "tail" lies in the unwritten gap and reads as zero.
    EXPECT_EQ(buffer[0], 0);
}

TEST(Streams, MemoryStreamGrowsWithZerosAndKeepsItsPositionInRange)
{
    TMemoryStream stream;
    // A memory stream may seek past its end, and the next write fills the gap with zeros.
    EXPECT_EQ(stream.Seek(4, soBeginning), 4);
    stream.WriteBuffer("xy", 2);
    EXPECT_EQ(Content(stream), QByteArray("\0\0\0\0xy", 6));
    EXPECT_EQ(stream.Seek(-1, soCurrent), 5);
    // With size 6, a seek to -1 is refused and the position stays at 5.
    EXPECT_EQ(stream.Seek(-7, soEnd), -1);
    EXPECT_EQ(stream.Position(), 5);
    // Shrinking pulls the position back to the new size.
    stream.SetSize(3);
    EXPECT_EQ(stream.Position(), 3);
    stream.SetSize(5);
    // SetSize(3) already cut off "xy", so growing back to 5 yields only zeros.
    EXPECT_EQ(Content(stream), QByteArray("\0\0\0\0\0", 5));
    char c;
    stream.SetPosition(9);
    // Reading at a position past the end returns 0.
    EXPECT_EQ(stream.Read(&c, 1), 0);
    stream.Clear();
    EXPECT_EQ(stream.Size(), 0);
    EXPECT_EQ(stream.Position(), 0);
}

// The stream reads the array's own bytes, keeps them alive after the caller lets go of its array,
// and refuses writes without touching them.
TEST(Streams, ByteArrayStreamReadsInPlaceAndCannotBeWritten)
{
    static const char stored[] = "parser image";
    // fromRawData does not copy, so the stream must expose the static array's address itself.
    TByteArrayStream inPlace(QByteArray::fromRawData(stored, 12));
    EXPECT_EQ(inPlace.Memory(), stored);
    QByteArray shared("abcdef");
    // The stream shares the array, so clearing the caller's copy leaves the stream's data alive.
    TByteArrayStream held(shared);
    shared.clear();
    char read[4] = {};
    EXPECT_EQ(held.Seek(2, soBeginning), 2);
    held.ReadBuffer(read, 3);
    EXPECT_STREQ(read, "cde");
    EXPECT_EQ(held.Write("zz", 2), 0);
    EXPECT_THROW(held.WriteBuffer("zz", 2), EWriteError);
    held.SetPosition(0);
    // The refused writes left the bytes unchanged.
    EXPECT_EQ(Content(held), QByteArray("abcdef"));
    EXPECT_EQ(held.Size(), 6);
}

TEST(Streams, CopyFromFilesAndMemory)
{
    TMemoryStream source;
    QByteArray data;
    // i*7 wraps around in char, so the data covers many byte values.
    for (int i = 0; i < 200000; ++i)
        data += char(i * 7);
    source.WriteBuffer(data.constData(), data.size());

    const QString name = TestFile("copy.bin");
    {
        TFileStream file(name, fmCreate);
        // After WriteBuffer the source stands at its end, yet a count of 0 still copies all 200000
        // bytes from its start.
        EXPECT_EQ(file.CopyFrom(source, 0), data.size()); // whole source, from its start
    }
    TMemoryStream loaded;
    // LoadFromFile leaves the position at 0.
    loaded.LoadFromFile(name);
    EXPECT_EQ(Content(loaded), data);
    EXPECT_EQ(loaded.Position(), 0);

    TMemoryStream part;
    loaded.SetPosition(10);
    // A nonzero count copies from the current position, here bytes 10 to 14.
    EXPECT_EQ(part.CopyFrom(loaded, 5), 5);
    EXPECT_EQ(Content(part), data.mid(10, 5));
    loaded.SetPosition(loaded.Size() - 2);
    // Only 2 bytes remain, so asking for 5 raises EReadError.
    EXPECT_THROW(part.CopyFrom(loaded, 5), EReadError);

    TMemoryStream saved;
    // part stands at its end after CopyFrom, yet both saves write all 5 bytes, so they start from
    // the beginning.
    part.SaveToStream(saved);
    part.SaveToFile(name);
    loaded.LoadFromFile(name);
    EXPECT_EQ(Content(saved), data.mid(10, 5));
    EXPECT_EQ(Content(loaded), data.mid(10, 5));
}
