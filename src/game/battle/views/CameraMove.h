// A camera a scene may let the player move: one finger pans, two fingers zoom, within set bounds.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/render/Camera.h"

// On the object of the camera it moves. The pan point starts at the camera's position; each
// frame the camera eases toward the pan point, backed off along its forward by `distance`.
class CameraMove : public core::Behaviour {
public:
    float sensitivity = 0.2f;
    float speed = 10.0f;
    float distance = 10.0f;  ///< perspective viewing distance
    float size = 1.2f;       ///< orthographic size
    float scaleFactor = 1.0f;
    float maxDistance = 30.0f;
    float minDistance = 5.0f;
    float maxSize = 2.0f;
    float minSize = 0.5f;
    float xMin = -100.0f;
    float xMax = 100.0f;
    float zMin = -100.0f;
    float zMax = 100.0f;
    bool isOnUI = false;  ///< the current touch began over the user interface

    void OnStart() override;
    void OnUpdate() override;

    [[nodiscard]] core::Vector3 cameraOffset() const { return m_CameraOffset; }

private:
    void Pan(core::Vector2 p);
    void Zoom(core::Vector2 p1, core::Vector2 p2);
    [[nodiscard]] bool MainIsOrthographic() const;

    core::Ref<render::Camera> camera_;
    core::Vector3 m_CameraOffset;
    core::Vector3 targetPos;
    core::Vector2 lastSingleTouchPosition;
    core::Vector2 oldPosition1;
    core::Vector2 oldPosition2;
    bool m_IsSingleFinger = false;
    bool twoFingers_ = false;  ///< the previous frame had two or more touches
};

void RegisterCameraMoveType();
