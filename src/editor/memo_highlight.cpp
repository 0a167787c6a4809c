// The highlighting driver: after an edit it runs the active parser over as few lines as it can
// and writes one token byte per character into the line records, and the state each line ends
// in.
//
// A run starts one line before the first changed line (further back where the lines before it
// are owed or keep no state), resumed in the state the line before it ended in, always scans the
// changed line, and ends at the first line from the changed one on that ends in the state it
// ended in before: the lines after it read as they did. A token that opens a container is scanned
// once more from its start with the container's states.
//
// One rule keeps the tokens right. A line is owed when a run must still read it: it has no tokens,
// or its tokens are a guess (lfTokensOwed). A line that is not owed holds the tokens and the end
// state that a run gives it resumed in the state the line before it keeps (reading on from the
// nearest line before that keeps one). So a run ends only after a line that ends in the state it
// kept and before a line that is not owed; a run that stops anywhere else (a slice's end, a part's
// end) leaves the line it would have read next owed. Once no line is owed, the tokens are those of
// one pass over the whole text. Every owed line lies where the run under way will read, or the
// backlog is set: the highlighter then sweeps from the first owed line to the end of the text, in
// idle time, and at once for whoever asks for the tokens. The lines in view are read before they
// are painted, as guesses.
//
// A run writes at most HighlightSliceLines lines in one go. The rest follows from the event loop,
// slice by slice, as long as nothing else changed the text or used a parser meanwhile; otherwise
// the run is dropped, leaving the line it had reached owed, and the backlog set. A parser that
// can returns a long token (a comment opened and left open up to the end of the text) line by
// line, so that a slice does not read on to the token's end.
#include "editor/highlight_run.h"

#include "platform/rtl/application.h"
#include "platform/rtl/exception.h"

#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

void TCustomSyntaxMemo::TRunDeleter::operator()(THighlightRun* Run) const
{
    delete Run;
}

namespace {

// Counts the slices of all runs of all editors: a run may go on with its parser only when no
// other slice used a parser since its own.
unsigned slicesRun = 0;

// The lines before the view that the lines in view may be read from, at most.
constexpr int MaxLinesReadBackInView = 256;

} // namespace

void TCustomSyntaxMemo::UpdateHighlighting()
{
    if (TLineRecord* line = TextStore().HighlightFrom())
        HighlightFrom(line);
}

void TCustomSyntaxMemo::HighlightFrom(TLineRecord* Line)
{
    TextStore().SetHighlightFrom(Line);
    if (Line)
        Line->Flags |= lfNeedsHighlight;
    RunHighlighter();
}

void TCustomSyntaxMemo::SweepFrom(TLineRecord* Line, TLineRecord* End)
{
    sweepNext_ = true;
    sweepEnd_ = End;
    HighlightFrom(Line);
}

void TCustomSyntaxMemo::HighlightAll()
{
    TLineRecord* first = TextStore().FirstLine();
    if (!first)
        return;
    const bool whole = std::exchange(wholeRuns_, true);
    // A text without tokens (a document loaded, a parser installed) is read in parts on several
    // threads when it is long enough.
    if (!HighlightOnThreads(first, nullptr))
        HighlightFrom(first);
    DrainHighlightBacklog();
    wholeRuns_ = whole;
}

void TCustomSyntaxMemo::FinishHighlighting()
{
    const bool whole = std::exchange(wholeRuns_, true);
    if (SlicedRunCanGoOn())
        RunSlice();
    else
        DropSlicedRun();
    DrainHighlightBacklog();
    wholeRuns_ = whole;
}

// The backlog is taken to its end: a sweep from the first owed line to the end of the text reads
// every owed line, unless something stops it and sets the backlog again. While the parser is busy
// with another run, the backlog waits for the event loop.
void TCustomSyntaxMemo::DrainHighlightBacklog()
{
    while (!(CurrentParser() && CurrentParser()->Busy()) && StartBacklogSweep())
        RunHighlighter();
}

bool TCustomSyntaxMemo::StartBacklogSweep()
{
    if (!std::exchange(highlightBacklog_, false))
        return false;
    TLineRecord* owed = FirstOwedLine();
    if (!owed)
        return false;
    TextStore().SetHighlightFrom(owed);
    owed->Flags |= lfNeedsHighlight;
    sweepNext_ = true;
    sweepEnd_ = nullptr;
    return true;
}

bool TCustomSyntaxMemo::SlicedRunCanGoOn() const
{
    return slicedRun_ && ready_ && sliceStore_ == &TextStore() && sliceChanges_ == TextStore().Changes() &&
           sliceCount_ == slicesRun && &slicedRun_->Parser() == CurrentParser() && !slicedRun_->Parser().Busy();
}

