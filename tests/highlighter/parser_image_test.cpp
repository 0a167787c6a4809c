// The compiled table image and the "Parser" property: byte-stable round trips, what is and is not
// stored, the version-mismatch path, copying parsers, and truncated and malformed images.
#include "compress_bytes.h"
#include "sample_parser.h"
#include "table_builder.h"

#include "editor/language/sm_settings.h"
#include "editor/document/syntax_memo_error.h"
#include "editor/document/table_stream.h"
#include "highlighter/compressor_exceptions.h"
#include "highlighter/parser_image.h"

#include "support/qt_printers.h"
#include "support/scripted_prompts.h"

#include <gtest/gtest.h>

#include <QMessageBox>
#include <functional>
#include <optional>
#include <tuple>

namespace {

// The stream is rewound after writing so the next read starts at the first byte.
void Refill(TMemoryStream& Stream, const QByteArray& Bytes)
{
    Stream.Clear();
    Stream.WriteBuffer(Bytes.constData(), Bytes.size());
    Stream.SetPosition(0);
}

// The bare table image as WriteParserImage writes it, without the property's version and size
// header.
QByteArray Image(const TSyntaxMemoParser& Parser)
{
    TMemoryStream stream;
    WriteParserImage(Parser, stream);
    return StreamContent(stream);
}

// The property as WriteData writes it; it starts with a little-endian version word.
QByteArray Property(const TSyntaxMemoParser& Parser)
{
    TMemoryStream stream;
    Parser.WriteData(stream);
    return StreamContent(stream);
}

// A property of the given version holding Image, with its stated size.
QByteArray PropertyOf(int Version, const QByteArray& Image, std::int32_t StatedSize)
{
    // Version and stated size are written freely, so tests can give sizes that disagree with the
    // container.
    TMemoryStream stream;
    WriteWord(stream, std::uint16_t(Version));
    WriteInteger(stream, StatedSize);
    // The image is wrapped in a container compressed with MethodKH, the form in which the property
    // carries it.
    const QByteArray container = CompressBytes(Image, TCompressor::MethodKH);
    stream.WriteBuffer(container.constData(), container.size());
    return StreamContent(stream);
}

void ReadProperty(TSyntaxMemoParser& Parser, const QByteArray& Bytes)
{
    TMemoryStream stream;
    Refill(stream, Bytes);
    Parser.ReadData(stream);
}

// Tables are reset before reading, so a failed read cannot leave tables from the previous one.
void ReadImage(TSyntaxMemoParser& Parser, const QByteArray& Bytes)
{
    TMemoryStream stream;
    Refill(stream, Bytes);
    Parser.ResetTables();
    ReadParserImage(Parser, stream, TSyntaxMemoParser::ParserVersion);
}

// A parser counts as empty when none of the 256 entries in the four per-value tables is set,
// NoStateTables is true, there are no keywords and UsesEvents is false.
bool TablesEmpty(const TSyntaxMemoParser& Parser)
{
    const TParserTables& tables = Parser.Tables();
    for (int i = 0; i < 256; ++i) {
        if (tables.Handlers[i] || tables.StartTable[i] || tables.Transitions[i] || tables.StateStartTables[i])
            return false;
    }
    return tables.NoStateTables && tables.Keywords.Words.empty() && !tables.UsesEvents;
}

// The image's bytes at the end: state start tables (their count last before), three sets, a byte.
constexpr int ImageTailSize = 3 * 32 + 1;

std::int32_t StateTableCount(const QByteArray& Image)
{
    TMemoryStream stream;
    // The state table count is the 4 bytes just before the tail; for a 1000-byte image that is
    // mid(899, 4).
    Refill(stream, Image.mid(Image.size() - ImageTailSize - 4, 4));
    return ReadInteger(stream);
}

TEST(ParserImage, RoundTripIsByteStableAndKeepsEveryTable)
{
    TSyntaxMemoParser original;
    BuildSampleParser(original);
    const QByteArray property = Property(original);
    // Bytes 0x33 0x00 are the word 0x0033, which is 51, with the low byte first.
    ASSERT_EQ(property.left(2), QByteArray::fromHex("3300")); // version 51

    TSyntaxMemoParser copy;
    ReadProperty(copy, property);
    // Writing the copy again reproduces the property byte for byte.
    EXPECT_EQ(Property(copy), property);
    EXPECT_EQ(Image(copy), Image(original));

    EXPECT_EQ(copy.Tables().StateTableStates, TSM_StateSet::Of({2, 3}));
    EXPECT_FALSE(copy.Tables().NoStateTables);
    EXPECT_EQ(copy.Tables().StateStartTables[2]->Ranges.size(), 2u);
    EXPECT_EQ(copy.Tables().StateStartTables[2]->Ranges[1].Low, 'a');
    EXPECT_EQ(copy.Tables().ContextStates[5], TSM_StateSet::Of({1}));
    EXPECT_EQ(copy.Tables().ContextStates[7], copy.Tables().DefaultStates);
    EXPECT_EQ(copy.Tables().AnchorStates, original.Tables().AnchorStates);
    EXPECT_EQ(copy.Tables().BoundStates, original.Tables().BoundStates);
    EXPECT_TRUE(copy.Tables().UsesEvents);
    EXPECT_EQ(copy.Settings().Name, "Sample");
    EXPECT_EQ(copy.Settings().StreamVersion, TSM_Settings::CurrentStreamVersion);
    // Transitions are compared by content; handlers and start tables only by whether they are
    // present.
    for (int v = 0; v < 256; ++v) {
        ASSERT_EQ(bool(copy.Tables().Transitions[v]), bool(original.Tables().Transitions[v])) << v;
        if (copy.Tables().Transitions[v]) {
            EXPECT_EQ(*copy.Tables().Transitions[v], *original.Tables().Transitions[v]) << v;
        }
        EXPECT_EQ(bool(copy.Tables().Handlers[v]), bool(original.Tables().Handlers[v])) << v;
        EXPECT_EQ(bool(copy.Tables().StartTable[v]), bool(original.Tables().StartTable[v])) << v;
    }
    // Group IDs are the reader's own; what the tables do is the same.
    EXPECT_EQ(Tokenize(copy, SampleParserText), Tokenize(original, SampleParserText));
}

TEST(ParserImage, WithoutStateBlocksTheCountIsZero)
{
    TSyntaxMemoParser parser;
    TTableBuilder b(parser);
    b.Single(1, "x");
    b.Finish();
    // A parser built without state blocks writes a count of 0.
    EXPECT_EQ(StateTableCount(Image(parser)), 0);

    TSyntaxMemoParser sample;
    BuildSampleParser(sample);
    // Setting NoStateTables alone is enough for the writer to drop blocks that the sample does
    // have.
    sample.EditTables().NoStateTables = true; // blocks that say they are not there are not written
    const QByteArray image = Image(sample);
    EXPECT_EQ(StateTableCount(image), 0);
    TSyntaxMemoParser copy;
    ReadImage(copy, image);
    EXPECT_TRUE(copy.Tables().NoStateTables);
    EXPECT_TRUE(copy.Tables().StateTableStates.IsEmpty());
    EXPECT_EQ(copy.Tables().StateStartTables[2], nullptr);
}

TEST(ParserImage, ContextStatesEqualToTheDefaultAreNotStored)
{
    TSyntaxMemoParser parser;
    TTableBuilder b(parser);
    parser.EditTables().DefaultStates = TSM_StateSet::Of({4});
    b.Finish();
    const QByteArray plain = Image(parser);
    parser.EditTables().ContextStates[9] = TSM_StateSet::Of({1});
    const QByteArray withOne = Image(parser);
    // One entry that differs from the default costs 33 bytes: 1 byte for the token value and 32
    // bytes for its set.
    EXPECT_EQ(withOne.size(), plain.size() + 33); // token value and set of the one entry

    TSyntaxMemoParser copy;
    ReadImage(copy, withOne);
    // Entries absent from the image read back as DefaultStates, here {4}.
    for (int v = 0; v < 256; ++v)
        EXPECT_EQ(copy.Tables().ContextStates[v], v == 9 ? TSM_StateSet::Of({1}) : TSM_StateSet::Of({4}))
            << v;
}

TEST(ParserImage, ReadingReplacesTheTablesAndAFailedReadLeavesThemReset)
{
    TSyntaxMemoParser sample;
    BuildSampleParser(sample);
    const QByteArray property = Property(sample);

    TSyntaxMemoParser parser;
    BuildSampleParser(parser);
    TSyntaxMemoParser empty;
    // Reading an empty parser's property replaces the sample's tables rather than merging with
    // them.
    ReadProperty(parser, Property(empty));
    EXPECT_TRUE(TablesEmpty(parser));
    EXPECT_EQ(parser.Settings().Name, empty.Settings().Name);

    BuildSampleParser(parser);
    // A property one byte short throws, and the tables are left reset, not half read.
    EXPECT_THROW(ReadProperty(parser, property.left(property.size() - 1)), Exception);
    EXPECT_TRUE(TablesEmpty(parser));
}

TEST(ParserImage, Version50ReadsAlikeWithoutTheGutterFont)
{
    TSyntaxMemoParser sample;
    BuildSampleParser(sample);
    const QByteArray image51 = Image(sample);
    // Version 50 settings streams end without the gutter font.
    TMemoryStream settings;
    sample.Settings().StreamVersion = 51;
    sample.Settings().SaveToStream(settings);
    const QByteArray settings51 = StreamContent(settings);
    settings.Clear();
    sample.Settings().StreamVersion = 50;
    sample.Settings().SaveToStream(settings);
    // The version is restored so that Image(sample) and later writes use the current format.
    sample.Settings().StreamVersion = TSM_Settings::CurrentStreamVersion;
    const QByteArray image50 = StreamContent(settings) + image51.mid(settings51.size());
    ASSERT_LT(image50.size(), image51.size());

    TSyntaxMemoParser parser;
    ReadProperty(parser, PropertyOf(50, image50, image50.size()));
    // Reading the version 50 property and writing again gives the version 51 image, so only the
    // missing gutter font differed.
    EXPECT_EQ(Image(parser), image51);
}

TEST(ParserImage, OlderVersionWhileTheFormIsReadRaises)
{
    TSyntaxMemoParser parser;
    parser.Name = QStringLiteral("Parser1");
    BuildSampleParser(parser);
    TMemoryStream stream;
    // The payload is arbitrary: the version word 49 alone produces the error expected below.
    Refill(stream, PropertyOf(49, "whatever", 8));
    try {
        // While the form is read, the version mismatch raises ESyntaxMemoParserError with the
        // parser's name leading the message.
        parser.ReadFromForm(stream);
        ADD_FAILURE() << "no exception";
    } catch (const ESyntaxMemoParserError& e) {
        EXPECT_EQ(e.Message, "Parser1: DFM file saved by different version of TSyntaxMemoParser.\r\n"
                             "Recompile script to update DFM file.\r\n"
                             "Expected version was 51 read version was 49");
    }
    // The mismatch also leaves the previously built tables reset.
    EXPECT_TRUE(TablesEmpty(parser));
}

TEST(ParserImage, OlderVersionOutsideLoadingGoesToTheEventOrAMessage)
{
    const QByteArray property = PropertyOf(49, "whatever", 8);
    TSyntaxMemoParser parser;
    parser.Name = QStringLiteral("Parser1");
    BuildSampleParser(parser);
    std::vector<std::tuple<TObject*, int, int>> calls;
    parser.OnParserVersionError = [&](TObject* Sender, int Encountered, int Expected) {
        calls.emplace_back(Sender, Encountered, Expected);
    };
    ReadProperty(parser, property);
    // Outside form loading the handler is called once with the parser, the version read (49) and
    // the one expected (51), and nothing is thrown.
    EXPECT_EQ(calls, (std::vector<std::tuple<TObject*, int, int>>{{&parser, 49, 51}}));
    EXPECT_TRUE(TablesEmpty(parser));

    // Without a handler an information box says so.
    parser.OnParserVersionError = nullptr;
    QString shown;
    TScriptedPrompts prompts;
    prompts.Then([&](QDialog& Dialog) {
        shown = static_cast<QMessageBox&>(Dialog).text();
        // Without a handler the same text appears in a box that is closed with OK.
        Click(QStringLiteral("OK"))(Dialog);
    });
    ReadProperty(parser, property);
    EXPECT_TRUE(shown.startsWith("Parser1: DFM file saved by different version")) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith("Expected version was 51 read version was 49")) << shown.toStdString();
}

