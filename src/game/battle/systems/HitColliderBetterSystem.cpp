// The blast test: rings, overlap ratios, line of sight, damage events and critical numbers.
#include "game/battle/systems/HitColliderBetterSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

#include "game/battle/views/hv_HUDText.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/GameEvent.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Turns hit entities into damage events. Execute clears the per-blast lists, reads the thresholds
// and picks SingleRing or TwoRings by shell type; these fill found_ with a sphere query, and
// CandidateOf reduces each collider to an entity with a disc on the x/z plane. Blocked and Passes
// then judge that disc, and Damage records the target in damaged_ and creates the event. Since
// damaged_ is what keeps a target with several colliders from being hit twice, Damaged has to be
// asked before Damage.
constexpr float kPi = 3.1415927f;

// acos of a cosine that rounding may have pushed just past +-1.
float SafeAcos(float cosine) {
    return std::acos(std::clamp(cosine, -1.0f, 1.0f));
}

// The tables hold thresholds as text, and a null pointer stands for a missing row. The fallback 0
// is permissive: an overlap share is never below 0, so Passes then accepts every candidate it is
// given.
float Threshold(const char* table, const std::string* text) {
    if (text == nullptr) {
        core::ErrorChannel::Report(core::Str("HitColliderBetterSystem: no ", table, " row \"1\"; its threshold is 0"));
        return 0.0f;
    }
    const std::optional<float> value = configparse::ParseFloat(*text);
    if (!value) {
        core::ErrorChannel::Report(
            core::Str("HitColliderBetterSystem: the ", table, " threshold \"", *text, "\" is not a number; it is 0"));
        return 0.0f;
    }
    return *value;
}

bool InTowerDefence() {
    return GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::TD;
}

physics::LayerMask Mask(std::initializer_list<int> layers) {
    physics::LayerMask mask = 0;
    for (int layer : layers) mask |= physics::MaskOf(layer);
    return mask;
}

// The disc radius of an object without a character controller (a wooden dummy): the found
// collider's own horizontal reach, in world units.
float HorizontalRadius(const physics::Collider& collider) {
    const physics::WorldShape shape = collider.Shape();
    // A box has no radius, so its longer horizontal half side stands in: half extents of 0.5 by 2
    // give a disc of radius 2.
    if (shape.kind == physics::ShapeKind::Box) return std::max(shape.halfExtents.x, shape.halfExtents.z);
    return shape.radius;
}

}  // namespace

// The ring tests read Position, AttackRange, ShellType and ID without a has-check, so the trigger
// demands them. The damage values, the missile's outer range and the critical numbers are optional
// and are checked where they are used.
HitColliderBetterSystem::HitColliderBetterSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Hit(), GameMatcher::Position(), GameMatcher::AttackRange(),
                                         GameMatcher::ShellType(), GameMatcher::ID()})),
      game_(contexts.game()) {}

bool HitColliderBetterSystem::Filter(GameEntity* entity) {
    return entity->hasShellType() && entity->hasID();
}

float HitColliderBetterSystem::CircleIntersectSquare(float x1, float z1, float r1, float x2, float z2, float r2) {
    const float dx = x1 - x2;
    const float dz = z1 - z2;
    const float d = std::sqrt(dx * dx + dz * dz);
    // Discs that only touch share no area.
    if (d >= r1 + r2) return 0.0f;
    const float a = std::min(r1, r2);
    const float b = std::max(r1, r2);
    // The smaller disc lies wholly inside the larger one, so its full area is shared. This also
    // catches d = 0 and a radius of 0, which would otherwise divide by zero in the cosines below.
    if (d <= std::abs(r1 - r2)) return kPi * a * a;
    // Half the perimeter of the triangle formed by both centres and one crossing point, needed for
    // Heron's formula.
    const float s = (d + r1 + r2) / 2;
    // Near a tangency Heron's product may round below 0 and the cosines past +-1.
    const float T = std::sqrt(std::max(0.0f, s * (s - d) * (s - r1) * (s - r2)));
    // Two circle sectors minus the two triangles they both cover. For two unit discs at distance
    // 1, s is 1.5, T about 0.433 and both angles about 1.047, so the area is 2.094 - 0.866, about
    // 1.228.
    const float area = a * a * SafeAcos((a * a + d * d - b * b) / (2 * a * d)) +
                       b * b * SafeAcos((b * b + d * d - a * a) / (2 * b * d)) - 2 * T;
    return std::max(0.0f, area);
}

