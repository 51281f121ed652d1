// Path following over the navigation mesh for scene objects.
#include "platform/nav/NavMeshAgent.h"

#include <algorithm>

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshSurface.h"

namespace nav {

using core::Vector3;

namespace {
// Walks `pos` along `corners` by up to `distance`; returns what it did not use.
float Advance(Vector3& pos, std::vector<Vector3>& corners, float distance, float keepShort) {
    // The whole path is measured first so that keepShort comes off its far end, even across
    // several corners. With 5 units left, keepShort 1 and distance 10, the walk is 4 and 6 is
    // returned.
    float remaining = 0;
    Vector3 p = pos;
    for (const Vector3& c : corners) {
        remaining += Vector3::Distance(p, c);
        p = c;
    }
    float travel = std::min(distance, std::max(0.0f, remaining - keepShort));
    float left = distance - travel;
    size_t i = 0;
    while (travel > 0 && i < corners.size()) {
        float d = Vector3::Distance(pos, corners[i]);
        if (d <= travel) {
            pos = corners[i];
            travel -= d;
            ++i;
        } else {
            // Here d is greater than travel, which is above 0, so the division is sound even when
            // corners coincide.
            pos = pos + (corners[i] - pos) * (travel / d);
            travel = 0;
        }
    }
    // Corners reached are dropped; the end stays while the agent is short of it.
    if (i > 0) {
        // The last corner is kept even when reached, because OnUpdate measures its arrival against
        // corners_.back().
        if (i >= corners.size()) i = corners.size() - 1;
        corners.erase(corners.begin(), corners.begin() + static_cast<long>(i));
    }
    return left;
}
}  // namespace

bool NavMeshAgent::SetDestination(Vector3 destination) {
    // Kept apart from the path so that OnUpdate can plan again to the same place after the object
    // has been moved.
    destination_ = destination;
    return Plan();
}

bool NavMeshAgent::Plan() {
    corners_.clear();
    hasPath_ = false;
    status_ = PathStatus::Invalid;
    const NavMesh* mesh = NavMeshSurface::Active();
    if (!mesh) return false;
    // Paths run on the mesh, while the object sits baseOffset above it. The offset is taken off
    // before each query and added back on placing.
    Vector3 from = transform()->position() - Vector3(0, baseOffset, 0);
    status_ = mesh->CalculatePath(from, destination_, corners_);
    if (status_ == PathStatus::Invalid) {
        corners_.clear();
        return false;
    }
    // The first corner is where the agent stands.
    if (!corners_.empty()) corners_.erase(corners_.begin());
    // A path of one corner means the agent is already there: planning succeeds, yet there is
    // nothing to walk.
    hasPath_ = !corners_.empty();
    // Marks the present position as the agent's own, so the next OnUpdate does not take it for an
    // outside move.
    lastPlaced_ = transform()->position();
    placed_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    corners_.clear();
    hasPath_ = false;
    velocity_ = Vector3::Zero();
}

void NavMeshAgent::SetIsStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) velocity_ = Vector3::Zero();
}

bool NavMeshAgent::Warp(Vector3 position) {
    const NavMesh* mesh = NavMeshSurface::Active();
    Vector3 onMesh;
    // Sampling comes before the reset, so a failed warp leaves the current path and position as
    // they were.
    if (!mesh || !mesh->SamplePosition(position, 2.0f, onMesh)) return false;
    ResetPath();
    transform()->SetPosition(onMesh + Vector3(0, baseOffset, 0));
    lastPlaced_ = transform()->position();
    placed_ = true;
    return true;
}

float NavMeshAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    float total = 0;
    Vector3 p = transform()->position() - Vector3(0, baseOffset, 0);
    for (const Vector3& c : corners_) {
        total += Vector3::Distance(p, c);
        p = c;
    }
    return total;
}

Vector3 NavMeshAgent::steeringTarget() const {
    return corners_.empty() ? transform()->position() : corners_.front();
}

void NavMeshAgent::OnDisable() {
    ResetPath();
}

void NavMeshAgent::OnUpdate() {
    // Cleared first so that each early return below reports a standing agent.
    velocity_ = Vector3::Zero();
    if (!hasPath_ || stopped_) return;
    float dt = core::Engine::Current().deltaTime();
    // Without elapsed time there is no step to take, and delta / dt below would divide by zero.
    if (dt <= 0) return;
    core::Transform* t = transform();
    // Moved by someone else since the last step: plan again from there.
    if (placed_ && Vector3::Distance(t->position(), lastPlaced_) > 0.01f && !Plan()) return;
    Vector3 pos = t->position() - Vector3(0, baseOffset, 0);
    Vector3 before = pos;
    Advance(pos, corners_, speed * dt, stoppingDistance);
    Vector3 delta = pos - before;
    // The small margin absorbs rounding, since Advance halts right at stoppingDistance and the
    // measured distance may come out a hair above it.
    if (corners_.empty() || Vector3::Distance(pos, corners_.back()) <= stoppingDistance + 1e-4f) {
        hasPath_ = false;
        corners_.clear();
    }
    t->SetPosition(pos + Vector3(0, baseOffset, 0));
    // Read back from the transform rather than copied from pos, so that rounding inside it is not
    // mistaken for an outside move.
    lastPlaced_ = t->position();
    placed_ = true;
    velocity_ = delta / dt;
    // Height is dropped so that the object stays upright on slopes. The length test avoids
    // normalising a zero vector when it moved straight up or not at all.
    Vector3 flat{delta.x, 0, delta.z};
    if (updateRotation && flat.SqrMagnitude() > 1e-10f) {
        core::Quaternion want = core::Quaternion::LookRotation(flat.Normalized());
        // Turns by a limited angle each frame: 360 degrees per second at 60 frames per second is 6
        // degrees.
        t->SetRotation(core::Quaternion::RotateTowards(t->rotation(), want, angularSpeed * dt));
    }
}

}  // namespace nav
