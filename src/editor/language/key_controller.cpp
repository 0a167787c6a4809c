// The key map: adding and recognising bindings, names, and the key-assignment stream.
#include "editor/language/key_controller.h"

#include "editor/document/syntax_memo_error.h"
#include "editor/document/table_stream.h"

#include "platform/rtl/ansi_codec.h"
#include "platform/rtl/events.h"
#include "platform/rtl/format.h"
#include "platform/rtl/streams.h"

#include <algorithm>

namespace {

// Returns the node in List whose Key equals Key, or null; the pointer is only good until List next
// grows, since growing a vector may move its elements.
template <class Node> Node* FindKey(std::vector<Node>& List, TShortCut Key)
{
    const auto found = std::find_if(List.begin(), List.end(), [Key](const Node& n) { return n.Key == Key; });
    return found == List.end() ? nullptr : &*found;
}

} // namespace

// --- TKeyStore ---

std::optional<int> TKeyStore::Add(TShortCut Key1, TShortCut Key2, int Command)
{
    // Only the low byte of Key2 counts as the second key, so shift bits on it are ignored; a
    // second key of 0 makes this a one-key binding.
    const TShortCut secondKey = Key2 & 0xFF;
    const bool oneKey = secondKey == 0;

    // Every clash is found before anything is appended, so a refused binding leaves no node.
    TKeyNode* first = FindKey(root_, Key1);
    // A one-key binding on a key that already starts pairs clashes, and the first pair's command
    // is the one reported. The result is the clashing command, or nullopt once the binding is
    // stored.
    if (first && oneKey && !first->Children.empty())
        return first->Children.front().Command;
    TKeyNode* second = nullptr;
    // The second key is looked up only under a first key that has no command of its own.
    if (first && !oneKey && first->Command == -1)
        second = FindKey(first->Children, secondKey);
    // A pair whose first key already has a one-key command lands on that node, so the check below
    // reports that command as the clash.
    const bool onFirst = oneKey || (first && first->Command != -1);
    const TKeyNode* target = onFirst ? first : second;
    // Example: with Ctrl+K,B bound to 5, Add(Ctrl+K,0,7) returns 5 above and Add(Ctrl+K,B,8)
    // returns 5 here, while Add(Ctrl+K,C,8) falls through and appends C under Ctrl+K.
    if (target && target->Command != -1)
        return target->Command;

    if (!first) {
        // Appending may move the first keys: keep the pending second-key list by index.
        root_.push_back({Key1, false, -1, {}});
        first = &root_.back();
    }
    // Terminal marks a first key bound on its own, which Bindings writes as a one-key binding; a
    // first key created for a pair stays non-terminal.
    first->Terminal = first->Terminal || oneKey;
    if (onFirst) {
        first->Command = Command;
        return std::nullopt;
    }
    if (!second) {
        // Second-key nodes are created without children, so a sequence is at most two keys long.
        first->Children.push_back({secondKey, true, -1, {}});
        second = &first->Children.back();
    }
    second->Command = Command;
    return std::nullopt;
}

// Takes one key of a sequence. current_ is FirstKeys at a sequence's start, or the root index of
// the first key typed. Example: Ctrl+K, a prefix of Ctrl+K,B, gives Prefix and sets current_ to
// its index; B then gives Match with its command and current_ returns to NoList.
TKeyStore::TKeyResult TKeyStore::Process(TShortCut Key, int& Command)
{
    if (current_ == NoList)
        current_ = FirstKeys;
    std::vector<TKeyNode>* list = &root_;
    if (current_ != FirstKeys) {
        // The second key is masked to its low byte, as Add stored it.
        list = &root_[std::size_t(current_)].Children;
        Key &= 0xFF;
    }
    const auto found =
        std::find_if(list->begin(), list->end(), [Key](const TKeyNode& n) { return n.Key == Key; });
    // A miss on the second key ends the sequence; that key is not tried again as a first key.
    if (found == list->end()) {
        current_ = NoList;
        return TKeyResult::Miss;
    }
    if (!found->Children.empty()) {
        // Only first-level nodes have children, so the offset from root_ is a valid root index
        // here.
        current_ = int(found - root_.begin());
        return TKeyResult::Prefix;
    }
    Command = found->Command;
    current_ = NoList;
    return TKeyResult::Match;
}

