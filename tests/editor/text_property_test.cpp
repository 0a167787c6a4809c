// Random edits against a plain string model: after every edit the store's text, structure, line
// lookups (with the cached top line at the start, middle and end) and character stream agree with
// the model; then every edit is undone back to the start and redone to the end again.
// HFTP_EDITOR_SEEDS sets the number of seeds (default 40).
#include "editor/document/ed_stream.h"
#include "memo_fixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>

namespace {

// Reads the seed count from HFTP_EDITOR_SEEDS; an unset, non-numeric, zero or negative value gives
// the default, so "0" or "x" run 40 seeds and "7" runs seven.
int SeedCount()
{
    const char* value = std::getenv("HFTP_EDITOR_SEEDS");
    return value && std::atoi(value) > 0 ? std::atoi(value) : 40;
}

// The store's form of one block, written out rule by rule.
std::string NormalisedBlock(std::string_view Block)
{
    std::string out;
    // Walks byte by byte: each CR LF or LF CR pair becomes one CR, and a lone CR or LF becomes a
    // CR too. A pair is only seen inside Block, so a CR that ends Block stays alone. Example:
    // "a\n\r\r\nb" gives "a\r\rb".
    for (std::size_t i = 0; i < Block.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(Block[i]);
        const bool pair = i + 1 < Block.size() &&
                          ((c == '\r' && Block[i + 1] == '\n') || (c == '\n' && Block[i + 1] == '\r'));
        if (c == '\r' || c == '\n') {
            out += '\r';
            // Skips the second byte of a pair: in "\r\n\r" the pair at 0 skips index 1, and the CR
            // at 2 is a lone one, giving "\r\r".
            i += pair ? 1 : 0;
        } else {
            out += char(c);
        }
    }
    return out;
}

// What the store holds after inserting Raw: the text normalised in 8192-byte blocks, a block
// never ending in the CR of a CR LF pair.
std::string Normalised(std::string_view Raw)
{
    std::string out;
    while (!Raw.empty()) {
        // Raw is normalised in blocks of at most 8192 bytes, so two bytes of a pair are merged
        // only when both fall in the same block.
        std::size_t n = std::min<std::size_t>(Raw.size(), 8192);
        // A full block whose last byte is CR is shortened by one, which moves that CR into the
        // next block with what follows it. For example, 8191 'a' then CR LF gives a block of 8191
        // and a block with the rest, and the pair is stored as one CR.
        if (n == 8192 && Raw[8191] == '\r')
            n = 8191;
        out += NormalisedBlock(Raw.substr(0, n));
        Raw.remove_prefix(n);
    }
    return out;
}

// Every random choice in one seed's run comes from this generator, so a seed replays the same
// edits, texts and probe positions.
class TEditScript {
public:
    explicit TEditScript(unsigned Seed) : random_(Seed) {}

    int Below(int Limit)
    {
        // Uniform in [0, Limit - 1]; a Limit of zero or less returns 0 without drawing from the
        // generator.
        return Limit <= 0 ? 0 : std::uniform_int_distribution<int>(0, Limit - 1)(random_);
    }
    // True about once in N calls.
    bool OneIn(int N) { return Below(N) == 0; }

