// The hooks through which behaviours hear of triggers and contacts.
#pragma once

#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace physics {

class Collider;

struct ContactPoint {
    core::Vector3 point;   ///< on the surface of the other collider
    core::Vector3 normal;  ///< unit, from the other collider towards this one
    float separation = 0;  ///< negative while the shapes overlap
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// A contact between two solid colliders, as one side sees it.
struct Collision {
    Collider* collider = nullptr;  ///< the other side
    std::vector<ContactPoint> contacts;

    [[nodiscard]] core::GameObject* gameObject() const;
    [[nodiscard]] core::Transform* transform() const;
    [[nodiscard]] int contactCount() const { return static_cast<int>(contacts.size()); }
    [[nodiscard]] const ContactPoint& GetContact(int index) const { return contacts.at(index); }
};

// Mixed into behaviours (alongside core::Behaviour) that want trigger and contact
// callbacks for colliders on their own object. The physics step calls them once per
// step and pair, for both objects; enabled behaviours only. Order within a step:
// every enter, then every stay, then every exit; pairs by the order their colliders
// joined the world. A collider that is disabled or destroyed leaves its pairs
// without an exit; enabled again it enters again.
class ContactListener {
public:
    virtual ~ContactListener() = default;
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(const Collision& /*collision*/) {}
    virtual void OnCollisionStay(const Collision& /*collision*/) {}
    virtual void OnCollisionExit(const Collision& /*collision*/) {}
};

}  // namespace physics
