// The tower-defence boost panel.
#include "game/modes/idletd/SkillPanel.h"

#include <cmath>
#include <memory>

#include "game/data/GlobalPersistanceData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NetWork.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {

// Runs two timed boosts: OnCreate finds the widgets by path, OnStart resets both factors and picks
// up boosts still running, and Ticker then calls UpdateSkillUI once a second. A click goes through
// OnSkillItemClick to a video, whose callback calls StartBoost. Both boosts share this code
// through Of, which hands out function and field pointers for number 1 or 2. The watch count and
// used time come from GlobalPersistanceData, so ShowBoost works out the time left afresh on each
// call and the panel keeps no boost countdown of its own.
template <typename W>
core::Ref<W> FindWidget(core::Transform* root, std::string_view path) {
    core::Transform* t = root->Find(path);
    W* widget = t ? t->gameObject()->GetComponent<W>() : nullptr;
    if (!widget) core::ErrorChannel::Report(core::Str("SkillPanel: no element \"", path, "\""));
    return core::Ref<W>(widget);
}

core::Ref<core::GameObject> FindObject(core::Transform* root, std::string_view path) {
    core::Transform* t = root->Find(path);
    if (!t) core::ErrorChannel::Report(core::Str("SkillPanel: no element \"", path, "\""));
    return core::Ref<core::GameObject>(t ? t->gameObject() : nullptr);
}

void SetShown(const core::Ref<core::GameObject>& go, bool on) {
    if (core::GameObject* g = go.Get()) g->SetActive(on);
}
void SetShown(const core::Ref<ui::CanvasGroup>& group, bool on) {
    if (ui::CanvasGroup* g = group.Get()) g->gameObject()->SetActive(on);
}
void SetText(const core::Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}
void SetFill(const core::Ref<ui::Image>& image, float fill) {
    if (ui::Image* i = image.Get()) i->SetFillAmount(fill);
}

std::string TwoDigits(int v) {
    return v < 10 && v >= 0 ? "0" + std::to_string(v) : std::to_string(v);
}

}  // namespace

// Built afresh by Of for each use. Its fields are filled by position there, so a new or moved
// field needs the same change in both lists. The Ref and float pointers lead into the panel
// itself, so a Boost must not outlive it.
struct SkillPanel::Boost {
    int placement;
    int (*count)();
    int (*useTime)();
    void (*start)();
    void (*off)();
    void (*setFactor)(bool on);
    core::Ref<ui::Image>* progress;
    core::Ref<ui::Text>* timeTxt;
    core::Ref<core::GameObject>* timeBg;
    core::Ref<ui::CanvasGroup>* tipBg;
    core::Ref<ui::Text>* tipTxt;
    float* noSkillTime;
    const char* tipId;
};

SkillPanel::Boost SkillPanel::Of(int n) {
    // Number 1 is damage; any other number falls through to the coin boost, so callers pass 1 or
    // 2.
    if (n == 1)
        return {kDamagePlacement,
                &GlobalPersistanceData::watchDoubleDamageSkillCount,
                &GlobalPersistanceData::GetDoubleDamageUseTime,
                &GlobalPersistanceData::SetDoubleDamageSkillStartTime,
                &GlobalPersistanceData::OnDoubleDamageSkillOff,
                [](bool on) { GlobalPersistanceData::criticalCoef = on ? 2.0f : 1.0f; },
                &progress1,
                &timeTxt1,
                &timeBg1,
                &skillTipBg1,
                &tipTxt1,
                &noSkillTime1,
                "337"};
    return {kCoinPlacement,
            &GlobalPersistanceData::watchDoubleCoinSkillCount,
            &GlobalPersistanceData::GetDoubleCoinUseTime,
            &GlobalPersistanceData::SetDoubleCoinSkillStartTime,
            &GlobalPersistanceData::OnDoubleCoinSkillOff,
            [](bool on) { GlobalPersistanceData::idleTDDropCoinCoef = on ? 2 : 1; },
            &progress2,
            &timeTxt2,
            &timeBg2,
            &skillTipBg2,
            &tipTxt2,
            &noSkillTime2,
            "338"};
}

