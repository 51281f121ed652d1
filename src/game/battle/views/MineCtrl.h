// A laid mine's view: another tank driving over it, or its fuse, sets it off.
#pragma once

#include <memory>
#include <string>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Template.h"
#include "platform/physics/ContactListener.h"

// The blast hurts every other tank within MineValue.r (no fall-off, no line of sight; the
// owner and invincible tanks are spared, a shield scales it) and credits the owner. A mine goes
// off once: Bomb itself refuses a mine already flagged, whoever calls it.
class MineCtrl : public core::Behaviour, public physics::ContactListener {
public:
    static constexpr float kEffectHeight = 0.15f;

    std::string ps = "Tank_Eeplosion";         ///< template of the blast effect; it retires itself
    ecs::EntityHandle<GameEntity> tankEntity;  ///< the tank handled last

    void OnTriggerEnter(physics::Collider& other) override;

    void Bomb();
    void PlayEffect();
    void RaycastHurt();

private:
    [[nodiscard]] GameEntity* Self() const;
};

void RegisterMineCtrlType();
