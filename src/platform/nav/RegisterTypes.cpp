// The navigation module's template types.
#include "platform/core/TypeRegistry.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/PathFollower.h"

namespace nav {

// Registers the navigation types with the core type registry under their string names, pairing
// each listed field name with a member pointer. The chains hold settings only; state built at run
// time, such as the mesh or a planned path, is left out.
void RegisterTypes() {
    // These nine fields are the ones the copy constructor copies; a new setting has to be added in
    // both places.
    core::RegisterType<NavMeshSurface>("NavMeshSurface")
        .Field("walkableLayers", &NavMeshSurface::walkableLayers)
        .Field("obstacleLayers", &NavMeshSurface::obstacleLayers)
        .Field("cellSize", &NavMeshSurface::cellSize)
        .Field("cellHeight", &NavMeshSurface::cellHeight)
        .Field("agentRadius", &NavMeshSurface::agentRadius)
        .Field("agentHeight", &NavMeshSurface::agentHeight)
        .Field("agentMaxClimb", &NavMeshSurface::agentMaxClimb)
        .Field("agentMaxSlope", &NavMeshSurface::agentMaxSlope)
        .Field("minRegionSize", &NavMeshSurface::minRegionSize);
    core::RegisterType<NavMeshAgent>("NavMeshAgent")
        .Field("speed", &NavMeshAgent::speed)
        .Field("angularSpeed", &NavMeshAgent::angularSpeed)
        .Field("stoppingDistance", &NavMeshAgent::stoppingDistance)
        .Field("baseOffset", &NavMeshAgent::baseOffset)
        .Field("updateRotation", &NavMeshAgent::updateRotation);
    // No fields: its corners and status come from StartPath, and its copy constructor does not
    // carry them over.
    core::RegisterType<PathSeeker>("PathSeeker");
    // The same six members as in the copy constructor. The timer, corners and reached flag start
    // afresh in a copy.
    core::RegisterType<PathFollower>("PathFollower")
        .Field("target", &PathFollower::target)
        .Field("maxSpeed", &PathFollower::maxSpeed)
        .Field("repathInterval", &PathFollower::repathInterval)
        .Field("reachDistance", &PathFollower::reachDistance)
        .Field("rotationSpeed", &PathFollower::rotationSpeed)
        .Field("canMove", &PathFollower::canMove);
}

}  // namespace nav