TEST(ParserImage, AssignCopiesAParserAndRefusesAnythingElse)
{
    TSyntaxMemoParser sample;
    BuildSampleParser(sample);
    TSyntaxMemoParser copy;
    copy.Assign(sample);
    EXPECT_EQ(Image(copy), Image(sample));
    EXPECT_EQ(Tokenize(copy, SampleParserText), Tokenize(sample, SampleParserText));
    // Assigning a parser to itself leaves its image unchanged.
    copy.Assign(copy);
    EXPECT_EQ(Image(copy), Image(sample));

    TMemoCore memo;
    try {
        // Assigning any object that is not a parser throws ESyntaxMemo naming both classes.
        copy.Assign(memo);
        ADD_FAILURE() << "no exception";
    } catch (const ESyntaxMemo& e) {
        EXPECT_EQ(e.Message, "Cannot assign a TMemoCore to TSyntaxMemoParser");
    }
}

TEST(ParserImage, EveryPrefixFails)
{
    TSyntaxMemoParser sample;
    BuildSampleParser(sample);
    const QByteArray property = Property(sample);
    const QByteArray image = Image(sample);
    TSyntaxMemoParser parser;
    // Every shorter property throws; a broad Exception is expected because the failure may come
    // from the header or from the container.
    for (qsizetype n = 0; n < property.size(); ++n)
        EXPECT_THROW(ReadProperty(parser, property.left(n)), Exception) << n;
    // Every shorter bare image throws EReadError.
    for (qsizetype n = 0; n < image.size(); ++n)
        EXPECT_THROW(ReadImage(parser, image.left(n)), EReadError) << n;
}

