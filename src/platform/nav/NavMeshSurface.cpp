// Gathering a map's colliders into Recast input, and the registry of surfaces.
#include "platform/nav/NavMeshSurface.h"

#include <algorithm>

#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"

namespace nav {

namespace {
// Enabled surfaces in the order they were enabled, newest last; Active reads it from the back. A
// local static exists from its first use, whichever surface asks first.
std::vector<NavMeshSurface*>& Surfaces() {
    static std::vector<NavMeshSurface*> list;
    return list;
}

// An empty list means all layers or none, as the caller chooses. An unknown name is reported and
// skipped, so a list holding only unknown names gives an empty mask, not all layers.
physics::LayerMask MaskOf(const std::vector<std::string>& names, const std::string& object, bool emptyIsAll) {
    if (names.empty()) return emptyIsAll ? physics::kAllLayers : 0u;
    physics::LayerMask mask = 0;
    for (const std::string& n : names) {
        int layer = core::Layers::NameToLayer(n);
        if (layer < 0)
            core::ErrorChannel::Report(core::Str("navigation surface on \"", object, "\": unknown layer \"", n, "\""));
        else
            mask |= physics::MaskOf(layer);
    }
    return mask;
}
}  // namespace

NavMeshSurface::~NavMeshSurface() {
    // The list holds plain pointers, so a surface must leave it before its memory goes.
    auto& list = Surfaces();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void NavMeshSurface::OnEnable() {
    auto& list = Surfaces();
    // Removing before adding prevents duplicates and moves a surface enabled again to the newest
    // place.
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
    list.push_back(this);
}

void NavMeshSurface::OnDisable() {
    auto& list = Surfaces();
    list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

void NavMeshSurface::OnStart() {
    // Active may have built the mesh already for an agent that planned earlier; the work is not
    // repeated.
    if (!mesh_ && !tried_) Build();
}

bool NavMeshSurface::Build() {
    // Set before the outcome is known, so a failed build is not retried by OnStart or on each call
    // of Active. Calling Build directly still tries again.
    tried_ = true;
    // The old mesh goes first, so a failed rebuild leaves none. Pointers from Active should be
    // fetched anew for each use, as the agent does.
    mesh_.reset();
    const std::string& name = gameObject()->name();
    physics::LayerMask walkable = MaskOf(walkableLayers, name, true);
    physics::LayerMask obstacles = MaskOf(obstacleLayers, name, false);
    BuildInput input;
    std::vector<physics::Collider*> colliders;
    gameObject()->GetComponentsInChildren(colliders);
    for (physics::Collider* c : colliders) {
        // Moving bodies and triggers are not part of the ground.
        if (!c->isActiveAndEnabled() || c->isTrigger() || dynamic_cast<physics::CharacterController*>(c)) continue;
        int layer = c->gameObject()->layer();
        bool isObstacle = physics::MaskContains(obstacles, layer);
        // A layer named in both lists counts as an obstacle. Since empty walkableLayers means
        // every layer, listing a layer as an obstacle is enough to take it out of the ground.
        bool isGround = !isObstacle && physics::MaskContains(walkable, layer);
        if (!isObstacle && !isGround) continue;
        physics::WorldShape s = c->Shape();
        if (s.Degenerate()) continue;
        if (s.kind == physics::ShapeKind::Box) {
            // Boxes keep their rotation, so a tilted one can serve as a ramp if its slope is
            // within agentMaxSlope.
            input.AddBox(s.position, s.rotation, s.halfExtents, isGround);
        } else {
            physics::Bounds b = s.AxisBounds();  // round shapes block by their box
            input.AddBox(b.center, core::Quaternion::Identity(), b.extents, isGround);
        }
    }
    BuildSettings settings;
    settings.cellSize = cellSize;
    settings.cellHeight = cellHeight;
    settings.agentRadius = agentRadius;
    settings.agentHeight = agentHeight;
    settings.agentMaxClimb = agentMaxClimb;
    settings.agentMaxSlope = agentMaxSlope;
    settings.minRegionSize = minRegionSize;
    std::string error;
    mesh_ = NavMesh::Build(input, settings, error);
    if (!mesh_) core::ErrorChannel::Report(core::Str("navigation surface on \"", name, "\": ", error));
    return mesh_ != nullptr;
}

const NavMesh* NavMeshSurface::Active() {
    auto& list = Surfaces();
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        NavMeshSurface* s = *it;
        // Builds on demand, so an agent can plan before this surface's OnStart has run. If the
        // newest surface has no mesh, the search falls back to older ones.
        if (!s->mesh_ && !s->tried_) s->Build();
        if (s->mesh_) return s->mesh_.get();
    }
    return nullptr;
}

}  // namespace nav
