// The experience bar: the fraction, the jump back on a level gain, the pulse and the level text.
#include "game/battle/hud/ExpUICtrl.h"

#include <string>

#include "game/data/MyInfoData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

// Shows the player's experience as a bar with a level number. The listeners attached in init lead
// to updateExp, which takes the share from Fraction (30 of 120 gives 0.25; a missing or zero need
// counts as full) and restarts Pulse to fill the bar and flash it twice. Only one pulse may run,
// so the old routine and its tweens are ended before a new one starts.
float ExpUICtrl::Fraction(const GameEntity& entity) {
    const int need = entity.hasExp() ? entity.exp().Exp : 0;
    if (need <= 0) return 1;
    const int have = entity.hasCurrentExp() ? entity.currentExp().value : 0;
    return static_cast<float>(have) / static_cast<float>(need);
}

void ExpUICtrl::init() {
    aniTime = 0.4f;
    // Equals the aniTime * 0.25f that Pulse gives its tweens (0.4 * 0.25 = 0.1), so a stretch ends
    // about when the shrink begins; change the two together.
    waitForSeconds = core::WaitSeconds{0.1f};
    startColor = {0.318f, 0.765f, 0.984f, 1};
    endColor = {0.698f, 0.831f, 0.98f, 1};
    if (ui::Slider* bar = exp.Get()) {
        bar->SetEnabled(true);
        bar->SetValue(0);
    }
    if (ui::Image* fill = fillImg.Get()) fill->color = startColor;

    GameContext& game = Contexts::sharedInstance().game();
    ecs::Group& group = game.GetGroup(GameMatcher::AllOf({GameMatcher::CurrentExp(), GameMatcher::Level()}));
    listeners_.Listen(game, group, ecs::GroupListeners::On::Updated,
                      [this](ecs::Entity* e) { updateExp(static_cast<GameEntity*>(e)); });
    // A restart's new tank starts again from its own figures, not the last tank's.
    listeners_.Listen(game, group, ecs::GroupListeners::On::Added, [this](ecs::Entity* e) {
        auto* entity = static_cast<GameEntity*>(e);
        // An entity already on show is skipped, so its return to the group does not replay the
        // pulse.
        if (shown_.Get() != entity) updateExp(entity);
    });
}

void ExpUICtrl::OnDestroy() {
    listeners_.Clear();
}

void ExpUICtrl::updateExp(GameEntity* entity) {
    if (!entity->hasID() || entity->iD().ID != MyInfoData::ID) return;
    shown_ = entity;
    const float fraction = Fraction(*entity);
    endValue = fraction;
    ui::Slider* bar = exp.Get();
    // A smaller share means a new level or a new tank. Going from 0.9 to 0.2, the bar drops to 0
    // and grows to 0.2 instead of running backwards.
    if (bar && fraction < bar->value()) bar->SetValue(0);
    StopRoutine(pulse_);
    KillTweens();
    // While the object is inactive no pulse starts, but the level text is still written.
    if (gameObject()->activeInHierarchy()) pulse_ = StartRoutine(Pulse());
    if (ui::Text* text = level.Get()) text->SetText(std::to_string(entity->level().Level));
}

// A stopped pulse leaves its tweens behind; the new one must not fight them.
void ExpUICtrl::KillTweens() {
    if (ui::Slider* bar = exp.Get()) tween::Kill(bar);
    if (ui::Image* fill = fillImg.Get()) {
        tween::Kill(fill);
        tween::Kill(fill->transform());
        // A pulse cut short may leave the fill stretched or tinted, so both are put back before
        // the next one.
        fill->transform()->SetLocalScale({1, 1, 1});
        fill->color = startColor;
    }
}

core::Routine ExpUICtrl::Pulse() {
    if (ui::Slider* bar = exp.Get()) ui::TweenSliderValue(bar, endValue, kFillTime);
    co_await core::WaitSeconds{kFillTime};
    for (int round = 0; round < 2; ++round) {
        ui::Image* fill = fillImg.Get();
        if (!fill) co_return;
        tween::Scale(fill->transform(), core::Vector3{1, kPulseScale, 1}, aniTime * 0.25f);
        tween::ColorTo(fill, endColor, aniTime * 0.25f);
        co_await waitForSeconds;
        // Fetched again because the image may have gone during the wait.
        fill = fillImg.Get();
        if (!fill) co_return;
        tween::Scale(fill->transform(), core::Vector3{1, 1, 1}, aniTime * 0.25f);
        tween::ColorTo(fill, startColor, aniTime * 0.25f);
        // No step follows the second flash, so only the first needs the pause.
        if (round == 0) co_await waitForSeconds;
    }
}

void RegisterExpUICtrlType() {
    core::RegisterType<ExpUICtrl>("ExpUICtrl")
        .Field("exp", &ExpUICtrl::exp)
        .Field("level", &ExpUICtrl::level)
        .Field("fillImg", &ExpUICtrl::fillImg);
}
