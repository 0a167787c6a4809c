// The highlighting run: the parser's tokens over a stretch of lines, written one token byte per
// character into the line records with the state each line ends in (see memo_highlight.cpp for
// where runs start and end, and which lines a run still owes).
#pragma once

#include "editor/custom_syntax_memo.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

// A run must still read the line: it has no tokens, or they are a guess.
inline bool OwesTokens(const TLineRecord& Line)
{
    return !Line.Tokens || (Line.Flags & lfTokensOwed);
}

class TCustomSyntaxMemo::THighlightRun {
public:
    // A run of Parser's own tokenizer on the editor's stream.
    THighlightRun(TCustomSyntaxMemo& Memo, TCustomSyntaxMemoParser& Parser)
        : memo_(Memo), parser_(Parser), tokenizer_(Parser), stream_(Memo.edStream_),
          states_(Memo.TextStore().LineStates())
    {
    }
    // What a run of Tokenizer (one of Parser's) on Stream writes, up to the line End: every line
    // whatever it held, or, for a Guess, only the lines still owed, which stay owed and keep the
    // states they had (the lines in view are read so before they are painted).
    enum TRewrite { rwEvery, rwGuess };
    // Such a run touches nothing else of the editor, so that runs on stretches of their own may go
    // on at the same time on other threads.
    THighlightRun(TCustomSyntaxMemo& Memo, TCustomSyntaxMemoParser& Parser, TTokenizer& Tokenizer,
                  TEdStream& Stream, TLineRecord* End, TRewrite Rewrite)
        : memo_(Memo), parser_(Parser), tokenizer_(Tokenizer), stream_(Stream),
          states_(Memo.TextStore().LineStates()), end_(End), rewrites_(true), guesses_(Rewrite == rwGuess)
    {
    }

    // Starts the run one line before First, or further back where the lines before have no
    // tokens or no state to resume in, and resumes the tokenizer in the state of the line before.
    void Start(TLineRecord* First)
    {
        memo_.FireTokenSeen(-1, -1, -1);
        Begin(First);
    }

    // Where the run would end, it goes on instead at the next owed line before End (null: the end
    // of the text), as a new run would start there; it ends when there is none.
    void SweepTo(TLineRecord* End)
    {
        sweeps_ = true;
        sweepEnd_ = End;
    }

    // Starts at the beginning of Line, whose first character is at LineStart, resumed in State
    // (null: where a text starts).
    void StartAt(TLineRecord* Line, int LineStart, const TLineState* State)
    {
        line_ = Line;
        offset_ = 0;
        stream_.SetRange(line_, 0, LineStart);
        TakeLine();
        // A handler of the token event sees every token whole.
        tokenizer_.SetLinePauses(!memo_.OnTokenSeen);
        tokenizer_.ResumeAt(State);
    }

    // Runs on until the run ends (true) or Budget lines were written (0: no limit), where it
    // stops with the line it reached marked. An exception of the parser ends the run with the
    // line being scanned still marked and its old token bytes in place.
    bool Continue(int Budget)
    {
        budget_ = Budget;
        sliceLines_ = 0;
        if (suspended_)
            Resume();
        try {
            if (!parser_.CustomParseMissing())
                Scan();
            if (suspended_) {
                Suspend();
                return false;
            }
            if (pending_)
                FinishLine(false);
        } catch (...) {
            if (line_)
                line_->Flags |= lfHighlightIncomplete;
            tokenizer_.ResumeAt(nullptr);
            throw;
        }
        tokenizer_.ResumeAt(nullptr);
        return true;
    }

    TCustomSyntaxMemoParser& Parser() const { return parser_; }
    // The run stopped before End after a line that no longer ends in the state it kept: End's
    // tokens do not follow from it.
    bool EndOwed() const { return endOwed_; }
    // The lines read to their end and stored in all slices, and in the last one.
    int Highlighted = 0;
    int SliceLines() const { return sliceLines_; }

private:
    // The run starts before the owed lines that precede First, as the first of them may be the
    // first one changed, and one line before that, since how a line ends may depend on how the
    // next one begins; and further back where that line's predecessor keeps no state.
    void Begin(TLineRecord* First)
    {
        line_ = First;
        counter_ = 0;
        while (line_->Prev) {
            while (line_->Prev && OwesTokens(*line_->Prev)) {
                line_ = line_->Prev;
                --counter_;
            }
            if (!line_->Prev)
                break;
            line_ = line_->Prev;
            --counter_;
            if (!line_->Prev || line_->Prev->State)
                break;
        }
        StartAt(line_, memo_.TextStore().StartOf(line_), line_->Prev ? line_->Prev->State : nullptr);
    }

