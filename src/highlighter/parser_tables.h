// TParserTables: the compiled tables of one language, as a parser holds them once a script is
// compiled or an image is read into it.
#pragma once

#include "editor/language/syntax_keywords.h"
#include "highlighter/token_rules.h"

#include <array>
#include <memory>

// Tables and their invariants (what the compiler and the image reader keep to):
// - StartTable and each state's start block are indexed by the first character of a token;
//   StateTableStates holds exactly the states with a block, and NoStateTables says it is empty;
// - Handlers, Transitions and ContextStates are indexed by token value; a ContextStates entry is
//   never empty once compiled or read (it is DefaultStates where the script gave none);
// - every SetID is an ID of the keyword store's group manager, and every scanner number is one its
//   kind of rule may use (standard_scanners.h).
// Made with no arguments, the tables are empty, as every reset leaves a parser's.
struct TParserTables {
    // Some rule calls the custom-parse event.
    bool UsesEvents = false;
    // The language's case rule, for matching the settings' combined keywords.
    bool CaseSensitive = false;
    bool NoStateTables = true;
    TSyntaxKeywords Keywords;
    TStartTable StartTable;
    std::array<std::unique_ptr<TStateStartBlock>, 256> StateStartTables;
    // Where the editor may restart highlighting; where lines are bound together; where a text
    // starts; which states have a start block.
    TSM_StateSet AnchorStates = TSM_StateSet::Of({0});
    TSM_StateSet BoundStates;
    TSM_StateSet DefaultStates = TSM_StateSet::Of({0});
    TSM_StateSet StateTableStates;
    std::array<std::unique_ptr<THandlerDefinition>, 256> Handlers;
    std::array<std::unique_ptr<TStateTransition>, 256> Transitions;
    // The states a line starts in after a line that ended in the token.
    std::array<TSM_StateSet, 256> ContextStates;

    // The empty tables, which a parser that holds none reads.
    static const TParserTables& Empty();
};
