// The text store: construction, chain upkeep, line lookups and reading text out.
#include "editor/document/text_store.h"

#include "platform/rtl/streams.h"

#include <algorithm>
#include <cstddef>
#include <new>
#include <numeric>

// Returns the style of the first line end in Text, or nothing when Text holds neither CR nor LF. A
// lone LF gives LF. A CR followed by LF gives CRLF. Any other CR, including one that is Text's
// last character, gives CR. For "ab\r\ncd" the first line end is at 2 and Text[3] is LF, so the
// result is CRLF.
std::optional<TLineEnds> FirstLineEnd(std::string_view Text)
{
    const std::size_t at = Text.find_first_of("\r\n");
    if (at == std::string_view::npos)
        return std::nullopt;
    if (Text[at] == '\n')
        return TLineEnds::LF;
    return at + 1 < Text.size() && Text[at + 1] == '\n' ? TLineEnds::CRLF : TLineEnds::CR;
}

TTextStore::TTextStore() : undoLog_(std::make_unique<TUndoStack>())
{
    ++instances_;
}

TTextStore::~TTextStore()
{
    FreeChain();
    --instances_;
}

// Next is read before FreeRecord ends each record. Records and blocks live in memory_, so
// memory_.Release must come after the chain is walked.
void TTextStore::FreeChain()
{
    for (TLineRecord* line = first_; line;) {
        TLineRecord* next = line->Next;
        FreeRecord(line);
        line = next;
    }
    first_ = last_ = nullptr;
    lineCount_ = 0;
    textLength_ = 0;
    lengthCounts_.clear();
    blocks_.clear();
    staleFrom_ = 0;
    top_ = lastLocated_ = {};
    highlightFrom_ = nullptr;
    lineStates_.Clear();
    memory_.Release();
}

// --- chain upkeep ---

TLineRecord* TTextStore::NewRecord(std::string_view Text)
{
    // The record and its text both take room from memory_. The record is not linked yet: the
    // caller puts it in the chain with LinkAfter or Replace.
    auto* record = new (memory_.allocate(sizeof(TLineRecord), alignof(TLineRecord))) TLineRecord(&memory_);
    record->Text.assign(Text);
    if (Text.find('\t') != std::string_view::npos)
        record->Flags |= lfHasTab;
    return record;
}

// A null Prev puts Record at the front. The links are set before IndexAdd, because IndexAdd picks
// the block from the blocks of Record's neighbours.
void TTextStore::LinkAfter(TLineRecord* Prev, TLineRecord* Record)
{
    TLineRecord* next = Prev ? Prev->Next : first_;
    Record->Prev = Prev;
    Record->Next = next;
    (Prev ? Prev->Next : first_) = Record;
    (next ? next->Prev : last_) = Record;
    ++changes_;
    ++lineCount_;
    CountLength(Record->Length(), +1);
    IndexAdd(Record);
}

void TTextStore::Unlink(TLineRecord* Record)
{
    // Record->Block must still be set here, so the index entry is removed before the links are
    // cleared.
    IndexRemove(Record);
    (Record->Prev ? Record->Prev->Next : first_) = Record->Next;
    (Record->Next ? Record->Next->Prev : last_) = Record->Prev;
    Record->Prev = Record->Next = nullptr;
    ++changes_;
    --lineCount_;
    CountLength(Record->Length(), -1);
}

void TTextStore::Discard(TLineRecord* Record)
{
    Unlink(Record);
    FreeRecord(Record);
}

// Record takes Old's place in the chain and in Old's block entry, and the line count stays the
// same. Old is left with no links and no block, and the caller frees it.
void TTextStore::Replace(TLineRecord* Old, TLineRecord* Record)
{
    Record->Prev = Old->Prev;
    Record->Next = Old->Next;
    (Old->Prev ? Old->Prev->Next : first_) = Record;
    (Old->Next ? Old->Next->Prev : last_) = Record;
    Old->Prev = Old->Next = nullptr;
    // In the index, the old record's length first: the new record then counts as resized.
    TLineBlock& block = *Old->Block;
    block.Put(block.EntryOf(Old), Record, Old->Length());
    Record->Block = &block;
    Old->Block = nullptr;
    Resized(Record, Old->Length());
}

