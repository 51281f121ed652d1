// The physics module's template types.
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"

namespace physics {

// Ties the type and field names used in templates to the component classes and the members behind
// them. The shapes and the character controller name Collider as their base, so isTrigger is
// listed once, there, and Rigidbody registers no fields. The quoted names are the template
// vocabulary: changing one cuts off templates that use it, while members can be renamed freely.
void RegisterTypes() {
    core::RegisterType<Collider>("Collider").Field("isTrigger", &Collider::isTrigger_);
    core::RegisterType<BoxCollider, Collider>("BoxCollider")
        .Field("size", &BoxCollider::size_)
        .Field("center", &BoxCollider::center_);
    core::RegisterType<SphereCollider, Collider>("SphereCollider")
        .Field("radius", &SphereCollider::radius_)
        .Field("center", &SphereCollider::center_);
    core::RegisterType<CapsuleCollider, Collider>("CapsuleCollider")
        .Field("radius", &CapsuleCollider::radius_)
        .Field("height", &CapsuleCollider::height_)
        .Field("center", &CapsuleCollider::center_);
    core::RegisterType<CharacterController, Collider>("CharacterController")
        .Field("radius", &CharacterController::radius_)
        .Field("height", &CharacterController::height_)
        .Field("center", &CharacterController::center_)
        .Field("skinWidth", &CharacterController::skinWidth_);
    core::RegisterType<Rigidbody>("Rigidbody");
}

}  // namespace physics