// --- malformed images, composed byte by byte ---

class TImageComposer {
public:
    // Each composed image starts with current-version settings and an empty keyword list, the
    // parts that come before the table items.
    TImageComposer()
    {
        TSM_Settings settings;
        settings.StreamVersion = TSyntaxMemoParser::ParserVersion;
        settings.SaveToStream(stream_);
        TSyntaxKeywords().SaveToStream(stream_);
    }
    TImageComposer& Integer(std::int32_t Value)
    {
        WriteInteger(stream_, Value);
        return *this;
    }
    TImageComposer& Byte(std::uint8_t Value)
    {
        WriteByte(stream_, Value);
        return *this;
    }
    TImageComposer& Word(std::uint16_t Value)
    {
        WriteWord(stream_, Value);
        return *this;
    }
    TImageComposer& Group()
    {
        TSM_CharGroup().SaveToStream(stream_);
        return *this;
    }
    TImageComposer& Set()
    {
        // Every set the composer writes is the set {0}.
        WriteStateSet(stream_, TSM_StateSet::Of({0}));
        return *this;
    }
    // A set rule, or a scanner rule with Number.
    TImageComposer& Rule(std::optional<int> Number = {})
    {
        // A rule is byte 0 and a character group followed by a flag; with a number, byte 0 and the
        // number follow as an integer.
        Byte(0).Group().Byte(Number.has_value());
        if (Number)
            Byte(0).Integer(*Number);
        return *this;
    }
    TImageComposer& EndRule(int Groups = 1)
    {
        // An end rule is bytes 1 and 0, then a group count and that many empty groups.
        Byte(1).Byte(0).Byte(std::uint8_t(Groups));
        for (int k = 0; k < Groups; ++k)
            Group();
        return *this;
    }
    TImageComposer& ScannerEndRule(int Number)
    {
        // A scanner end rule is bytes 0, 1 and 0 followed by the scanner number.
        return Byte(0).Byte(1).Byte(0).Integer(Number);
    }
    // A definition with the given start, body and end (as composer steps).
    TImageComposer& Definition(std::optional<int> Start = 10, std::optional<int> Body = {},
                               std::function<void(TImageComposer&)> End = {})
    {
        // A definition is its start rule, one set and its body rule, then its end (an end rule
        // with one group by default) and the byte 7.
        Rule(Start).Set().Rule(Body);
        if (End)
            End(*this);
        else
            EndRule();
        return Byte(7);
    }
    // Empty item counts from the given item on (3 handlers .. 7 state tables), then the sets.
    TImageComposer& Rest(int FromItem)
    {
        // Rest(3) writes five zero counts (items 3 to 7), Rest(7) writes one; the three sets and a
        // final byte 0 follow.
        for (int item = FromItem; item <= 7; ++item)
            Integer(0);
        return Set().Set().Set().Byte(0);
    }
    QByteArray Bytes() { return StreamContent(stream_); }

private:
    TMemoryStream stream_;
};

