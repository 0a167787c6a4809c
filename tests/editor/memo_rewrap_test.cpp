// Word wrap (the segments of logical lines), block indent and un-indent, and the measuring of
// columns in pixels.
#include "editor/custom_syntax_memo.h"
#include "editor/language/sm_settings.h"

#include "memo_fixture.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// A control of a fixed size that wraps at Column (0: the window's width).
struct TWrapMemo : TCustomSyntaxMemo {
    // A fixed size keeps the wrap results independent of any window. Column 0 wraps at the window
    // width.
    explicit TWrapMemo(int Column = 20)
    {
        resize(400, 200);
        SetWrapAtColumn(Column);
    }
};

// The logical lines of a store, each its segments' texts.
std::vector<std::vector<std::string>> LogicalLines(const TTextStore& Store)
{
    // A record that is not a continuation opens a new logical line, and continuations append to
    // the last one. The first record must not be a continuation, because back() is called on the
    // vector.
    std::vector<std::vector<std::string>> lines;
    for (const TLineRecord* line = Store.FirstLine(); line; line = line->Next) {
        if (!line->IsContinuation())
            lines.emplace_back();
        lines.back().emplace_back(line->Text);
    }
    return lines;
}

std::string Joined(const std::vector<std::string>& Segments)
{
    std::string text;
    for (const std::string& segment : Segments)
        text += segment;
    return text;
}

} // namespace

TEST(ReWrap, SegmentsKeepEveryLogicalLineWhole)
{
    // A fixed seed gives the same 60 texts on every run.
    std::mt19937 random(20261211);
    const char alphabet[] = "abc de\tf  ghij";
    for (int round = 0; round < 60; ++round) {
        std::string text;
        // Each text has 1 to 6 lines of 0 to 299 characters, drawn from letters, blanks and TAB.
        // The string's final null is left out by the sizeof - 1. A line never starts with a blank,
        // and every line ends in CR.
        const int lines = 1 + int(random() % 6);
        std::vector<std::string> logical;
        for (int l = 0; l < lines; ++l) {
            std::string line(std::size_t(random() % 300), ' ');
            for (char& c : line)
                c = alphabet[random() % (sizeof alphabet - 1)];
            if (!line.empty() && line[0] == ' ')
                line[0] = 'x';
            logical.push_back(line + "\r");
            text += logical.back();
        }
        // Wrap columns range from 1 to 50.
        TWrapMemo memo(1 + int(random() % 50));
        memo.SetText(text);
        // One token byte per character, cycling 0 to 6, so a token moved by a re-wrap shows in the
        // compare after wrapping.
        std::vector<std::uint8_t> tokens(std::size_t(memo.TextLength()));
        for (std::size_t i = 0; i < tokens.size(); ++i)
            tokens[i] = std::uint8_t(i % 7);
        memo.SetTokenBytes(tokens, nullptr);
        // Both modes are checked on one control, wrap first, so turning wrap off must rejoin the
        // segments.
        for (const bool wrap : {true, false}) {
            memo.SetWordWrap(wrap);
            const TTextStore& store = memo.TextStore();
            ASSERT_EQ(store.CheckInvariants(), "");
            const auto segments = LogicalLines(store);
            ASSERT_EQ(segments.size(), logical.size()) << round;
            for (std::size_t l = 0; l < logical.size(); ++l) {
                EXPECT_EQ(Joined(segments[l]), logical[l]) << round << " " << l;
                for (std::size_t s = 0; s < segments[l].size(); ++s) {
                    // No segment is longer than 2047 characters, and only the last segment of a
                    // logical line ends in CR.
                    EXPECT_LE(segments[l][s].size(), 2047u);
                    EXPECT_EQ(segments[l][s].back() == '\r', s + 1 == segments[l].size());
                }
                if (!wrap) {
                    EXPECT_EQ(segments[l].size(), 1u);
                }
            }
            std::vector<std::uint8_t> after(tokens.size());
            memo.GetTokenBytes(after, nullptr);
            EXPECT_EQ(after, tokens) << round;
            // Every record, including newly cut continuations, keeps a token buffer.
            for (const TLineRecord* line = store.FirstLine(); line; line = line->Next)
                EXPECT_NE(line->Tokens, nullptr);
        }
    }
}

