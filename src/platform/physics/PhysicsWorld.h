// The collision world of one engine: the physics step that delivers trigger and
// contact callbacks, and the queries (overlap, ray and sphere casts).
#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"
#include "platform/physics/LayerMask.h"

namespace physics {

// Whether a query reports trigger colliders.
enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

struct RaycastHit {
    Collider* collider = nullptr;
    core::Vector3 point;   ///< first point touched, world units
    core::Vector3 normal;  ///< surface normal there
    float distance = 0;    ///< along the cast, from its origin

    [[nodiscard]] core::GameObject* gameObject() const { return collider ? collider->gameObject() : nullptr; }
    [[nodiscard]] core::Transform* transform() const { return collider ? collider->transform() : nullptr; }
};

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();

// Made after the engine and destroyed before it (the host owns one, tests make one
// beside their engine). Runs its step in the engine's physics phase. Colliders
// enabled before it existed join it when it is made.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world of the running engine, or null.
    [[nodiscard]] static World* Current();

    // One physics step: sweeps moving bodies, finds trigger overlaps and delivers
    // enter, stay and exit. The engine calls it in its physics phase (not while
    // game time stands still).
    void Step();

    // Queries. All see every transform as it is at the moment of the call; results in
    // the order their colliders joined the world, so equal runs give equal orders.
    // Casts pass through colliders they start inside (or on). They answer from Bullet's
    // shapes, as triggers, contacts and sweeps do: box edges and corners are rounded by
    // the collision margin (at most 0.04, less for thin boxes).
    bool Raycast(core::Vector3 origin, core::Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                 LayerMask mask = kDefaultRaycastLayers,
                 QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit along the ray, nearest first.
    std::vector<RaycastHit> RaycastAll(core::Vector3 origin, core::Vector3 direction, float maxDistance = kInfinity,
                                       LayerMask mask = kDefaultRaycastLayers,
                                       QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool SphereCast(core::Vector3 origin, float radius, core::Vector3 direction, RaycastHit& hit,
                    float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                    QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    std::vector<Collider*> OverlapSphere(core::Vector3 center, float radius, LayerMask mask = kAllLayers,
                                         QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // The same into a caller's list (cleared first); returns the count. No allocation once warm.
    int OverlapSphereNonAlloc(core::Vector3 center, float radius, std::vector<Collider*>& results,
                              LayerMask mask = kAllLayers,
                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    bool CheckSphere(core::Vector3 center, float radius, LayerMask mask = kAllLayers,
                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Whether queries report triggers when they ask for the global setting (default: yes).
    [[nodiscard]] bool queriesHitTriggers() const { return queriesHitTriggers_; }
    void SetQueriesHitTriggers(bool hit) { queriesHitTriggers_ = hit; }

    [[nodiscard]] CollisionMatrix& collisionMatrix() { return matrix_; }
    [[nodiscard]] size_t colliderCount() const;
    // How many colliders the last sync (before a query, a move or in the step) re-read
    // from their transforms: the ones that moved or changed, not the whole world. For
    // tests and profiling.
    [[nodiscard]] size_t lastSyncCount() const;

    // Used by colliders, bodies and controllers.
    void Add(Collider& collider);
    void Remove(Collider& collider);
    void MarkChanged(Collider& collider);  ///< its size or centre changed
    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    CollisionFlags MoveCharacter(CharacterController& controller, core::Vector3 motion);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    core::Engine* engine_ = nullptr;
    core::Engine::HandlerId handler_ = 0;
    CollisionMatrix matrix_;
    bool queriesHitTriggers_ = true;
    static World* current_;
};

// The queries of the current world, for callers that read better this way. With no
// world they find nothing.
class Physics {
public:
    static bool Raycast(core::Vector3 origin, core::Vector3 direction, RaycastHit& hit, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool Raycast(core::Vector3 origin, core::Vector3 direction, float maxDistance = kInfinity,
                        LayerMask mask = kDefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<RaycastHit> RaycastAll(core::Vector3 origin, core::Vector3 direction,
                                              float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                                              QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool SphereCast(core::Vector3 origin, float radius, core::Vector3 direction, RaycastHit& hit,
                           float maxDistance = kInfinity, LayerMask mask = kDefaultRaycastLayers,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static std::vector<Collider*> OverlapSphere(core::Vector3 center, float radius, LayerMask mask = kAllLayers,
                                                QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static int OverlapSphereNonAlloc(core::Vector3 center, float radius, std::vector<Collider*>& results,
                                     LayerMask mask = kAllLayers,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static bool CheckSphere(core::Vector3 center, float radius, LayerMask mask = kAllLayers,
                            QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int a, int b);
};

// Registers the template types: "Collider" (field "isTrigger"), "BoxCollider" ("size",
// "center"), "SphereCollider" ("radius", "center"), "CapsuleCollider" ("radius",
// "height", "center"), "CharacterController" ("radius", "height", "center",
// "skinWidth") and "Rigidbody".
void RegisterTypes();

}  // namespace physics
