// Random edit sequences through a shown editor in each of the seven languages: typed delimiters,
// deletes, large pastes, Replace All, undo, redo, jumps that paint other lines, turns of the event
// loop and reads of the tokens, with runs cut into small slices and texts and large edits read on
// several threads, so that edits land inside runs still going on in idle time. Once the idle runs are done,
// every line keeps the tokens one fresh pass gives the final text. A failing sequence is printed
// with its seed, one step a line. Then the cases first seen by hand: Replace All opening a comment
// on many lines of a large Java class and of a large web page, seen from their last lines, and an
// edit made while a large paste is still being read in idle time.
// HFTP_RANDOM_CASES sets the number of sequences per language (default 20).
#include "language_parsers_fixture.h"
#include "language_samples.h"

#include "editor/custom_syntax_memo.h"
#include "editor/language/sm_settings.h"
#include "editor/search/search_text.h"

#include "support/pump.h"
#include "support/random_cases.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QInputMethodEvent>
#include <QString>
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// The token bytes the lines keep now, without finishing any highlighting first; a line without
// tokens adds none.
std::vector<std::uint8_t> StoredTokens(TCustomSyntaxMemo& Memo)
{
    std::vector<std::uint8_t> bytes;
    for (const TLineRecord* line = Memo.TextStore().FirstLine(); line; line = line->Next) {
        if (line->Tokens)
            bytes.insert(bytes.end(), line->Tokens.get(), line->Tokens.get() + line->Length());
    }
    return bytes;
}

// The token bytes of one pass over Text on one thread in a fresh editor.
std::vector<std::uint8_t> FreshPass(TSyntaxMemoParser& Parser, std::string_view Text)
{
    TCustomSyntaxMemo memo;
    memo.ThreadedHighlightLength = 0;
    memo.SetParser(1, &Parser);
    memo.SetText(Text);
    return StoredTokens(memo);
}

// Where Got first differs from Want, with the text around it; empty when they are equal.
std::string Difference(const std::string& Text, const std::vector<std::uint8_t>& Got,
                       const std::vector<std::uint8_t>& Want)
{
    if (Got == Want)
        return {};
    std::ostringstream out;
    if (Got.size() != Want.size())
        out << Got.size() << " token bytes instead of " << Want.size() << "; ";
    const auto [got, want] = std::mismatch(Got.begin(), Got.end(), Want.begin(), Want.end());
    const std::size_t at = std::size_t(got - Got.begin());
    out << "first difference at " << at;
    if (got != Got.end() && want != Want.end())
        out << ": token " << int(*got) << " instead of " << int(*want);
    const std::size_t from = at < 60 ? 0 : at - 60;
    out << " in\n" << Text.substr(from, 120);
    return out.str();
}

// Text typed as an input method commits it, a character at a time.
void Type(TCustomSyntaxMemo& Memo, const QString& Text)
{
    QInputMethodEvent event;
    event.setCommitString(Text);
    QApplication::sendEvent(&Memo, &event);
}

// What is typed into each language: its delimiters.
const std::map<std::string, std::vector<std::string>>& Delimiters()
{
    static const std::map<std::string, std::vector<std::string>> delimiters{
        {"parserHTML",
         {"<!--", "-->", "<", ">", "\"", "'", "<script>", "</script>", "<style>", "</style>", "&amp;", "<%", "%>",
          "<?", "?>", "/*", "*/", "`", "${", "}", "//"}},
        {"parserPlainText", {"http://", "www.", "@", ".", "/", " ", "a@b.co"}},
        {"parserPascal", {"{", "}", "(*", "*)", "'", "//", "{$", "#", "$"}},
        {"parserANSIC", {"/*", "*/", "\"", "'", "//", "\\", "#", "R\"x(", ")x\"", "\\\r"}},
        {"parserVB", {"'", "\"", "Rem ", "#", "_", "&H"}},
        {"parserJava", {"/*", "*/", "/**", "\"", "\"\"\"", "'", "//", "\\", "`", "${", "}"}},
        {"parserSQL", {"/*", "*/", "--", "'", "\"", "q'[", "]'", "Q'!", "!'"}},
    };
    return delimiters;
}