// Minutes do not roll over into hours: 754.6 gives "12 : 34" and 3661 gives "61 : 01". ShowBoost
// passes a time above zero, so the last fraction of a second reads "00 : 00".
std::string SkillPanel::FormatLeft(float left) {
    const int minutes = static_cast<int>(left / 60.0f);
    const int seconds = static_cast<int>(std::fmod(left, 60.0f));
    return TwoDigits(minutes) + " : " + TwoDigits(seconds);
}

void SkillPanel::OnCreate() {
    core::Transform* t = transform();
    skillItemBtn1 = FindWidget<ui::Button>(t, "skillContent/skillItem1/skillItemBtn");
    skillItemBtn2 = FindWidget<ui::Button>(t, "skillContent/skillItem2/skillItemBtn");
    progress1 = FindWidget<ui::Image>(t, "skillContent/skillItem1/progress");
    progress2 = FindWidget<ui::Image>(t, "skillContent/skillItem2/progress");
    timeTxt1 = FindWidget<ui::Text>(t, "skillContent/skillItem1/timeBg/timeTxt");
    timeTxt2 = FindWidget<ui::Text>(t, "skillContent/skillItem2/timeBg/timeTxt");
    timeBg1 = FindObject(t, "skillContent/skillItem1/timeBg");
    timeBg2 = FindObject(t, "skillContent/skillItem2/timeBg");
    skillTipBg1 = FindWidget<ui::CanvasGroup>(t, "skillContent/skillItem1/skillTipBg");
    skillTipBg2 = FindWidget<ui::CanvasGroup>(t, "skillContent/skillItem2/skillTipBg");
    tipTxt1 = FindWidget<ui::Text>(t, "skillContent/skillItem1/skillTipBg/tipTxt");
    tipTxt2 = FindWidget<ui::Text>(t, "skillContent/skillItem2/skillTipBg/tipTxt");
    for (const core::Ref<ui::Button>* b : {&skillItemBtn1, &skillItemBtn2})
        if (ui::Button* button = b->Get()) button->gameObject()->SetActive(true);
    SetFill(progress1, 0);
    SetFill(progress2, 0);
    // The listeners hold a Ref and look the panel up at the click, so a click after its end does
    // nothing.
    core::Ref<SkillPanel> self(this);
    if (ui::Button* b = skillItemBtn1.Get())
        b->onClick.AddListener([self] {
            if (SkillPanel* p = self.Get()) p->OnSkillItem1Click();
        });
    if (ui::Button* b = skillItemBtn2.Get())
        b->onClick.AddListener([self] {
            if (SkillPanel* p = self.Get()) p->OnSkillItem2Click();
        });
}

void SkillPanel::OnStart() {
    // The factors are global and keep their value between scenes, so both go back to 1 first. This
    // has to come before the ShowBoost calls below, which raise them again for a boost with time
    // left.
    GlobalPersistanceData::criticalCoef = 1.0f;
    GlobalPersistanceData::idleTDDropCoinCoef = 1;
    SetShown(timeBg1, false);
    SetShown(timeBg2, false);
    HideAllTip();
    SetText(timeTxt1, "");
    SetText(timeTxt2, "");
    // A boost still running from an earlier visit or launch works from this frame on.
    ShowBoost(1, 0.0f);
    ShowBoost(2, 0.0f);
    StartRoutine(Ticker());
}

core::Routine SkillPanel::Ticker() {
    core::WaitSeconds second(1.0f);
    for (;;) {
        // The wait comes first because OnStart has just drawn the boosts. The steps of 1.0f in
        // UpdateSkillUI count on this one-second pace.
        co_await second;
        UpdateSkillUI();
    }
}

void SkillPanel::OnSkillItem1Click() {
    OnSkillItemClick(1);
}
void SkillPanel::OnSkillItem2Click() {
    OnSkillItemClick(2);
}

