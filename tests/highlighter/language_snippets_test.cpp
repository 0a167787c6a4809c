// The language parsers over small snippets shaped like the files users open: system headers, web
// pages, Java sources and database scripts. Each case names pieces of its text and the style every
// character of the piece must show, and follows each construct that runs over several lines with
// the line after it, so that a state that ends too early or too late shows. An editor given the
// snippet colours it as the single pass does.
#include "language_parsers_fixture.h"
#include "table_builder.h"

#include "editor/language/sm_settings.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Every character of Piece, at its first place after the piece before, shows Style.
struct TProbe {
    std::string Piece;
    int Style;
};

struct TSnippet {
    std::string Text;
    std::vector<TProbe> Probes;
};

using LanguageSnippets = TLanguageParsersTest;

// The style of every character of Text.
std::vector<int> CharacterStyles(TSyntaxMemoParser& Parser, std::string_view Text)
{
    std::vector<int> styles;
    for (const TTok& token : Tokenize(Parser, Text))
        styles.insert(styles.end(), token.second.size(), Parser.Settings().GetTokenStyle(token.first));
    return styles;
}

void CheckSnippets(TSyntaxMemoParser& Parser, const std::vector<TSnippet>& Snippets)
{
    for (const TSnippet& snippet : Snippets) {
        SCOPED_TRACE(snippet.Text);
        const std::vector<int> styles = CharacterStyles(Parser, snippet.Text);
        ASSERT_EQ(styles.size(), snippet.Text.size());
        TCustomSyntaxMemo memo;
        memo.SetParser(1, &Parser);
        memo.SetText(snippet.Text);
        EXPECT_EQ(Styles(memo, Parser), styles);
        std::size_t from = 0;
        for (const TProbe& probe : snippet.Probes) {
            const std::size_t at = snippet.Text.find(probe.Piece, from);
            ASSERT_NE(at, std::string::npos) << "no \"" << probe.Piece << "\" after " << from;
            std::ostringstream shown;
            bool differs = false;
            for (std::size_t i = at; i < at + probe.Piece.size(); ++i) {
                shown << styles[i] << ' ';
                differs = differs || styles[i] != probe.Style;
            }
            EXPECT_FALSE(differs) << "\"" << probe.Piece << "\" at " << at << " should be style "
                                  << probe.Style << ", is " << shown.str();
            from = at + probe.Piece.size();
        }
    }
}

