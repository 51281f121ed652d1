// Place 102: CreateTankBaseViewSystem, the tank base's view, whose gate starts open and closes.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// The view is an instance of the ViewAsset template (not pooled) at Position. Its gate leaves
// "door01" and "door02" start 1.5 units open along their local x (door01 towards +x, door02
// towards -x) and close over 1.5 s.
class CreateTankBaseViewSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kGateOpen = 1.5f;  ///< units a leaf stands off its rest place when open
    static constexpr float kGateSeconds = 1.5f;

    explicit CreateTankBaseViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
