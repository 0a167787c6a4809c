// A language's highlighting settings and key assignments in the registry: the style string's
// writer and reader (old versions included, malformed strings refused) and the parser's save and
// load under its own key or an explicit one.
#include "editor/document/syntax_memo_error.h"
#include "editor/language/sm_settings.h"
#include "editor/language/style_font.h"
#include "editor/language/tab_columns.h"
#include "highlighter/style_string.h"
#include "highlighter/syntax_memo_parser.h"

#include "platform/graphics/colors.h"
#include "platform/registry/registry.h"
#include "platform/rtl/streams.h"

#include "support/qt_printers.h"
#include "support/registry_scope.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

namespace {

// Saves the key controller into a memory stream and returns the bytes, so key maps can be compared
// whole.
QByteArray KeyMapBytes(TSM_Settings& Settings)
{
    TMemoryStream stream;
    Settings.KeyController().SaveToStream(stream);
    return QByteArray(stream.Memory(), qsizetype(stream.Size()));
}

// Every field the style string carries set away from its default, texts holding "#".
void SetEveryField(TSM_Settings& Settings)
{
    // The top bit is set, so the style string must write the value as a negative decimal:
    // "OPT#11#-2147483633", where 11 is the count of its characters.
    Settings.Options = 0x8000000F;
    Settings.Gutter = 41;
    Settings.GutterColor = 0x123456;
    Settings.WrapAtColumn = 72;
    Settings.IndentStep = 3;
    // Each field carries its length, so "WRO#3##,;" reads as the three characters "#,;" instead of
    // ending at the first "#".
    Settings.WrapOverride = QStringLiteral("#,;");
    Settings.FontName = QStringLiteral("Mono #2");
    Settings.FontSize = 13;
    Settings.SelTextColor = 0x00FF00;
    Settings.SelTextBack = clHighlight;
    Settings.TabColumns = StrToTabColumns(QStringLiteral("3 7 12"));
    Settings.TabDefault = 6;
    Settings.DefaultGutterColor = 1;
    Settings.DefaultMarginColor = 1;
    Settings.DefaultSelTextColor = 0;
    Settings.DefaultSelTextBack = 1;
    Settings.FontCharSet = 204;
    Settings.RightMargin = 100;
    TGutterFont font;
    // The name holds the end marker itself, so a reader that scanned for "#END#" instead of
    // counting lengths would stop early.
    font.Name = QStringLiteral("Gutter#END#");
    font.Size = 9;
    font.Color = 0x0000FF;
    font.CharSet = 238;
    font.Style = fsBold | fsStrikeOut;
    Settings.SetGutterFont(font);
    TSM_StyleEffect effect;
    effect.InUse = 1;
    // Every style is marked in use so that all 256 are written; each gets its own foreground
    // (style * 3) so a shifted style would show.
    for (int style = 0; style < 256; ++style) {
        effect.Foreground = style * 3;
        effect.Background = clWindow; // a system colour, stored as a negative number
        // Only the bold, italic and underline bits survive the mask, giving eight combinations
        // across the styles.
        effect.FontStyles = std::uint32_t(style % 8) & (fsBold | fsItalic | fsUnderline);
        effect.UseDefaultForeground = style % 2;
        effect.UseDefaultBackground = style % 3 == 0;
        Settings.SetStyleEffects(style, effect);
    }
}

TEST(StyleString, EveryFieldAndAllStylesRoundTrip)
{
    TSM_Settings written;
    SetEveryField(written);
    const QString text = StyleStringOf(written);
    // Fields are written as tag, length and value, with the options first and the gutter width
    // next.
    EXPECT_TRUE(text.startsWith("Mervak6:OPT#11#-2147483633GWD#2#41"));
    EXPECT_TRUE(text.contains("WRO#3##,;FON#7#Mono #2"));
    // All 256 styles are in use, and counted as such.
    EXPECT_TRUE(text.contains(QRegularExpression("EFF#[0-9]+#256,0,0,")));
    EXPECT_TRUE(text.endsWith("LNE#2#BS#END#"));

    TSM_Settings read;
    ReadStyleString(read, text);
    // Writing the read settings must reproduce the text exactly, which checks every field at once.
    // The checks below pin the fields with "#", the negative options and the system colour.
    EXPECT_EQ(StyleStringOf(read), text);
    EXPECT_EQ(read.Options, 0x8000000Fu);
    EXPECT_EQ(read.WrapOverride, "#,;");
    EXPECT_EQ(read.FontName, "Mono #2");
    EXPECT_EQ(read.SelTextBack, clHighlight);
    EXPECT_EQ(read.TabColumns, written.TabColumns);
    EXPECT_EQ(read.GutterFont(), written.GutterFont());
    // Spot-checks the first and last styles on each side.
    for (int style : {0, 1, 254, 255}) {
        SCOPED_TRACE(style);
        EXPECT_EQ(read.GetStyleEffects(style), written.GetStyleEffects(style));
    }
}

TEST(StyleString, MalformedStringsAreRefused)
{
    // The cases cover an empty string, a signature with no version, version 0, a wrong signature
    // letter, lengths and counts past the end, and a value beyond 32 bits. They also include
    // positional strings from older versions that break the same rules.
    const char* const cases[] = {
        "",
        "Mervak",
        "Mervak0:OPT#1#5#END#",
        "Xervak6:OPT#1#5#END#",
        "Mervak6:FON#99#Arial#END#", // a value past the end
        "Mervak6:OPT#2#5x#END#",     // a bad decimal
        "Mervak6:OPT#11#99999999999#END#",
        "Mervak6:TBD#1#0#END#", // no default tab
        "Mervak6:TBD#2#-4#END#",
        "Mervak6:EFF#9#1,256,0,0;#END#",  // a style above 255
        "Mervak6:EFF#10#2000000000#END#", // more styles than there are
        "Mervak1:5,30,0,2,0,,257,",
        "Mervak6:TBC#3#9 3#END#",                           // tab columns out of order
        "Mervak2:5,30,0,2,9,ab,",                           // a string past the end
        "Mervak4:5,30,0,2,0,,5,Arial,12,255,65280,0,,0,0,", // no default tab
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        TSM_Settings settings;
        // Each case must raise ESyntaxMemo; SCOPED_TRACE names the text that did not.
        EXPECT_THROW(ReadStyleString(settings, QString::fromLatin1(text)), ESyntaxMemo);
    }
    TSM_Settings settings;
    // The message is checked once, on a version-0 string.
    try {
        ReadStyleString(settings, QStringLiteral("Mervak0:"));
        ADD_FAILURE();
    } catch (const ESyntaxMemo& e) {
        EXPECT_EQ(e.Message, "Invalid data in style string");
    }
}

TEST(StyleString, AFaultInTheStyleListResetsTheSettings)
{
    // The font size reads as 14 before the style list fails. Afterwards it is back at the default
    // and style 3 is not in use, so a fault undoes the whole read, not just the list.
    TSM_Settings settings;
    EXPECT_THROW(ReadStyleString(settings, QStringLiteral("Mervak6:FOS#2#14EFF#16#2,3,1,2,B;300,1,#END#")),
                 ESyntaxMemo);
    EXPECT_EQ(settings.FontSize, TSM_Settings().FontSize);
    EXPECT_EQ(settings.GetStyleEffects(3).InUse, 0);
}

TEST(StyleString, OldVersionsReadPositionally)
{
    // Versions 1 and 2 carry no selection colours and take these system colours as RGB; versions 3
    // and 4 carry 255 and 65280 instead.
    const TColor highlightText = TColor(ColorToRGB(clHighlightText));
    const TColor highlight = TColor(ColorToRGB(clHighlight));
    struct TCase {
        const char* Text;
        const char* FontName;
        int FontSize, TabDefault, FirstTab;
        TColor SelTextColor, SelTextBack;
    };
    const TCase cases[] = {
        {"Mervak1:5,30,72,2,3,abc,1,3,255,16777215,bx;", "Courier New", 10, 4, -1, highlightText, highlight},
        {"Mervak2:5,30,72,2,3,abc,5,Arial,12,1,3,255,16777215,bx;", "Arial", 12, 4, -1, highlightText,
         highlight},
        {"Mervak3:5,30,72,2,3,abc,5,Arial,12,255,65280,1,3,255,16777215,bx;", "Arial", 12, 4, -1, 255, 65280},
        {"Mervak4:5,30,72,2,3,abc,5,Arial,12,255,65280,3,5 9,8,1,3,255,16777215,bx;", "Arial", 12, 8, 4, 255,
         65280},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.Text);
        TSM_Settings settings;
        // The tab columns and font size are preset so that each case shows the reader replacing
        // them. Version 1 gives Courier New at 10, versions before 4 give a first tab of -1, and
        // version 4 stores column "5" from "5 9" as 4.
        settings.TabColumns.fill(7);
        settings.FontSize = 20;
        // Each string ends with "1,3,255,16777215,bx;", which sets the charset to 1 and gives
        // style 3 those colours; "bx" reads as bold with the default background.
        ReadStyleString(settings, QString::fromLatin1(c.Text));
        EXPECT_EQ(settings.Options, 5u);
        EXPECT_EQ(settings.Gutter, 30);
        EXPECT_EQ(settings.WrapAtColumn, 72);
        EXPECT_EQ(settings.IndentStep, 2);
        EXPECT_EQ(settings.WrapOverride, "abc");
        EXPECT_EQ(settings.FontName, c.FontName);
        EXPECT_EQ(settings.FontSize, c.FontSize);
        EXPECT_EQ(settings.FontCharSet, 1);
        EXPECT_EQ(settings.TabDefault, c.TabDefault);
        EXPECT_EQ(settings.TabColumns[0], c.FirstTab);
        EXPECT_EQ(settings.SelTextColor, c.SelTextColor);
        EXPECT_EQ(settings.SelTextBack, c.SelTextBack);
        const TSM_StyleEffect& effect = settings.GetStyleEffects(3);
        EXPECT_EQ(effect.InUse, 1);
        EXPECT_EQ(effect.Foreground, 255);
        EXPECT_EQ(effect.Background, 16777215);
        EXPECT_EQ(effect.FontStyles, std::uint32_t(fsBold));
        EXPECT_EQ(effect.UseDefaultBackground, 1);
        EXPECT_EQ(effect.UseDefaultForeground, 0);
    }
}

