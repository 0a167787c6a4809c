// The keyword trie: adding, matching and clearing words.
#include "editor/language/keywords.h"

#include "editor/document/ed_stream.h"
#include "editor/document/syntax_memo_error.h"

#include "platform/rtl/ansi_codec.h"
#include "platform/rtl/events.h"
#include "platform/rtl/format.h"
#include "platform/rtl/resource_strings.h"

#include <typeinfo>

namespace {

std::uint8_t Fold(char C, bool CaseSensitive)
{
    const auto c = std::uint8_t(C);
    // Lowers only the ASCII letters A to Z, and only when matching ignores case; every other byte,
    // including those above 127, is kept.
    return !CaseSensitive && c >= 'A' && c <= 'Z' ? std::uint8_t(c + 32) : c;
}

} // namespace

// Lowers A to Z as Fold does for case-insensitive matching, so that such keywords are stored in
// the form the folded text takes.
QByteArray LowerAscii(const QByteArray& Text)
{
    QByteArray lower = Text;
    for (char& c : lower)
        c = char(Fold(c, false));
    return lower;
}

TKeywords::TKeywords()
{
    // index_ maps a first character to its top-level node; -1 means no keyword starts with it.
    index_.fill(-1);
    groups_.AddGroup(TSM_CharGroup()); // set ID 0 is the empty group
}

TKeywords::~TKeywords()
{
    FreeAll();
}

std::unique_ptr<TSM_Base> TKeywords::NewInstance() const
{
    return std::make_unique<TKeywords>();
}

void TKeywords::FreeAll()
{
    // OnFreeKeyword fires with each record's Value before the records go, so that what Value
    // refers to can be released; the end groups stay.
    for (const TRecordNode& record : records_)
        Fire(OnFreeKeyword, this, record.Record.Value);
    nodes_.clear();
    records_.clear();
    root_ = -1;
    index_.fill(-1);
}

void TKeywords::Clear()
{
    // Unlike FreeAll alone, this also empties the end groups and resets CaseFlag.
    FreeAll();
    groups_.Clear();
    CaseFlag = 0;
}

// A node's children form a sibling chain sorted by character; Parent -1 means the top level headed
// by root_. Gives the existing node for Char or inserts one in sorted place: with siblings a then
// d, inserting c stops at d, links the new node before d and makes it a's Sibling.
std::int32_t TKeywords::FindOrInsert(std::int32_t Parent, std::uint8_t Char)
{
    std::int32_t prev = -1;
    std::int32_t node = Parent < 0 ? root_ : nodes_[std::size_t(Parent)].Child;
    while (node >= 0 && nodes_[std::size_t(node)].Char < Char) {
        prev = node;
        node = nodes_[std::size_t(node)].Sibling;
    }
    if (node >= 0 && nodes_[std::size_t(node)].Char == Char)
        return node;
    const auto added = std::int32_t(nodes_.size());
    nodes_.push_back({Char, node, -1, -1, {}});
    if (prev >= 0)
        nodes_[std::size_t(prev)].Sibling = added;
    else if (Parent < 0)
        root_ = added;
    else
        nodes_[std::size_t(Parent)].Child = added;
    return added;
}

void TKeywords::AddKeyword(const QByteArray& Word, std::uint8_t ACaseFlag, const TSM_CharGroup& EndGroup,
                           const TSM_StateSet& States, std::int32_t Value)
{
    // CaseFlag follows the last call, even when Word is empty and nothing is added.
    CaseFlag = ACaseFlag;
    if (Word.isEmpty())
        return;
    // With ACaseFlag 0 the word is stored lowercase, which is the form Fold gives the text when
    // matching ignores case.
    const QByteArray word = ACaseFlag == 0 ? LowerAscii(Word) : Word;
    if (word.size() > MaxWordLength)
        throw EKeywords(Format(QStringLiteral("Keyword longer than %d characters - '%s'"),
                               {MaxWordLength, DecodeAnsi(word)}));

    std::int32_t node = -1;
    for (const char c : word) {
        const bool firstLevel = node < 0;
        node = FindOrInsert(node, std::uint8_t(c));
        // Each node's States gathers the states of every word through it, so Match stops as soon
        // as no word along the path can hold in the states asked for.
        nodes_[std::size_t(node)].States |= States;
        if (firstLevel && index_[std::uint8_t(c)] < 0)
            index_[std::uint8_t(c)] = node;
    }

    TNode& last = nodes_[std::size_t(node)];
    // The same word is refused when an existing record's states meet the new ones; in disjoint
    // states it may be added again with its own end group and value.
    for (std::int32_t r = last.Record; r >= 0; r = records_[std::size_t(r)].Next) {
        if (records_[std::size_t(r)].Record.States.Meets(States))
            throw EKeywords(Format(LoadStr(4202), {DecodeAnsi(word)}));
    }
    // The limit counts only a new end group; a group already present passes.
    if (groups_.IndexOf(EndGroup) < 0 && groups_.Count() >= MaxEndGroups)
        throw EKeywords(Format(QStringLiteral("Too many end character groups (more than %d) - '%s'"),
                               {MaxEndGroups, DecodeAnsi(word)}));
    const int groupID = groups_.AddGroup(EndGroup);

    // Records keep their order: a new one goes to the end of the node's chain.
    const auto added = std::int32_t(records_.size());
    records_.push_back({{States, groupID, Value}, -1});
    // The new record goes at the end of the chain, and Match takes the first record in it that
    // fits, so an earlier record wins when both fit.
    std::int32_t* link = &nodes_[std::size_t(node)].Record;
    while (*link >= 0)
        link = &records_[std::size_t(*link)].Next;
    *link = added;
}

