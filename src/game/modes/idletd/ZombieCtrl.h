// ZombieCtrl, the behaviour on a zombie's view: its id, its attack's hits and its end, and the
// shells that touch it.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/physics/ContactListener.h"

class ZombieCtrl : public core::Behaviour, public physics::ContactListener {
public:
    int id = 0;                            ///< the entity's ID
    ecs::EntityHandle<GameEntity> entity;  ///< the entity linked to this view

    // Takes the id and the entity now linked to this view.
    void SetZombieGUID(int zombieId);
    // The attack animation's hit frame: one damage event on the target. Nothing without a
    // target, or when the target is gone, flagged for destruction, dead, or a tower moved off the
    // zombie's lane.
    void CreateDamagePackage();
    // The end of the death animation: the entity goes, and the cleanup returns this view.
    void OnDead();
    // A shell that touches a living zombie detonates at once.
    void OnCollisionEnter(const physics::Collision& collision) override;
    void OnTriggerEnter(physics::Collider& other) override;

private:
    void Touched(core::GameObject* other);
};

void RegisterZombieCtrlType();
