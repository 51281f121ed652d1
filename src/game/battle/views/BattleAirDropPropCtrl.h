// An air-drop crate's view: the closed crate or its bonus, and the bonus given to a tank that drives in.
#pragma once

#include "game/ecs/ComponentTypes.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"

// Pickable once linked to its crate entity. Every tank's contact applies the bonus to that tank
// (two tanks entering in one step both get theirs); the crate entity is then flagged Destroy and
// the cleanup removes it with this view.
class BattleAirDropPropCtrl : public core::Behaviour, public physics::ContactListener {
public:
    // Scene values.
    BattlePropType battlePropType = BattlePropType::none;  ///< the bonus of this asset
    core::Ref<physics::Collider> mCollider;                ///< the pick-up trigger
    core::Ref<core::GameObject> mRenderer;                 ///< the bonus model
    core::Ref<core::GameObject> mAirDropRenderer;          ///< the closed crate

    ecs::EntityHandle<GameEntity> myEntity;    ///< the crate, once linked
    ecs::EntityHandle<GameEntity> tankEntity;  ///< the tank of the last pick-up
    ecs::Group* cameraGroup = nullptr;         ///< Camera

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(physics::Collider& other) override;

    void updateComponent(GameEntity* entity, int index, ecs::IComponent* previous, ecs::IComponent* component);
    // Gives `tank` the bonus of `kind` carried by `crate` (null: the values read as missing).
    static void ApplyBonus(BattlePropType kind, GameEntity& tank, const GameEntity* crate, ecs::Group* cameras);

private:
    core::Routine waitAddListenerRotine();
    void ShowBonus(bool bonus);

    ecs::HandlerId listener_ = 0;
    core::RoutineHandle linking_;
};

void RegisterBattleAirDropPropCtrlType();
