// The navigation surface of a map: builds its mesh from the colliders under it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/nav/NavMesh.h"

namespace nav {

void RegisterTypes();

// Placed on a map's root. Its mesh is built from the solid colliders of its object
// and everything under it: those on a walkable layer give ground (their up-facing
// sides), those on an obstacle layer only block. Built when the map starts, or
// earlier when an agent first needs it.
class NavMeshSurface : public core::Behaviour {
public:
    NavMeshSurface() = default;
    NavMeshSurface(const NavMeshSurface& other)
        : Behaviour(other),
          walkableLayers(other.walkableLayers),
          obstacleLayers(other.obstacleLayers),
          cellSize(other.cellSize),
          cellHeight(other.cellHeight),
          agentRadius(other.agentRadius),
          agentHeight(other.agentHeight),
          agentMaxClimb(other.agentMaxClimb),
          agentMaxSlope(other.agentMaxSlope),
          minRegionSize(other.minRegionSize) {}
    ~NavMeshSurface() override;

    std::vector<std::string> walkableLayers;  ///< layer names; empty: every layer is walkable
    std::vector<std::string> obstacleLayers;  ///< layer names that only block
    // Build parameters (see BuildSettings), world units and degrees.
    float cellSize = BuildSettings{}.cellSize;
    float cellHeight = BuildSettings{}.cellHeight;
    float agentRadius = BuildSettings{}.agentRadius;
    float agentHeight = BuildSettings{}.agentHeight;
    float agentMaxClimb = BuildSettings{}.agentMaxClimb;
    float agentMaxSlope = BuildSettings{}.agentMaxSlope;
    float minRegionSize = BuildSettings{}.minRegionSize;

    // Builds (again) from the colliders as they are now; false, with the reason on the
    // error channel, when no mesh came of it.
    bool Build();
    [[nodiscard]] const NavMesh* mesh() const { return mesh_.get(); }

    // The mesh agents walk on: the most recently enabled surface's, built on demand.
    [[nodiscard]] static const NavMesh* Active();

    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override;

private:
    std::unique_ptr<NavMesh> mesh_;
    bool tried_ = false;  ///< a failed build is not retried on every request
};

}  // namespace nav
