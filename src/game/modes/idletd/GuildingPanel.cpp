// The tower-defence tutorial overlay.
#include "game/modes/idletd/GuildingPanel.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "game/frame/SceneCtrl.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/rx/Owner.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

namespace {

template <typename T>
core::Ref<T> Part(core::Transform* root, const char* path) {
    core::Transform* t = root->Find(path);
    return core::Ref<T>(t ? t->gameObject()->GetComponent<T>() : nullptr);
}
core::Ref<core::GameObject> ChildObject(core::Transform* root, const char* path) {
    core::Transform* t = root->Find(path);
    return core::Ref<core::GameObject>(t ? t->gameObject() : nullptr);
}
template <typename T>
void SetShown(const core::Ref<T>& part, bool on) {
    if (T* p = part.Get()) p->gameObject()->SetActive(on);
}
void SetShown(const core::Ref<core::GameObject>& part, bool on) {
    if (core::GameObject* p = part.Get()) p->SetActive(on);
}
ui::RectTransform* RectOf(core::GameObject* go) {
    return go ? dynamic_cast<ui::RectTransform*>(go->transform()) : nullptr;
}
// A pulse of the scale to 1.1 and back, for ever.
tween::Tween Pulse(const core::Ref<ui::Image>& image) {
    ui::Image* i = image.Get();
    if (!i || !tween::TweenEngine::HasCurrent()) return {};
    i->transform()->SetLocalScale(core::Vector3::One());
    return tween::Scale(i->transform(), GuildingPanel::kPulseScale, 1.0f).SetLoops(-1, tween::LoopType::Yoyo);
}

}  // namespace

float GuildingPanel::UnitScale() {
    const float a = SceneCtrl::instance().ipad() ? static_cast<float>(render::Screen::width()) / 1280.0f
                                                 : static_cast<float>(render::Screen::height()) / 720.0f;
    return a > 0.0f ? a : 1.0f;
}

void GuildingPanel::OnCreate() {
    zombieSpawnPoints = &Contexts::sharedInstance().game().GetGroup(GameMatcher::ZombieSpawnPoint());
    core::Transform* root = transform();
    guildHand = ChildObject(root, "guildHand");
    guildTxtContent = ChildObject(root, "guildTxtContent");
    tipBoxImg = Part<ui::Image>(root, "tipBoxImg");
    tipBoxImg2 = Part<ui::Image>(root, "tipBoxImg2");
    tipBoxImg3 = Part<ui::Image>(root, "tipBoxImg3");
    guildTxt = Part<ui::Text>(root, "guildTxtContent/guildTxt");
    canvasGroup = core::Ref<ui::CanvasGroup>(gameObject()->GetComponent<ui::CanvasGroup>());
    SetShown(guildHand, false);
    SetShown(guildTxtContent, false);
    SetShown(tipBoxImg, false);
    SetShown(tipBoxImg2, false);
    SetShown(tipBoxImg3, false);
    if (ui::Text* t = guildTxt.Get()) t->SetText("");
    targetPos = core::Vector3::Zero();
    GameEvent::showIdleTDGuilding1.AddListener(this, &GuildingPanel::ShowIdleTDGuilding1);
    GameEvent::showIdleTDGuilding2.AddListener(this, &GuildingPanel::ShowIdleTDGuilding2);
    GameEvent::showIdleTDGuilding3.AddListener(this, &GuildingPanel::ShowIdleTDGuilding3);
    GameEvent::onGuildingComplete.AddListener(this, &GuildingPanel::OnGuildingComplete);
}

void GuildingPanel::OnDestroy() {
    GameEvent::showIdleTDGuilding1.RemoveListener(this, &GuildingPanel::ShowIdleTDGuilding1);
    GameEvent::showIdleTDGuilding2.RemoveListener(this, &GuildingPanel::ShowIdleTDGuilding2);
    GameEvent::showIdleTDGuilding3.RemoveListener(this, &GuildingPanel::ShowIdleTDGuilding3);
    GameEvent::onGuildingComplete.RemoveListener(this, &GuildingPanel::OnGuildingComplete);
    StopTweens();
    handRepeat_.Dispose();
    stepTwoTimer_.Dispose();
}

void GuildingPanel::OnDisable() {
    StopTweens();
}

void GuildingPanel::StopTweens() {
    for (tween::Tween* t : {&tweener1, &tweener2, &tweener3, &tweener4})
        if (t->IsActive()) t->Kill();
}

void GuildingPanel::SetAlpha(float alpha) {
    if (ui::CanvasGroup* g = canvasGroup.Get()) g->SetAlpha(alpha);
}

void GuildingPanel::FadeOut() {
    ui::CanvasGroup* g = canvasGroup.Get();
    if (!g) return;
    if (tween::TweenEngine::HasCurrent())
        tweener3 = tween::Fade(g, 0.0f, kFadeSeconds);
    else
        g->SetAlpha(0.0f);
}

void GuildingPanel::SayText(const char* textId) {
    if (ui::Text* t = guildTxt.Get()) t->SetText(MainMenuUICtrl::getContentTxt(textId));
    core::GameObject* bubble = guildTxtContent.Get();
    if (!bubble) return;
    bubble->SetActive(true);
    bubble->transform()->SetLocalScale(core::Vector3::Zero());
    if (tween::TweenEngine::HasCurrent())
        tween::Scale(bubble->transform(), 1.0f, 0.5f);
    else
        bubble->transform()->SetLocalScale(core::Vector3::One());
}