struct TMalformed {
    const char* Name;
    std::function<void(TImageComposer&)> Compose;
    // Valid cases mark the edges that must still read, so the failing cases around them show where
    // each range ends.
    bool Valid = false; // the control cases that must read
};

// gtest prints each parameter through this, so a failing case is reported by its Name.
void PrintTo(const TMalformed& c, std::ostream* os)
{
    *os << c.Name;
}

class MalformedImages : public testing::TestWithParam<TMalformed> {};

TEST_P(MalformedImages, FailWithAReadErrorAndResetTables)
{
    TImageComposer composer;
    GetParam().Compose(composer);
    const QByteArray image = composer.Bytes();
    TSyntaxMemoParser parser;
    // Control cases must read both as a bare image and wrapped in a version 51 property.
    if (GetParam().Valid) {
        EXPECT_NO_THROW(ReadImage(parser, image));
        EXPECT_NO_THROW(ReadProperty(parser, PropertyOf(51, image, image.size())));
        return;
    }
    EXPECT_THROW(ReadImage(parser, image), EReadError);
    // Tables are built before the failing read so that the reset afterwards is observable.
    BuildSampleParser(parser);
    EXPECT_THROW(ReadProperty(parser, PropertyOf(51, image, image.size())), EReadError);
    EXPECT_TRUE(TablesEmpty(parser));
}

