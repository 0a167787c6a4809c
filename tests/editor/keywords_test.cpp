// The keyword trie: longest valid match forward and backward, states, end groups, duplicates, and
// the streamable store.
#include "editor/document/ed_stream.h"
#include "editor/language/syntax_keywords.h"
#include "editor/document/syntax_memo_error.h"
#include "editor/document/table_stream.h"
#include "golden.h"
#include "memo_fixture.h"

#include "support/qt_printers.h"

#include <gtest/gtest.h>

namespace {

// A character group read from its specification.
struct Group : TSM_CharGroup {
    explicit Group(const char* Spec)
    {
        int position = 1;
        Parse(Spec, position);
    }
};

// A word with this end group matches only where a character outside a-z follows it, or where the
// text ends ("x endif").
const Group NotLetter("[^a-z]");
// Words added with State0 count only while CurrentStates includes state 0.
const TSM_StateSet State0 = TSM_StateSet::Of({0});

struct TMatch {
    int value = -1; // -1: no match
    // The stream position after the search; see MatchAt for where it stops on a hit and on a miss.
    int position = 0;
    int length = 0;

    friend bool operator==(const TMatch&, const TMatch&) = default;
};

void PrintTo(const TMatch& m, std::ostream* os)
{
    *os << "{value " << m.value << ", position " << m.position << ", length " << m.length << "}";
}

// Matches at Pos of Text.
TMatch MatchAt(TKeywords& Words, std::string_view Text, int Pos, bool Forward = true,
               bool CaseSensitive = false)
{
    // Each match builds a fresh memo that holds only Text, so no case sees text from an earlier
    // one.
    TTestMemo memo;
    memo.ReplaceSelection(Text);
    TEdStream stream(&memo);
    int lineStart = 0;
    // LineAt finds the record that holds Pos and that record's start; the stream is set at Pos's
    // offset within the line, so the search begins exactly at Pos.
    TLineRecord* line = memo.TextStore().LineAt(Pos, nullptr, &lineStart);
    stream.SetRange(line, Pos - lineStart, lineStart);
    int start = -1;
    TMatch match;
    const TKeywordRecord* record = Words.MatchKeyword(stream, CaseSensitive, Forward, start, match.length);
    // MatchKeyword reports where the match began, and that must be Pos whether or not a word
    // matched.
    EXPECT_EQ(start, Pos);
    match.value = record ? record->Value : -1;
    // On a hit the position is past the word going forward, and at the word's first character
    // going backward ("x for" from 4 ends at 2). On a miss it is one past Pos, except at the end
    // of the text ("end" from 3 stays at 3), and the length is 1.
    match.position = stream.GetPosition();
    return match;
}

// Text matched at Pos gives Match.
struct TMatchCase {
    const char* name;
    std::string_view text;
    int pos;
    TMatch match;
};

void ExpectMatches(TKeywords& Words, bool Forward, std::initializer_list<TMatchCase> Cases)
{
    for (const TMatchCase& c : Cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MatchAt(Words, c.text, c.pos, Forward), c.match);
    }
}

} // namespace

TEST(Keywords, MatchesTheLongestValidWord)
{
    TKeywords words;
    // CurrentStates is set before matching, because only words whose state set meets it can match.
    words.CurrentStates = State0;
    words.AddKeyword("end", 0, NotLetter, State0, 1);
    words.AddKeyword("endif", 0, NotLetter, State0, 2);
    words.AddKeyword("Begin", 0, TSM_CharGroup(), State0, 3);
    words.AddKeyword("e", 1, NotLetter, State0, 4);
    words.AddKeyword("<=", 1, TSM_CharGroup(), State0, 5);

    // In "end;if", endif cannot match, so the shorter end wins because ';' passes its end group.
    // In "endx", end is followed by a letter and fails. In "beginning", Begin has an empty end
    // group and accepts the following letter.
    ExpectMatches(words, true,
                  {
                      {"the longer word", "endif;", 0, {2, 5, 5}},
                      {"a word at the end of the text", "x endif", 2, {2, 7, 5}},
                      {"the shorter word when the longer is not followed by its end", "end;if", 0, {1, 3, 3}},
                      {"nothing when no word is followed by its end", "endx", 0, {-1, 1, 1}},
                      {"a one-letter word", "e+", 0, {4, 1, 1}},
                      {"ignoring case", "BEGIN x", 0, {3, 5, 5}},
                      {"an empty end group takes any follower", "beginning", 0, {3, 5, 5}},
                      {"operators", "a<=b", 1, {5, 3, 2}},
                      {"no first character", "xyz", 1, {-1, 2, 1}},
                      {"past the end", "end", 3, {-1, 3, 1}},
                      {"across a line end", "end\r\nx", 0, {1, 3, 3}},
                  });
    // Case-sensitive matching leaves upper case alone.
    EXPECT_EQ(MatchAt(words, "BEGIN", 0, true, true).value, -1);
}

