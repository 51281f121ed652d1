// The held-prop button of the timed battlefield and the wilderness brawl: using what the player's
// tank carries, by a tap or by the E key.
#pragma once

#include <string>

#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "game/frame/UIBase.h"
#include "platform/core/Object.h"
#include "platform/ecs/GroupListeners.h"
#include "platform/input/Input.h"
#include "platform/ui/Event.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
}  // namespace ui

// Shown whenever the player's tank picks something up (its HaveWhichPropType is updated), hidden
// after a use, on a revive and on a restart. A use switches the carried prop's effect component on
// for the player's tank with fresh values from the configuration; the battle systems carry it out.
// Outside the two modes with props the object is switched off on its first frame.
class PropBtnCtrl : public UIBase {
public:
    // Uses the carried prop while the button shows, as a tap on it does.
    static constexpr input::KeyCode kUseKey = input::KeyCode::E;

    core::Ref<ui::Button> propBtn;           ///< optional: the key works without it
    core::Ref<ui::CanvasGroup> canvasGroup;  ///< optional: shows or hides the button
    core::Ref<ui::Image> propIconImg;        ///< the carried item's icon
    std::string healthSprite, grassSprite, mineSprite, bramblesSprite, moreAttackSprite, petrifactionSprite;
    float PosX = -497, PosY = 247;  ///< replaced on the first frame by the layout values

    ecs::Group* tanks = nullptr;             ///< Tank + HaveWhichPropType
    ecs::EntityHandle<GameEntity> myEntity;  ///< the player's tank, cached on first use
    bool istrue = false;                     ///< the cache must be taken again (a restart)

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void updatePropBtnIcon(GameEntity* tank);
    void updateNoHealth(GameEntity* tank);
    void clickPropBtn();
    void resetHide(GameOverOperationType type);
    void show(bool type, PropsModleType kind, BattlePropType propType);
    void hide();

    [[nodiscard]] bool shown() const { return shown_; }
    // The icon of a carried item; null for an empty kind.
    [[nodiscard]] const std::string* IconFor(bool type, PropsModleType kind, BattlePropType propType) const;

private:
    GameEntity* MyTank();
    void Layout();
    // Applies a prop model; true when the carried item is used up.
    bool UseModle(GameEntity* tank, PropsModleType kind);
    void UseBattleProp(GameEntity* tank, BattlePropType kind);

    ecs::GroupListeners listeners_;  ///< the tanks' updates and the revives (Tank + NoHealth)
    ui::ListenerId clickListener_ = 0;
    bool listening_ = false;  ///< to the game-over event
    bool shown_ = false;
};

void RegisterPropBtnCtrlType();
