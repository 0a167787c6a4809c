// The text store's re-segmenting of one logical line, the chain operation behind word wrap.
#include "editor/document/text_store.h"

#include <algorithm>
#include <cstring>

TLineRecord* TTextStore::Resegment(TLineRecord* First, TLineRecord* Last, std::string_view Text,
                                   const std::uint8_t* Tokens, const std::vector<int>& Lengths)
{
    // Every record of the line is replaced, so the caches go from the line's own start, First
    // included.
    DropCachesFrom(StartOf(First), false);

    std::uint16_t bookmarks = 0;
    std::uint16_t markGlyphs = 0;
    std::unique_ptr<TLineTrack> track;
    const std::int32_t background = First->Background;
    const std::int32_t textColor = First->TextColor;
    bool highlightInside = false;
    TLineRecord* before = First->Prev;
    // Taken before the loop, since Discard unlinks the records and their links are gone
    // afterwards.
    TLineRecord* after = Last->Next;
    // The logical line ends where it ended, in the state it ended in.
    const TLineState* const state = Last->State;
    for (TLineRecord* line = First; line != after;) {
        TLineRecord* next = line->Next;
        // The old records' bookmark bits and mark glyphs are merged into one set without the
        // continuation bit; only the first track found is kept, and the colours come from First
        // alone.
        bookmarks |= std::uint16_t(line->Bookmarks & ~bmContinuation);
        markGlyphs |= line->MarkGlyphs;
        if (!track && line->Track)
            track = std::move(line->Track);
        // highlightFrom_ may point at a discarded record; this notes it so it can be moved to the
        // first new record.
        highlightInside = highlightInside || line == highlightFrom_;
        Discard(line);
        line = next;
    }

    TLineRecord* previous = before;
    std::size_t at = 0;
    // The pieces are cut one after another: Text "abcdef" with Lengths {2, 4} gives "ab" and
    // "cdef", and the token bytes are copied from the same offsets.
    for (std::size_t i = 0; i < Lengths.size(); ++i) {
        const std::size_t length = std::size_t(Lengths[i]);
        TLineRecord* record = NewRecord(Text.substr(at, length));
        if (Tokens) {
            record->Tokens = std::make_unique<std::uint8_t[]>(length);
            std::memcpy(record->Tokens.get(), Tokens + at, length);
        }
        record->Flags |= lfRepaint | lfHighlightIncomplete;
        record->Background = background;
        record->TextColor = textColor;
        // Only the first record carries the line's annotations; the later ones carry just the
        // continuation bit.
        if (i == 0) {
            record->Bookmarks = bookmarks;
            record->MarkGlyphs = markGlyphs;
            if (track)
                record->TakeTrack(std::move(track));
        } else {
            record->Bookmarks = bmContinuation;
        }
        LinkAfter(previous, record);
        previous = record;
        at += length;
    }
    // Empty Lengths makes no record, and then no record is given the state.
    if (previous != before)
        previous->State = state;
    TLineRecord* firstNew = before ? before->Next : first_;
    if (highlightInside)
        highlightFrom_ = firstNew;
    // Records both left and came, so the longest line is taken again over all lengths.
    longestLine_ = MaxRecordLength();
    return previous;
}
