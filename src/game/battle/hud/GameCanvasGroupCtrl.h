// GameCanvasGroupCtrl: the root of the in-match HUD: its two canvas groups shown and hidden as
// one, the seasonal mode's remaining-tank counter, and the first-match tutorial staged step by step.
#pragma once

#include <functional>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ecs/GroupListeners.h"

namespace core {
class GameObject;
class Transform;
}  // namespace core
namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui

class GameCanvasGroupCtrl : public core::Behaviour {
public:
    static constexpr float kBannerDelay = 1.0f;  ///< from the tutorial kill to the banner
    static constexpr float kBannerStep = 0.8f;   ///< each half of the banner

    // The HUD of the loaded match scene; empty once it is gone.
    static inline core::Ref<GameCanvasGroupCtrl> instance;

    core::Ref<ui::CanvasGroup> MainGameCG;           ///< the in-match controls and displays
    core::Ref<ui::CanvasGroup> joystickCanvasGroup;  ///< the on-screen joystick's layer
    core::Ref<core::GameObject> joystickIcon;        ///< the child "JoystickIcon", where the hand first shows
    core::Ref<core::GameObject> guidTip;             ///< the tutorial's tip panel
    core::Ref<ui::Text> guidTipTxt;
    core::Ref<core::GameObject> ipadUpSkill;     ///< the marker at the chooser, tablet layout
    core::Ref<core::GameObject> notIpadUpskill;  ///< the same, phone layout
    core::Ref<core::GameObject> fireTf;          ///< the fire button
    core::Ref<core::GameObject> rankBorder;      ///< the ranking frame
    core::Ref<ui::Text> leadBorderTxt;
    core::Ref<core::GameObject> particalObj;  ///< the tutorial hand, made at run time
    core::Ref<core::GameObject> upskillPartical;
    core::Ref<ui::Text> tankNumTxt;    ///< the remaining-tank counter
    int totalTank = 0;                 ///< tanks still in the match, the player's included; -1 when unknown
    ecs::Group* tanklGroup = nullptr;  ///< Tank + NoHealth
    bool isShowGuidFinish = false;     ///< the finish banner has run to its end

    void OnCreate() override;
    void OnDestroy() override;

    // Both groups seen, interactable and catching touches; a group not set is skipped.
    void Show();
    // Both groups transparent, inert and letting touches through; a group not set is skipped.
    void Hide();
    // Each tutorial step is reported as the named event "gt_guide", then staged.
    void GuidanceUIShow(GuidanceState state);
    void OnReGame(GameOverOperationType type);
    void UpdateTankTxt(GameEntity* tank);
    // Pop-in (0 to 1.2 to 1) and pop-out (1 to 1.2 to 0) of one element; the callback runs when
    // the second half starts.
    static void UiShow(core::Transform* tf, std::function<void()> callBack = {});
    static void UiHide(core::Transform* tf, std::function<void()> callBack = {});
    // The banner after the first tutorial kill, which starts the countdown; one however many
    // kills ask for it.
    void ShowGuidFinish();
    static void SetLanguage(core::GameObject* finishObj);
    void setPos();

    [[nodiscard]] static const char* GuideName(GuidanceState state);
    // Text 309, ":" and the count; empty for an unknown count.
    [[nodiscard]] static std::string CounterText(int totalTank);

private:
    core::Routine GuidFinish();
    void WriteCounter();
    void MakeHand();
    [[nodiscard]] core::GameObject* Marker() const;

    ecs::GroupListeners tankListeners_;
    // Computer tanks whose death the counter took; a kept list, so a death in the fight adds no node.
    std::vector<int> counted_;
    bool listening_ = false;
    bool guidFinishRunning_ = false;
};

void RegisterGameCanvasGroupCtrlType();
