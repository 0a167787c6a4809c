// The editor core: the document shown, selection, replacing the selection, lines, loading and
// saving.
#include "editor/document/memo_core.h"

#include "editor/document/memo_strings.h"

#include "platform/rtl/events.h"
#include "platform/rtl/streams.h"
#include "platform/ui/beep.h"

#include <algorithm>
#include <cstdlib>
#include <utility>

namespace {

// Text is inserted in blocks of this size, a block never ending between CR and LF.
constexpr std::size_t InsertBlockSize = 8192;

// Text shorter than a block goes whole; otherwise a full block whose last byte is CR is cut one
// short. For example, with CR at index 8191, the first block is 8191 bytes and the CR starts the
// next, next to its LF.
std::size_t BlockLength(std::string_view Text)
{
    if (Text.size() < InsertBlockSize)
        return Text.size();
    return Text[InsertBlockSize - 1] == '\r' ? InsertBlockSize - 1 : InsertBlockSize;
}

} // namespace

TMemoCore::TMemoCore(TComponent* AOwner)
    : TComponent(AOwner), store_(std::make_unique<TTextStore>()),
      lines_(std::make_unique<TSyntaxMemoStrings>(this))
{
    // The store's callbacks are bound to this editor before the recorder is set up.
    BindStore(*store_);
    RecordUndo(rkRecordingOn);
    RecordUndo(rkEmpty);
}

TMemoCore::~TMemoCore()
{
    // A link may ask to be forgotten while it is told.
    const std::vector<TEditorLink*> links = std::exchange(links_, {});
    // Because the list was swapped out first, a link that calls RemoveFreeNotification here erases
    // from the now empty links_, not from the vector being walked.
    for (TEditorLink* link : links)
        link->EditorFreed(this);
    // The store's callbacks capture this, so they are cleared before the store is destroyed with
    // the members.
    UnbindStore(*store_);
}

// --- parsers ---

void TMemoCore::FreeNotification(TEditorLink* Link)
{
    // A link already listed is not added again, so EditorFreed reaches it once.
    if (std::find(links_.begin(), links_.end(), Link) == links_.end())
        links_.push_back(Link);
}

void TMemoCore::RemoveFreeNotification(TEditorLink* Link)
{
    // Erase-remove drops every copy of Link; a link that is not listed leaves the list as it is.
    links_.erase(std::remove(links_.begin(), links_.end(), Link), links_.end());
}

// --- the document ---

void TMemoCore::BindStore(TTextStore& Store)
{
    TCustomBookmarks& bookmarks = Store.NamedBookmarks();
    bookmarks.OnFree = [this](const QString& Name) { Fire(OnCustomBookmarkFree, this, Name); };
    // Named bookmarks are not drawn: their moves repaint only what else is flagged.
    bookmarks.OnChange = [this] { InvalidateLines(); };
    if (Store.Marks())
        BindMarks(*Store.Marks());
    // Both breakpoint lists get the same three handlers; the casts give the initializer list one
    // element type.
    for (TSM_Breakpoints* list : {static_cast<TSM_Breakpoints*>(&Store.Breakpoints()),
                                  static_cast<TSM_Breakpoints*>(&Store.CodeBreaks())}) {
        // A breakpoint change repaints only the shown lines holding its one position.
        list->OnInvalidate = [this](int Pos) { InvalidateRange(Pos, Pos); };
        list->OnBreakpointFree = [this](TObject*, TSM_BreakpointData* Entry) {
            Fire(OnBreakpointFree, this, Entry);
        };
        list->OnBreakpointStateChange = [this](TObject*, TSM_BreakpointData* Entry) {
            Fire(OnBreakpointStateChange, this, Entry);
        };
    }
}

// A store that leaves the editor reports to nobody until it is shown again.
void TMemoCore::UnbindStore(TTextStore& Store)
{
    Store.NamedBookmarks().OnFree = nullptr;
    Store.NamedBookmarks().OnChange = nullptr;
    if (Store.Marks()) {
        Store.Marks()->OnFree = nullptr;
        Store.Marks()->OnChange = nullptr;
    }
    for (TSM_Breakpoints* list : {static_cast<TSM_Breakpoints*>(&Store.Breakpoints()),
                                  static_cast<TSM_Breakpoints*>(&Store.CodeBreaks())}) {
        list->OnInvalidate = nullptr;
        list->OnBreakpointFree = nullptr;
        list->OnBreakpointStateChange = nullptr;
    }
}

