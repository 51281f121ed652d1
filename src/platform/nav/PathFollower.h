// The computer tanks' path-following agent and the path seeker it plans with.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/nav/NavMesh.h"

namespace core {
class Transform;
}

namespace nav {

// Plans paths over the active navigation mesh for a follower on the same object and
// keeps the last one.
class PathSeeker : public core::Behaviour {
public:
    PathSeeker() = default;
    PathSeeker(const PathSeeker& other) : Behaviour(other) {}

    PathStatus StartPath(core::Vector3 from, core::Vector3 to);
    [[nodiscard]] const std::vector<core::Vector3>& corners() const { return corners_; }
    [[nodiscard]] PathStatus status() const { return status_; }

private:
    std::vector<core::Vector3> corners_;
    PathStatus status_ = PathStatus::Invalid;
};

// Steers its object toward `target` along the seeker's path, repathing every
// `repathInterval` seconds, through the object's character controller when it has an
// enabled one (so walls and tanks stop it), and turns the object to face the way it
// moves. Stops within `reachDistance` (ground plane) of the target. With no seeker, or
// no mesh, it heads straight for the target.
class PathFollower : public core::Behaviour {
public:
    PathFollower() = default;
    PathFollower(const PathFollower& other)
        : Behaviour(other),
          target(other.target),
          maxSpeed(other.maxSpeed),
          repathInterval(other.repathInterval),
          reachDistance(other.reachDistance),
          rotationSpeed(other.rotationSpeed),
          canMove(other.canMove) {}

    core::Ref<core::Transform> target;  ///< none: the follower stands
    float maxSpeed = 5.0f;              ///< world units per second of game time
    float repathInterval = 0.5f;        ///< seconds of game time
    float reachDistance = 0.2f;
    float rotationSpeed = 360.0f;  ///< degrees per second
    bool canMove = true;

    [[nodiscard]] bool reachedEndOfPath() const { return reached_; }
    [[nodiscard]] core::Vector3 velocity() const { return velocity_; }
    // Plans again at the next step whatever the interval says.
    void SearchPath() { repathTimer_ = repathInterval; }

    void OnUpdate() override;
    void OnDisable() override;

private:
    std::vector<core::Vector3> corners_;
    float repathTimer_ = 1e9f;  ///< the first step plans
    core::Vector3 plannedTo_;
    bool reached_ = false;
    core::Vector3 velocity_;
};

}  // namespace nav