std::vector<TKeyBinding> TKeyStore::Bindings() const
{
    // One-key bindings come first, in first-key order, with Second 0; then the pairs, grouped by
    // first key from the last first key back. FindKeys and SaveToStream both rely on this order.
    std::vector<TKeyBinding> bindings;
    for (const TKeyNode& node : root_) {
        if (node.Terminal)
            bindings.push_back({node.Key, 0, node.Command});
    }
    for (auto first = root_.rbegin(); first != root_.rend(); ++first) {
        for (const TKeyNode& node : first->Children)
            bindings.push_back({first->Key, node.Key, node.Command});
    }
    return bindings;
}

// --- TKeyboardActionContoller ---

std::unique_ptr<TSM_Base> TKeyboardActionContoller::NewInstance() const
{
    return std::make_unique<TKeyboardActionContoller>();
}

void TKeyboardActionContoller::Clear()
{
    // Resetting the store also drops any sequence in progress.
    store_ = TKeyStore();
    names_.clear();
}

void TKeyboardActionContoller::AddKeyPair(TShortCut Key1, TShortCut Key2, int Command)
{
    // A clash throws EAmbigiousKeyPair naming the new command and the one already bound; the map
    // is unchanged, as Add appends nothing before its checks pass.
    if (const std::optional<int> existing = store_.Add(Key1, Key2, Command))
        throw EAmbigiousKeyPair(
            Format(QStringLiteral("Duplicate key sequence definition for\r\n\"%s\" and \"%s\""),
                   {GetCommandName(Command), GetCommandName(*existing)}));
}

void TKeyboardActionContoller::SetCommandName(int Command, const QString& Name)
{
    // Only the last entry for Command is removed and the new name goes to the end; earlier entries
    // for it, as a stream may load, stay.
    const auto last = std::find_if(names_.rbegin(), names_.rend(),
                                   [Command](const TCommandName& n) { return n.Command == Command; });
    // std::next(last).base() is the forward iterator at the element last points to.
    if (last != names_.rend())
        names_.erase(std::next(last).base());
    names_.push_back({Name, Command});
}

QString TKeyboardActionContoller::GetCommandName(int Command) const
{
    const auto last = std::find_if(names_.rbegin(), names_.rend(),
                                   [Command](const TCommandName& n) { return n.Command == Command; });
    // The last entry for Command wins; an empty string when there is none.
    return last == names_.rend() ? QString() : last->Name;
}

void TKeyboardActionContoller::FindKeys(int Command, TShortCut& Key1, TShortCut& Key2)
{
    // The binding list is rebuilt on each call and scanned from the index after enumeration_. When
    // nothing is left, enumeration_ goes past the end and both keys are 0, so further FindNextKeys
    // calls keep giving 0.
    const std::vector<TKeyBinding> bindings = store_.Bindings();
    for (int i = enumeration_ + 1; i < int(bindings.size()); ++i) {
        if (bindings[std::size_t(i)].Command == Command) {
            enumeration_ = i;
            Key1 = bindings[std::size_t(i)].First;
            Key2 = bindings[std::size_t(i)].Second;
            return;
        }
    }
    enumeration_ = int(bindings.size());
    Key1 = 0;
    Key2 = 0;
}

void TKeyboardActionContoller::FindFirstKeys(int Command, TShortCut& Key1, TShortCut& Key2)
{
    // -1 makes the scan start at the first binding.
    enumeration_ = -1;
    FindKeys(Command, Key1, Key2);
}

void TKeyboardActionContoller::FindNextKeys(int Command, TShortCut& Key1, TShortCut& Key2)
{
    FindKeys(Command, Key1, Key2);
}

