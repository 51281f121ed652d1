// --match-hash: one 64-bit hash over the game state of every pass of a run, printed at its end,
// so two runs can be compared without dumping them.
#pragma once

#include <cstdint>

#include "platform/core/Engine.h"

class GameContext;

// FNV-1a over bytes; floats are folded by their bit patterns, so -0 and 0 differ, as they
// would in a state that differs.
class StateHasher {
public:
    void Add(const void* data, std::size_t size);
    void AddInt(std::int64_t value) { Add(&value, sizeof value); }
    void AddFloat(float value) { Add(&value, sizeof value); }
    [[nodiscard]] std::uint64_t value() const { return value_; }

private:
    std::uint64_t value_ = 14695981039346656037ull;
};

// Folds one pass: every game entity in creation order with its creation index, and where it has
// them its ID, position, rotation, current health, level, experience and score (each marked
// present or absent, so a missing component never reads as a zero).
void HashGameState(GameContext& game, StateHasher& hasher);

class MatchHash {
public:
    MatchHash() = default;
    ~MatchHash();
    MatchHash(const MatchHash&) = delete;
    MatchHash& operator=(const MatchHash&) = delete;

    // Watches the match runner: a frame whose per-frame phase ran a pass is folded just after
    // that phase, before routines, tweens, drawing or screenshots can touch anything.
    void Attach(core::Engine& engine);

    [[nodiscard]] std::uint64_t value() const { return hasher_.value(); }
    [[nodiscard]] std::int64_t passes() const { return passes_; }

private:
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId before_ = 0, after_ = 0;
    bool passDue_ = false;  ///< the runner was running as the per-frame phase began
    std::int64_t passes_ = 0;
    StateHasher hasher_;
};
