// The text store: records made by inserts and deletes, line-end normalisation, long lines,
// change events, the words a rebuilt line carries, and line lookups.
#include "editor/document/text_store.h"
#include "memo_fixture.h"

#include <gtest/gtest.h>

#include <utility>

using Strings = std::vector<std::string>;

TEST(TextStore, InsertsIntoAnEmptyStoreMakeRecordsOnlyWhenTextFollowsALineEnd)
{
    TTestMemo memo;
    const TTextStore& store = memo.TextStore();
    // An empty store has no record yet reports a longest line of 1, while emptying a store by
    // deleting reports 0.
    EXPECT_EQ(store.FirstLine(), nullptr);
    EXPECT_EQ(store.LongestLine(), 1);

    struct Step {
        const char* insert;
        Strings records;
    };
    // A CR starts no record by itself: "abc\r\n" stays the single record "abc\r", and a second
    // record appears only when "x" follows.
    const Step steps[] = {
        {"abc", {"abc"}},
        {"\r\n", {"abc\r"}},
        {"x", {"abc\r", "x"}},
    };
    for (const Step& step : steps) {
        // Each step appends at the end of the text.
        memo.Replace(memo.TextLength(), memo.TextLength(), step.insert);
        EXPECT_EQ(Records(store), step.records) << "after inserting " << testing::PrintToString(step.insert);
        EXPECT_EQ(store.CheckInvariants(), "");
    }
    EXPECT_EQ(store.LineCount(), 2);
    // The longest record is "abc\r", four characters counting its CR.
    EXPECT_EQ(store.LongestLine(), 4);
}

TEST(TextStore, LineEndsAreNormalisedAndControlCharactersKept)
{
    struct Case {
        std::string source;
        std::string stored;
    };
    // Each CR LF, LF CR or lone LF becomes one CR, and "\r\n\r\n" is two line ends stored as two
    // CRs; TAB, BEL, FF, NUL, DEL and the byte E9 pass unchanged.
    const Case cases[] = {
        {"a\r\nb", "a\rb"},
        {"a\n\rb", "a\rb"},
        {"a\nb", "a\rb"},
        {"a\rb", "a\rb"},
        {"a\r\n\r\nb", "a\r\rb"},
        {"a\tb", "a\tb"},
        {"a\x07z", "a\x07z"},
        {"a\x0c", "a\x0c"},
        {std::string("a\0b", 3), std::string("a\0b", 3)},
        {"ab\n", "ab\r"},
        {"\xe9\x7f", "\xe9\x7f"},
    };
    for (const Case& c : cases) {
        std::string normalised;
        // NormalizeLineEnds returns the length of the normalised text, for example three for
        // "a\r\nb".
        EXPECT_EQ(NormalizeLineEnds(normalised, c.source), int(c.stored.size()));
        EXPECT_EQ(normalised, c.stored) << testing::PrintToString(c.source);

        // Inserting the same source into a fresh memo must store the same bytes.
        TTestMemo memo;
        memo.ReplaceSelection(c.source);
        EXPECT_EQ(StoreText(memo.TextStore()), c.stored) << testing::PrintToString(c.source);
    }
}

TEST(TextStore, OneCharacterIsNormalisedLikeLongerText)
{
    // Trace: "ab" with BEL inserted at 1 gives "a\x07b", and LF at 3 appends a CR. NUL at 0 then
    // gives five bytes in one record, since a CR at the very end opens no record.
    TTestMemo memo;
    memo.ReplaceSelection("ab");
    memo.Replace(1, 1, "\x07");
    memo.Replace(3, 3, "\n");
    memo.Replace(0, 0, std::string(1, '\0'));
    EXPECT_EQ(Records(memo.TextStore()), (Strings{std::string("\0a\x07" "b\r", 5)}));
}

TEST(TextStore, ANulByteNeverCutsOffTheRestOfItsBlock)
{
    // The NUL at 9000 lies in the second 8192-byte block, so both blocks are checked for keeping
    // the text that follows a NUL.
    std::string pasted(10000, 'x');
    pasted[3] = '\0';
    pasted[9000] = '\0';
    TTestMemo memo;
    memo.ReplaceSelection(pasted);
    EXPECT_EQ(StoreText(memo.TextStore()), pasted);
    EXPECT_EQ(memo.TextLength(), 10000);
}

