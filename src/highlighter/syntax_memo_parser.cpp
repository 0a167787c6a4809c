// The parser component: construction, the table reset, the state the tokenizer resumes in, and
// the options dialog.
#include "highlighter/syntax_memo_parser.h"

#include "editor/language/sm_settings.h"

#include "platform/rtl/events.h"

#include <utility>

// The settings are new and hold their defaults already: only the tables are set up.
TSyntaxMemoParser::TSyntaxMemoParser(TComponent* AOwner) : TCustomSyntaxMemoParser(AOwner)
{
    ClearTables();
}

TSyntaxMemoParser::~TSyntaxMemoParser() = default;

void TSyntaxMemoParser::ResetTables()
{
    ClearTables();
    Settings().SetDefaults();
}

void TSyntaxMemoParser::ClearTables()
{
    tables_.reset();
    state_.States = TSM_StateSet();
    state_.Stack.Clear();
    state_.Paused = ptNone;
    state_.StartTable = &Tables().StartTable;
}

TParserTables& TSyntaxMemoParser::EditTables()
{
    if (!tables_) {
        tables_ = std::make_unique<TParserTables>();
        // The tokenizer stood on the empty start table, which these tables now stand for.
        state_.StartTable = &tables_->StartTable;
    }
    return *tables_;
}

void TSyntaxMemoParser::ChooseStartTable(TTokenizerState& State) const
{
    const TParserTables& tables = Tables();
    State.StartTable = &tables.StartTable;
    if (tables.NoStateTables)
        return;
    // Without making the intersection: the tokenizer comes here on most tokens.
    const int state = tables.StateTableStates.LowestCommon(State.States);
    if (state < 0)
        return;
    if (const TStateStartBlock* block = tables.StateStartTables[std::size_t(state)].get())
        State.StartTable = &block->Entries;
}

void TSyntaxMemoParser::ResetState(TTokenizerState& State, std::uint8_t ContextToken) const
{
    LoadTables();
    State.States = Tables().ContextStates[ContextToken];
    if (State.States.IsEmpty())
        State.States = Tables().DefaultStates;
    State.ContainerPending = false;
    State.ContainerEnd = 0;
    State.Busy = false;
    State.Paused = ptNone;
    State.Stack.Clear();
    ChooseStartTable(State);
}

namespace {

// The state kept is the tokenizer's: the same states, paused token and stack.
bool KeptAs(const TTokenizerState& State, const TLineState& Line, std::uint8_t PausedToken, std::uint8_t PausedChar)
{
    if (Line.States != State.States || Line.Paused != State.Paused || Line.PausedToken != PausedToken ||
        Line.PausedChar != PausedChar)
        return false;
    const TStateStackEntry* entry = Line.Stack;
    for (const auto* node = State.Stack.Top(); node; node = node->Older, entry = entry->Below) {
        if (!entry || entry->States != node->Data)
            return false;
    }
    return !entry;
}

} // namespace

const TLineState* TSyntaxMemoParser::LineEndState(TTokenizerState& State, TLineStates& States) const
{
    if (State.ContainerPending)
        return nullptr;
    const bool paused = State.Paused != ptNone;
    const std::uint8_t pausedToken = paused ? State.PausedToken : 0;
    const std::uint8_t pausedChar = paused ? State.PausedChar : 0;
    // Lines mostly end as the line before did: the state kept then serves again, while the pool
    // still keeps it, without asking the pool.
    if (State.LastLineState && State.LastPool == &States && State.LastGeneration == States.Generation() &&
        KeptAs(State, *State.LastLineState, pausedToken, pausedChar))
        return State.LastLineState;
    State.StackSets.clear();
    for (const auto* node = State.Stack.Bottom(); node; node = node->Newer)
        State.StackSets.push_back(node->Data);
    State.LastLineState = States.Intern(State.States, State.StackSets, State.Paused, pausedToken, pausedChar);
    State.LastPool = &States;
    State.LastGeneration = States.Generation();
    return State.LastLineState;
}

void TSyntaxMemoParser::ResumeAt(TTokenizerState& State, const TLineState* Line) const
{
    LoadTables();
    State.ContainerPending = false;
    State.ContainerEnd = 0;
    State.Busy = false;
    State.Stack.Clear();
    State.States = Line ? Line->States : Tables().DefaultStates;
    State.Paused = Line ? TPausedToken(Line->Paused) : ptNone;
    State.PausedToken = Line ? Line->PausedToken : 0;
    State.PausedChar = Line ? Line->PausedChar : 0;
    // The stack from its bottom up.
    State.StackSets.clear();
    for (const TStateStackEntry* entry = Line ? Line->Stack : nullptr; entry; entry = entry->Below)
        State.StackSets.push_back(entry->States);
    for (auto set = State.StackSets.rbegin(); set != State.StackSets.rend(); ++set)
        State.Stack.PushStates(*set);
    ChooseStartTable(State);
}

void TSyntaxMemoParser::Loaded()
{
    TCustomSyntaxMemoParser::Loaded();
    if (AutoScriptUpdate)
        CompileScriptFile();
    RefreshEditors();
}

namespace {

TSyntaxMemoParser::TOptionsDialogRunner& OptionsDialogRunner()
{
    static TSyntaxMemoParser::TOptionsDialogRunner runner;
    return runner;
}

} // namespace

TSyntaxMemoParser::TOptionsDialogRunner TSyntaxMemoParser::SetOptionsDialogRunner(TOptionsDialogRunner Runner)
{
    return std::exchange(OptionsDialogRunner(), std::move(Runner));
}

bool TSyntaxMemoParser::ShowOptionsDialog(TPropEdPages Pages)
{
    if (OnModifyProperties) {
        Fire(OnModifyProperties, static_cast<TObject*>(this));
        return false;
    }
    const TOptionsDialogRunner runner = OptionsDialogRunner();
    if (!runner || !runner(*this, Pages))
        return false;
    RefreshEditors();
    if (UseRegistry && !RegistryKey.isEmpty())
        SaveToRegistry();
    return true;
}
