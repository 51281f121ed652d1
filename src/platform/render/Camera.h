// Cameras and the one projection that drawing, world-to-screen and screen rays share.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace render {

using core::Color;
using core::Quaternion;
using core::Vector2;
using core::Vector3;

// The logical screen the game lays out on (the device's: 1280x720 unless a flag
// says otherwise). Logical pixels, origin bottom-left, Y up.
struct Screen {
    static int width();
    static int height();
    static void SetSize(int width, int height);  ///< sizes outside 1..16384 are refused
};

struct Ray {
    Vector3 origin;
    Vector3 direction;  ///< unit length
    [[nodiscard]] Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// A plane through `point` with unit `normal`.
struct Plane {
    Vector3 normal = Vector3::Up();
    float distance = 0;  ///< signed distance of the origin along -normal, as Dot(normal, p) + distance = 0
    Plane() = default;
    Plane(Vector3 inNormal, Vector3 point);
    // Distance along the ray to the plane; false when the ray is parallel or points away.
    bool Raycast(const Ray& ray, float& enter) const;
};

class Camera : public core::Behaviour {
public:
    float fieldOfView = 60.0f;  ///< vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  ///< half the view's height in world units
    Color backgroundColor = Color(0.19f, 0.30f, 0.47f, 1.0f);

    // The enabled camera of the first active object tagged "MainCamera", or null.
    [[nodiscard]] static Camera* main();

    // Screen: logical pixels from the bottom-left; z is the depth along the camera's forward.
    [[nodiscard]] Vector3 WorldToScreenPoint(Vector3 world) const;
    [[nodiscard]] Vector3 WorldToViewportPoint(Vector3 world) const;
    [[nodiscard]] Vector3 ScreenToWorldPoint(Vector3 screen) const;
    [[nodiscard]] Vector3 ViewportToWorldPoint(Vector3 viewport) const;
    // Starts on the near plane.
    [[nodiscard]] Ray ScreenPointToRay(Vector2 screen) const;
    [[nodiscard]] Ray ViewportPointToRay(Vector2 viewport) const;
    // Where the screen ray meets the horizontal plane at `groundY`, within maxDistance.
    bool ScreenPointToGround(Vector2 screen, float groundY, float maxDistance, Vector3& hit) const;

    [[nodiscard]] float aspect() const;

    // The pose used by all of the above: taken once per call from the transform.
    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    [[nodiscard]] Pose pose() const;
    // Projection with an explicit pose: the draw list projects many points per frame.
    [[nodiscard]] Vector3 ProjectToViewport(const Pose& pose, Vector3 world) const;
};

void RegisterCameraType();

}  // namespace render
