// Recast's build pipeline for one tile, and path queries through Detour.
#include "platform/nav/NavMesh.h"

#include <recastnavigation/DetourNavMesh.h>
#include <recastnavigation/DetourNavMeshBuilder.h>
#include <recastnavigation/DetourNavMeshQuery.h>
#include <recastnavigation/Recast.h>

#include <cmath>
#include <cstring>

#include "platform/core/Log.h"

namespace nav {

using core::Vector3;

namespace {

// Bounds both the polygon corridor and the corner list in CalculatePath. A route through more
// polygons is cut at this many, so its last polygon is not the goal's and the path counts as
// partial.
constexpr int kMaxPolys = 512;
constexpr int kVertsPerPoly = 6;
// Detour's default query filter passes a polygon only if it shares a flag bit with the filter's
// include mask, which has every bit set. Any non-zero value would do; a polygon left at 0 is
// invisible to queries.
constexpr unsigned short kWalkFlag = 1;

// Recast's face normal: cross(v1 - v0, v2 - v0).
Vector3 RecastNormal(Vector3 a, Vector3 b, Vector3 c) {
    return Vector3::Cross(b - a, c - a);
}

// Ties a Recast object to its own free function, so that each early return in Build releases what
// was allocated. Copying is deleted because two owners would free the same pointer twice.
template <typename T, void (*Free)(T*)>
struct Owned {
    T* p;
    explicit Owned(T* x) : p(x) {}
    ~Owned() { Free(p); }
    Owned(const Owned&) = delete;
    Owned& operator=(const Owned&) = delete;
    T* operator->() const { return p; }
    T& operator*() const { return *p; }
    explicit operator bool() const { return p != nullptr; }
};

}  // namespace

void BuildInput::AddBox(Vector3 center, core::Quaternion rotation, Vector3 h, bool isWalkable) {
    // Indices are counted from the vertices already present, so boxes can be added one after
    // another. Each call appends 8 vertices, 12 triangles and 12 walkable flags.
    const int base = static_cast<int>(vertices.size() / 3);
    Vector3 corners[8];
    for (int i = 0; i < 8; ++i) {
        // The bits of i choose the signs: bit 0 for x, bit 1 for y, bit 2 for z. Corner 5 (binary
        // 101) is therefore +x, -y, +z, and the face table below relies on this numbering.
        Vector3 local{(i & 1) ? h.x : -h.x, (i & 2) ? h.y : -h.y, (i & 4) ? h.z : -h.z};
        corners[i] = center + rotation * local;
        vertices.insert(vertices.end(), {corners[i].x, corners[i].y, corners[i].z});
    }
    // Faces as corner quads; each triangle is turned so that Recast sees it facing out.
    static const int faces[6][4] = {{0, 1, 3, 2}, {4, 5, 7, 6}, {0, 1, 5, 4}, {2, 3, 7, 6}, {0, 2, 6, 4}, {1, 3, 7, 5}};
    for (const auto& f : faces) {
        Vector3 faceCenter = (corners[f[0]] + corners[f[1]] + corners[f[2]] + corners[f[3]]) * 0.25f;
        Vector3 outward = faceCenter - center;
        // Fans the quad from its first corner: face {0, 1, 3, 2} gives triangles 0-1-3 and 0-3-2.
        for (int t = 0; t < 2; ++t) {
            int a = f[0], b = f[1 + t], c = f[2 + t];
            // Swapping two corners reverses the normal. The winding matters because Build takes
            // only up-facing triangles as ground, so a box top wound the other way would count as
            // solid but not walkable.
            if (Vector3::Dot(RecastNormal(corners[a], corners[b], corners[c]), outward) < 0) std::swap(b, c);
            triangles.insert(triangles.end(), {base + a, base + b, base + c});
            walkable.push_back(isWalkable ? 1 : 0);
        }
    }
}

NavMesh::~NavMesh() {
    // The query holds a pointer to the mesh, so it goes first. Both functions accept null, which
    // happens when Build gives up on a half-made object.
    dtFreeNavMeshQuery(query_);
    dtFreeNavMesh(mesh_);
}

std::unique_ptr<NavMesh> NavMesh::Build(const BuildInput& input, const BuildSettings& s, std::string& error) {
    const int nverts = static_cast<int>(input.vertices.size() / 3);
    const int ntris = static_cast<int>(input.triangles.size() / 3);
    if (ntris == 0 || input.walkable.size() != static_cast<size_t>(ntris)) {
        error = "navigation mesh: no ground to build on";
        return nullptr;
    }
    // Written as !(x > 0) so that NaN is refused along with zero and negatives, before the sizes
    // are used as divisors.
    if (!(s.cellSize > 0) || !(s.cellHeight > 0) || !(s.agentHeight > 0) || s.agentRadius < 0) {
        error = "navigation mesh: cell sizes and agent height must be above 0";
        return nullptr;
    }

    rcConfig cfg;
    std::memset(&cfg, 0, sizeof(cfg));
    cfg.cs = s.cellSize;
    cfg.ch = s.cellHeight;
    cfg.walkableSlopeAngle = s.agentMaxSlope;
    // Agent sizes become whole cells, rounded to the cautious side: height and radius up, climb
    // down. With the defaults, height is 2.0 / 0.1 = 20 cells, climb 0.4 / 0.1 = 4, and radius 0.5
    // / 0.2 = 2.5 becomes 3, which keeps 0.6 units clear.
    cfg.walkableHeight = static_cast<int>(std::ceil(s.agentHeight / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(s.agentMaxClimb / cfg.ch));
    cfg.walkableRadius = static_cast<int>(std::ceil(s.agentRadius / cfg.cs));
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    // The setting is a width, but Recast wants an area in cells, hence the square: 2.0 / 0.2 = 10
    // cells across gives a minimum of 100.
    int regionCells = static_cast<int>(s.minRegionSize / cfg.cs);
    cfg.minRegionArea = regionCells * regionCells;
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = kVertsPerPoly;
    cfg.detailSampleDist = cfg.cs * 6.0f;
    cfg.detailSampleMaxError = cfg.ch;
    rcCalcBounds(input.vertices.data(), nverts, cfg.bmin, cfg.bmax);
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);
    // The product is taken in 64 bits so that a huge map cannot overflow it and slip under the
    // limit. At a cell size of 0.2 the cap equals a square of about 819 units a side.
    if (cfg.width <= 0 || cfg.height <= 0 || static_cast<long long>(cfg.width) * cfg.height > 4096LL * 4096LL) {
        error = core::Str("navigation mesh: a grid of ", cfg.width, " by ", cfg.height, " cells is out of range");
        return nullptr;
    }

    // Up-facing surfaces of walkable geometry are ground; all else only blocks.
    const float minUp = std::cos(s.agentMaxSlope * core::Mathf::Deg2Rad);
    std::vector<unsigned char> areas(ntris, RC_NULL_AREA);
    for (int i = 0; i < ntris; ++i) {
        if (!input.walkable[i]) continue;
        const float* v0 = &input.vertices[input.triangles[3 * i] * 3];
        const float* v1 = &input.vertices[input.triangles[3 * i + 1] * 3];
        const float* v2 = &input.vertices[input.triangles[3 * i + 2] * 3];
        Vector3 n = RecastNormal({v0[0], v0[1], v0[2]}, {v1[0], v1[1], v1[2]}, {v2[0], v2[1], v2[2]});
        float len = n.Magnitude();
        // n.y / len is the cosine of the triangle's tilt. With a 45 degree limit minUp is about
        // 0.707, so a 30 degree slope (0.866) passes and a 60 degree one (0.5) does not. The
        // length test keeps triangles without area from dividing by zero.
        if (len > 0 && n.y / len >= minUp) areas[i] = RC_WALKABLE_AREA;
    }

    rcContext ctx(false);
    Owned<rcHeightfield, rcFreeHeightField> solid(rcAllocHeightfield());
    Owned<rcCompactHeightfield, rcFreeCompactHeightfield> chf(rcAllocCompactHeightfield());
    Owned<rcContourSet, rcFreeContourSet> cset(rcAllocContourSet());
    Owned<rcPolyMesh, rcFreePolyMesh> pmesh(rcAllocPolyMesh());
    Owned<rcPolyMeshDetail, rcFreePolyMeshDetail> dmesh(rcAllocPolyMeshDetail());
    if (!solid || !chf || !cset || !pmesh || !dmesh) {
        error = "navigation mesh: out of memory";
        return nullptr;
    }
    // Each stage reads what the one before it wrote, and && stops the chain at the first failure.
    bool ok = rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch) &&
              rcRasterizeTriangles(&ctx, input.vertices.data(), nverts, input.triangles.data(), areas.data(), ntris,
                                   *solid, cfg.walkableClimb);
    if (ok) {
        // This filter can make low obstacles walkable when they rise no more than the climb above
        // walkable ground. The next two take away ledges and places without headroom, so they must
        // come after it to judge those spans too. All three precede the compact heightfield, which
        // takes over their result.
        rcFilterLowHangingWalkableObstacles(&ctx, cfg.walkableClimb, *solid);
        rcFilterLedgeSpans(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid);
        rcFilterWalkableLowHeightSpans(&ctx, cfg.walkableHeight, *solid);
        // Erosion comes before the regions so that the polygons already exclude the agent's
        // radius, and paths can treat the agent as a point. The distance field must exist before
        // rcBuildRegions, which grows its regions from it.
        ok = rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf) &&
             rcErodeWalkableArea(&ctx, cfg.walkableRadius, *chf) && rcBuildDistanceField(&ctx, *chf) &&
             rcBuildRegions(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea) &&
             rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *cset) &&
             rcBuildPolyMesh(&ctx, *cset, cfg.maxVertsPerPoly, *pmesh) &&
             rcBuildPolyMeshDetail(&ctx, *pmesh, *chf, cfg.detailSampleDist, cfg.detailSampleMaxError, *dmesh);
    }
    if (!ok) {
        error = "navigation mesh: Recast could not build the mesh";
        return nullptr;
    }
    if (pmesh->npolys == 0) {
        error = "navigation mesh: no walkable area is left once the agent's radius is kept from obstacles";
        return nullptr;
    }
    // Recast leaves the polygon flags at 0, which the query filter would reject, so ground has to
    // be flagged here.
    for (int i = 0; i < pmesh->npolys; ++i) pmesh->flags[i] = pmesh->areas[i] == RC_WALKABLE_AREA ? kWalkFlag : 0;

    dtNavMeshCreateParams params;
    // Zeroing also leaves the tile coordinates at 0 and the off-mesh connections empty, as a
    // single tile without links needs.
    std::memset(&params, 0, sizeof(params));
    params.verts = pmesh->verts;
    params.vertCount = pmesh->nverts;
    params.polys = pmesh->polys;
    params.polyAreas = pmesh->areas;
    params.polyFlags = pmesh->flags;
    params.polyCount = pmesh->npolys;
    params.nvp = pmesh->nvp;
    params.detailMeshes = dmesh->meshes;
    params.detailVerts = dmesh->verts;
    params.detailVertsCount = dmesh->nverts;
    params.detailTris = dmesh->tris;
    params.detailTriCount = dmesh->ntris;
    // These three are in world units, unlike the cell counts in cfg.
    params.walkableHeight = s.agentHeight;
    params.walkableRadius = s.agentRadius;
    params.walkableClimb = s.agentMaxClimb;
    rcVcopy(params.bmin, pmesh->bmin);
    rcVcopy(params.bmax, pmesh->bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) {
        error = "navigation mesh: Detour could not pack the mesh";
        return nullptr;
    }
    // The constructor is private, so std::make_unique cannot be used. From here on the destructor
    // cleans up after any failure.
    std::unique_ptr<NavMesh> out(new NavMesh());
    out->settings_ = s;
    out->polygons_ = pmesh->npolys;
    out->mesh_ = dtAllocNavMesh();
    // With DT_TILE_FREE_DATA the mesh frees the buffer once init succeeds. Until then it still
    // belongs to this function, hence the dtFree on failure.
    if (!out->mesh_ || dtStatusFailed(out->mesh_->init(data, dataSize, DT_TILE_FREE_DATA))) {
        dtFree(data);
        error = "navigation mesh: Detour could not load the mesh";
        return nullptr;
    }
    out->query_ = dtAllocNavMeshQuery();
    // The second argument is the size of the search node pool. A search that runs out of nodes
    // still returns its best route so far, which CalculatePath reports as partial.
    if (!out->query_ || dtStatusFailed(out->query_->init(out->mesh_, 2048))) {
        error = "navigation mesh: Detour could not make a query";
        return nullptr;
    }
    return out;
}

