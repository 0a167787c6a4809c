// The language parsers in the editor: what the highlighting driver leaves after edits (comments
// opened and closed, a comment left open read line by line, a script block typed into a web page,
// replacements and their undo, also read on several threads, random edits of each language's
// sample) is what a fresh editor colours the same text with.
// HFTP_RANDOM_CASES sets the number of edit scripts per language (default 2).
#include "language_parsers_fixture.h"
#include "language_samples.h"

#include "editor/custom_syntax_memo.h"
#include "editor/language/sm_settings.h"
#include "editor/search/search_text.h"

#include "support/pump.h"
#include "support/random_cases.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

namespace {

// The line's characters in runs of equal style.
std::vector<TSpan> LineSpans(TCustomSyntaxMemo& Memo, TSyntaxMemoParser& Parser, int Line)
{
    const std::vector<int> styles = Styles(Memo, Parser);
    const std::string text = AllText(Memo);
    const int start = Memo.LineIndex(Line);
    const int end = Line + 1 < Memo.LineCount() ? Memo.LineIndex(Line + 1) : Memo.TextLength();
    std::vector<TSpan> spans;
    for (int p = start; p < end; ++p) {
        const int style = styles[std::size_t(p)];
        if (spans.empty() || spans.back().first != style)
            spans.emplace_back(style, std::string());
        spans.back().second += text[std::size_t(p)];
    }
    return spans;
}

// A line of each language and how its block comments open and close.
struct TCommentCase {
    const char* Parser;
    std::string Line;
    std::string Open;
    std::string Close;
};

const std::vector<TCommentCase>& CommentCases()
{
    static const std::vector<TCommentCase> cases{{"parserHTML", "<b>bold</b> &lt;\r", "<!--", "-->"},
                                                 {"parserANSIC", "int x = 1; // c\r", "/*", "*/"},
                                                 {"parserPascal", "begin x := 'a' end;\r", "{", "}"},
                                                 {"parserPascal", "begin x := 'a' end;\r", "(*", "*)"},
                                                 {"parserJava", "final String s = \"x\";\r", "/*", "*/"},
                                                 {"parserSQL", "SELECT 'a' FROM t;\r", "/*", "*/"}};
    return cases;
}

class LanguageDriver : public TLanguageParsersTest {
protected:
    // A memo colouring with Parser.
    static std::unique_ptr<TCustomSyntaxMemo> Memo(TSyntaxMemoParser& Parser, std::string_view Text)
    {
        auto memo = std::make_unique<TCustomSyntaxMemo>();
        memo->SetParser(1, &Parser);
        memo->SetText(Text);
        return memo;
    }

    // The styles a fresh memo gives Text.
    static std::vector<int> FullPass(TSyntaxMemoParser& Parser, std::string_view Text)
    {
        return Styles(*Memo(Parser, Text), Parser);
    }

