// Steering along planned paths through a character controller.
#include "platform/nav/PathFollower.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/CharacterController.h"

namespace nav {

using core::Vector3;

namespace {
// Moves an object toward a target by following corner points planned on the active navigation
// mesh. PathFollower plans through the PathSeeker on the same object, copies its corners, then
// uses up that copy from the front as it passes them. Planning, steering, moving and turning
// happen in one update, in that order. Distances ignore height, so slopes and steps do not affect
// arrival.
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
}  // namespace

// With no mesh the old corners are cleared too, so an Invalid status is not paired with an earlier
// path.
PathStatus PathSeeker::StartPath(Vector3 from, Vector3 to) {
    const NavMesh* mesh = NavMeshSurface::Active();
    if (!mesh) {
        corners_.clear();
        return status_ = PathStatus::Invalid;
    }
    status_ = mesh->CalculatePath(from, to, corners_);
    return status_;
}

void PathFollower::OnDisable() {
    corners_.clear();
    velocity_ = Vector3::Zero();
    // Far above a usual interval, so the first update after enabling again plans at once.
    repathTimer_ = 1e9f;
}

void PathFollower::OnUpdate() {
    // Cleared first, so every early return below leaves a velocity of zero.
    velocity_ = Vector3::Zero();
    core::Transform* goal = target.Get();
    float dt = core::Engine::Current().deltaTime();
    // A zero dt must stop here: the velocity further down is divided by it.
    if (!goal || !canMove || dt <= 0) {
        reached_ = false;
        return;
    }
    core::Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 to = goal->position();

    repathTimer_ += dt;
    // A target that moves forces a new plan early: with reachDistance 0.2, a shift of 0.3 replans
    // before the interval is up.
    if (repathTimer_ >= repathInterval || corners_.empty() ||
        Vector3::Distance(Flat(to), Flat(plannedTo_)) > reachDistance) {
        repathTimer_ = 0;
        plannedTo_ = to;
        corners_.clear();
        PathSeeker* seeker = GetComponent<PathSeeker>();
        if (seeker && seeker->StartPath(pos, to) != PathStatus::Invalid) corners_ = seeker->corners();
        if (corners_.empty()) corners_ = {pos, to};  // nothing to plan on: straight at it
        corners_.erase(corners_.begin());            // where it stands
        // A path of one corner is empty after the erase; the steering below needs at least one for
        // front().
        if (corners_.empty()) corners_.push_back(to);
    }

    if (Vector3::Distance(Flat(pos), Flat(to)) <= reachDistance) {
        reached_ = true;
        return;
    }
    reached_ = false;
    // Corners already passed (in the ground plane) are dropped.
    while (corners_.size() > 1 && Vector3::Distance(Flat(pos), Flat(corners_.front())) < 0.1f)
        corners_.erase(corners_.begin());
    Vector3 toCorner = Flat(corners_.front() - pos);
    float cornerDistance = toCorner.Magnitude();
    if (cornerDistance < 1e-5f) return;
    Vector3 dir = toCorner / cornerDistance;
    // Never past the corner, and never past the point where the target counts as reached.
    float step = maxSpeed * dt;
    // On the last corner the step ends half of reachDistance short: at 0.5 away with reachDistance
    // 0.2 it is at most 0.4, which leaves 0.1 and counts as reached. The max with zero prevents a
    // backward step.
    if (corners_.size() == 1)
        step = std::min(step, std::max(0.0f, cornerDistance - reachDistance * 0.5f));
    else
        step = std::min(step, cornerDistance);
    Vector3 motion = dir * step;

    auto* cc = GetComponent<physics::CharacterController>();
    if (cc && cc->isActiveAndEnabled())
        cc->Move(motion);
    else
        t->SetPosition(pos + motion);
    // Measured from where the object ended up, so a move cut short by the controller shows as a
    // lower velocity.
    velocity_ = (t->position() - pos) / dt;
    t->SetRotation(
        core::Quaternion::RotateTowards(t->rotation(), core::Quaternion::LookRotation(dir), rotationSpeed * dt));
    // Checked again after the move, so arrival shows in this update and not the next.
    if (Vector3::Distance(Flat(t->position()), Flat(to)) <= reachDistance) reached_ = true;
}

}  // namespace nav
