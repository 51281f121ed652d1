// Place 65: CreatShellEntitySystem, the shells of a tank's shot at its muzzle, the magazine
// shot it uses and the trigger turned back Up.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Math.h"
#include "platform/ecs/Systems.h"

namespace core {
class Transform;
}

class CreatShellEntitySystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit CreatShellEntitySystem(Contexts& contexts);

    // The shells of one shot: one shell, or for a shotgun the main shell and count - 1
    // pellets. Returns false and makes nothing when the tank has no muzzle (no view, no
    // TankCtrl or no ShellTransform).
    bool CreatShellEntity(GameEntity* tank);
    // A tower-defence muzzle effect entity: FireEffect, ViewAsset "FX_gongji", Position, Rotation.
    void CreateFireFX(core::Vector3 position, core::Quaternion rotation);

    // Euler angles of pellet i of a shotgun volley from the muzzle's: pellets go out in rings
    // of four (yaw -, yaw +, pitch -, pitch +), each ring 8 degrees wider than the one before.
    [[nodiscard]] static core::Vector3 PelletEuler(core::Vector3 muzzleEuler, int i);
    // The muzzle of a tank's view, or null.
    [[nodiscard]] static core::Transform* Muzzle(const GameEntity& tank);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    GameContext& game_;
};