// One sequence of random edits on a shown editor, each step written to Log.
class TEditSequence {
public:
    TEditSequence(TSyntaxMemoParser& Parser, const std::string& ParserName, const std::string& Sample, unsigned Seed)
        : random_(Seed), sample_(Sample), delimiters_(Delimiters().at(ParserName)), parser_(Parser)
    {
        // Slices of a few lines and parts of a few hundred characters: the paths of large texts
        // on small ones.
        Memo.HighlightSliceLines = std::vector<int>{2, 5, 17, 60}[std::size_t(Below(4))];
        Memo.ThreadedHighlightLength = std::vector<int>{0, 200, 700}[std::size_t(Below(3))];
        Memo.SetParser(1, &parser_);
        Memo.resize(420, 180);
        Memo.show();
        std::string text;
        for (int copies = 1 + Below(4); copies > 0; --copies)
            text += sample_;
        Memo.SetText(text);
        Log << "slices of " << Memo.HighlightSliceLines << " lines, parts of " << Memo.ThreadedHighlightLength
            << " characters, " << text.size() << " characters of the sample\n";
    }

    // One random step; false when the tokens read during it were not those of a fresh pass.
    bool Step()
    {
        const int length = Memo.TextLength();
        const int at = Below(length + 1);
        const int end = std::min(length, at + (Below(4) == 0 ? Below(600) : Below(12)));
        switch (Below(12)) {
        case 0:
        case 1: {
            const std::string typed = Delimiter();
            Log << "type " << Quoted(typed) << " at " << at << "\n";
            Memo.SetSelection(at, at, true);
            Type(Memo, QString::fromLatin1(typed.data(), qsizetype(typed.size())));
            break;
        }
        case 2: {
            const std::string text = Below(3) == 0 ? "\r" : Piece(1, 20);
            Log << "replace " << at << ".." << end << " with " << Quoted(text) << "\n";
            Replace(at, end, text);
            break;
        }
        case 3:
            Log << "delete " << at << ".." << end << "\n";
            Replace(at, end, {});
            break;
        case 4: {
            // Pieces of the sample, many lines of them.
            std::string text;
            for (int pieces = 1 + Below(6); pieces > 0; --pieces)
                text += Piece(int(sample_.size()) / 4, int(sample_.size()));
            Log << "paste " << text.size() << " characters " << Quoted(text.substr(0, 24)) << "... at " << at
                << ".." << end << "\n";
            Replace(at, end, text);
            break;
        }
        case 5: {
            const std::string find = AllText(Memo).substr(std::size_t(std::min(at, std::max(0, length - 3))),
                                                           std::size_t(1 + Below(3)));
            const std::string replacement = Below(2) ? Delimiter() : Piece(0, 6);
            const int replaced = Memo.ReplaceAll(Memo.TextLength(), 0, foMatchCase, replacement, find);
            Log << "replace all " << Quoted(find) << " with " << Quoted(replacement) << ": " << replaced << "\n";
            break;
        }
        case 6:
            Log << "undo\n";
            Memo.Undo();
            break;
        case 7:
            Log << "redo\n";
            Memo.Redo();
            break;
        case 8:
            // The caret moves there and the lines then in view are painted.
            Log << "jump to " << at << "\n";
            Memo.SetSelection(at, at);
            Memo.viewport()->grab();
            break;
        case 9:
        case 10:
            Log << "turn of the event loop\n";
            QApplication::processEvents();
            break;
        default: {
            Log << "read the tokens\n";
            const std::string text = AllText(Memo);
            std::vector<std::uint8_t> bytes(text.size());
            Memo.GetTokenBytes(bytes, nullptr);
            if (const std::string difference = Difference(text, bytes, FreshPass(parser_, text)); !difference.empty()) {
                Log << "the tokens read: " << difference << "\n";
                return false;
            }
            break;
        }
        }
        return true;
    }