    static void Replace(TCustomSyntaxMemo& Memo, int Start, int End, std::string_view Text)
    {
        Memo.SetSelection(Start, End, true);
        Memo.ReplaceSelection(Text);
    }
};

TEST_F(LanguageDriver, AScriptBlockTypedIntoAPageColoursItsLinesAsScript)
{
    TSyntaxMemoParser& html = Parser("parserHTML");
    const std::string page = "<p class=\"a\">x &amp; y</p>\r"
                             "var n = 'if'; // note -->\r"
                             "<p>done</p>\r";
    auto memo = Memo(html, page);
    // Outside a script block the line is page text.
    EXPECT_EQ(LineSpans(*memo, html, 1), (std::vector<TSpan>{{Text, "var n = 'if'; // note -->\r"}}));

    Replace(*memo, 0, 0, "<script>\r");
    EXPECT_EQ(LineSpans(*memo, html, 0), (std::vector<TSpan>{{Tag, "<script>"}, {Script, "\r"}}));
    // The script runs on to the end of the page: its tags are script text now (a "/" after "<"
    // opens a regular expression, which the line end closes), and its line comment ends with "-->".
    EXPECT_EQ(LineSpans(*memo, html, 1), (std::vector<TSpan>{{Script, "<p "},
                                                              {Reserved, "class"},
                                                              {Script, "="},
                                                              {String, "\"a\""},
                                                              {Script, ">x &amp; y<"},
                                                              {String, "/p>\r"}}));
    EXPECT_EQ(LineSpans(*memo, html, 2), (std::vector<TSpan>{{Reserved, "var"},
                                                              {Script, " n = "},
                                                              {String, "'if'"},
                                                              {Script, "; "},
                                                              {Comment, "// note -->"},
                                                              {Script, "\r"}}));
    EXPECT_EQ(Styles(*memo, html), FullPass(html, AllText(*memo)));

    // Closing the block gives the page back its tags after it.
    Replace(*memo, memo->LineIndex(3), memo->LineIndex(3), "</script>\r");
    EXPECT_EQ(LineSpans(*memo, html, 4), (std::vector<TSpan>{{Tag, "<p>"}, {Text, "done"}, {Tag, "</p>"}, {Text, "\r"}}));
    EXPECT_EQ(Styles(*memo, html), FullPass(html, AllText(*memo)));

    // Taking the opening tag away again leaves what a fresh editor shows of the text.
    Replace(*memo, 0, 9, {});
    EXPECT_EQ(Styles(*memo, html), FullPass(html, AllText(*memo)));
}

TEST_F(LanguageDriver, AStyleTagOverSeveralLinesTurnedIntoAnotherTagEndsItsStyleSheet)
{
    // The attribute lines keep their tokens, but the tag no longer opens a style sheet.
    TSyntaxMemoParser& html = Parser("parserHTML");
    auto memo = Memo(html, "<style title=\"a\"\r\tmedia=screen\r\tlang=en\r>\rp { color: red; }\r</style>\rtext\r");
    Replace(*memo, 1, 6, "meta");
    EXPECT_EQ(LineSpans(*memo, html, 4), (std::vector<TSpan>{{Text, "p { color: red; }\r"}}));
    EXPECT_EQ(Styles(*memo, html), FullPass(html, AllText(*memo)));
    memo->Undo();
    EXPECT_EQ(LineSpans(*memo, html, 4), (std::vector<TSpan>{{Style, "p { color: red; }\r"}}));
    EXPECT_EQ(Styles(*memo, html), FullPass(html, AllText(*memo)));
}

TEST_F(LanguageDriver, ACommentOpenedAndClosedByEditsRecoloursTheLinesAfterIt)
{
    for (const TCommentCase& c : CommentCases()) {
        SCOPED_TRACE(std::string(c.Parser) + " " + c.Open);
        TSyntaxMemoParser& parser = Parser(c.Parser);
        std::string text;
        for (int i = 0; i < 30; ++i)
            text += c.Line;
        const std::vector<int> before = FullPass(parser, text);
        auto memo = Memo(parser, text);
        const int line = int(c.Line.size());

        // Opened on the third line: every character from there on is comment.
        Replace(*memo, 2 * line, 2 * line, c.Open);
        const std::vector<int> opened = Styles(*memo, parser);
        EXPECT_TRUE(std::all_of(opened.begin() + 2 * line, opened.end(), [](int S) { return S == Comment; }));
        EXPECT_EQ(opened, FullPass(parser, AllText(*memo)));

        // Closed on the tenth: the lines after it are as they were.
        const int close = 9 * line + int(c.Open.size());
        Replace(*memo, close, close, c.Close);
        const std::vector<int> closed = Styles(*memo, parser);
        const std::size_t shift = c.Open.size() + c.Close.size();
        EXPECT_TRUE(std::equal(closed.begin() + 10 * line + int(shift), closed.end(), before.begin() + 10 * line));
        EXPECT_EQ(closed, FullPass(parser, AllText(*memo)));

        // The opening taken away: the comment's closing is plain text again, the rest as before.
        Replace(*memo, 2 * line, 2 * line + int(c.Open.size()), {});
        EXPECT_EQ(Styles(*memo, parser), FullPass(parser, AllText(*memo)));
        memo->Undo();
        memo->Undo();
        memo->Undo();
        EXPECT_EQ(AllText(*memo), text);
        EXPECT_EQ(Styles(*memo, parser), before);
    }
}

// A comment left open runs to the end of the text as one token: a run in slices reads it a line at
// a time, and whatever happens between them the colours end as a full pass gives them.
TEST_F(LanguageDriver, ACommentLeftOpenIsReadLineByLineAndEndsAsAFullPass)
{
    struct TBetween {
        const char* Name;
        // What happens while the run waits after its first slice, given the line length.
        std::function<void(TCustomSyntaxMemo&, const TCommentCase&, int)> Edit;
    };
    const std::vector<TBetween> betweens{
        {"nothing", nullptr},
        {"typing inside the comment",
         [](TCustomSyntaxMemo& M, const TCommentCase&, int Line) { Replace(M, 3 * Line + 2, 3 * Line + 2, "ab"); }},
        {"closing it far below",
         [](TCustomSyntaxMemo& M, const TCommentCase& L, int Line) { Replace(M, 25 * Line + 3, 25 * Line + 3, L.Close); }},
        {"exporting: the rest at once", [](TCustomSyntaxMemo& M, const TCommentCase&, int) { M.FinishHighlighting(); }},
    };
    for (const TCommentCase& language : CommentCases()) {
        TSyntaxMemoParser& parser = Parser(language.Parser);
        std::string text;
        for (int i = 0; i < 40; ++i)
            text += language.Line;
        const int line = int(language.Line.size());
        for (const TBetween& between : betweens) {
            for (const int slice : {2, 4, 7}) {
                SCOPED_TRACE(std::string(language.Parser) + " " + language.Open + ", " + between.Name + ", slices of " +
                             std::to_string(slice));
                auto memo = Memo(parser, text);
                memo->HighlightSliceLines = slice;
                Replace(*memo, 2 * line, 2 * line, language.Open);
                ASSERT_TRUE(memo->HighlightingPending());
                EXPECT_TRUE(parser.TokenPaused());
                if (between.Edit)
                    between.Edit(*memo, language, line);
                ASSERT_TRUE(pumpUntil([&] { return !memo->HighlightingPending(); }));
                EXPECT_EQ(Styles(*memo, parser), FullPass(parser, AllText(*memo)));
            }
        }
    }
}

// Typing inside a construct that runs on for many lines reads the line before and the typed one:
// the typed line ends in the state it ended in before.
TEST_F(LanguageDriver, TypingInsideALongConstructReadsTwoLines)
{
    const struct {
        const char* Name;
        const char* Parser;
        std::string Text;
    } cases[] = {
        {"a comment left open", "parserHTML", "<p>x</p>\r<!-- open\r"},
        {"a tag over many lines", "parserHTML", "<td\r"},
        {"a template literal's code", "parserHTML", "<script>\rs = `a ${ f(\r"},
        {"a raw string", "parserANSIC", "auto s = R\"x(\r"},
        {"a text block", "parserJava", "String s = \"\"\"\r"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSyntaxMemoParser& parser = Parser(c.Parser);
        std::string text = c.Text;
        for (int i = 0; i < 200; ++i)
            text += "  word=\"value\" &amp; more\r";
        auto memo = Memo(parser, text);
        const int at = memo->LineIndex(100) + 4;
        Replace(*memo, at, at, "z");
        EXPECT_EQ(memo->HighlightedLines(), 2);
        EXPECT_EQ(Styles(*memo, parser), FullPass(parser, AllText(*memo)));
    }
}

// A replacement on many lines reads a slice of them at once and the rest in idle time. The lines
// in view are read before they are painted, from the state the line before them ended in before
// the edit, and read again by the run in idle time where that state turns out otherwise; whoever
// reads the tokens meanwhile reads the final ones.
TEST_F(LanguageDriver, ALargeEditIsReadInIdleTimeAndTheLinesInViewBeforeTheyArePainted)
{
    TSyntaxMemoParser& html = Parser("parserHTML");
    std::string page;
    for (int i = 0; i < 2000; ++i)
        page += "<tr><td>a &amp; b</td><td><a href=\"x\">y</a></td></tr>\r";
    for (const char* replacement : {"<TD>", "<!--"}) {
        SCOPED_TRACE(replacement);
        TCustomSyntaxMemo memo;
        memo.SetParser(1, &html);
        memo.resize(600, 300);
        memo.show();
        memo.SetText(page);
        memo.HighlightSliceLines = 50;
        ASSERT_EQ(memo.ReplaceAll(memo.TextLength(), 0, foMatchCase, replacement, "<td>"), 4000);
        ASSERT_TRUE(memo.HighlightingPending());
        // The view shows the last replacement, which the run has not reached.
        TLineRecord* top = memo.TextStore().TopLineRecord();
        ASSERT_GT(memo.TopLine(), 1000);
        EXPECT_FALSE(top->Tokens);
        memo.viewport()->grab();
        TLineRecord* line = top;
        for (int row = 0; row < memo.VisibleLines && line; ++row, line = line->Next)
            EXPECT_TRUE(line->Tokens) << "row " << row;
        EXPECT_TRUE(memo.HighlightingPending());
        const std::string replaced = AllText(memo);
        EXPECT_EQ(Styles(memo, html), FullPass(html, replaced));
    }
}

TEST_F(LanguageDriver, ReplacingEverywhereAndUndoingItKeepTheColoursUpToDate)
{
    TSyntaxMemoParser& html = Parser("parserHTML");
    std::string page;
    for (int i = 0; i < 50; ++i)
        page += "<tr><td>a &amp; b</td><td><a href=\"x\">y</a></td></tr>\r";
    auto memo = Memo(html, page);
    // A replacement that opens a comment in one place and closes it in the next.
    EXPECT_EQ(memo->ReplaceAll(memo->TextLength(), 0, foMatchCase, "<!--", "<td>"), 100);
    const std::string replaced = AllText(*memo);
    EXPECT_EQ(Styles(*memo, html), FullPass(html, replaced));
    EXPECT_EQ(memo->ReplaceAll(memo->TextLength(), 0, foMatchCase, "-->", "</a>"), 50);
    EXPECT_EQ(Styles(*memo, html), FullPass(html, AllText(*memo)));
    memo->Undo();
    EXPECT_EQ(AllText(*memo), replaced);
    EXPECT_EQ(Styles(*memo, html), FullPass(html, replaced));
    memo->Undo();
    EXPECT_EQ(AllText(*memo), page);
    EXPECT_EQ(Styles(*memo, html), FullPass(html, page));
    memo->Redo();
    EXPECT_EQ(AllText(*memo), replaced);
    EXPECT_EQ(Styles(*memo, html), FullPass(html, replaced));
}

// A text loaded is read on several threads, each part from where a text starts, and put right
// where a part began inside a comment or a script; so are the lines that a replacement on every
// line of it changes. The replacement, its undo and its redo leave what the parts leave wrong for
// idle time, and end as a full pass colours their text.
TEST_F(LanguageDriver, TextsReadOnSeveralThreadsAndReplacementsColourAsAFullPass)
{
    const auto rows = [](int N, const std::string& Row) {
        std::string text;
        for (int i = 0; i < N; ++i)
            text += Row;
        return text;
    };
    const std::string row = "<tr><td>a &amp; zz</td><td><a href=\"x\">y</a></td></tr>\r";
    const struct {
        const char* Name;
        const char* Parser;
        std::string Text;
        const char* Find;
        const char* Replacement;
        int WrapColumn = 0; // word wrap at this column (0: none)
    } cases[] = {
        {"rows of a table", "parserHTML", rows(80, row), "<td>", "<TD>"},
        {"inside a comment", "parserHTML", "<!--\r" + rows(80, row) + "-->\r" + rows(5, row), "<td>", "<TD>"},
        {"lines of a script", "parserHTML",
         "<p>\r<script>\r" + rows(80, "var s = 'zz'; // zz\r") + "</script>\r" + rows(5, row), "zz", "yy"},
        {"a comment opened by the edit", "parserHTML", rows(80, row) + rows(20, "<p>b</p>\r"), "zz", "<!--"},
        {"a C comment", "parserANSIC", "/*\r" + rows(80, "int zz = 1;\r") + "*/\r" + rows(80, "int zz = 2;\r"),
         "zz", "yy"},
        {"wrapped lines in a comment", "parserHTML", "<!--\r" + rows(80, row) + "-->\r" + rows(5, row), "<td>",
         "<TD>", 12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TSyntaxMemoParser& parser = Parser(c.Parser);
        auto memo = std::make_unique<TCustomSyntaxMemo>();
        memo->SetParser(1, &parser);
        if (c.WrapColumn > 0) {
            memo->SetWrapAtColumn(c.WrapColumn);
            memo->SetWordWrap(true);
        }
        memo->ThreadedHighlightLength = 200;
        memo->SetText(c.Text);
        if (c.WrapColumn > 0) { // the lines are wrapped into several records each
            ASSERT_GT(memo->LineCount(), 2 * std::count(c.Text.begin(), c.Text.end(), '\r'));
        }
        EXPECT_GE(memo->LastHighlightParts(), 2);
        EXPECT_EQ(Styles(*memo, parser), FullPass(parser, c.Text));
        ASSERT_GT(memo->ReplaceAll(memo->TextLength(), 0, foMatchCase, c.Replacement, c.Find), 0);
        EXPECT_GE(memo->LastHighlightParts(), 2);
        const std::string replaced = AllText(*memo);
        EXPECT_EQ(Styles(*memo, parser), FullPass(parser, replaced));
        memo->ClearHighlighting();
        memo->HighlightAll();
        EXPECT_GE(memo->LastHighlightParts(), 2);
        EXPECT_EQ(Styles(*memo, parser), FullPass(parser, replaced));
        memo->Undo();
        EXPECT_EQ(AllText(*memo), c.Text);
        EXPECT_EQ(Styles(*memo, parser), FullPass(parser, c.Text));
        memo->Redo();
        EXPECT_EQ(Styles(*memo, parser), FullPass(parser, replaced));
    }
}

std::vector<std::uint8_t> TokenBytes(TCustomSyntaxMemo& Memo)
{
    std::vector<std::uint8_t> bytes(std::size_t(Memo.TextLength()));
    Memo.GetTokenBytes(bytes, nullptr);
    return bytes;
}

TEST_F(LanguageDriver, RandomEditsOfEachLanguagesSampleEqualAFullPass)
{
    const int scripts = randomCaseCount(2);
    for (const auto& entry : LanguageSamples()) {
        // A plain reference: clang 14 cannot capture structured bindings in lambdas.
        const std::string& sample = entry.second;
        TSyntaxMemoParser& parser = Parser(entry.first);
        for (int seed = 0; seed < scripts; ++seed) {
            std::mt19937 random{unsigned(seed)};
            const auto below = [&](int Limit) { return Limit <= 0 ? 0 : int(random() % unsigned(Limit)); };
            // Pieces of the sample itself, so that edits open and close the language's constructs.
            const auto piece = [&] {
                const int at = below(int(sample.size()));
                return sample.substr(std::size_t(at), std::size_t(below(12) + 1));
            };
            auto memo = Memo(parser, sample);
            for (int step = 0; step < 30; ++step) {
                const int length = memo->TextLength();
                const int at = below(length + 1);
                const int end = std::min(length, at + below(16));
                switch (below(5)) {
                case 0: Replace(*memo, at, at, piece()); break;
                case 1: Replace(*memo, at, end, {}); break;
                case 2: Replace(*memo, at, end, piece()); break;
                case 3: memo->Undo(); break;
                default: memo->Redo(); break;
                }
                const std::string text = AllText(*memo);
                const std::vector<int> styles = Styles(*memo, parser);
                const std::vector<int> full = FullPass(parser, text);
                const auto differs = std::mismatch(styles.begin(), styles.end(), full.begin());
                ASSERT_EQ(styles, full) << entry.first << " seed " << seed << " step " << step << ": style "
                                        << *differs.first << " instead of " << *differs.second << " at "
                                        << differs.first - styles.begin() << " in\n"
                                        << text;
            }
        }
    }
}

// Many copies of each language's sample are read in parts on several threads, each part resumed
// in the state its line before ended in, when they are loaded and after each of a series of random
// replacements everywhere, undos and redos; what the parts leave, and what the edits leave, is what
// one continuous run over the same text gives.
TEST_F(LanguageDriver, ThreadedRunsColourEveryLanguageAsOneContinuousRun)
{
    const int scripts = randomCaseCount(2);
    for (const auto& entry : LanguageSamples()) {
        const std::string& sample = entry.second;
        TSyntaxMemoParser& parser = Parser(entry.first);
        std::string text;
        for (int i = 0; i < 12; ++i)
            text += sample;
        for (int seed = 0; seed < scripts; ++seed) {
            std::mt19937 random{unsigned(seed)};
            const auto below = [&](int Limit) { return Limit <= 0 ? 0 : int(random() % unsigned(Limit)); };
            const auto piece = [&](int Shortest, int Longest) {
                const int at = below(int(sample.size()));
                return sample.substr(std::size_t(at), std::size_t(Shortest + below(Longest - Shortest + 1)));
            };
            auto memo = std::make_unique<TCustomSyntaxMemo>();
            memo->SetParser(1, &parser);
            memo->ThreadedHighlightLength = 200;
            memo->SetText(text);
            EXPECT_GE(memo->LastHighlightParts(), 2);
            ASSERT_EQ(TokenBytes(*memo), TokenBytes(*Memo(parser, text))) << entry.first;
            for (int step = 0; step < 8; ++step) {
                switch (below(4)) {
                case 0: memo->Undo(); break;
                case 1: memo->Redo(); break;
                default: memo->ReplaceAll(memo->TextLength(), 0, foMatchCase, piece(0, 12), piece(1, 3)); break;
                }
                const std::string now = AllText(*memo);
                const std::vector<std::uint8_t> continuous = TokenBytes(*Memo(parser, now));
                ASSERT_EQ(TokenBytes(*memo), continuous) << entry.first << " seed " << seed << " step " << step;
                memo->ClearHighlighting();
                memo->HighlightAll();
                EXPECT_GE(memo->LastHighlightParts(), 2);
                ASSERT_EQ(TokenBytes(*memo), continuous)
                    << entry.first << " seed " << seed << " step " << step << ", read in parts";
            }
        }
    }
}

} // namespace
