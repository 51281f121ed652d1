// A prop model's view: the touching tank takes the model to hold and the model flies in.
#pragma once

#include "game/ecs/ComponentTypes.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"

// Only tanks take models (magnets do not pull them); the new model replaces whatever the tank
// held. The model stays visible while it flies.
class PropModleBaseCtrl : public core::Behaviour, public physics::ContactListener {
public:
    core::Ref<physics::Collider> mCollider;  ///< the model's trigger
    ecs::Group* tankGroup = nullptr;         ///< Tank entities, while enabled
    core::Vector3 targetPos;
    core::Vector3 screenPosition;
    PropsModleType propsModleType = PropsModleType::none;  ///< which prop this model is

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(physics::Collider& other) override;

    void moveTank(GameEntity* tank);

private:
    bool touched_ = false;  ///< taken this life
};

void RegisterPropModleBaseCtrlType();
