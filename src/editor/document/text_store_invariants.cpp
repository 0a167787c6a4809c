// The text store's self-check: its chain of records against the invariants and counters it keeps.
#include "editor/document/text_store.h"

#include <algorithm>

// Walks the chain once from first_, stopping at the first record that breaks a rule, then compares
// the tallies with the stored counters and finally checks the line index; the empty string means
// every check passed.
std::string TTextStore::CheckInvariants() const
{
    int count = 0;
    int length = 0;
    int longest = 0;
    const TLineRecord* prev = nullptr;
    // prev trails line, so after the loop it holds the last record reached (null for an empty
    // chain), which the last_ check relies on.
    for (const TLineRecord* line = first_; line; prev = line, line = line->Next) {
        if (line->Prev != prev)
            return "broken back link at record " + std::to_string(count);
        if (line->Text.empty())
            return "empty record " + std::to_string(count);
        // A CR may sit only at the last place: "ab\r" passes (CR at 2, size 3), "a\rb" fails (CR
        // at 1, size 3).
        const std::size_t cr = line->Text.find('\r');
        if (cr != std::string::npos && cr + 1 != line->Text.size())
            return "CR inside record " + std::to_string(count);
        if (line->Text.find('\n') != std::string::npos)
            return "LF in record " + std::to_string(count);
        // A record must carry the continuation bit exactly when the record before it does not end
        // a line; the first record never does.
        const bool continues = prev && !prev->EndsLine();
        if (line->IsContinuation() != continues)
            return "continuation bit wrong at record " + std::to_string(count);
        if (((line->Flags & lfHasTab) != 0) != (line->Text.find('\t') != std::string::npos))
            return "TAB flag wrong at record " + std::to_string(count);
        ++count;
        length += line->Length();
        longest = std::max(longest, line->Length());
    }
    if (last_ != prev)
        return "last line wrong";
    if (lineCount_ != count)
        return "line count " + std::to_string(lineCount_) + " for " + std::to_string(count) + " records";
    if (textLength_ != length)
        return "text length " + std::to_string(textLength_) + " for " + std::to_string(length);
    // Skipped for an empty chain, where the tally is 0 but a new store holds 1.
    if (count > 0 && longestLine_ != longest)
        return "longest line " + std::to_string(longestLine_) + " for " + std::to_string(longest);
    return CheckLineIndex();
}

// Every record in exactly the block that lists it, with its length, and the blocks in chain order.
// The blocks before staleFrom_ are numbered by their places and their running totals are right;
// the others carry numbers of at least staleFrom_.
std::string TTextStore::CheckLineIndex() const
{
    // staleFrom_ counts blocks already totalled, so it may exceed neither the blocks nor the
    // entries of the running totals.
    if (staleFrom_ > sums_.Size() || staleFrom_ > int(blocks_.size()))
        return "line index counted up to block " + std::to_string(staleFrom_) + " of " +
               std::to_string(blocks_.size());
    const TLineRecord* line = first_;
    for (std::size_t b = 0; b < blocks_.size(); ++b) {
        const TLineBlock& block = *blocks_[b];
        const std::string name = "line index block " + std::to_string(b);
        // A block is never empty and stays below its Capacity.
        if (block.Count <= 0 || block.Count >= TLineBlock::Capacity)
            return name + " holds " + std::to_string(block.Count) + " records";
        // Owed holds one bit per record place, so bits from place Count up must be clear; the test
        // runs only for fewer than 64 records.
        if (block.Count < 64 && (block.Owed >> block.Count) != 0)
            return name + " owes flags to records it does not hold";
        int chars = 0;
        for (int at = 0; at < block.Count; ++at) {
            // line advances along the chain as the blocks are read, so each entry must be the next
            // record and must point back at this block.
            if (block.Records[std::size_t(at)] != line || line->Block != &block)
                return name + " does not hold its records in chain order";
            const int length = block.Lengths[std::size_t(at)];
            if (length != line->Length())
                return name + " has length " + std::to_string(length) + " for a record of " +
                       std::to_string(line->Length());
            chars += line->Length();
            line = line->Next;
        }
        if (chars != block.Chars)
            return name + " counts " + std::to_string(block.Chars) + " characters for " +
                   std::to_string(chars);
        const bool counted = int(b) < staleFrom_;
        // Blocks already counted carry their own place as Slot; the rest carry a number of at
        // least staleFrom_.
        if (counted ? block.Slot != int(b) : block.Slot < staleFrom_)
            return name + " numbered " + std::to_string(block.Slot);
        // Two neighbouring running totals differ by one block's own counts: Before(3) minus
        // Before(2) is block 2's lines and characters.
        if (counted && sums_.Before(int(b) + 1) - sums_.Before(int(b)) != TLineCounts{block.Count, chars})
            return "line index totals wrong at block " + std::to_string(b);
    }
    // A record left over after the last block is in the chain but in no block.
    return line ? "records outside the line index" : std::string();
}