void TKeyboardActionContoller::ProcessKey(int& Key, TShiftState& Shift, bool& Handled)
{
    // A key that matches nothing is left to the control. A prefix or a full match is swallowed by
    // zeroing Key and Shift, and only a full match fires OnCommand.
    Handled = false;
    int command = -1;
    switch (store_.Process(ShortCut(Key, Shift), command)) {
    case TKeyStore::TKeyResult::Miss: return;
    case TKeyStore::TKeyResult::Prefix:
        Handled = true;
        Key = 0;
        Shift = 0;
        return;
    case TKeyStore::TKeyResult::Match:
        Handled = true;
        Key = 0;
        Shift = 0;
        Fire(OnCommand, this, command);
        return;
    }
}

void TKeyboardActionContoller::SaveToStream(TStream& Stream) const
{
    // Layout: the name count, then each name's command as an integer and its name as an ANSI short
    // string; the binding count, then each binding's two keys as words and its command as an
    // integer.
    WriteInteger(Stream, std::int32_t(names_.size()));
    for (const TCommandName& entry : names_) {
        WriteInteger(Stream, entry.Command);
        WriteShortString(Stream, EncodeAnsi(entry.Name));
    }
    const std::vector<TKeyBinding> bindings = store_.Bindings();
    WriteInteger(Stream, std::int32_t(bindings.size()));
    for (const TKeyBinding& binding : bindings) {
        WriteWord(Stream, binding.First);
        WriteWord(Stream, binding.Second);
        WriteInteger(Stream, binding.Command);
    }
}

void TKeyboardActionContoller::LoadFromStream(TStream& Stream)
{
    Clear();
    const std::int32_t nameCount = ReadCount(Stream, INT32_MAX, 5);
    names_.reserve(std::size_t(nameCount));
    for (std::int32_t i = 0; i < nameCount; ++i) {
        const std::int32_t command = ReadInteger(Stream);
        // Names are appended as read, not through SetCommandName, so repeated commands in the
        // stream are kept.
        names_.push_back({DecodeAnsi(ReadShortString(Stream)), command});
    }
    const std::int32_t bindingCount = ReadCount(Stream, INT32_MAX, 8);
    std::vector<TKeyBinding> bindings(static_cast<std::size_t>(bindingCount));
    for (TKeyBinding& binding : bindings) {
        binding.First = ReadWord(Stream);
        binding.Second = ReadWord(Stream);
        binding.Command = ReadInteger(Stream);
    }
    // The walk writes the pairs of the last first key first. Adding the one-key bindings, then the
    // pairs a first key at a time from the last group back, rebuilds the first-key list in its old
    // order, so that a loaded map writes the bytes it was read from.
    const auto isPair = [](const TKeyBinding& b) { return (b.Second & 0xFF) != 0; };
    // The first keys of pairs, in the order their groups appear in the stream.
    std::vector<TShortCut> firstKeys;
    for (const TKeyBinding& binding : bindings) {
        if (!isPair(binding))
            AddKeyPair(binding.First, binding.Second, binding.Command);
        else if (std::find(firstKeys.begin(), firstKeys.end(), binding.First) == firstKeys.end())
            firstKeys.push_back(binding.First);
    }
    // Example: stored groups K2,x then K1,y (K1 before K2 in the map) are added as K1,y, then
    // K2,x, which puts K1 before K2 again.
    for (auto key = firstKeys.rbegin(); key != firstKeys.rend(); ++key) {
        for (const TKeyBinding& binding : bindings) {
            if (isPair(binding) && binding.First == *key)
                AddKeyPair(binding.First, binding.Second, binding.Command);
        }
    }
}

void TKeyboardActionContoller::Assign(const TObject& Source)
{
    const auto* source = dynamic_cast<const TKeyboardActionContoller*>(&Source);
    // Only a TKeyboardActionContoller source, or one derived from it, is taken; any other throws
    // Exception naming both classes.
    if (!source)
        throw Exception(
            Format(QStringLiteral("Cannot assign a %s to a %s"), {Source.ClassName(), ClassName()}));
    // The map is values only, so they are copied as they stand: every language's settings take
    // the built-in map this way, and a trip through the stream's bytes cost far more. A key
    // sequence either map was in the middle of is dropped, as loading a map drops it.
    store_ = source->store_;
    store_.Reset();
    names_ = source->names_;
}
