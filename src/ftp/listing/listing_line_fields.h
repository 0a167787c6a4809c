// TListingLineFields: where the fields of one listing line stand, found by the layout's rules on the
// line as text or as bytes, so that the two readers of listings split lines the same way.
#pragma once

#include "ftp/listing/listing_columns.h"
#include "ftp/listing/listing_format.h"

#include <QVarLengthArray>
#include <cstdint>
#include <cstring>
#include <type_traits>

// A range of a line: the index of its first character and the index past its end; a span
// declared without braces is left uninitialized.
struct TListingSpan {
    qsizetype Start;
    qsizetype End;
};

struct TListingLineFields {
    // How many fields the line gave: 0 when its layout rejects it, fewer than 4 when it ended early.
    int Count = 0;
    // Unix layouts: the attributes column (DOS lines have none, see Kind).
    TListingSpan Attributes{};
    // The size column; empty where the size is "0" (DOS lines without one, Apple WebStar folders).
    TListingSpan Size{};
    // The name: everything after the one blank that follows the date (Unix layouts) or after the
    // blanks that follow the size (DOS), up to the line end; blanks at its ends belong to it.
    TListingSpan Name{};
    // How many date columns the line gave (up to three, in Date).
    int DateCount = 0;
    // DOS lines: 'd' for a folder, '-' for a file, 0 when the line ended before its third column.
    char Kind = 0;
    // The line makes a directory entry: it has all four fields and a name that is safe.
    bool MakesEntry = false;
    // The line was rejected for its name alone, which EntryName shows.
    bool UnsafeName = false;
    // A listing splits every line: the members above are cleared in a few stores, those below are
    // left as they are until the split sets them (clearing all would double the time of a split).
    // The date columns, the first DateCount of them, joined with single blanks as the date text.
    TListingSpan Date[3];
    // Where MakesEntry or UnsafeName is set, the name of the entry the line stands for: the name,
    // but for a link ("l") only what stands before " -> " and its target.
    TListingSpan EntryName;
};

namespace listing_detail {

constexpr int DosMinimumLength = 21;

template <class View> bool HoldsDirMark(View column)
{
    static constexpr char16_t Mark[] = u"<DIR>";
    for (qsizetype i = 0; i + 5 <= column.size(); ++i) {
        // Most columns are sizes: only a "<" can start the mark.
        if (ListingUnit(column[i]) != Mark[0])
            continue;
        qsizetype k = 1;
        while (k < 5) {
            char16_t c = ListingUnit(column[i + k]);
            if (c >= u'a' && c <= u'z')
                c = char16_t(c - u'a' + u'A');
            if (c != Mark[k])
                break;
            ++k;
        }
        if (k == 5)
            return true;
    }
    return false;
}

// True when Bytes, eight or more of them, hold a "/" or a NUL: looked at eight at a time, the last
// eight overlapping those before. A word has a zero byte where (word - 0x01..) & ~word has a high bit.
inline bool HoldsSlashOrNul(QByteArrayView Bytes)
{
    constexpr std::uint64_t Ones = 0x0101010101010101u;
    constexpr std::uint64_t Highs = Ones * 0x80;
    constexpr std::uint64_t Slashes = Ones * '/';
    const auto holds = [](const char* at) {
        std::uint64_t word;
        std::memcpy(&word, at, sizeof word);
        const std::uint64_t slashes = word ^ Slashes;
        return (((word - Ones) & ~word) | ((slashes - Ones) & ~slashes)) & Highs;
    };
    const qsizetype last = Bytes.size() - 8;
    for (qsizetype i = 0; i < last; i += 8) {
        if (holds(Bytes.data() + i))
            return true;
    }
    return holds(Bytes.data() + last) != 0;
}

} // namespace listing_detail

// A Unix-type line whose size is column SizeColumn, followed by three date columns and the name.
template <class View> TListingLineFields SplitUnixLine(View Line, int SizeColumn)
{
    TListingLineFields fields;
    if (!IsUnixTypeLine(Line))
        return fields;
    const int firstDate = SizeColumn + 1;
    const int lastDate = SizeColumn + 3;
    TBasicListingColumns<View> columns(Line);
    while (columns.Next()) {
        const int n = columns.Number();
        const TListingSpan span{columns.Start(), columns.End()};
        if (n == 1) {
            fields.Attributes = span;
            fields.Count = 1;
        } else if (n == SizeColumn) {
            fields.Size = span;
            fields.Count = 2;
        } else if (n >= firstDate && n <= lastDate) {
            fields.Date[fields.DateCount++] = span;
            if (n == lastDate) {
                fields.Count = 3;
                if (span.End + 1 < Line.size()) {
                    fields.Name = {span.End + 1, Line.size()};
                    fields.Count = 4;
                }
                return fields;
            }
        }
    }
    // A line that ends inside the date columns keeps the fields before them.
    fields.DateCount = 0;
    return fields;
}

