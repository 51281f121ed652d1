// One unit's health bar on the battle overlay: ticks every 200 health, the fill and its sprite,
// the tower-defence bar and the hiding while the unit is not rendered.
#pragma once

#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ecs/GroupListeners.h"

namespace core {
class GameObject;
}
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
class Slider;
}  // namespace ui

// Made by the overlay (TankUICtrl) for the first unit with its ID, which writes `id` right
// after making it; the first frame finds the unit and lays the ticks. The bar follows that ID's
// health and render events by itself, so a unit rebuilt with the same ID keeps its bar.
class HealthCtrl : public core::Behaviour {
public:
    static constexpr float kHealthPerTick = 200;
    static constexpr float kFullWidthHealth = 4000;  ///< above this the ticks get thinner

    core::Ref<ui::RectTransform> HealthBg;   ///< the arena bar's back; ticks are laid across its width
    core::Ref<core::GameObject> HealthGeZi;  ///< the tick template, also the first tick
    std::string MyHp;                        ///< arena fill of the player's unit
    std::string EnemyHp;                     ///< arena fill of the others
    std::string idleTDMyHp;                  ///< tower-defence fill of towers and the base
    std::string idleTDEnemyHp;               ///< tower-defence fill of zombies
    core::Ref<ui::Image> Fill;
    core::Ref<ui::Slider> slider;
    core::Ref<ui::CanvasGroup> cg;

    int id = 0;  ///< the unit's ID, written by the overlay

    void SetID(int unitId) { id = unitId; }

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // The ticks shown now, in order along the bar.
    [[nodiscard]] std::vector<core::GameObject*> ShownTicks() const;
    [[nodiscard]] GameEntity* unit() const { return unit_.Get(); }

private:
    [[nodiscard]] bool Mine(const GameEntity* e) const { return e->hasID() && e->iD().ID == id; }
    void FindUnit();
    void LayTicks(const GameEntity& unit);
    void OnHealthChanged(GameEntity* e);
    void UpdateFill(const GameEntity& unit);
    void ApplyTDLook(const GameEntity& unit);
    void RenderChanged(GameEntity* e);

    ecs::GroupListeners listeners_;
    ecs::EntityHandle<GameEntity> unit_;
    std::vector<core::Ref<core::GameObject>> ticks_;  ///< placed so far; the first is HealthGeZi
    core::Ref<core::GameObject> background_;          ///< "Background", the arena bar
    core::Ref<core::GameObject> tdGround_;            ///< "IdleTDGround", the tower-defence bar
    core::Ref<ui::Image> tdFill_;                     ///< "IdleTDGround/idleTDFill"
    float tdBaseScale_ = 1;                           ///< the tower-defence bar's x scale as made
    float count_ = 0;                                 ///< Health / 200 when last laid
};

void RegisterHealthCtrlType();