TEST(TextStore, LongLinesAreCutInto2047CharacterContinuationRecords)
{
    TTestMemo memo;
    // 5000 characters are cut as 2047 + 2047 + 906, and only the first record is not a
    // continuation.
    memo.ReplaceSelection(std::string(5000, 'a'));
    const TTextStore& store = memo.TextStore();
    ASSERT_EQ(store.LineCount(), 3);
    const int lengths[] = {2047, 2047, 906};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(RecordAt(store, i)->Length(), lengths[i]);
        EXPECT_EQ(RecordAt(store, i)->IsContinuation(), i > 0);
    }
    EXPECT_EQ(store.LongestLine(), 2047);
    // Cutting a long line on insert needs no full re-wrap.
    EXPECT_EQ(memo.FullReWraps, 0);
    EXPECT_EQ(store.CheckInvariants(), "");
}

TEST(TextStore, TypingIntoA2047CharacterRecordRewrapsItsOwnLineOnly)
{
    TTestMemo memo;
    // 2046 'a' and the CR make a first record of exactly 2047 characters.
    memo.ReplaceSelection(Repeated(2046, 'a', "\r\nb"));
    memo.ReWraps = memo.FullReWraps = 0;
    // One typed character makes the record 2048 long; it stays one record, and only that line is
    // re-wrapped.
    memo.Replace(10, 10, "z");
    EXPECT_EQ(RecordAt(memo.TextStore(), 0)->Length(), 2048);
    EXPECT_EQ(memo.TextStore().LongestLine(), 2048);
    EXPECT_EQ(memo.TextStore().LineCount(), 2);
    EXPECT_EQ(memo.ReWraps, 1);
    EXPECT_EQ(memo.FullReWraps, 0);
}

TEST(TextStore, WordWrapRewrapsTheEditedRecords)
{
    TTestMemo memo;
    memo.WordWrap = true;
    memo.ReplaceSelection("one\r\ntwo");
    memo.ReWraps = 0;
    // Each of the two edits, an insert and a two-character delete, re-wraps once.
    memo.Replace(1, 1, "x");
    memo.Replace(1, 3, "");
    EXPECT_EQ(memo.ReWraps, 2);
    EXPECT_EQ(memo.FullReWraps, 0);
}

TEST(TextStore, ABlockBoundaryBetweenCrAndLfKeepsOneLineEnd)
{
    // The 8192nd byte is CR and the 8193rd LF.
    const std::string text = Repeated(8191, 'a', "\r\nb");
    TTestMemo memo;
    // The first block is the 8191 'a' and the second is "\r\nb", stored as "\rb", so the change
    // events are (0, 8191) and (8191, 2).
    memo.ReplaceSelection(text);
    EXPECT_EQ(StoreText(memo.TextStore()), Repeated(8191, 'a', "\rb"));
    EXPECT_EQ(memo.TextChanges, (std::vector<std::pair<int, int>>{{0, 8191}, {8191, 2}}));
}

TEST(TextStore, ChangeEventsReportEachInsertedBlockAndEachDelete)
{
    TTestMemo memo;
    memo.ReplaceSelection(std::string(9000, 'a'));
    // 9000 characters arrive as blocks of 8192 and 808. Replacing 200 characters at 100 reports
    // the delete as (100, -200) and then the insert as (100, 2), leaving the caret at 102.
    memo.Replace(100, 300, "xy");
    EXPECT_EQ(memo.TextChanges,
              (std::vector<std::pair<int, int>>{{0, 8192}, {8192, 808}, {100, -200}, {100, 2}}));
    EXPECT_EQ(memo.SelStart(), 102);
    EXPECT_EQ(memo.SelEnd(), 102);
}

TEST(TextStore, DeletingEverythingLeavesAnEmptyStore)
{
    TTestMemo memo;
    memo.ReplaceSelection("one\r\ntwo\r\nthree");
    TTextStore& store = memo.TextStore();
    // A bookmark and a top line of 2 are set so the checks below show that emptying the text
    // resets both.
    store.NamedBookmarks().Add(QStringLiteral("b"), 5);
    memo.SetTopLine(2);
    memo.TextChanges.clear();
    memo.Replace(0, memo.TextLength(), "");
    EXPECT_EQ(store.FirstLine(), nullptr);
    EXPECT_EQ(store.LineCount(), 0);
    EXPECT_EQ(store.TextLength(), 0);
    EXPECT_EQ(store.LongestLine(), 0);
    EXPECT_EQ(store.TopLine(), 0);
    EXPECT_EQ(store.NamedBookmarks().Count(), 0);
    // Deleting all the text is reported as the single pair (0, 0).
    EXPECT_EQ(memo.TextChanges, (std::vector<std::pair<int, int>>{{0, 0}}));
    EXPECT_EQ(memo.SelEnd(), 0);

    // The emptied store takes new text as a fresh one would.
    memo.ReplaceSelection("again");
    EXPECT_EQ(Records(store), (Strings{"again"}));
    EXPECT_EQ(store.LongestLine(), 5);
}