TEST(ReWrap, LinesAreCutAtTheWrapWidthBeforeAWord)
{
    TWrapMemo memo(10);
    memo.SetText("one two three four\rfive");
    // "one two " is 8 characters and adding "three" would pass 10, so "three" moves down. "three
    // four" fills exactly 10, and its CR fits because a line end takes no room.
    memo.SetWordWrap(true);
    // The line end takes no room.
    EXPECT_EQ(Records(memo.TextStore()), (std::vector<std::string>{"one two ", "three four\r", "five"}));
    // A word longer than the width is cut where the width ends.
    memo.SetText("abcdefghijklmnopqrstuvwxy");
    // The 25 letters have no blank, so they are cut into 10, 10 and 5.
    EXPECT_EQ(Records(memo.TextStore()), (std::vector<std::string>{"abcdefghij", "klmnopqrst", "uvwxy"}));
}

TEST(ReWrap, ALongLineIsCutAtTheWrapWidthAlsoWithoutWordWrap)
{
    TWrapMemo memo(100);
    memo.SetText(std::string(3000, 'x') + "\rshort");
    memo.SetWordWrap(true);
    // After wrap is turned off again, the 3000-character line is still cut at 100: 29 segments of
    // 100 and a last of 101, the final 100 x's plus CR.
    memo.SetWordWrap(false);
    const auto lines = LogicalLines(memo.TextStore());
    ASSERT_EQ(lines.size(), 2u);
    ASSERT_EQ(lines[0].size(), 30u);
    for (std::size_t s = 0; s < lines[0].size(); ++s)
        EXPECT_EQ(lines[0][s].size(), s < 29 ? 100u : 101u);
    EXPECT_EQ(lines[1], std::vector<std::string>{"short"});
}

// Segments are joined in a buffer of the line's own length: a line longer than 65,535
// characters comes back whole.
TEST(ReWrap, ALineOfSeventyThousandCharactersSurvives)
{
    std::string line(70000, 'm');
    // Cycling the letters makes any segment joined in the wrong place change the text.
    for (std::size_t i = 0; i < line.size(); ++i)
        line[i] = char('a' + i % 26);
    TWrapMemo memo(80);
    memo.SetText(line);
    // Wrap is turned on, off and on again, so each change is checked against the previous cut.
    for (const bool wrap : {true, false, true}) {
        memo.SetWordWrap(wrap);
        const auto lines = LogicalLines(memo.TextStore());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(Joined(lines[0]), line) << wrap;
        EXPECT_EQ(memo.TextStore().CheckInvariants(), "");
        // In every mode the longest record stays within the 2047-character record size.
        EXPECT_LE(memo.TextStore().LongestLine(), 2047);
    }
}

TEST(ReWrap, WrapOverrideExemptsLinesStartingWithItsCharacters)
{
    TWrapMemo memo(10);
    memo.SetWrapOverride("<");
    // The override character alone is not enough; the option bit must also be set for lines
    // starting with "<" to be exempt.
    memo.SetOptions(memo.Options() | (1u << smoWrapOverride));
    memo.SetText("<p>one two three four</p>\rone two three four");
    memo.SetWordWrap(true);
    const auto lines = LogicalLines(memo.TextStore());
    ASSERT_EQ(lines.size(), 2u);
    // The first line stays one record though far longer than 10, while the ordinary second line is
    // wrapped.
    EXPECT_EQ(lines[0].size(), 1u);
    EXPECT_GT(lines[1].size(), 1u);
}

TEST(ReWrap, TypingAtTheLimitRewrapsOnlyThatLine)
{
    TWrapMemo memo(50);
    // The last line is stored as the insert cut it (2047 and 953 characters); a re-wrap of the
    // whole text would cut it at the wrap width.
    memo.SetText("first\r" + std::string(2046, 'a') + "\r" + std::string(3000, 'b'));
    // "first\r" is 6 characters, so position 10 lies inside the second line.
    memo.SetSelection(10, 10);
    // The second line becomes 2047 'a' and 'z' plus CR, 2048 characters. It is cut at 50 into 40
    // segments of 50 and one of 48. The third line keeps its two records from the insert.
    memo.ReplaceSelectionText("z");
    const auto lines = LogicalLines(memo.TextStore());
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1].size(), 2048u / 50 + 1);
    EXPECT_EQ(lines[1][0].size(), 50u);
    EXPECT_EQ(lines[2].size(), 2u);
}

