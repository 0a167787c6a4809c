// The plain-text search.
#include "editor/search/search_text.h"

#include <algorithm>
#include <bit>
#include <cstring>

bool TSearchTables::Prepare(std::string_view Pattern)
{
    if (built_ && Pattern == pattern_)
        return false;
    pattern_.assign(Pattern);
    upperPattern_.resize(pattern_.size());
    std::transform(pattern_.begin(), pattern_.end(), upperPattern_.begin(), UpperAZ);
    const int length = int(pattern_.size());
    const auto fill = std::uint8_t(length);
    for (auto* table : {&Forward, &Backward, &ForwardNoCase, &BackwardNoCase})
        table->fill(fill);
    // Forward: the last occurrence wins; backward: the first.
    for (int i = 1; i <= length; ++i) {
        Forward[std::uint8_t(pattern_[std::size_t(i - 1)])] = std::uint8_t(length - i);
        ForwardNoCase[std::uint8_t(upperPattern_[std::size_t(i - 1)])] = std::uint8_t(length - i);
    }
    for (int i = length; i >= 1; --i) {
        Backward[std::uint8_t(pattern_[std::size_t(i - 1)])] = std::uint8_t(i - 1);
        BackwardNoCase[std::uint8_t(upperPattern_[std::size_t(i - 1)])] = std::uint8_t(i - 1);
    }
    built_ = true;
    return true;
}