// Each test runs inside a registry scope, and its parser saves and loads under Key.
class ParserRegistry : public ::testing::Test {
protected:
    static constexpr const char* Key = "Software\\Tarnwick\\Parsers";

    TRegistryScope scope_;
    TSyntaxMemoParser parser_;

    // The parser name appears in the interface error. The settings name forms the value names
    // "Highlighting - Test Documents" and "Key Assignments - Test Documents".
    void SetUp() override
    {
        parser_.Name = QStringLiteral("parserTest");
        parser_.Settings().Name = QStringLiteral("Test Documents");
        parser_.UseRegistry = true;
        parser_.RegistryKey = QString::fromLatin1(Key);
    }

    // A parser of the same language, untouched.
    std::unique_ptr<TSyntaxMemoParser> Fresh() const
    {
        auto parser = std::make_unique<TSyntaxMemoParser>();
        parser->Name = QStringLiteral("parserFresh");
        parser->Settings().Name = QStringLiteral("Test Documents");
        return parser;
    }

    // Opens Key with creation allowed, so a value can be planted before anything has been saved.
    void WriteValue(const QString& Name, const QString& Text) const
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QString::fromLatin1(Key), true));
        registry.WriteString(Name, Text);
    }

    void WriteBinary(const QString& Name, const QByteArray& Bytes) const
    {
        TRegistry registry;
        ASSERT_TRUE(registry.OpenKey(QString::fromLatin1(Key), true));
        registry.WriteBinaryData(Name, Bytes.constData(), int(Bytes.size()));
    }
};

