// Place 2: InvincibleTimeCoolDownSystem, the spawn and revive invincibility counted down.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Every pass, each tank with InvincibleTime: above kEnd ticks it loses one (replaced); from kEnd
// down Invincible is cleared and the time replaced with 0, in every such pass. A start of 60
// therefore protects for 50 passes.
class InvincibleTimeCoolDownSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    static constexpr float kEnd = 10.0f;  ///< ticks left when the protection ends

    explicit InvincibleTimeCoolDownSystem(Contexts& contexts);

    void Initialize() override;
    void Execute() override;

private:
    GameContext& game_;
    ecs::Group* tanks_ = nullptr;  ///< Tank + InvincibleTime
};
