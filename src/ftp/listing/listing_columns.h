// TBasicListingColumns: walks the columns of a remote listing line, held as text or as bytes.
#pragma once

#include <QByteArrayView>
#include <QChar>
#include <QStringView>
#include <bit>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// The code of a character of a line: its UTF-16 unit, or its byte (0 to 255).
constexpr char16_t ListingUnit(QChar C)
{
    return C.unicode();
}
constexpr char16_t ListingUnit(char C)
{
    return char16_t(static_cast<unsigned char>(C));
}

// True for the lines the parsers read: a file ("-"), folder ("d") or link ("l") line.
template <class View> bool IsUnixTypeLine(View Line)
{
    if (Line.isEmpty())
        return false;
    const char16_t first = ListingUnit(Line[0]);
    return first == u'-' || first == u'd' || first == u'l';
}

// True for every line of a Unix listing, also those of block and character devices ("b", "c"),
// pipes ("p") and sockets ("s"): they count when the format is detected, though the parsers leave
// them out.
inline bool IsUnixEntryLine(QStringView Line)
{
    return IsUnixTypeLine(Line) || (!Line.isEmpty() && QStringView(u"bcps").contains(Line[0]));
}

// The columns of a line are runs of characters other than the blank, separated by runs of
// blanks; only the blank separates (a tab is part of a column).
template <class View> class TBasicListingColumns {
public:
    explicit TBasicListingColumns(View Line) : line_(Line) {}

    // Moves to the next column; false when the line holds no more.
    bool Next()
    {
        const qsizetype start = Find(end_, false);
        if (start == line_.size())
            return false;
        start_ = start;
        end_ = Find(start, true);
        ++number_;
        return true;
    }

    // The current column: its number (from 1), its first index and the index past its end.
    int Number() const { return number_; }
    qsizetype Start() const { return start_; }
    qsizetype End() const { return end_; }
    View Text() const { return line_.sliced(start_, end_ - start_); }
    // The code of the character at index I, or 0 at the end of the line and beyond.
    char16_t At(qsizetype I) const { return I < line_.size() ? ListingUnit(line_[I]) : u'\0'; }

private:
    // The index of the first blank (Blank) or the first other character (!Blank) from From on; the
    // line's size when there is none. Bytes are looked at sixteen at a time where the processor can:
    // the runs of blanks that line up the columns are long.
    qsizetype Find(qsizetype From, bool Blank) const
    {
#if defined(__SSE2__)
        if constexpr (std::is_same_v<View, QByteArrayView>) {
            const __m128i blanks = _mm_set1_epi8(' ');
            const unsigned others = Blank ? 0 : 0xFFFF;
            for (; line_.size() - From >= 16; From += 16) {
                const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(line_.data() + From));
                const unsigned found = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(chunk, blanks))) ^ others;
                if (found != 0)
                    return From + std::countr_zero(found);
            }
        }
#endif
        while (From < line_.size() && (ListingUnit(line_[From]) == u' ') != Blank)
            ++From;
        return From;
    }

    View line_;
    int number_ = 0;
    qsizetype start_ = 0;
    qsizetype end_ = 0;
};

using TListingColumns = TBasicListingColumns<QStringView>;
