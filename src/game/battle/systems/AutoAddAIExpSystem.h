// Place 98: AutoAddAIExpSystem, the computer tanks' experience trickle.
#pragma once

#include <functional>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Once a second of game time, every computer tank (dead ones too) gains its AutoAddExp. It
// levels up only when the sum passes its threshold (strictly greater, unlike a kill), keeping
// the surplus; at level 30 the experience grows without a level. Nothing in the tutorial, and
// nothing while the player's tank is dead: the second waits, so the first pass after the
// player is back gives one gain.
class AutoAddAIExpSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    using FrameSeconds = std::function<float()>;

    static constexpr float addTTimer = 1.0f;  ///< seconds between gains
    static constexpr int kMaxLevel = 30;

    // Counts the engine's frame time.
    explicit AutoAddAIExpSystem(Contexts& contexts);
    // Counts what `frameSeconds` gives each pass (tests).
    AutoAddAIExpSystem(Contexts& contexts, FrameSeconds frameSeconds);

    void Initialize() override;
    void Execute() override;

    [[nodiscard]] float timmer() const { return timmer_; }

private:
    [[nodiscard]] bool PlayerIsDead() const;
    static void Gain(GameEntity& tank);

    Contexts& contexts_;
    FrameSeconds frameSeconds_;
    ecs::Group* aiTanks_ = nullptr;
    ecs::Group* tanks_ = nullptr;
    float timmer_ = 0.0f;
};
