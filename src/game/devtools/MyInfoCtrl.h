// Debug overlay of the player's tank: level, health, speed, shell kind, damage and range in
// six lines, and the frame rate.
#pragma once

#include <array>
#include <string>

#include "game/ecs/generated/GameEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ecs/GroupListeners.h"

namespace ui {
class Text;
}

class MyInfoCtrl : public core::Behaviour {
public:
    core::Ref<ui::Text> Level_;
    core::Ref<ui::Text> health;
    core::Ref<ui::Text> speed;
    core::Ref<ui::Text> shellType;
    core::Ref<ui::Text> Attack;
    core::Ref<ui::Text> Range;
    core::Ref<ui::Text> fps;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The six lines for a tank that carries every component the overlay listens to.
    [[nodiscard]] static std::array<std::string, 6> Lines(const GameEntity& tank);
    // 1 / frame time; nothing while time stands still (a frame time of 0).
    [[nodiscard]] static std::string FpsText(float frameTime);
    [[nodiscard]] static const char* ShellName(const GameEntity& tank);

private:
    void UpdateInfo(GameEntity* entity);
    ecs::GroupListeners listeners_;
};
