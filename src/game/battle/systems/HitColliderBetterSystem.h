// Place 62: HitColliderBetterSystem, the blast test that turns a hit entity into damage events.
#pragma once

#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

namespace core {
class GameObject;
}
namespace physics {
class Collider;
}

// A blast damages the tanks and wooden objects (zombies in tower defence) whose ground disc it
// covers well enough, or that cover enough of it, with no wall between blast centre and target.
// Cannon and spread shells have one ring; a missile an outer ring with its own damage and an
// inner one with the full shell damage, the inner one reached only when the outer one accepted
// somebody. Each decision is a new entity holding only HitCollider; the hit entity is flagged
// Destroy. Every target takes at most one event per blast, however many colliders it has.
class HitColliderBetterSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kGuidanceDamage = 10000.0f;  ///< a tutorial cannon shell kills outright

    explicit HitColliderBetterSystem(Contexts& contexts);

    // The area common to two discs of the ground plane.
    [[nodiscard]] static float CircleIntersectSquare(float x1, float z1, float r1, float x2, float z2, float r2);
    // The floating critical number of `entityhit` over `go`: source 0 shows Crit, 1 DaoDanCrit;
    // nothing without that number, without `go` or without the number layer.
    static void ShowCritUI(const GameEntity& entityhit, core::GameObject* go, int critSource);
    // "-" and the number as the number layer writes it: whole numbers without a point.
    [[nodiscard]] static std::string CritText(float value);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    // A collider that may take damage: its entity and its disc in the ground plane.
    struct Candidate {
        GameEntity* entity = nullptr;
        core::GameObject* go = nullptr;
        float x = 0, z = 0;
        float radius = 0;  ///< world units
    };
    struct Thresholds {
        float shell = 0, shootGun = 0, missileOuter = 0, missileInner = 0;
    };

    [[nodiscard]] static Thresholds ReadThresholds();
    void SingleRing(GameEntity& hit, float threshold, bool cannon);
    void TwoRings(GameEntity& hit, float outerThreshold, float innerThreshold);
    [[nodiscard]] bool CandidateOf(const GameEntity& hit, physics::Collider* collider, Candidate& out) const;
    [[nodiscard]] bool Blocked(const GameEntity& hit, const Candidate& candidate) const;
    [[nodiscard]] static bool Passes(const GameEntity& hit, float ring, const Candidate& candidate, float threshold);
    void Damage(GameEntity& hit, GameEntity& target, float hurt);
    [[nodiscard]] bool Damaged(const GameEntity* entity) const;

    GameContext& game_;
    std::vector<physics::Collider*> found_;  ///< the last sphere query
    std::vector<GameEntity*> hits_;          ///< accepted by a missile's outer ring, still owed its damage
    std::vector<GameEntity*> damaged_;       ///< given an event by the blast in hand
};