bool NavMesh::SamplePosition(Vector3 near, float maxDistance, Vector3& out) const {
    dtQueryFilter filter;
    const float ext[3] = {maxDistance, std::max(maxDistance, settings_.agentHeight), maxDistance};
    const float p[3] = {near.x, near.y, near.z};
    dtPolyRef ref = 0;
    float closest[3];
    // A search that finds nothing still succeeds and leaves ref at 0, so both are tested.
    if (dtStatusFailed(query_->findNearestPoly(p, ext, &filter, &ref, closest)) || !ref) return false;
    float dx = closest[0] - near.x, dz = closest[2] - near.z;
    // The search volume is a box, so its corners reach beyond maxDistance. With a limit of 2, a
    // point offset by 1.8 on both x and z is about 2.55 away and is refused; `out` then stays
    // untouched.
    if (dx * dx + dz * dz > maxDistance * maxDistance) return false;
    out = {closest[0], closest[1], closest[2]};
    return true;
}

PathStatus NavMesh::CalculatePath(Vector3 from, Vector3 to, std::vector<Vector3>& corners) const {
    corners.clear();
    dtQueryFilter filter;
    // The start must lie close to the mesh, while the destination may be snapped from much further
    // away: 2 units against 8 to each side.
    const float startExt[3] = {2.0f, settings_.agentHeight * 2, 2.0f};
    const float endExt[3] = {8.0f, settings_.agentHeight * 4, 8.0f};
    const float s[3] = {from.x, from.y, from.z};
    const float e[3] = {to.x, to.y, to.z};
    dtPolyRef startRef = 0, endRef = 0;
    float startPos[3], endPos[3];
    query_->findNearestPoly(s, startExt, &filter, &startRef, startPos);
    query_->findNearestPoly(e, endExt, &filter, &endRef, endPos);
    if (!startRef || !endRef) return PathStatus::Invalid;
    dtPolyRef polys[kMaxPolys];
    int npolys = 0;
    dtStatus st = query_->findPath(startRef, endRef, startPos, endPos, &filter, polys, &npolys, kMaxPolys);
    if (dtStatusFailed(st) || npolys == 0) return PathStatus::Invalid;
    // When the goal cannot be reached, findPath succeeds with a corridor to the polygon nearest to
    // it, so only the last entry tells the two cases apart.
    bool partial = polys[npolys - 1] != endRef;
    // Off the mesh, or cut off: the path ends where it comes closest.
    float dx = endPos[0] - to.x, dz = endPos[2] - to.z;
    // A destination snapped by more than 0.25 units horizontally counts as missed even if the
    // route is complete: 0.3 units gives 0.09 against 0.0625.
    if (dx * dx + dz * dz > 0.25f * 0.25f) partial = true;
    // findStraightPath needs an end point inside the corridor, so the end moves to the point of
    // the last polygon nearest the requested destination.
    if (polys[npolys - 1] != endRef) query_->closestPointOnPoly(polys[npolys - 1], e, endPos, nullptr);
    float straight[kMaxPolys * 3];
    int nstraight = 0;
    st = query_->findStraightPath(startPos, endPos, polys, npolys, straight, nullptr, nullptr, &nstraight, kMaxPolys);
    if (dtStatusFailed(st) || nstraight == 0) return PathStatus::Invalid;
    corners.reserve(nstraight);
    for (int i = 0; i < nstraight; ++i) corners.push_back({straight[3 * i], straight[3 * i + 1], straight[3 * i + 2]});
    return partial ? PathStatus::Partial : PathStatus::Complete;
}

}  // namespace nav
