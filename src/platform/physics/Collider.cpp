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
    // Projects p onto the line through a and b; t is the position along it as a share of the
    // length, clamped so that points beyond an end map to that end.
    Vector3 ab = b - a;
    float len2 = ab.SqrMagnitude();
    // A capsule no taller than its diameter has both ends in one place; returning here avoids
    // dividing by zero and makes it behave as a sphere.
    if (len2 <= 0.0f) return a;
    float t = core::Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}
}  // namespace

// The faces belong to the box, so a point exactly on min or max counts as inside.
bool Bounds::Contains(Vector3 p) const {
    Vector3 lo = min(), hi = max();
    return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

// Two boxes meet when, on each axis, their centres are no further apart than the sum of their half
// sizes. Boxes that only share a face count as meeting.
bool Bounds::Intersects(const Bounds& o) const {
    Vector3 d = Abs(center - o.center), e = extents + o.extents;
    return d.x <= e.x && d.y <= e.y && d.z <= e.z;
}

// A box is degenerate only when no axis has any size, so a flat ground plane with half extents (5,
// 0, 5) still counts as a shape. The negated test for round shapes also catches a NaN radius.
bool WorldShape::Degenerate() const {
    if (kind == ShapeKind::Box) return std::max({halfExtents.x, halfExtents.y, halfExtents.z}) <= 0.0f;
    return !(radius > 0.0f);
}

Bounds WorldShape::AxisBounds() const {
    Bounds b;
    b.center = position;
    switch (kind) {
        case ShapeKind::Box:
            // Each rotated half axis adds its absolute reach on every world axis. A box of half
            // extents (1, 1, 1) turned 45 degrees about Y reaches 0.707 + 0.707 = 1.414 along
            // world x and z, and still 1 along y.
            b.extents = Abs(rotation * Vector3(halfExtents.x, 0, 0)) + Abs(rotation * Vector3(0, halfExtents.y, 0)) +
                        Abs(rotation * Vector3(0, 0, halfExtents.z));
            break;
        case ShapeKind::Sphere:
            b.extents = {radius, radius, radius};
            break;
        case ShapeKind::Capsule:
            // The box around the two cap centres, grown by the radius on every side.
            b.extents = Abs(rotation * Vector3(0, halfSegment, 0)) + Vector3(radius, radius, radius);
            break;
    }
    return b;
}

bool WorldShape::Contains(Vector3 p) const {
    switch (kind) {
        case ShapeKind::Box: {
            // Undoing the rotation turns the tilted box into an axis-aligned one around the
            // origin, so three range checks suffice.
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
            // Clamping the sphere's centre to the box gives the box point nearest to it; a centre
            // inside the box is its own nearest point, so the distance is 0 and the test passes.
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

namespace {
// First t >= 0 where o + d t meets a sphere; false when it misses or starts inside.
bool RaySphere(Vector3 o, Vector3 d, Vector3 c, float r, float& t) {
    // Solves |m + d t| = r for a unit d. From (0, 0, -5) along +z at a unit sphere in the origin,
    // b is -5, cc is 24 and disc is 1, so t = 5 - 1 = 4.
    Vector3 m = o - c;
    float b = Vector3::Dot(m, d);
    float cc = m.SqrMagnitude() - r * r;
    if (cc <= 0.0f) return false;
    // The start is outside here, so a ray heading away from the centre cannot meet the sphere.
    if (b > 0.0f) return false;
    float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
    return true;
}
}  // namespace

bool WorldShape::Raycast(Vector3 o, Vector3 d, float maxDistance, float& distance, Vector3& normal) const {
    // Rays that start inside or on the surface miss by contract; the code below relies on starting
    // outside.
    if (Contains(o)) return false;
    switch (kind) {
        case ShapeKind::Box: {
            Quaternion inv = Quaternion::Inverse(rotation);
            Vector3 lo = inv * (o - position), ld = inv * d;
            const float org[3] = {lo.x, lo.y, lo.z}, dir[3] = {ld.x, ld.y, ld.z};
            const float half[3] = {halfExtents.x, halfExtents.y, halfExtents.z};
            // The ray is inside the box while it is between both faces on all three axes. tEnter
            // collects the latest entry and tExit the earliest exit; the box is hit when the entry
            // does not come after the exit.
            float tEnter = 0.0f, tExit = maxDistance;
            int axis = -1;
            float sign = 0;
            for (int i = 0; i < 3; ++i) {
                // Parallel to this pair of faces the division would blow up. The ray then either
                // runs between them all the way, which sets no limit, or misses outright.
                if (std::fabs(dir[i]) < 1e-12f) {
                    if (org[i] < -half[i] || org[i] > half[i]) return false;
                    continue;
                }
                float inv1 = 1.0f / dir[i];
                float t1 = (-half[i] - org[i]) * inv1, t2 = (half[i] - org[i]) * inv1;
                // Entering by the negative face gives a normal of -1 on this axis; if the swap
                // shows that the positive face comes first, it is +1.
                float s = -1.0f;
                if (t1 > t2) {
                    std::swap(t1, t2);
                    s = 1.0f;
                }
                if (t1 > tEnter) {
                    tEnter = t1;
                    axis = i;
                    sign = s;
                }
                tExit = std::min(tExit, t2);
                if (tEnter > tExit) return false;
            }
            // No face was crossed at a distance above 0, so there is no entry point and no normal
            // to report.
            if (axis < 0) return false;
            Vector3 n;
            (axis == 0 ? n.x : axis == 1 ? n.y : n.z) = sign;
            distance = tEnter;
            normal = rotation * n;
            return true;
        }
        case ShapeKind::Sphere: {
            float t;
            if (!RaySphere(o, d, position, radius, t) || t > maxDistance) return false;
            distance = t;
            normal = (o + d * t - position).Normalized();
            return true;
        }
        case ShapeKind::Capsule: {
            Vector3 axis = rotation * Vector3(0, 1, 0);
            Vector3 a = position - axis * halfSegment;
            // Shrinks with each accepted hit, so the side and both caps compete and the nearest
            // one wins; it also enforces maxDistance.
            float best = maxDistance;
            bool found = false;
            Vector3 bestNormal;
            // The side: a cylinder of the capsule's radius around the segment.
            Vector3 m = o - a;
            // With the parts along the axis removed, hitting the side becomes a ray against a
            // circle in the plane across the axis.
            Vector3 dPerp = d - axis * Vector3::Dot(d, axis);
            Vector3 mPerp = m - axis * Vector3::Dot(m, axis);
            float qa = dPerp.SqrMagnitude();
            // A ray running along the axis cannot enter through the side; only the caps are left
            // to test.
            if (qa > 1e-12f) {
                float qb = Vector3::Dot(mPerp, dPerp);
                float qc = mPerp.SqrMagnitude() - radius * radius;
                float disc = qb * qb - qa * qc;
                if (disc >= 0.0f) {
                    float t = (-qb - std::sqrt(disc)) / qa;
                    float along = Vector3::Dot(m + d * t, axis);
                    // along is measured from the lower cap centre, so 0 to 2 * halfSegment is the
                    // straight part. A hit on the endless cylinder beyond it is left to the caps.
                    if (t >= 0.0f && t <= best && along >= 0.0f && along <= 2.0f * halfSegment) {
                        Vector3 hit = o + d * t;
                        best = t;
                        found = true;
                        bestNormal = (hit - (a + axis * along)).Normalized();
                    }
                }
            }
            // The caps.
            for (Vector3 c : {a, position + axis * halfSegment}) {
                float t;
                if (RaySphere(o, d, c, radius, t) && t <= best) {
                    best = t;
                    found = true;
                    bestNormal = (o + d * t - c).Normalized();
                }
            }
            if (!found) return false;
            distance = best;
            normal = bestNormal;
            return true;
        }
    }
    return false;
}

// ---------------------------------------------------------------- colliders

Collider::~Collider() {
    // The derived part is already destroyed here, so DescribeShape can no longer be called; Remove
    // therefore has to work from the proxy alone.
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    // Without a world this does nothing; the World constructor picks up colliders that were
    // enabled earlier.
    if (World* w = World::Current()) w->Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::ShapeChanged() {
    // The counter is shared by all colliders and goes up even for one outside the world, while the
    // world is told only about its own.
    ++shapeChanges_;
    if (world_) world_->MarkChanged(*this);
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
    // The absolute value keeps the extents positive when a negative scale mirrors the object.
    out.halfExtents = Abs(Vector3::Scale(size_, t->lossyScale())) * 0.5f;
}

void SphereCollider::DescribeShape(WorldShape& out) const {
    const core::Transform* t = transform();
    Vector3 s = Abs(t->lossyScale());
    out.kind = ShapeKind::Sphere;
    out.position = t->TransformPoint(center_);
    out.rotation = t->rotation();
    // A sphere cannot become an ellipsoid, so the largest scale counts: radius 0.5 under scale (1,
    // 3, 2) gives 1.5.
    out.radius = radius_ * std::max({s.x, s.y, s.z});
}

void CapsuleCollider::DescribeShape(WorldShape& out) const {
    const core::Transform* t = transform();
    Vector3 s = Abs(t->lossyScale());
    out.kind = ShapeKind::Capsule;
    out.position = t->TransformPoint(center_);
    out.rotation = t->rotation();
    out.radius = radius_ * std::max(s.x, s.z);
    // Half the full height less one cap: height 2 and radius 0.5 at scale 1 leave 0.5. A height
    // below the diameter is clamped to 0, which leaves a sphere.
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
    // As with colliders, a body enabled before any world exists is picked up by the World
    // constructor.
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