    // Once the idle runs are done, every line keeps the tokens of a fresh pass.
    bool EndsAsAFreshPass()
    {
        if (!pumpUntil([&] { return !Memo.HighlightingPending(); }, 30000)) {
            Log << "the runs in idle time never end\n";
            return false;
        }
        const std::string text = AllText(Memo);
        const std::string difference = Difference(text, StoredTokens(Memo), FreshPass(parser_, text));
        if (!difference.empty())
            Log << "the tokens kept: " << difference << "\n";
        return difference.empty();
    }

    TCustomSyntaxMemo Memo;
    std::ostringstream Log;

private:
    int Below(int Limit) { return Limit <= 0 ? 0 : int(random_() % unsigned(Limit)); }

    std::string Delimiter() { return delimiters_[std::size_t(Below(int(delimiters_.size())))]; }

    // A piece of the sample, so that edits open and close the language's constructs.
    std::string Piece(int Shortest, int Longest)
    {
        const int at = Below(int(sample_.size()));
        return sample_.substr(std::size_t(at), std::size_t(Shortest + Below(Longest - Shortest + 1)));
    }

    void Replace(int Start, int End, std::string_view Text)
    {
        Memo.SetSelection(Start, End, true);
        Memo.ReplaceSelection(Text);
    }

    static std::string Quoted(const std::string& Text)
    {
        std::string quoted = "\"";
        for (const char c : Text)
            quoted += c == '\r' ? std::string("\\r") : c == '\n' ? std::string("\\n") : std::string(1, c);
        return quoted + "\"";
    }

    std::mt19937 random_;
    const std::string& sample_;
    const std::vector<std::string>& delimiters_;
    TSyntaxMemoParser& parser_;
};

class LanguageEditSequences : public TLanguageParsersTest {};

TEST_F(LanguageEditSequences, EndAsAFreshPassInEveryLanguage)
{
    constexpr int StepsPerSequence = 24;
    const int sequences = randomCaseCount(20);
    for (const auto& [name, sample] : LanguageSamples()) {
        TSyntaxMemoParser& parser = Parser(name);
        // The first failing sequence of a language is printed.
        bool failed = false;
        for (int seed = 0; seed < sequences && !failed; ++seed) {
            TEditSequence sequence(parser, name, sample, unsigned(seed));
            bool sound = true;
            for (int step = 0; step < StepsPerSequence && sound; ++step)
                sound = sequence.Step();
            failed = !sound || !sequence.EndsAsAFreshPass();
            if (failed)
                ADD_FAILURE() << name << ", seed " << seed << ":\n" << sequence.Log.str();
        }
    }
}

// A large Java class three times over: each method's "null" opens a comment that the next
// method's block comment closes, until the last one, which runs on over the getters at the end.
std::string LargeJavaClass()
{
    std::string text;
    for (int copy = 0; copy < 3; ++copy) {
        text += "/**\r * A large class.\r */\rpackage big;\r\rimport java.util.List;\r\rpublic class Big {\r";
        for (int i = 0; i < 280; ++i) {
            const std::string n = std::to_string(i);
            text += "    /* item " + n + " */\r    public String item" + n + "(int index) {\r" +
                    "        String s = \"text \\\"q\\\" \" + index; // note\r" +
                    "        if (index < 0 || items.get(index) == null) {\r            return s;\r        }\r" +
                    "        char c = '\\'';\r        return s + c;\r    }\r\r";
        }
        for (int i = 0; i < 15; ++i)
            text += "    public int count" + std::to_string(i) + "() {\r        return " + std::to_string(i) + ";\r    }\r";
        text += "}\r";
    }
    return text;
}

// A large manual three times over: paragraphs, examples and a comment now and then, and an index
// of links at the end.
std::string LargeManual()
{
    std::string text;
    for (int copy = 0; copy < 3; ++copy) {
        text += "<html><head><title>Manual</title></head><body>\r<!-- the manual's chapters -->\r";
        for (int i = 0; i < 900; ++i) {
            const std::string n = std::to_string(i);
            text += "<h2><a name=\"s" + n + "\">Section " + n + "</a></h2>\r<p>The option <b>-" + n +
                    "</b> sets the value &amp; keeps\rthe rest as it was.</p>\r<pre>run -" + n +
                    " &lt;file&gt;</pre>\r";
            if (i % 100 == 0)
                text += "<!-- end of part " + n + " -->\r";
        }
        text += "<ul class=\"index\">\r";
        for (int i = 0; i < 40; ++i)
            text += "<li><a href=\"#s" + std::to_string(i) + "\">Section " + std::to_string(i) + "</a></li>\r";
        text += "</ul>\r</body></html>\r";
    }
    return text;
}