void TCustomSyntaxMemo::RunHighlighter()
{
    // Asked from within a slice (by a token handler): the run comes after this one.
    if (slicing_) {
        PostRun();
        return;
    }
    DropSlicedRun();
    TTextStore& store = TextStore();
    TLineRecord* first = store.HighlightFrom();
    store.SetHighlightFrom(nullptr);
    const bool sweeps = std::exchange(sweepNext_, false);
    highlightedLines_ = 0;
    if (!ready_)
        return;
    TCustomSyntaxMemoParser* parser = CurrentParser();
    if (!parser || !first || !(first->SettledFlags() & (lfNeedsHighlight | lfHighlightIncomplete))) {
        FireTokenSeen(-2, -2, -2);
        return;
    }
    if (parser->Busy()) {
        // Another run is inside a container with this parser: this one waits for it to end.
        store.SetHighlightFrom(first);
        first->Flags |= lfNeedsHighlight;
        highlightBacklog_ = true;
        PostRun();
        return;
    }
    slicedRun_.reset(new THighlightRun(*this, *parser));
    if (sweeps)
        slicedRun_->SweepTo(sweepEnd_);
    try {
        slicedRun_->Start(first);
    } catch (...) {
        slicedRun_.reset();
        ReportHighlightFailure();
        FireTokenSeen(-2, -2, -2);
        return;
    }
    RunSlice();
}

// One slice of the run; a run that goes on is taken up again once the events now waiting have
// been handled.
void TCustomSyntaxMemo::RunSlice()
{
    THighlightRun& run = *slicedRun_;
    ++slicesRun;
    bool ended = true;
    slicing_ = true;
    try {
        ended = run.Continue(wholeRuns_ ? 0 : std::max(1, HighlightSliceLines));
    } catch (...) {
        ReportHighlightFailure();
    }
    slicing_ = false;
    highlightedLines_ = run.Highlighted;
    if (run.SliceLines() > 0)
        InvalidateLines();
    if (!ended) {
        sliceStore_ = &TextStore();
        sliceChanges_ = TextStore().Changes();
        sliceCount_ = slicesRun;
        PostRun();
        return;
    }
    slicedRun_.reset();
    FireTokenSeen(-2, -2, -2);
    if (highlightBacklog_)
        PostRun();
}

// A run left between slices is dropped: the line it had reached is owed, and so may be lines it
// would have swept to.
void TCustomSyntaxMemo::DropSlicedRun()
{
    if (!slicedRun_)
        return;
    slicedRun_.reset();
    highlightBacklog_ = true;
    FireTokenSeen(-2, -2, -2);
}

void TCustomSyntaxMemo::ReportHighlightFailure()
{
    WithCaughtException([](Exception& E) {
        if (Application)
            Application->HandleException(E);
        else
            TApplication::ReportException(E);
    });
}

// The run goes on where its last slice stopped when nothing changed meanwhile; otherwise a run
// starts at the line an edit has named since, or else sweeps the backlog.
void TCustomSyntaxMemo::PostRun()
{
    if (runPosted_)
        return;
    runPosted_ = true;
    QTimer::singleShot(0, this, [this] {
        runPosted_ = false;
        AtBoundary([this] {
            if (SlicedRunCanGoOn()) {
                RunSlice();
                return;
            }
            DropSlicedRun();
            if (TextStore().HighlightFrom() || StartBacklogSweep())
                RunHighlighter();
        });
    });
}

// The owed lines in view (a large edit's, whose run goes on in idle time) are read before they are
// painted, resumed in the state the line before them keeps, which may be the one it ended in
// before the edit. What that gives them is a guess: they stay owed and keep their states, and the
// run in idle time reads them when it gets there. A handler of the token event sees every token
// once, from that run.
void TCustomSyntaxMemo::HighlightView()
{
    TCustomSyntaxMemoParser* parser = CurrentParser();
    if (!ready_ || slicing_ || OnTokenSeen || !parser || parser->Busy() || TextStore().LineCount() == 0)
        return;
    int start = 0;
    TLineRecord* line = TextStore().TopLineRecord(&start);
    int rows = VisibleLines + 1;
    for (; line && rows > 0 && !OwesTokens(*line); --rows) {
        start += line->Length();
        line = line->Next;
    }
    if (!line || rows == 0)
        return;
    TLineRecord* end = line;
    for (; end && rows > 0; --rows)
        end = end->Next;
    // After a line that ends inside a token that cannot resume, the reading starts where that
    // token began (a token that long is left to the run in idle time).
    for (int back = 0; line->Prev && !line->Prev->State && !OwesTokens(*line->Prev); ++back) {
        if (back == MaxLinesReadBackInView)
            return;
        line = line->Prev;
        start -= line->Length();
    }
    const std::unique_ptr<TTokenizer> tokenizer = parser->NewTokenizer();
    if (!tokenizer)
        return;
    TEdStream stream(this);
    THighlightRun run(*this, *parser, *tokenizer, stream, end, THighlightRun::rwGuess);
    run.StartAt(line, start, line->Prev ? line->Prev->State : nullptr);
    try {
        run.Continue(0);
    } catch (...) {
        // The run going on in idle time meets the failure again and reports it.
    }
}

TLineRecord* TCustomSyntaxMemo::FirstOwedLine() const
{
    for (TLineRecord* line = TextStore().FirstLine(); line; line = line->Next) {
        if (OwesTokens(*line))
            return line;
    }
    return nullptr;
}

// A handler's failure does not stop the run.
int TCustomSyntaxMemo::FireTokenSeen(int Token, int StartPos, int EndPos)
{
    if (!OnTokenSeen)
        return Token;
    const TTokenSeenEvent handler = OnTokenSeen;
    try {
        handler(this, Token, StartPos, EndPos);
    } catch (...) {
    }
    return Token;
}
