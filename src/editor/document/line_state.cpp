// The pool of the states lines end in.
#include "editor/document/line_state.h"

#include <atomic>
#include <functional>

namespace {

// Folds each 64-bit word of the set into Seed in turn, xor then multiply, so the same words in
// another order hash differently.
std::size_t HashStates(const TSM_StateSet& Set, std::size_t Seed)
{
    for (const std::uint64_t word : Set.Words)
        Seed = (Seed ^ std::hash<std::uint64_t>()(word)) * 0x100000001b3ULL;
    return Seed;
}

// The generations of all pools, so that no two are alike.
std::atomic<unsigned> poolGenerations = 0;

} // namespace

TLineStates::TLineStates() : generation_(++poolGenerations) {}

std::size_t TLineStates::THash::operator()(const TLineState* State) const
{
    // The stack counts by its top entry's address, which works because the pool keeps one entry
    // per distinct stack; the three paused bytes are packed at bits 16, 8 and 0.
    const std::size_t seed = std::hash<const void*>()(State->Stack) ^
                             (std::size_t(State->Paused) << 16 | std::size_t(State->PausedToken) << 8 |
                              State->PausedChar);
    return HashStates(State->States, seed);
}

std::size_t TLineStates::THash::operator()(const TStateStackEntry* Entry) const
{
    return HashStates(Entry->States, std::hash<const void*>()(Entry->Below));
}

const TStateStackEntry* TLineStates::Entry(const TSM_StateSet& States, const TStateStackEntry* Below)
{
    const TStateStackEntry probe{States, Below};
    if (const auto found = entryIndex_.find(&probe); found != entryIndex_.end())
        return *found;
    // A deque never moves earlier elements as it grows, so pointers in the index and those handed
    // out stay valid until Clear.
    const TStateStackEntry* entry = &entries_.emplace_back(probe);
    entryIndex_.insert(entry);
    return entry;
}

const TLineState* TLineStates::Intern(const TSM_StateSet& States, std::span<const TSM_StateSet> Stack,
                                      std::uint8_t Paused, std::uint8_t PausedToken, std::uint8_t PausedChar)
{
    // Entry takes no lock of its own and is reached only from here, under this one.
    const std::lock_guard<std::mutex> lock(mutex_);
    const TStateStackEntry* top = nullptr;
    // Built from the bottom: each entry's Below is the one made before it, so top ends as the last
    // set of Stack; an empty span leaves it null.
    for (const TSM_StateSet& entry : Stack)
        top = Entry(entry, top);
    const TLineState probe{States, top, Paused, PausedToken, PausedChar};
    if (const auto found = stateIndex_.find(&probe); found != stateIndex_.end())
        return *found;
    const TLineState* state = &states_.emplace_back(probe);
    stateIndex_.insert(state);
    return state;
}

void TLineStates::Clear()
{
    const std::lock_guard<std::mutex> lock(mutex_);
    // Both indexes point into the deques, so all four are emptied together, and a new generation
    // marks every state handed out before as stale.
    stateIndex_.clear();
    entryIndex_.clear();
    states_.clear();
    entries_.clear();
    generation_ = ++poolGenerations;
}

int TLineStates::Count() const
{
    const std::lock_guard<std::mutex> lock(mutex_);
    return int(states_.size());
}
