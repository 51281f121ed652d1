// A character body: an upright capsule that moves by sweeping and sliding.
#pragma once

#include <cstdint>

#include "platform/physics/Collider.h"

namespace physics {

// Which sides met something during the last move.
enum CollisionFlags : uint32_t { None = 0, Sides = 1, Above = 2, Below = 4 };

class CharacterController : public Collider {
public:
    CharacterController() = default;
    CharacterController(const CharacterController&) = default;

    // Sweeps the capsule along `motion` (world units) and slides along what it meets.
    // Colliders it starts inside (deeper than the skin width) are passed through, so a
    // body and a view carrying controllers at the same spot never hold each other.
    // Triggers and layers the matrix keeps apart never block. A disabled controller
    // does not move.
    CollisionFlags Move(core::Vector3 motion);

    [[nodiscard]] CollisionFlags collisionFlags() const { return flags_; }
    [[nodiscard]] bool isGrounded() const { return (flags_ & Below) != 0; }
    [[nodiscard]] core::Vector3 velocity() const { return velocity_; }  ///< of the last move, per second

    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    [[nodiscard]] float height() const { return height_; }
    void SetHeight(float height) {
        height_ = height;
        ShapeChanged();
    }
    [[nodiscard]] core::Vector3 center() const { return center_; }
    void SetCenter(core::Vector3 center) {
        center_ = center;
        ShapeChanged();
    }
    [[nodiscard]] float skinWidth() const { return skinWidth_; }
    void SetSkinWidth(float width) { skinWidth_ = width; }

protected:
    void DescribeShape(WorldShape& out) const override;

private:
    friend class World;
    friend void RegisterTypes();
    float radius_ = 0.5f;   ///< scaled by the larger of the x and z scale
    float height_ = 2.0f;   ///< end to end, scaled by the y scale
    core::Vector3 center_;  ///< local offset of the capsule's centre
    float skinWidth_ = 0.08f;
    CollisionFlags flags_ = None;
    core::Vector3 velocity_;
};

}  // namespace physics