    // The next line the sweep reads, after the current one; null when there is none. The lines
    // passed over count against the slice's lines, many to one.
    TLineRecord* NextToSweep()
    {
        if (sweptPastEnd_)
            return nullptr;
        int passed = 0;
        for (TLineRecord* line = line_->Next; line && line != sweepEnd_; line = line->Next) {
            if (OwesTokens(*line)) {
                sliceLines_ += passed / LinesPassedPerLineRead;
                return line;
            }
            ++passed;
        }
        return nullptr;
    }

    // The buffer the current line's new tokens go into, holding its tokens as they were.
    void TakeLine()
    {
        const std::size_t length = std::size_t(line_->Length());
        new_.resize(length);
        if (line_->Tokens)
            std::memcpy(new_.data(), line_->Tokens.get(), length);
        pending_ = true;
        changed_ = false;
    }

    void Scan()
    {
        TEdStream& stream = stream_;
        // The rest of a token that the last slice did not write.
        if (fillLeft_ > 0 && !Fill(std::exchange(fillLeft_, 0), fillToken_, fillKeepPlain_))
            return;
        while (!stream.EndOfText() && !stop_) {
            if (BudgetSpent()) {
                suspended_ = true;
                return;
            }
            bool rescanning = false;
            bool pending = false;
            do {
                const int start = stream.GetPosition();
                int length = 0;
                int token = tokenizer_.NextToken(&memo_, stream, length);
                if (length <= 0) {
                    if (!stream.EndOfText())
                        stream.Next();
                    length = 1;
                }
                if (memo_.OnTokenSeen)
                    token = memo_.FireTokenSeen(token, start, stream.GetPosition());
                token &= 0xFF;
                pending = tokenizer_.ContainerPending();
                if (pending && !rescanning) {
                    // The container's text is scanned again with its states; what they leave as
                    // plain text keeps the container's token. The line is compared with its
                    // tokens from before the run, not with this first pass: a container that
                    // ran on past the line end leaves the line marked as changed instead.
                    // This is the first token of the loop: the run still stands at its start.
                    TLineRecord* const savedLine = line_;
                    const int savedOffset = offset_;
                    const int savedCounter = counter_;
                    Fill(length, std::uint8_t(token), false);
                    if (line_ != savedLine || !pending_) {
                        if (!stop_ && pending_) {
                            WriteTokens();
                            line_->Flags |= lfHighlightIncomplete;
                        }
                        line_ = savedLine;
                        TakeLine();
                        changed_ = true;
                    }
                    stream.SetPosition(start);
                    counter_ = savedCounter;
                    offset_ = savedOffset;
                    pending_ = true;
                    stop_ = false;
                    rescanning = true;
                } else if (!Fill(length, std::uint8_t(token), rescanning)) {
                    return;
                }
            } while (!stream.EndOfText() && pending);
        }
    }

    // Writes Token over Length characters, finishing each line it completes. Once the slice's
    // lines are written the rest of the token waits for the next slice (false), unless a
    // container is pending.
    bool Fill(int Length, std::uint8_t Token, bool KeepPlain)
    {
        const bool writes = !(KeepPlain && Token == 0);
        // A line's share of the token at a time.
        for (int i = 0; i < Length && pending_;) {
            const int lineLength = line_->Length();
            const int n = std::min(Length - i, std::max(lineLength - offset_, 1));
            if (writes && offset_ < lineLength)
                std::memset(new_.data() + offset_, Token, std::size_t(std::min(n, lineLength - offset_)));
            offset_ += n;
            i += n;
            if (offset_ >= lineLength) {
                FinishLine(i < Length);
                if (i < Length && pending_ && BudgetSpent() && !tokenizer_.ContainerPending()) {
                    fillLeft_ = Length - i;
                    fillToken_ = Token;
                    fillKeepPlain_ = KeepPlain;
                    suspended_ = true;
                    return false;
                }
            }
        }
        return true;
    }

    bool BudgetSpent() const { return budget_ > 0 && sliceLines_ >= budget_; }

