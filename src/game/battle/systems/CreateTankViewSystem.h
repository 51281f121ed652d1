// Place 22: CreateTankViewSystem, the scene view of every new tank.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// For each tank that gets Tank and ViewAsset: the template named by ViewAsset, made at the
// tank's Position and Rotation, its TankCtrl given the tank's ID, FireTime 1, and view and
// entity linked both ways. A tank whose view cannot be made (no such template, a template
// without TankCtrl, no Position or Rotation, a view already linked) is reported on the error
// channel as "生成tank错误：" and the asset name, keeps no half-made view, and the others of
// the pass still get theirs.
class CreateTankViewSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit CreateTankViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    // The reason the view could not be made, or empty when it was.
    static std::string CreateView(GameEntity* tank);
};
