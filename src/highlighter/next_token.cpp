// The tokenizer: one token by keyword, handler, start table and state transition.
#include "highlighter/syntax_memo_parser.h"

#include "editor/document/ed_stream.h"
#include "editor/language/sm_settings.h"
#include "highlighter/standard_scanners.h"

#include <algorithm>
#include <array>
#include <typeinfo>
#include <utility>

// One NextToken call: the stream, where the token started, its length and value so far.
template <class TReader>
class TSyntaxMemoParser::TTokenRun {
public:
    TTokenRun(TSyntaxMemoParser& Parser, const TTokenizerState& State, TReader& Stream, int& Length)
        : parser_(Parser), groups_(Parser.Tables().Keywords.Groups()), state_(State), stream_(Stream),
          length_(Length), start_(Stream.GetPosition())
    {
    }

    int Start() const { return start_; }

    // The token is the single first character, value 0.
    void Fail()
    {
        stream_.SetPosition(start_);
        length_ = 1;
        Token = 0;
        stream_.Next();
    }

    // What follows word W by its handler H; false when it failed (then the word is dropped).
    // Resumed goes on with the token paused at the end of the line before.
    bool RunHandler(const THandlerDefinition& H, std::uint8_t W, bool Resumed = false)
    {
        const bool hasEnd = H.HasEnd();
        bool endFirst = Resumed || (H.Body.Flag && hasEnd);
        bool stalled = false;
        for (;;) {
            if (endFirst && PausesHere(H.Body, H.End, W, ptHandler))
                return true;
            if (endFirst && EndMatches(H.End)) {
                Token = W;
                return true;
            }
            if (stalled)
                return true; // the body takes nothing more, and the end does not follow
            // Without end-first, a refused first character gets one more pass that tries the end.
            const bool endTried = endFirst;
            endFirst = hasEnd;
            if (stream_.EndOfText())
                return true;
            const TTokenRule& body = H.Body;
            if (body.IsScanner && !body.IsEvent && body.ScannerNo >= FirstStandardScanner &&
                body.ScannerNo <= LastStandardScanner) {
                if (!RunScanner(StandardScannerEntry(body.ScannerNo), stream_, length_, start_)) {
                    Fail();
                    return false;
                }
                Token = W;
                return true;
            }
            const int before = stream_.GetPosition();
            std::int32_t value = Token;
            if (TryBody(body, value)) {
                Token = std::uint8_t(value);
                if (!hasEnd)
                    return true;
                stalled = stream_.GetPosition() == before;
            } else if (endTried || !hasEnd) {
                Fail();
                return false;
            }
        }
    }

    // Definition D from the start table; the stream stands after the first character, or, with
    // Resumed, at the start of the line the token paused before.
    void RunDefinition(const TTokenDefinition& D, bool Resumed = false)
    {
        if (D.Start.IsScanner) {
            stream_.SetPosition(start_);
            length_ = 0;
            const int number = D.Start.ScannerNo;
            if (number >= FirstStandardScanner && number <= LastStandardScanner &&
                RunScanner(StandardScannerEntry(number), stream_, length_, start_))
                Token = D.Token;
            else
                Fail();
            return;
        }
        bool endFirst = Resumed || D.Body.Flag;
        bool stalled = false;
        for (;;) {
            if (endFirst) {
                if (PausesHere(D.Body, D.End, D.Token, ptDefinition))
                    return;
                if (SkipPlainBody(D)) {
                    Token = 0;
                    if (PausesHere(D.Body, D.End, D.Token, ptDefinition))
                        return;
                }
                if (EndMatches(D.End)) {
                    Token = D.Token;
                    return;
                }
            }
            endFirst = true;
            // At the end of the text, or with a body that takes nothing more, the construct stands
            // unterminated and keeps its token.
            if (stream_.EndOfText() || stalled) {
                Token = D.Token; // an unterminated construct at the end of the text keeps its token
                return;
            }
            const int before = stream_.GetPosition();
            std::int32_t value = 0;
            if (!TryBody(D.Body, value)) {
                Fail();
                return;
            }
            Token = std::uint8_t(value);
            if (D.Body.IsScanner && D.Body.IsEvent)
                return;
            stalled = stream_.GetPosition() == before;
        }
    }

    std::uint8_t Token = 0;
    // The token goes on after what was read, and how.
    TPausedToken Paused = ptNone;
    // The token may pause (not one of the settings' combined keywords).
    bool MayPause = true;

private:
    // The editor's stream tells where its line records start; others do not.
    static bool AtLineStart(TEdStream& Stream) { return Stream.Offset() == 0; }
    static bool AtLineStart(TCustomEdStream&) { return false; }