TEST(TextStore, DeletingAcrossRecordsJoinsTheFirstAndTheLast)
{
    TTestMemo memo;
    memo.ReplaceSelection("first\r\nmiddle\r\nla\tst\r\nnext");
    TTextStore& store = memo.TextStore();
    TLineRecord* first = store.FirstLine();
    // Marks, colours and a track are set on the first record, so the checks after the join show
    // which of its words survive.
    first->Bookmarks |= 0x0004;
    first->MarkGlyphs = 0x0100;
    first->Background = 0x112233;
    first->TextColor = 0x445566;
    auto track = std::make_unique<TLineTrack>();
    TLineTrack* tracked = track.get();
    first->TakeTrack(std::move(track));
    // Settled flags are cleared so that the flags checked after the join come from the edit alone.
    first->SettledFlags() = 0;

    // The stored text is "first\r" at 0-5, "middle\r" at 6-12 and "la\tst\r" at 13-18, so deleting
    // 2 to 15 removes 13 characters.
    memo.Replace(2, 15, ""); // "fi" + "\tst\r"
    EXPECT_EQ(Records(store), (Strings{"fi\tst\r", "next"}));
    TLineRecord* joined = store.FirstLine();
    EXPECT_EQ(joined->Bookmarks, 0x0004);
    EXPECT_EQ(joined->MarkGlyphs, 0x0100);
    EXPECT_EQ(joined->Background, 0x112233);
    EXPECT_EQ(joined->TextColor, 0x445566);
    // The joined record holds the first record's track, and the track points back at the joined
    // record.
    EXPECT_EQ(joined->Track.get(), tracked);
    EXPECT_EQ(tracked->Line, joined);
    // The TAB flag comes from the joined-in text and highlighting is marked incomplete; the tokens
    // are dropped.
    EXPECT_EQ(joined->SettledFlags(), lfHighlightIncomplete | lfHasTab);
    EXPECT_EQ(joined->Tokens, nullptr);
    EXPECT_EQ(store.CheckInvariants(), "");
}

TEST(TextStore, AnEditedLineHandsItsColoursToItsFirstRecord)
{
    TTestMemo memo;
    memo.ReplaceSelection("abc\r\nnext");
    TLineRecord* line = memo.TextStore().FirstLine();
    line->Background = 7;
    line->TextColor = 9;
    // Inserting two line ends at 1 splits "abc\r" into "a1\r", "2\r" and "bc\r".
    memo.Replace(1, 1, "1\r\n2\r\n");
    const TTextStore& store = memo.TextStore();
    ASSERT_EQ(Records(store), (Strings{"a1\r", "2\r", "bc\r", "next"}));
    EXPECT_EQ(RecordAt(store, 0)->Background, 7);
    EXPECT_EQ(RecordAt(store, 0)->TextColor, 9);
    // The new records keep the text colour but not the background, and are marked for both repaint
    // and highlighting.
    for (int i : {1, 2}) {
        EXPECT_EQ(RecordAt(store, i)->Background, clNoLineColor);
        EXPECT_EQ(RecordAt(store, i)->TextColor, 9);
        EXPECT_EQ(RecordAt(store, i)->SettledFlags() & (lfRepaint | lfHighlightIncomplete),
                  lfRepaint | lfHighlightIncomplete);
    }
}

