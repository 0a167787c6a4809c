// The seven language parsers the build compiles and embeds: each loads under its component name
// with its filter name, highlights its language's constructs in the styles a reader expects, and
// keeps the tokenizer's promises over samples, system headers and random bytes.
#include "language_parsers_fixture.h"
#include "table_builder.h"

#include "editor/language/sm_settings.h"
#include "highlighter/language_parsers.h"
#include "highlighter/syntax_memo_parser.h"

#include "platform/rtl/streams.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QResource>
#include <algorithm>
#include <set>

namespace {

using LanguageParsers = TLanguageParsersTest;

// The text in runs of equal style, as a reader sees it on screen.
std::vector<TSpan> Spans(TSyntaxMemoParser& Parser, std::string_view Text)
{
    // Each token's number is turned into a style through the parser's settings, and a token whose
    // style matches the span before it is appended to that span; so "x:=" would give one span per
    // style change, never one per token, and an empty text gives no spans.
    std::vector<TSpan> spans;
    for (const TTok& token : Tokenize(Parser, Text)) {
        // The style comes from the settings' token-to-style table at call time, so changing
        // TokenStyles changes what Spans reports, as the table-reading test relies on.
        const int style = Parser.Settings().GetTokenStyle(token.first);
        if (!spans.empty() && spans.back().first == style)
            spans.back().second += token.second;
        else
            spans.emplace_back(style, token.second);
    }
    return spans;
}

// One highlighting check: the component name of the parser to use, the text fed to it, and every
// span expected over that text, in order.
struct TSpanCase {
    const char* Parser;
    std::string Text;
    std::vector<TSpan> Expected;
};

// Checks the number, order and ownership of the parsers CreateLanguageParsers makes, and each
// one's filter name and options.
TEST_F(LanguageParsers, LoadInTheMainWindowsOrderUnderTheirFilterNames)
{
    // Listed in the order the parsers are returned; entry i is compared with parser i, so
    // reordering either side fails the test.
    const std::vector<std::pair<QString, QString>> expected{{"parserHTML", "Web Documents"},
                                                            {"parserPlainText", "Text Documents"},
                                                            {"parserPascal", "Object Pascal Documents"},
                                                            {"parserANSIC", "ANSI C Documents"},
                                                            {"parserVB", "Visual Basic Documents"},
                                                            {"parserJava", "Java Documents"},
                                                            {"parserSQL", "PL/SQL Documents"}};
    // The sizes are asserted first so the indexing below stays in range.
    ASSERT_EQ(parsers_.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].first.toStdString());
        EXPECT_EQ(parsers_[i]->Name, expected[i].first);
        EXPECT_EQ(parsers_[i]->Owner(), &owner_);
        const TSM_Settings& settings = parsers_[i]->Settings();
        EXPECT_EQ(settings.Name, expected[i].second);
        // Every language starts with the default options plus line numbers and no other flag.
        EXPECT_EQ(settings.Options, DefaultOptions | OPT_LINE_NUMBERS);
        EXPECT_FALSE(settings.ExampleText.isEmpty());
        // Every style the example shows is one the options dialog lists.
        std::set<int> listed;
        // Editable styles are numbered from 1 through EditableStyleCount; one with an empty name
        // is not counted as listed.
        for (int n = 1; n <= TSM_Settings::EditableStyleCount; ++n) {
            if (!settings.GetEditableStyle(n).Name.isEmpty())
                listed.insert(settings.GetEditableStyle(n).Style);
        }
        // Any span in the example text whose style the dialog cannot edit fails here, naming the
        // style and the text of that span.
        for (const TSpan& span : Spans(*parsers_[i], settings.ExampleText.toStdString()))
            EXPECT_TRUE(listed.count(span.first)) << "style " << span.first << " of " << span.second;
    }
}

