// The battle's overhead overlay: one health bar per unit ID and one name label per tank ID,
// kept over their units on the screen.
#pragma once

#include <map>
#include <string>

#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ecs/GroupListeners.h"

namespace render {
class Camera;
}
namespace ui {
class CanvasGroup;
class RectTransform;
}  // namespace ui

// On the overlay canvas of a battle scene. Views are made on a unit's first appearance and
// reused for any later unit with the same ID (respawns, restarts); dead units' views are hidden.
// Every late frame each view is placed over its unit as the main camera sees it.
class TankUICtrl : public core::Behaviour {
public:
    static constexpr float kBarLift = 60;  ///< overlay units above the unit's point
    static constexpr float kNameLift = 90;
    static constexpr float kBarScale = 40;
    static constexpr float kNameScale = 0.45f;
    static constexpr float kBaseBarTurn = 70;  ///< degrees about the screen's normal, tank base bars
    static constexpr float kReferenceHeight = 720;

    std::string TankUIPrefab;                 ///< template of one health bar (carries a HealthCtrl)
    std::string TankNamePrefab;               ///< template of one name label (carries a TankNameCtrl)
    core::Ref<ui::RectTransform> HealthRect;  ///< parent of every bar
    core::Ref<ui::RectTransform> NameRect;    ///< parent of every label
    core::Ref<ui::CanvasGroup> canvasGroup;   ///< the whole overlay
    bool isTiming = false;                    ///< the start countdown is running
    float adjustFloat = 1;                    ///< screen pixels per overlay unit

    // Unit ID to its bar and label; cleared (not the views) when the overlay goes.
    static inline std::map<int, core::Ref<ui::RectTransform>> HealthDic;
    static inline std::map<int, core::Ref<ui::RectTransform>> NameDic;

    void OnCreate() override;
    void OnLateUpdate() override;
    void OnDestroy() override;

    void AddUI(GameEntity* entity);
    void SetMyHealthPanel(GameEntity* entity);
    void setHealthUIState(bool istrue);
    void TimingEvent(TimingState state);

    // Places every shown view over its unit now.
    void PlaceAll();

private:
    void Place(GameEntity& entity);
    core::Routine HideAllAfter(float seconds);

    ecs::GroupListeners listeners_;
    std::map<int, ecs::EntityHandle<GameEntity>> units_;  ///< the latest unit seen for each ID
    core::RoutineHandle hiding_;
    bool listening_ = false;
};

void RegisterTankUICtrlType();