void TMemoCore::BindMarks(TMarkList& Marks)
{
    Marks.OnFree = [this](TMark* Mark) { Fire(OnMarkFree, this, Mark); };
    Marks.OnChange = [this](TMark* Mark) { Fire(OnMarkChange, this, Mark); };
}

std::unique_ptr<TTextStore> TMemoCore::ExchangeTextStore(std::unique_ptr<TTextStore> Store)
{
    if (!Store)
        return Store;
    // The old store is unbound before the swap, so the store handed back no longer calls into this
    // editor.
    UnbindStore(*store_);
    std::swap(Store, store_);
    BindStore(*store_);
    store_->SetHighlightFrom(nullptr);
    paintingEnabled_ = false;
    Invalidate();
    return Store;
}

// --- selection ---

void TMemoCore::SetSelection(int Start, int End, bool)
{
    // With -1, End is ignored. Otherwise each end is clamped on its own and the order is kept:
    // with a length of 10, (12, -3) gives 10..0.
    if (Start == -1) {
        selStart_ = 0;
        selEnd_ = TextLength();
    } else {
        selStart_ = std::clamp(Start, 0, TextLength());
        selEnd_ = std::clamp(End, 0, TextLength());
    }
}

std::string TMemoCore::SelText(TLineEnds Ends)
{
    return store_->GetText(selStart_, selEnd_, Ends);
}

// --- editing ---

void TMemoCore::ReplaceSelection(std::string_view Text)
{
    BeginUndoBlock(ubReplaceSelection);
    // The edit is opened in the log only outside undo and when none is pending; whatever is
    // pending is closed once the new text is in.
    if (!undoing_ && !pending_)
        RecordUndo(rkEdit, rpOpen, 0, Text);
    // The selection is unordered, so a selection from 9 to 4 deletes 4..9.
    const auto [start, end] = OrderRange(selStart_, selEnd_);
    if (start != end)
        DeleteText(start, end);
    // In append mode (set while loading) the text goes to the end, so each block ReadStream reads
    // follows the one before.
    const int pos = appendMode_ ? TextLength() : start;
    selStart_ = selEnd_ = pos;
    InsertText(pos, Text);
    if (pending_)
        RecordUndo(rkEdit, rpClose);
    // While held, the highlighting is left to the last ReleaseHighlighting.
    if (!HighlightingHeld())
        UpdateHighlighting();
    EndUndoBlock(ubReplaceSelection);
#ifndef NDEBUG
    // Debug builds stop at the first edit that leaves the store breaking its own rules.
    if (const std::string breach = store_->CheckInvariants(); !breach.empty())
        qFatal("text store after an edit: %s", breach.c_str());
#endif
}

// Text goes in normalised, block by block; one character is a block of its own, so the store
// only ever holds CR as its line end and every other byte as it came.
void TMemoCore::InsertText(int Pos, std::string_view Text)
{
    // Returning here also keeps Pos - 1 below from naming a position before the insert.
    if (Text.empty())
        return;
    const int start = Pos;
    while (!Text.empty()) {
        // Pos moves by the normalised size, which can be less than the block: "a\r\nb" is 4 bytes
        // in and 3 out.
        const std::size_t length = BlockLength(Text);
        NormalizeLineEnds(conversion_, Text.substr(0, length));
        Text.remove_prefix(length);
        InsertBlock(Pos, conversion_);
        Pos += int(conversion_.size());
    }
    // Only the edited lines can have reached the re-wrap length.
    if (WordWrap || store_->LongestLine() >= ReWrapLength)
        ReWrap(store_->LineAt(start), store_->LineAt(Pos - 1));
}

void TMemoCore::NoteHeldEdit(int Pos, int Count)
{
    if (highlightHolds_ <= 0)
        return;
    // The range is kept in current positions. Range 10..20, then 5 deleted at 12: To becomes
    // max(12, 15) = 15. Then 3 inserted at 30: To 15 lies before 30, so it becomes max(15, 33) =
    // 33.
    if (heldEditFrom_ < 0)
        heldEditFrom_ = heldEditTo_ = Pos;
    else if (heldEditTo_ >= Pos)
        heldEditTo_ = std::max(Pos, heldEditTo_ + Count); // moves with the text behind the edit
    heldEditFrom_ = std::min(heldEditFrom_, Pos);
    heldEditTo_ = std::max(heldEditTo_, Pos + std::max(Count, 0));
}

