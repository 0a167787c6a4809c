// Table stream encodings: value-to-bytes tables, round trips, truncated streams and refused writes.
#include "editor/document/table_stream.h"
#include "platform/rtl/streams.h"
#include "support/limited_stream.h"
#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Copies the whole buffer regardless of the current position, so it shows every byte written.
QByteArray Content(TMemoryStream& stream)
{
    return QByteArray(stream.Memory(), qsizetype(stream.Size()));
}

// Fills Stream with Bytes and moves back to their start.
void FillStream(TMemoryStream& stream, const QByteArray& bytes)
{
    stream.WriteBuffer(bytes.constData(), bytes.size());
    // Without the rewind a reader would start at the end and fail on its first byte.
    stream.SetPosition(0);
}

// One row pairs a writer with the exact bytes it must produce and a check that reads them back.
// The three table-driven tests below all walk the same rows.
struct Encoding {
    const char* name;
    std::function<void(TStream&)> write;
    // Also gives the lengths that the truncation and short-write tests cut to.
    QByteArray bytes;
    // Reads the value back and tells whether it is the one written.
    std::function<bool(TStream&)> readsBack;
};

const std::vector<Encoding>& Encodings()
{
    // Multi-byte values are stored low byte first: 0xBEEF becomes EF BE and -2 becomes FE FF FF
    // FF. Short strings carry a one-byte length and long strings a four-byte one, so "abc" takes 4
    // and 7 bytes.
    static const std::vector<Encoding> table = {
        {"byte", [](TStream& s) { WriteByte(s, 0xA5); }, QByteArray("\xA5", 1),
         [](TStream& s) { return ReadByte(s) == 0xA5; }},
        {"word", [](TStream& s) { WriteWord(s, 0xBEEF); }, QByteArray("\xEF\xBE", 2),
         [](TStream& s) { return ReadWord(s) == 0xBEEF; }},
        {"integer", [](TStream& s) { WriteInteger(s, 0x12345678); }, QByteArray("\x78\x56\x34\x12", 4),
         [](TStream& s) { return ReadInteger(s) == 0x12345678; }},
        {"negative integer", [](TStream& s) { WriteInteger(s, -2); }, QByteArray("\xFE\xFF\xFF\xFF", 4),
         [](TStream& s) { return ReadInteger(s) == -2; }},
        {"short string", [](TStream& s) { WriteShortString(s, "abc"); },
         QByteArray("\x03"
                    "abc",
                    4),
         [](TStream& s) { return ReadShortString(s) == "abc"; }},
        {"empty short string", [](TStream& s) { WriteShortString(s, ""); }, QByteArray("\x00", 1),
         [](TStream& s) { return ReadShortString(s).isEmpty(); }},
        {"long string", [](TStream& s) { WriteLongString(s, QByteArray("a\0\xFF", 3)); },
         QByteArray("\x03\x00\x00\x00"
                    "a\0\xFF",
                    7),
         [](TStream& s) { return ReadLongString(s) == QByteArray("a\0\xFF", 3); }},
        {"empty long string", [](TStream& s) { WriteLongString(s, ""); }, QByteArray("\0\0\0\0", 4),
         [](TStream& s) { return ReadLongString(s).isEmpty(); }},
        {"shift state", [](TStream& s) { WriteShiftState(s, 0x45); }, QByteArray("\x45\0\0\0", 4),
         [](TStream& s) { return ReadShiftState(s) == 0x45; }},
    };
    return table;
}

} // namespace

TEST(TableStream, EveryEncodingWritesItsBytesAndReadsBack)
{
    for (const Encoding& e : Encodings()) {
        SCOPED_TRACE(e.name);
        TMemoryStream stream;
        e.write(stream);
        EXPECT_EQ(Content(stream), e.bytes);
        // Rewinds before reading back. The position check that follows shows each reader consumes
        // exactly the bytes its writer produced, no more and no fewer.
        stream.SetPosition(0);
        EXPECT_TRUE(e.readsBack(stream));
        EXPECT_EQ(stream.Position(), e.bytes.size());
    }
}

TEST(TableStream, EveryReaderOnATruncatedStreamRaisesTheReadError)
{
    for (const Encoding& e : Encodings()) {
        // Every strict prefix is tried, from empty up to one byte short. An integer is cut to 0,
        // 1, 2 and 3 bytes.
        for (qsizetype cut = 0; cut < e.bytes.size(); ++cut) {
            SCOPED_TRACE(std::string(e.name) + " cut to " + std::to_string(cut));
            TMemoryStream stream;
            FillStream(stream, e.bytes.left(cut));
            EXPECT_THROW(e.readsBack(stream), EReadError);
        }
    }
}

TEST(TableStream, EveryWriterOnAShortWriteRaisesTheWriteError)
{
    for (const Encoding& e : Encodings()) {
        SCOPED_TRACE(e.name);
        // Built with one byte fewer than the encoding writes, so the last byte at the latest
        // cannot go out.
        TLimitedStream stream(e.bytes.size() - 1);
        EXPECT_THROW(e.write(stream), EWriteError);
    }
}

TEST(TableStream, ShiftStateWriterDropsTheHighBitsAndTheReaderKeepsThem)
{
    TMemoryStream stream;
    // All bits set goes in, but the expected bytes hold only 0x7F in the first byte and zeros
    // after.
    WriteShiftState(stream, 0xFFFFFFFF);
    EXPECT_EQ(Content(stream), QByteArray("\x7F\0\0\0", 4));

    TMemoryStream stored;
    FillStream(stored, QByteArray("\xFF\x80\x01\xF0", 4));
    // Reading keeps all four bytes as stored, low byte first: FF 80 01 F0 gives 0xF00180FF.
    EXPECT_EQ(ReadShiftState(stored), 0xF00180FFu);
}

TEST(TableStream, ShortStringOf255CharactersRoundTripsAnd256IsRefused)
{
    QByteArray longest(255, '\0');
    // Bytes run 255 down to 1, so each position holds a different value and a shifted or dropped
    // byte shows up.
    for (int i = 0; i < longest.size(); ++i)
        longest[i] = char(255 - i);
    TMemoryStream stream;
    WriteShortString(stream, longest);
    // 255 characters plus the one length byte.
    EXPECT_EQ(stream.Size(), 256);
    EXPECT_EQ(std::uint8_t(stream.Memory()[0]), 255);
    stream.SetPosition(0);
    EXPECT_EQ(ReadShortString(stream), longest);

    TMemoryStream refused;
    EXPECT_THROW(WriteShortString(refused, QByteArray(256, 'x')), EWriteError);
    // The refused write leaves the stream empty, with not even a length byte.
    EXPECT_EQ(refused.Size(), 0);
}

TEST(TableStream, LongStringWithAStoredLengthBeyondTheStreamIsReadError)
{
    // The stored lengths are 0x7FFFFFFF, 4 (one more than the three bytes that follow) and all
    // bits set. Each one runs past the data.
    for (const QByteArray& bytes : {QByteArray("\xFF\xFF\xFF\x7F"
                                               "abc",
                                               7),
                                    QByteArray("\x04\0\0\0"
                                               "abc",
                                               7),
                                    QByteArray("\xFF\xFF\xFF\xFF"
                                               "abc",
                                               7)}) {
        TMemoryStream stream;
        FillStream(stream, bytes);
        // The hex dump names the failing case.
        EXPECT_THROW(ReadLongString(stream), EReadError) << bytes.toHex().toStdString();
    }
}
