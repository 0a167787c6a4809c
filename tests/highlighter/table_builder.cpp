// Hand-built parser tables and a whole-text tokenizer run.
#include "table_builder.h"

#include "editor/document/ed_stream.h"
#include "editor/document/memo_core.h"

#include <gtest/gtest.h>

namespace {

// A character group read from its specification.
struct ParsedGroup : TSM_CharGroup {
    explicit ParsedGroup(const char* Spec)
    {
        int position = 1;
        Parse(Spec, position);
    }
};

} // namespace

// Resetting first means each builder starts from empty tables, so entries filed by an earlier
// builder on the same parser are gone.
TTableBuilder::TTableBuilder(TSyntaxMemoParser& Parser) : parser_(Parser)
{
    parser_.ResetTables();
}

// The group joins the keyword store's group list, and the index AddGroup returns is narrowed to 16
// bits to fit a rule's SetID and Sets entries.
std::uint16_t TTableBuilder::Group(const char* Spec)
{
    return std::uint16_t(parser_.EditTables().Keywords.Groups().AddGroup(ParsedGroup(Spec)));
}

TTokenRule TTableBuilder::Chars(const char* Spec, bool EndFirst)
{
    TTokenRule rule;
    rule.Flag = EndFirst;
    rule.SetID = Group(Spec);
    return rule;
}

TTokenRule TTableBuilder::Scanner(int Number, bool Flag)
{
    TTokenRule rule;
    rule.Flag = Flag;
    // SetID is left at its default, so the rule names no character group unless a caller sets one,
    // as ScannerToken does.
    rule.IsScanner = 1;
    rule.ScannerNo = Number;
    return rule;
}

TTokenRule TTableBuilder::Event(int ParseID, bool Flag)
{
    TTokenRule rule = Scanner(ParseID, Flag);
    // Built on Scanner, so ScannerNo holds the parse ID and only IsEvent tells the two kinds
    // apart.
    rule.IsEvent = 1;
    return rule;
}

TTokenRule TTableBuilder::End(std::initializer_list<const char*> Specs, bool Consume)
{
    TTokenRule rule;
    rule.Flag = Consume;
    // Groups are stored in the order given; an empty list leaves SetCount at its default, which
    // gives the group-less end rule that Single uses.
    for (const char* spec : Specs)
        rule.Sets[rule.SetCount++] = Group(spec);
    return rule;
}

void TTableBuilder::Word(const char* Text, int Token, TSM_StateSet States, const char* EndSpec)
{
    TSyntaxKeywords& keywords = parser_.EditTables().Keywords;
    // The keyword keeps the store's current case flag, and EndSpec becomes a group of its own.
    keywords.AddKeyword(Text, keywords.CaseFlag, ParsedGroup(EndSpec), States, Token);
    // The token's transition is created if needed and made valid in States as well as any states
    // it already had.
    Transition(Token).ValidIn |= States;
}

TTokenDefinition& TTableBuilder::Token(int Token, const char* StartSpec, TTokenRule Body, TTokenRule End,
                                       TSM_StateSet Extra, int InState)
{
    TTokenDefinition definition;
    definition.Start.SetID = Group(StartSpec);
    definition.Body = Body;
    definition.End = End;
    definition.Token = std::uint8_t(Token);
    // With InState -1 the token applies in state 0, otherwise in InState, plus Extra; for example
    // InState 2 with Extra S0 gives states 0 and 2.
    definition.States = TSM_StateSet::Of({InState >= 0 ? InState : 0}) | Extra;
    return File(std::move(definition), StartSpec, InState);
}

TTokenDefinition& TTableBuilder::Single(int Token, const char* StartSpec, TSM_StateSet Extra, int InState)
{
    // The end rule without groups holds at once, and end-first tests it before the body.
    return this->Token(Token, StartSpec, Scanner(0, true), {}, Extra, InState);
}

TTokenDefinition& TTableBuilder::ScannerToken(int Token, int Number, const char* StartSpec, TSM_StateSet Extra,
                                              int InState)
{
    TTokenDefinition definition;
    // Start is a scanner rule that also names the start group through SetID, while Body and End
    // stay default.
    definition.Start = Scanner(Number);
    definition.Start.SetID = Group(StartSpec);
    definition.Token = std::uint8_t(Token);
    definition.States = TSM_StateSet::Of({InState >= 0 ? InState : 0}) | Extra;
    return File(std::move(definition), StartSpec, InState);
}

