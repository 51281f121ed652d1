// Place 48: SpikeweedSystem, the spike trap's stab once every FPS passes while a tank stands in it.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// The trap's view adds Spikeweed (hurt, timer 1) on entry and removes it on exit. Each handled
// pass counts the timer down by a replace, which gathers the tank again for the next pass; at
// 0 it restarts at FPS. A stab falls when the timer reads FPS: the second handled pass, then
// every FPS passes. It names the trap (-1) in HurtByWho and queues -(hurt x DamDown); a stab
// falling while the tank is Invincible is skipped, not postponed.
class SpikeweedSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr int kTrapId = -1;
    static constexpr const char* kTrapName = "Trap";

    explicit SpikeweedSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