TEST_F(LanguageSnippets, WebPages)
{
    CheckSnippets(
        Parser("parserHTML"),
        {
            // Quoted attribute values run to their closing quote over line ends, and the tag goes on
            // after them.
            {"<li><a href=\"#Remote storage\nbackends\">Remote storage backends</a></li>\n<p>next</p>",
             {{"<li><a ", Tag},
              {"href", Attribute},
              {"\"#Remote storage\nbackends\"", Value},
              {">", Tag},
              {"Remote storage backends", Text},
              {"</a></li>", Tag},
              {"<p>", Tag},
              {"next", Text}}},
            {"<img alt='A picture\nof a fish' src=fish.png\n     title=\"one\n two\" class=\"x\">&amp;",
             {{"'A picture\nof a fish'", Value},
              {"src", Attribute},
              {"fish.png", Value},
              {"title", Attribute},
              {"\"one\n two\"", Value},
              {" ", Tag},
              {"class", Attribute},
              {"\"x\"", Value},
              {">", Tag},
              {"&amp;", Entity}}},
            {"<p title=\"\">x</p>", {{"\"\"", Value}, {">", Tag}, {"x", Text}}},
            // A quote opens a value only after "=": a stray one is plain text, and the tag ends at its
            // ">" as before.
            {"<td width=\"50%\"\">cell</td>\n<p>next</p>",
             {{"<td ", Tag},
              {"width", Attribute},
              {"=", Tag},
              {"\"50%\"", Value},
              {"\"", Text},
              {">", Tag},
              {"cell", Text},
              {"</td>", Tag},
              {"<p>", Tag},
              {"next", Text}}},
            {"<p class='a''>x</p> <i \"b\" c=\"d\">e</i>\n<p>next</p>",
             {{"'a'", Value}, {"'", Text}, {">", Tag}, {"x", Text}, {"<i ", Tag}, {"\"", Text}, {"b", Attribute},
              {"\"", Text}, {"c", Attribute}, {"\"d\"", Value}, {">", Tag}, {"e", Text}, {"<p>", Tag},
              {"next", Text}}},
            // A template literal is a string: its words are no keywords and its "//" opens no comment;
            // the code of its "${ }" is code.
            {"<script>\n"
             "const url = `https://example.com/${page}`;\n"
             "const row = `<div class=\"row\">\n"
             "  ${name} // var\n"
             "</div>`;\n"
             "if (x) { y = 'a'; } // done\n"
             "</script>\n"
             "<p>after</p>",
             {{"const", Reserved},
              {"`https://example.com/", String},
              {"${page}", Script},
              {"`", String},
              {";", Script},
              {"const", Reserved},
              {"`<div class=\"row\">\n  ", String},
              {"${name}", Script},
              {" // var\n</div>`", String},
              {";\n", Script},
              {"if", Reserved},
              {"'a'", String},
              {"// done", Comment},
              {"</script>", Tag},
              {"<p>", Tag},
              {"after", Text}}},
            // An escaped back quote stays inside; an empty literal is one.
            {"<script>s = `a \\` b` + ``; t = 1;</script>",
             {{"`a \\` b`", String},
              {" + ", Script},
              {"``", String},
              {"; t = ", Script},
              {"</script>", Tag}}},
            // A literal left open ends with its script block.
            {"<script>var s = `open\n</script>\n<p>x</p>",
             {{"`open\n", String}, {"</script>", Tag}, {"<p>", Tag}, {"x", Text}}},
            // Literals nest inside the code of "${ }", braces inside that code are code, and the
            // literal goes on after them, also over line ends.
            {"<script>\nt = `a ${f(`b ${c} d`)} e ${ {k: 1}.k } f\n${\n  g\n} h`; n = 2;\n</script>\n<p>x</p>",
             {{"`a ", String},
              {"${f(", Script},
              {"`b ", String},
              {"${c}", Script},
              {" d`", String},
              {")}", Script},
              {" e ", String},
              {"${ {k: ", Script},
              {"1", Number},
              {"}.k }", Script},
              {" f\n", String},
              {"${\n  g\n}", Script},
              {" h`", String},
              {"; n = ", Script},
              {"2", Number},
              {"</script>", Tag},
              {"x", Text}}},
            // A back quote or a slash in a regular expression opens nothing; where a value has just
            // ended a slash divides.
            {"<script>\nr = /`/g; c = /[/`]+/; s = `x`; q = (a) / b / 2;\nif (/a/.test(s)) k = 1;\n</script>",
             {{"/`/g", String},
              {"; c = ", Script},
              {"/[/`]+/", String},
              {"; s = ", Script},
              {"`x`", String},
              {"; q = (a) / b / ", Script},
              {"2", Number},
              {"if", Reserved},
              {" (", Script},
              {"/a/", String},
              {".test(s)) k = ", Script}}},
        });
}