    // Between slices the line being read is owed: its tokens may no longer follow from the line
    // before, which the run has written, and a run that does not go on leaves it so. The stream
    // may serve others meanwhile.
    void Suspend()
    {
        TEdStream& stream = stream_;
        streamLine_ = stream.Line();
        streamOffset_ = stream.Offset();
        streamPosition_ = stream.GetPosition();
        line_->Flags |= lfTokensOwed;
    }

    // The text is as the last slice left it.
    void Resume()
    {
        suspended_ = false;
        stream_.SetRange(streamLine_, streamOffset_, streamPosition_ - streamOffset_);
    }

    // The new tokens go into the line, unless they are the ones it holds.
    void WriteTokens()
    {
        const std::size_t length = new_.size();
        if (!line_->Tokens)
            line_->Tokens = std::make_unique_for_overwrite<std::uint8_t[]>(length);
        else if (std::memcmp(line_->Tokens.get(), new_.data(), length) == 0)
            return;
        std::memcpy(line_->Tokens.get(), new_.data(), length);
    }

    // The line gets its tokens and the state it ends in (none when a token runs on past its end
    // without pausing there). The run ends at a line that ends in the state it ended in before:
    // the lines after it read as they did, once the run is past the line before the first line it
    // was asked to highlight, unless the next line is owed or the run rewrites its lines. A guess
    // goes into owed lines only.
    void FinishLine(bool CharsRemain)
    {
        const TLineState* const before = line_->State;
        const TLineState* const now = CharsRemain ? nullptr : tokenizer_.LineEndState(states_);
        const bool settles = now && now == before && !changed_;
        stop_ = !rewrites_ && settles && counter_ >= 0 && (!line_->Next || !OwesTokens(*line_->Next));
        pending_ = false;
        ++Highlighted;
        ++sliceLines_;
        if (guesses_) {
            if (OwesTokens(*line_)) {
                WriteTokens();
                line_->Flags |= lfTokensOwed;
            }
        } else {
            WriteTokens();
            line_->State = now;
            std::uint32_t& flags = line_->SettledFlags();
            flags = (flags & ~(lfNeedsHighlight | lfHighlightIncomplete | lfTokensOwed)) | lfRepaint;
        }
        if (stop_ && sweeps_) {
            if (TLineRecord* next = NextToSweep()) {
                stop_ = false;
                Begin(next);
            }
            return;
        }
        if (stop_)
            return;
        if (line_->Next == end_) {
            endOwed_ = end_ && !settles;
            stop_ = true;
            return;
        }
        sweptPastEnd_ = sweptPastEnd_ || (sweeps_ && line_->Next == sweepEnd_);
        line_ = line_->Next;
        offset_ = 0;
        ++counter_;
        TakeLine();
    }

    TCustomSyntaxMemo& memo_;
    TCustomSyntaxMemoParser& parser_;
    TTokenizer& tokenizer_;
    TEdStream& stream_;
    TLineStates& states_;
    // The line the run stops before (null: the end of the text), and whether it writes every line
    // up to there instead of stopping where the lines end as they ended before.
    TLineRecord* const end_ = nullptr;
    const bool rewrites_ = false;
    const bool guesses_ = false;
    bool endOwed_ = false;
    // A sweep goes on up to sweepEnd_ (null: the end of the text).
    bool sweeps_ = false;
    TLineRecord* sweepEnd_ = nullptr;
    bool sweptPastEnd_ = false;
    static constexpr int LinesPassedPerLineRead = 256;
    TLineRecord* line_ = nullptr;
    // The current line's new tokens.
    std::vector<std::uint8_t> new_;
    int offset_ = 0;
    // The current line's distance from the line the run was asked to start at.
    int counter_ = 0;
    // A line of the run is pending: its tokens are being read.
    bool pending_ = false;
    bool stop_ = false;
    // The current line's stored tokens were already replaced in this run.
    bool changed_ = false;
    // Slicing: the lines this slice may write (0: any number) and has written; where the run
    // stopped, with the rest of the token being written and the stream's place.
    int budget_ = 0;
    int sliceLines_ = 0;
    bool suspended_ = false;
    int fillLeft_ = 0;
    std::uint8_t fillToken_ = 0;
    bool fillKeepPlain_ = false;
    TLineRecord* streamLine_ = nullptr;
    int streamOffset_ = 0;
    int streamPosition_ = 0;
};