void GuildingPanel::ShowIdleTDGuilding1(core::Vector3 startPos, core::Vector3 endPos) {
    StopTweens();
    SetAlpha(1.0f);
    const float a = UnitScale();
    const core::Vector2 start{startPos.x / a, startPos.y / a};
    const core::Vector2 end{endPos.x / a, endPos.y / a};
    if (ui::RectTransform* hand = RectOf(guildHand.Get())) {
        hand->SetAnchoredPosition(start);
        hand->gameObject()->SetActive(true);
        if (tween::TweenEngine::HasCurrent()) {
            tweener1 = ui::TweenAnchorPos(hand, end, kHandSeconds);
            core::Ref<GuildingPanel> self(this);
            handRepeat_.Dispose();
            if (rx::TimerScheduler::HasCurrent())
                handRepeat_ = rx::Interval(
                    kHandRepeatSeconds,
                    [self, start, end](std::int64_t) {
                        GuildingPanel* me = self.Get();
                        ui::RectTransform* h = me ? RectOf(me->guildHand.Get()) : nullptr;
                        if (!h || !h->gameObject()->activeSelf()) return;
                        if (me->tweener1.IsActive()) me->tweener1.Kill();
                        h->SetAnchoredPosition(start);
                        me->tweener1 = ui::TweenAnchorPos(h, end, kHandSeconds);
                    },
                    rx::Owner(static_cast<const core::Object*>(this)));
        }
    }
    if (ui::RectTransform* box = RectOf(tipBoxImg.Get() ? tipBoxImg->gameObject() : nullptr)) {
        box->SetAnchoredPosition(start);
        box->gameObject()->SetActive(true);
        tweener2 = Pulse(tipBoxImg);
    }
    SayText("326");
}

void GuildingPanel::ShowIdleTDGuilding2() {
    if (stepTwoStarted_) return;
    stepTwoStarted_ = true;
    StopTweens();
    handRepeat_.Dispose();
    SetAlpha(1.0f);
    SetShown(guildHand, false);
    SetShown(tipBoxImg, false);
    SetShown(guildTxtContent, false);
    SetShown(tipBoxImg2, true);
    SetShown(tipBoxImg3, true);
    tweener1 = Pulse(tipBoxImg2);
    tweener2 = Pulse(tipBoxImg3);
    SayText("327");
    if (zombieSpawnPoints)
        for (GameEntity* point : zombieSpawnPoints->GetEntities<GameEntity>()) point->isCanSpawn(true);
    if (rx::TimerScheduler::HasCurrent()) {
        core::Ref<GuildingPanel> self(this);
        stepTwoTimer_ = rx::Timer(
            kStepTwoSeconds,
            [self] {
                if (GuildingPanel* me = self.Get()) me->EndStepTwo();
            },
            rx::Owner(static_cast<const core::Object*>(gameObject())));
    } else {
        EndStepTwo();
    }
}

void GuildingPanel::EndStepTwo() {
    StopTweens();
    SetShown(tipBoxImg2, false);
    SetShown(tipBoxImg3, false);
    SetShown(guildTxtContent, false);
    FadeOut();
    // Saved before the countdown is asked for: the runner holds it back while the first visit lasts.
    GlobalPersistanceData::isFristPlayIdleTD(false);
    GameEvent::eventTimming.Raise(TimingState::Start);
}

void GuildingPanel::ShowIdleTDGuilding3(core::Vector3 target) {
    if (GlobalPersistanceData::isFristUpgradeInIdleTD()) targetPos = target;
}

void GuildingPanel::OnUpdate() {
    if (GlobalPersistanceData::isFristPlayIdleTD() || !GlobalPersistanceData::isFristUpgradeInIdleTD()) return;
    if (targetPos == core::Vector3::Zero()) return;
    GlobalPersistanceData::isFristUpgradeInIdleTD(false);
    StopTweens();
    SetAlpha(1.0f);
    SetShown(guildTxtContent, false);
    const float a = UnitScale();
    targetPos = {targetPos.x / a, targetPos.y / a, 0.0f};
    if (ui::RectTransform* hand = RectOf(guildHand.Get())) {
        const core::Vector2 at{targetPos.x, targetPos.y};
        hand->SetAnchoredPosition(at + core::Vector2{0.0f, kHandRise});
        hand->gameObject()->SetActive(true);
        if (tween::TweenEngine::HasCurrent())
            tweener4 =
                ui::TweenAnchorPos(hand, at, 0.8f).SetEase(tween::Ease::InQuad).SetLoops(-1, tween::LoopType::Yoyo);
    }
    SayText("328");
}

void GuildingPanel::OnGuildingComplete() {
    StopTweens();
    SetShown(tipBoxImg2, false);
    SetShown(tipBoxImg3, false);
    SetShown(guildTxtContent, false);
    SetShown(guildHand, false);
    FadeOut();
}

void RegisterGuildingPanelType() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<GuildingPanel>("GuildingPanel");
}
