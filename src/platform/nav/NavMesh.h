// A navigation mesh built with Recast from triangles, and the Detour path and
// position queries on it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Math.h"

class dtNavMesh;
class dtNavMeshQuery;

namespace nav {

// Recast's rasterisation and agent parameters, in world units and degrees.
struct BuildSettings {
    float cellSize = 0.2f;
    float cellHeight = 0.1f;
    float agentRadius = 0.5f;    ///< walkable area keeps this far from obstacles
    float agentHeight = 2.0f;    ///< clearance needed under overhangs
    float agentMaxClimb = 0.4f;  ///< steps up to this height are walked over
    float agentMaxSlope = 45.0f;
    float minRegionSize = 2.0f;  ///< islands smaller across than this are dropped
};

// Input geometry: triangles, each walkable or merely solid.
struct BuildInput {
    std::vector<float> vertices;          ///< x, y, z per vertex
    std::vector<int> triangles;           ///< three vertex indices each
    std::vector<unsigned char> walkable;  ///< per triangle; 0 marks an obstacle's surface

    // A box from its centre, rotation and half sizes; every face outward.
    void AddBox(core::Vector3 center, core::Quaternion rotation, core::Vector3 halfExtents, bool walkable);
};

enum class PathStatus { Complete, Partial, Invalid };

class NavMesh {
public:
    ~NavMesh();
    NavMesh(const NavMesh&) = delete;
    NavMesh& operator=(const NavMesh&) = delete;

    // Null with `error` set when the input holds no walkable surface or Recast fails.
    static std::unique_ptr<NavMesh> Build(const BuildInput& input, const BuildSettings& settings, std::string& error);

    // The closest point of the mesh within `maxDistance` (horizontally; more height is allowed).
    bool SamplePosition(core::Vector3 near, float maxDistance, core::Vector3& out) const;
    // Corner points from `from` to `to`, both placed on the mesh first. Partial: `to`
    // cannot be reached and the path ends at the reachable point closest to it.
    PathStatus CalculatePath(core::Vector3 from, core::Vector3 to, std::vector<core::Vector3>& corners) const;

    [[nodiscard]] const BuildSettings& settings() const { return settings_; }
    [[nodiscard]] int polygonCount() const { return polygons_; }

private:
    NavMesh() = default;
    dtNavMesh* mesh_ = nullptr;
    dtNavMeshQuery* query_ = nullptr;
    BuildSettings settings_;
    int polygons_ = 0;
};

}  // namespace nav