// Made at start, the parsers read nothing of their images: each names its language as its image
// does without reading it, shows the empty tables of a parser that has read nothing, and reads
// its settings once they are asked for.
TEST_F(LanguageParsers, NameTheirLanguageBeforeReadingTheirImages)
{
    // One parser per embedded image, in the same order, so parser i is checked against image i.
    ASSERT_EQ(parsers_.size(), LanguageParserImages.size());
    for (std::size_t i = 0; i < parsers_.size(); ++i) {
        SCOPED_TRACE(LanguageParserImages[i].Resource);
        // The language name is already known here, although ContentsRead is still false a few
        // checks below.
        EXPECT_EQ(parsers_[i]->LanguageName(), QLatin1String(LanguageParserImages[i].LanguageName));
        const TParserTables& tables = parsers_[i]->Tables();
        // An unread parser's active start table is its own tables' start table, and every entry in
        // it is empty.
        EXPECT_EQ(&parsers_[i]->ActiveStartTable(), &tables.StartTable);
        EXPECT_TRUE(std::all_of(tables.StartTable.begin(), tables.StartTable.end(),
                                [](const auto& E) { return !E; }));
        // Until the image is read, both the default and anchor state sets hold only state 0 and no
        // state is current.
        EXPECT_TRUE(tables.NoStateTables);
        EXPECT_EQ(tables.DefaultStates, TSM_StateSet::Of({0}));
        EXPECT_EQ(tables.AnchorStates, TSM_StateSet::Of({0}));
        EXPECT_TRUE(parsers_[i]->CurrentStates().IsEmpty());
        // The order matters: ContentsRead must be false before Settings() is called and true after
        // it, since asking for the settings is what reads the image.
        EXPECT_FALSE(parsers_[i]->ContentsRead());
        EXPECT_EQ(parsers_[i]->Settings().Name, QLatin1String(LanguageParserImages[i].LanguageName));
        EXPECT_TRUE(parsers_[i]->ContentsRead());
        EXPECT_EQ(parsers_[i]->LanguageName(), parsers_[i]->Settings().Name);
    }
}

// Each embedded image must equal, byte for byte, what compiling its script and writing the result
// gives.
TEST_F(LanguageParsers, EmbeddedImagesAreWhatCompilingTheScriptsGives)
{
    for (const TLanguageParserImage& image : LanguageParserImages) {
        SCOPED_TRACE(image.Resource);
        // Stored as they are, the images are read in place, without a copy to unpack first.
        EXPECT_EQ(QResource(QString::fromLatin1(image.Resource)).compressionAlgorithm(),
                  QResource::NoCompression);
        QFile embedded(QString::fromLatin1(image.Resource));
        ASSERT_TRUE(embedded.open(QIODevice::ReadOnly));
        TSyntaxMemoParser compiled;
        // The script is found by the image's base name in the scripts folder; for example
        // ":/parsers/sql.parser" leads to "sql.syn".
        compiled.SetScript(QStringLiteral(HFTP_PARSER_SCRIPTS "/") + QFileInfo(embedded.fileName()).baseName() +
                           QStringLiteral(".syn"));
        compiled.CompileScriptFile();
        TMemoryStream written;
        // WriteData writes into a memory stream, whose bytes are then compared with the whole
        // embedded file.
        compiled.WriteData(written);
        EXPECT_EQ(QByteArray(written.Memory(), qsizetype(written.Size())), embedded.readAll());
    }
}

// Tables are read on first use, settings changed before then are kept, and reading another
// parser's data replaces this one's.
TEST_F(LanguageParsers, ReadTheirTablesWhenFirstUsedUnderTheSettingsTheyHaveThen)
{
    TSyntaxMemoParser& pascal = Parser("parserPascal");
    // A start table with no entry set is how a parser that has not read its tables looks.
    const auto empty = [](const TSyntaxMemoParser& P) {
        return std::all_of(P.Tables().StartTable.begin(), P.Tables().StartTable.end(),
                           [](const auto& Entry) { return !Entry; });
    };
    EXPECT_TRUE(empty(pascal));
    // Settings changed before the tables are read (as the stored ones are at start) stay.
    pascal.Settings().TokenStyles.fill(Comment);
    EXPECT_EQ(Spans(pascal, "begin 's'"), (std::vector<TSpan>{{Comment, "begin 's'"}}));
    // Tokenizing once was enough to read the tables.
    EXPECT_FALSE(empty(pascal));

    // Written whole, as the embedded image was; a property read afterwards replaces the one kept.
    TSyntaxMemoParser& sql = Parser("parserSQL");
    QFile embedded(QStringLiteral(":/parsers/sql.parser"));
    ASSERT_TRUE(embedded.open(QIODevice::ReadOnly));
    TMemoryStream written;
    sql.WriteData(written);
    EXPECT_EQ(QByteArray(written.Memory(), qsizetype(written.Size())), embedded.readAll());
    TSyntaxMemoParser& vb = Parser("parserVB");
    // The stream is rewound so ReadData starts from the first byte written, not from its end.
    written.SetPosition(0);
    // The VB parser takes the SQL image whole, so afterwards its name and its tokens for "select"
    // are those of SQL.
    vb.ReadData(written);
    EXPECT_EQ(vb.Settings().Name, "PL/SQL Documents");
    EXPECT_EQ(Spans(vb, "select"), Spans(sql, "select"));

    // The editor resumes a run before it reads any token: the tables are read then, and the
    // start table chosen is the language's own, not the empty one of a parser without tables.
    TSyntaxMemoParser& html = Parser("parserHTML");
    // Resuming with no state, before any token is read, must still read the tables; a '<' entry in
    // the start table shows the language's own table is active.
    html.ResumeAt(nullptr);
    EXPECT_TRUE(html.ActiveStartTable()['<']);
}