void SkillPanel::OnSkillItemClick(int n) {
    const int placement = Of(n).placement;
    if (IAP_Ad::GetIsVideoADPlayable(placement)) {
        GameAnalysticCtrl::Instance().videoId = placement;
        if (!IAP_Ad::IsVideoADPlayable.Value()) NetWork::isShowShadow = true;
        core::Ref<SkillPanel> self(this);
        // The callback may run after this function has returned, so it carries its own copies of
        // self and n.
        IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackDoubleCoin>(0, [self, n] {
            if (SkillPanel* p = self.Get())
                p->StartBoost(n);
            else  // the scene is gone; the watched video still counts for the next visit
                (n == 1 ? GlobalPersistanceData::SetDoubleDamageSkillStartTime
                        : GlobalPersistanceData::SetDoubleCoinSkillStartTime)();
        }));
    }
    HideAllTip();
}

void SkillPanel::StartBoost(int n) {
    Boost b = Of(n);
    b.start();
    b.setFactor(true);
    if (n == 2) SetShown(*b.timeBg, true);
}

bool SkillPanel::ShowBoost(int n, float frame) {
    Boost b = Of(n);
    const int count = b.count();
    if (count <= 0) return false;
    // Each watch adds addRemainTime to one total. With 2 watches, 130 seconds used and a frame of
    // 0, 300 * 2 - 130 leaves 470: the text reads "07 : 50" and the bar fills to 470 / 1200, about
    // 0.39. Four unused watches make a full bar.
    const float left = addRemainTime * static_cast<float>(count) - static_cast<float>(b.useTime()) - frame;
    // The time is used up: the factor goes back to 1, and the wait for this boost's tip starts
    // from the full interval.
    if (left <= 0) {
        *b.noSkillTime = noSkillTipInterval;
        b.setFactor(false);
        b.off();
        SetShown(*b.timeBg, false);
        return false;
    }
    SetText(*b.timeTxt, FormatLeft(left));
    SetShown(*b.timeBg, true);
    SetFill(*b.progress, left / timeLimit);
    b.setFactor(true);
    return true;
}

void SkillPanel::UpdateSkillUI() {
    const float frame = core::Time::deltaTime();
    const bool tipBefore = isShowTip;
    // Damage goes first: if both waits have run out and the toss lets the damage tip through,
    // isShowTip is set and the coin tip is passed over. While a tip is up, neither wait counts
    // down.
    for (int n : {1, 2}) {
        Boost b = Of(n);
        if (b.count() > 0) {
            ShowBoost(n, frame);
        } else if (!isShowTip) {
            *b.noSkillTime -= 1.0f;
            // The damage tip waits on a coin toss, drawn again at every later tick.
            if (*b.noSkillTime <= 0 && (n == 2 || core::CosmeticRandom().Range(0, 2) == 0)) ShowTip(n);
        }
    }
    // A tip that appeared in this tick starts counting at the next, so it stays its full time.
    if (isShowTip && tipBefore) {
        // With showTipTime at 30, a tip shown at tick 0 loses its first second at tick 1 and goes
        // at tick 30. HideAllTip then refills both waits, so 60 more ticks pass before another tip
        // can show.
        tipShowTimer -= 1.0f;
        if (tipShowTimer <= 0) HideAllTip();
    }
}

void SkillPanel::ShowTip(int n) {
    Boost b = Of(n);
    if (ui::CanvasGroup* g = b.tipBg->Get()) {
        g->gameObject()->SetActive(true);
        g->SetAlpha(0);
        // Ends a fade left from an earlier showing, which would otherwise go on changing the same
        // alpha alongside the new one.
        tween::Kill(g);
        tween::Fade(g, 1.0f, 0.5f);
    }
    SetText(*b.tipTxt, MainMenuUICtrl::getContentTxt(b.tipId));
    isShowTip = true;
    tipShowTimer = showTipTime;
}

void SkillPanel::HideAllTip() {
    noSkillTime1 = noSkillTipInterval;
    noSkillTime2 = noSkillTipInterval;
    SetShown(skillTipBg1, false);
    SetShown(skillTipBg2, false);
    isShowTip = false;
}

void RegisterSkillPanelType() {
    core::RegisterType<SkillPanel>("SkillPanel");
}
