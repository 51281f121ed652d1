// A follow camera: the main camera looks down on the object from behind and eases after it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

class TestPlayer : public core::Behaviour {
public:
    float angle = 45;     ///< degrees the camera looks down
    float distance = 12;  ///< back from the object along the camera's view

    void OnStart() override;
    void OnLateUpdate() override;
    // Where the camera wants to be.
    [[nodiscard]] core::Vector3 CameraPlace() const;

private:
    core::Vector3 forward_;
};