TEST_F(LanguageParsers, HighlightEachLanguagesConstructs)
{
    // Each case compares the whole span list, so a missing, extra or wrongly split run fails as
    // surely as a wrong style. DocComment, Builtin and Tag share the value 10, so those names only
    // make the cases easier to read.
    const std::vector<TSpanCase> cases{
        // Object Pascal
        {"parserPascal", "'it''s'", {{String, "'it''s'"}}},
        {"parserPascal", "{$I x}", {{Directive, "{$I x}"}}},
        {"parserPascal", "{}{ c }(* } *)// e", {{Comment, "{}{ c }(* } *)// e"}}},
        {"parserPascal",
         "Begin x:=$FF+#13;",
         {{Reserved, "Begin"},
          {Text, " "},
          {Identifier, "x"},
          {Symbol, ":="},
          {Number, "$FF"},
          {Symbol, "+"},
          {String, "#13"},
          {Symbol, ";"}}},
        {"parserPascal", "beginx 2.5e3", {{Identifier, "beginx"}, {Text, " "}, {Number, "2.5e3"}}},
        {"parserPascal", "(*) x", {{Comment, "(*) x"}}},
        // ANSI C
        {"parserANSIC", "/* /* */ x", {{Comment, "/* /* */"}, {Text, " "}, {Identifier, "x"}}},
        {"parserANSIC", "\"a\\\"b\" c", {{String, "\"a\\\"b\""}, {Text, " "}, {Identifier, "c"}}},
        {"parserANSIC",
         "#include <x>\n  #define",
         {{Directive, "#include <x>"}, {Text, "\n  "}, {Directive, "#define"}}},
        {"parserANSIC",
         "int Int 0x1Fu '\\'' // e",
         {{Reserved, "int"},
          {Text, " "},
          {Identifier, "Int"},
          {Text, " "},
          {Number, "0x1Fu"},
          {Text, " "},
          {String, "'\\''"},
          {Text, " "},
          {Comment, "// e"}}},
        {"parserANSIC", "a/b", {{Identifier, "a"}, {Symbol, "/"}, {Identifier, "b"}}},
        // Visual Basic
        {"parserVB",
         "Rem note\nx = 1 ' c",
         {{Comment, "Rem note"},
          {Text, "\n"},
          {Identifier, "x"},
          {Text, " "},
          {Symbol, "="},
          {Text, " "},
          {Number, "1"},
          {Text, " "},
          {Comment, "' c"}}},
        {"parserVB", "\"say \"\"hi\"\"\"", {{String, "\"say \"\"hi\"\"\""}}},
        {"parserVB", "\"a\\\" b", {{String, "\"a\\\""}, {Text, " "}, {Identifier, "b"}}},
        {"parserVB",
         "&HFF #1/2/2000# UCase(Dim)",
         {{Number, "&HFF"},
          {Text, " "},
          {Number, "#1/2/2000#"},
          {Text, " "},
          {Builtin, "UCase"},
          {Symbol, "("},
          {Reserved, "Dim"},
          {Symbol, ")"}}},
        {"parserVB", "Remark #If", {{Identifier, "Remark"}, {Text, " "}, {Directive, "#If"}}},
        // Java and JavaScript
        {"parserJava",
         "/** d */ /**/ /* c */",
         {{DocComment, "/** d */"}, {Text, " "}, {Comment, "/**/"}, {Text, " "}, {Comment, "/* c */"}}},
        {"parserJava",
         "final Final = 'a\\'' + \"b\"; // e",
         {{Reserved, "final"},
          {Text, " "},
          {Identifier, "Final"},
          {Text, " "},
          {Symbol, "="},
          {Text, " "},
          {String, "'a\\''"},
          {Text, " "},
          {Symbol, "+"},
          {Text, " "},
          {String, "\"b\""},
          {Symbol, ";"},
          {Text, " "},
          {Comment, "// e"}}},
        // PL/SQL
        {"parserSQL",
         "-- c\nSELECT 'it''s' FROM \"My Table\" where a<>1.5;",
         {{Comment, "-- c"},
          {Text, "\n"},
          {Reserved, "SELECT"},
          {Text, " "},
          {String, "'it''s'"},
          {Text, " "},
          {Reserved, "FROM"},
          {Text, " "},
          {Identifier, "\"My Table\""},
          {Text, " "},
          {Reserved, "where"},
          {Text, " "},
          {Identifier, "a"},
          {Symbol, "<>"},
          {Number, "1.5"},
          {Symbol, ";"}}},
        {"parserSQL",
         "a-b /* x\ny */",
         {{Identifier, "a"}, {Symbol, "-"}, {Identifier, "b"}, {Text, " "}, {Comment, "/* x\ny */"}}},
        // Plain text
        {"parserPlainText",
         "see http://x.org/a?b=1. mail me@x.org.",
         {{Text, "see "}, {Url, "http://x.org/a?b=1"}, {Text, ". mail "}, {Mail, "me@x.org"}, {Text, "."}}},
        {"parserPlainText",
         "WWW.example.com ftp://h/p www. x",
         {{Url, "WWW.example.com"}, {Text, " "}, {Url, "ftp://h/p"}, {Text, " www. x"}}},
        // Web documents
        {"parserHTML",
         "a &amp; &#160; & b &c d",
         {{Text, "a "}, {Entity, "&amp;"}, {Text, " "}, {Entity, "&#160;"}, {Text, " & b &c d"}}},
        {"parserHTML", "<!-- c\n<b> -->x", {{Comment, "<!-- c\n<b> -->"}, {Text, "x"}}},
        {"parserHTML",
         "<A HREF=\"x\" b=y c = 'z'>t < u",
         {{Tag, "<A "},
          {Attribute, "HREF"},
          {Tag, "="},
          {Value, "\"x\""},
          {Tag, " "},
          {Attribute, "b"},
          {Tag, "="},
          {Value, "y"},
          {Tag, " "},
          {Attribute, "c"},
          {Tag, " ="},
          {Value, " 'z'"},
          {Tag, ">"},
          {Text, "t < u"}}},
        {"parserHTML",
         "<script type=x>// c -->x\nvar y='s';</SCRIPT>z",
         {{Tag, "<script "},
          {Attribute, "type"},
          {Tag, "="},
          {Value, "x"},
          {Tag, ">"},
          {Comment, "// c -->"},
          {Script, "x\n"},
          {Reserved, "var"},
          {Script, " y="},
          {String, "'s'"},
          {Script, ";"},
          {Tag, "</SCRIPT>"},
          {Text, "z"}}},
        {"parserHTML",
         "<style>p { color: red; }</style>",
         {{Tag, "<style>"}, {Style, "p { color: red; }"}, {Tag, "</style>"}}},
        {"parserHTML", "<% x %><? y ?>", {{Server, "<% x %><? y ?>"}}},
    };
    // The trace names the parser and the text, and EXPECT_EQ lets the remaining cases run after
    // one fails; Parser throws std::runtime_error for an unknown component name.
    for (const TSpanCase& c : cases) {
        SCOPED_TRACE(std::string(c.Parser) + ": " + c.Text);
        EXPECT_EQ(Spans(Parser(c.Parser), c.Text), c.Expected);
    }
}

} // namespace
