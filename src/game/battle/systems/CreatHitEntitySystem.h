// Place 37: CreatHitEntitySystem, a reported contact becoming the shell's hit entity.
#pragma once

#include <functional>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// A shell's contact (CreatHit, written by its view) makes a hit by the layer of the object
// touched: tanks and wooden objects are hit (not the firing tank), walls only by plain shells;
// a rebounding shell turns at walls and a piercing one flies on. A shell already flagged
// Destroy (its range ended this pass) makes no second hit.
class CreatHitEntitySystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kCritFactor = 1.5f;
    static constexpr float kGroundY = 0.1f;  ///< height of a range-end blast

    explicit CreatHitEntitySystem(Contexts& contexts);

    // The hit at the end of a shell's range: on the ground under it, full damage, no crit.
    static GameEntity* CreatRangeHit(GameEntity* shell);
    // The hit of a contact: at the shell, with fall-off and critical rolls.
    static GameEntity* CreatHit(GameEntity* shell);
    // Damage with fall-off by the distance flown (or locked) and one critical roll; `crit` gets
    // the whole-number damage of a critical hit, else stays untouched.
    static float GetHurtValue(const GameEntity* shell, float hurt, int* crit);

    // Critical rolls draw from the simulation stream; a test may script them (empty: back).
    static void SetDraw(std::function<float()> draw);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    GameContext& game_;
};