// Command 13 is named so that the name can be checked after loading, alongside the key pair.
TEST_F(ParserRegistry, SavedSettingsAndKeysLoadUnderTheOwnKeyOrAnExplicitOne)
{
    SetEveryField(parser_.Settings());
    parser_.Settings().KeyController().Clear();
    parser_.Settings().KeyController().AddKeyPair(TShortCut('K' + 16384), 0, 13);
    parser_.Settings().KeyController().SetCommandName(13, QStringLiteral("Copy"));
    parser_.SaveToRegistry();

    TRegistry registry;
    ASSERT_TRUE(registry.OpenKeyReadOnly(QString::fromLatin1(Key)));
    // The highlighting is stored as a string and the key map as binary data that starts with the
    // signature.
    EXPECT_EQ(registry.GetDataType("Highlighting - Test Documents"), rdString);
    EXPECT_EQ(registry.GetDataType("Key Assignments - Test Documents"), rdBinary);
    QByteArray keys(registry.GetDataSize("Key Assignments - Test Documents"), '\0');
    registry.ReadBinaryData("Key Assignments - Test Documents", keys.data(), int(keys.size()));
    EXPECT_EQ(keys.left(9), QByteArray("\x08Mervak6:"));
    registry.CloseKey();

    // One load goes through the parser's own key with the interface on; the other turns the
    // interface off and passes the key explicitly, which needs no interface.
    for (bool ownKey : {true, false}) {
        SCOPED_TRACE(ownKey);
        auto loaded = Fresh();
        loaded->UseRegistry = ownKey;
        loaded->RegistryKey = ownKey ? QString::fromLatin1(Key) : QString();
        loaded->LoadFromRegistry(ownKey, ownKey ? QString() : QString::fromLatin1(Key));
        EXPECT_EQ(StyleStringOf(loaded->Settings()), StyleStringOf(parser_.Settings()));
        EXPECT_EQ(KeyMapBytes(loaded->Settings()), KeyMapBytes(parser_.Settings()));
        EXPECT_EQ(loaded->Settings().KeyController().GetCommandName(13), "Copy");
    }
}

