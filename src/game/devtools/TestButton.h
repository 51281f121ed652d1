// Switches between two cameras and has the overhead bars re-projected through the one now on.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace render {
class Camera;
}

class TestButton : public core::Behaviour {
public:
    core::Ref<render::Camera> camera1;  ///< "Main Camera"
    core::Ref<render::Camera> camera2;  ///< "Camera2"

    void OnCreate() override;
    // Each camera's object to the opposite of its activity, then GameEvent.updateHpPos with
    // whether camera1 is now the one on.
    void OnTestButtonClick();
};