bool TKeywords::EndGroupTakes(std::int32_t GroupID, std::uint8_t C) const
{
    const TSM_CharGroup& group = groups_.GetGroup(GroupID);
    // An empty end group accepts any follower, including the '\0' given past the edge of the text;
    // otherwise the follower must be in the group.
    return group.IsEmpty() || group.Contains(C);
}

const TKeywordRecord* TKeywords::MatchKeyword(TCustomEdStream& Stream, bool CaseSensitive, bool Forward,
                                              int& StartPos, int& Length)
{
    return MatchKeywordIn(CurrentStates, Stream, CaseSensitive, Forward, StartPos, Length);
}

const TKeywordRecord* TKeywords::MatchKeywordIn(const TSM_StateSet& States, TCustomEdStream& Stream,
                                                bool CaseSensitive, bool Forward, int& StartPos, int& Length) const
{
    // The tokenizer matches on the editor's own stream: its characters are read without virtual calls.
    if (typeid(Stream) == typeid(TEdStream))
        return Match(States, static_cast<TEdStream&>(Stream), CaseSensitive, Forward, StartPos, Length);
    // Any other stream is read through its virtual calls.
    return Match(States, Stream, CaseSensitive, Forward, StartPos, Length);
}

template <class TReader>
const TKeywordRecord* TKeywords::Match(const TSM_StateSet& States, TReader& Stream, bool CaseSensitive, bool Forward,
                                       int& StartPos, int& Length) const
{
    // Forward, StartPos is the word's first character and a match leaves the stream just after the
    // word; backward, the stream walks from StartPos towards the text start and a match leaves it
    // on the word's first character.
    StartPos = Stream.GetPosition();
    Length = 0;
    const TKeywordRecord* best = nullptr;
    int bestPos = StartPos; // forward: just after the word; backward: its first character
    int bestLength = 0;

    bool outside = Forward && Stream.EndOfText();
    std::uint8_t c = Fold(Stream.CurrentChar(), CaseSensitive);
    std::int32_t node = outside ? -1 : index_[c];
    while (node >= 0) {
        const TNode& n = nodes_[std::size_t(node)];
        // Stops when the character differs or no word through this node can hold in States.
        if (n.Char != c || !n.States.Meets(States))
            break;
        const int consumed = Stream.GetPosition();
        if (Forward) {
            Stream.Next();
            outside = Stream.EndOfText();
        } else if (consumed == 0) {
            outside = true; // nothing stands before the first character of the text
        } else {
            Stream.Back();
        }
        ++Length;
        // The character after the word so far, in the reading direction; '\0' past either end of
        // the text.
        const auto follower = std::uint8_t(outside ? '\0' : Stream.CurrentChar());
        for (std::int32_t r = n.Record; r >= 0; r = records_[std::size_t(r)].Next) {
            const TKeywordRecord& record = records_[std::size_t(r)].Record;
            // Each longer fit replaces best, so the longest wins. Example: with "in" and "int"
            // ending on non-letters, "int x" fails "in" on 't' and takes "int" on ' ', leaving the
            // stream at 3 with Length 3.
            if (record.States.Meets(States) && EndGroupTakes(record.GroupID, follower)) {
                best = &record;
                bestPos = Forward ? Stream.GetPosition() : consumed;
                bestLength = Length;
                break;
            }
        }
        if (outside)
            break;
        c = Fold(Stream.CurrentChar(), CaseSensitive);
        node = n.Child;
        // The chain is sorted, so the walk stops at the first character not below c; the loop's
        // check then tells whether it is c.
        while (node >= 0 && nodes_[std::size_t(node)].Char < c)
            node = nodes_[std::size_t(node)].Sibling;
    }

    if (best) {
        Stream.SetPosition(bestPos);
        Length = bestLength;
        return best;
    }
    if (Length > 0) // the stream has moved
        Stream.SetPosition(StartPos);
    // With no match the stream goes back to StartPos and Next moves it one character, with Length
    // 1, so a caller looping over tokens always moves on.
    Length = 1;
    Stream.Next();
    return nullptr;
}
