/*
 * Tilts the main camera once at start, stores its view direction and then moves it towards a place
 * behind the object on each late update. The direction is not read again, so turning the object or
 * the camera later does not change where the camera settles.
 */
#include "game/devtools/TestPlayer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

void TestPlayer::OnStart() {
    render::Camera* camera = render::Camera::main();
    if (!camera) return;
    core::Transform* t = camera->transform();
    const core::Vector3 euler = t->eulerAngles();
    t->SetEulerAngles({angle, euler.y, 0});
    // Read after the new angles are set, because CameraPlace on the next line steps back along it.
    forward_ = t->forward();
    t->SetPosition(CameraPlace());
}

core::Vector3 TestPlayer::CameraPlace() const {
    return transform()->position() - forward_ * distance;
}

void TestPlayer::OnLateUpdate() {
    render::Camera* camera = render::Camera::main();
    if (!camera) return;
    core::Transform* t = camera->transform();
    // The share of the remaining gap closed this frame: 0.1 at 30 frames a second. The clamp stops
    // a frame longer than a third of a second from overshooting.
    const float k = std::clamp(core::Time::deltaTime() * 3.0f, 0.0f, 1.0f);
    const core::Vector3 from = t->position();
    t->SetPosition(from + (CameraPlace() - from) * k);
}