    // At the start of a line that the token reached from an earlier one, a token that can pause
    // does, with Value: it is returned up to the line end and goes on from there when read next
    // (By says how). One whose end only looks ahead and holds here ends here instead. True when
    // the token paused or ended.
    bool PausesHere(const TTokenRule& Body, const TTokenRule& End, std::uint8_t Value, TPausedToken By)
    {
        if (!state_.LinePauses || !AtLineStart(stream_) || stream_.GetPosition() == start_ || stream_.EndOfText())
            return false;
        if (canPause_ < 0)
            canPause_ = MayPause && parser_.CanPause(state_, Body, End, Value);
        if (!canPause_)
            return false;
        Token = Value;
        if (End.Flag || !EndMatches(End))
            Paused = By;
        return true;
    }

    // With a body of one group and an end of groups, takes the characters of the body's group
    // that are not in the end's first group, just as the loop of RunDefinition would one by one
    // (the end fails on them without moving, the body takes them and gives token 0), but without
    // its rule machinery: most of a document goes through here. True when it took any.
    bool SkipPlainBody(const TTokenDefinition& D)
    {
        if (D.Body.IsScanner || D.End.IsScanner || D.End.SetCount == 0 || D.Body.SetID >= groups_.Count() ||
            D.End.Sets[0] >= groups_.Count())
            return false;
        const TSM_CharGroup& body = groups_.GetGroup(D.Body.SetID);
        const TSM_CharGroup& end = groups_.GetGroup(D.End.Sets[0]);
        // One bit per character that the body's group holds and the end's first group does not.
        std::array<std::uint8_t, 32> taken;
        const std::uint8_t bodyFlip = body.Negate ? 0xFF : 0;
        const std::uint8_t endFlip = end.Negate ? 0xFF : 0;
        for (std::size_t i = 0; i < taken.size(); ++i)
            taken[i] = std::uint8_t((body.Chars[i] ^ bodyFlip) & ~(end.Chars[i] ^ endFlip));
        const auto takes = [&taken](char c) {
            const auto u = std::uint8_t(c);
            return ((taken[u >> 3] >> (u & 7)) & 1) != 0;
        };
        bool took = false;
        // Straight through the pieces the stream holds (a line at most where the token may pause
        // at its end), then character by character.
        for (std::string_view ahead = stream_.Ahead(); !ahead.empty(); ahead = stream_.Ahead()) {
            const auto n = int(std::find_if_not(ahead.begin(), ahead.end(), takes) - ahead.begin());
            if (n == 0)
                return took;
            length_ += n;
            stream_.SetPosition(stream_.GetPosition() + n);
            took = true;
            if (n < int(ahead.size()) || state_.LinePauses)
                return took;
        }
        while (!stream_.EndOfText()) {
            if (!takes(stream_.CurrentChar()))
                break;
            ++length_;
            stream_.Next();
            took = true;
        }
        return took;
    }

    // A body rule: the custom-parse event, a scanner entry, or the group that the current character
    // must be in (then the character is consumed).
    bool TryBody(const TTokenRule& Rule, std::int32_t& Value)
    {
        if (Rule.IsScanner)
            return TryScanner(Rule, Value);
        if (!InGroup(Rule.SetID))
            return false;
        ++length_;
        stream_.Next();
        return true;
    }

    bool TryScanner(const TTokenRule& Rule, std::int32_t& Value)
    {
        if (!Rule.IsEvent)
            return RunScanner(Rule.ScannerNo, stream_, length_, start_);
        if (!parser_.OnCustomParse)
            return false;
        const TCustomParseEvent handler = parser_.OnCustomParse; // it may replace itself
        return handler(&parser_, Rule.ScannerNo, stream_, length_, Value);
    }

    // An end rule: a scanner or the event, consuming what it consumes; or its groups one after
    // another, which are consumed only with consume-end.
    bool EndMatches(const TTokenRule& Rule)
    {
        if (Rule.IsScanner) {
            std::int32_t value = Token;
            return TryScanner(Rule, value);
        }
        const int at = stream_.GetPosition();
        const int count = std::min<int>(Rule.SetCount, int(Rule.Sets.size()));
        for (int k = 0; k < count; ++k) {
            if (!InGroup(Rule.Sets[std::size_t(k)])) {
                if (k > 0) // the stream has moved
                    stream_.SetPosition(at);
                return false;
            }
            stream_.Next();
        }
        if (Rule.Flag)
            length_ += count;
        else
            stream_.SetPosition(at);
        return true;
    }

