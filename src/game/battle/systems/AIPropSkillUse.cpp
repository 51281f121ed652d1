// Computer tanks spending props, releasing skills and heading for the next safe zone.
#include "game/battle/systems/AIPropSkillUse.h"

#include <memory>

#include "game/battle/systems/PropUse.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/FPSCtrl.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using core::Vector3;

// Supplies the brain's hooks for spending a held prop, releasing a skill and running for the next
// zone. Fill binds them to one shared instance, and each call reads the tank's components and
// answers by writing components or calling PropUse. Skill steps end in the same SkillPutDown
// write, while prop steps usually end by emptying the slot. The zone steps pass data through
// AIStatusInBattle: setBattleAIStatus writes it and AIInBattle reads it, so the former should run
// first in a think.
int IdOf(const GameEntity& e) {
    return e.hasID() ? e.iD().ID : 0;
}
Vector3 PositionOf(const GameEntity& e) {
    return e.hasPosition() ? e.position().position : Vector3::Zero();
}
Vector3 Flat(Vector3 v) {
    return {v.x, 0, v.z};
}
void Release(GameEntity& tank) {
    tank.ReplaceSkillPutDown(SkillPutDownType::Up);
}
SkillTypeEnum SkillOf(const GameEntity& tank) {
    return tank.hasSkillType() ? tank.skillType().skill : SkillTypeEnum::none;
}
void EmptySlot(GameEntity& tank) {
    tank.ReplaceHaveWhichPropType(PropsModleType::none, true, BattlePropType::none);
}

}  // namespace

AIPropSkillUse::AIPropSkillUse(Contexts& contexts) : battle_(&contexts.game().GetGroup(GameMatcher::Battle())) {}

void AIPropSkillUse::Fill(AIUpdateSystem::Hooks& hooks, Contexts& contexts) {
    // Each hook holds a share of the instance, which lives until the last hook is gone. They also
    // share its scratch lists, so the steps must not run at the same time.
    auto steps = std::make_shared<AIPropSkillUse>(contexts);
    hooks.aiUseSkillEscape = [steps](GameEntity& tank) { steps->aiUseSkillEscape(tank); };
    hooks.aiUseSkillFollow = [steps](GameEntity& tank) { steps->aiUseSkillFollow(tank); };
    hooks.aiUseSkillAttack = [steps](GameEntity& tank) { steps->aiUseSkillAttack(tank); };
    hooks.useHealthProp = [steps](GameEntity& tank) { steps->useHealthProp(tank); };
    hooks.followSkill = [steps](GameEntity& tank, GameEntity& target) { steps->followSkill(tank, target); };
    hooks.shield = [steps](GameEntity& tank) { steps->shield(tank); };
    hooks.setBattleAIStatus = [steps](GameEntity& tank) { steps->setBattleAIStatus(tank); };
    hooks.AIInBattle = [steps](GameEntity& tank) { steps->AIInBattle(tank); };
}

// ---------------------------------------------------------------- props

void AIPropSkillUse::UseProp(GameEntity& tank, Situation situation) {
    if (!tank.hasHaveWhichPropType()) return;
    const HaveWhichPropTypeComponent held = tank.haveWhichPropType();
    // A false type marks a battle prop, which is spent in every situation; true means a prop
    // model, where the situation matters.
    if (!held.type) {
        PropUse::BattleProp(tank, held.battlePropType);
        EmptySlot(tank);
        return;
    }
    switch (held.propsType) {
        case PropsModleType::Mine:
            // Mines cover a retreat only; the model stays until it lays its last one.
            if (situation == Situation::escape && PropUse::Model(tank, PropsModleType::Mine)) EmptySlot(tank);
            return;
        case PropsModleType::Grass:
            // A bush would hide the chaser from nothing: dropped while following.
            if (situation != Situation::follow) PropUse::Model(tank, held.propsType);
            break;
        default:
            PropUse::Model(tank, held.propsType);
            break;
    }
    EmptySlot(tank);
}

