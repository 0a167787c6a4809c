// The sections that make the parser's token rules: %%words, %%kwTables, %%handlers and %%tokens,
// with their character specifiers, second parts and end parts.
#include "highlighter/section_compiler.h"
#include "highlighter/script_symbols.h"
#include "highlighter/standard_scanners.h"
#include "highlighter/sym_compiler.h"
#include "highlighter/syntax_memo_parser.h"

#include "editor/language/sm_settings.h"

namespace {

// Scanner numbers a plain number may give: every entry of the scanner table for a handler's body
// (10..20 there are the standard scanners), the entries 0..13 for the other rules.
constexpr int MaxHandlerBodyScanner = LastStandardScanner;
constexpr int MaxScannerEntry = ScannerCount - 1;
// An end part stops at this many character groups; one more fails with 4110.
constexpr int MaxEndSpecifiers = 4;

// Adds the characters a standard scanner's token starts with.
void AddScannerStart(TSM_CharGroup& group, int Number)
{
    // Upper- and lower-case ASCII letters, which scanners 10 and 17 can start with.
    const auto letters = [&group] {
        group.AddRange('a', 'z');
        group.AddRange('A', 'Z');
    };
    // A number with no case here adds nothing and leaves the group empty.
    switch (Number) {
    case 10: letters(); group.AddChar('_'); break;
    case 11: group.AddChar('.'); group.AddRange('0', '9'); break;
    case 12: case 14: case 20: group.AddChar('\''); break;
    case 13: case 18: group.AddChar('"'); break;
    case 15: group.AddChar('+'); group.AddChar('-'); group.AddChar('.'); group.AddRange('0', '9'); break;
    case 16: group.AddRange('0', '9'); break;
    case 17: letters(); group.AddRange('0', '9'); break;
    case 19: group.AddChar('/'); break;
    }
}

} // namespace

// Parses exactly one character specifier from Spec into Group, registers the group and returns the
// ID AddGroup gives, narrowed to 16 bits.
std::uint16_t TSectionCompiler::SingleGroup(const QByteArray& Spec, TSM_CharGroup& Group) const
{
    // Group parsing counts from position 1 and moves position past what it reads.
    int position = 1;
    try {
        Group.Parse(Spec, position);
    } catch (const Exception& e) {
        // The group parser's message goes to the lexer's Error.
        lexer_.Error(e.Message);
    }
    // Text left after the first specifier means more than one was given, which fails with 4109.
    if (position <= Spec.size())
        Fail(4109);
    return std::uint16_t(tables_.Keywords.Groups().AddGroup(Group));
}

// Each entry is a word, a character specifier, a token number 0..255 and an optional state list.
void TSectionCompiler::Words()
{
    Advance();
    while (Token() == tkString) {
        const QByteArray word = StringValue();
        const QByteArray spec = StringAsWritten();
        const std::int32_t token = Expression();
        // Without a list the keyword is valid in state 0 only.
        TSM_StateSet states = TSM_StateSet::Of({0});
        if (Token() == tkOpenBracket)
            states = StateList();
        // A token out of range, a bad specifier and a failure inside AddKeyword all end in the
        // same 4108 message.
        try {
            RangeCheck(token, 0, 255);
            TSM_CharGroup group;
            int position = 1;
            group.Parse(spec, position);
            tables_.Keywords.AddKeyword(word, tables_.Keywords.CaseFlag, group, states, token);
        } catch (const Exception&) {
            Fail(4108);
        }
        // The token's record always takes in state 0 along with the keyword's own states.
        TokenRecord(token, TSM_StateSet::Of({0}) | states);
    }
}

// Each "forState [states] endsWith spec ( ... )" block builds one keyword table for those states.
void TSectionCompiler::KwTables()
{
    Advance();
    while (Token() == tkForState) {
        Advance();
        // Check rather than Expect, because StateList reads the "[" itself.
        Check(tkOpenBracket, 4100);
        TSM_StateSet states = StateList();
        if (states.IsEmpty())
            states = TSM_StateSet::Of({0});
        Expect(tkEndsWith, 4103);
        const QByteArray endSpec = StringAsWritten();
        Expect(tkOpenParen, 4097);
        std::vector<TKeywordTableWord> words;
        // "token is 'a', 'b'" gives every string after a comma the same token; a comma followed by
        // no string ends that run, and the next number starts a new one.
        while (Token() != tkCloseParen) {
            const std::int32_t token = Expression();
            Expect(tkIs, 4102);
            words.push_back(TKeywordTableWord{StringAsWritten(), token});
            while (Token() == tkComma) {
                Advance();
                if (Token() != tkString)
                    break;
                words.push_back(TKeywordTableWord{StringAsWritten(), token});
            }
        }
        // Steps over the ")".
        Advance();
        Settings().AddKeywordTable(states, endSpec, tables_.Keywords.CaseFlag, words);
    }
}

// "match" "(" n ")" marks Rule as an event scanner with number n and tells the tables that events
// are in use.
void TSectionCompiler::MatchForm(TTokenRule& Rule)
{
    Advance();
    Expect(tkOpenParen, 4097);
    Rule.ScannerNo = Expression();
    Expect(tkCloseParen, 4098);
    Rule.IsScanner = 1;
    Rule.IsEvent = 1;
    tables_.UsesEvents = true;
}

// The part after the start is "match(n)", one character specifier whose group ID goes to SetID, or
// a scanner number in 0..MaxScanner. Only the match form returns true, and callers then read no
// end part.
bool TSectionCompiler::SecondPart(TTokenRule& Rule, int MaxScanner)
{
    if (Token() == tkMatch) {
        MatchForm(Rule);
        return true;
    }
    if (Token() == tkString) {
        TSM_CharGroup group;
        Rule.SetID = SingleGroup(StringAsWritten(), group);
        return false;
    }
    Rule.ScannerNo = Expression();
    RangeCheck(Rule.ScannerNo, 0, MaxScanner);
    Rule.IsScanner = 1;
    return false;
}

