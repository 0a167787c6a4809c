// The highlighting run: the parser's tokens over a stretch of lines, written one token byte per
// character into the line records (see memo_highlight.cpp for where runs start and end).
#pragma once

#include "editor/custom_syntax_memo.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <utility>

class TCustomSyntaxMemo::THighlightRun {
public:
    // A run of Parser's own tokenizer on the editor's stream.
    THighlightRun(TCustomSyntaxMemo& Memo, TCustomSyntaxMemoParser& Parser)
        : memo_(Memo), parser_(Parser), tokenizer_(Parser), stream_(Memo.edStream_)
    {
    }
    // A run of Tokenizer, one of Parser's, on Stream: it writes the lines from a start line up to
    // End whatever they held, and touches nothing else of the editor, so that runs on stretches
    // of their own may go on at the same time on other threads.
    THighlightRun(TCustomSyntaxMemo& Memo, TCustomSyntaxMemoParser& Parser, TTokenizer& Tokenizer,
                  TEdStream& Stream, TLineRecord* End)
        : memo_(Memo), parser_(Parser), tokenizer_(Tokenizer), stream_(Stream), end_(End), rewrites_(true)
    {
    }

    // Finds where the run starts and prepares the parser.
    void Start(TLineRecord* First)
    {
        FindRestart(First);
        memo_.FireTokenSeen(-1, -1, -1);
        stream_.SetRange(line_, offset_, memo_.TextStore().StartOf(line_));
        TakeLine();
        tokenizer_.ResetState(startToken_);
    }

    // Starts at the beginning of Line, whose first character is at LineStart, in the states a
    // text starts in after plain text.
    void StartAt(TLineRecord* Line, int LineStart)
    {
        line_ = Line;
        stream_.SetRange(line_, 0, LineStart);
        TakeLine();
        tokenizer_.ResetState(0);
    }

    // Runs on until the run ends (true) or Budget lines were written (0: no limit), where it
    // stops with the line it reached marked. An exception of the parser ends the run with the
    // line being scanned still marked and its old token bytes in place.
    bool Continue(int Budget)
    {
        budget_ = Budget;
        sliceLines_ = 0;
        // A handler of the token event sees every token whole.
        tokenizer_.SetTokenPiece(Budget > 0 && !memo_.OnTokenSeen ? std::max(1, memo_.HighlightPieceLength) : 0);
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
            tokenizer_.ResetState(startToken_);
            throw;
        }
        tokenizer_.ResetState(startToken_);
        return true;
    }

    TCustomSyntaxMemoParser& Parser() const { return parser_; }
    // The lines written in all slices, and in the last one.
    int Highlighted = 0;
    int SliceLines() const { return sliceLines_; }

