// TPrefixSums: running totals of lines and characters over a row of blocks (a Fenwick tree of
// pairs), so that changing one block's counts, the totals before a block and the block a running
// total of lines or of characters falls into each take logarithmic time, and finding a block
// gives the totals before it on the same walk.
#pragma once

#include <vector>

// The lines and the characters of a block, or of a run of blocks.
struct TLineCounts {
    int Lines = 0;
    int Chars = 0;

    TLineCounts& operator+=(TLineCounts Other)
    {
        Lines += Other.Lines;
        Chars += Other.Chars;
        return *this;
    }
    TLineCounts& operator-=(TLineCounts Other)
    {
        Lines -= Other.Lines;
        Chars -= Other.Chars;
        return *this;
    }
    friend TLineCounts operator+(TLineCounts A, TLineCounts B) { return A += B; }
    friend TLineCounts operator-(TLineCounts A, TLineCounts B) { return A -= B; }
    friend bool operator==(TLineCounts A, TLineCounts B) = default;
};

class TPrefixSums {
public:
    // Keeps the first From counts and puts Counts after them in place of the rest; the work
    // grows with the counts replaced, not with those kept. From is at most Size().
    void Replace(int From, const std::vector<TLineCounts>& Counts);
    void Add(int Index, TLineCounts Delta);
    // The sums of the counts before Index.
    TLineCounts Before(int Index) const;
    // The entry that holds running total Target of lines (ByLines) or of characters: the last
    // one whose Before is at most Target (0 for an empty row). Totals receives its Before.
    int Find(int Target, bool ByLines, TLineCounts& Totals) const;
    int Size() const { return int(tree_.size()) - 1; }

private:
    std::vector<TLineCounts> tree_{{}}; // 1-based
    std::vector<TLineCounts> running_;  // Replace's running totals, kept to save allocating them each time
};
