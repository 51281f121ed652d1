// FireButtonCtrl: the on-screen fire button, its corner by handedness, the press and release that
// reach the player's tank as FirePutDown, and the reload shown as a fill.
#pragma once

#include "game/ecs/GameEcs.h"
#include "game/frame/UIBase.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ecs/GroupListeners.h"
#include "platform/ui/Event.h"

namespace ui {
class Button;
class EventTrigger;
class Image;
class RectTransform;
}  // namespace ui

// Where a corner control sits: both anchors at `anchor`, the pivot at `position` from them.
struct HudPlacement {
    core::Vector2 anchor;
    core::Vector2 position;
    bool operator==(const HudPlacement&) const = default;
};

class FireButtonCtrl : public UIBase {
public:
    static constexpr float kWideInset = 200;  ///< how far the left-edge control moves in on a wide screen

    core::Ref<ui::Image> cdImg;              ///< reload overlay: 1 right after a shot, 0 when ready
    core::Ref<ui::Button> fireBtn;           ///< the button on this object
    core::Ref<ui::RectTransform> rectTrans;  ///< this button's rectangle; its own when not set
    float PosX = -211;
    float PosY = 247;

    ecs::Group* gameEntities = nullptr;  ///< Tank + AttackSpeed
    ecs::Group* skillPutDown = nullptr;  ///< Tank + SkillPutDown
    GameContext* gamectx = nullptr;
    InputContext* inputctx = nullptr;

    void OnStart() override;
    void OnDisable() override;
    void OnDestroy() override;

    void OnButtonDown();
    void OnButtonUp();
    void CDViewUpdate(InputEntity* fireInput);
    void SkillPutDownReset(GameEntity* tank);

    // Width / height rounded to two decimals above 16:9 rounded the same way (1.78).
    [[nodiscard]] static bool IsWideScreen(int width, int height);
    [[nodiscard]] static bool IsWideScreen();
    // Right-handed: the bottom-right corner at (x, y); left-handed: the bottom-left at (-x, y),
    // moved in by the inset on a wide screen.
    [[nodiscard]] static HudPlacement Placement(bool leftHanded, bool wide, float x, float y);
    // The reload's share still to run, 0 when it cannot be worked out (no or a zero attack speed).
    [[nodiscard]] static float ReloadFill(int tick, float attackSpeed);

private:
    void Layout();
    void SetPutDown(FirePutDownEnum state);
    core::Routine BackToNone(ecs::EntityHandle<GameEntity> tank);

    ecs::GroupListeners inputListeners_;
    ecs::GroupListeners gameListeners_;
    ui::ListenerId downListener_ = 0;
    ui::ListenerId upListener_ = 0;
    bool started_ = false;
};

void RegisterFireButtonCtrlType();