    std::string Text()
    {
        static const std::string pieces[] = {
            "a", "b", "xyz", " ", "\t", "\r", "\n", "\r\n", "\n\r", std::string(1, '\0'), "\x07", "\xe9"};
        std::string text;
        // One text in 25 is a single run of 2100 to 5099 copies of one letter from k to o, which
        // is long enough to need continuation records.
        if (OneIn(25)) {
            // A line long enough to be cut into continuation records.
            text.assign(std::size_t(2100 + Below(3000)), char('k' + Below(5)));
        } else if (OneIn(60)) {
            // More than one insertion block.
            while (text.size() < 9000) {
                // Builds at least 9000 bytes from CR LF pairs and runs of 1 to 90 'q', so the text
                // spans two 8192-byte insertion blocks and can put a CR at the block edge.
                if (OneIn(3))
                    text.append("\r\n");
                else
                    text.append(std::size_t(1 + Below(90)), 'q');
            }
        } else {
            // One time in four count is 0 and the edit only deletes; otherwise the text is 1 to 12
            // pieces, mixing every line-end form with TAB, NUL, BEL and a high byte.
            const int count = Below(4) == 0 ? 0 : 1 + Below(12);
            for (int i = 0; i < count; ++i)
                text += pieces[Below(int(std::size(pieces)))];
        }
        return text;
    }

private:
    std::mt19937 random_;
};

// The start of each record, read from the chain itself.
std::vector<int> RecordStarts(const TTextStore& Store)
{
    // One entry per record, continuation records included, each the sum of the lengths before it;
    // an empty store gives an empty vector.
    std::vector<int> starts;
    int start = 0;
    for (const TLineRecord* line = Store.FirstLine(); line; line = line->Next) {
        starts.push_back(start);
        start += line->Length();
    }
    return starts;
}

void CheckLookups(TTestMemo& Memo, const std::string& Model, TEditScript& Script)
{
    TTextStore& store = Memo.TextStore();
    const std::vector<int> starts = RecordStarts(store);
    const int length = int(Model.size());
    // Without continuation records every record is one line: line indexes count line ends.
    bool plainLines = true;
    // Any continuation record makes one line span several records, so the CR-count check at the
    // end of the probe loop is skipped.
    for (const TLineRecord* line = store.FirstLine(); line; line = line->Next)
        plainLines = plainLines && !line->IsContinuation();
    // The top line is put back at the end, so the probes leave the cached top line where the edit
    // loop set it.
    const int savedTop = Memo.TopLine();
    // Probes with the top line on the first, middle and last record; with no records these are 0,
    // 0 and -1.
    for (const int top : {0, int(starts.size()) / 2, int(starts.size()) - 1}) {
        Memo.SetTopLine(top);
        for (int probe = 0; probe < 12; ++probe) {
            // The first probe is position 0, the second is the end of the text, and the rest are
            // random in [0, length].
            const int pos = probe == 0 ? 0 : probe == 1 ? length : Script.Below(length + 1);
            int index = -1;
            int start = -1;
            const TLineRecord* line = store.LineAt(pos, &index, &start);
            if (starts.empty()) {
                EXPECT_EQ(line, nullptr);
                continue;
            }
            // Index of the last record starting at or before pos. Starts {0, 4, 6} with pos 5 put
            // upper_bound at 6, index 2, so minus one gives record 1; a pos equal to the length
            // gives the last record.
            const int expected =
                int(std::upper_bound(starts.begin(), starts.end(), pos) - starts.begin()) - 1;
            // An assertion, so a wrong index ends this check before it is used to read starts.
            ASSERT_EQ(index, std::min(expected, int(starts.size()) - 1)) << "pos " << pos << " top " << top;
            EXPECT_EQ(start, starts[std::size_t(index)]);
            EXPECT_EQ(line, RecordAt(store, index));
            EXPECT_EQ(Memo.LineFromChar(pos), index);
            EXPECT_EQ(Memo.LineIndex(index), start);
            if (plainLines && pos < length) {
                // Only below the end: a text ending "ab\r" has one record, so at position 3 the
                // lookup gives record 0 while one CR lies before it.
                EXPECT_EQ(index, int(std::count(Model.begin(), Model.begin() + pos, '\r')));
            }
        }
    }
    Memo.SetTopLine(savedTop);
}

void CheckStream(TTestMemo& Memo, const std::string& Model, TEditScript& Script, bool Walk)
{
    TEdStream stream(&Memo);
    const int length = int(Model.size());
    // The stream is set to start at the first record, and seeking zero from the end must give the
    // text length.
    stream.SetRange(Memo.TextStore().FirstLine(), 0, 0);
    EXPECT_EQ(stream.Seek(0, soEnd), length);
    EXPECT_EQ(stream.Size(), length);
    // A full walk takes one call per character; the edit loop asks for it on every tenth edit and
    // for the start and end states.
    if (Walk) {
        std::string read;
        stream.SetPosition(0);
        while (!stream.EndOfText()) {
            read += stream.CurrentChar();
            stream.Next();
        }
        EXPECT_EQ(read, Model);
        EXPECT_EQ(stream.GetPosition(), length);
        std::string back;
        // Calling Back and then CurrentChar yields the characters last to first, and the reverse
        // puts them back in order.
        while (stream.GetPosition() > 0) {
            stream.Back();
            back += stream.CurrentChar();
        }
        std::reverse(back.begin(), back.end());
        EXPECT_EQ(back, Model);
    }
    // Skipped on an empty text, where no position can be read.
    for (int probe = 0; probe < 4 && length > 0; ++probe) {
        const int pos = Script.Below(length);
        stream.SetPosition(pos);
        ASSERT_EQ(stream.CurrentChar(), Model[std::size_t(pos)]) << "pos " << pos;
        std::string rest(std::size_t(length - pos), '\0');
        // Asks for five bytes more than remain; the read must stop at the end and return only the
        // remaining count.
        EXPECT_EQ(stream.Read(rest.data(), std::int64_t(rest.size()) + 5), length - pos);
        EXPECT_EQ(rest, Model.substr(std::size_t(pos)));
        // Seeking length - pos from the end must land back on pos and on the same character.
        EXPECT_EQ(stream.Seek(length - pos, soEnd), pos);
        EXPECT_EQ(stream.CurrentChar(), Model[std::size_t(pos)]);
    }
}

void CheckState(TTestMemo& Memo, const std::string& Model, TEditScript& Script, bool Walk)
{
    // Text and invariants are asserted first, so the lookup and stream checks only run on a store
    // that matches the model.
    ASSERT_EQ(StoreText(Memo.TextStore()), Model);
    ASSERT_EQ(Memo.TextStore().CheckInvariants(), "");
    CheckLookups(Memo, Model, Script);
    CheckStream(Memo, Model, Script, Walk);
}

} // namespace

