// The store's two edits: inserting text at a position and deleting a range.
#include "editor/document/text_store.h"

#include <algorithm>

namespace {

// The next record cut from the front of Text, which it leaves: up to its first CR, or
// MaxRecordLength characters when no CR comes sooner.
std::string_view CutRecord(std::string_view& Text)
{
    const std::size_t limit = std::min<std::size_t>(Text.size(), MaxRecordLength);
    const std::size_t cr = Text.substr(0, limit).find(LineEndChar);
    const std::string_view piece = Text.substr(0, cr == std::string_view::npos ? limit : cr + 1);
    Text.remove_prefix(piece.size());
    return piece;
}

// An edited line hands its words to the first record that replaces it.
void CarryLineWords(TLineRecord& From, TLineRecord& To)
{
    To.Bookmarks = From.Bookmarks;
    To.MarkGlyphs = From.MarkGlyphs;
    To.Background = From.Background;
    To.TextColor = From.TextColor;
    To.TakeTrack(std::move(From.Track));
}

} // namespace

TEditResult TTextStore::Insert(int Pos, std::string_view Text, int VisibleLines)
{
    TEditResult result;
    if (Text.empty())
        return result;
    const int count = int(Text.size());
    Pos = std::clamp(Pos, 0, textLength_);
    const TLocated target = first_ ? Locate(Pos) : TLocated{};
    textLength_ += count;
    namedBookmarks_.AdjustForInsert(count, Pos);
    if (marks_)
        marks_->AdjustForInsert(Pos, count);

    TLineRecord* line = target.Line;
    const int offset = line ? std::clamp(Pos - target.Start, 0, line->Length()) : 0;

    // Text without a line end inside a record, where the record would come out as one record
    // anyway: it keeps its place and shape. (One character always goes in so; a record that
    // reaches the re-wrap length is cut by the re-wrap after the edit.)
    const bool inPlace = line && offset < line->Length() && Text.find(LineEndChar) == std::string_view::npos &&
                         (count == 1 || line->Length() + count <= ::MaxRecordLength);
    if (inPlace) {
        DropCachesFrom(target.Start, true);
        line->Text.insert(std::size_t(offset), Text);
        Resized(line, line->Length() - count);
        line->Tokens.reset();
        line->Flags |= lfRepaint | lfHighlightIncomplete |
                       (Text.find('\t') != std::string_view::npos ? lfHasTab : 0);
        longestLine_ = std::max(longestLine_, line->Length());
        result.First = result.Last = line;
    } else {
        // The line is rebuilt from its text with the new text in it and cut into records.
        DropCachesFrom(target.Start, false);
        std::string merged;
        TLineRecord* prev = nullptr;
        int removedLength = -1;
        if (line) {
            merged.reserve(std::size_t(line->Length() + count));
            merged.append(line->Text, 0, std::size_t(offset))
                .append(Text)
                .append(line->Text, std::size_t(offset));
            prev = line->Prev;
            removedLength = line->Length();
        } else {
            merged.assign(Text);
        }
        int newLongest = 0;
        for (std::string_view rest = merged; !rest.empty();) {
            const std::string_view piece = CutRecord(rest);
            TLineRecord* record = NewRecord(piece);
            record->Flags |= lfRepaint | lfHighlightIncomplete;
            if (!result.First) {
                if (line)
                    CarryLineWords(*line, *record);
            } else {
                record->TextColor = result.First->TextColor;
                if (!prev->EndsLine())
                    record->Bookmarks |= bmContinuation;
            }
            // The first record takes the old one's place in the chain.
            if (!result.First && line)
                Replace(line, record);
            else
                LinkAfter(prev, record);
            if (!result.First)
                result.First = record;
            result.Last = prev = record;
            newLongest = std::max(newLongest, record->Length());
        }
        // The last record ends where the old line ended, and so keeps the state it ended in.
        if (line)
            result.Last->State = line->State;
        if (highlightFrom_ == line)
            highlightFrom_ = result.First;
        FreeRecord(line);
        longestLine_ = removedLength >= longestLine_ ? MaxRecordLength() : std::max(longestLine_, newLongest);
        lastLocated_ = {result.First, target.Index, target.Start};
    }

    // Highlighting restarts at the new text. New records move the lines below them: the next
    // screenful is drawn again. A record changed in place moves nothing, and is drawn again alone.
    if (!inPlace)
        OweHighlighting(result.First, VisibleLines + 2);
    if (!highlightFrom_)
        highlightFrom_ = result.First;
    return result;
}