private:
    // Where the parser can resume, with the token it resumes after: the start of the run of
    // equal tokens that ends at the last anchor token before the line's end. Lines without tokens
    // before First (an edit at the end of a line rebuilds that line too) are read again: only the
    // first line starts without a token before it.
    void FindRestart(TLineRecord* First)
    {
        line_ = First;
        counter_ = 0;
        do {
            if (!line_->Prev)
                break;
            line_ = line_->Prev;
            --counter_;
        } while (!line_->Tokens);
        offset_ = 0;
        startToken_ = 0;
        if (!line_->Tokens)
            return;
        TSM_StateSet anchors;
        parser_.GetAnchorStates(anchors);
        if (anchors.Contains(0) && line_->Tokens[0] == 0)
            return;

        TLineRecord* at = line_;
        int pos = at->Length() - 1;
        int counter = counter_;
        // Back from pos over the tokens Skip holds for, across line ends into lines that have
        // tokens, a line at a time: a comment may hold most of the text. False when the tokens
        // ran out first, on the first character that has one.
        const auto backWhile = [&](const auto& Skip) {
            for (;;) {
                const std::uint8_t* tokens = at->Tokens.get();
                while (pos >= 0 && Skip(tokens[pos]))
                    --pos;
                if (pos >= 0)
                    return true;
                if (!at->Prev || !at->Prev->Tokens) {
                    pos = 0;
                    return false;
                }
                at = at->Prev;
                pos = at->Length() - 1;
                --counter;
            }
        };
        backWhile([&anchors](std::uint8_t Token) { return !anchors.Contains(Token); });
        startToken_ = at->Tokens[std::size_t(pos)];
        --pos;
        const bool other = backWhile([this](std::uint8_t Token) { return Token == startToken_; });
        int restart = other ? pos + 1 : 0;
        if (restart == at->Length() && at->Next) {
            at = at->Next;
            restart = 0;
            ++counter;
        }
        line_ = at;
        offset_ = restart;
        counter_ = counter;
    }

    // The current line's tokens as they were, and the buffer the new ones go into.
    void TakeLine()
    {
        const std::size_t length = std::size_t(line_->Length());
        old_ = line_->Tokens.get();
        new_ = std::make_unique<std::uint8_t[]>(length);
        if (old_)
            std::memcpy(new_.get(), old_, length);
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
                    if (line_ != savedLine || !new_) {
                        if (!stop_ && new_) {
                            line_->Tokens = std::move(new_);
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

    // Writes Token over Length characters, finishing each line it completes. A token that runs
    // on into the next line (also in its next piece) makes that line part of the run. Once the
    // slice's lines are written the rest of the token waits for the next slice (false), unless a
    // container is pending.
    bool Fill(int Length, std::uint8_t Token, bool KeepPlain)
    {
        const bool goesOn = tokenizer_.TokenPaused();
        const bool writes = !(KeepPlain && Token == 0);
        // A line's share of the token at a time.
        for (int i = 0; i < Length && new_;) {
            const int lineLength = line_->Length();
            const int n = std::min(Length - i, std::max(lineLength - offset_, 1));
            if (writes && offset_ < lineLength)
                std::memset(new_.get() + offset_, Token, std::size_t(std::min(n, lineLength - offset_)));
            offset_ += n;
            i += n;
            if (offset_ >= lineLength) {
                FinishLine(i < Length || goesOn);
                if (i < Length && new_ && BudgetSpent() && !tokenizer_.ContainerPending()) {
                    fillLeft_ = Length - i;
                    fillToken_ = Token;
                    fillKeepPlain_ = KeepPlain;
                    suspended_ = true;
                    return false;
                }
            }
        }
        if (stop_ && (offset_ != 0 || goesOn) && new_)
            stop_ = false;
        return true;
    }

    bool BudgetSpent() const { return budget_ > 0 && sliceLines_ >= budget_; }

    // Between slices the line reached is marked, so that no other run ends there; the stream
    // may serve others meanwhile.
    void Suspend()
    {
        TEdStream& stream = stream_;
        streamLine_ = stream.Line();
        streamOffset_ = stream.Offset();
        streamPosition_ = stream.GetPosition();
        frontierMarked_ = line_->Flags & lfNeedsHighlight;
        line_->Flags |= lfNeedsHighlight;
    }

    // The text is as the last slice left it; the line's stored tokens may have been replaced.
    void Resume()
    {
        suspended_ = false;
        if (!frontierMarked_)
            line_->Flags &= ~lfNeedsHighlight;
        old_ = line_->Tokens.get();
        stream_.SetRange(streamLine_, streamOffset_, streamPosition_ - streamOffset_);
    }

    // A line whose tokens come out unchanged ends the run once the changed line lies behind,
    // the next line has tokens of its own and no state binds it to this one, unless the run
    // rewrites its lines. A line that had no tokens always takes the new ones.
    void FinishLine(bool CharsRemain)
    {
        const std::size_t length = std::size_t(line_->Length());
        if (rewrites_ || changed_ || tokenizer_.ContainerPending() || !old_ ||
            std::memcmp(old_, new_.get(), length) != 0) {
            stop_ = false;
        } else {
            stop_ = !(line_->Flags & lfNeedsHighlight) && counter_ >= 1 &&
                    (!line_->Next || line_->Next->Tokens) && !tokenizer_.InBoundState();
        }
        pending_ = false;
        if (stop_ && !CharsRemain) {
            new_.reset();
            return;
        }
        ++Highlighted;
        ++sliceLines_;
        line_->Tokens = std::move(new_);
        std::uint32_t& flags = line_->SettledFlags();
        flags = (flags & ~(lfNeedsHighlight | lfHighlightIncomplete)) | lfRepaint;
        if (line_->Next == end_) {
            stop_ = true;
            return;
        }
        line_ = line_->Next;
        offset_ = 0;
        ++counter_;
        TakeLine();
    }

    TCustomSyntaxMemo& memo_;
    TCustomSyntaxMemoParser& parser_;
    TTokenizer& tokenizer_;
    TEdStream& stream_;
    // The line the run stops before (null: the end of the text), and whether it writes every line
    // up to there instead of stopping where the tokens come out as they were.
    TLineRecord* const end_ = nullptr;
    const bool rewrites_ = false;
    TLineRecord* line_ = nullptr;
    const std::uint8_t* old_ = nullptr;
    std::unique_ptr<std::uint8_t[]> new_;
    int offset_ = 0;
    // The current line's distance from the line the run was asked to start at.
    int counter_ = 0;
    std::uint8_t startToken_ = 0;
    bool pending_ = false;
    bool stop_ = false;
    // The current line's stored tokens were already replaced in this run.
    bool changed_ = false;
    // Slicing: the lines this slice may write (0: any number) and has written; where the run
    // stopped, with the rest of the token being written and the stream's place.
    int budget_ = 0;
    int sliceLines_ = 0;
    bool suspended_ = false;
    bool frontierMarked_ = false;
    int fillLeft_ = 0;
    std::uint8_t fillToken_ = 0;
    bool fillKeepPlain_ = false;
    TLineRecord* streamLine_ = nullptr;
    int streamOffset_ = 0;
    int streamPosition_ = 0;
};