// The text before the first held edit and after the last never changed meanwhile, so its lines
// keep their tokens.
void TMemoCore::ReleaseHighlighting()
{
    // Nested holds: only the release that brings the count to 0 goes on.
    if (--highlightHolds_ > 0)
        return;
    const int from = std::exchange(heldEditFrom_, -1);
    const int to = std::exchange(heldEditTo_, -1);
    // from < 0: nothing was edited while held. The range was reset first, so a hold taken during
    // highlighting starts empty.
    if (from >= 0)
        HighlightChangedLines(from, to);
}

void TMemoCore::InsertBlock(int Pos, std::string_view Text)
{
    const int count = int(Text.size());
    // Noted before the store changes, in positions of the text before the insertion.
    NoteHeldEdit(Pos, count);
    store_->Insert(Pos, Text, VisibleLines);
    Fire(OnTextChange, this, Pos, count);
    // The store is told whether the block ends on a line end.
    store_->ShiftBreakpoints(Pos, count, Text.back() == LineEndChar);
    // The caret lands after the block, which is where InsertText puts the next block.
    selStart_ = selEnd_ = Pos + count;
}

void TMemoCore::DeleteText(int Start, int End)
{
    // min and abs accept Start and End in either order; the count is negative for a removal.
    NoteHeldEdit(std::min(Start, End), -std::abs(End - Start));
    const TEditResult result = store_->Delete(Start, End);
    const int size = End - Start;
    // When the delete empties the store, it skips re-wrapping, resets the caret to 0 and reports
    // an extent of 0.
    if (result.Emptied) {
        selStart_ = selEnd_ = 0;
        Fire(OnTextChange, this, 0, 0);
    } else {
        if (WordWrap || store_->LongestLine() >= ReWrapLength)
            ReWrap(result.First, result.Last);
        // The extent is negative: the characters removed.
        Fire(OnTextChange, this, Start, -size);
    }
    store_->ShiftBreakpoints(Start, -size, result.WholeLines);
}

std::optional<TLineEnds> TMemoCore::ReadStream(TStream& Source, TEncodingSniffer* Sniffer)
{
    std::string block(InsertBlockSize, '\0');
    bool read = false;
    std::optional<TLineEnds> ends;
    while (true) {
        std::int64_t count = Source.Read(block.data(), std::int64_t(block.size()));
        if (count <= 0)
            break;
        // A full 8192-byte read ending in CR inserts 8191 bytes and steps the stream back one
        // byte.
        if (std::size_t(count) == InsertBlockSize && block[InsertBlockSize - 1] == '\r') {
            // The CR is read again with the next block, so that a CR LF pair stays one line end.
            --count;
            Source.Seek(-1, soCurrent);
        }
        const std::string_view text(block.data(), std::size_t(count));
        // The sniffer sees the raw bytes, before line ends are normalised.
        if (Sniffer)
            Sniffer->Feed(text);
        // The first block that holds a line end decides; later blocks are looked at only while
        // none has been found.
        if (!ends)
            ends = FirstLineEnd(text);
        ReplaceSelection(text);
        // Collapsing the selection makes the next block go in after this one instead of replacing
        // it.
        selStart_ = selEnd_;
        read = true;
    }
    // An empty stream still deletes the selection once, which empties the text when everything is
    // selected.
    if (!read)
        ReplaceSelection({});
    Changed();
    return ends;
}

void TMemoCore::LoadFromStream(TStream& Stream)
{
    RecordUndo(rkEmpty);
    // Updates are bracketed only when painting was on; the same flag decides the EndUpdate on both
    // paths.
    const bool lock = paintingEnabled_;
    if (lock)
        lines_->BeginUpdate();
    // Nothing is recorded while loading: the log is emptied afterwards.
    const bool recording = recording_;
    recording_ = false;
    appendMode_ = true;
    try {
        // With the whole text selected, the first block read replaces the old text and append mode
        // adds the rest at the end.
        SetSelection(-1, 0, true);
        TEncodingSniffer sniffer;
        // When no line end was read, the store's FileLineEnds is LF.
        store_->FileLineEnds = ReadStream(Stream, &sniffer).value_or(TLineEnds::LF);
        store_->FileEncoding = sniffer.Verdict();
    } catch (...) {
        // On a failed read, append mode, recording and the update bracket are restored before the
        // error goes on; the text keeps what was read so far.
        appendMode_ = false;
        recording_ = recording;
        if (lock)
            lines_->EndUpdate();
        throw;
    }
    appendMode_ = false;
    recording_ = recording;
    store_->ClearHighlighting();
    SetSelection(0, 0, true);
    VirtualColumn = 0;
    SetTopLine(0);
    if (lock)
        lines_->EndUpdate();
    RecordUndo(rkEmpty);
}