TEST(Keywords, MatchesBackwardFromTheLastCharacter)
{
    TKeywords words;
    words.CurrentStates = State0;
    // Backward matching reads from Pos towards the start of the text, so words are stored
    // reversed, and the end group tests the character before the word.
    words.AddKeyword("rof", 0, TSM_CharGroup(), State0, 1);   // "for" reversed
    words.AddKeyword("elihw", 0, Group("[^a-z]"), State0, 2); // "while", a non-letter before it
    ExpectMatches(words, false,
                  {
                      {"at the start of the text", "for", 2, {1, 0, 3}},
                      {"after other text", "x for", 4, {1, 2, 3}},
                      {"with its end group before it", " while", 5, {2, 1, 5}},
                      {"the end group refuses the letter before it", "awhile", 5, {-1, 6, 1}},
                      {"a name cut off at the start of the text", "or", 1, {-1, 2, 1}},
                  });
}

TEST(Keywords, WordsCountOnlyInTheirStates)
{
    TKeywords words;
    words.AddKeyword("do", 0, TSM_CharGroup(), TSM_StateSet::Of({0}), 1);
    words.AddKeyword("done", 0, NotLetter, TSM_StateSet::Of({2}), 2);
    words.AddKeyword("word", 0, NotLetter, TSM_StateSet::Of({1}), 3);
    // The same word may be added again for a state set that does not overlap, each copy with its
    // own value.
    words.AddKeyword("word", 0, NotLetter, TSM_StateSet::Of({2}), 4);
    try {
        // WORD overlaps the earlier "word" in state 2 regardless of case, so it is refused even
        // though state 3 is new; the message gives the word in lower case.
        words.AddKeyword("WORD", 0, NotLetter, TSM_StateSet::Of({2, 3}), 5);
        ADD_FAILURE() << "duplicate added";
    } catch (const EKeywords& e) {
        EXPECT_EQ(e.Message, QStringLiteral("Duplicate keyword - 'word'"));
    }

    const struct {
        std::initializer_list<int> states;
        std::string_view text;
        TMatch match;
    } cases[] = {
        {{0}, "done", {1, 2, 2}}, // "done" counts only in state 2: the shorter word wins
        {{2}, "done", {2, 4, 4}},
        {{0, 2}, "done", {2, 4, 4}},
        {{1}, "word", {3, 4, 4}},
        {{2}, "word", {4, 4, 4}},
        {{3}, "word", {-1, 1, 1}}, // the refused duplicate left no record for state
                                   // 3
        {{}, "do", {-1, 1, 1}},
    };
    // With states {0, 2} both do and done are valid, and the longer done wins; with no states,
    // nothing matches.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text));
        words.CurrentStates = TSM_StateSet::Of(c.states);
        EXPECT_EQ(MatchAt(words, c.text, 0), c.match);
    }
}

// The tokenizer skips the search where no word valid in the current states starts with the
// character; there the search itself finds nothing and steps one character on.
TEST(Keywords, SaysWhereNoWordCanStart)
{
    TKeywords words;
    words.AddKeyword("do", 0, TSM_CharGroup(), TSM_StateSet::Of({0}), 1);
    words.AddKeyword("done", 0, NotLetter, TSM_StateSet::Of({2}), 2);

    const struct {
        std::initializer_list<int> states;
        std::string_view text;
        bool caseSensitive;
        bool none;
    } cases[] = {
        {{0}, "do", false, false},
        {{0}, "DO", false, false}, // folded to "do"
        {{0}, "DO", true, true},
        {{2}, "do", false, false}, // "done" may follow
        {{1}, "do", false, true},
        {{}, "do", false, true},
        {{0, 1, 2}, "x", false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text) + (c.caseSensitive ? " with case" : ""));
        words.CurrentStates = TSM_StateSet::Of(c.states);
        // The first character is passed as a byte. Without case, D is folded to d; in state 2 only
        // done is valid, and it also starts with d.
        EXPECT_EQ(words.NoWordStartsWith(std::uint8_t(c.text[0]), c.caseSensitive), c.none);
        if (c.none) {
            // Wherever NoWordStartsWith reports no word, MatchKeyword gives the same miss: no
            // value, one step forward, length 1.
            EXPECT_EQ(MatchAt(words, c.text, 0, true, c.caseSensitive), (TMatch{-1, 1, 1}));
        }
    }
}