// Each Parse call reads one specifier and moves position on, so a string of three specifiers fills
// Sets[0..2] and leaves SetCount at 3. An empty string adds none.
void TSectionCompiler::EndSpecifiers(TTokenRule& Rule)
{
    const QByteArray spec = StringAsWritten();
    int position = 1;
    while (position <= spec.size()) {
        if (Rule.SetCount == MaxEndSpecifiers)
            Fail(4110);
        TSM_CharGroup group;
        try {
            group.Parse(spec, position);
        } catch (const Exception& e) {
            lexer_.Error(e.Message);
        }
        Rule.Sets[Rule.SetCount++] = std::uint16_t(tables_.Keywords.Groups().AddGroup(group));
    }
}

// Defines one handler per token number 0..255: a body, an optional "?", then an optional end part
// with its flag expression.
void TSectionCompiler::Handlers()
{
    Advance();
    while (StartsNumber(Token())) {
        const std::int32_t token = Expression();
        RangeCheck(token, 0, 255);
        THandlerDefinition handler;
        // Handler bodies may name any scanner up to LastStandardScanner; token bodies stop at
        // MaxScannerEntry.
        const bool matched = SecondPart(handler.Body, MaxHandlerBodyScanner);
        if (Token() == tkQuestion) {
            handler.Body.Flag = 1;
            Advance();
        }
        if (!matched) {
            // Without "match" or a string, the end part keeps its default values and no flag is
            // read.
            if (Token() == tkMatch) {
                MatchForm(handler.End);
                handler.End.Flag = Expression() != 0;
            } else if (Token() == tkString) {
                EndSpecifiers(handler.End);
                handler.End.Flag = Expression() != 0;
            }
        }
        std::unique_ptr<THandlerDefinition>& entry = tables_.Handlers[std::size_t(token)];
        // A second handler for the same token fails with 4112.
        if (entry)
            Fail(4112);
        entry = std::make_unique<THandlerDefinition>(handler);
    }
}

// Top-level entries go to the main start table. "inState n ( ... )" entries go to state n's own
// table, made on first use and recorded in StateTableStates.
void TSectionCompiler::Tokens()
{
    Advance();
    for (;;) {
        if (StartsNumber(Token())) {
            TokenEntry(-1);
        } else if (Token() == tkInState) {
            Advance();
            const std::int32_t state = Expression();
            RangeCheck(state, 0, 255);
            if (!tables_.StateStartTables[std::size_t(state)])
                tables_.StateStartTables[std::size_t(state)] = std::make_unique<TStateStartBlock>();
            tables_.StateTableStates.Include(state);
            Expect(tkOpenParen, 4097);
            while (StartsNumber(Token()))
                TokenEntry(state);
            Expect(tkCloseParen, 4098);
        } else {
            return;
        }
    }
}

// InState is -1 for the main start table, otherwise the state whose table the entry joins.
void TSectionCompiler::TokenEntry(int InState)
{
    TTokenDefinition definition;
    const std::int32_t token = Expression();
    RangeCheck(token, 0, 255);
    definition.Token = std::uint8_t(token);

    TSM_CharGroup start;
    // A string start is one character specifier. A numeric start must be a standard scanner, and
    // that scanner's first characters become the start group.
    if (Token() == tkString) {
        definition.Start.SetID = SingleGroup(StringAsWritten(), start);
    } else {
        const std::int32_t scanner = Expression();
        if (scanner < FirstStandardScanner || scanner > LastStandardScanner)
            Fail(4103);
        AddScannerStart(start, scanner);
        definition.Start.IsScanner = 1;
        definition.Start.ScannerNo = scanner;
        definition.Start.SetID = std::uint16_t(tables_.Keywords.Groups().AddGroup(start));
    }
    // A scanner start reads no body or end. A string start reads a body and, unless it is the
    // match form, an optional "?", an end part and its flag expression.
    if (!definition.Start.IsScanner && !SecondPart(definition.Body, MaxScannerEntry)) {
        if (Token() == tkQuestion) {
            definition.Body.Flag = 1;
            Advance();
        }
        if (Token() == tkMatch) {
            MatchForm(definition.End);
        } else if (Token() == tkString) {
            EndSpecifiers(definition.End);
        } else {
            // A plain number as end part is a scanner entry in 0..MaxScannerEntry.
            definition.End.ScannerNo = Expression();
            RangeCheck(definition.End.ScannerNo, 0, MaxScannerEntry);
            definition.End.IsScanner = 1;
        }
        definition.End.Flag = Expression() != 0;
    }
    // The entry's own state (0 at top level) is always included, plus any listed states.
    definition.States = TSM_StateSet::Of({InState < 0 ? 0 : InState});
    if (Token() == tkOpenBracket)
        definition.States |= StateList();

    TStartTable& table =
        InState < 0 ? tables_.StartTable : tables_.StateStartTables[std::size_t(InState)]->Entries;
    // Each character in the start group gets its own copy of the definition, so a three-character
    // group fills three slots; a character already taken in this table fails with 4113.
    for (int c = 0; c < 256; ++c) {
        if (!start.Contains(std::uint8_t(c)))
            continue;
        if (table[std::size_t(c)])
            Fail(4113);
        table[std::size_t(c)] = std::make_unique<TTokenDefinition>(definition);
    }
    TokenRecord(token, definition.States);
}
