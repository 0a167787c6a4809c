// The %%language section: the language's settings and the parser's case rule and state sets.
#include "highlighter/section_compiler.h"
#include "highlighter/script_symbols.h"
#include "highlighter/syntax_memo_parser.h"

#include "editor/document/syntax_memo_error.h"
#include "editor/language/sm_settings.h"
#include "editor/language/tab_columns.h"

#include "platform/rtl/ansi_codec.h"
#include "platform/rtl/format.h"
#include "platform/rtl/resource_strings.h"

#include <limits>

namespace {

// Names and the wrap-override text keep this many characters.
constexpr int MaxSettingText = 35;

} // namespace

// Reads "key = value" settings until a token that is no known key, and leaves that token unread
// for the caller; a repeated section header is simply stepped over.
void TSectionCompiler::Language()
{
    TSM_Settings& settings = Settings();
    for (;;) {
        const int key = Token();
        if (key == tkLanguageSection) {
            Advance();
            continue;
        }
        // editableStyles and gutterFontStyle take no "=": their value follows the key directly.
        if (key == tkEditableStyles) {
            Advance();
            EditableStyles();
            continue;
        }
        if (key == tkGutterFontStyle) {
            Advance();
            // The gutter font is read, changed and written back as a whole, so its name, size and
            // colour keep what earlier lines set.
            TGutterFont font = settings.GutterFont();
            font.Style = std::uint8_t(FontStyles());
            settings.SetGutterFont(font);
            continue;
        }
        // Only these keys go on to "=" and a value; any other token ends the section without being
        // consumed.
        switch (key) {
        case tkName: case tkCase: case tkOptions: case tkExampleText: case tkWordWrapColumn: case tkGutter:
        case tkAnchor: case tkIndentStep: case tkWrapOverride: case tkStartState: case tkSelTextColor:
        case tkSelTextBack: case tkRightMargin: case tkFontName: case tkFontSize: case tkFontCharSet:
        case tkTabColumns: case tkTabDefault: case tkContextStates: case tkBoundStates: case tkGutterColor:
        case tkMarginColor: case tkMarginWidth: case tkGutterFontName: case tkGutterFontSize:
        case tkGutterFontColor:
            break;
        default:
            return;
        }
        Advance();
        Expect(tkEquals, 4096);
        switch (key) {
        case tkName: settings.Name = DecodeAnsi(StringValue().left(MaxSettingText)); break;
        // Both flags get the value. Words and KwTables pass the keyword store's flag as it stands
        // when each keyword or table is added, so ones added before this line were given the
        // earlier value.
        case tkCase: {
            const bool sensitive = Expression() != 0;
            tables_.CaseSensitive = sensitive;
            tables_.Keywords.CaseFlag = sensitive;
            break;
        }
        case tkOptions: settings.Options = std::uint32_t(Expression()); break;
        case tkExampleText: settings.ExampleText = DecodeAnsi(StringValue()); break;
        case tkWordWrapColumn: settings.WrapAtColumn = Expression(); break;
        case tkGutter: settings.Gutter = Expression(); break;
        case tkAnchor:
            // An empty state list means state 0 alone.
            tables_.AnchorStates = StatesOrSet(false);
            if (tables_.AnchorStates.IsEmpty())
                tables_.AnchorStates = TSM_StateSet::Of({0});
            break;
        case tkIndentStep:
            settings.IndentStep = Expression();
            // The step must lie in 0..20 inclusive; 21 raises the range error.
            RangeCheck(settings.IndentStep, 0, 20);
            break;
        case tkWrapOverride: settings.WrapOverride = DecodeAnsi(StringValue().left(MaxSettingText)); break;
        // Start states always take in state 0. ContextStates copies this set to every token left
        // without states, so startState has to come before contextStates to reach them.
        case tkStartState: tables_.DefaultStates = StatesOrSet(true); break;
        case tkSelTextColor: ColorValue(settings.SelTextColor, settings.DefaultSelTextColor); break;
        case tkSelTextBack: ColorValue(settings.SelTextBack, settings.DefaultSelTextBack); break;
        case tkRightMargin: settings.RightMargin = Expression(); break;
        case tkFontName: settings.FontName = DecodeAnsi(StringValue()); break;
        case tkFontSize: settings.FontSize = Expression(); break;
        case tkFontCharSet: {
            const std::int32_t charSet = Expression();
            // Checked before narrowing to a byte, so 256 raises the range error instead of
            // wrapping to 0.
            RangeCheck(charSet, 0, 255);
            settings.FontCharSet = std::uint8_t(charSet);
            break;
        }
        // Taken as written, without unescaping, and split into columns by StrToTabColumns.
        case tkTabColumns: settings.TabColumns = StrToTabColumns(DecodeAnsi(StringAsWritten())); break;
        case tkTabDefault: {
            const std::int32_t tab = Expression();
            // A default tab width must be at least 1; 0 or a negative value raises the range
            // error.
            RangeCheck(tab, 1, std::numeric_limits<std::int32_t>::max());
            settings.TabDefault = tab;
            break;
        }
        case tkContextStates: ContextStates(); break;
        case tkBoundStates: tables_.BoundStates = StatesOrSet(false); break;
        case tkGutterColor: ColorValue(settings.GutterColor, settings.DefaultGutterColor); break;
        case tkMarginColor: ColorValue(settings.MarginColor, settings.DefaultMarginColor); break;
        case tkMarginWidth: settings.Margin = Expression(); break;
        // The three keys left are gutterFontName, gutterFontSize and gutterFontColor, each changed
        // on a copy of the gutter font as above.
        default: {
            TGutterFont font = settings.GutterFont();
            if (key == tkGutterFontName)
                font.Name = DecodeAnsi(StringValue());
            else if (key == tkGutterFontSize)
                font.Size = Expression();
            else
                font.Color = Expression();
            settings.SetGutterFont(font);
        }
        }
    }
}

