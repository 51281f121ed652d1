// Places 70 and 71: MoveCameraSystem and MoveYCameraSystem, the player's tank handed to the camera entity.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// On every add or replace of the player's tank Position, the camera entity's Position is replaced
// with it (a same-value replace too: the camera rig re-announces the tank to move the follow point).
// With several camera entities the last one of the group is written; with none nothing changes.
class MoveCameraSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit MoveCameraSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    ecs::Group* cameras_ = nullptr;  ///< Camera
};

// On every add or replace of the player's tank Level (above 0), the camera distance for it:
//   d = minValue + (Level - 1), clamped to maxValue and then to minValue;
// CameraPositionChangeValue = d - minValue is replaced first, then CameraDistance = (d, extra kept),
// the order the camera rig relies on. Without a readable CameraConfigure row nothing is written,
// with one report.
class MoveYCameraSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit MoveYCameraSystem(Contexts& contexts);

    // The distance for a level between the row's bounds.
    [[nodiscard]] static float DistanceFor(int level, float minValue, float maxValue);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    ecs::Group* cameras_ = nullptr;  ///< Camera
    bool reported_ = false;
};