namespace {

// The character as the search compares it: as it is, or with a..z made A..Z.
template <bool Fold>
std::uint8_t Folded(char C)
{
    const auto c = std::uint8_t(C);
    return Fold && std::uint8_t(c - 'a') < 26 ? std::uint8_t(c - 'a' + 'A') : c;
}

// Sixteen characters side by side, for the forward scan's vector compares.
using TBlock = std::uint8_t __attribute__((vector_size(16)));

template <bool Fold>
TBlock FoldedBlock(const char* Data)
{
    TBlock block;
    std::memcpy(&block, Data, sizeof block);
    if constexpr (Fold)
        block -= TBlock((block - std::uint8_t('a')) < 26) & std::uint8_t('a' - 'A');
    return block;
}

// Whether the alignment at Data holds the pattern; its first and last characters are known to.
template <bool Fold>
bool MatchesWithin(const char* Data, const std::uint8_t* Pattern, int Length)
{
    for (int k = 1; k < Length - 1; ++k) {
        if (Folded<Fold>(Data[k]) != Pattern[k])
            return false;
    }
    return true;
}

// The first of Count alignments from Data on that holds the pattern (all of them lie inside one
// piece); -1 when none does. Sixteen alignments at a time are sifted by their first and last
// characters, and only those that pass are compared in full.
template <bool Fold>
int FindInPiece(const char* Data, int Count, const std::uint8_t* Pattern, int Length)
{
    const std::uint8_t first = Pattern[0];
    const std::uint8_t last = Pattern[Length - 1];
    int at = 0;
    for (; at + int(sizeof(TBlock)) <= Count; at += int(sizeof(TBlock))) {
        const TBlock hits = TBlock(FoldedBlock<Fold>(Data + at) == first) &
                            TBlock(FoldedBlock<Fold>(Data + at + Length - 1) == last);
        std::uint64_t halves[2];
        std::memcpy(halves, &hits, sizeof halves);
        for (int half = 0; half < 2; ++half) {
            // One bit per passing alignment, the lowest address first.
            std::uint64_t bits = halves[half] & 0x8080808080808080u;
            while (bits) {
                int byte = 0;
                if constexpr (std::endian::native == std::endian::little) {
                    byte = std::countr_zero(bits) / 8;
                    bits &= bits - 1;
                } else {
                    byte = std::countl_zero(bits) / 8;
                    bits &= ~(std::uint64_t(0x80) << (56 - 8 * byte));
                }
                const int candidate = at + half * 8 + byte;
                if (MatchesWithin<Fold>(Data + candidate, Pattern, Length))
                    return candidate;
            }
        }
    }
    for (; at < Count; ++at) {
        if (Folded<Fold>(Data[at]) == first && Folded<Fold>(Data[at + Length - 1]) == last &&
            MatchesWithin<Fold>(Data + at, Pattern, Length))
            return at;
    }
    return -1;
}

// While the whole alignment lies in the piece at hand, the scans read the piece's bytes directly:
// forward through FindInPiece, backward stepping as the skip table says. An alignment across two
// pieces (a pattern that spans records) goes through the cursor, one character at a time with the
// skip table's steps.

// The first match from Start on that ends by Limit; -1 when there is none.
template <bool Fold>
int ScanForward(TTextCursor& Text, const std::string& Pattern, const std::array<std::uint8_t, 256>& Table, int Start,
                int Limit)
{
    const auto* pattern = reinterpret_cast<const std::uint8_t*>(Pattern.data());
    const int length = int(Pattern.size());
    const int stop = std::min(Text.Length() - 1, Limit);
    // pos stands under pattern[j - 1]; the alignment's last character is at pos + length - j.
    int pos = Start + length - 1;
    int j = length;
    while (pos <= stop) {
        const TTextPiece& piece = Text.Piece(pos);
        if (j == length && pos - (length - 1) >= piece.Start) {
            // Every alignment that begins at pos - (length - 1) or later and ends in the piece.
            const int pieceStop = std::min(piece.Start + piece.Length - 1, stop);
            const int first = pos - (length - 1);
            const int found =
                FindInPiece<Fold>(piece.Data + (first - piece.Start), pieceStop - pos + 1, pattern, length);
            if (found >= 0)
                return first + found;
            pos = pieceStop + 1;
            continue;
        }
        const std::uint8_t c = Folded<Fold>(Text.At(pos));
        if (c == pattern[j - 1]) {
            if (--j == 0)
                return pos;
            --pos;
        } else {
            pos += std::max(int(Table[c]), length - j + 1);
            j = length;
        }
    }
    return -1;
}

// The last match that ends before Start; -1 when there is none.
template <bool Fold>
int ScanBackward(TTextCursor& Text, const std::string& Pattern, const std::array<std::uint8_t, 256>& Table,
                 int Start)
{
    const auto* pattern = reinterpret_cast<const std::uint8_t*>(Pattern.data());
    const int length = int(Pattern.size());
    const int textLength = Text.Length();
    if (Start < length)
        return -1;
    // pos stands under pattern[k], k = length - j; the alignment begins at pos - k.
    int pos = Start - length;
    int j = length;
    while (pos < textLength) {
        const TTextPiece& piece = Text.Piece(pos);
        if (j == length && pos + length <= piece.Start + piece.Length) {
            const char* data = piece.Data;
            const int base = piece.Start;
            while (pos >= piece.Start && pos + length <= piece.Start + piece.Length) {
                // Only the pattern's first character has no shift (patterns longer than 255
                // characters may have others): then the alignment is compared from its start.
                const int shift = Table[Folded<Fold>(data[pos - base])];
                if (shift != 0) {
                    pos -= shift;
                    if (pos < 0)
                        return -1;
                    continue;
                }
                int k = 0;
                while (k < length && Folded<Fold>(data[pos - base + k]) == pattern[k])
                    ++k;
                if (k == length)
                    return pos;
                // Mismatch under pattern[k]: back from there.
                pos += k;
                pos -= std::max(int(Table[Folded<Fold>(data[pos - base])]), k + 1);
                if (pos < 0)
                    return -1;
            }
            continue;
        }
        const std::uint8_t c = Folded<Fold>(Text.At(pos));
        const int k = length - j;
        if (c == pattern[k]) {
            ++pos;
            if (--j == 0)
                return pos - length;
        } else {
            pos -= std::max(int(Table[c]), k + 1);
            if (pos < 0)
                return -1;
            j = length;
        }
    }
    return -1;
}

// One scan without the whole-word check; -1 when nothing matches.
int Scan(TTextCursor& Text, const TSearchTables& Tables, bool CaseSensitive, bool Backward, int Start, int Limit)
{
    if (CaseSensitive) {
        return Backward ? ScanBackward<false>(Text, Tables.Pattern(), Tables.Backward, Start)
                        : ScanForward<false>(Text, Tables.Pattern(), Tables.Forward, Start, Limit);
    }
    return Backward ? ScanBackward<true>(Text, Tables.UpperPattern(), Tables.BackwardNoCase, Start)
                    : ScanForward<true>(Text, Tables.UpperPattern(), Tables.ForwardNoCase, Start, Limit);
}

} // namespace

int SearchText(TTextCursor& Text, TSearchTables& Tables, const TSearchRequest& Request)
{
    const int textLength = Text.Length();
    const int length = int(Request.Pattern.size());
    if (length == 0 || length > textLength)
        return textLength;
    Tables.Prepare(Request.Pattern);
    int start = std::clamp(Request.Start, 0, textLength);
    for (;;) {
        const int p = Scan(Text, Tables, Request.CaseSensitive, Request.Backward, start, Request.Limit);
        if (p < 0)
            return textLength;
        if (!Request.WholeWords)
            return p;
        // Rejected when a word character touches either end; the character after a match is
        // looked at whenever there is one, also the text's last.
        const TCharSet& word = *Request.WordChars;
        const bool before = p > 0 && word[std::uint8_t(Text.At(p - 1))];
        const bool after = p + length < textLength && word[std::uint8_t(Text.At(p + length))];
        if (!before && !after)
            return p;
        // A rejected match may overlap one that stands: look again one character on.
        start = Request.Backward ? p + length - 1 : p + 1;
    }
}
