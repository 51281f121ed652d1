// The battle's overhead overlay: one health bar per unit ID and one name label per tank ID,
// kept over their units on the screen, the player's magazine panel, the invincibility
// countdown on other tanks' labels, and the camera's fit for screens that are not 16:9.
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
class Text;
}  // namespace ui

// On the overlay canvas of a battle scene. Views are made on a unit's first appearance and
// reused for any later unit with the same ID (respawns, restarts); dead units' views are hidden.
// Every late frame each view is placed over its unit as the camera sees it.
class TankUICtrl : public core::Behaviour {
public:
    static constexpr float kBarLift = 60;  ///< overlay units above the unit's point
    static constexpr float kNameLift = 90;
    static constexpr float kBagLift = 40;
    static constexpr float kBarScale = 40;
    static constexpr float kNameScale = 0.45f;
    static constexpr float kBagScale = 0.5f;
    static constexpr float kBaseBarTurn = 70;  ///< degrees about the screen's normal, tank base bars
    static constexpr float kReferenceWidth = 1280;
    static constexpr float kReferenceHeight = 720;
    static constexpr float kHideDelay = 0.1f;    ///< a restart hides the views this much later
    static constexpr float kReplaceTime = 0.8f;  ///< re-placing after the player's tank spawns
    static constexpr const char* kTimeText = "timeTxt";

    std::string TankUIPrefab;                 ///< template of one health bar (carries a HealthCtrl)
    std::string TankNamePrefab;               ///< template of one name label (carries a TankNameCtrl)
    core::Ref<ui::RectTransform> BagPanel;    ///< the player's magazine panel
    core::Ref<ui::RectTransform> HealthRect;  ///< parent of every bar
    core::Ref<ui::RectTransform> NameRect;    ///< parent of every label
    bool isTiming = false;                    ///< the start countdown is running
    ecs::EntityHandle<GameEntity> mytank;     ///< the player's tank once seen
    core::Ref<ui::CanvasGroup> canvasGroup;   ///< the whole overlay
    core::Ref<render::Camera> camera;         ///< projects the units (the main camera)
    float adjustFloat = 1;                    ///< screen pixels per overlay unit

    // Unit ID to its bar and label; cleared (not the views) when the overlay goes.
    static inline std::map<int, core::Ref<ui::RectTransform>> HealthDic;
    static inline std::map<int, core::Ref<ui::RectTransform>> NameDic;

    // What a vertical field of view made for 1280x720 is multiplied by on a W x H screen, so
    // the arena shows as much around the tank: 1 at 16:9, the extra height (taller screens) or
    // width (wider ones) at the reference scale otherwise.
    [[nodiscard]] static float FovFactor(int width, int height);

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnLateUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void AddUI(GameEntity* entity);
    void UpdateUIPos(GameEntity* entity);
    void SetMyHealthPanel(GameEntity* entity);
    void OnTankDestryOnGuidance(GameEntity* entity);
    void setHealthUIState(bool istrue);
    void rebuildTank(bool rebuilt);
    void TimingEvent(TimingState state);
    void UpdateHpPos(bool isMain);

    // Places every shown view over its unit now.
    void PlaceAll();

private:
    [[nodiscard]] render::Camera* ViewCamera() const;
    [[nodiscard]] bool IsMine(const GameEntity& entity) const;
    void FitCamera();
    void Place(GameEntity& entity);
    void PlaceBag();
    void StartInvincibleCountdown(GameEntity& entity, ui::RectTransform& label);
    core::Routine HideAllAfter(float seconds);
    core::Routine ReplaceFor(float seconds);
    core::Routine Countdown(int id, core::Ref<ui::Text> text, float step);

    ecs::GroupListeners listeners_;
    std::map<int, ecs::EntityHandle<GameEntity>> units_;  ///< the latest unit seen for each ID
    std::map<int, core::RoutineHandle> countdowns_;       ///< running invincibility countdowns by ID
    core::RoutineHandle hiding_;
    core::RoutineHandle replacing_;
    bool listening_ = false;
    bool fitted_ = false;
};

void RegisterTankUICtrlType();
