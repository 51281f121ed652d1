// Hit entities: the blast a shell leaves at the end of its range or where it touched something.
#include "game/battle/systems/CreatHitEntitySystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace {

// Holds the one scripted roll that SetDraw writes and Draw reads; as a function-local static it is
// built on first use.
std::function<float()>& ScriptedDraw() {
    static std::function<float()> draw;
    return draw;
}

// GetHurtValue compares the result with a chance divided by 100, so a scripted draw has to use the
// same 0 to 1 scale.
float Draw() {
    if (ScriptedDraw()) return ScriptedDraw()();
    return core::SimulationRandom().Value();
}

// Copies only the components the shell has. Damage and the Hit flag are left to the callers,
// because a range end and a contact work out damage differently.
GameEntity* NewHit(GameEntity* shell, core::Vector3 at) {
    GameEntity* hit = Contexts::sharedInstance().game().CreateEntity();
    if (shell->hasID()) hit->AddID(shell->iD().ID);
    if (shell->hasName()) hit->AddName(shell->name().name);
    hit->AddPosition(at);
    if (shell->hasAttackRange()) hit->AddAttackRange(shell->attackRange().attackRange);
    if (shell->hasShellType()) hit->AddShellType(shell->shellType().shelltype);
    if (shell->hasDaoDan_AttackRangeComponet())
        hit->AddDaoDan_AttackRangeComponet(shell->daoDan_AttackRangeComponet().value);
    return hit;
}

// Also requires DaoDanAttack, so callers can read that value without checking again.
bool IsMissile(const GameEntity* shell) {
    return shell->hasShellType() && shell->shellType().shelltype == ShellTypeEnum::DaoDan && shell->hasDaoDanAttack();
}

}  // namespace

CreatHitEntitySystem::CreatHitEntitySystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Shell(), GameMatcher::ID(), GameMatcher::CreatHit()})),
      game_(contexts.game()) {}

void CreatHitEntitySystem::SetDraw(std::function<float()> draw) {
    ScriptedDraw() = std::move(draw);
}

bool CreatHitEntitySystem::Filter(GameEntity* entity) {
    return entity->isShell() && entity->hasCreatHit();
}

void CreatHitEntitySystem::Execute(const std::vector<GameEntity*>& entities) {
    const LayerCtrl* layers = LayerCtrl::instance;
    if (layers == nullptr) return;
    for (GameEntity* shell : entities) {
        if (!shell->hasCreatHit() || shell->isDestroy()) continue;
        core::GameObject* other = shell->creatHit().other.Get();
        if (other == nullptr) continue;
        const bool elastic = shell->hasElastic() && shell->elastic().elastic;
        const bool through = shell->hasThrough() && shell->through().through;
        const int layer = other->layer();
        bool hit = false;
        if (layer == layers->TankLayer || layer == layers->WoodLayer) {
            hit = true;
            // A rebounding shell skips this ownership test, so it can hit the tank that fired it.
            // For other shells an equal ID means the firing tank.
            if (!elastic && EntityLinkExtension::HasEntity(other)) {
                GameEntity* owner = EntityLinkExtension::GetEntity(other);
                if (owner && owner->hasID() && owner->iD().ID == shell->iD().ID) hit = false;
            }
        } else if (layer == layers->SceneLayer) {
            hit = !elastic && !through;
        }
        if (!hit) continue;
        CreatHit(shell);
        // Besides queueing the shell for cleanup, the flag makes the check at the top of the loop
        // pass over it from now on.
        shell->isDestroy(true);
    }
}

// Keeps the shell's x and z but not its height: a shell at (3, 1.2, 5) gives a hit at (3, 0.1, 5).
GameEntity* CreatHitEntitySystem::CreatRangeHit(GameEntity* shell) {
    core::Vector3 at = shell->hasPosition() ? shell->position().position : core::Vector3{};
    at.y = kGroundY;
    GameEntity* hit = NewHit(shell, at);
    hit->AddHurtValue(shell->hasHurtValue() ? shell->hurtValue().hurtValue : 0.0f);
    if (IsMissile(shell)) hit->AddDaoDanAttack(shell->daoDanAttack().value);
    hit->isHit(true);
    return hit;
}

GameEntity* CreatHitEntitySystem::CreatHit(GameEntity* shell) {
    GameEntity* hit = NewHit(shell, shell->hasPosition() ? shell->position().position : core::Vector3{});
    // GetHurtValue writes here only on a critical hit, so -1 means none and the Crit component
    // stays absent; a critical hit of 0 damage still counts.
    int crit = -1;
    hit->AddHurtValue(GetHurtValue(shell, shell->hasHurtValue() ? shell->hurtValue().hurtValue : 0.0f, &crit));
    if (crit >= 0) hit->AddCrit(static_cast<float>(crit));
    if (IsMissile(shell)) {
        int missileCrit = -1;
        // The missile's second damage value gets its own roll, so a missile takes two draws from
        // the stream and other shells one.
        hit->AddDaoDanAttack(GetHurtValue(shell, shell->daoDanAttack().value, &missileCrit));
        if (missileCrit >= 0) hit->AddDaoDanCrit(static_cast<float>(missileCrit));
    }
    hit->isHit(true);
    return hit;
}

float CreatHitEntitySystem::GetHurtValue(const GameEntity* shell, float hurt, int* crit) {
    const float full = shell->hasShellMaxDist() ? shell->shellMaxDist().dist : 0.0f;
    float flown = 0;
    if (shell->isTankLock() && shell->hasTankLockArea())
        flown = shell->tankLockArea().value;
    else if (shell->hasShootRange())
        flown = full - shell->shootRange().shootRange;
    const float coefficient =
        shell->hasAttenuationCoefficient() ? shell->attenuationCoefficient().attenuationCoefficient : 1.0f;
    // A contact beyond the coefficient's share of the range does no damage rather than heal.
    const float factor = full > 0 ? std::max(0.0f, coefficient - flown / full) : std::max(0.0f, coefficient);
    float damage = hurt * factor;
    const float chance = shell->hasCrit() ? shell->crit().crit : 0.0f;
    // The roll is taken even at a chance of 0, so the number of draws does not depend on the
    // tank's critical chance.
    if (Draw() < chance / 100.0f) {
        damage *= kCritFactor;
        if (crit) *crit = static_cast<int>(damage);
    }
    return damage;
}
