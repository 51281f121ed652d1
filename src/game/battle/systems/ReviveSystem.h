// Places 19 and 20: ReviveSystem and ReviveCoolDownSystem, the attack and critical bonus a
// revived tank carries for a while.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Applies a new bonus in place (nobody is told). A bonus of no time is no bonus: its amounts are
// cleared, so the countdown's removal takes nothing back. The revive adds the bonus outside the
// pass, so this place always sees it before place 20 counts it.
class ReviveSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit ReviveSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};

// Counts every bonus down once a pass and, when it runs out, takes back exactly what place 19
// applied and removes it.
class ReviveCoolDownSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    explicit ReviveCoolDownSystem(Contexts& contexts);

    void Initialize() override;
    void Execute() override;

private:
    GameContext& game_;
    ecs::Group* revived_ = nullptr;
};