// An edit inside one record keeps the line's colours and bookmarks on its first record, its TAB
// flag true to its text, and its length past 2047 characters only where one character was typed
// (the re-wrap cuts that one).
TEST(TextStore, EditsInsideARecordKeepTheLineWordsAndShape)
{
    struct TCase {
        std::string Text;
        int Start, End;
        std::string Insert;
        Strings Records;
    };
    // The last two cases start from a record of 2045 characters. Two inserted characters make 2047
    // and one record; three make 2048, cut into 2047 characters and a continuation holding only
    // the CR.
    const TCase cases[] = {
        {"abcdef\r\nnext", 1, 3, "XYZ", {"aXYZdef\r", "next"}},
        {"abcdef\r\nnext", 1, 3, "", {"adef\r", "next"}},
        {"abcdef\r\nnext", 0, 5, "", {"f\r", "next"}},
        {"ab\tcd\r\nnext", 2, 3, "", {"abcd\r", "next"}},
        {"abcd\r\nnext", 2, 2, "\t\t", {"ab\t\tcd\r", "next"}},
        {"abcd", 2, 4, "", {"ab"}},
        {Repeated(2044, 'a', "\r\nnext"), 1, 1, "xy", {"axy" + Repeated(2043, 'a', "\r"), "next"}},
        {Repeated(2044, 'a', "\r\nnext"), 1, 1, "xyz", {"axyz" + Repeated(2043, 'a'), "\r", "next"}},
    };
    for (const TCase& c : cases) {
        TTestMemo memo;
        memo.ReplaceSelection(c.Text);
        TLineRecord* first = memo.TextStore().FirstLine();
        first->Background = 7;
        first->TextColor = 9;
        // These words are set before the edit and must stay on the first record whatever the case
        // does to it.
        first->Bookmarks = 0x21;
        memo.Replace(c.Start, c.End, c.Insert);
        const TTextStore& store = memo.TextStore();
        // Names each case in a failure by the first 12 characters of its first expected record.
        SCOPED_TRACE(testing::PrintToString(c.Records.front().substr(0, 12)));
        EXPECT_EQ(Records(store), c.Records);
        EXPECT_EQ(store.CheckInvariants(), "");
        const TLineRecord* line = store.FirstLine();
        EXPECT_EQ(line->Background, 7);
        EXPECT_EQ(line->TextColor, 9);
        EXPECT_EQ(line->Bookmarks, 0x21);
        EXPECT_EQ(line->Tokens, nullptr);
        // The TAB flag is set exactly when the edited record holds a TAB: it is cleared when
        // "ab\tcd" loses its TAB and set when two TABs are typed.
        EXPECT_EQ((line->Flags & lfHasTab) != 0, line->Text.find('\t') != std::string::npos);
        // SettledFlags is called through a non-const pointer; the edited record must be marked for
        // highlighting.
        EXPECT_NE(const_cast<TLineRecord*>(line)->SettledFlags() & lfHighlightIncomplete, 0u);
        // The longest line must equal the longest expected record.
        EXPECT_EQ(store.LongestLine(), int(std::max_element(c.Records.begin(), c.Records.end(),
                                                            [](const std::string& A, const std::string& B) {
                                                                return A.size() < B.size();
                                                            })->size()));
    }
}

TEST(TextStore, DeletingTheLastLineLeavesNoEmptyRecord)
{
    TTestMemo memo;
    memo.ReplaceSelection("ab\r\ncd");
    memo.Replace(3, 5, "");
    EXPECT_EQ(Records(memo.TextStore()), (Strings{"ab\r"}));
    EXPECT_EQ(memo.TextStore().CheckInvariants(), "");
    EXPECT_EQ(memo.LineFromChar(3), 0);
}

TEST(TextStore, EditsRestartHighlightingAtTheFirstChangedRecord)
{
    TTestMemo memo;
    memo.VisibleLines = 2;
    memo.ReplaceSelection("1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7");
    TTextStore& store = memo.TextStore();
    // All flags and the highlight start are cleared so the edits below alone set them.
    for (TLineRecord* line = store.FirstLine(); line; line = line->Next)
        line->SettledFlags() = 0;
    store.SetHighlightFrom(nullptr);
    // Counts the records flagged for highlighting and clears every record's settled flags, so each
    // call sees only the last edit.
    const auto flagged = [&store] {
        int count = 0;
        for (TLineRecord* line = store.FirstLine(); line; line = line->Next)
            count += (std::exchange(line->SettledFlags(), 0) & lfHighlightIncomplete) ? 1 : 0;
        return count;
    };
    // A record changed in place moves nothing below it: it alone is flagged.
    memo.Replace(2, 2, "x");
    // Position 2 is the start of record 1, "2\r", which becomes the highlight start and is marked
    // for repaint.
    EXPECT_EQ(store.HighlightFrom(), RecordAt(store, 1));
    EXPECT_EQ(RecordAt(store, 1)->Flags & lfRepaint, lfRepaint);
    EXPECT_EQ(flagged(), 1);
    // New records move the lines below them: the next screenful is flagged with them.
    store.SetHighlightFrom(nullptr);
    memo.Replace(2, 2, "a\r\nb");
    EXPECT_EQ(store.HighlightFrom(), RecordAt(store, 1));
    EXPECT_EQ(flagged(), 4); // the changed record and the next VisibleLines + 1

    // A rebuilt record that was the first to highlight is replaced there by its successor.
    memo.Replace(2, 4, "yz\r\n");
    // The records are now "1\r", "yz\r", "bx2\r" and so on, because replacing "a\r" rebuilt record
    // 1; the highlight start stays at index 1.
    EXPECT_EQ(store.HighlightFrom(), RecordAt(store, 1));
}