// lengthCounts_[n] counts the records of length n. Trailing zero counts are popped, so the last
// slot is always the longest length in use. Example: with lengths 3 and 5 the vector has 6 slots;
// removing the 5 pops it down to 4 slots, so MaxRecordLength gives 3.
void TTextStore::CountLength(int Length, int Delta)
{
    if (std::size_t(Length) >= lengthCounts_.size())
        lengthCounts_.resize(std::size_t(Length) + 1, 0);
    lengthCounts_[std::size_t(Length)] += Delta;
    while (!lengthCounts_.empty() && lengthCounts_.back() == 0)
        lengthCounts_.pop_back();
}

// The length change reaches the histogram, the block's entry, the block's character total and the
// running sums; the block's line count is unchanged.
void TTextStore::Resized(TLineRecord* Record, int OldLength)
{
    ++changes_;
    CountLength(OldLength, -1);
    CountLength(Record->Length(), +1);
    TLineBlock& block = *Record->Block;
    block.SetLength(block.EntryOf(Record), Record->Length());
    block.Chars += Record->Length() - OldLength;
    BlockChanged(block, 0, Record->Length() - OldLength);
}

void TTextStore::BlockChanged(const TLineBlock& Block, int Lines, int Chars)
{
    // Blocks from staleFrom_ on are summed again by RebuildIndex, so only the blocks before them
    // take a delta.
    if (Block.Slot >= staleFrom_)
        return;
    sums_.Add(Block.Slot, {Lines, Chars});
}

// Renumbers every block from staleFrom_ on and replaces their sums. Afterwards staleFrom_ equals
// the block count, so every block is counted.
void TTextStore::RebuildIndex() const
{
    recount_.clear();
    for (std::size_t b = std::size_t(staleFrom_); b < blocks_.size(); ++b) {
        blocks_[b]->Slot = int(b);
        recount_.push_back({blocks_[b]->Count, blocks_[b]->Chars});
    }
    sums_.Replace(staleFrom_, recount_);
    staleFrom_ = int(blocks_.size());
}

std::size_t TTextStore::PlaceOf(const TLineBlock* Block) const
{
    // A block past staleFrom_ may hold an outdated Slot, so its place is searched for.
    if (Block->Slot < staleFrom_)
        return std::size_t(Block->Slot);
    return std::size_t(std::find(blocks_.begin() + staleFrom_, blocks_.end(), Block) - blocks_.begin());
}

TLineBlock* TTextStore::NewBlock()
{
    return new (memory_.allocate(sizeof(TLineBlock), alignof(TLineBlock))) TLineBlock;
}

void TTextStore::FreeBlock(TLineBlock* Block)
{
    Block->~TLineBlock();
    memory_.deallocate(Block, sizeof(TLineBlock), alignof(TLineBlock));
}

// A record joins the block of its predecessor (the first record, its successor's); between
// two blocks, the smaller one, so that an edit that replaces a block's first record again and
// again (each line of the text in turn) leaves the blocks as they were.
void TTextStore::IndexAdd(TLineRecord* Record)
{
    TLineBlock* block = nullptr;
    int at = 0;
    TLineBlock* following = Record->Next ? Record->Next->Block : nullptr;
    if (Record->Prev && following && following->First() == Record->Next &&
        following->Count < Record->Prev->Block->Count) {
        block = following;
    } else if (Record->Prev) {
        block = Record->Prev->Block;
        at = block->EntryOf(Record->Prev) + 1;
    } else if (Record->Next) {
        block = following;
    } else {
        IndexChangedFrom(blocks_.size());
        block = NewBlock();
        block->Slot = int(blocks_.size());
        blocks_.push_back(block);
    }
    Record->Block = block;
    block->Insert(at, Record, Record->Length());
    block->Chars += Record->Length();
    BlockChanged(*block, 1, Record->Length());
    if (block->Count > 2 * BlockSize)
        SplitBlock(block);
}