TEST(TextStoreProperty, RandomEditsMatchAPlainStringAndUndoRedoRoundTrips)
{
    const int seeds = SeedCount();
    for (int seed = 1; seed <= seeds; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        TEditScript script{unsigned(seed)};
        TTestMemo memo;
        std::string model;
        // history[k] is the text after k edits, and history[0] is the empty start.
        std::vector<std::string> history{model};
        std::vector<std::pair<int, int>> selectionsBefore;
        std::vector<std::pair<int, int>> selectionsAfter;
        // Between 60 and 139 edits per seed.
        const int edits = 60 + script.Below(80);
        for (int edit = 0; edit < edits; ++edit) {
            // A quarter of the edits first move the top line to a random record, so edits fall
            // before, on and after the cached top record. On an empty memo LineCount is 1, so the
            // top stays at 0.
            if (script.OneIn(4))
                memo.SetTopLine(script.Below(memo.LineCount()));
            const int length = int(model.size());
            int a = script.Below(length + 1);
            // One edit in three has an empty range and only inserts. Otherwise b may lie before a,
            // giving a reversed range that the memo orders and that undo restores as given.
            int b = script.OneIn(3) ? a : script.Below(length + 1);
            // Past 12000 characters the edit deletes up to 3000 characters from a and inserts
            // nothing, which keeps the text size bounded.
            if (length > 12000)
                b = std::min(length, a + 3000);
            const std::string text = length > 12000 ? std::string() : script.Text();
            // Undoing edit k must restore the selection as it was passed, reversed or not.
            selectionsBefore.emplace_back(a, b);
            memo.Replace(a, b, text);
            const auto [start, end] = OrderRange(a, b);
            const std::string inserted = Normalised(text);
            // The model applies the normalised insert over the ordered range, as the store does.
            model.replace(std::size_t(start), std::size_t(end - start), inserted);
            history.push_back(model);
            // After an edit, and after redoing it, the caret sits just past the inserted text:
            // inserting "\r\n" at 4 leaves it at 5.
            selectionsAfter.emplace_back(start + int(inserted.size()), start + int(inserted.size()));
            ASSERT_EQ(memo.SelEnd(), start + int(inserted.size()));
            // ASSERT_NO_FATAL_FAILURE ends this seed as soon as an assertion inside a helper
            // fails.
            ASSERT_NO_FATAL_FAILURE(CheckState(memo, model, script, edit % 10 == 0));
        }
        ASSERT_TRUE(memo.Modified());

        // Every replacement is one block: one undo each, back to the empty start.
        for (int step = edits - 1; step >= 0; --step) {
            // Undoing edit number step must bring back history[step], the text before that edit,
            // along with the selection that was given to it.
            ASSERT_TRUE(memo.CanUndo());
            memo.Undo();
            ASSERT_EQ(StoreText(memo.TextStore()), history[std::size_t(step)]) << "undo to " << step;
            ASSERT_EQ(std::pair(memo.SelStart(), memo.SelEnd()), selectionsBefore[std::size_t(step)]);
            ASSERT_EQ(memo.TextStore().CheckInvariants(), "");
        }
        EXPECT_FALSE(memo.CanUndo());
        EXPECT_FALSE(memo.Modified());
        // The empty start is checked in full, including the character walk.
        ASSERT_NO_FATAL_FAILURE(CheckState(memo, history.front(), script, true));

        // Redo number step rebuilds history[step] and the caret placed by the edit with index step
        // - 1.
        for (int step = 1; step <= edits; ++step) {
            ASSERT_TRUE(memo.CanRedo());
            memo.Redo();
            ASSERT_EQ(StoreText(memo.TextStore()), history[std::size_t(step)]) << "redo to " << step;
            ASSERT_EQ(std::pair(memo.SelStart(), memo.SelEnd()), selectionsAfter[std::size_t(step - 1)]);
            ASSERT_EQ(memo.TextStore().CheckInvariants(), "");
        }
        EXPECT_FALSE(memo.CanRedo());
        ASSERT_NO_FATAL_FAILURE(CheckState(memo, model, script, true));
    }
}