HitColliderBetterSystem::Thresholds HitColliderBetterSystem::ReadThresholds() {
    const ShellConfigure* shell = MyInfoData::getShellConfigure(1);
    const ShootGunConfigure* gun = MyInfoData::getShootGunConfigure(1);
    const MissileConfigure* missile = MyInfoData::getMissileConfigure(1);
    return Thresholds{
        Threshold("ShellConfigure", shell ? &shell->HurtPercent : nullptr),
        Threshold("ShootGunConfigure", gun ? &gun->HurtPercent : nullptr),
        Threshold("MissileConfigure lHurtPrecent", missile ? &missile->lHurtPrecent : nullptr),
        Threshold("MissileConfigure sHurtPercent", missile ? &missile->sHurtPercent : nullptr),
    };
}

void HitColliderBetterSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* hit : entities) {
        hits_.clear();
        damaged_.clear();
        // Read again for every hit, so an unreadable row reports its error once per blast.
        const Thresholds thresholds = ReadThresholds();
        switch (hit->shellType().shelltype) {
            case ShellTypeEnum::PaoDan:
                SingleRing(*hit, thresholds.shell, true);
                break;
            case ShellTypeEnum::SanDan:
                SingleRing(*hit, thresholds.shootGun, false);
                break;
            case ShellTypeEnum::DaoDan:
                TwoRings(*hit, thresholds.missileOuter, thresholds.missileInner);
                break;
            case ShellTypeEnum::none:
                break;
        }
        // Set for every shell type, none included, and whether or not anybody was damaged.
        hit->isDestroy(true);
    }
    // Leaves no entity pointers behind for the next pass.
    hits_.clear();
    damaged_.clear();
}

bool HitColliderBetterSystem::CandidateOf(const GameEntity& hit, physics::Collider* collider, Candidate& out) const {
    const LayerCtrl* layers = LayerCtrl::instance;
    core::GameObject* go = collider ? collider->gameObject() : nullptr;
    if (go == nullptr || layers == nullptr || !EntityLinkExtension::HasEntity(go)) return false;
    GameEntity* entity = EntityLinkExtension::GetEntity(go);
    if (entity == nullptr) return false;  // its entity is gone
    const int layer = go->layer();
    // Tower defence accepts zombies only; the other modes accept tanks and wooden objects, never
    // zombies.
    const bool layerOk =
        InTowerDefence() ? layer == layers->ZombieLayer : layer == layers->TankLayer || layer == layers->WoodLayer;
    if (!layerOk) return false;
    // Whoever carries the same ID as the hit takes nothing from it. A target without an ID cannot
    // match and stays a candidate.
    if (entity->hasID() && entity->iD().ID == hit.iD().ID) return false;
    const core::Vector3 at = go->transform()->position();
    out.entity = entity;
    out.go = go;
    out.x = at.x;
    out.z = at.z;
    // The controller's radius is local, so the object's x scale converts it: 0.5 at scale 2 gives
    // 1.
    if (const auto* controller = go->GetComponent<physics::CharacterController>())
        out.radius = controller->radius() * go->transform()->localScale().x;
    else
        out.radius = HorizontalRadius(*collider);
    return true;
}