void TMemoCore::SaveToStream(TStream& Stream)
{
    RecordUndo(rkEmpty);
    // Any line style other than lsCRLF writes CR line ends.
    store_->WriteText(Stream, 0, TextLength(),
                      store_->SelLineStyle == lsCRLF ? TLineEnds::CRLF : TLineEnds::CR);
    RecordUndo(rkEmpty);
}

void TMemoCore::SetText(std::string_view Text)
{
    // The text takes LoadFromStream's path through a memory stream; then the line ends and
    // encoding LoadFromStream found are overwritten.
    TMemoryStream stream;
    stream.WriteBuffer(Text.data(), std::int64_t(Text.size()));
    stream.SetPosition(0);
    LoadFromStream(stream);
    // Text the program makes is a new document's, whatever line ends it was handed with.
    store_->FileLineEnds = TLineEnds::LF;
    store_->FileEncoding = TTextEncoding::Windows1252;
}

std::string TMemoCore::GetText()
{
    return store_->GetText(0, TextLength(), store_->SelLineStyle == lsCRLF ? TLineEnds::CRLF : TLineEnds::CR);
}

void TMemoCore::Clear()
{
    // Redraw is switched off and back on only if painting was on when Clear began.
    const bool redraw = paintingEnabled_;
    if (redraw)
        SetRedraw(false);
    SetSelection(-1, 0, true);
    ReplaceSelection({});
    store_->FileLineEnds = TLineEnds::LF;
    store_->FileEncoding = TTextEncoding::Windows1252;
    if (redraw)
        SetRedraw(true);
    RecordUndo(rkEmpty);
}

// --- lines ---

int TMemoCore::LineCount() const
{
    // An empty store still counts as one line.
    return std::max(1, store_->LineCount());
}

int TMemoCore::LineIndex(int Line)
{
    int start = 0;
    // -1 takes the start of the caret's line from LineAt's out parameter.
    if (Line == -1)
        store_->LineAt(selEnd_, nullptr, &start);
    else if (Line >= store_->LineCount())
        start = TextLength();
    else
        start = store_->LineStart(Line);
    return start;
}

int TMemoCore::LineLength(int Pos)
{
    const TLineRecord* line = store_->LineAt(Pos);
    // A line ending in CR counts one less: "ab\r" gives 2. The last line has no CR.
    return line ? line->Length() - (line->EndsLine() ? 1 : 0) : 0;
}

int TMemoCore::LineFromChar(int Pos)
{
    int index = 0;
    store_->LineAt(Pos == -1 ? selEnd_ : Pos, &index);
    return index;
}

std::string TMemoCore::GetLine(int Line, int Capacity)
{
    // Only a negative line, a line past the last, or a Capacity of 0 or less gives an empty
    // string.
    if (Line < 0 || Line >= store_->LineCount() || Capacity <= 0)
        return {};
    const TLineRecord* line = store_->LineByIndex(Line);
    // With "hello\r" and a Capacity of 3, the result is "hel".
    const int length = std::min(line->Length() - (line->EndsLine() ? 1 : 0), Capacity);
    return std::string(std::string_view(line->Text).substr(0, std::size_t(length)));
}

int TMemoCore::CaretColumn()
{
    // After the end of a line, the column comes from the 0-based VirtualColumn plus one.
    if (CaretAfterEOL)
        return VirtualColumn + 1;
    int start = 0;
    const TLineRecord* line = store_->LineAt(selEnd_, nullptr, &start);
    // The caret's offset in its record goes through the tab stops; with no record the column is 1.
    return line ? CaretDisplayColumn(*line, selEnd_ - start, TabStops) : 1;
}

void TMemoCore::SetTopLine(int Line)
{
    // LineCount is at least 1, so the clamp range 0..LineCount()-1 is never empty.
    store_->SetTopLine(std::clamp(Line, 0, LineCount() - 1));
}

// --- view hooks ---

void TMemoCore::ReWrap(TLineRecord*, TLineRecord*) {}

void TMemoCore::Changed()
{
    Fire(OnChange, this);
}

void TMemoCore::Beep()
{
    MessageBeep();
}