    // The current character is in group ID (never at the end of the text, never for an unknown ID).
    bool InGroup(std::uint16_t ID)
    {
        return !stream_.EndOfText() && ID < groups_.Count() &&
               groups_.GetGroup(ID).Contains(std::uint8_t(stream_.CurrentChar()));
    }

    TSyntaxMemoParser& parser_;
    // The character groups of the parser's keyword store.
    const TSM_CharGroupManager& groups_;
    const TTokenizerState& state_;
    TReader& stream_;
    int& length_;
    const int start_;
    // Whether the token can pause, once asked (-1: not yet).
    int canPause_ = -1;
};

std::uint8_t TSyntaxMemoParser::NextToken(TMemoCore* Editor, TCustomEdStream& IStream, int& TokenLength)
{
    if (Editor && !state_.Refuses())
        AddEditor(Editor);
    return ReadToken(state_, IStream, TokenLength);
}

std::uint8_t TSyntaxMemoParser::ReadToken(TTokenizerState& State, TCustomEdStream& IStream, int& TokenLength)
{
    LoadTables();
    // Highlighting reads the editor's own stream: its characters are read without virtual calls.
    if (typeid(IStream) == typeid(TEdStream))
        return Tokenize(State, static_cast<TEdStream&>(IStream), TokenLength);
    return Tokenize(State, IStream, TokenLength);
}

template <class TReader>
std::uint8_t TSyntaxMemoParser::Tokenize(TTokenizerState& State, TReader& IStream, int& TokenLength)
{
    if (State.Refuses())
        return 0;
    struct TBusyCopy {
        TTokenizerState& state;
        ~TBusyCopy() { state.Busy = state.ContainerPending; }
    } busyCopy{State};

    const TParserTables& tables = Tables();
    const std::uint8_t firstChar = IStream.EndOfText() ? 0 : std::uint8_t(IStream.CurrentChar());
    TTokenRun<TReader> run(*this, State, IStream, TokenLength);
    const int startPos = run.Start();
    bool fromCombined = false;

    // The next piece of a token returned in part, when the tables still read it so.
    const TPausedToken paused = std::exchange(State.Paused, ptNone);
    const std::uint8_t pausedToken = State.PausedToken;
    bool resumed = false;
    if (paused == ptHandler) {
        const THandlerDefinition* handler = tables.Handlers[pausedToken].get();
        if (handler && CanPause(State, handler->Body, handler->End, pausedToken)) {
            TokenLength = 0;
            run.Token = pausedToken;
            run.RunHandler(*handler, pausedToken, true);
            resumed = true;
        }
    } else if (paused == ptDefinition) {
        const TTokenDefinition* definition = (*State.StartTable)[State.PausedChar].get();
        if (definition && definition->Token == pausedToken && !definition->Start.IsScanner &&
            CanPause(State, definition->Body, definition->End, pausedToken)) {
            TokenLength = 0;
            run.RunDefinition(*definition, true);
            resumed = true;
        }
    }
    if (!resumed) {
        // The longest word valid in the current states, else the settings' combined keywords.
        int wordStart = 0;
        const TKeywordRecord* word = nullptr;
        const TSyntaxKeywords& keywords = tables.Keywords;
        if (IStream.EndOfText() ||
            keywords.NoWordStartsWith(State.States, firstChar, keywords.CaseFlag != 0)) {
            TokenLength = 1;
            IStream.Next();
        } else {
            word = keywords.MatchKeywordIn(State.States, IStream, keywords.CaseFlag != 0, true, wordStart,
                                           TokenLength);
        }
        if (!word) {
            if (const TKeywords* combined = Settings().CombinedKeywords()) {
                IStream.SetPosition(startPos);
                word = combined->MatchKeywordIn(State.States, IStream, tables.CaseSensitive, true, wordStart,
                                                TokenLength);
                fromCombined = word != nullptr;
            }
        }
        bool matched = word != nullptr;
        if (word)
            run.Token = std::uint8_t(word->Value);
        run.MayPause = !fromCombined;

        if (const THandlerDefinition* handler = tables.Handlers[run.Token].get()) {
            if (!run.RunHandler(*handler, run.Token))
                matched = false;
        }
        if (!matched) {
            const TTokenDefinition* definition = (*State.StartTable)[firstChar].get();
            if (definition && definition->States.Meets(State.States))
                run.RunDefinition(*definition);
        }
    }
    if (run.Paused != ptNone) {
        // The states change once the token has ended.
        State.Paused = run.Paused;
        State.PausedToken = run.Token;
        State.PausedChar = resumed ? State.PausedChar : firstChar;
        return run.Token;
    }

    const TStateTransition* transition = tables.Transitions[run.Token].get();
    const bool refused = transition && !fromCombined && !transition->ValidIn.Meets(State.States);
    const bool stuck = refused || IStream.GetPosition() <= startPos;
    if (stuck) {
        // A token not valid here, or no progress: one character of token 0.
        IStream.SetPosition(startPos + 1);
        TokenLength = 1;
        run.Token = 0;
        transition = tables.Transitions[0].get();
    }
    // A container's states hold for the one token after it; then the states before it return.
    if (!State.ContainerPending && transition && transition->IsContainer)
        State.SavedStates = State.States;
    if (!stuck && transition) {
        TSM_StateSet& states = State.States;
        if (transition->StackOps & TStateTransition::PopBefore) {
            states = State.Stack.PopStates();
            ChooseStartTable(State);
        } else if (transition->StackOps & TStateTransition::PushBefore) {
            State.Stack.PushStates(states);
        }
        if (!transition->NoChange) {
            states = (states | transition->AddStates) - transition->RemoveStates;
            ChooseStartTable(State);
        }
        if (transition->StackOps & TStateTransition::PopAfter) {
            states = State.Stack.PopStates();
            ChooseStartTable(State);
        } else if (transition->StackOps & TStateTransition::PushAfter) {
            State.Stack.PushStates(states);
        }
    }

    // A container's changes hold for the one token after it.
    const bool pending = State.ContainerPending;
    const int position = IStream.GetPosition();
    if (pending && (position >= State.ContainerEnd || IStream.EndOfText())) {
        State.States = State.SavedStates;
        ChooseStartTable(State);
    } else if (!pending && transition && transition->IsContainer) {
        State.ContainerEnd = position;
    }
    State.ContainerPending = pending ? position < State.ContainerEnd : transition && transition->IsContainer;
    return run.Token;
}