TEditResult TTextStore::Delete(int Start, int End)
{
    TEditResult result;
    const auto [start, end] = OrderRange(std::clamp(Start, 0, textLength_), std::clamp(End, 0, textLength_));
    if (start == end || !first_)
        return result;
    const int size = end - start;

    // The first and the last record the range touches; the last is the one holding the first
    // character after the range.
    const TLocated from = Locate(start);
    TLineRecord* last = from.Line;
    int lastStart = from.Start;
    while (last->Next && end >= lastStart + last->Length()) {
        lastStart += last->Length();
        last = last->Next;
    }
    const int endOffset = end - lastStart;
    result.SpannedLines = last != from.Line;
    // The range's last character lies in the last record, or ends the one before it.
    const bool endsLine =
        endOffset > 0 ? last->Text[std::size_t(endOffset - 1)] == LineEndChar : last->Prev->EndsLine();
    const bool startsLine = start == from.Start && !from.Line->IsContinuation();
    result.WholeLines = endsLine && startsLine;

    namedBookmarks_.AdjustForDelete(size, start);
    if (marks_)
        marks_->AdjustForDelete(start, size);
    textLength_ -= size;

    // A range inside one record that leaves some of it: the record keeps its place and its words
    // and is cut down in place, as the joined record that would take its place would read.
    if (last == from.Line && (start > from.Start || endOffset < last->Length())) {
        DropCachesFrom(from.Start, true);
        const int oldLength = last->Length();
        last->Text.erase(std::size_t(start - from.Start), std::size_t(size));
        last->Tokens.reset();
        last->Flags = lfHighlightIncomplete | (last->Text.find('\t') != std::string::npos ? lfHasTab : 0);
        Resized(last, oldLength);
        if (oldLength >= longestLine_)
            longestLine_ = MaxRecordLength();
        if (!highlightFrom_)
            highlightFrom_ = last;
        lastLocated_ = {last, from.Index, from.Start};
        result.First = result.Last = last;
        return result;
    }
    DropCachesFrom(from.Start, false);

    std::string joined(std::string_view(from.Line->Text).substr(0, std::size_t(start - from.Start)));
    joined.append(last->Text, std::size_t(endOffset));
    TLineRecord* prev = from.Line->Prev;
    if (joined.empty() && !prev && !last->Next) {
        FreeChain();
        longestLine_ = 0;
        topLine_ = 0;
        namedBookmarks_.Clear();
        result.Emptied = true;
        return result;
    }

    // The touched records after the first leave; the first one's words go to the joined record,
    // which takes its place.
    TLineRecord* firstRemoved = from.Line;
    const TLineRecord* stop = last->Next;
    // The joined record ends where the last touched one ended, and so keeps the state it ended in.
    const TLineState* const lastState = last->State;
    bool removedLongest = false;
    bool highlightRemoved = false;
    for (TLineRecord* line = firstRemoved; line != stop;) {
        TLineRecord* next = line->Next;
        removedLongest = removedLongest || line->Length() >= longestLine_;
        highlightRemoved = highlightRemoved || line == highlightFrom_;
        if (line != firstRemoved)
            Discard(line);
        line = next;
    }
    if (joined.empty()) {
        // The range ran from a line start to the end of the text: no empty record stays behind.
        result.First = result.Last = prev;
        Discard(firstRemoved);
    } else {
        TLineRecord* record = NewRecord(joined);
        record->Flags |= lfHighlightIncomplete;
        record->State = lastState;
        CarryLineWords(*firstRemoved, *record);
        Replace(firstRemoved, record);
        FreeRecord(firstRemoved);
        result.First = result.Last = record;
        lastLocated_ = {record, from.Index, from.Start};
    }
    longestLine_ = removedLongest ? MaxRecordLength() : std::max(longestLine_, result.First->Length());
    if (highlightRemoved || !highlightFrom_)
        highlightFrom_ = result.First;
    return result;
}