bool HitColliderBetterSystem::Blocked(const GameEntity& hit, const Candidate& candidate) const {
    const core::Vector3 from = hit.position().position;
    const core::Vector3 to =
        candidate.entity->hasPosition() ? candidate.entity->position().position : candidate.go->transform()->position();
    const float h = std::hypot(to.x - from.x, to.z - from.z);
    // Measured on the ground plane only, so a height difference does not matter here.
    if (h <= candidate.radius) return false;  // the blast is on the target itself
    const LayerCtrl& layers = *LayerCtrl::instance;
    const core::Vector3 direction = to - from;
    physics::RaycastHit first;
    // The ray ends at the target's position, so a wall behind it does not count, and a ray that
    // meets nothing leaves the view clear.
    if (!physics::Physics::Raycast(from, direction, first, direction.Magnitude(),
                                   Mask({layers.TankLayer, layers.SceneLayer, layers.ZombieLayer})))
        return false;
    const core::GameObject* met = first.gameObject();
    // Only the first object met decides. Another tank or zombie standing in front is not a wall
    // and does not shield the target.
    return met != nullptr && met->layer() == layers.SceneLayer;
}

bool HitColliderBetterSystem::Passes(const GameEntity& hit, float ring, const Candidate& candidate, float threshold) {
    const core::Vector3 centre = hit.position().position;
    const float common = CircleIntersectSquare(centre.x, centre.z, ring, candidate.x, candidate.z, candidate.radius);
    const float target = kPi * candidate.radius * candidate.radius;
    const float blast = kPi * ring * ring;
    // The share of the target comes first, the share of the blast second. A ring of 1 inside a
    // target of radius 2 covers a quarter of it, yet all of the blast lies on the target, so a
    // threshold of 0.5 passes by the second share.
    if (target > 0 && common / target >= threshold) return true;
    if (blast > 0) return common / blast >= threshold;
    return common >= threshold;
}

bool HitColliderBetterSystem::Damaged(const GameEntity* entity) const {
    return std::find(damaged_.begin(), damaged_.end(), entity) != damaged_.end();
}

void HitColliderBetterSystem::Damage(GameEntity& hit, GameEntity& target, float hurt) {
    // Recorded together with the event, so later colliders of the same entity are skipped.
    damaged_.push_back(&target);
    GameEntity* event = game_.CreateEntity();
    event->AddHitCollider(&hit, &target, hurt);
}

void HitColliderBetterSystem::SingleRing(GameEntity& hit, float threshold, bool cannon) {
    const LayerCtrl* layers = LayerCtrl::instance;
    if (layers == nullptr) return;
    const float ring = hit.attackRange().attackRange;
    physics::Physics::OverlapSphereNonAlloc(hit.position().position, ring, found_,
                                            Mask({layers->TankLayer, layers->ZombieLayer}));
    const float hurt = hit.hasHurtValue() ? hit.hurtValue().hurtValue : 0.0f;
    for (physics::Collider* collider : found_) {
        Candidate c;
        // Only a damaged entity is skipped: if one of its colliders fails the tests, another may
        // still pass.
        if (!CandidateOf(hit, collider, c) || Damaged(c.entity)) continue;
        if (Blocked(hit, c) || !Passes(hit, ring, c, threshold)) continue;
        // In the tutorial the shell's own damage and the critical factor are ignored, and OnKillAi
        // is raised for each target as its event is created, before that damage is applied by this
        // class.
        if (cannon && GlobalPersistanceData::isGuidance) {
            Damage(hit, *c.entity, kGuidanceDamage);
            GameEvent::evtGameGuidance.Raise(GuidanceState::OnKillAi);
        } else {
            Damage(hit, *c.entity, InTowerDefence() ? hurt * GlobalPersistanceData::criticalCoef : hurt);
        }
        ShowCritUI(hit, c.go, 0);
    }
}

