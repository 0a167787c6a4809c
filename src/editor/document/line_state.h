// TLineState, the tokenizer state a line ends in as its line record keeps it, and TLineStates, the
// pool of a document that keeps one copy of every such state for all the lines that end in it.
#pragma once

#include "editor/language/state_set.h"

#include <cstdint>
#include <deque>
#include <mutex>
#include <span>
#include <unordered_set>

// One entry of a state stack and the entries below it. Stacks with the same entries share them.
struct TStateStackEntry {
    TSM_StateSet States;
    const TStateStackEntry* Below = nullptr;
};

// Where a tokenizer stands at the end of a line: its states and their stack, and the token the
// line ends inside of when that token goes on past the line end.
struct TLineState {
    TSM_StateSet States;
    // The top of the stack; null when it is empty.
    const TStateStackEntry* Stack = nullptr;
    // The token the next line goes on with (the parser's own code for how it reads on; 0: the
    // line ends between two tokens), its value and its first character.
    std::uint8_t Paused = 0;
    std::uint8_t PausedToken = 0;
    std::uint8_t PausedChar = 0;

    friend bool operator==(const TLineState&, const TLineState&) = default;
};

// The pool may be used from several threads at once. Two states are equal when their pointers
// are: the pool keeps one copy of each, until it is cleared.
class TLineStates {
public:
    // The pool's copy of the state with those states and paused token, over a stack of Stack's
    // sets (the bottom one first).
    const TLineState* Intern(const TSM_StateSet& States, std::span<const TSM_StateSet> Stack,
                             std::uint8_t Paused = 0, std::uint8_t PausedToken = 0, std::uint8_t PausedChar = 0);
    TLineStates();
    // Forgets every state: no line may keep one.
    void Clear();
    // A number no other pool, nor this one before its last clear, had: a state kept elsewhere
    // with the generation it came from is the pool's while the generation is the same.
    unsigned Generation() const { return generation_; }
    int Count() const;

private:
    struct THash {
        std::size_t operator()(const TLineState* State) const;
        std::size_t operator()(const TStateStackEntry* Entry) const;
    };
    struct TEqual {
        bool operator()(const TLineState* A, const TLineState* B) const { return *A == *B; }
        bool operator()(const TStateStackEntry* A, const TStateStackEntry* B) const
        {
            return A->States == B->States && A->Below == B->Below;
        }
    };
    const TStateStackEntry* Entry(const TSM_StateSet& States, const TStateStackEntry* Below);

    mutable std::mutex mutex_;
    std::deque<TLineState> states_;
    std::deque<TStateStackEntry> entries_;
    std::unordered_set<const TLineState*, THash, TEqual> stateIndex_;
    std::unordered_set<const TStateStackEntry*, THash, TEqual> entryIndex_;
    unsigned generation_ = 0;
};
