// The parser component: construction, the table reset, the state the tokenizer resumes in, and
// the options dialog.
#include "highlighter/syntax_memo_parser.h"

#include "editor/language/sm_settings.h"
#include "highlighter/table_compressor.h"

#include "platform/rtl/events.h"

#include <utility>

TSyntaxMemoParser::TSyntaxMemoParser(TComponent* AOwner)
    : TCustomSyntaxMemoParser(AOwner), Compressor(std::make_unique<TCompressor>())
{
    ResetTables();
    Compressor->Method = TCompressor::MethodKH;
    Compressor->UseStreams = true;
}

TSyntaxMemoParser::~TSyntaxMemoParser() = default;

void TSyntaxMemoParser::ResetTables()
{
    ClearTables();
    Settings().SetDefaults();
}

void TSyntaxMemoParser::ClearTables()
{
    deferredTables_.clear();
    DefaultStates = TSM_StateSet::Of({0});
    for (int i = 0; i < 256; ++i) {
        Handlers[i].reset();
        StartTable[i].reset();
        Transitions[i].reset();
        ContextStates[i] = TSM_StateSet();
        StateStartTables[i].reset();
    }
    StateTableStates = TSM_StateSet();
    BoundStates = TSM_StateSet();
    NoStateTables = true;
    Keywords = std::make_unique<TSyntaxKeywords>();
    AnchorStates = TSM_StateSet::Of({0});
    CaseSensitive = false;
    UsesEvents = false;
    state_.States = TSM_StateSet();
    state_.Stack.Clear();
    state_.Paused = false;
    state_.StartTable = &StartTable;
}

void TSyntaxMemoParser::ChooseStartTable(TTokenizerState& State) const
{
    State.StartTable = &StartTable;
    if (NoStateTables)
        return;
    // Without making the intersection: the tokenizer comes here on most tokens.
    const int state = StateTableStates.LowestCommon(State.States);
    if (state < 0)
        return;
    if (const TStateStartBlock* block = StateStartTables[std::size_t(state)].get())
        State.StartTable = &block->Entries;
}

void TSyntaxMemoParser::ResetState(TTokenizerState& State, std::uint8_t ContextToken) const
{
    LoadTables();
    State.States = ContextStates[ContextToken];
    if (State.States.IsEmpty())
        State.States = DefaultStates;
    State.ContainerPending = false;
    State.ContainerEnd = 0;
    State.Busy = false;
    State.Paused = false;
    State.Stack.Clear();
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