// A parser whose image is not read yet takes stored values that read once it reads its image, and
// reads it at once for values that do not, so that the fault is raised when they are loaded. Never
// read, it changed nothing and stores nothing.
TEST_F(ParserRegistry, AParserNotReadYetTakesItsStoredSettingsOnceRead)
{
    // The image of an untouched parser stands in for the form data; reads counts how often the
    // deferred reader is called.
    TMemoryStream image;
    Fresh()->WriteData(image);
    const QByteArray property(image.Memory(), qsizetype(image.Size()));
    int reads = 0;
    const auto deferred = [&] {
        auto parser = Fresh();
        parser->ReadFromFormDeferred(QStringLiteral("Test Documents"), [&reads, property] {
            ++reads;
            return property;
        });
        parser->Loaded();
        parser->UseRegistry = true;
        parser->RegistryKey = QString::fromLatin1(Key);
        return parser;
    };

    SetEveryField(parser_.Settings());
    parser_.Settings().KeyController().Clear();
    parser_.Settings().KeyController().AddKeyPair(TShortCut('K' + 16384), 0, 13);
    parser_.SaveToRegistry();
    auto stored = deferred();
    stored->LoadFromRegistry(true, QString());
    stored->SaveToRegistry();
    // Loading and saving alone never trigger the image read.
    EXPECT_EQ(reads, 0);
    EXPECT_FALSE(stored->ContentsRead());
    EXPECT_EQ(StyleStringOf(stored->Settings()), StyleStringOf(parser_.Settings()));
    EXPECT_EQ(KeyMapBytes(stored->Settings()), KeyMapBytes(parser_.Settings()));
    // Both comparisons above touch the settings, yet the image is read only once.
    EXPECT_EQ(reads, 1);

    // This style string fails to read. Loading must read the image first, so the fault is raised
    // at load time and the font size stays at the image's default.
    WriteValue("Highlighting - Test Documents", "Mervak6:FOS#2#3x#END#");
    auto refused = deferred();
    EXPECT_THROW(refused->LoadFromRegistry(true, QString()), ESyntaxMemo);
    EXPECT_TRUE(refused->ContentsRead());
    EXPECT_EQ(refused->Settings().FontSize, Fresh()->Settings().FontSize);
}

TEST_F(ParserRegistry, TheOwnKeyNeedsTheRegistryInterface)
{
    // Either an interface that is off or an empty key makes the parser's own key unusable.
    for (const auto& [useRegistry, key] :
         {std::pair{false, QString::fromLatin1(Key)}, std::pair{true, QString()}}) {
        parser_.UseRegistry = useRegistry;
        parser_.RegistryKey = key;
        for (int load = 0; load < 2; ++load) {
            try {
                // Pass 0 saves and pass 1 loads; both must fail with the same message naming the
                // parser.
                load ? parser_.LoadFromRegistry(true, QString()) : parser_.SaveToRegistry();
                ADD_FAILURE() << "no error";
            } catch (const ESyntaxMemo& e) {
                EXPECT_EQ(e.Message, "Registry interface disabled in: parserTest");
            }
        }
    }
}

TEST_F(ParserRegistry, MissingKeyOrValueLoadsNothing)
{
    const QString before = StyleStringOf(parser_.Settings());
    // A key that does not exist, a value under another language's name, and a key map holding
    // nothing but the signature all leave the settings as they were, without an error.
    parser_.LoadFromRegistry(false, QStringLiteral("Software\\Nowhere"));
    WriteValue("Highlighting - Other Documents", "Mervak6:FOS#2#30#END#");
    WriteBinary("Key Assignments - Test Documents", QByteArray("\x08Mervak6:", 9));
    parser_.LoadFromRegistry(true, QString());
    EXPECT_EQ(StyleStringOf(parser_.Settings()), before);
}

