// The Fenwick tree of TPrefixSums.
#include "editor/document/prefix_sums.h"

#include <algorithm>

// Entry i of the tree holds the counts from i - lowbit(i) to i - 1, the difference of two running
// totals: those from From on come from the new counts, those before From from the entries kept.
void TPrefixSums::Replace(int From, const std::vector<TLineCounts>& Counts)
{
    running_.assign(1, Before(From));
    for (const TLineCounts count : Counts)
        running_.push_back(running_.back() + count);
    const int size = From + int(Counts.size());
    tree_.resize(std::size_t(size) + 1);
    for (int i = From + 1; i <= size; ++i) {
        const int low = i - (i & -i);
        tree_[std::size_t(i)] =
            running_[std::size_t(i - From)] - (low >= From ? running_[std::size_t(low - From)] : Before(low));
    }
}

void TPrefixSums::Add(int Index, TLineCounts Delta)
{
    for (int i = Index + 1; i <= Size(); i += i & -i)
        tree_[std::size_t(i)] += Delta;
}

TLineCounts TPrefixSums::Before(int Index) const
{
    TLineCounts sum;
    for (int i = Index; i > 0; i -= i & -i)
        sum += tree_[std::size_t(i)];
    return sum;
}

// Down from the largest power of two: each entry taken adds the counts it holds to the totals
// before the entry being found.
int TPrefixSums::Find(int Target, bool ByLines, TLineCounts& Totals) const
{
    Totals = {};
    int at = 0;
    int step = 1;
    while (step * 2 <= Size())
        step *= 2;
    for (; step > 0; step /= 2) {
        if (at + step > Size())
            continue;
        const TLineCounts& entry = tree_[std::size_t(at + step)];
        if ((ByLines ? entry.Lines : entry.Chars) <= Target) {
            at += step;
            Target -= ByLines ? entry.Lines : entry.Chars;
            Totals += entry;
        }
    }
    // Past the last entry (a total beyond the row's): the last entry, with the totals before it.
    if (at > 0 && at == Size()) {
        --at;
        Totals = Before(at);
    }
    return at;
}