TEST(BlockIndent, IndentsTheSelectedLinesInOneUndoStep)
{
    TCustomSyntaxMemo memo;
    const std::string text = "l1\rl2\rl3\rl4\rl5\rl6";
    memo.SetText(text);
    // A mark at the start of the third line should move right with the indentation and return on
    // undo.
    memo.AddMark(memo.LineIndex(2), 2, 0);
    memo.SetIndentStep(2);
    memo.SetSelection(1, memo.LineIndex(4)); // ends at the very start of line 5
    memo.Perform(sm::SM_INDENT, 0, 0);
    EXPECT_EQ(StoreText(memo.TextStore()), "  l1\r  l2\r  l3\r  l4\rl5\rl6");
    EXPECT_EQ(memo.SelStart(), 0);
    EXPECT_EQ(memo.SelEnd(), memo.LineIndex(4));
    EXPECT_EQ(memo.TextStore().Marks()->Items(0)->Start, memo.LineIndex(2) + 2);

    memo.Perform(sm::SM_INDENT, 1, 1); // a TAB asked for and allowed
    EXPECT_EQ(StoreText(memo.TextStore()), "\t  l1\r\t  l2\r\t  l3\r\t  l4\rl5\rl6");
    // Two undos restore the text, so each indent is one undo step covering all of its lines.
    memo.Undo();
    memo.Undo();
    EXPECT_EQ(StoreText(memo.TextStore()), text);
    EXPECT_EQ(memo.TextStore().Marks()->Items(0)->Start, memo.LineIndex(2));

    // A selection inside one line indents that line; an empty one nothing.
    memo.SetSelection(memo.LineIndex(5) + 2, memo.LineIndex(5) + 1);
    // One blank goes before "l6", and the selection keeps its right-to-left direction.
    memo.IndentBlock(1, 0);
    EXPECT_EQ(memo.GetLine(5, 10), " l6");
    EXPECT_GT(memo.SelStart(), memo.SelEnd()); // the direction stays
    memo.SetSelection(0, 0);
    // An empty selection makes IndentBlock change nothing.
    memo.IndentBlock(4, 0);
    EXPECT_EQ(memo.GetLine(0, 10), "l1");
}

TEST(BlockIndent, UnindentRemovesLeadingBlanksTabsAndHardSpaces)
{
    TCustomSyntaxMemo memo;
    // With step 2, the TAB before x and the hard space before z each go whole, two of the three
    // blanks before y go, and the unindented w is left alone.
    const std::string text = "\tx\r   y\r\xA0z\rw\r";
    memo.SetText(text);
    memo.SetIndentStep(2);
    memo.SetSelection(0, memo.TextLength());
    memo.Perform(sm::SM_UNINDENT, 0, 0);
    EXPECT_EQ(StoreText(memo.TextStore()), "x\r y\rz\rw\r");
    // Undo brings back what was removed, TABs and hard spaces included.
    memo.Undo();
    EXPECT_EQ(StoreText(memo.TextStore()), text);

    memo.SetText("plain\rtext");
    memo.SetSelection(0, memo.TextLength());
    // Lines without leading blanks leave no change, so no undo step is recorded.
    memo.UnindentBlock(0);
    EXPECT_FALSE(memo.CanUndo());
}

TEST(BlockIndent, WithWordWrapWholeLogicalLinesAreIndented)
{
    TWrapMemo memo(10);
    memo.SetText("one two three four\rfive");
    memo.SetWordWrap(true);
    // Positions 9 to 12 lie in the segment "three four\r". The whole logical line gets the indent
    // and "five" does not.
    memo.SetSelection(9, 12); // inside the second segment
    memo.IndentBlock(2, 0);
    const auto lines = LogicalLines(memo.TextStore());
    EXPECT_EQ(Joined(lines[0]), "  one two three four\r");
    EXPECT_EQ(Joined(lines[1]), "five");
}

TEST(ColumnPixels, ColumnsAndPixelsMapBothWays)
{
    // One monospaced and one proportional font, so the mapping must follow each character's own
    // width.
    for (const char* family : {"DejaVu Sans Mono", "DejaVu Sans"}) {
        TCustomSyntaxMemo memo;
        memo.setFont(QFont(family, 10));
        memo.SetText("Wil\tlow iii MMM");
        const TLineRecord* line = memo.TextStore().FirstLine();
        int previous = memo.PixelAtColumn(0, line);
        EXPECT_EQ(previous, memo.TextLeft());
        for (int column = 1; column <= 15; ++column) { // up to the end of the expanded text
            const int x = memo.PixelAtColumn(column, line);
            EXPECT_GT(x, previous) << family << " " << column;
            // A column's own pixel maps back to that column and the pixel before it to the
            // previous one, so the boundaries are exact both ways.
            EXPECT_EQ(memo.ColumnAtPixel(x, line), column) << family;
            EXPECT_EQ(memo.ColumnAtPixel(x - 1, line), column - 1) << family;
            previous = x;
        }
    }
}
