// The timed battlefield's clock on screen and its five-second revive countdown.
#include "game/battle/hud/PropUICtrl.h"

#include <cstdio>
#include <utility>

#include "game/frame/AudioController.h"
#include "game/frame/FPSCtrl.h"
#include "game/frame/GameEvent.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

std::string PropUICtrl::FormatTime(int ticks) {
    const int fps = FPSCtrl::FPS > 0 ? FPSCtrl::FPS : 30;
    const long long seconds = ticks <= 0 ? 0 : (static_cast<long long>(ticks) + fps - 1) / fps;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld", seconds / 60, seconds % 60);
    return text;
}

void PropUICtrl::OnEnable() {
    GameContext& game = Contexts::sharedInstance().game();
    contextLife_ = game.LifeToken();
    clocks_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::PropCtrl(), GameMatcher::PropCtrlCurrentTime()}));
    requests_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::ReviveInProp(), GameMatcher::ReviveStatusInProp()}));
    clockListener_ =
        clocks_->OnEntityUpdated().Subscribe([this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*,
                                                    ecs::IComponent*) { UpdateTime(static_cast<GameEntity*>(e)); });
    requestListener_ = requests_->OnEntityAdded().Subscribe(
        [this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*) { reviveInProp(static_cast<GameEntity*>(e)); });
    ShowStep("");
}

void PropUICtrl::OnDisable() {
    if (!contextLife_.expired()) {
        clocks_->OnEntityUpdated().Unsubscribe(clockListener_);
        requests_->OnEntityAdded().Unsubscribe(requestListener_);
    }
    clocks_ = requests_ = nullptr;
    clockListener_ = requestListener_ = 0;
}

void PropUICtrl::UpdateTime(GameEntity* clock) {
    if (!clock->hasPropCtrlCurrentTime()) return;
    shownTime_ = FormatTime(clock->propCtrlCurrentTime().cd);
    if (ui::Text* text = timeText.Get()) text->SetText(shownTime_);
}

void PropUICtrl::reviveInProp(GameEntity* request) {
    request->isDestroy(true);
    // One countdown at a time: a second request starts it afresh.
    StopRoutine(countdown_);
    countdown_ = StartRoutine(ReviveCountdown());
}

core::Routine PropUICtrl::ReviveCountdown() {
    for (int step = kReviveSteps; step >= 1; --step) {
        ShowStep(std::to_string(step));
        AudioController::Instance().SoundPlay(AudioName::second, 1.0f);
        co_await core::WaitSeconds{1.0f};
    }
    ShowStep("");
    GameEvent::evtGameOver.Raise(GameOverOperationType::revive);
}

void PropUICtrl::ShowStep(std::string step) {
    shownStep_ = std::move(step);
    if (ui::Text* text = reviveText.Get()) {
        text->SetText(shownStep_);
        text->SetEnabled(!shownStep_.empty());
    }
}

void RegisterPropUICtrlType() {
    core::RegisterType<PropUICtrl>("PropUICtrl")
        .Field("timeText", &PropUICtrl::timeText)
        .Field("reviveText", &PropUICtrl::reviveText);
}
