// Places 57 and 58: RendererTimeSystem notes a hit by a bush-hidden attacker as a reveal record on
// the tank that was hit; RendererTimeCoolDownSystem counts those records down.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// After every change of a tank's HurtByWho: when the attacker is a tank sitting in a bush, the hit
// tank's RenderTime names it for `time` x FPS passes (the reveal row "1"). A new hit by the
// attacker of a running reveal restarts it in place; any other case (another attacker, or the
// same one after its reveal ended) replaces the record, so place 59 shows the attacker again.
// An attacker in the open or an ID of no tank (the spikes' -1) leaves the record alone.
class RendererTimeSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit RendererTimeSystem(Contexts& contexts);

    // Passes a reveal lasts: the reveal row's time x FPS; 0, with an error line, without a row.
    [[nodiscard]] static float RevealPasses();

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    ecs::Group& tanks_;  ///< Tank + InGrass: the possible attackers
};

// Every pass, each record: above 0 passes it loses one (in place); at 0 a running reveal ends
// with a replace the next place hears; an ended one is removed.
class RendererTimeCoolDownSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    explicit RendererTimeCoolDownSystem(Contexts& contexts);

    void Initialize() override;
    void Execute() override;

private:
    GameContext& game_;
    ecs::Group* records_ = nullptr;  ///< Tank + RenderTime
};