// "[*] 255" sets UseDefault to 1 and Color to 255; without the brackets UseDefault is 0. The
// colour is read either way.
void TSectionCompiler::ColorValue(std::int32_t& Color, std::uint8_t& UseDefault)
{
    UseDefault = StarFlag();
    Color = Expression();
}

// Parses "(" name "," style ")" entries, separated by commas, into free numbered slots
// 1..EditableStyleCount.
void TSectionCompiler::EditableStyles()
{
    // Skips slots that already have a name, so a second editableStyles line appends after the
    // first instead of overwriting it.
    int entry = 1;
    while (entry <= TSM_Settings::EditableStyleCount && !Settings().GetEditableStyle(entry).Name.isEmpty())
        ++entry;
    for (;;) {
        // Checked before each entry, so filling the last slot works but one more entry fails with
        // 4105.
        if (entry > TSM_Settings::EditableStyleCount)
            Fail(4105);
        Expect(tkOpenParen, 4097);
        const QByteArray name = StringValue();
        Expect(tkComma, 4099);
        const std::int32_t style = Expression();
        // A style outside 0..255 fails here, before it is narrowed to a byte.
        if (style < 0 || style > 255)
            Fail(4106);
        Expect(tkCloseParen, 4098);
        Settings().SetEditableStyle(entry++,
                                    TSM_EditableStyle{DecodeAnsi(name.left(TSM_EditableStyle::MaxNameLength)),
                                                      std::uint8_t(style)});
        if (Token() != tkComma)
            return;
        Advance();
    }
}

// Parses "(" tokens [states] ")" entries separated by commas; every token of an entry gets that
// entry's state list. "(3, 4 [1 2])" gives tokens 3 and 4 the set {1, 2}.
void TSectionCompiler::ContextStates()
{
    for (;;) {
        Expect(tkOpenParen, 4097);
        std::vector<int> tokens;
        // Commas between tokens are optional; the token list ends at "[" or ")".
        while (Token() != tkOpenBracket && Token() != tkCloseParen) {
            const std::int32_t token = Expression();
            RangeCheck(token, 0, 255);
            tokens.push_back(token);
            SkipComma();
        }
        // An entry without brackets gives its tokens an empty set, which the fill below turns into
        // the default states.
        const TSM_StateSet states = Token() == tkOpenBracket ? StateList() : TSM_StateSet();
        Expect(tkCloseParen, 4098);
        for (const int token : tokens) {
            TSM_StateSet& context = tables_.ContextStates[std::size_t(token)];
            // A token that already has a non-empty set raises the 4131 message with the token's
            // number, including sets filled with default states by an earlier contextStates line.
            if (!context.IsEmpty())
                throw ESyntaxMemo(Format(LoadStr(4131), {token}));
            context = states;
        }
        if (Token() != tkComma)
            break;
        Advance();
    }
    // Every token still without states, whether it was listed or not, gets DefaultStates as set at
    // this point.
    for (TSM_StateSet& context : tables_.ContextStates) {
        if (context.IsEmpty())
            context = tables_.DefaultStates;
    }
}