bool TSyntaxMemoParser::CanPause(const TTokenizerState& State, const TTokenRule& Body, const TTokenRule& End,
                                 std::uint8_t Token) const
{
    const TParserTables& tables = Tables();
    const TSM_CharGroupManager& groups = tables.Keywords.Groups();
    const int count = std::min<int>(End.SetCount, int(End.Sets.size()));
    if (State.ContainerPending || Body.IsScanner || End.IsScanner || count == 0 || Body.SetID >= groups.Count())
        return false;
    for (int k = 0; k < count; ++k) {
        if (End.Sets[std::size_t(k)] >= groups.Count())
            return false;
    }
    // Every character the body takes, and with an end of one group those it ends at.
    const auto bits = [](const TSM_CharGroup& Group, std::size_t Byte) {
        return std::uint8_t(Group.Chars[Byte] ^ (Group.Negate ? 0xFF : 0));
    };
    const TSM_CharGroup& body = groups.GetGroup(Body.SetID);
    const TSM_CharGroup& end = groups.GetGroup(End.Sets[0]);
    for (std::size_t i = 0; i < body.Chars.size(); ++i) {
        if (std::uint8_t(bits(body, i) | (count == 1 ? bits(end, i) : 0)) != 0xFF)
            return false;
    }
    const TStateTransition* transition = tables.Transitions[Token].get();
    return !transition || (!transition->IsContainer && transition->ValidIn.Meets(State.States));
}

// The parser's tokenizer on a state of its own; it reads the tables and changes none of them.
class TSyntaxMemoParser::TOwnStateTokenizer final : public TTokenizer {
public:
    explicit TOwnStateTokenizer(TSyntaxMemoParser& Parser) : parser_(Parser) { parser_.ResetState(state_, 0); }

    std::uint8_t NextToken(TMemoCore*, TCustomEdStream& IStream, int& TokenLength) override
    {
        return parser_.ReadToken(state_, IStream, TokenLength);
    }
    void ResetState(std::uint8_t ContextToken) override { parser_.ResetState(state_, ContextToken); }
    bool ContainerPending() const override { return state_.ContainerPending; }
    void SetLinePauses(bool Pauses) override { state_.LinePauses = Pauses; }
    bool TokenPaused() const override { return state_.Paused != ptNone; }
    const TLineState* LineEndState(TLineStates& States) override { return parser_.LineEndState(state_, States); }
    void ResumeAt(const TLineState* State) override { parser_.ResumeAt(state_, State); }

private:
    TSyntaxMemoParser& parser_;
    TTokenizerState state_;
};

std::unique_ptr<TTokenizer> TSyntaxMemoParser::NewTokenizer()
{
    LoadTables();
    // The custom-parse handler is the program's own code and runs on the GUI thread only. An image
    // may have event rules without saying it uses events, so a handler alone keeps the parser
    // there too.
    if (Tables().UsesEvents || OnCustomParse)
        return nullptr;
    return std::make_unique<TOwnStateTokenizer>(*this);
}
