// The damage queue: damage events queued on their victims, thorns, and the queue applied.
#include "game/battle/systems/UpdateHealthSystem.h"

#include <string>

#include "game/ecs/PendingHealth.h"

namespace {

// An entity without CurrentHealth doesn't count as dead, so callers that need the component must
// ask for it separately. Exactly 0 is dead.
bool Dead(const GameEntity& entity) {
    return entity.hasCurrentHealth() && entity.currentHealth().currentHealth <= 0;
}

}  // namespace

UpdateHealthSystem::UpdateHealthSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::HitCollider()),
      tanks_(contexts.game().GetGroup(GameMatcher::Tank())) {}

bool UpdateHealthSystem::Filter(GameEntity* entity) {
    return entity->hasHitCollider();
}

void UpdateHealthSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* event : entities) {
        // Comes before the checks because each of them leaves with continue; an event skipped
        // there would otherwise stay in the world.
        event->isDestroy(true);
        const HitColliderComponent& damage = event->hitCollider();
        GameEntity* victim = damage.otherentity.Get();
        const GameEntity* attacker = damage.myentity.Get();
        // A victim or attacker gone since the event was made takes and gives nothing.
        if (victim == nullptr || attacker == nullptr || Dead(*victim)) continue;
        if (!victim->hasCurrentHealth() || !attacker->hasHurtValue()) continue;
        const int attackerId = attacker->hasID() ? attacker->iD().ID : 0;
        if (victim->hasID() && attacker->hasID() && victim->iD().ID == attackerId) continue;
        if (victim->isInvincible()) continue;

        // A damage of 40 with a DamDown of 0.75 gives 30: -30 goes on the queue and +30 to the
        // attacker's output. CurrentHealth doesn't change here, so several events in one run can
        // all count against the same victim, even when the first would be enough to kill it.
        const float amount = damage.hurtValue * (victim->hasDamDown() ? victim->damDown().value : 1.0f);
        QueueUpdateHealth(*victim, -amount, UpdateHealthType::attackByOther, attackerId);
        // The attacker may be an entity other than the tank, so the tank to credit is looked up by
        // ID and the first match takes it. The credit is the queued amount, before thorns or the
        // victim's remaining health can reduce what is lost.
        for (GameEntity* tank : tanks_.GetEntities<GameEntity>()) {
            if (!tank->hasID() || tank->iD().ID != attackerId) continue;
            tank->ReplaceOutputCount((tank->hasOutputCount() ? tank->outputCount().value : 0.0f) + amount);
            break;
        }
        victim->ReplaceHurtByWho(attacker->hasName() ? attacker->name().name : std::string(), attackerId);
    }
}

BramblesPropSkillSystem::BramblesPropSkillSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::UpdateHealth()})),
      tanks_(contexts.game().GetGroup(GameMatcher::Tank())) {}

bool BramblesPropSkillSystem::Filter(GameEntity* entity) {
    if (!entity->hasBramblesPropSkill() || !entity->bramblesPropSkill().isOn || !entity->hasUpdateHealth())
        return false;
    const UpdateHealthList& list = entity->updateHealth().updateHealthList;
    return list && !list->empty();
}

void BramblesPropSkillSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        const BramblesPropSkillComponent thorns = tank->bramblesPropSkill();
        // This handle refers to the tank's own list, so the writes below change the queue that
        // UpdateCurrentHealthSystem applies later.
        const UpdateHealthList list = tank->updateHealth().updateHealthList;
        // By index: a reflection queued on this very list would move its storage.
        for (std::size_t i = 0; i < list->size(); ++i) {
            // Heals, refills and already reflected items pass through untouched. As thorns damage
            // has its own type, two tanks with thorns can't bounce one hit back and forth.
            if ((*list)[i].updateType != UpdateHealthType::attackByOther) continue;
            // Read before the item is overwritten, because both shares come from the original hit.
            // With d = -40, Z = 0.5 and X = 0.25 the owner takes -20 and the attacker -10; d is
            // already negative, so neither product needs a sign change.
            const float d = (*list)[i].health;
            const int attackerId = (*list)[i].attackID;
            (*list)[i].health = d * thorns.Z;
            (*list)[i].updateType = UpdateHealthType::attackByOtherEnd;
            for (GameEntity* attacker : tanks_.GetEntities<GameEntity>())
                if (attacker->hasID() && attacker->iD().ID == attackerId)
                    QueueUpdateHealth(*attacker, d * thorns.X, UpdateHealthType::attackByBrambles, 0);
        }
    }
}

UpdateCurrentHealthSystem::UpdateCurrentHealthSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::UpdateHealth()})) {}

// A tank that lacks CurrentHealth or Health is passed over with its queue intact, so the items
// wait until it has both.
bool UpdateCurrentHealthSystem::Filter(GameEntity* entity) {
    if (!entity->hasUpdateHealth() || !entity->hasCurrentHealth() || !entity->hasHealth()) return false;
    const UpdateHealthList& list = entity->updateHealth().updateHealthList;
    return list && !list->empty();
}

void UpdateCurrentHealthSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        const UpdateHealthList list = tank->updateHealth().updateHealthList;
        // Each item is its own replace, so health bars and the death check see every step.
        for (std::size_t i = 0; i < list->size(); ++i) {
            const UpdateHealthObject item = (*list)[i];
            // Capping at every item makes the order count: at 90 of 100, +20 then -30 ends at 70,
            // while -30 then +20 ends at 80.
            const float next = tank->currentHealth().currentHealth + item.health;
            const float cap = tank->health().Health;
            tank->ReplaceCurrentHealth(next <= cap ? next : cap);
            if (item.updateType == UpdateHealthType::upLeveltoFull) tank->ReplaceCurrentHealthToFull(true);
        }
        // Without this the same items would be applied again at the next UpdateHealth change.
        list->clear();
    }
}
