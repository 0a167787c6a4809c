// A language's settings: defaults, the settings stream, keyword tables, attached editors, style
// fonts and glyphs.
#include "editor/language/default_key_map.h"
#include "editor/document/ed_stream.h"
#include "editor/language/sm_settings.h"
#include "editor/document/syntax_memo_error.h"
#include "editor/document/table_stream.h"
#include "foreign_object.h"
#include "golden.h"
#include "memo_fixture.h"
#include "windows_1252_row.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

#include <QImage>
#include <functional>

using namespace win;

namespace {

// Counts Invalidate calls so a test can see which attached editors the settings notify, and how
// often.
class TCountingMemo : public TTestMemo {
public:
    int invalidations = 0;
    void Invalidate() override { ++invalidations; }
};

// The gutter-font block of what FillSettings sets: name "Arial", size, character set, colour, style.
constexpr int ArialGutterFontBlock = 4 + 5 + 4 + 1 + 4 + 1;

// Numbers the words with consecutive tokens from FirstToken, so Words({"begin", "end"}) gives
// begin 1 and end 2.
std::vector<TKeywordTableWord> Words(std::initializer_list<const char*> List, int FirstToken = 1)
{
    std::vector<TKeywordTableWord> words;
    for (const char* w : List)
        words.push_back({w, FirstToken++});
    return words;
}

// A settings object with something in every part of the stream.
void FillSettings(TSM_Settings& Settings)
{
    // The lines are separated by "\r".
    Settings.ExampleText = QStringLiteral("begin\r  x := 1;\rend");
    Settings.Name = QStringLiteral("Pascal");
    Settings.Options = DefaultOptions | OPT_LINE_NUMBERS;
    Settings.TabDefault = 8;
    // Tab columns 0 and 1 become 4 and 10; column 1 is read back after the round trip.
    Settings.SetTabColumn(0, 4);
    Settings.SetTabColumn(1, 10);
    TSM_StyleEffect effect;
    effect.FontStyles = fsBold | fsItalic;
    effect.Foreground = 0x0000FF;
    effect.Hotspot = 1;
    effect.InUse = 1;
    // Style 5 is both in use and a hotspot, so the stream carries a second style besides style 0.
    Settings.SetStyleEffects(5, effect);
    // Token 3 maps to style 5; this is the single token entry the read-error offsets count.
    Settings.SetTokenStyle(3, 5);
    // Set in slot 3, but after a stream round trip this style comes back in slot 1, because the
    // stream packs editable styles.
    Settings.SetEditableStyle(3, {QStringLiteral("Keyword"), 5});
    Settings.DefaultSelTextBack = 1;
    Settings.AddKeywordTable(TSM_StateSet::Of({0}), "[^a-z]", 0, Words({"begin", "end"}));
    // The second table starts its tokens at 9, and its lookup is checked case-sensitively after
    // the round trip.
    Settings.AddKeywordTable(TSM_StateSet::Of({1}), "", 1, Words({"Xml"}, 9));
    Settings.AutoReplace().AddReplacement("teh", "the");
    Settings.CodeTemplates().AddMacro("for", "loop", 0, "for | do");
    Settings.KeyController().AddKeyPair(VK_F1 + 4, 0, caUNDO);
    TGutterFont font;
    font.Name = QStringLiteral("Arial");
    font.Style = fsBold;
    // Written last, this gutter font makes up the final ArialGutterFontBlock bytes: 4 + 5 for the
    // name, 4 for the size, 1 for the character set, 4 for the colour and 1 for the style, 19 in
    // all.
    Settings.SetGutterFont(font);
}

// Matches Text from its start in the combined keywords under States.
int CombinedToken(TSM_Settings& Settings, std::string_view Text, std::initializer_list<int> States,
                  bool CaseSensitive = false)
{
    // Builds an editor holding Text and a stream over it from the first line at column 0, sets the
    // states to look under, and returns the matched record's Value, or -1 on no match.
    // CombinedKeywords() is null until a table exists, so a table must be added first.
    TTestMemo memo;
    memo.ReplaceSelection(Text);
    TEdStream stream(&memo);
    stream.SetRange(memo.TextStore().FirstLine(), 0, 0);
    Settings.CombinedKeywords()->CurrentStates = TSM_StateSet::Of(States);
    int start = 0;
    int length = 0;
    const TKeywordRecord* record =
        Settings.CombinedKeywords()->MatchKeyword(stream, CaseSensitive, true, start, length);
    return record ? record->Value : -1;
}

} // namespace

