// A wooden target dummy: an entity with health for the battle systems to hit, and a
// health slider over it that faces the camera.
#pragma once

#include "game/ecs/generated/GameEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ecs/GroupListeners.h"

namespace ui {
class Slider;
}

class TestwoodCtrl : public core::Behaviour {
public:
    int id = 1000;
    core::Ref<ui::Slider> healthSlider;

    void OnStart() override;
    void OnDestroy() override;

    [[nodiscard]] GameEntity* entity() const { return entity_.Get(); }
    // Current / maximum health; empty for a maximum of 0 or less.
    [[nodiscard]] static float Fill(float current, float maximum);

    static constexpr float kHealth = 1000;

private:
    void OnHealth(GameEntity* e);
    ecs::EntityHandle<GameEntity> entity_;
    ecs::GroupListeners listeners_;
};
