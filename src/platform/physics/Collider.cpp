// Collider shapes in world terms, and how colliders join and leave the world.
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

using core::Quaternion;
using core::Vector3;

namespace {
Vector3 Abs(Vector3 v) {
    return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)};
}

// Closest point to `p` on the segment a-b.
Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    if (len2 <= 0.0f) return a;
    float t = core::Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}
}  // namespace

bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
    Vector3 d = Abs(center - o.center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

bool WorldShape::Degenerate() const {
    if (kind == ShapeKind::Box) return std::max({halfExtents.x, halfExtents.y, halfExtents.z}) <= 0.0f;
    return !(radius > 0.0f);
}

Bounds WorldShape::AxisBounds() const {
    Bounds b;
    b.center = position;
    switch (kind) {
        case ShapeKind::Box:
            b.extents = Abs(rotation * Vector3(halfExtents.x, 0, 0)) + Abs(rotation * Vector3(0, halfExtents.y, 0)) +
                        Abs(rotation * Vector3(0, 0, halfExtents.z));
            break;
        case ShapeKind::Sphere:
            b.extents = {radius, radius, radius};
            break;
        case ShapeKind::Capsule:
            b.extents = Abs(rotation * Vector3(0, halfSegment, 0)) + Vector3(radius, radius, radius);
            break;
    }
    return b;
}

bool WorldShape::Contains(Vector3 p) const {
    switch (kind) {
        case ShapeKind::Box: {
            Vector3 local = Quaternion::Inverse(rotation) * (p - position);
            return std::fabs(local.x) <= halfExtents.x && std::fabs(local.y) <= halfExtents.y &&
                   std::fabs(local.z) <= halfExtents.z;
        }
        case ShapeKind::Sphere:
            return (p - position).SqrMagnitude() <= radius * radius;
        case ShapeKind::Capsule: {
            Vector3 axis = rotation * Vector3(0, halfSegment, 0);
            return (p - ClosestOnSegment(position - axis, position + axis, p)).SqrMagnitude() <= radius * radius;
        }
    }
    return false;
}

bool WorldShape::OverlapsSphere(Vector3 c, float r) const {
    switch (kind) {
        case ShapeKind::Box: {
            Vector3 local = Quaternion::Inverse(rotation) * (c - position);
            Vector3 closest{core::Mathf::Clamp(local.x, -halfExtents.x, halfExtents.x),
                            core::Mathf::Clamp(local.y, -halfExtents.y, halfExtents.y),
                            core::Mathf::Clamp(local.z, -halfExtents.z, halfExtents.z)};
            return (local - closest).SqrMagnitude() <= r * r;
        }
        case ShapeKind::Sphere: {
            float sum = radius + r;
            return (c - position).SqrMagnitude() <= sum * sum;
        }
        case ShapeKind::Capsule: {
            Vector3 axis = rotation * Vector3(0, halfSegment, 0);
            float sum = radius + r;
            return (c - ClosestOnSegment(position - axis, position + axis, c)).SqrMagnitude() <= sum * sum;
        }
    }
    return false;
}

// ---------------------------------------------------------------- colliders

Collider::~Collider() {
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    if (World* w = World::Current()) w->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

WorldShape Collider::Shape() const {
    WorldShape s;
    DescribeShape(s);
    return s;
}

Bounds Collider::bounds() const {
    return Shape().AxisBounds();
}

void BoxCollider::DescribeShape(WorldShape& out) const {
    const core::Transform* t = transform();
    out.kind = ShapeKind::Box;
    out.position = t->TransformPoint(center_);
    out.rotation = t->rotation();
    out.halfExtents = Abs(Vector3::Scale(size_, t->lossyScale())) * 0.5f;
}

void SphereCollider::DescribeShape(WorldShape& out) const {
    const core::Transform* t = transform();
    Vector3 s = Abs(t->lossyScale());
    out.kind = ShapeKind::Sphere;
    out.position = t->TransformPoint(center_);
    out.rotation = t->rotation();
    out.radius = radius_ * std::max({s.x, s.y, s.z});
}

void CapsuleCollider::DescribeShape(WorldShape& out) const {
    const core::Transform* t = transform();
    Vector3 s = Abs(t->lossyScale());
    out.kind = ShapeKind::Capsule;
    out.position = t->TransformPoint(center_);
    out.rotation = t->rotation();
    out.radius = radius_ * std::max(s.x, s.z);
    out.halfSegment = std::max(0.0f, height_ * s.y * 0.5f - out.radius);
}

void CharacterController::DescribeShape(WorldShape& out) const {
    const core::Transform* t = transform();
    Vector3 s = Abs(t->lossyScale());
    out.kind = ShapeKind::Capsule;
    out.position = t->TransformPoint(center_);
    out.rotation = Quaternion::Identity();  // stays upright whatever the object's rotation
    out.radius = radius_ * std::max(s.x, s.z);
    out.halfSegment = std::max(0.0f, height_ * s.y * 0.5f - out.radius);
}

// ---------------------------------------------------------------- bodies and contacts

Rigidbody::~Rigidbody() {
    if (world_) world_->RemoveBody(*this);
}

void Rigidbody::OnEnable() {
    if (World* w = World::Current()) w->AddBody(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->RemoveBody(*this);
}

core::GameObject* Collision::gameObject() const {
    return collider ? collider->gameObject() : nullptr;
}
core::Transform* Collision::transform() const {
    return collider ? collider->transform() : nullptr;
}

}  // namespace physics