void HitColliderBetterSystem::TwoRings(GameEntity& hit, float outerThreshold, float innerThreshold) {
    const LayerCtrl* layers = LayerCtrl::instance;
    if (layers == nullptr) return;
    const core::Vector3 centre = hit.position().position;
    const float outer = hit.hasDaoDan_AttackRangeComponet() ? hit.daoDan_AttackRangeComponet().value : 0.0f;
    const float inner = hit.attackRange().attackRange;
    const float hurt = hit.hasHurtValue() ? hit.hurtValue().hurtValue : 0.0f;
    const float outerHurt = hit.hasDaoDanAttack() ? hit.daoDanAttack().value : 0.0f;

    physics::Physics::OverlapSphereNonAlloc(centre, outer, found_, Mask({layers->TankLayer, layers->ZombieLayer}));
    for (physics::Collider* collider : found_) {
        Candidate c;
        if (!CandidateOf(hit, collider, c)) continue;
        if (std::find(hits_.begin(), hits_.end(), c.entity) != hits_.end()) continue;
        if (Blocked(hit, c) || !Passes(hit, outer, c, outerThreshold)) continue;
        // Acceptance is only noted here; the amount depends on the inner ring below.
        hits_.push_back(c.entity);
    }
    if (hits_.empty()) return;  // an outer ring that accepts nobody damages nobody

    // The query takes all layers and leaves the choice to CandidateOf.
    physics::Physics::OverlapSphereNonAlloc(centre, inner, found_, physics::kAllLayers);
    for (physics::Collider* collider : found_) {
        Candidate c;
        if (!CandidateOf(hit, collider, c) || Damaged(c.entity)) continue;
        if (Passes(hit, inner, c, innerThreshold)) {
            Damage(hit, *c.entity, InTowerDefence() ? hurt * GlobalPersistanceData::criticalCoef : hurt);
            ShowCritUI(hit, c.go, 0);
        } else {
            // Found by the inner query but covered too little for full damage, so it takes the
            // outer amount.
            Damage(hit, *c.entity, outerHurt);
            ShowCritUI(hit, c.go, 1);
        }
        // Settled, so the loop below must not pay it a second time.
        hits_.erase(std::remove(hits_.begin(), hits_.end(), c.entity), hits_.end());
    }
    // Those left were accepted by the outer ring but not handled by the inner one. If the outer
    // ring accepts A and B and the inner query finds only A, B gets its outer damage here.
    for (GameEntity* owed : hits_) {
        Damage(hit, *owed, outerHurt);
        ShowCritUI(hit, owed->hasViewObject() ? owed->viewObject().viewObject.Get() : nullptr, 1);
    }
}

std::string HitColliderBetterSystem::CritText(float value) {
    char digits[32];
    std::to_chars_result written{};
    // Going through an integer keeps large whole numbers in plain digits: 1000000 gives
    // "-1000000", where the shortest float form would be "1e+06". A fraction such as 12.5 gives
    // "-12.5".
    if (std::abs(value) < 1e9f && value == std::trunc(value))
        written = std::to_chars(digits, digits + sizeof digits, static_cast<long long>(value));
    else
        written = std::to_chars(digits, digits + sizeof digits, value);
    return "-" + std::string(digits, written.ptr);
}

void HitColliderBetterSystem::ShowCritUI(const GameEntity& entityhit, core::GameObject* go, int critSource) {
    if ((!entityhit.hasCrit() && !entityhit.hasDaoDanCrit()) || go == nullptr) return;
    float value = 0;
    // The source must match a number the hit carries; there is no falling back from one to the
    // other.
    if (critSource == 1 && entityhit.hasDaoDanCrit())
        value = entityhit.daoDanCrit().value;
    else if (critSource == 0 && entityhit.hasCrit())
        value = entityhit.crit().crit;
    else
        return;
    const hv_Guidance drift = core::CosmeticRandom().Range(0, 2) == 1 ? hv_Guidance::Up : hv_Guidance::Down;
    hv_HUDText* layer = hv_HUDText::instance.Get();
    if (layer == nullptr) return;
    layer->NewImage(CritText(value), go->transform(), core::Color::Red(), 8, 20.0f, -1.0f, 1.5f, drift);
}