void TTextStore::IndexRemove(TLineRecord* Record)
{
    TLineBlock* block = Record->Block;
    block->Erase(block->EntryOf(Record));
    block->Chars -= Record->Length();
    BlockChanged(*block, -1, -Record->Length());
    Record->Block = nullptr;
    // An emptied block leaves blocks_, which moves the place of every block after it.
    if (block->Count == 0) {
        const std::size_t place = PlaceOf(block);
        blocks_.erase(blocks_.begin() + std::ptrdiff_t(place));
        IndexChangedFrom(place);
        FreeBlock(block);
    }
}

// A block grown past 2 * BlockSize records hands its last records to the front of the next
// block when that one has room for them, so that the blocks keep their places and the index needs
// no recount from there to the end; otherwise its second half becomes a block of its own.
void TTextStore::SplitBlock(TLineBlock* Block)
{
    const std::size_t place = PlaceOf(Block);
    if (place + 1 < blocks_.size()) {
        TLineBlock& next = *blocks_[place + 1];
        // Half the difference moves, which evens the two blocks. Example: counts 101 and 40 give
        // (101 - 40 + 1) / 2 = 31 moved, leaving 70 and 71.
        const int moved = (Block->Count - next.Count + 1) / 2;
        if (moved > 0 && next.Count + moved <= 2 * BlockSize) {
            const int from = Block->Count - moved;
            const int chars =
                std::accumulate(Block->Lengths.begin() + from, Block->Lengths.begin() + Block->Count, 0);
            Block->MoveTailToFront(from, next);
            for (int at = 0; at < moved; ++at)
                next.Records[std::size_t(at)]->Block = &next;
            Block->Chars -= chars;
            next.Chars += chars;
            BlockChanged(*Block, -moved, -chars);
            BlockChanged(next, moved, chars);
            return;
        }
    }
    TLineBlock* half = NewBlock();
    half->Slot = int(place) + 1;
    Block->MoveTail(Block->Count / 2, *half);
    for (int at = 0; at < half->Count; ++at)
        half->Records[std::size_t(at)]->Block = half;
    half->Chars = std::accumulate(half->Lengths.begin(), half->Lengths.begin() + half->Count, 0);
    Block->Chars -= half->Chars;
    blocks_.insert(blocks_.begin() + std::ptrdiff_t(place) + 1, half);
    IndexChangedFrom(place);
}

namespace {

// Asks for the memory lines of Bytes at Start without waiting for them, so that lines read one
// after another come in together.
void Prefetch(const void* Start, std::size_t Bytes)
{
    // One prefetch for each 64 bytes; __builtin_prefetch is only a hint and faults on no address.
    const char* from = static_cast<const char*>(Start);
    for (const char* line = from; line < from + Bytes; line += 64)
        __builtin_prefetch(line);
}

} // namespace

// An Index of 0 or more looks up that line; a negative Index looks up the character position Pos.
// The entry found carries its block, its place in the block, and its line index and start.
TTextStore::TEntry TTextStore::FindEntry(int Pos, int Index, bool ForRecord) const
{
    if (IndexStale())
        RebuildIndex();
    const bool byLine = Index >= 0;
    TLineCounts before;
    const int slot = sums_.Find(byLine ? Index : Pos, byLine, before);
    TLineBlock& block = *blocks_[std::size_t(slot)];
    // A record's address is read after its place is found among the lengths: the rows it may be
    // in are asked for at once, so that they come in with the lengths.
    if (ForRecord && byLine) {
        Prefetch(&block.Records[std::size_t(std::min(Index - before.Lines, TLineBlock::Capacity - 1))], 1);
    } else if (ForRecord) {
        Prefetch(&block, offsetof(TLineBlock, Records));
        Prefetch(&block.Records, sizeof block.Records);
    }
    TEntry found{&block, 0, before.Lines, before.Chars};
    int& at = found.At;
    if (!byLine) {
        // The block's last entry takes any Pos beyond it, so Pos equal to the text length lands in
        // the last record. Example: lengths 4, 6, 3 after 100 characters with Pos 107 stop at
        // entry 1, which starts at 104.
        for (; at + 1 < block.Count && Pos >= found.Start + block.Lengths[std::size_t(at)]; ++at)
            found.Start += block.Lengths[std::size_t(at)];
    } else {
        // An Index past the block is held to its last entry.
        at = std::min(Index - found.Index, block.Count - 1);
        found.Start += std::accumulate(block.Lengths.begin(), block.Lengths.begin() + at, 0);
    }
    found.Index += at;
    return found;
}

