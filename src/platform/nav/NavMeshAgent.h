// The navigation agent: walks its object over the navigation mesh to a destination.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/nav/NavMesh.h"

namespace nav {

// Moves in its per-frame hook, after the behaviours made before it have chosen
// destinations: along the path's corners at `speed`, turning its object to face the
// way it goes, until it is `stoppingDistance` from the end. Moving the object by
// other means is allowed; the agent walks on from wherever the object is.
class NavMeshAgent : public core::Behaviour {
public:
    NavMeshAgent() = default;
    NavMeshAgent(const NavMeshAgent& other)
        : Behaviour(other),
          speed(other.speed),
          angularSpeed(other.angularSpeed),
          stoppingDistance(other.stoppingDistance),
          baseOffset(other.baseOffset),
          updateRotation(other.updateRotation) {}

    float speed = 3.5f;             ///< world units per second of game time
    float angularSpeed = 360.0f;    ///< degrees per second
    float stoppingDistance = 0.0f;  ///< stops this far from the end of the path
    float baseOffset = 0.0f;        ///< height of the object above the mesh
    bool updateRotation = true;

    // Plans a path from where the object is; false when there is no mesh, or no mesh
    // near the object or the destination (the agent then stands).
    bool SetDestination(core::Vector3 destination);
    [[nodiscard]] core::Vector3 destination() const { return destination_; }
    // Clears the path; the agent stands until given a new destination.
    void ResetPath();
    // A stopped agent keeps its path and goes on along it when resumed.
    [[nodiscard]] bool isStopped() const { return stopped_; }
    void SetIsStopped(bool stopped);
    void Stop() { SetIsStopped(true); }
    void Resume() { SetIsStopped(false); }
    // Puts the agent (and its object) at the mesh point nearest `position`.
    bool Warp(core::Vector3 position);

    [[nodiscard]] bool hasPath() const { return hasPath_; }
    [[nodiscard]] bool pathPending() const { return false; }  ///< paths are planned at once
    [[nodiscard]] PathStatus pathStatus() const { return status_; }
    [[nodiscard]] float remainingDistance() const;
    [[nodiscard]] core::Vector3 velocity() const { return velocity_; }
    [[nodiscard]] core::Vector3 steeringTarget() const;
    [[nodiscard]] const std::vector<core::Vector3>& corners() const { return corners_; }

    void OnUpdate() override;
    void OnDisable() override;

private:
    bool Plan();

    core::Vector3 destination_;
    std::vector<core::Vector3> corners_;  ///< still ahead, the last is the end
    PathStatus status_ = PathStatus::Invalid;
    bool hasPath_ = false;
    bool stopped_ = false;
    core::Vector3 velocity_;
    core::Vector3 lastPlaced_;  ///< where the agent last put its object
    bool placed_ = false;
};

}  // namespace nav
