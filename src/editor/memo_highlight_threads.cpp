// Highlighting a text loaded, or the lines of a large edit, on several threads at once. The lines
// are cut into parts of whole lines; each part is read by a tokenizer of its own, resumed in the
// state the line before the part ended in before, and written whatever its lines held. A part
// whose line before now ends otherwise (the edit opened or closed a comment above it) leaves its
// first line owed, and so does the last part for the line after it; a sweep over the parts then
// reads those lines and goes on from each as far as the lines end otherwise than they did. Where
// the edit changes nothing of how its lines end, nothing is left to read.
#include "editor/highlight_run.h"

#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// The processors this process may run on, and at least two: a single processor still gets the
// parts right, only not sooner.
int ThreadCount()
{
    return std::max(2, QThread::idealThreadCount());
}

// Parts per thread: a thread that another program slows down takes fewer of them.
constexpr int PartsPerThread = 4;

} // namespace

bool TCustomSyntaxMemo::HighlightOnThreads(TLineRecord* First, TLineRecord* End)
{
    lastHighlightParts_ = 0;
    TCustomSyntaxMemoParser* parser = CurrentParser();
    if (ThreadedHighlightLength <= 0 || !ready_ || slicing_ || OnTokenSeen || !parser || parser->Busy())
        return false;
    // The line before is read again, as a run reads it: how it ends may depend on how the first
    // line begins.
    if (First->Prev)
        First = First->Prev;
    const int start = TextStore().StartOf(First);
    const int length = (End ? TextStore().StartOf(End) : TextLength()) - start;
    const int partCount = std::min(ThreadCount() * PartsPerThread, length / ThreadedHighlightLength);
    if (partCount < 2)
        return false;

    struct TPart {
        TLineRecord* First = nullptr;
        int Start = 0;
        // The state the line before ended in: the part starts in it (read here, before the part
        // before writes that line anew).
        const TLineState* From = nullptr;
        std::unique_ptr<TTokenizer> Tokenizer;
        std::unique_ptr<TEdStream> Stream;
        std::unique_ptr<THighlightRun> Run;
        // The run read the part to its end.
        bool Written = false;
    };
    std::vector<TPart> parts;
    // Parts of about equal length, each starting on a line of its own, not on the continuation
    // of a wrapped one. The runs on other threads must not settle the flags the line blocks owe:
    // that is done here.
    const int partLength = length / partCount + 1;
    int lines = 0;
    int owed = 0;
    int position = start;
    for (TLineRecord* line = First; line != End; line = line->Next) {
        if (int(parts.size()) < partCount && position - start >= int(parts.size()) * partLength &&
            !line->IsContinuation())
            parts.push_back({line, position, line->Prev ? line->Prev->State : nullptr, nullptr, nullptr, nullptr,
                             false});
        ++lines;
        owed += OwesTokens(*line);
        line->SettledFlags();
        position += line->Length();
    }
    // Most of the lines must need their tokens: the parts write every line.
    if (parts.size() < 2 || owed * 2 < lines)
        return false;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        TPart& part = parts[k];
        part.Tokenizer = parser->NewTokenizer();
        if (!part.Tokenizer)
            return false;
        part.Stream = std::make_unique<TEdStream>(this);
        TLineRecord* const end = k + 1 < parts.size() ? parts[k + 1].First : End;
        part.Run =
            std::make_unique<THighlightRun>(*this, *parser, *part.Tokenizer, *part.Stream, end, THighlightRun::rwEvery);
        part.Run->StartAt(part.First, part.Start, part.From);
    }
    // Each thread takes the next part not yet taken. A part whose run fails keeps the rest of its
    // lines as they were and leaves its first line owed: the sweep meets the failure again on this
    // thread and reports it.
    std::atomic<std::size_t> next = 0;
    const auto readParts = [&parts, &next] {
        for (std::size_t k = next++; k < parts.size(); k = next++) {
            try {
                parts[k].Written = parts[k].Run->Continue(0);
            } catch (...) {
            }
        }
    };
    {
        std::vector<std::jthread> threads;
        const int threadCount = std::min<int>(ThreadCount(), int(parts.size()));
        for (int t = 1; t < threadCount; ++t) {
            try {
                threads.emplace_back(readParts);
            } catch (const std::system_error&) {
                break; // no more threads to be had: the parts are read by those there are
            }
        }
        readParts();
    }
    lastHighlightParts_ = int(parts.size());

    // A part started as it was read where the line before it ends in the state it was read in (the
    // first part: in a state at all).
    bool left = false;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        const TPart& part = parts[k];
        const bool startsAsRead = k == 0 ? !part.First->Prev || part.From
                                         : part.From && part.From == part.First->Prev->State && parts[k - 1].Written;
        if (!startsAsRead || !part.Written) {
            part.First->Flags |= lfTokensOwed;
            left = true;
        }
    }
    if (End && (parts.back().Run->EndOwed() || !parts.back().Written)) {
        End->Flags |= lfTokensOwed;
        left = true;
    }
    TextStore().SetHighlightFrom(nullptr);
    if (left)
        SweepFrom(First, End ? End->Next : nullptr);
    return true;
}