TTextStore::TLocated TTextStore::Find(int Pos, int Index) const
{
    const TEntry entry = FindEntry(Pos, Index, true);
    TLineRecord* record = entry.Block->Records[std::size_t(entry.At)];
    // Looked keeps the entry just read.
    entry.Block->Looked = entry.At;
    // The caller reads the record and its text; a loaded line's text was made right after it.
    Prefetch(record, sizeof(TLineRecord) + 2 * 64);
    return {record, entry.Index, entry.Start};
}

int TTextStore::LineStart(int Index) const
{
    if (!first_)
        return 0;
    // An empty store reports 0.
    return FindEntry(0, std::clamp(Index, 0, lineCount_ - 1), false).Start;
}

int TTextStore::StartOf(const TLineRecord* Line) const
{
    if (IndexStale())
        RebuildIndex();
    const TLineBlock& block = *Line->Block;
    // The characters of the blocks before, plus the lengths ahead of Line in its own block.
    return sums_.Before(block.Slot).Chars +
           std::accumulate(block.Lengths.begin(), block.Lengths.begin() + block.EntryOf(Line), 0);
}

void TTextStore::OweHighlighting(TLineRecord* Line, int Count)
{
    TLineBlock* block = Line->Block;
    int at = block->EntryOf(Line);
    for (;;) {
        block->Owe(at, Count);
        // Count drops by the entries marked in this block, from at to the block's end, and the
        // walk stops once Count is used up or the chain ends.
        Count -= block->Count - at;
        if (Count <= 0)
            return;
        // A counted block's successor stands in the next place; past the counted ones, the
        // block of the record after its last one.
        if (block->Slot < staleFrom_) {
            const std::size_t next = std::size_t(block->Slot) + 1;
            if (next == blocks_.size())
                return;
            block = blocks_[next];
        } else {
            const TLineRecord* next = block->Last()->Next;
            if (!next)
                return;
            block = next->Block;
        }
        at = 0;
    }
}

int TTextStore::MaxRecordLength() const
{
    return lengthCounts_.empty() ? 0 : int(lengthCounts_.size()) - 1;
}

// With KeepRecord the edited record stays in place, so a cache that starts at Start is kept.
// Otherwise that record is replaced, so the cache is dropped as well.
void TTextStore::DropCachesFrom(int Start, bool KeepRecord)
{
    for (TLocated* cache : {&top_, &lastLocated_}) {
        if (cache->Line && (KeepRecord ? cache->Start > Start : cache->Start >= Start))
            cache->Line = nullptr;
    }
}

// --- lookups ---

void TTextStore::SetTopLine(int Index)
{
    // A new index, or a top record dropped by an edit, makes TopLineRecord locate it again.
    if (Index != topLine_ || !top_.Line) {
        topLine_ = Index;
        top_.Line = nullptr;
    }
}

TTextStore::TLocated TTextStore::Locate(int Pos)
{
    Pos = std::clamp(Pos, 0, textLength_);
    const TLocated& last = lastLocated_;
    // The cached record answers when Pos lies in it, or when Pos lies past it and it is the last
    // record.
    if (!last.Line || Pos < last.Start || (Pos >= last.Start + last.Line->Length() && last.Line->Next)) {
        // Work that goes down the text line by line finds the next record without the index.
        const TLineRecord* next = last.Line ? last.Line->Next : nullptr;
        const int nextStart = next ? last.Start + last.Line->Length() : 0;
        if (next && Pos >= nextStart && (Pos < nextStart + next->Length() || !next->Next))
            lastLocated_ = {last.Line->Next, last.Index + 1, nextStart};
        else
            lastLocated_ = Find(Pos, -1);
    }
    return lastLocated_;
}

TLineRecord* TTextStore::LineAt(int Pos, int* Index, int* Start)
{
    TLocated found;
    if (first_)
        found = Locate(Pos);
    if (Index)
        *Index = found.Index;
    if (Start)
        *Start = found.Start;
    return found.Line;
}

