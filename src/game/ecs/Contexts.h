// The one holder of the battle's two entity contexts.
#pragma once

#include <array>
#include <memory>

#include "game/ecs/generated/GameContext.h"
#include "game/ecs/generated/InputContext.h"

class Contexts {
public:
    // Made on first use and kept for the whole run; match ends clear its entities, never it.
    [[nodiscard]] static Contexts& sharedInstance();

    // A separate holder (tests); the game uses sharedInstance().
    Contexts();
    Contexts(const Contexts&) = delete;
    Contexts& operator=(const Contexts&) = delete;

    [[nodiscard]] GameContext& game() { return *game_; }
    [[nodiscard]] InputContext& input() { return *input_; }
    // A fresh array on every call: game first, input second.
    [[nodiscard]] std::array<ecs::Context*, 2> allContexts() { return {game_.get(), input_.get()}; }
    // Resets every context in that order.
    void Reset();

private:
    std::unique_ptr<GameContext> game_;
    std::unique_ptr<InputContext> input_;
};