using C = TImageComposer;

INSTANTIATE_TEST_SUITE_P(
    Table, MalformedImages,
    testing::Values(
        TMalformed{"Empty", [](C& c) { c.Rest(3); }, true},
        TMalformed{"HandlerWithEveryScanner",
                   [](C& c) {
                       // Twenty-one handlers with scanner numbers 0 to 20 and end scanner 13 all
                       // read, so 20 and 13 are accepted.
                       c.Integer(21);
                       for (int n = 0; n <= 20; ++n)
                           c.Byte(std::uint8_t(n)).Rule(n).ScannerEndRule(13);
                       c.Rest(4);
                   },
                   true},
        TMalformed{"DefinitionsWithFourEndGroups",
                   [](C& c) {
                       // A body scanner of 13 and four end groups both read.
                       c.Integer(0).Integer(1).Byte('a').Definition(
                           std::nullopt, 13, [](C& d) { d.EndRule(4); });
                       c.Rest(5);
                   },
                   true},
        TMalformed{"SetCount5",
                   [](C& c) {
                       // Five end groups fail where four read.
                       c.Integer(1).Byte(7).Rule().EndRule(5);
                       c.Rest(4);
                   }},
        TMalformed{"HandlerBodyScanner21",
                   [](C& c) {
                       // A body scanner of 21 fails where 20 read.
                       c.Integer(1).Byte(7).Rule(21).EndRule(0);
                       c.Rest(4);
                   }},
        TMalformed{"HandlerBodyScanner99",
                   [](C& c) {
                       c.Integer(1).Byte(7).Rule(99).EndRule(0);
                       c.Rest(4);
                   }},
        TMalformed{"HandlerEndScanner14",
                   [](C& c) {
                       // An end scanner of 14 fails where 13 read.
                       c.Integer(1).Byte(7).Rule().ScannerEndRule(14);
                       c.Rest(4);
                   }},
        TMalformed{"NegativeScanner",
                   [](C& c) {
                       c.Integer(1).Byte(7).Rule(-1).EndRule(0);
                       c.Rest(4);
                   }},
        TMalformed{"StartScanner9",
                   [](C& c) {
                       // The default start scanner 10 reads; 9 and 21 both fail.
                       c.Integer(0).Integer(1).Byte('a').Definition(9);
                       c.Rest(5);
                   }},
        TMalformed{"StartScanner21",
                   [](C& c) {
                       c.Integer(0).Integer(1).Byte('a').Definition(21);
                       c.Rest(5);
                   }},
        TMalformed{"DefinitionBodyScanner14",
                   [](C& c) {
                       // A body scanner of 14 fails where 13 read in a definition.
                       c.Integer(0).Integer(1).Byte('a').Definition(std::nullopt, 14);
                       c.Rest(5);
                   }},
        TMalformed{"DefinitionEndScanner20",
                   [](C& c) {
                       c.Integer(0).Integer(1).Byte('a').Definition(
                           std::nullopt, std::nullopt, [](C& d) { d.ScannerEndRule(20); });
                       c.Rest(5);
                   }},
        TMalformed{"HugeCount", [](C& c) { c.Integer(0x7FFFFFFF).Rest(4); }},
        TMalformed{"NegativeCount", [](C& c) { c.Integer(0).Integer(-1).Rest(5); }},
        TMalformed{"CountBeyondTheBytesLeft",
                   [](C& c) {
                       // A stated count of 3 with too few bytes behind it fails.
                       c.Integer(0).Integer(0).Integer(0).Integer(3).Byte(1).Set().Set().Set().Byte(0).Byte(0).Byte(0);
                       c.Rest(7);
                   }},
        TMalformed{"RangeAbove255",
                   [](C& c) {
                       c.Integer(0).Integer(0).Integer(0).Integer(0);
                       c.Integer(1).Byte(2).Integer(1).Byte('a').Definition();
                       // A range ending at 256 lies outside the byte values and fails.
                       c.Integer(1).Word('a').Word(256).Definition();
                       c.Set().Set().Set().Byte(0);
                   }},
        TMalformed{"StateBlockEntriesBeyondTheBytesLeft",
                   [](C& c) {
                       c.Integer(0).Integer(0).Integer(0).Integer(0);
                       // A block stating 1000 entries but giving one byte fails.
                       c.Integer(1).Byte(2).Integer(1000).Byte('a');
                       c.Set().Set().Set().Byte(0);
                   }},
        TMalformed{"MissingUsesEvents", [](C& c) { c.Integer(0).Integer(0).Integer(0).Integer(0).Integer(0).Set().Set().Set(); }}));