// A shown editor with Text.
void Show(TCustomSyntaxMemo& Memo, TSyntaxMemoParser& Parser, const std::string& Text)
{
    Memo.SetParser(1, &Parser);
    Memo.resize(600, 300);
    Memo.show();
    Memo.SetText(Text);
}

// The caret goes to the end of the text and the lines then in view are painted.
void PaintEnd(TCustomSyntaxMemo& Memo)
{
    Memo.SetSelection(Memo.TextLength(), Memo.TextLength());
    Memo.viewport()->grab();
}

// The style of each character of the last lines, as the lines keep their tokens.
std::vector<int> LastLinesStyles(TCustomSyntaxMemo& Memo, TSyntaxMemoParser& Parser, int Lines)
{
    const std::vector<std::uint8_t> tokens = StoredTokens(Memo);
    const auto length = std::ptrdiff_t(Memo.TextLength() - Memo.LineIndex(Memo.LineCount() - Lines));
    std::vector<int> styles;
    for (auto token = tokens.end() - std::min(length, std::ptrdiff_t(tokens.size())); token != tokens.end(); ++token)
        styles.push_back(Parser.Settings().GetTokenStyle(*token));
    return styles;
}

TEST_F(LanguageEditSequences, ReplacingEverywhereOpensCommentsUpToTheEndOfALargeText)
{
    const struct {
        const char* Parser;
        std::string Text;
        const char* Find;
        const char* Replacement;
    } cases[] = {{"parserJava", LargeJavaClass(), "null", "null/*"}, {"parserHTML", LargeManual(), "<p>", "<p><!--"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Parser);
        TSyntaxMemoParser& parser = Parser(c.Parser);
        TCustomSyntaxMemo memo;
        Show(memo, parser, c.Text);
        // The view follows the caret to the last replacement.
        ASSERT_GT(memo.ReplaceAll(memo.TextLength(), 0, foMatchCase, c.Replacement, c.Find), 500);
        memo.viewport()->grab();
        ASSERT_TRUE(pumpUntil([&] { return !memo.HighlightingPending(); }, 60000));
        const std::string text = AllText(memo);
        EXPECT_EQ(Difference(text, StoredTokens(memo), FreshPass(parser, text)), "");
        const std::vector<int> last = LastLinesStyles(memo, parser, 13);
        EXPECT_TRUE(std::all_of(last.begin(), last.end(), [](int Style) { return Style == Comment; }))
            << "the last lines are not all comment";
    }
}

// The lines in view are painted where the idle run has reached, then an edit above stops the run.
TEST_F(LanguageEditSequences, AnEditWhileALargePasteIsReadInIdleTimeLeavesNoLineOwed)
{
    TSyntaxMemoParser& html = Parser("parserHTML");
    const std::string manual = LargeManual();
    TCustomSyntaxMemo memo;
    Show(memo, html, manual.substr(0, manual.size() / 3));
    PaintEnd(memo);
    memo.ReplaceSelection(manual);
    memo.viewport()->grab();
    ASSERT_TRUE(memo.HighlightingPending());
    int reached = 0;
    for (const TLineRecord* line = memo.TextStore().FirstLine(); line && line->Tokens; line = line->Next)
        ++reached;
    ASSERT_LT(reached, memo.LineCount());
    memo.SetTopLine(std::max(0, reached - 5));
    memo.viewport()->grab();
    memo.SetSelection(0, 0, true);
    Type(memo, QStringLiteral("x"));
    memo.viewport()->grab();
    ASSERT_TRUE(pumpUntil([&] { return !memo.HighlightingPending(); }, 60000));
    const std::string text = AllText(memo);
    EXPECT_EQ(Difference(text, StoredTokens(memo), FreshPass(html, text)), "");
}

} // namespace
