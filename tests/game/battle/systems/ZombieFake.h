// A stand-in for the tower-defence zombie on the entity side only: the components the damage
// queue reads of a zombie, and the damage event its attack makes.
#pragma once

#include "game/ecs/GameEcs.h"

namespace battle_test {

// A zombie entity as the tower-defence spawn makes it: Zombie, ID, Name "Zombie", HurtValue,
// Attack, Position and its health.
inline GameEntity* MakeZombieEntity(GameContext& game, int id, float attack, float health = 100) {
    GameEntity* zombie = game.CreateEntity();
    zombie->isZombie(true);
    zombie->AddID(id);
    zombie->AddName("Zombie");
    zombie->AddHurtValue(attack);
    zombie->AddAttack(attack);
    zombie->AddPosition({0, 0, 0});
    zombie->AddHealth(health);
    zombie->AddCurrentHealth(health);
    return zombie;
}

// The zombie's attack on its AttackTarget, as its view hands it over: a damage event of kind
// Directivity from the zombie to the target, worth the zombie's Attack. Null without a target.
inline GameEntity* ZombieDamagePackage(GameContext& game, GameEntity& zombie) {
    if (!zombie.hasAttackTarget() || !zombie.attackTarget().targetEntity) return nullptr;
    GameEntity* event = game.CreateEntity();
    event->AddDamageType(DamageType::Directivity);
    event->AddHitCollider(&zombie, zombie.attackTarget().targetEntity, zombie.attack().attack);
    return event;
}

}  // namespace battle_test
