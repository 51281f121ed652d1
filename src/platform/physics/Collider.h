// Colliders on scene objects: boxes, spheres and capsules, solid or trigger,
// and the marker of a body that moves by its transform and reports contacts.
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"

namespace physics {

class World;
struct Proxy;
void RegisterTypes();

// An axis-aligned box in world units.
struct Bounds {
    core::Vector3 center;
    core::Vector3 extents;  ///< half the size

    [[nodiscard]] core::Vector3 size() const { return extents * 2.0f; }
    [[nodiscard]] core::Vector3 min() const { return center - extents; }
    [[nodiscard]] core::Vector3 max() const { return center + extents; }
    [[nodiscard]] bool Contains(core::Vector3 p) const;
    [[nodiscard]] bool Intersects(const Bounds& other) const;
};

enum class ShapeKind { Box, Sphere, Capsule };

// A collider's shape placed in the world, scale applied. Its tests are exact (sharp
// box corners); the world's queries answer from Bullet's shapes instead.
struct WorldShape {
    ShapeKind kind = ShapeKind::Box;
    core::Vector3 position;  ///< centre of the shape
    core::Quaternion rotation;
    core::Vector3 halfExtents;  ///< box
    float radius = 0;           ///< sphere, capsule
    float halfSegment = 0;      ///< capsule: half the distance between the cap centres, along local Y

    [[nodiscard]] bool Degenerate() const;
    [[nodiscard]] Bounds AxisBounds() const;
    [[nodiscard]] bool Contains(core::Vector3 p) const;
    // Whether a sphere touches or overlaps the shape.
    [[nodiscard]] bool OverlapsSphere(core::Vector3 center, float r) const;
    // Where a ray (unit `direction`) first enters the shape within `maxDistance`; false
    // when it misses or starts inside.
    [[nodiscard]] bool Raycast(core::Vector3 origin, core::Vector3 direction, float maxDistance, float& distance,
                               core::Vector3& normal) const;
};

// Base of every collider. Enabled and active colliders are part of the
// collision world; disabled ones leave every query, trigger and contact.
class Collider : public core::Behaviour {
public:
    ~Collider() override;

    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool trigger) { isTrigger_ = trigger; }

    // The world box around the shape as the transform is now.
    [[nodiscard]] Bounds bounds() const;
    [[nodiscard]] WorldShape Shape() const;
    // Bumped by every change of a collider's size or centre.
    [[nodiscard]] static uint64_t ShapeChangeCount() { return shapeChanges_; }
    // Whether the collider is in a collision world right now.
    [[nodiscard]] bool InWorld() const { return proxy_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    Collider() = default;
    Collider(const Collider& other) : Behaviour(other), isTrigger_(other.isTrigger_) {}
    virtual void DescribeShape(WorldShape& out) const = 0;
    [[nodiscard]] World* world() const { return world_; }
    // Tells the world that the shape's size or centre changed.
    void ShapeChanged();

private:
    friend class World;
    friend void RegisterTypes();
    bool isTrigger_ = false;
    World* world_ = nullptr;
    Proxy* proxy_ = nullptr;
    static inline uint64_t shapeChanges_ = 0;
};

class BoxCollider : public Collider {
public:
    BoxCollider() = default;
    BoxCollider(const BoxCollider&) = default;

    [[nodiscard]] core::Vector3 size() const { return size_; }
    void SetSize(core::Vector3 size) {
        size_ = size;
        ShapeChanged();
    }
    [[nodiscard]] core::Vector3 center() const { return center_; }
    void SetCenter(core::Vector3 center) {
        center_ = center;
        ShapeChanged();
    }

protected:
    void DescribeShape(WorldShape& out) const override;

private:
    friend void RegisterTypes();
    core::Vector3 size_ = core::Vector3::One();  ///< local units
    core::Vector3 center_;                       ///< local offset of the box
};

class SphereCollider : public Collider {
public:
    SphereCollider() = default;
    SphereCollider(const SphereCollider&) = default;

    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float radius) {
        radius_ = radius;
        ShapeChanged();
    }
    [[nodiscard]] core::Vector3 center() const { return center_; }
    void SetCenter(core::Vector3 center) {
        center_ = center;
        ShapeChanged();
    }

protected:
    void DescribeShape(WorldShape& out) const override;

private:
    friend void RegisterTypes();
    float radius_ = 0.5f;  ///< local units, scaled by the largest scale component; 0 touches nothing
    core::Vector3 center_;
};

// Upright capsule along the object's local Y axis.
class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;
    CapsuleCollider(const CapsuleCollider&) = default;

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

protected:
    void DescribeShape(WorldShape& out) const override;

private:
    friend void RegisterTypes();
    float radius_ = 0.5f;
    float height_ = 2.0f;  ///< end to end, caps included
    core::Vector3 center_;
};

// Marks an object whose solid colliders move by its transform (shells): each
// physics step sweeps them from where the last step left them to where they are
// now, so a fast body cannot pass through a wall, and reports their contacts.
class Rigidbody : public core::Behaviour {
public:
    Rigidbody() = default;
    Rigidbody(const Rigidbody& other) : Behaviour(other) {}
    ~Rigidbody() override;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class World;
    World* world_ = nullptr;
};

}  // namespace physics
