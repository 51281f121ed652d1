// Place 92: NoHealthSystem, a dead computer tank removed or rebuilt once its orbs are out.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// The player's wreck stays for the revive or the result screen. A computer tank is removed in the
// wilderness brawl, the seasonal third mode and the tutorial, and rebuilt elsewhere: level-1
// stats, three quarters of its experience re-levelled (never above its old level), a new place
// and a new computer level. It stays dead (NoHealth) until the level hand-over of the next pass.
class NoHealthSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kKept = 0.75f;            ///< share of the experience a rebuilt tank keeps
    static constexpr float kRebuiltInvincible = 60;  ///< passes; the countdown ends it at 10
    static constexpr int kFirstThreshold = 100;      ///< experience to leave level 1 in the re-levelling

    explicit NoHealthSystem(Contexts& contexts);

    // The level and experience a tank of `level` with `exp` toward the next comes back with.
    static void getLevelExp(int level, int exp, int& outLevel, int& outExp);
    // Rebuilt and waiting for the hand-over: dead, in a mode that rebuilds, its orbs not out
    // (they are out from place 1 of the pass after the death until the rebuild puts the mark
    // back). A dead tank that only gained a level is not.
    [[nodiscard]] static bool WasRebuilt(const GameEntity& tank);
    // Whether dead computer tanks come back in the running mode.
    [[nodiscard]] static bool RebuildsInThisMode();

    void rebuildAI(GameEntity& tank);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
