// The follow point and the distance of the camera entity, taken from the player's tank.
#include "game/battle/systems/MoveCameraSystem.h"

#include <optional>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "platform/core/Log.h"

namespace {

// Shared by both filters. The Position check matters for MoveYCameraSystem, whose matcher does not
// ask for one: a player's tank not yet placed leaves the distance alone.
bool IsPlayersTank(const GameEntity* tank) {
    return tank->hasPosition() && tank->hasID() && tank->iD().ID == MyInfoData::ID;
}

// The camera entity both systems write: the last of the group, or none.
GameEntity* LastCamera(ecs::Group& cameras) {
    // The empty case is handled before size() - 1, which would wrap around on an empty list.
    auto list = cameras.GetEntities<GameEntity>();
    return list.empty() ? nullptr : list[list.size() - 1];
}

}  // namespace

MoveCameraSystem::MoveCameraSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Position()})),
      cameras_(&contexts.game().GetGroup(GameMatcher::Camera())) {}

bool MoveCameraSystem::Filter(GameEntity* entity) {
    return IsPlayersTank(entity);
}

void MoveCameraSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        GameEntity* camera = LastCamera(*cameras_);
        // A missing camera ends the whole loop, because the lookup does not depend on the tank.
        if (camera == nullptr) return;
        camera->ReplacePosition(tank->position().position);
    }
}

MoveYCameraSystem::MoveYCameraSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Level(), GameMatcher::ID()})),
      cameras_(&contexts.game().GetGroup(GameMatcher::Camera())) {}

// With bounds 10 and 15, level 1 gives 10, level 4 gives 13, and level 9 gives 18, cut to 15. The
// lower bound is applied last, so it wins if the row's bounds are reversed: 10 and 8 give 10 at
// any level.
float MoveYCameraSystem::DistanceFor(int level, float minValue, float maxValue) {
    float d = minValue + static_cast<float>(level - 1);
    if (d >= maxValue) d = maxValue;
    if (d <= minValue) d = minValue;
    return d;
}

bool MoveYCameraSystem::Filter(GameEntity* entity) {
    // A level of 0 or less is passed over, so the camera keeps the distance it last had.
    return IsPlayersTank(entity) && entity->hasLevel() && entity->level().Level > 0;
}

void MoveYCameraSystem::Execute(const std::vector<GameEntity*>& entities) {
    GameEntity* camera = LastCamera(*cameras_);
    if (camera == nullptr) return;
    const CameraConfigure* row = MyInfoData::getCameraConfigure();
    // A missing row and an unreadable cell both end as nullopt, so one test below covers them; the
    // row pointer then picks the message.
    const std::optional<float> minValue = row ? configparse::ParseFloat(row->minValue) : std::nullopt;
    const std::optional<float> maxValue = row ? configparse::ParseFloat(row->maxValue) : std::nullopt;
    if (!minValue || !maxValue) {
        // The row is read again on each run, so a lasting fault would otherwise be reported at
        // every level change.
        if (!reported_) {
            reported_ = true;
            core::ErrorChannel::Report(
                row ? core::Str("MoveYCameraSystem: _CameraConfigure minValue \"", row->minValue, "\" or maxValue \"",
                                row->maxValue, "\" is no number; the camera keeps its distance")
                    : std::string("MoveYCameraSystem: no _CameraConfigure row; the camera keeps its distance"));
        }
        return;
    }
    for (GameEntity* tank : entities) {
        const float d = DistanceFor(tank->level().Level, *minValue, *maxValue);
        // The change is measured from the lower bound: with bounds 10 and 15, level 4 writes 3
        // here and 13 as the distance.
        camera->ReplaceCameraPositionChangeValue(d - *minValue);
        // ReplaceCameraDistance sets both fields, so the extra has to be read back first; a camera
        // without the component starts from 0.
        const float extra = camera->hasCameraDistance() ? camera->cameraDistance().extraValue : 0.0f;
        camera->ReplaceCameraDistance(d, extra);
    }
}