void AIPropSkillUse::useHealthProp(GameEntity& tank) {
    // Any other model stays in the slot for UseProp to decide on.
    if (!tank.hasHaveWhichPropType() || tank.haveWhichPropType().propsType != PropsModleType::Health) return;
    PropUse::Model(tank, PropsModleType::Health);
    EmptySlot(tank);
}

// ---------------------------------------------------------------- skills

void AIPropSkillUse::followSkill(GameEntity& tank, GameEntity& target) {
    if (!tank.hasAIConfigure() || !tank.aIConfigure().useSkill) return;
    switch (SkillOf(tank)) {
        case SkillTypeEnum::SpeedUp:
            Release(tank);
            break;
        case SkillTypeEnum::Charge: {
            const LayerCtrl* layers = LayerCtrl::instance;
            if (layers == nullptr) return;
            // Scenery and tanks are both in the mask, so a wall or another tank in between is hit
            // first and holds the dash back.
            const physics::LayerMask mask = LayerCtrl::MaskOr(layers->TankMask, layers->TankLayer) |
                                            LayerCtrl::MaskOr(layers->SceneMask, layers->SceneLayer);
            const Vector3 from = PositionOf(tank);
            const Vector3 to = PositionOf(target);
            const float length = Vector3::Distance(from, to);
            // Two tanks on the same spot give no direction to cast along; the negated test also
            // turns away a NaN length.
            if (!(length > 0) || mask == 0) return;
            physics::RaycastHit hit;
            // The dash only when the first thing on the line is the target itself.
            if (!physics::Physics::Raycast(from, to - from, hit, length, mask) || hit.collider == nullptr) return;
            core::GameObject* go = hit.collider->gameObject();
            if (go != nullptr && EntityLinkExtension::FindEntity(go) == &target) Release(tank);
            break;
        }
        case SkillTypeEnum::xuliFire:
            // A target without CurrentSpeed is not taken as standing, so no shot is released at
            // it.
            if (target.hasCurrentSpeed() && target.currentSpeed().currentSpeed <= 1) Release(tank);
            break;
        default:
            break;
    }
}

void AIPropSkillUse::shield(GameEntity& tank) {
    if (SkillOf(tank) != SkillTypeEnum::Shield || !tank.hasAIConfigure() || !tank.aIConfigure().useSkill) return;
    const LayerCtrl* layers = LayerCtrl::instance;
    if (layers == nullptr) return;
    const physics::LayerMask mask = LayerCtrl::MaskOr(layers->ShellMask, layers->ShellLayer);
    const AIConfigureComponent& ai = tank.aIConfigure();
    if (mask == 0 || !(ai.area > 0)) return;
    const Vector3 me = PositionOf(tank);
    // The list is a member only to reuse its memory; entries hold plain entity pointers that are
    // good for this call alone.
    shellDic_.clear();
    physics::Physics::OverlapSphereNonAlloc(me, ai.area, colliders_, mask);
    for (physics::Collider* collider : colliders_) {
        core::GameObject* go = collider != nullptr ? collider->gameObject() : nullptr;
        GameEntity* shell = go != nullptr ? EntityLinkExtension::FindEntity(go) : nullptr;
        // The tank's own shells carry its ID.
        if (shell == nullptr || !shell->hasID() || shell->iD().ID == IdOf(tank)) continue;
        const Vector3 at = go->transform()->position();
        // Distance ignores height, while the full position is kept and flattened later for the
        // angle.
        shellDic_.push_back({shell, Vector3::Distance(Flat(at), Flat(me)), at});
    }
    colliders_.clear();
    const Shell* nearest = nullptr;
    // The strict comparison keeps the first of equally near shells. nearest points into shellDic_,
    // so the list must not change until the verdict is done.
    for (const Shell& s : shellDic_)
        if (nearest == nullptr || s.distance < nearest->distance) nearest = &s;
    if (nearest == nullptr) return;
    const GameEntity& shell = *nearest->entity;
    const float speed = shell.hasCurrentSpeed() ? shell.currentSpeed().currentSpeed : 0.0f;
    // Ground the shell covers before the next think: speed 20 at FPS 50 with tick 10 gives 20 / 50
    // * 10 = 4. A shell 5 away is still worth shielding against, one 3 away is not.
    const float untilNextThink = speed / static_cast<float>(FPSCtrl::FPS) * static_cast<float>(ai.tick);
    const core::Quaternion rotation = shell.hasRotation() ? shell.rotation().rotation : core::Quaternion::Identity();
    // Judged on the ground plane: shells fly level at muzzle height, tanks stand at 0.
    const Vector3 heading = Flat(rotation * Vector3::Forward());
    const Vector3 toMe = Flat(me - nearest->at);
    const bool inTime = nearest->distance > untilNextThink;
    // An angle of 0 means the shell flies straight at the tank; exactly kShieldAngle no longer
    // counts.
    if (inTime && Vector3::Angle(heading, toMe) < kShieldAngle) Release(tank);
    shellDic_.clear();
}