TEST(Keywords, LimitsWordLengthAndEndGroups)
{
    TKeywords words;
    // A word of 255 characters is accepted and one of 256 is refused, so 255 is the longest word.
    words.AddKeyword(QByteArray(255, 'a'), 0, TSM_CharGroup(), State0, 1);
    EXPECT_THROW(words.AddKeyword(QByteArray(256, 'b'), 0, TSM_CharGroup(), State0, 1), EKeywords);
    words.AddKeyword(QByteArray(), 0, TSM_CharGroup(), State0, 1); // adds nothing

    // The empty group is ID 0; 255 more fit, the next distinct one does not.
    for (int c = 0; c < 255; ++c) {
        // Each loop pass adds a group holding only byte c, which is new each time, so every word
        // adds one more group ID.
        TSM_CharGroup group;
        group.AddChar(std::uint8_t(c));
        words.AddKeyword("w" + QByteArray::number(c), 0, group, State0, c);
    }
    // 256 groups: the empty group plus the 255 added in the loop.
    EXPECT_EQ(words.Groups().Count(), 256);
    TSM_CharGroup last;
    last.AddChar(255);
    // A group for byte 255 would be a 257th distinct group, so it is refused.
    EXPECT_THROW(words.AddKeyword("over", 0, last, State0, 0), EKeywords);
    words.AddKeyword("shared", 0, TSM_CharGroup(), State0, 0); // an existing group still fits
}

TEST(Keywords, ClearReportsEveryRecord)
{
    TKeywords words;
    std::vector<int> freed;
    // OnFreeKeyword receives each record's value; the two "a" records in different states are
    // reported separately, and here the values come out in the order they were added.
    words.OnFreeKeyword = [&freed](TObject*, std::int32_t value) { freed.push_back(value); };
    words.AddKeyword("a", 1, TSM_CharGroup(), TSM_StateSet::Of({1}), 7);
    words.AddKeyword("a", 1, TSM_CharGroup(), TSM_StateSet::Of({2}), 8);
    words.AddKeyword("b", 1, TSM_CharGroup(), TSM_StateSet::Of({1}), 9);
    words.CurrentStates = TSM_StateSet::Of({1});
    words.Clear();
    EXPECT_EQ(freed, (std::vector<int>{7, 8, 9}));
    // Clear resets CaseFlag and the groups but keeps CurrentStates, which was set to {1} just
    // before.
    EXPECT_EQ(words.CaseFlag, 0);
    EXPECT_EQ(words.Groups().Count(), 0);
    EXPECT_EQ(words.CurrentStates, TSM_StateSet::Of({1}));
    // After Clear, "a" no longer matches, even in state 1.
    EXPECT_EQ(MatchAt(words, "a", 0).value, -1);
}

TEST(SyntaxKeywords, StreamReadsBackTheSameWords)
{
    TSyntaxKeywords words;
    words.AddKeyword("begin", 0, NotLetter, State0, 10);
    words.AddKeyword("", 0, NotLetter, State0, 99); // skipped: it would end the list early
    words.AddKeyword("end", 0, Group("[;\\s]"), TSM_StateSet::Of({0, 4}), 11);
    // END with state 0 overlaps end's states {0, 4}, so it is refused and not added to Words; the
    // empty word is not added either, which leaves two entries.
    EXPECT_THROW(words.AddKeyword("END", 0, NotLetter, State0, 12), EKeywords);
    ASSERT_EQ(words.Words.size(), 2u);

    const QByteArray bytes = StreamBytes(words);
    // Expected layout: a leading zero integer, the count 2, then for each word its short string,
    // end group, state set and value, and a final zero byte.
    QByteArray expected;
    {
        TMemoryStream stream;
        WriteInteger(stream, 0);
        WriteInteger(stream, 2);
        WriteShortString(stream, "begin");
        NotLetter.SaveToStream(stream);
        WriteStateSet(stream, State0);
        WriteInteger(stream, 10);
        WriteShortString(stream, "end");
        Group("[;\\s]").SaveToStream(stream);
        WriteStateSet(stream, TSM_StateSet::Of({0, 4}));
        WriteInteger(stream, 11);
        WriteByte(stream, 0);
        expected = QByteArray(stream.Memory(), qsizetype(stream.Size()));
    }
    EXPECT_EQ(bytes, expected);

    // Followed by other data, which the next reader must find.
    TBytesStream stream(bytes + "next");
    TSyntaxKeywords copy;
    copy.LoadFromStream(stream);
    EXPECT_EQ(stream.Position(), bytes.size());
    EXPECT_EQ(StreamBytes(copy), bytes);
    // Only end holds state 4. "END;" matches it regardless of case, and ';' passes its end group,
    // while begin, valid only in state 0, misses.
    copy.CurrentStates = TSM_StateSet::Of({4});
    EXPECT_EQ(MatchAt(copy, "END;", 0), (TMatch{11, 3, 3}));
    EXPECT_EQ(MatchAt(copy, "begin;", 0).value, -1);

    ExpectEveryTruncationFails<TSyntaxKeywords>(bytes);
    // Loading must throw EReadError when the last byte is not the zero that ends the list.
    QByteArray noTerminator = bytes;
    noTerminator.back() = 'x';
    TBytesStream bad(noTerminator);
    EXPECT_THROW(copy.LoadFromStream(bad), EReadError);
    // A header whose count the few bytes after it cannot supply is refused.
    TBytesStream huge(QByteArray("\0\0\0\0\x40\0\0\0\0", 9));
    EXPECT_THROW(copy.LoadFromStream(huge), EReadError);
}