TEST(Settings, FreshStreamMatchesTheGoldenBytes)
{
    TSM_Settings settings;
    // A fresh object must stream to exactly the stored bytes; the reads below then check each
    // field in order.
    const QByteArray bytes = StreamBytes(settings);
    EXPECT_EQ(bytes, GoldenBytes("fresh_settings.bin"));

    // Field by field.
    TBytesStream s(bytes);
    EXPECT_EQ(ReadLongString(s), "");
    EXPECT_EQ(ReadLongString(s), "<Custom language>");
    EXPECT_EQ(ReadLongString(s), ">|:");
    // Eleven integers follow the three texts; the offsets in BadCountsAndValuesAreReadErrors skip
    // them as 11 * 4 bytes.
    const std::int32_t numbers[] = {0x03FFDBF0, 2,        80, 0, 34, 1, 0xFFFFFF, std::int32_t(0x8000000F),
                                    0xFFFFFF,   0xD77800, 4};
    for (const std::int32_t n : numbers)
        EXPECT_EQ(ReadInteger(s), n);
    // After the style count, each style takes 17 bytes: a byte, a byte, an integer, an integer,
    // three bytes and an integer.
    EXPECT_EQ(ReadInteger(s), 1); // one style in use: style 0
    EXPECT_EQ(ReadByte(s), 0);
    EXPECT_EQ(ReadByte(s), 0);
    EXPECT_EQ(ReadInteger(s), 0);
    EXPECT_EQ(ReadInteger(s), 0xFFFFFF);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(ReadByte(s), 0);
    EXPECT_EQ(ReadInteger(s), 1);
    EXPECT_EQ(ReadInteger(s), 0); // tokens
    EXPECT_EQ(ReadInteger(s), 0); // editable styles
    // These 32 four-byte values are the 128 bytes that the tables offset further down skips.
    for (int i = 0; i < 32; ++i)
        EXPECT_EQ(ReadInteger(s), -1);
    EXPECT_EQ(ReadLongString(s), "Courier New");
    EXPECT_EQ(ReadInteger(s), 10);
    EXPECT_EQ(ReadByte(s), 1);
    EXPECT_EQ(ReadInteger(s), 0); // four flags
    EXPECT_EQ(ReadInteger(s), 0); // keyword tables
    // The auto-replace list, then the templates, each empty with Ctrl+J and enabled.
    for (const bool autoReplace : {true, false}) {
        EXPECT_EQ(ReadInteger(s), 0);
        EXPECT_EQ(ReadLongString(s), "Ctrl+J");
        EXPECT_EQ(ReadInteger(s), 1);
        if (autoReplace) {
            EXPECT_EQ(ReadShortString(s), TAutoReplace::DefaultActivationKeys);
        }
    }
    // The key bindings are compared against the default controller streamed on its own, so this
    // test does not spell out their layout.
    const QByteArray keys = StreamBytes(DefaultKeyController());
    QByteArray stored(keys.size(), '\0');
    s.ReadBuffer(stored.data(), stored.size());
    EXPECT_EQ(stored, keys);
    // The default gutter font, with the same shape as the block FillSettings writes.
    EXPECT_EQ(ReadLongString(s), "MS Sans Serif");
    EXPECT_EQ(ReadInteger(s), 8);
    EXPECT_EQ(ReadByte(s), 1);
    EXPECT_EQ(ReadInteger(s), std::int32_t(0x80000008));
    EXPECT_EQ(ReadByte(s), 0);
    // Nothing is left unchecked at the end of the stream.
    EXPECT_EQ(s.Position(), s.Size());

    TSM_Settings copy;
    TBytesStream stream(bytes);
    // Loading must consume every byte and stream back the identical bytes.
    copy.LoadFromStream(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(StreamBytes(copy), bytes);
}

TEST(Settings, VersionFiftyStreamsHaveNoGutterFont)
{
    TSM_Settings settings;
    FillSettings(settings);
    const QByteArray current = StreamBytes(settings);
    settings.StreamVersion = 50;
    const QByteArray old = StreamBytes(settings);
    // The version-50 stream is the current one without its last block, which shows that the gutter
    // font is the final part written.
    EXPECT_EQ(old, current.left(current.size() - ArialGutterFontBlock));

    TSM_Settings copy;
    copy.StreamVersion = 50;
    TBytesStream stream(old);
    copy.LoadFromStream(stream);
    EXPECT_EQ(stream.Position(), stream.Size());
    EXPECT_EQ(StreamBytes(copy), old);
    // The copy was fresh, so a version-50 load leaves its gutter font at the default.
    EXPECT_EQ(copy.GutterFont(), TGutterFont()); // not read, not reset
}

TEST(Settings, StreamRoundTripKeepsEverything)
{
    TSM_Settings settings;
    FillSettings(settings);
    const QByteArray bytes = StreamBytes(settings);
    const std::unique_ptr<TSM_Base> clone = settings.Clone();
    auto* copy = dynamic_cast<TSM_Settings*>(clone.get());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(StreamBytes(*copy), bytes);
    EXPECT_EQ(copy->GetStyleEffects(5), settings.GetStyleEffects(5));
    EXPECT_EQ(copy->GetTokenStyle(3), 5);
    // Slot 3 in the original becomes slot 1 in the copy, because the stream packs editable styles.
    EXPECT_EQ(copy->GetEditableStyle(1), (TSM_EditableStyle{QStringLiteral("Keyword"), 5}));
    EXPECT_EQ(copy->GetTabColumn(1), 10);
    EXPECT_EQ(copy->GutterFont(), settings.GutterFont());
    // Without case, "END;" finds the word "end", whose token is 2 in Words({"begin", "end"}).
    EXPECT_EQ(CombinedToken(*copy, "END;", {0}), 2);
    EXPECT_EQ(CombinedToken(*copy, "Xml", {1}, true), 9);
    EXPECT_EQ(CombinedToken(*copy, "xml", {1}, true), -1); // the table keeps its words' case

    TSM_Settings assigned;
    assigned.Assign(settings);
    EXPECT_EQ(StreamBytes(assigned), bytes);
    TForeign foreign;
    // Assign rejects a foreign type the same way TSM_Base copies do.
    EXPECT_THROW(assigned.Assign(foreign), ESyntaxMemo);

    ExpectEveryTruncationFails<TSM_Settings>(bytes);
}

// Every text of the stream is stored in the editor's code page: the characters of bytes
// 0x80..0x9F are those bytes, and read back as the same characters.
TEST(Settings, TextsAreStoredInTheEditorsCodePage)
{
    const QString row = Windows1252Row();
    // Editable style names are limited to MaxNameLength, so that case uses only the start of the
    // row.
    const QString styleName = row.left(TSM_EditableStyle::MaxNameLength);
    // Each case pairs a setter with a getter, so one loop covers every text field of the stream.
    const struct {
        const char* field;
        QString text;
        std::function<void(TSM_Settings&, const QString&)> set;
        std::function<QString(TSM_Settings&)> get;
    } cases[] = {
        {"ExampleText", row, [](TSM_Settings& S, const QString& T) { S.ExampleText = T; },
         [](TSM_Settings& S) { return S.ExampleText; }},
        {"Name", row, [](TSM_Settings& S, const QString& T) { S.Name = T; },
         [](TSM_Settings& S) { return S.Name; }},
        {"WrapOverride", row, [](TSM_Settings& S, const QString& T) { S.WrapOverride = T; },
         [](TSM_Settings& S) { return S.WrapOverride; }},
        {"FontName", row, [](TSM_Settings& S, const QString& T) { S.FontName = T; },
         [](TSM_Settings& S) { return S.FontName; }},
        {"editable style", styleName, [](TSM_Settings& S, const QString& T) { S.SetEditableStyle(1, {T, 2}); },
         [](TSM_Settings& S) { return S.GetEditableStyle(1).Name; }},
        {"gutter font", row,
         [](TSM_Settings& S, const QString& T) {
             TGutterFont font;
             font.Name = T;
             S.SetGutterFont(font);
         },
         [](TSM_Settings& S) { return S.GutterFont().Name; }},
        {"command name", row, [](TSM_Settings& S, const QString& T) { S.KeyController().SetCommandName(caUNDO, T); },
         [](TSM_Settings& S) { return S.KeyController().GetCommandName(caUNDO); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        TSM_Settings settings;
        c.set(settings, c.text);
        // Each character is stored as one byte, so the row's first text.size() code-page bytes
        // must appear in the stream.
        EXPECT_TRUE(StreamBytes(settings).contains(Windows1252RowBytes().left(c.text.size())));
        const std::unique_ptr<TSM_Base> clone = settings.Clone();
        // The clone reloads from the stream, so getting the same QString back shows the bytes
        // decode to the same characters.
        EXPECT_EQ(c.get(dynamic_cast<TSM_Settings&>(*clone)), c.text);
    }
}

TEST(Settings, EditableStylesArePackedByTheStream)
{
    TSM_Settings settings;
    settings.SetEditableStyle(3, {QStringLiteral("Comment"), 2});
    settings.SetEditableStyle(7, {QStringLiteral("String"), 4});
    const std::unique_ptr<TSM_Base> clone = settings.Clone();
    const auto& copy = dynamic_cast<const TSM_Settings&>(*clone);
    // Slots 3 and 7 come back as 1 and 2 in their old order, and the original slots are left
    // empty.
    EXPECT_EQ(copy.GetEditableStyle(1), (TSM_EditableStyle{QStringLiteral("Comment"), 2}));
    EXPECT_EQ(copy.GetEditableStyle(2), (TSM_EditableStyle{QStringLiteral("String"), 4}));
    EXPECT_TRUE(copy.GetEditableStyle(3).Name.isEmpty());
    EXPECT_TRUE(copy.GetEditableStyle(7).Name.isEmpty());
}

TEST(Settings, BadCountsAndValuesAreReadErrors)
{
    TSM_Settings settings;
    FillSettings(settings);
    const QByteArray good = StreamBytes(settings);
    // Offsets of counts in this stream: after the three texts and eleven numbers come the styles.
    const qsizetype styles = 4 + settings.ExampleText.size() + 4 + 6 + 4 + 3 + 11 * 4;
    // The last of the eleven integers is the default tab, which FillSettings set to 8.
    const qsizetype tabDefault = styles - 4;
    // Past the style count come two 17-byte styles, style 0 and style 5.
    const qsizetype tokens = styles + 4 + 2 * 17;
    // Past the token count comes one 2-byte entry, token 3 to style 5.
    const qsizetype editable = tokens + 4 + 2;
    // Past the editable count: "Keyword" with its length and one byte, the 128 bytes of 32
    // integers, "Courier New" with its length, a 4-byte size, a byte and the 4-byte flags.
    const qsizetype tables = editable + 4 + 4 + 7 + 1 + 128 + 4 + 11 + 4 + 1 + 4;
    const struct {
        const char* name;
        qsizetype offset;
        std::int32_t value;
    } cases[] = {
        {"a style count above 256", styles, 257},    {"a negative style count", styles, -1},
        {"a token count above 256", tokens, 257},    {"more than 50 editable styles", editable, 51},
        {"more than 21 keyword tables", tables, 22}, {"a default tab of 0", tabDefault, 0},
        {"a text longer than the data", 0, 1 << 30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray bytes = good;
        // Writes the value little-endian over the four bytes at the offset; offset 0 is
        // ExampleText's length, so 1 << 30 claims more text than the data holds.
        for (int i = 0; i < 4; ++i)
            bytes[c.offset + i] = char(std::uint32_t(c.value) >> (8 * i));
        TSM_Settings copy;
        TBytesStream stream(bytes);
        // Each corrupted count or value must make the load throw EReadError.
        EXPECT_THROW(copy.LoadFromStream(stream), EReadError);
    }
    // The offsets above are right: the unchanged values read back.
    TBytesStream check(good);
    check.SetPosition(styles);
    EXPECT_EQ(ReadInteger(check), 2);
    check.SetPosition(tokens);
    EXPECT_EQ(ReadInteger(check), 1);
    check.SetPosition(editable);
    EXPECT_EQ(ReadInteger(check), 1);
    check.SetPosition(tables);
    EXPECT_EQ(ReadInteger(check), 2);
    check.SetPosition(tabDefault);
    EXPECT_EQ(ReadInteger(check), 8);
}

TEST(Settings, KeywordTablesOwnTheirStates)
{
    TSM_Settings settings;
    // There is no combined keyword object until a table exists.
    EXPECT_EQ(settings.CombinedKeywords(), nullptr);
    settings.AddKeywordTable(TSM_StateSet::Of({2, 3}), "", 0, Words({"alpha"}));
    const QByteArray before = StreamBytes(settings);
    try {
        // The state set {1, 2} overlaps the existing {2, 3} without being equal to it, so the add
        // is refused.
        settings.AddKeywordTable(TSM_StateSet::Of({1, 2}), "", 0, Words({"beta"}));
        ADD_FAILURE() << "added";
    } catch (const EKeywords& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Ambigious key table state definition"));
    }
    // Words that clash, or an end specification that does not parse, change nothing either.
    EXPECT_THROW(settings.AddKeywordTable(TSM_StateSet::Of({4}), "", 0, Words({"dup", "DUP"})), EKeywords);
    EXPECT_THROW(settings.AddKeywordTable(TSM_StateSet::Of({4}), "[z-a]", 0, Words({"x"})), Exception);
    // None of the refused adds changed the stream.
    EXPECT_EQ(StreamBytes(settings), before);
    EXPECT_EQ(CombinedToken(settings, "alpha", {2}), 1);

    // An equal state set replaces the existing table's words instead of adding a table, so "alpha"
    // no longer matches.
    settings.AddKeywordTable(TSM_StateSet::Of({2, 3}), "", 0, Words({"gamma"}, 7)); // replaces
    ASSERT_TRUE(settings.KeywordTables()[0]);
    EXPECT_EQ(settings.KeywordTables()[0]->Words, Words({"gamma"}, 7));
    EXPECT_FALSE(settings.KeywordTables()[1]);
    EXPECT_EQ(CombinedToken(settings, "alpha", {2}), -1);
    EXPECT_EQ(CombinedToken(settings, "gamma", {3}), 7);

    // An empty state set is stored as state 0 and takes the free slot 1.
    settings.AddKeywordTable(TSM_StateSet(), "", 0, Words({"zero"}, 5)); // no states: state 0
    EXPECT_EQ(settings.KeywordTables()[1]->States, TSM_StateSet::Of({0}));
    EXPECT_EQ(CombinedToken(settings, "zero", {0}), 5);
    // States 10 to 28 add 19 more tables for 21 in all, the same limit the stream reader enforces.
    for (int state = 10; state < 29; ++state)
        settings.AddKeywordTable(TSM_StateSet::Of({state}), "", 0, {});
    try {
        settings.AddKeywordTable(TSM_StateSet::Of({99}), "", 0, {});
        ADD_FAILURE() << "added";
    } catch (const EKeywords& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Too many keyword tables declared"));
    }
    // A full list still accepts a table whose state set is already present, since that replaces
    // rather than adds.
    settings.AddKeywordTable(TSM_StateSet::Of({28}), "", 0, Words({"last"})); // replacing still works

    // SetDefaults empties the tables and drops the combined keyword object.
    settings.SetDefaults();
    EXPECT_TRUE(settings.KeywordTables().empty());
    EXPECT_EQ(settings.CombinedKeywords(), nullptr);
}

TEST(Settings, HotspotsAndDefaults)
{
    TSM_Settings settings;
    EXPECT_FALSE(settings.HasHotspots());
    TSM_StyleEffect effect;
    effect.Hotspot = 1;
    // A hotspot counts only while its style is in use.
    settings.SetStyleEffects(4, effect); // not in use
    EXPECT_FALSE(settings.HasHotspots());
    effect.InUse = 1;
    settings.StylesChanged = 0;
    settings.SetStyleEffects(4, effect);
    // SetStyleEffects marks the styles as changed.
    EXPECT_EQ(settings.StylesChanged, 1);
    EXPECT_TRUE(settings.HasHotspots());
    settings.StylesChanged = 0; // the cached answer stands until the styles change
    EXPECT_TRUE(settings.HasHotspots());

    FillSettings(settings);
    settings.SetDefaults();
    // After SetDefaults, everything except the gutter font matches a fresh object, including the
    // default key bindings, which drops FillSettings' extra key pair.
    EXPECT_EQ(settings.GutterFont().Name, QStringLiteral("Arial")); // the one thing defaults keep
    TSM_Settings fresh;
    fresh.SetGutterFont(settings.GutterFont());
    EXPECT_EQ(StreamBytes(settings), StreamBytes(fresh));
    EXPECT_FALSE(settings.HasHotspots());
    EXPECT_EQ(settings.KeyController().Bindings(), DefaultKeyController().Bindings());
}

TEST(Settings, EditorsAttachAndGetStyleFonts)
{
    TSM_Settings settings;
    TCountingMemo first;
    TCountingMemo second;
    settings.AttachEditor(&first);
    // Attaching the same editor twice counts two users but lists it once.
    settings.AttachEditor(&first);
    settings.AttachEditor(&second);
    EXPECT_EQ(settings.UserCount(), 3);
    EXPECT_EQ(settings.Editors(), (std::vector<TMemoCore*>{&first, &second}));
    // Style fonts exist only while an editor is attached, and only for styles in use.
    ASSERT_NE(settings.StyleFont(0), nullptr);
    EXPECT_EQ(settings.StyleFont(1), nullptr); // not in use
    EXPECT_EQ(settings.StyleFont(0)->Font.family(), QStringLiteral("Courier New"));

    // A gutter font change invalidates each listed editor once, so first, attached twice, is still
    // invalidated once.
    settings.SetGutterFont(TGutterFont());
    EXPECT_EQ(first.invalidations, 1);
    EXPECT_EQ(second.invalidations, 1);

    // One detach removes first from the list even though the user count only drops to 2.
    settings.DetachEditor(&first);
    EXPECT_EQ(settings.UserCount(), 2);
    EXPECT_EQ(settings.Editors(), std::vector<TMemoCore*>{&second});
    settings.DetachEditor(&second);
    settings.DetachEditor(&second);
    EXPECT_EQ(settings.UserCount(), 0);
    EXPECT_EQ(settings.StyleFont(0), nullptr);
    // Detaching with no users leaves the count at 0 rather than taking it negative.
    settings.DetachEditor(&second);
    EXPECT_EQ(settings.UserCount(), 0);
}

TEST(Settings, StyleFontsFollowTheDeviceAndGlyphsTheOption)
{
    TSM_Settings settings;
    TSM_StyleEffect bold;
    bold.FontStyles = fsBold | fsUnderline;
    bold.InUse = 1;
    settings.SetStyleEffects(7, bold);
    QImage canvas(10, 10, QImage::Format_RGB32);
    // 11811 dots per metre times 0.0254 metres per inch is 300 dots per inch.
    canvas.setDotsPerMeterY(11811); // 300 dots per inch
    settings.PrintCanvas = &canvas;
    // 12 points times 300 over 72 gives the 50 pixels checked below.
    settings.FontSize = 12;
    TTestMemo memo;
    settings.AttachEditor(&memo);
    ASSERT_NE(settings.StyleFont(7), nullptr);
    EXPECT_EQ(settings.StyleFont(7)->Font.pixelSize(), 50); // 12 points at 300 dots per inch
    EXPECT_TRUE(settings.StyleFont(7)->Font.bold());
    EXPECT_TRUE(settings.StyleFont(7)->Font.underline());
    EXPECT_FALSE(settings.StyleFont(0)->Font.bold());
    // Without OPT_SHOW_CONTROL_CHARS no glyphs are built.
    EXPECT_TRUE(settings.ControlGlyph(cgPilcrow).isNull());

    settings.Options |= OPT_SHOW_CONTROL_CHARS;
    // The glyphs are rebuilt only when UpdateStyleFonts runs after the option changes.
    settings.UpdateStyleFonts();
    for (const TControlGlyph glyph : {cgPilcrow, cgArrow, cgReturn}) {
        SCOPED_TRACE(glyph);
        const QImage& image = settings.ControlGlyph(glyph);
        ASSERT_FALSE(image.isNull());
        EXPECT_GT(image.height(), 10 + 40);
        bool drawn = false; // the glyph shows white on black
        for (int y = 0; y < image.height() && !drawn; ++y) {
            for (int x = 0; x < image.width() && !drawn; ++x)
                drawn = image.pixel(x, y) != qRgb(0, 0, 0);
        }
        EXPECT_TRUE(drawn);
    }
    settings.Options &= ~OPT_SHOW_CONTROL_CHARS;
    settings.UpdateStyleFonts();
    // Clearing the option and updating again drops the glyphs.
    EXPECT_TRUE(settings.ControlGlyph(cgArrow).isNull());
    // The memo was declared after settings and is destroyed first, so detaching here keeps
    // settings from holding a pointer to a destroyed editor.
    settings.DetachEditor(&memo);
}
