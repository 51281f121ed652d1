// Places 63, 86 and 87: UpdateHealthSystem turns damage events into queued damage,
// BramblesPropSkillSystem applies thorns to the queue, UpdateCurrentHealthSystem applies it.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// One damage event (an entity holding only HitCollider, from a blast or an attacking zombie):
// against a living victim that carries CurrentHealth, from an attacker with HurtValue and
// another ID, and unless the victim is Invincible, it queues -(damage x DamDown) as
// attackByOther, credits the attacking tank's OutputCount and names the attacker in the
// victim's HurtByWho. Every event is flagged Destroy, counted or not. The attacker is read
// generically (HurtValue, ID, Name), so a zombie's event counts like a blast's.
class UpdateHealthSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit UpdateHealthSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    ecs::Group& tanks_;
};

// Thorns: while a tank's BramblesPropSkill is on, each attackByOther item d of its queue becomes
// d x Z (attackByOtherEnd, so it is never reflected again) and queues d x X on every tank with
// the item's attacker ID as attackByBrambles, which ignores that tank's DamDown and Invincible.
class BramblesPropSkillSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit BramblesPropSkillSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    ecs::Group& tanks_;
};

// Applies a tank's queue in order, one CurrentHealth replace an item: healing stops at Health,
// damage has no floor; a refill item sets CurrentHealthToFull. The list is then emptied in place.
class UpdateCurrentHealthSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit UpdateCurrentHealthSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