TEST(TextStore, LookupsAgreeFromEveryCachedTopLine)
{
    TTestMemo memo;
    std::string text;
    // Fifty lines whose lengths cycle from 0 to 6 before the CR, so every seventh record is a bare
    // CR, on which both probes fall on one position.
    for (int i = 0; i < 50; ++i)
        text += std::string(std::size_t(i % 7), char('a' + i % 26)) + "\r\n";
    memo.ReplaceSelection(text);
    TTextStore& store = memo.TextStore();
    // A top of 500 lies past the last of the 50 records; the lookups must not depend on it, and
    // the cached top record clamps to the last one.
    for (const int top : {0, 25, 49, 500}) {
        memo.SetTopLine(top);
        int start = 0;
        int index = 0;
        for (const TLineRecord* line = store.FirstLine(); line;
             start += line->Length(), line = line->Next, ++index) {
            // Probes the first and the last character of each record.
            for (const int pos : {start, start + line->Length() - 1}) {
                int foundIndex = -1;
                int foundStart = -1;
                EXPECT_EQ(store.LineAt(pos, &foundIndex, &foundStart), line)
                    << "top " << top << " pos " << pos;
                EXPECT_EQ(foundIndex, index);
                EXPECT_EQ(foundStart, start);
            }
            EXPECT_EQ(store.LineByIndex(index), line);
            EXPECT_EQ(memo.LineIndex(index), start);
        }
        // The end of the text and an index past the end both map to the last record, and LineIndex
        // of LineCount gives the text length.
        EXPECT_EQ(store.LineAt(memo.TextLength()), store.LastLine());
        EXPECT_EQ(store.LineByIndex(9999), store.LastLine());
        EXPECT_EQ(memo.LineIndex(store.LineCount()), memo.TextLength());
        EXPECT_EQ(store.TopLineRecord(), RecordAt(store, std::min(top, store.LineCount() - 1)));
    }
}

TEST(TextStore, EditsBeforeTheTopLineDropItsCachedRecord)
{
    TTestMemo memo;
    memo.ReplaceSelection("a\r\nb\r\nc\r\nd");
    TTextStore& store = memo.TextStore();
    memo.SetTopLine(2);
    EXPECT_EQ(store.TopLineRecord(), RecordAt(store, 2));
    // LineIndex(3) is the start of "d", below the top line, so the cached record survives this
    // edit.
    memo.Replace(memo.LineIndex(3), memo.LineIndex(3), "x");
    EXPECT_NE(store.CachedLine(), nullptr); // an edit after the top line keeps it
    // A line inserted above the top shifts every record down, so the cached record is dropped.
    memo.Replace(0, 0, "y\r\n");
    EXPECT_EQ(store.CachedLine(), nullptr);
    EXPECT_EQ(store.TopLineRecord()->Text, "b\r"); // found again from the remembered index
}

TEST(TextStore, LineQueriesOfTheEditor)
{
    TTestMemo memo;
    // An empty memo reports one line of length 0, although its store has no records.
    EXPECT_EQ(memo.LineCount(), 1);
    EXPECT_EQ(memo.LineIndex(0), 0);
    EXPECT_EQ(memo.LineLength(0), 0);
    EXPECT_EQ(memo.GetLine(0, 10), "");

    memo.ReplaceSelection("alpha\r\nbe\r\ngamma");
    memo.SetSelection(8, 8);
    EXPECT_EQ(memo.LineCount(), 3);
    // An argument of -1 stands for the caret's line: LineIndex gives its start, 6, and
    // LineFromChar its index, 1.
    EXPECT_EQ(memo.LineIndex(-1), 6);
    EXPECT_EQ(memo.LineFromChar(-1), 1);
    EXPECT_EQ(memo.LineFromChar(9), 2);
    // LineLength takes a character position and leaves out the CR: 7 lies in "be" and 12 lies in
    // "gamma".
    EXPECT_EQ(memo.LineLength(7), 2);
    EXPECT_EQ(memo.LineLength(12), 5);
    EXPECT_EQ(memo.GetLine(0, 3), "alp");
    EXPECT_EQ(memo.GetLine(1, 100), "be");
    // A line index past the last line gives an empty string.
    EXPECT_EQ(memo.GetLine(3, 100), "");
    // GetText writes each stored CR as CR LF; with SelLineStyle set to lsLF the CRs come back as
    // stored.
    EXPECT_EQ(memo.GetText(), "alpha\r\nbe\r\ngamma");
    memo.TextStore().SelLineStyle = lsLF;
    EXPECT_EQ(memo.GetText(), "alpha\rbe\rgamma");
}