TLineRecord* TTextStore::LineByIndex(int Index, int* Start)
{
    TLocated found;
    if (first_) {
        Index = std::clamp(Index, 0, lineCount_ - 1);
        found = Find(0, Index);
    }
    if (Start)
        *Start = found.Start;
    return found.Line;
}

TLineRecord* TTextStore::TopLineRecord(int* Start)
{
    if (!top_.Line && first_) {
        top_ = Find(0, std::clamp(topLine_, 0, lineCount_ - 1));
    }
    if (Start)
        *Start = top_.Start;
    return top_.Line;
}

// --- reading text out ---

std::string TTextStore::GetText(int Start, int End, TLineEnds Ends)
{
    std::string text;
    AppendText(text, Start, End, Ends);
    return text;
}

void TTextStore::AppendText(std::string& Text, int Start, int End, TLineEnds Ends)
{
    const auto [start, end] = OrderRange(std::clamp(Start, 0, textLength_), std::clamp(End, 0, textLength_));
    // An empty range appends nothing.
    if (start == end)
        return;
    // Room for the text, plus a sixteenth more when each line end turns into two bytes.
    Text.reserve(Text.size() + std::size_t(end - start) +
                 (Ends == TLineEnds::CRLF ? std::size_t(end - start) / 16 : 0));
    int lineStart = 0;
    TLineRecord* line = LineAt(start, nullptr, &lineStart);
    for (int pos = start; line && pos < end; lineStart += line->Length(), line = line->Next) {
        const int from = pos - lineStart;
        const int to = std::min(line->Length(), end - lineStart);
        // A CR stands only at a record's end: the characters before it go in at once.
        const bool endsHere = to == line->Length() && line->EndsLine();
        const int plain = endsHere ? to - 1 : to;
        if (plain > from)
            Text.append(line->Text, std::size_t(from), std::size_t(plain - from));
        // The plain >= from test keeps a range that begins past the record's CR from writing that
        // line end. Example: the record "ab\r" from 0 to 3 with CRLF appends "ab" and then "\r\n".
        if (endsHere && plain >= from)
            Text += Ends == TLineEnds::CR ? "\r" : Ends == TLineEnds::CRLF ? "\r\n" : "\n";
        pos = lineStart + to;
    }
}

void TTextStore::WriteText(TStream& Stream, int Start, int End, TLineEnds Ends)
{
    // In pieces, so that a large document is never copied whole.
    constexpr int Piece = 1 << 16;
    const auto [start, end] = OrderRange(std::clamp(Start, 0, textLength_), std::clamp(End, 0, textLength_));
    for (int pos = start; pos < end; pos += Piece) {
        const std::string text = GetText(pos, std::min(end, pos + Piece), Ends);
        Stream.WriteBuffer(text.data(), std::int64_t(text.size()));
    }
}

// --- the rest of the document ---

std::unique_ptr<TUndoStack> TTextStore::AttachUndoLog(std::unique_ptr<TUndoStack> Log)
{
    // The log that was attached before goes back to the caller, who owns it from then on.
    std::swap(Log, undoLog_);
    return Log;
}

TMarkList& TTextStore::EnsureMarks()
{
    // The mark list is made on first use only; Insert and Delete skip it while it is absent.
    if (!marks_)
        marks_ = std::make_unique<TMarkList>();
    return *marks_;
}

void TTextStore::ShiftBreakpoints(int Pos, int Delta, bool WholeLines)
{
    // Both lists shift by the same edit.
    breakpoints_.AdjustForEdit(Pos, Delta, WholeLines);
    codeBreaks_.AdjustForEdit(Pos, Delta, WholeLines);
}

void TTextStore::ClearHighlighting()
{
    // Every record loses its tokens and state and is marked for highlighting again, and
    // highlighting restarts at the first record.
    for (TLineRecord* line = first_; line; line = line->Next) {
        line->Tokens.reset();
        line->State = nullptr;
        line->Flags |= lfHighlightIncomplete;
    }
    lineStates_.Clear();
    ++changes_;
    highlightFrom_ = first_;
}