// ---------------------------------------------------------------- the zone

void AIPropSkillUse::setBattleAIStatus(GameEntity& tank) {
    if (GlobalPersistanceData::CurrentGameMode != GlobalPersistanceData::GameMode::MidLevel) return;
    const Vector3 me = PositionOf(tank);
    for (GameEntity* zone : battle_->GetEntities<GameEntity>()) {
        if (!zone->hasBattleValue()) continue;
        const BattleValueComponent& v = zone->battleValue();
        AIStatusInBattle status = AIStatusInBattle::outSafeArea;
        // Both circles share one radius. With length 50, point at x = 0 and willPoint at x = 30, a
        // tank at x = -30 is inside now but 60 from the next centre, so inSafeArea; at x = 10 it
        // is inside both, so inNextSafeArea.
        if (Vector3::Distance(me, v.point) < v.length)
            status = Vector3::Distance(me, v.willPoint) >= v.length ? AIStatusInBattle::inSafeArea
                                                                    : AIStatusInBattle::inNextSafeArea;
        tank.ReplaceAIStatusInBattle(status);
    }
}

void AIPropSkillUse::AIInBattle(GameEntity& tank) {
    if (GlobalPersistanceData::CurrentGameMode != GlobalPersistanceData::GameMode::MidLevel) return;
    if (!tank.hasAIConfigure()) return;
    for (GameEntity* zone : battle_->GetEntities<GameEntity>()) {
        if (!zone->hasBattleValue() || !zone->hasBattleComfigure()) continue;
        const AIStatusInBattle status =
            tank.hasAIStatusInBattle() ? tank.aIStatusInBattle().value : AIStatusInBattle::none;
        // A tank already inside the coming circle keeps its action; one with no status yet is
        // treated as having to run.
        if (status == AIStatusInBattle::inNextSafeArea) continue;
        // The run starts once holdOnTime has dropped below the tank's own X, so tanks with a
        // larger X leave earlier.
        if (!(zone->battleComfigure().holdOnTime < tank.aIConfigure().X)) continue;
        tank.ReplaceAIActionType(AIActionType::gotoRandomPosition);
        if (tank.hasAITarget())
            if (core::Transform* target = tank.aITarget().targetT.Get())
                target->SetPosition(getNextBattlePosition(tank, zone->battleValue().willPoint));
    }
}

Vector3 AIPropSkillUse::getNextBattlePosition(const GameEntity& tank, Vector3 p) {
    core::Random& random = core::SimulationRandom();
    const core::Vector2 u = random.InsideUnitCircle();
    const float y = tank.hasAIConfigure() ? tank.aIConfigure().Y : 0.0f;
    // Scales the unit-circle point, so the offset never exceeds Y. With Y 10, r 5 and u (0.6,
    // -0.8) the goal lies 3 along x and -4 along z from p; with Y at 0 or below it is p itself.
    const float r = y > 0 ? random.Range(0.0f, y) : 0.0f;
    return {p.x + u.x * r, p.y, p.z + u.y * r};
}
