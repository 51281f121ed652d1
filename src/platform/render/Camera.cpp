// Perspective and orthographic projection in float32, left-handed, Y up.
#include "platform/render/Camera.h"

#include <cmath>

#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

namespace render {

// The device's logical screen is the one truth; the renderer only reads it.
int Screen::width() {
    return core::CurrentDevice().LogicalScreen().width;
}
int Screen::height() {
    return core::CurrentDevice().LogicalScreen().height;
}
void Screen::SetSize(int width, int height) {
    core::CurrentDevice().SetLogicalScreen({width, height});
}

// Normalizing first makes distance come out in world units: an upward plane through (0, 3, 0) gets
// distance -3.
Plane::Plane(Vector3 inNormal, Vector3 point) : normal(inNormal.Normalized()) {
    distance = -Vector3::Dot(normal, point);
}

// Solves Dot(normal, origin + direction * enter) + distance = 0 for enter. From (0, 10, 0)
// straight down to the plane y = 3, num is -7 and denom -1, so enter is 7. A plane behind the
// origin still fills enter, with a negative value, and a ray starting exactly on the plane counts
// as a miss.
bool Plane::Raycast(const Ray& ray, float& enter) const {
    float denom = Vector3::Dot(ray.direction, normal);
    float num = -Vector3::Dot(ray.origin, normal) - distance;
    if (std::fabs(denom) < 1e-7f) {
        enter = 0;
        return false;
    }
    enter = num / denom;
    return enter > 0;
}

Camera* Camera::main() {
    if (!core::Engine::HasCurrent()) return nullptr;
    Camera* found = nullptr;
    core::Engine::Current().FindFirstByTag("MainCamera", [&found](core::GameObject& go) {
        found = go.GetComponent<Camera>();
        // A tagged object without an enabled camera is turned down by returning false, and found
        // is reset so that a disabled camera cannot leak out as the result.
        if (found && !found->enabled()) found = nullptr;
        return found != nullptr;
    });
    return found;
}

float Camera::aspect() const {
    return static_cast<float>(Screen::width()) / static_cast<float>(Screen::height());
}

Camera::Pose Camera::pose() const {
    core::Transform* t = transform();
    return {t->position(), t->rotation()};
}

// Turns the point into camera space, then scales it by the view's half size so that the view spans
// 0 to 1. With a 60 degree view at depth 10, halfH is about 5.77, so a point 5.77 above the axis
// gets y 1. In perspective, halfH turns negative behind the camera and mirrors x and y, so callers
// must check z.
Vector3 Camera::ProjectToViewport(const Pose& p, Vector3 world) const {
    Vector3 local = Quaternion::Inverse(p.rotation) * (world - p.position);
    float halfH, halfW;
    if (orthographic) {
        halfH = orthographicSize;
    } else {
        // The half height of the view at this depth.
        halfH = std::tan(fieldOfView * 0.5f * core::Mathf::Deg2Rad) * local.z;
    }
    halfW = halfH * aspect();
    // A perspective point level with the camera has no projection; it gets the centre instead of a
    // division by zero.
    if (halfH == 0.0f) return {0.5f, 0.5f, local.z};
    return {0.5f + 0.5f * local.x / halfW, 0.5f + 0.5f * local.y / halfH, local.z};
}

Vector3 Camera::WorldToViewportPoint(Vector3 world) const {
    return ProjectToViewport(pose(), world);
}

Vector3 Camera::WorldToScreenPoint(Vector3 world) const {
    Vector3 v = WorldToViewportPoint(world);
    return {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height()), v.z};
}

// The inverse of ProjectToViewport for the same pose, with viewport.z as the depth: x 0.75 becomes
// 0.5 of halfW to the right. At depth 0 in perspective, every point falls on the camera position.
Vector3 Camera::ViewportToWorldPoint(Vector3 viewport) const {
    Pose p = pose();
    float halfH = orthographic ? orthographicSize : std::tan(fieldOfView * 0.5f * core::Mathf::Deg2Rad) * viewport.z;
    float halfW = halfH * aspect();
    Vector3 local((viewport.x * 2.0f - 1.0f) * halfW, (viewport.y * 2.0f - 1.0f) * halfH, viewport.z);
    return p.position + p.rotation * local;
}

Vector3 Camera::ScreenToWorldPoint(Vector3 screen) const {
    return ViewportToWorldPoint(
        {screen.x / static_cast<float>(Screen::width()), screen.y / static_cast<float>(Screen::height()), screen.z});
}

// Two points at the same viewport position, one unit of depth apart, give the direction, so one
// method serves both projections: perspective rays spread out, orthographic rays run parallel to
// the camera's forward.
Ray Camera::ViewportPointToRay(Vector2 viewport) const {
    Vector3 nearPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane});
    Vector3 farPoint = ViewportToWorldPoint({viewport.x, viewport.y, nearClipPlane + 1.0f});
    return {nearPoint, (farPoint - nearPoint).Normalized()};
}

Ray Camera::ScreenPointToRay(Vector2 screen) const {
    return ViewportPointToRay(
        {screen.x / static_cast<float>(Screen::width()), screen.y / static_cast<float>(Screen::height())});
}

bool Camera::ScreenPointToGround(Vector2 screen, float groundY, float maxDistance, Vector3& hit) const {
    Ray ray = ScreenPointToRay(screen);
    float enter = 0;
    // enter counts from the near plane, where the ray starts, so maxDistance does too. hit is
    // written only on success.
    if (!Plane(Vector3::Up(), {0, groundY, 0}).Raycast(ray, enter) || enter > maxDistance) return false;
    hit = ray.GetPoint(enter);
    return true;
}

void RegisterCameraType() {
    core::RegisterType<Camera>("Camera")
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("orthographic", &Camera::orthographic)
        .Field("orthographicSize", &Camera::orthographicSize)
        .Field("backgroundColor", &Camera::backgroundColor);
}

}  // namespace render
