// Screen directions to ground directions through the main camera.
#include "game/battle/systems/WorldDirection.h"

#include "platform/render/Camera.h"

namespace {

// A step of this many pixels on the screen is turned into a step on the ground.
constexpr float kScreenStep = 10.0f;

}  // namespace

core::Vector3 WorldDirection::getWorldDirection(core::Vector2 direction) {
    const core::Vector2 n = direction.Normalized();
    const render::Camera* camera = render::Camera::main();
    if (!camera) return core::Vector3(n.x, 0, n.y);
    const core::Vector3 p = camera->transform()->position();
    const core::Vector3 s = camera->WorldToScreenPoint({p.x, 0, p.z});
    // Behind the camera (or on its plane) the projection turns or breaks down.
    if (!(s.z > 0)) return core::Vector3(n.x, 0, n.y);
    const core::Vector3 w = camera->ScreenToWorldPoint({s.x + kScreenStep * n.x, s.y + kScreenStep * n.y, s.z});
    return core::Vector3(w.x - p.x, 0, w.z - p.z).Normalized();
}
