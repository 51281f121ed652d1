// The HUD root: one switch for the in-match controls and the joystick.
#include "game/battle/hud/GameCanvasGroupCtrl.h"

#include "game/services/TeaAnalystic.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"

namespace {

void SetGroup(ui::CanvasGroup* group, bool on) {
    if (!group) return;
    group->SetAlpha(on ? 1.0f : 0.0f);
    group->interactable = on;
    group->blocksRaycasts = on;
}

}  // namespace

void GameCanvasGroupCtrl::OnCreate() {
    instance = this;
    GameEvent::evtGameGuidance.AddListener(this, &GameCanvasGroupCtrl::GuidanceUIShow);
}

void GameCanvasGroupCtrl::OnDestroy() {
    GameEvent::evtGameGuidance.RemoveListener(this, &GameCanvasGroupCtrl::GuidanceUIShow);
    if (instance == this) instance.Reset();
}

void GameCanvasGroupCtrl::GuidanceUIShow(GuidanceState state) {
    TeaAnalystic::Analystic("gt_guide", {{"lev", TeaAnalystic::PlayerLevel()},
                                         {"guide_id", std::to_string(static_cast<int>(state))},
                                         {"guide_name", GuideName(state)}});
}

const char* GameCanvasGroupCtrl::GuideName(GuidanceState state) {
    switch (state) {
        case GuidanceState::Start:
            return "Start";
        case GuidanceState::CreatDestination:
            return "CreatDestination";
        case GuidanceState::StartMove:
            return "StartMove";
        case GuidanceState::OnEatEXP:
            return "OnEatEXP";
        case GuidanceState::OnUpSkill:
            return "OnUpSkill";
        case GuidanceState::OnKillAi:
            return "OnKillAi";
        case GuidanceState::OnGuidFinish:
            return "OnGuidFinish";
    }
    return "";
}

void GameCanvasGroupCtrl::Show() {
    SetGroup(MainGameCG.Get(), true);
    SetGroup(joystickCanvasGroup.Get(), true);
}

void GameCanvasGroupCtrl::Hide() {
    SetGroup(MainGameCG.Get(), false);
    SetGroup(joystickCanvasGroup.Get(), false);
}

void RegisterGameCanvasGroupCtrlType() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<GameCanvasGroupCtrl>("GameCanvasGroupCtrl")
        .Field("MainGameCG", &GameCanvasGroupCtrl::MainGameCG)
        .Field("joystickCanvasGroup", &GameCanvasGroupCtrl::joystickCanvasGroup);
}