TTokenDefinition& TTableBuilder::File(TTokenDefinition Definition, const char* StartSpec, int InState)
{
    TStateTransition& transition = Transition(Definition.Token);
    transition.ValidIn |= Definition.States;
    TStartTable& table = Table(InState);
    const ParsedGroup group(StartSpec);
    TTokenDefinition* first = nullptr;
    // Each of the 256 byte values in the group gets its own copy of Definition, replacing any
    // entry already filed for that character.
    for (int c = 0; c < 256; ++c) {
        if (group.Contains(std::uint8_t(c))) {
            table[c] = std::make_unique<TTokenDefinition>(Definition);
            // The reference returned is to the copy for the lowest matching character, so changes
            // made through it reach no other character's entry.
            if (!first)
                first = table[c].get();
        }
    }
    EXPECT_NE(first, nullptr) << "no start character in " << StartSpec;
    return *first;
}

TStartTable& TTableBuilder::Table(int InState)
{
    TParserTables& tables = parser_.EditTables();
    // A negative InState selects the default start table; otherwise the state's block is made on
    // first use and the state is recorded so Finish can see that state tables exist.
    if (InState < 0)
        return tables.StartTable;
    auto& block = tables.StateStartTables[std::size_t(InState)];
    if (!block)
        block = std::make_unique<TStateStartBlock>();
    tables.StateTableStates.Include(InState);
    return block->Entries;
}

THandlerDefinition& TTableBuilder::Handler(int Token, TTokenRule Body, TTokenRule End)
{
    auto& handler = parser_.EditTables().Handlers[std::size_t(Token)];
    handler = std::make_unique<THandlerDefinition>(THandlerDefinition{Body, End});
    return *handler;
}

TStateTransition& TTableBuilder::Transition(int Token)
{
    // Later calls return the same object, so ValidIn builds up across Word, File and States.
    auto& transition = parser_.EditTables().Transitions[std::size_t(Token)];
    if (!transition)
        transition = std::make_unique<TStateTransition>();
    return *transition;
}

TStateTransition& TTableBuilder::States(int Token, TSM_StateSet Add, TSM_StateSet Remove, std::uint8_t StackOps,
                                        bool Container)
{
    TStateTransition& transition = Transition(Token);
    // Add, Remove, StackOps and the container flag are overwritten while ValidIn is kept; NoChange
    // is set only when both sets are empty.
    transition.AddStates = Add;
    transition.RemoveStates = Remove;
    transition.NoChange = Add.IsEmpty() && Remove.IsEmpty();
    transition.StackOps = StackOps;
    transition.IsContainer = Container;
    return transition;
}

void TTableBuilder::Finish()
{
    TParserTables& tables = parser_.EditTables();
    // Run after every entry is filed, since it reads StateTableStates as Table leaves it.
    for (TSM_StateSet& states : tables.ContextStates) {
        if (states.IsEmpty())
            states = tables.DefaultStates;
    }
    tables.NoStateTables = tables.StateTableStates.IsEmpty();
}

std::vector<TTok> Tokenize(TSyntaxMemoParser& Parser, std::string_view Text, int ContextToken)
{
    TMemoCore memo;
    memo.SetText(Text);
    TEdStream stream(&memo);
    // The stream starts at the memo's first line, and its positions serve as offsets into the copy
    // of Text used for each token's text.
    stream.SetRange(memo.TextStore().FirstLine(), 0, 0);
    Parser.ResetState(std::uint8_t(ContextToken));
    std::vector<TTok> tokens;
    const std::string text(Text);
    while (!stream.EndOfText()) {
        const int start = stream.GetPosition();
        int length = 0;
        const int token = Parser.NextToken(nullptr, stream, length);
        EXPECT_GE(length, 1) << "at " << start;
        EXPECT_EQ(stream.GetPosition(), start + length) << "at " << start;
        // A token of no length or one that disagrees with the stream's move would stall the loop
        // or take the wrong text, so reading stops after the failure is recorded.
        if (length < 1 || stream.GetPosition() != start + length)
            break;
        tokens.emplace_back(token, text.substr(std::size_t(start), std::size_t(length)));
    }
    return tokens;
}
