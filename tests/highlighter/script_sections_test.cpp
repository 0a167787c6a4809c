// The sections of a parser script: what each one writes into the parser's settings, keywords, key
// map, templates and tables, and the errors of their entries.
#include "script_compile.h"
#include "table_builder.h"

#include "editor/document/syntax_memo_error.h"
#include "editor/language/sm_settings.h"
#include "highlighter/syntax_memo_parser.h"

#include "platform/rtl/ansi_codec.h"
#include "platform/rtl/streams.h"

#include "support/qt_printers.h"
#include "support/temp_tree.h"

#include <gtest/gtest.h>

namespace {

// Fixture with one parser_ that every helper compiles into and reads back, so each check sees what
// the last Compile or Error call left in it.
class ScriptSections : public ::testing::Test {
protected:
    // Compiles Script and fails the test on an error.
    void Compile(const QByteArray& Script)
    {
        // CompileText gives an empty string on success and the framed message otherwise, which the
        // assertion prints.
        const QString error = CompileText(parser_, Script);
        // A fatal assertion only leaves this helper, so callers wrap Compile in
        // ASSERT_NO_FATAL_FAILURE to stop the test.
        ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    }
    // The message (without its frame) of compiling Script.
    QString Error(const QByteArray& Script) { return Bare(CompileText(parser_, Script)); }
    // A script and the bare message that compiling it must give.
    struct TErrorCase {
        QByteArray Script;
        const char* Message;
    };
    // Compiles every case on the same parser in turn; a failure names the script by its first 60
    // bytes.
    void ExpectErrors(std::initializer_list<TErrorCase> Cases)
    {
        for (const TErrorCase& c : Cases)
            EXPECT_EQ(Error(c.Script), c.Message) << c.Script.left(60).toStdString();
    }
    TSM_Settings& Settings() { return parser_.Settings(); }
    // Looks up the character group whose ID a token or handler rule stores, so a test can ask
    // which characters a set holds.
    const TSM_CharGroup& Group(int ID) { return parser_.Tables().Keywords.Groups().GetGroup(ID); }