// A DOS line: date and time columns, then "<DIR>" or a size, then the name. Lines shorter than 21
// characters are rejected; longer ones always give four fields (empty where the line ended).
template <class View> TListingLineFields SplitDosLine(View Line)
{
    TListingLineFields fields;
    if (Line.size() < listing_detail::DosMinimumLength)
        return fields;
    fields.Count = 4;
    TBasicListingColumns<View> columns(Line);
    while (columns.Next()) {
        const TListingSpan span{columns.Start(), columns.End()};
        if (columns.Number() <= 2) {
            fields.Date[fields.DateCount++] = span;
            continue;
        }
        if (listing_detail::HoldsDirMark(columns.Text())) {
            fields.Kind = 'd';
        } else {
            fields.Kind = '-';
            fields.Size = span;
        }
        qsizetype start = span.End;
        while (start < Line.size() && ListingUnit(Line[start]) <= u' ')
            ++start;
        fields.Name = {start, Line.size()};
        break;
    }
    return fields;
}

// An Apple WebStar line: a folder's column 2 ("folder") and 3 stand before the date, and its size
// is "0"; a file's columns 2 and 3 stand before the size. The attributes are trimmed.
template <class View> TListingLineFields SplitWebStarLine(View Line)
{
    const bool folder = !Line.isEmpty() && ListingUnit(Line[0]) == u'd';
    TListingLineFields fields = SplitUnixLine(Line, folder ? 3 : 4);
    if (folder)
        fields.Size = {};
    TListingSpan& attributes = fields.Attributes;
    while (attributes.Start < attributes.End && ListingUnit(Line[attributes.Start]) <= u' ')
        ++attributes.Start;
    while (attributes.End > attributes.Start && ListingUnit(Line[attributes.End - 1]) <= u' ')
        --attributes.End;
    return fields;
}

// True when Name can stand for an entry of the listed folder: a name with no "/" and no NUL that
// is not empty, "." or "..". A listing is the server's word: any other name could lead whoever
// copies, deletes or packs the entry out of the folder it was chosen for.
template <class View> bool IsSafeEntryName(View Name)
{
    if (Name.isEmpty() || (ListingUnit(Name[0]) == u'.' && (Name.size() == 1 || (Name.size() == 2 && ListingUnit(Name[1]) == u'.'))))
        return false;
    if constexpr (std::is_same_v<View, QByteArrayView>) {
        if (Name.size() >= 8)
            return !listing_detail::HoldsSlashOrNul(Name);
    }
    // One look at each character: names are short, and a search for each of the two would cost
    // more than the look.
    for (qsizetype i = 0; i < Name.size(); ++i) {
        const char16_t unit = ListingUnit(Name[i]);
        if (unit == u'/' || unit == u'\0')
            return false;
    }
    return true;
}

// The line split by the parser of Format. A line whose name could lead outside the listed folder
// (see IsSafeEntryName) is rejected, as a line of another layout is: the one rule, applied where
// every reader of listings splits its lines, so that no such name becomes an entry anywhere.
template <class View> TListingLineFields SplitListingLine(View Line, TListingFormat Format)
{
    // Made in place, never copied: a listing of a million lines splits a million of them.
    TListingLineFields fields = Format == lfStandardUnix ? SplitUnixLine(Line, 5)
                                : Format == lfAppleUnix  ? SplitUnixLine(Line, 4)
                                : Format == lfWebStar    ? SplitWebStarLine(Line)
                                : Format == lfDos        ? SplitDosLine(Line)
                                                         : TListingLineFields{};
    if (fields.Count < 4 || fields.Name.End == fields.Name.Start)
        return fields;
    TListingSpan entry = fields.Name;
    const bool link = fields.Attributes.End > fields.Attributes.Start && ListingUnit(Line[fields.Attributes.Start]) == u'l';
    if (link) {
        for (qsizetype i = entry.Start; i + 4 <= entry.End; ++i) {
            if (ListingUnit(Line[i]) == u' ' && ListingUnit(Line[i + 1]) == u'-' && ListingUnit(Line[i + 2]) == u'>' &&
                ListingUnit(Line[i + 3]) == u' ') {
                entry.End = i;
                break;
            }
        }
    }
    if (!IsSafeEntryName(Line.sliced(entry.Start, entry.End - entry.Start))) {
        fields = TListingLineFields{};
        fields.UnsafeName = true;
        fields.EntryName = entry;
        return fields;
    }
    fields.EntryName = entry;
    fields.MakesEntry = true;
    return fields;
}

// The date columns of Fields joined with single blanks (not trimmed yet), as characters.
template <class View>
void JoinListingDate(View Line, const TListingLineFields& Fields, QVarLengthArray<QChar, 64>& Out)
{
    Out.clear();
    for (int i = 0; i < Fields.DateCount; ++i) {
        if (i > 0)
            Out.append(QChar(u' '));
        for (qsizetype k = Fields.Date[i].Start; k < Fields.Date[i].End; ++k)
            Out.append(QChar(ListingUnit(Line[k])));
    }
}