TEST_F(LanguageSnippets, CAndCppSources)
{
    CheckSnippets(
        Parser("parserANSIC"),
        {
            // A block comment opened on a directive line is comment to its end; the directive goes
            // on after it, to the end of that line.
            {"#define __GLIBC_USE(F)\t__GLIBC_USE_ ## F /* see\n   features.h */\nint x;",
             {{"#define __GLIBC_USE(F)\t__GLIBC_USE_ ## F ", Directive},
              {"/* see\n   features.h */", Comment},
              {"int", Reserved},
              {"x", Identifier}}},
            {"#define A 1 /* one\n and */ + 2\nint z;",
             {{"/* one\n and */", Comment}, {" + 2", Directive}, {"int", Reserved}}},
            // A line that ends in a backslash belongs to the directive; the line after it does not.
            {"#define __CONCAT(x,y)\tx ## y \\\n\t+ z \\\n\t/* c */ - w\nstatic int y;",
             {{"#define __CONCAT(x,y)\tx ## y \\\n\t+ z \\\n\t", Directive},
              {"/* c */", Comment},
              {" - w", Directive},
              {"static", Reserved}}},
            // Directives indented by blanks or tabs, one after another.
            {"#ifdef __USE_GNU\n# define __USE_XOPEN 1\n\t#include <bits/types.h>\n  #  endif\nlong n;",
             {{"#ifdef __USE_GNU", Directive},
              {"# define __USE_XOPEN 1", Directive},
              {"\t", Text},
              {"#include <bits/types.h>", Directive},
              {"  ", Text},
              {"#  endif", Directive},
              {"long", Reserved}}},
            // Strings in a directive are part of it, and a "//" in them opens no comment; a comment
            // after a directive ends with its line.
            {"#include \"net//if.h\" // the interfaces\n#endif /* _NET_IF_H */\nchar c;",
             {{"#include \"net//if.h\" ", Directive},
              {"// the interfaces", Comment},
              {"#endif ", Directive},
              {"/* _NET_IF_H */", Comment},
              {"char", Reserved}}},
            // A "//" comment that ends in a backslash goes on on the next line, in a directive too,
            // however many backslashes stand before the line end; one elsewhere is comment text.
            {"x = 1; // a comment \\\n   goes on\nint x;\n#define A 1 // note \\\n more\nint y;",
             {{"// a comment \\\n   goes on", Comment},
              {"int", Reserved},
              {"#define A 1 ", Directive},
              {"// note \\\n more", Comment},
              {"int", Reserved}}},
            {"// C:\\dir\\\\\n  spliced \\\\\\\n  again \\ \n  int x;",
             {{"// C:\\dir\\\\\n  spliced \\\\\\\n  again \\ ", Comment}, {"int", Reserved}}},
            // Raw strings keep their quotes, backslashes and line ends; one with a delimiter is not
            // closed by ")" and a quote alone.
            {"auto s = R\"(a \"quoted\" \\ line\nnext)\"; auto t = u8R\"xy(a )\" b\n c)xy\"; long w = LR\"(\")\";",
             {{"R\"(a \"quoted\" \\ line\nnext)\"", String},
              {";", Symbol},
              {"auto", Reserved},
              {"u8R\"xy(a )\" b\n c)xy\"", String},
              {";", Symbol},
              {"long", Reserved},
              {"LR\"(\")\"", String},
              {";", Symbol}}},
            // The later keywords of C and C++.
            {"constexpr auto n = nullptr; static_assert(noexcept(f()));",
             {{"constexpr", Reserved},
              {"auto", Reserved},
              {"nullptr", Reserved},
              {"static_assert", Reserved},
              {"noexcept", Reserved}}},
            {"_Bool *restrict p; thread_local char8_t c; co_await t; requires concept; nullptr_t _Boolean;",
             {{"_Bool", Reserved},
              {"restrict", Reserved},
              {"thread_local", Reserved},
              {"char8_t", Reserved},
              {"co_await", Reserved},
              {"requires", Reserved},
              {"concept", Reserved},
              {"nullptr_t", Identifier},
              {"_Boolean", Identifier}}},
            // Numbers with their suffixes and separators are one number each; a sign outside an
            // exponent is a symbol.
            {"123L 10UL 1.5f 0x1Fu 0xffff'ffffULL 1'000'000 1e-9 2.5E+10L 0x1p-3 1-2 e-1",
             {{"123L", Number},
              {"10UL", Number},
              {"1.5f", Number},
              {"0x1Fu", Number},
              {"0xffff'ffffULL", Number},
              {"1'000'000", Number},
              {"1e-9", Number},
              {"2.5E+10L", Number},
              {"0x1p-3", Number},
              {"1", Number},
              {"-", Symbol},
              {"2", Number},
              {"e", Identifier},
              {"-", Symbol},
              {"1", Number}}},
        });
}

TEST_F(LanguageSnippets, JavaSources)
{
    CheckSnippets(
        Parser("parserJava"),
        {
            {"long big = 0xffff_ffff_0000_0000L; int m = 1_000_000; float f = 1.5f;",
             {{"0xffff_ffff_0000_0000L", Number}, {";", Symbol}, {"1_000_000", Number}, {"1.5f", Number}}},
            {"double tiny = 1e-9, d = 2.5D, e = 6.02E+23; long n = 123L; i = j-1; k = 0x1e-5;",
             {{"1e-9", Number},
              {"2.5D", Number},
              {"6.02E+23", Number},
              {"123L", Number},
              {"j", Identifier},
              {"-", Symbol},
              {"1", Number},
              {"0x1e", Number},
              {"-", Symbol},
              {"5", Number}}},
            // A text block is one string, in which a "/*" opens no comment and an escaped quote
            // closes nothing.
            {"String s = \"\"\"\n  /* no comment */ \\\"\"\" still\n  \"\" text\n  \"\"\"; int x; /* c */",
             {{"\"\"\"\n  /* no comment */ \\\"\"\" still\n  \"\" text\n  \"\"\"", String},
              {";", Symbol},
              {"int", Reserved},
              {"/* c */", Comment}}},
            // Text after an opening """ on its line makes it an empty string and the opening quote of
            // another; blanks after it do not.
            {"s = \"\"\"x\";\nint n; t = \"\"\" \t\n  /* text */\n  \"\"\";",
             {{"\"\"", String},
              {"\"x\"", String},
              {";", Symbol},
              {"int", Reserved},
              {"\"\"\" \t\n  /* text */\n  \"\"\"", String},
              {";", Symbol}}},
            // The script serves JavaScript as well.
            {"function f(a) { return typeof a === 'undefined' ? undefined : a; }",
             {{"function", Reserved},
              {"typeof", Reserved},
              {"'undefined'", String},
              {"undefined", Reserved}}},
        });
}

