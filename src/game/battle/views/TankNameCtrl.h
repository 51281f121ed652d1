// The label over a tank on the battle overlay: its name with an outline, its country's flag
// and "Lv." with its level, hidden with the tank in a bush.
#pragma once

#include <string>
#include <string_view>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ecs/GroupListeners.h"

namespace ui {
class CanvasGroup;
class Image;
class Outline;
class Text;
}  // namespace ui

// Made by the overlay (TankUICtrl), which writes `tank` and `id` before the label starts. Name,
// flag and outline are set once at start; the level and the visibility follow the tank's events.
class TankNameCtrl : public core::Behaviour {
public:
    // The country whose flag stands in for one we do not ship.
    static constexpr std::string_view kFallbackCountry = "美国";
    static constexpr std::string_view kNoFlag = "none";  ///< the player's tank

    int id = 0;
    ecs::EntityHandle<GameEntity> tank;

    core::Ref<ui::Text> nameText;
    core::Ref<ui::Outline> NameOutline;
    core::Color MyNameColor = core::Color::White();
    core::Color OtherNameColor = core::Color::White();
    core::Ref<ui::Text> LvText;
    core::Ref<ui::Image> flagImg;
    core::Ref<ui::CanvasGroup> cg;

    void OnStart() override;
    void OnDestroy() override;

    void SetFlag(const std::string& flagName);
    void Render(bool isRender);

    // The sprite path of a shipped flag by its country's name; empty for a country we have no
    // flag for. Table text only selects among these paths, it never makes one.
    [[nodiscard]] static std::string_view ShippedFlag(std::string_view country);

private:
    [[nodiscard]] bool Mine(const GameEntity* e) const { return e->hasID() && e->iD().ID == id; }
    void RenderName(GameEntity* e);
    void LevelAdd(GameEntity* e);
    void LevelUpdate(GameEntity* e);

    ecs::GroupListeners listeners_;
};

void RegisterTankNameCtrlType();