TEST_F(ParserRegistry, KeyAssignmentsWithoutTheLeadingSignatureAreIgnored)
{
    const QByteArray keyMap = KeyMapBytes(parser_.Settings());
    WriteValue("Highlighting - Test Documents", "Mervak6:FOS#2#30#END#");
    // The three maps have a wrong signature letter, the signature away from the start, and a
    // cut-off signature. Each is skipped silently while the highlighting value still loads its
    // font size of 30.
    for (const QByteArray& bytes : {QByteArray("\x08Xervak6:\0\0\0\0", 13),
                                    QByteArray("xx\x08Mervak6:\0\0\0\0", 15), QByteArray("\x08Mervak")}) {
        WriteBinary("Key Assignments - Test Documents", bytes);
        parser_.LoadFromRegistry(true, QString());
        EXPECT_EQ(parser_.Settings().FontSize, 30);
        EXPECT_EQ(KeyMapBytes(parser_.Settings()), keyMap);
    }
}

TEST_F(ParserRegistry, InvalidDataNamesTheValue)
{
    // A bad decimal, version 0 and a length past the end each raise the same message, naming the
    // full path of the value.
    const QStringList values{"Mervak6:FOS#2#3x#END#", "Mervak0:", "Mervak6:WRO#50#short#END#"};
    for (const QString& value : values) {
        SCOPED_TRACE(value.toStdString());
        WriteValue("Highlighting - Test Documents", value);
        try {
            parser_.LoadFromRegistry(false, QString::fromLatin1(Key));
            ADD_FAILURE() << "no error";
        } catch (const ESyntaxMemo& e) {
            EXPECT_EQ(e.Message, "Invalid data in registry entry \"Software\\Tarnwick\\Parsers\\Highlighting "
                                 "- Test Documents\"");
        }
    }
    // A key map that does not read is reported the same way.
    WriteValue("Highlighting - Test Documents", "Mervak6:#END#");
    // The signature is valid but the content after it does not read.
    WriteBinary("Key Assignments - Test Documents", QByteArray("\x08Mervak6:\xff\xff\xff\x7f", 13));
    EXPECT_THROW(parser_.LoadFromRegistry(true, QString()), ESyntaxMemo);
}

// Each value that does not read leaves what it holds as it was, also where part of it was read
// before the fault, and the other value still loads. The error names each such value once, under
// the key as given but without its closing "\".
TEST_F(ParserRegistry, AValueThatDoesNotReadKeepsItsPartAndTheOtherStillLoads)
{
    SetEveryField(parser_.Settings());
    parser_.Settings().KeyController().Clear();
    parser_.Settings().KeyController().AddKeyPair(TShortCut('K' + 16384), 0, 13);
    parser_.SaveToRegistry();
    const QString savedStyle = StyleStringOf(parser_.Settings());
    const QByteArray savedKeys = KeyMapBytes(parser_.Settings());
    const QString badStyle = "Mervak6:FOS#2#30TBD#1#0#END#"; // the font size reads before the fault
    const QByteArray badKeys("\x08Mervak6:\xff\xff\xff\x7f", 13);
    const QString prefix = "Invalid data in registry entry \"Software\\Tarnwick\\Parsers\\";
    const QString highlightingFault = prefix + "Highlighting - Test Documents\"";
    const QString keysFault = prefix + "Key Assignments - Test Documents\"";
    const struct {
        QString Style; // empty: as saved
        QByteArray Keys; // empty: as saved
        QString Error;
    } cases[] = {
        {badStyle, {}, highlightingFault},
        {{}, badKeys, keysFault},
        {badStyle, badKeys, highlightingFault + '\n' + keysFault},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Error.toStdString());
        // The good values are saved again on each pass, then one or both are overwritten with bad
        // ones.
        parser_.SaveToRegistry();
        if (!c.Style.isEmpty())
            WriteValue("Highlighting - Test Documents", c.Style);
        if (!c.Keys.isEmpty())
            WriteBinary("Key Assignments - Test Documents", c.Keys);
        auto loaded = Fresh();
        const auto untouched = Fresh();
        try {
            // The key is given with a trailing "\"; the expected messages show it without one.
            loaded->LoadFromRegistry(false, QString::fromLatin1(Key) + "\\");
            ADD_FAILURE() << "no error";
        } catch (const ESyntaxMemo& e) {
            EXPECT_EQ(e.Message, c.Error);
        }
        // A bad style leaves the defaults of an untouched parser, even though the font size of 30
        // read before the fault. A good style loads as saved.
        EXPECT_EQ(StyleStringOf(loaded->Settings()), StyleStringOf((c.Style.isEmpty() ? parser_ : *untouched).Settings()));
        EXPECT_EQ(KeyMapBytes(loaded->Settings()), c.Keys.isEmpty() ? savedKeys : KeyMapBytes(untouched->Settings()));
    }
    // The failed loads did not change the parser that saved the values.
    EXPECT_EQ(StyleStringOf(parser_.Settings()), savedStyle);
}

} // namespace