    TSyntaxMemoParser parser_;
};

TEST_F(ScriptSections, EmptyScriptLeavesResetTables)
{
    ASSERT_NO_FATAL_FAILURE(Compile("/* nothing */"));
    // A script with only a comment still resets the tables: the start states are S0 and there are
    // no state tables.
    EXPECT_EQ(parser_.Tables().DefaultStates, S0);
    // An unset context slot, here 7, holds the start states.
    EXPECT_EQ(parser_.Tables().ContextStates[7], S0);
    EXPECT_TRUE(parser_.Tables().NoStateTables);
    // A key before any section heading is a syntax error.
    EXPECT_EQ(Error("name = 'x'"), "Script syntax error");
    // The framed form counts from 1. The script has 13 characters and the error stands at column
    // 14, just past them.
    EXPECT_EQ(CompileText(parser_, "%%map 1 2 'x'"), "** ERROR near line 1, Column 14: Script syntax error");
}

TEST_F(ScriptSections, LanguageKeys)
{
    // Keys may share a line and take expressions. The second %%language heading continues with the
    // same settings, so only the name changes.
    ASSERT_NO_FATAL_FAILURE(Compile("%%language\r"
            "name = 'Pascal Documents, with a name longer than thirty-five'\r"
            "case = __sensitive options = __OPT_LINE_NUMBERS or __OPT_USE_TAB\r"
            "exampletext = 'begin\\nend' wordwrapcolumn = 72 gutter = (10 + 20) - 2\r"
            "anchor = [1, 2] indentstep = 4 wrapoverride = '<>' startstate = 5\r"
            "seltextcolor = [*] clRed seltextback = [] clBlue rightmargin = 100\r"
            "fontname = 'Courier' fontsize = 12 fontcharset = GREEK_CHARSET\r"
            "tabcolumns = '5 9;13' tabdefault = 8 boundstates = 3\r"
            "guttercolor = [*] clGray margincolor = clYellow marginwidth = 6\r"
            "GutterFontName = 'Arial' GutterFontSize = 9 GutterFontColor = clNavy\r"
            "GutterFontStyle [fsBold, fsUnderline 9]\r"
            "%%language name = 'Again'"));
    const TSM_Settings& s = Settings();
    EXPECT_EQ(s.Name, "Again");
    // case = __sensitive is 1, which also sets the keyword store's case flag.
    EXPECT_TRUE(parser_.Tables().CaseSensitive);
    EXPECT_EQ(parser_.Tables().Keywords.CaseFlag, 1);
    // __OPT_LINE_NUMBERS is 1 and __OPT_USE_TAB is 8388608, joined by or.
    EXPECT_EQ(s.Options, 1u | 8388608u);
    // The \n escape in the script is stored as \r.
    EXPECT_EQ(s.ExampleText, "begin\rend");
    EXPECT_EQ(s.WrapAtColumn, 72);
    // (10 + 20) - 2 = 28.
    EXPECT_EQ(s.Gutter, 28);
    EXPECT_EQ(parser_.Tables().AnchorStates, TSM_StateSet::Of({1, 2}));
    EXPECT_EQ(s.IndentStep, 4);
    EXPECT_EQ(s.WrapOverride, "<>");
    // A bare startstate number is added to state 0.
    EXPECT_EQ(parser_.Tables().DefaultStates, TSM_StateSet::Of({0, 5}));
    // [*] before a colour sets the matching Default flag to 1, and [] sets it to 0; clRed is 255
    // and clBlue is 16711680.
    EXPECT_EQ(s.SelTextColor, 255);
    EXPECT_EQ(s.DefaultSelTextColor, 1);
    EXPECT_EQ(s.SelTextBack, 16711680);
    EXPECT_EQ(s.DefaultSelTextBack, 0);
    EXPECT_EQ(s.RightMargin, 100);
    EXPECT_EQ(s.FontName, "Courier");
    EXPECT_EQ(s.FontSize, 12);
    // GREEK_CHARSET is 161.
    EXPECT_EQ(s.FontCharSet, 161);
    // Tab columns '5 9;13' are split at a space or ';' and each is stored one less, so 5 becomes 4
    // and 13 becomes 12, with -1 after the last.
    EXPECT_EQ(s.TabColumns[0], 4);
    EXPECT_EQ(s.TabColumns[2], 12);
    EXPECT_EQ(s.TabColumns[3], -1);
    EXPECT_EQ(s.TabDefault, 8);
    EXPECT_EQ(parser_.Tables().BoundStates, TSM_StateSet::Of({3}));
    // clGray is 8421504, given with [*]; clYellow is 65535, given without it.
    EXPECT_EQ(s.GutterColor, 8421504);
    EXPECT_EQ(s.DefaultGutterColor, 1);
    EXPECT_EQ(s.MarginColor, 65535);
    EXPECT_EQ(s.DefaultMarginColor, 0);
    EXPECT_EQ(s.Margin, 6);
    EXPECT_EQ(s.GutterFont().Name, "Arial");
    EXPECT_EQ(s.GutterFont().Size, 9);
    EXPECT_EQ(s.GutterFont().Color, 8388608);
    // fsBold (0) and fsUnderline (2) give bits 1 and 4; the 9 in the list adds no bit.
    EXPECT_EQ(s.GutterFont().Style, 1 | 4);
    // Every context set is the start-state set at the end.
    EXPECT_EQ(parser_.Tables().ContextStates[200], TSM_StateSet::Of({0, 5}));

    ASSERT_NO_FATAL_FAILURE(Compile("%%language name = 'A name that is longer than thirty-five characters'"));
    // Names keep their first 35 characters.
    EXPECT_EQ(s.Name, "A name that is longer than thirty-f");
    // Bytes above 127 are characters of the editor's code page and stay the bytes they were
    // when the settings are stored.
    ASSERT_NO_FATAL_FAILURE(Compile("%%language name = 'caf\xe9 \x8c'"));
    EXPECT_EQ(s.Name, QStringLiteral("caf\u00e9 \u0152"));
    // EncodeAnsi gives back the bytes of the script.
    EXPECT_EQ(EncodeAnsi(s.Name), "caf\xe9 \x8c");
}

TEST_F(ScriptSections, LanguageValueErrors)
{
    // Each script compiles alone on the same parser. anchor, startstate and fontcharset take
    // 0..255, tabdefault must be at least 1, and tab columns must rise strictly. A context token
    // given in two groups is refused.
    ExpectErrors({
        {"%%language name 'x'", "'=' expected"},
        {"%%language name = 5", "String value expected"},
        {"%%language gutter = 'x'", "Expression expected"},
        {"%%language gutter = (1 + 2", "Expression expected"},
        {"%%language gutter = 1 + ", "Expression expected"},
        {"%%language anchor = [1 2", "']' expected"},
        {"%%language anchor = 256", "Range error, value outwith 0 .. 255"},
        {"%%language startstate = [1 300]", "Range error, value outwith 0 .. 255"},
        {"%%language fontcharset = 256", "Range error, value outwith 0 .. 255"},
        {"%%language tabdefault = 0", "Range error, value outwith 1 .. 2147483647"},
        {"%%language tabcolumns = '9 5'", "Tab columns must be in order and unique"},
        {"%%language seltextcolor = [* clRed", "']' expected"},
        {"%%language GutterFontStyle fsBold", "Bad font style specifier"},
        {"%%language GutterFontStyle [fsBold", "Bad font style specifier"},
        {"%%language editablestyles ('a' 1)", "',' expected"},
        {"%%language editablestyles 'a', 1", "'(' expected"},
        {"%%language editablestyles ('a', 256)", "Value must be 0..255"},
        {"%%language editablestyles ('a', 1", "')' expected"},
        {"%%language contextstates = (1 [2]), (1)", "Token value 1 re-specified in ContextState"},
    });
}

TEST_F(ScriptSections, StartStateAndIndentStep)
{
    ASSERT_NO_FATAL_FAILURE(Compile("%%language startstate = 5"));
    // startstate = 5 adds 5 to state 0, while a bracketed list is taken as the whole set.
    EXPECT_EQ(parser_.Tables().DefaultStates, TSM_StateSet::Of({0, 5}));
    ASSERT_NO_FATAL_FAILURE(Compile("%%language startstate = [5]"));
    EXPECT_EQ(parser_.Tables().DefaultStates, TSM_StateSet::Of({5}));
    ASSERT_NO_FATAL_FAILURE(Compile("%%language anchor = []"));
    // An empty anchor list gives S0, not an empty set.
    EXPECT_EQ(parser_.Tables().AnchorStates, S0);

    // The value is kept before it is refused.
    EXPECT_EQ(CompileText(parser_, "%%language indentstep = 25"), "Range error, value outwith 0 .. 20");
    EXPECT_EQ(Settings().IndentStep, 25);
    // ScriptLine and ScriptColumn count from 0, so column 26 is just past the 26 characters of the
    // script. The framed message gives such a place one higher on both counts.
    EXPECT_EQ(parser_.ScriptLine, 0);
    EXPECT_EQ(parser_.ScriptColumn, 26);
}

TEST_F(ScriptSections, EditableStylesAppendUpToFifty)
{
    ASSERT_NO_FATAL_FAILURE(Compile("%%language editablestyles ('Comment', 1), ('A style name of more than 25', 2)\r"
            "editablestyles ('String', 255)"));
    EXPECT_EQ(Settings().GetEditableStyle(1), (TSM_EditableStyle{"Comment", 1}));
    // Style names keep their first 25 characters.
    EXPECT_EQ(Settings().GetEditableStyle(2), (TSM_EditableStyle{"A style name of more than", 2}));
    // A second editablestyles key appends, numbering on from 3.
    EXPECT_EQ(Settings().GetEditableStyle(3), (TSM_EditableStyle{"String", 255}));
    // Past the last entry the name is empty.
    EXPECT_TRUE(Settings().GetEditableStyle(4).Name.isEmpty());

    // Builds ('S1', 1) to ('S50', 50), separated by commas and ending with \r.
    QByteArray fifty = "%%language editablestyles ";
    for (int i = 1; i <= 50; ++i)
        fifty += QStringLiteral("('S%1', %1)%2").arg(i).arg(i < 50 ? ", " : "\r").toUtf8();
    // This compile starts a fresh list, since 50 more after the three above would pass the limit.
    ASSERT_NO_FATAL_FAILURE(Compile(fifty));
    EXPECT_EQ(Settings().GetEditableStyle(50).Name, "S50");
    // Swaps the final \r for a 51st entry in the same key.
    EXPECT_EQ(Error(fifty.left(fifty.size() - 1) + ", ('S51', 51)"), "Too many editable styles");
    // Full before the first new entry.
    EXPECT_EQ(CompileText(parser_, fifty + "editablestyles ('x', 1)"),
              "** ERROR near line 2, Column 17: Too many editable styles");
}

TEST_F(ScriptSections, ContextStates)
{
    // Tokens in one group share its bracketed set. A group without a set, and every unlisted token
    // such as 8, takes the start states [4].
    ASSERT_NO_FATAL_FAILURE(Compile("%%language startstate = [4] contextstates = (1, 2 [3 5]), (7)"));
    EXPECT_EQ(parser_.Tables().ContextStates[1], TSM_StateSet::Of({3, 5}));
    EXPECT_EQ(parser_.Tables().ContextStates[2], TSM_StateSet::Of({3, 5}));
    EXPECT_EQ(parser_.Tables().ContextStates[7], TSM_StateSet::Of({4}));
    EXPECT_EQ(parser_.Tables().ContextStates[8], TSM_StateSet::Of({4}));
}

TEST_F(ScriptSections, WordsAndKeywordTables)
{
    // A %%words entry is word, end spec, token and an optional state list; without a list the word
    // is valid in S0.
    ASSERT_NO_FATAL_FAILURE(Compile("%%words\r"
            "'begin' '[^a-z0-9_]' 5 [0 1]\r"
            "'End\\x21' '' 6\r"
            "%%kwTables\r"
            "forstate [] endswith '[^a-z]' (70 is 'select', 'from', 71 is 'where')\r"
            "forstate [2, 3] endswith '' (72 is 'x\\n')\r"));
    ASSERT_EQ(parser_.Tables().Keywords.Words.size(), 2u);
    EXPECT_EQ(parser_.Tables().Keywords.Words[0].Word, "begin");
    EXPECT_EQ(parser_.Tables().Keywords.Words[0].Style->States, TSM_StateSet::Of({0, 1}));
    EXPECT_EQ(parser_.Tables().Keywords.Words[0].Style->Token, 5);
    // The end spec becomes a group: letters are outside it and a space is inside.
    EXPECT_FALSE(parser_.Tables().Keywords.Words[0].Style->Group.Contains('a'));
    EXPECT_TRUE(parser_.Tables().Keywords.Words[0].Style->Group.Contains(' '));
    // \x21 is read as hexadecimal 21 and stored as '!'.
    EXPECT_EQ(parser_.Tables().Keywords.Words[1].Word, "End!");
    // Each word also makes the transition record of its token, valid where the word is.
    EXPECT_EQ(parser_.Tables().Transitions[5]->ValidIn, TSM_StateSet::Of({0, 1}));
    EXPECT_EQ(parser_.Tables().Transitions[6]->ValidIn, S0);

    const auto& tables = Settings().KeywordTables();
    ASSERT_TRUE(tables[0].has_value());
    EXPECT_EQ(tables[0]->States, S0);
    EXPECT_EQ(tables[0]->EndSpec, "[^a-z]");
    // A token number holds for each word after it up to the next number, so select and from get 70
    // and where gets 71.
    EXPECT_EQ(tables[0]->Words,
              (std::vector<TKeywordTableWord>{{"select", 70}, {"from", 70}, {"where", 71}}));
    ASSERT_TRUE(tables[1].has_value());
    EXPECT_EQ(tables[1]->States, TSM_StateSet::Of({2, 3}));
    // The word keeps its backslash and n as written, unlike the escape decoded in %%words.
    EXPECT_EQ(tables[1]->Words, (std::vector<TKeywordTableWord>{{"x\\n", 72}}));

    const QByteArray longWord(256, 'w');
    ExpectErrors({
        {"%%words 'a' '' 1 'a' '' 2", "Duplicate entry in %word table"},
        {"%%words 'a' 'z-a' 1", "Duplicate entry in %word table"},
        {"%%words 'a' '' 256", "Duplicate entry in %word table"},
        {"%%words '" + longWord + "' '' 1", "Duplicate entry in %word table"},
        {"%%words 'a' 1", "String value expected"},
        {"%%kwTables forstate 1 endswith '' (1 is 'a')", "'[' expected"},
        {"%%kwTables forstate [1] '' (1 is 'a')", "Script syntax error"},
        {"%%kwTables forstate [1] endswith '' (1 'a')", "String value expected"},
    });
    // The keyword store's own refusal of a long word in a keyword table.
    EXPECT_TRUE(Error("%%kwTables forstate [1] endswith '' (1 is '" + longWord + "')").contains("255"));
}

TEST_F(ScriptSections, Handlers)
{
    // Each line is handler number, body and end. A body is a set, a scanner number or match(n),
    // and a ? after it sets its flag. An end is a set string with a final flag, or match(n) with
    // an optional 1.
    ASSERT_NO_FATAL_FAILURE(Compile("%%handlers\r"
            "1 '[^\\n]' '\\n' 0\r"
            "2 '[a-z]' ? '*/' 1\r"
            "3 16\r"
            "4 match(7)\r"
            "5 match(8) ?\r"
            "6 1 match(9) 1\r"));
    const THandlerDefinition& h1 = *parser_.Tables().Handlers[1];
    // '\n' in a set takes \r: the body excludes it and the end holds it.
    EXPECT_FALSE(Group(h1.Body.SetID).Contains('\r'));
    EXPECT_EQ(h1.Body.Flag, 0);
    EXPECT_EQ(h1.End.SetCount, 1);
    EXPECT_TRUE(Group(h1.End.Sets[0]).Contains('\r'));
    EXPECT_EQ(h1.End.Flag, 0);
    const THandlerDefinition& h2 = *parser_.Tables().Handlers[2];
    EXPECT_EQ(h2.Body.Flag, 1);
    EXPECT_EQ(h2.End.SetCount, 2);
    EXPECT_TRUE(Group(h2.End.Sets[1]).Contains('/'));
    EXPECT_EQ(h2.End.Flag, 1);
    // A bare scanner number is the whole handler, with a default end.
    EXPECT_EQ(*parser_.Tables().Handlers[3], (THandlerDefinition{TTableBuilder::Scanner(16), {}}));
    EXPECT_EQ(*parser_.Tables().Handlers[4], (THandlerDefinition{TTableBuilder::Event(7), {}}));
    EXPECT_EQ(*parser_.Tables().Handlers[5], (THandlerDefinition{TTableBuilder::Event(8, true), {}}));
    EXPECT_EQ(*parser_.Tables().Handlers[6],
              (THandlerDefinition{TTableBuilder::Scanner(1), TTableBuilder::Event(9, true)}));
    // The match() entries leave UsesEvents set.
    EXPECT_TRUE(parser_.Tables().UsesEvents);

    // Scanner numbers run 0..20 and handler numbers 0..255, and 0 - 1 is an expression giving -1.
    // A handler set is one character or a range in order, and an end string has at most four
    // characters.
    ExpectErrors({
        {"%%handlers 1 16 1 17", "Duplicate entry in %handler table"},
        {"%%handlers 1 21", "Range error, value outwith 0 .. 20"},
        {"%%handlers 1 0 - 1", "Range error, value outwith 0 .. 20"},
        {"%%handlers 256 1", "Range error, value outwith 0 .. 255"},
        {"%%handlers 1 'ab'", "Single character specifier expected"},
        {"%%handlers 1 'z-a'", "Characters not in correct order for range specifier"},
        {"%%handlers 1 'a' 'abcde' 0", "Maximum of 4 character specifier allowed"},
        {"%%handlers 1 match 7", "'(' expected"},
    });
}

TEST_F(ScriptSections, Tokens)
{
    // Token lines are number, start, body, end and end flag, with an optional state list. A __STD_
    // scanner stands for start, body and end, and InState n ( ... ) fills the start block of state
    // n.
    ASSERT_NO_FATAL_FAILURE(Compile("%%tokens\r"
            "1 '{' '[^}]' '}' 1\r"
            "2 __STD_IDENTIFIER 3 __STD_NUMBER [4]\r"
            "4 '/' '[^\\n]' ? 2 0\r"
            "5 '#' match(3)\r"
            "6 '@' '.' match(4) 1\r"
            "InState 7 (8 'x' '.' 'y' 0 9 '{' '.' '}' 1 [9])\r"
            "InState 8 (8 'x' '.' 'y' 0)\r"));
    const TTokenDefinition& brace = *parser_.Tables().StartTable['{'];
    EXPECT_EQ(brace.Token, 1);
    // Without a state list a token is valid in S0.
    EXPECT_EQ(brace.States, S0);
    EXPECT_TRUE(Group(brace.Start.SetID).Contains('{'));
    EXPECT_FALSE(Group(brace.Body.SetID).Contains('}'));
    EXPECT_EQ(brace.End.SetCount, 1);
    EXPECT_EQ(brace.End.Flag, 1);

    // A standard scanner takes its start characters and reads nothing more.
    for (const char c : {'a', 'Z', '_'}) {
        // __STD_IDENTIFIER is scanner 10 and gives entries for letter and underscore starts, but
        // none for '.'.
        ASSERT_TRUE(parser_.Tables().StartTable[std::uint8_t(c)]);
        EXPECT_EQ(parser_.Tables().StartTable[std::uint8_t(c)]->Start.ScannerNo, 10);
        EXPECT_EQ(parser_.Tables().StartTable[std::uint8_t(c)]->Token, 2);
    }
    EXPECT_FALSE(parser_.Tables().StartTable['.']);
    const TTokenDefinition& digits = *parser_.Tables().StartTable['5'];
    EXPECT_EQ(digits.Token, 3);
    // [4] here is added to state 0, unlike startstate = [5], which replaces the set.
    EXPECT_EQ(digits.States, TSM_StateSet::Of({0, 4}));

    const TTokenDefinition& slash = *parser_.Tables().StartTable['/'];
    EXPECT_EQ(slash.Body.Flag, 1);
    // '?' sets the body flag, and '2 0' gives an end of scanner 2 with no flag.
    EXPECT_EQ(slash.End, TTableBuilder::Scanner(2));
    EXPECT_EQ(parser_.Tables().StartTable['#']->Body, TTableBuilder::Event(3));
    // match(3) with nothing after it leaves the end rule at its default.
    EXPECT_EQ(parser_.Tables().StartTable['#']->End, TTokenRule{});
    // The 1 after match(4) is the end's flag.
    EXPECT_EQ(parser_.Tables().StartTable['@']->End, TTableBuilder::Event(4, true));

    // State blocks: the same start in two blocks, valid in their own state.
    ASSERT_TRUE(parser_.Tables().StateStartTables[7]);
    EXPECT_EQ(parser_.Tables().StateStartTables[7]->Entries['x']->States, TSM_StateSet::Of({7}));
    // The '{' entry lists [9], so it is valid in 7 and 9.
    EXPECT_EQ(parser_.Tables().StateStartTables[7]->Entries['{']->States, TSM_StateSet::Of({7, 9}));
    EXPECT_EQ(parser_.Tables().StateStartTables[8]->Entries['x']->States, TSM_StateSet::Of({8}));
    // StateTableStates lists the states that have their own start block.
    EXPECT_EQ(parser_.Tables().StateTableStates, TSM_StateSet::Of({7, 8}));
    EXPECT_FALSE(parser_.Tables().NoStateTables);

    // Token records: made with the first valid states, widened by later ones.
    EXPECT_EQ(parser_.Tables().Transitions[8]->ValidIn, TSM_StateSet::Of({7, 8}));
    // Token 9 appears only in state 7's block with [9]; token 3 takes [4] together with 0.
    EXPECT_EQ(parser_.Tables().Transitions[9]->ValidIn, TSM_StateSet::Of({7, 9}));
    EXPECT_EQ(parser_.Tables().Transitions[3]->ValidIn, TSM_StateSet::Of({0, 4}));

    // A start character used twice is refused in the default table, between two scanners, and
    // inside one InState block. A bare start number must be a scanner, so 9 and 21 fail. A number
    // as body or end must be 0..13, and a line needs its end flag.
    ExpectErrors({
        {"%%tokens 1 'a' 'b' 'c' 0 2 '[a-c]' 'b' 'c' 0", "Ambigious start set in %token table"},
        {"%%tokens 1 10 2 10", "Ambigious start set in %token table"},
        {"%%tokens InState 3 (1 'a' 'b' 'c' 0 2 'a' 'b' 'c' 0)", "Ambigious start set in %token table"},
        {"%%tokens 1 21", "Script syntax error"},
        {"%%tokens 1 9", "Script syntax error"},
        {"%%tokens 1 'a' 14 'c' 0", "Range error, value outwith 0 .. 13"},
        {"%%tokens 1 'a' 'b' 14 0", "Range error, value outwith 0 .. 13"},
        {"%%tokens 1 'a' 'b' 'c' 0 [256]", "Range error, value outwith 0 .. 255"},
        {"%%tokens InState 3 1 'a' 'b' 'c' 0", "'(' expected"},
        {"%%tokens 1 'a' 'b' 'c'", "Expression expected"},
    });
}

TEST_F(ScriptSections, MapAndEffects)
{
    // %%map pairs a token with a style, and (3) is an expression. An %%effects line gives style,
    // font styles, foreground and background, with * allowed after a colour and an optional
    // trailing word.
    ASSERT_NO_FATAL_FAILURE(Compile("%%map 1 2 (3) 4\r"
            "%%effects\r"
            "0 [] clBlack clWhite\r"
            "0 [fsItalic] clRed clWhite\r"
            "2 [fsBold fsStrikeout] clNavy * clSilver 'HotSpot'\r"
            "4 [] clGreen clYellow *\r"));
    EXPECT_EQ(Settings().GetTokenStyle(1), 2);
    EXPECT_EQ(Settings().GetTokenStyle(3), 4);
    // Style 0 may be given twice; the later [fsItalic] is kept, as bit 2.
    EXPECT_EQ(Settings().GetStyleEffects(0).FontStyles, 2u);
    const TSM_StyleEffect& two = Settings().GetStyleEffects(2);
    // fsBold and fsStrikeout give 1 | 8; clNavy is 8388608 and clSilver is 12632256.
    EXPECT_EQ(two, (TSM_StyleEffect{1 | 8, 8388608, 12632256, 1, 0, 1, 0, 1}));
    // clGreen is 32768 and clYellow is 65535.
    EXPECT_EQ(Settings().GetStyleEffects(4), (TSM_StyleEffect{0, 32768, 65535, 0, 1, 0, 0, 1}));

    EXPECT_EQ(Error("%%effects 3 [] 0 0 3 [] 0 0"), "Duplicate %effect entry");
    // 'cold' in the word position is a syntax error.
    EXPECT_EQ(Error("%%effects 3 [] 0 0 'cold'"), "Script syntax error");
    EXPECT_EQ(Error("%%effects 3 fsBold 0 0"), "Bad font style specifier");
    EXPECT_EQ(Error("%%map 1 256"), "Range error, value outwith 0 .. 255");
}

TEST_F(ScriptSections, StatesAndContainers)
{
    // A %%states line gives a token, then push or pop before or after the change list, and + or -
    // items in the list; %%containers takes the same list.
    ASSERT_NO_FATAL_FAILURE(Compile("%%states\r"
            "1 push (+1 +[2 3] -4)\r"
            "2 (-1) pop\r"
            "3 (+5) push\r"
            "4 pop ()\r"
            "%%containers 5 (+6 -0)\r"));
    const TStateTransition& one = *parser_.Tables().Transitions[1];
    // +1 +[2 3] adds states 1, 2 and 3, and -4 removes 4.
    EXPECT_EQ(one.AddStates, TSM_StateSet::Of({1, 2, 3}));
    EXPECT_EQ(one.RemoveStates, TSM_StateSet::Of({4}));
    EXPECT_EQ(one.StackOps, TStateTransition::PushBefore);
    EXPECT_EQ(one.NoChange, 0);
    // A %%states transition is valid in S0.
    EXPECT_EQ(one.ValidIn, S0);
    const TStateTransition& two = *parser_.Tables().Transitions[2];
    EXPECT_TRUE(two.RemoveStates.IsEmpty());
    EXPECT_EQ(two.NoChange, 1);
    EXPECT_EQ(two.StackOps, TStateTransition::PopAfter);
    EXPECT_EQ(parser_.Tables().Transitions[3]->StackOps, TStateTransition::PushAfter);
    EXPECT_EQ(parser_.Tables().Transitions[4]->StackOps, TStateTransition::PopBefore);
    EXPECT_EQ(parser_.Tables().Transitions[4]->NoChange, 1);
    const TStateTransition& five = *parser_.Tables().Transitions[5];
    // A %%containers line marks its transition as a container.
    EXPECT_EQ(five.IsContainer, 1);
    EXPECT_EQ(five.AddStates, TSM_StateSet::Of({6}));
    // -0 removes state 0.
    EXPECT_EQ(five.RemoveStates, S0);

    // A single state is one item: a sign after it starts the next.
    ASSERT_NO_FATAL_FAILURE(Compile("%%states 1 (+1 +2 -(1 + 2) -4)"));
    // -(1 + 2) removes state 3.
    EXPECT_EQ(parser_.Tables().Transitions[1]->AddStates, TSM_StateSet::Of({1, 2}));
    EXPECT_EQ(parser_.Tables().Transitions[1]->RemoveStates, TSM_StateSet::Of({3, 4}));

    EXPECT_EQ(Error("%%states 1 +1"), "'(' expected");
    EXPECT_EQ(Error("%%states 1 (+'x')"), "Expression expected");
    EXPECT_EQ(Error("%%states 1 (+1"), "')' expected");
    EXPECT_EQ(Error("%%containers 1 (+256)"), "Range error, value outwith 0 .. 255");
}

TEST_F(ScriptSections, KeysAutoReplaceAndTemplates)
{
    // An optional string after a key list names the command. | separates alternative keys, and
    // 'k', 'c' is a two-key sequence.
    ASSERT_NO_FATAL_FAILURE(Compile("%%keys\r"
            "caCUT ([ctrl] 'x')\r"
            "%%keys\r"
            "caCOPY ([ctrl] 'c' | [ctrl, shift] INSERT | [ctrl] 'k', 'c') 'Copy it'\r"
            "caUNDO ('a')\r"
            "%%autoreplace\r"
            "'teh' = 'the' actionkeys = ';\\{Space}'\r"
            "%%templates\r"
            "'IfB' ('if block') = 'if | then\\nend' hotkey = ([alt] 'j')\r"));
    const auto bindings = Settings().KeyController().Bindings();
    // A binding is the shortcut, the second key of a sequence (or 0), and the command: caCOPY is
    // 13 and caUNDO is 41. INSERT is 45 and letters are upper-cased. The ctrl x binding from the
    // first section is gone, so a second %%keys section replaces it.
    const std::vector<TKeyBinding> expected{
        {TShortCut(scCtrl | 'C'), 0, 13},
        {TShortCut(scCtrl | scShift | 45), 0, 13},
        {'A', 0, 41},
        {TShortCut(scCtrl | 'K'), 'C', 13},
    };
    EXPECT_EQ(bindings, expected);
    EXPECT_EQ(Settings().KeyController().GetCommandName(13), "Copy it");

    ASSERT_EQ(Settings().AutoReplace().Macros().size(), 1u);
    EXPECT_EQ(Settings().AutoReplace().Macros()[0].Body, "the");
    // The activation keys come back as written in the script.
    EXPECT_EQ(Settings().AutoReplace().ActivationKeys(), ";\\{Space}");
    ASSERT_EQ(Settings().CodeTemplates().Macros().size(), 1u);
    // Template names are lower-cased, and \n in the body is stored as \r.
    EXPECT_EQ(Settings().CodeTemplates().Macros()[0].Name, "ifb");
    EXPECT_EQ(Settings().CodeTemplates().Macros()[0].Description, "if block");
    EXPECT_EQ(Settings().CodeTemplates().Macros()[0].Body, "if | then\rend");
    // hotkey = ([alt] 'j') becomes scAlt | 'J'.
    EXPECT_EQ(Settings().CodeTemplates().TriggerKey, scAlt | 'J');

    // A key list needs a key after its modifiers, given as a single character or a number 0..255,
    // and a command name must not be blank.
    ExpectErrors({
        {"%%keys caCUT ('ab')", "Single character specifier expected"},
        {"%%keys caCUT ([ctrl] [shift])", "Key specification required"},
        {"%%keys caCUT ([ctrl 'x')", "']' expected"},
        {"%%keys caCUT ('x') ''", "Key function name cannot be blank"},
        {"%%keys caCUT (256)", "Range error, value outwith 0 .. 255"},
        {"%%autoreplace 'a' 'b'", "'=' expected"},
        {"%%templates 'a' ('b' = 'c'", "')' expected"},
        {"%%templates hotkey = 'j'", "'(' expected"},
    });
}

TEST_F(ScriptSections, TextsKeptInShortStringsAreCut)
{
    const QByteArray name(300, 'n');
    ASSERT_NO_FATAL_FAILURE(Compile("%%keys caCUT ('x') '" + name + "'\r"
                                    "%%autoreplace actionkeys = '" + QByteArray(300, ';') + "'"));
    // caCUT is 12; its 300-character name is kept as 255 characters, and so are the 300 activation
    // keys.
    EXPECT_EQ(Settings().KeyController().GetCommandName(12).size(), 255);
    EXPECT_EQ(Settings().AutoReplace().ActivationKeys().size(), 255);
    // The tables can be stored.
    TMemoryStream stream;
    EXPECT_NO_THROW(parser_.WriteData(stream));
}

TEST_F(ScriptSections, ScriptFileWithIncludesBesideIt)
{
    TTempTree tree;
    // <names.inc> is found beside the script, in lang/.
    tree.File("lang/names.inc", "#define langname 'From the include'\r");
    tree.File("lang/script.syn", "#include <names.inc>\r%%language name = langname\r");
    // The error in this file is on its third line.
    tree.File("lang/broken.syn", "%%language\r name = 'x'\r  case = 'y'");

    // Nothing happens while Loaded runs without AutoScriptUpdate, or for a missing file.
    parser_.SetScript(tree.Path("lang/script.syn"));
    parser_.Loaded();
    EXPECT_EQ(Settings().Name, "<Custom language>");
    parser_.AutoScriptUpdate = true;
    parser_.Loaded();
    EXPECT_EQ(Settings().Name, "From the include");
    parser_.SetScript(tree.Path("lang/none.syn"));
    // A missing file leaves the settings from the last compile.
    parser_.CompileScriptFile();
    EXPECT_EQ(Settings().Name, "From the include");

    parser_.SetScript(tree.Path("lang/broken.syn"));
    try {
        // When compiling from a file, an error throws ESyntaxMemo with the framed message.
        parser_.CompileScriptFile();
        ADD_FAILURE() << "no error";
    } catch (const ESyntaxMemo& e) {
        EXPECT_EQ(e.Message, "** ERROR near line 3, Column 13: Expression expected");
    }
    EXPECT_EQ(parser_.ScriptLine, 2);
    EXPECT_EQ(parser_.ScriptColumn, 12);
    // The entry before the failing one stays applied.
    EXPECT_EQ(Settings().Name, "x");
}

TEST_F(ScriptSections, CompiledTablesTokenize)
{
    // A small language: a word handled by handler 1, a set token, the number and Pascal string
    // scanners, and token 5, whose transition enters state 1 and leaves 0. InState 1 holds token
    // 6.
    ASSERT_NO_FATAL_FAILURE(Compile("%%language case = __insensitive\r"
            "%%words 'begin' '[^a-z]' 1 'end' '[^a-z]' 1\r"
            "%%handlers 1 '[a-z]' ? '[^a-z]' 0\r"
            "%%tokens\r"
            "2 '{' '[^}]' '}' 1\r"
            "3 __STD_NUMBER_OR_FP\r"
            "4 __STD_PASCALSTRING\r"
            "5 '<' '[^>]' '>' 1\r"
            "InState 1 (6 '[a-z]' '[a-z]' '[^a-z]' 0)\r"
            "%%states 5 (+1 -0)\r"));
    // BEGIN matches whatever its case, and spaces come back as token 0. After <a> the state is 1,
    // so ab is read as token 6.
    const std::vector<TTok> expected{{1, "BEGIN"}, {0, " "}, {2, "{x}"}, {0, " "}, {3, "12.5"}, {0, " "},
                                     {4, "'it''s'"}, {0, " "}, {5, "<a>"}, {0, " "}, {6, "ab"}};
    EXPECT_EQ(Tokenize(parser_, "BEGIN {x} 12.5 'it''s' <a> ab"), expected);
}

} // namespace