TEST_F(LanguageSnippets, DatabaseScripts)
{
    CheckSnippets(
        Parser("parserSQL"),
        {
            // A string runs over line ends to its closing quote; a doubled quote stays inside.
            {"  EXECUTE IMMEDIATE 'SELECT COUNT(*)\n    FROM all_tables WHERE owner = ''SYS''' INTO "
             "n;\nCOMMIT;",
             {{"EXECUTE", Reserved},
              {"IMMEDIATE", Reserved},
              {"'SELECT COUNT(*)\n    FROM all_tables WHERE owner = ''SYS'''", String},
              {"INTO", Reserved},
              {"n", Identifier},
              {";", Symbol},
              {"COMMIT", Reserved}}},
            {"x := '';\ny := 'it''s';", {{"''", String}, {"y", Identifier}, {"'it''s'", String}}},
            // Oracle's quoted strings, with bracket pairs or any other delimiter.
            {"v := q'[It's here]' || Q'{a'b}' || q'(c)' || q'<d>' || q'!e'!' || nq'#f#' || q'|g|';",
             {{"q'[It's here]'", String},
              {"||", Symbol},
              {"Q'{a'b}'", String},
              {"q'(c)'", String},
              {"q'<d>'", String},
              {"q'!e'!'", String},
              {"nq'#f#'", String},
              {"q'|g|'", String},
              {";", Symbol}}},
            {"msg := q'[line one\nline 'two']' || name;\nEND;",
             {{"q'[line one\nline 'two']'", String},
              {"||", Symbol},
              {"name", Identifier},
              {"END", Reserved}}},
            // Standard words.
            {"SELECT CAST(e.pay AS NUMERIC(10, 2)) FROM emp e LEFT OUTER JOIN dept d USING (dept_id)\n"
             " CROSS JOIN t INNER JOIN u ON 1 = 1 RIGHT JOIN v ON 2 = 2 FULL JOIN w ON 3 = 3;",
             {{"SELECT", Reserved},
              {"CAST", Reserved},
              {"NUMERIC", Reserved},
              {"LEFT", Reserved},
              {"OUTER", Reserved},
              {"JOIN", Reserved},
              {"USING", Reserved},
              {"CROSS", Reserved},
              {"INNER", Reserved},
              {"RIGHT", Reserved},
              {"FULL", Reserved}}},
            {"CREATE FUNCTION f (a SMALLINT, b BIGINT) RETURNS TIMESTAMP;\nCREATE TRIGGER t ... INTERVAL '1' "
             "DAY",
             {{"SMALLINT", Reserved},
              {"BIGINT", Reserved},
              {"RETURNS", Reserved},
              {"TIMESTAMP", Reserved},
              {"TRIGGER", Reserved},
              {"INTERVAL", Reserved}}},
            // PL/SQL words.
            {"CREATE TYPE pt AS OBJECT (x NUMBER, CONSTRUCTOR FUNCTION pt RETURN SELF AS RESULT,\n"
             "  OVERRIDING MEMBER PROCEDURE show) NOT FINAL;\n"
             "PROCEDURE p (doc IN OUT NOCOPY CLOB, pic BLOB) AUTHID DEFINER IS\n"
             "  PRAGMA AUTONOMOUS_TRANSACTION;\n"
             "  e EXCEPTION; PRAGMA EXCEPTION_INIT(e, -20001);\n"
             "  SUBTYPE small IS PLS_INTEGER;\n"
             "BEGIN\n"
             "  SELECT id BULK COLLECT INTO ids FROM t;\n"
             "  PIPE ROW(r);\n"
             "END;\n"
             "FUNCTION rows_of RETURN tab PIPELINED IS",
             {{"CONSTRUCTOR", Reserved},
              {"OVERRIDING", Reserved},
              {"MEMBER", Reserved},
              {"NOCOPY", Reserved},
              {"CLOB", Reserved},
              {"BLOB", Reserved},
              {"AUTHID", Reserved},
              {"DEFINER", Reserved},
              {"AUTONOMOUS_TRANSACTION", Reserved},
              {"EXCEPTION_INIT", Reserved},
              {"SUBTYPE", Reserved},
              {"PLS_INTEGER", Reserved},
              {"BULK", Reserved},
              {"COLLECT", Reserved},
              {"ids", Identifier},
              {"PIPE", Reserved},
              {"ROW", Reserved},
              {"rows_of", Identifier},
              {"PIPELINED", Reserved}}},
        });
}

} // namespace
