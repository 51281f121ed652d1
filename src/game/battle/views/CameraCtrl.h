// The camera rig of an arena scene: the fly-in to the player's tank, the follow, the rise per level
// and the shake on the player's dash.
#pragma once

#include <memory>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/tween/Tween.h"

// On the rig's root object; its first child (the main camera) is what shakes. The rig follows
// the camera entity's Position (written by MoveCameraSystem) at the offset `dis`.
class CameraCtrl : public core::Behaviour {
public:
    static inline const core::Vector3 kStartDis{0.0f, 15.0f, -9.0f};
    static inline const core::Vector3 kStartPos{0.0f, 90.0f, -60.0f};
    static constexpr float kFlyInSeconds = 3.0f;
    static constexpr float kSnap = 0.01f;       ///< closer than this the rig takes its target at once
    static constexpr float kFollowRate = 0.1f;  ///< share of the way per frame at lerpValue 1
    static constexpr float kRiseStep = 1.15f;   ///< dis.y gained per level while below kRiseLimit
    static constexpr float kRiseLimit = 23.0f;
    static constexpr float kShakeSeconds = 1.0f;
    static constexpr float kShakeStrength = 0.15f;
    static constexpr int kShakeVibrato = 25;

    core::Vector3 dis = kStartDis;
    core::Vector3 startPos = kStartPos;
    core::Vector3 TargetPos;
    core::Vector3 moveYDirection;
    bool isCameraMoveInit = false;  ///< the fly-in runs
    bool isGuid = false;            ///< seen in the tutorial: no fly-in for the rest of the scene
    int playerTanklevel = 0;
    core::Vector2 oriPos;
    float value = 0.0f;  ///< the step of setTargetPos, set on the scene object

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void setTargetPos();

    // The group handlers, public so that a scene binding or a test can drive them.
    void addPosition(GameEntity* tank);
    void move(GameEntity* camera);
    void moveY(GameEntity* camera);
    void upSkillmoveY(GameEntity* camera);
    void UpLevel(GameEntity* tank);
    void ShakeCamera(GameEntity* tank);

private:
    void Subscribe();
    void Unsubscribe();
    void Follow();
    [[nodiscard]] core::Transform* ShakenChild() const;

    std::weak_ptr<const char> contextLife_;
    ecs::Group* tanks_ = nullptr;            ///< Tank + Position
    ecs::Group* cameraPositions_ = nullptr;  ///< Camera + Position
    ecs::Group* cameraDistances_ = nullptr;  ///< Camera + CameraDistance
    ecs::Group* cameraChanges_ = nullptr;    ///< Camera + CameraPositionChangeValue
    ecs::Group* charging_ = nullptr;         ///< Tank + Charging
    ecs::Group* levels_ = nullptr;           ///< Tank + Level + ID
    ecs::HandlerId addPositionId_ = 0, moveId_ = 0, moveYId_ = 0, changeId_ = 0, shakeId_ = 0, levelId_ = 0;
    tween::Tween flyIn_;
    tween::Tween shake_;
};

void RegisterCameraCtrlType();
