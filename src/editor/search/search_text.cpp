// The plain-text search.
#include "editor/search/search_text.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// Where the sixteen characters from Data on are C (upper-cased without case: then a..z are
// compared as A..Z), all bits of the byte set.
template <bool Fold>
TBlock Equals(const char* Data, std::uint8_t C)
{
    TBlock block;
    std::memcpy(&block, Data, sizeof block);
    if constexpr (Fold) {
        const std::uint8_t lower = C >= 'A' && C <= 'Z' ? std::uint8_t(C - 'A' + 'a') : C;
        return TBlock(block == C) | TBlock(block == lower);
    }
    return TBlock(block == C);
}

// One bit for each of the sixteen alignments from Data on whose first and last characters are
// the pattern's, the lowest address in the lowest bit.
template <bool Fold>
unsigned PassingAlignments(const char* Data, std::uint8_t First, std::uint8_t Last, int Length)
{
    const TBlock hits = Equals<Fold>(Data, First) & Equals<Fold>(Data + Length - 1, Last);
#if defined(__SSE2__)
    return unsigned(_mm_movemask_epi8(__m128i(hits)));
#else
    unsigned bits = 0;
    for (int i = 0; i < int(sizeof(TBlock)); ++i)
        bits |= unsigned(hits[i] & 1) << i;
    return bits;
#endif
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
        for (unsigned bits = PassingAlignments<Fold>(Data + at, first, last, Length); bits; bits &= bits - 1) {
            const int candidate = at + std::countr_zero(bits);
            if (MatchesWithin<Fold>(Data + candidate, Pattern, Length))
                return candidate;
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

// Each alignment from Start on that holds the pattern and ends by Limit goes to Found, which
// gives back where the scan goes on (the first position a further match may begin at), or -1 to
// stop there.
template <bool Fold, typename TFound>
void ScanForward(TTextCursor& Text, const std::string& Pattern, const std::array<std::uint8_t, 256>& Table,
                 int Start, int Limit, TFound&& Found)
{
    const auto* pattern = reinterpret_cast<const std::uint8_t*>(Pattern.data());
    const int length = int(Pattern.size());
    const int stop = std::min(Text.Length() - 1, Limit);
    // pos stands under pattern[j - 1]; the alignment's last character is at pos + length - j.
    int pos = Start + length - 1;
    int j = length;
    while (pos <= stop) {
        int match = -1;
        const TTextPiece& piece = Text.Piece(pos);
        if (j == length && pos - (length - 1) >= piece.Start) {
            // Every alignment that begins at pos - (length - 1) or later and ends in the piece.
            const int pieceStop = std::min(piece.Start + piece.Length - 1, stop);
            const int first = pos - (length - 1);
            const int found =
                FindInPiece<Fold>(piece.Data + (first - piece.Start), pieceStop - pos + 1, pattern, length);
            if (found < 0) {
                pos = pieceStop + 1;
                continue;
            }
            match = first + found;
        } else {
            const std::uint8_t c = Folded<Fold>(Text.At(pos));
            if (c != pattern[j - 1]) {
                pos += std::max(int(Table[c]), length - j + 1);
                j = length;
                continue;
            }
            if (--j != 0) {
                --pos;
                continue;
            }
            match = pos;
        }
        const int next = Found(match);
        if (next < 0)
            return;
        pos = next + length - 1;
        j = length;
    }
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

// Whether no word character touches the match at P (the character after it is looked at
// whenever there is one, also the text's last).
bool StandsAsWord(TTextCursor& Text, int P, int Length, const TCharSet& Word)
{
    return !(P > 0 && Word[std::uint8_t(Text.At(P - 1))]) &&
           !(P + Length < Text.Length() && Word[std::uint8_t(Text.At(P + Length))]);
}

// The forward scan with the case rule of the request.
template <typename TFound>
void ScanWithCaseRule(TTextCursor& Text, const TSearchTables& Tables, const TSearchRequest& Request,
                      int Start, TFound&& Found)
{
    if (Request.CaseSensitive)
        ScanForward<false>(Text, Tables.Pattern(), Tables.Forward, Start, Request.Limit, Found);
    else
        ScanForward<true>(Text, Tables.UpperPattern(), Tables.ForwardNoCase, Start, Request.Limit, Found);
}

// The forward scan of a request, a rejected whole-word match looked past by one character (a
// match that overlaps it may stand): Accept gets each match that stands and gives back where the
// scan goes on, or -1 to stop.
template <typename TAccept>
void ScanRequest(TTextCursor& Text, const TSearchTables& Tables, const TSearchRequest& Request, int Start,
                 TAccept&& Accept)
{
    const int length = int(Request.Pattern.size());
    if (!Request.WholeWords) {
        ScanWithCaseRule(Text, Tables, Request, Start, Accept);
        return;
    }
    const TCharSet& word = *Request.WordChars;
    ScanWithCaseRule(Text, Tables, Request, Start,
                     [&](int P) { return StandsAsWord(Text, P, length, word) ? Accept(P) : P + 1; });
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
    if (!Request.Backward) {
        int found = textLength;
        ScanRequest(Text, Tables, Request, start, [&found](int P) {
            found = P;
            return -1;
        });
        return found;
    }
    for (;;) {
        const int p = Request.CaseSensitive
                          ? ScanBackward<false>(Text, Tables.Pattern(), Tables.Backward, start)
                          : ScanBackward<true>(Text, Tables.UpperPattern(), Tables.BackwardNoCase, start);
        if (p < 0)
            return textLength;
        if (!Request.WholeWords || StandsAsWord(Text, p, length, *Request.WordChars))
            return p;
        // A rejected match may overlap one that stands: look again one character on.
        start = p + length - 1;
    }
}

void ForEachTextMatch(TTextCursor& Text, TSearchTables& Tables, const TSearchRequest& Request,
                      const std::function<void(int Pos)>& Found)
{
    const int length = int(Request.Pattern.size());
    if (length == 0 || length > Text.Length())
        return;
    Tables.Prepare(Request.Pattern);
    ScanRequest(Text, Tables, Request, std::clamp(Request.Start, 0, Text.Length()), [&](int P) {
        Found(P);
        return P + length;
    });
}
