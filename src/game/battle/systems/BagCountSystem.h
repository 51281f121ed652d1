// Places 38 and 39: BagCountSystem empties a tank's magazine when its last shot is used;
// BagCountUpdateSystem counts the reload down and refills it.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// A CurrentBagCount of 0 or less is set to 0 and the tank cannot fire, both in place, so the
// empty magazine raises no change of its own.
class BagCountSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit BagCountSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};

// Every pass, each empty tank that cannot fire loses one pass of BagCountCD; at 0 or below the
// magazine is full again (a replace), the tank can fire (in place) and the countdown starts
// over at the reload row's time, read once when the list is built.
class BagCountUpdateSystem : public ecs::IExecuteSystem {
public:
    explicit BagCountUpdateSystem(Contexts& contexts);

    void Execute() override;

    // Seconds of one reload; 0, with an error line, without the reload row.
    [[nodiscard]] float ReloadSeconds() const { return reloadSeconds_; }

private:
    ecs::Group& tanks_;  ///< Tank + CurrentBagCount + TankCanFire
    float reloadSeconds_ = 0;
};