TEST(ParserProperty, SizesThatDoNotFitFail)
{
    TSyntaxMemoParser sample;
    BuildSampleParser(sample);
    const QByteArray image = Image(sample);
    TSyntaxMemoParser parser;
    // This control read shows the image is fine, so each failure below comes from the stated size
    // alone.
    ReadProperty(parser, PropertyOf(51, image, image.size()));
    // A size off by one either way, zero, negative or maximal all fail with EReadError and leave
    // the tables reset.
    for (const std::int32_t stated : {std::int32_t(image.size() - 1), std::int32_t(image.size() + 1), 0, -1,
                                      std::int32_t(0x7FFFFFFF)}) {
        EXPECT_THROW(ReadProperty(parser, PropertyOf(51, image, stated)), EReadError) << stated;
        EXPECT_TRUE(TablesEmpty(parser));
    }
    // A container that is no container.
    QByteArray bad = PropertyOf(51, image, image.size());
    // Bytes 0–1 hold the version and 2–5 the size, so byte 6 is the first byte of the container.
    bad[6] = 'X';
    EXPECT_THROW(ReadProperty(parser, bad), ECompressorException);
}

// A property kept to be read when first needed: until then the parser holds neither settings nor
// tables, yet whatever ends the wait leaves it both, as a parser never made to wait has them: those
// read, the defaults and empty tables where the read fails, or what replaced the property.
TEST(ParserProperty, WhateverEndsTheWaitForAnUnreadPropertyLeavesSettingsAndTables)
{
    TSyntaxMemoParser sample;
    BuildSampleParser(sample);
    const QByteArray property = Property(sample);
    using TStep = std::function<void(TSyntaxMemoParser&)>;
    // Both steps are applied to a fresh parser by imageAfter, which gives the image the waiting
    // parser must end up with.
    const TStep readEmpty = [](TSyntaxMemoParser& P) { ReadProperty(P, Property(TSyntaxMemoParser())); };
    const TStep compileEmpty = [](TSyntaxMemoParser& P) {
        TMemoryStream script;
        P.CompileScript(script);
    };
    const auto imageAfter = [](const TStep& Step) {
        TSyntaxMemoParser parser;
        Step(parser);
        return Image(parser);
    };
    struct TCase {
        const char* Name;
        QByteArray Kept;
        TStep End;
        QByteArray Expected;
    };
    const std::vector<TCase> cases{
        {"read", property, [](TSyntaxMemoParser& P) { P.LoadTables(); }, Image(sample)},
        {"read fails", property.left(property.size() - 1),
         [](TSyntaxMemoParser& P) { EXPECT_THROW(P.Settings(), Exception); }, Image(TSyntaxMemoParser())},
        {"ReadData", property, readEmpty, imageAfter(readEmpty)},
        {"CompileScript", property, compileEmpty, imageAfter(compileEmpty)},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Name);
        TSyntaxMemoParser parser;
        // The supplier returns the kept bytes only when the contents are first needed; Loaded()
        // ends form loading without reading them.
        parser.ReadFromFormDeferred(QStringLiteral("Sample"), [kept = c.Kept] { return kept; });
        parser.Loaded();
        c.End(parser);
        // Each way of ending the wait counts as the contents having been read.
        EXPECT_TRUE(parser.ContentsRead());
        EXPECT_TRUE(Image(parser) == c.Expected);
    }
}

// Kept unread again while an editor uses its settings, a parser keeps them for the editor.
TEST(ParserProperty, AnEditorsSettingsStayWhileThePropertyIsUnread)
{
    TSyntaxMemoParser parser;
    BuildSampleParser(parser);
    const QByteArray property = Property(parser);
    TMemoCore memo;
    parser.AddEditor(&memo);
    parser.ReadFromFormDeferred(QStringLiteral("Sample"), [property] { return property; });
    parser.Loaded();
    // The editor added before the deferral stays attached to the parser's settings.
    EXPECT_EQ(parser.Settings().Editors(), std::vector<TMemoCore*>{&memo});
    // The unread property is written back exactly as it was kept.
    EXPECT_TRUE(Property(parser) == property);
}

} // namespace
