/*
 * Decides at a player's death whether to ask for a rating, and handles the answer. OnStart raises
 * DeadCount and shows the prompt at two particular counts, unless the player has already rated or
 * declined recently. Yes saves the rated flag and opens the store page, No saves the time of
 * refusal, and closing saves neither. IsRateGuidShow is true while the prompt is up and must be
 * cleared on each way out, because the death screen waits on it.
 */
#include "game/services/RateGuid.h"

#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/services/GA_Ctrl.h"
#include "game/services/StoreLink.h"
#include "platform/core/Device.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

std::int64_t RateGuid::GetSecondsByCurrentTime() {
    return static_cast<std::int32_t>(core::Time::UnixSeconds());
}

void RateGuid::OnCreate() {
    group_ = GetComponent<ui::CanvasGroup>();
    if (!group_) core::ErrorChannel::Report(core::Str("RateGuid \"", gameObject()->name(), "\": needs a CanvasGroup"));
    // The setting is only a fallback: an address already set on the object is kept.
    if (RateUrl_Android.empty()) RateUrl_Android = core::AppSettings().GetString(storelink::kStorePageSetting);
}

void RateGuid::OnStart() {
    // Counted before the early returns, so deaths during a hold count too. The tests below compare
    // for equality, so a count passed while the prompt was held back isn't made up later.
    ++DeadCount;
    if (GlobalPersistanceData::IsRate()) return;
    // The limit itself still holds the prompt back; it may return one second after
    // kDeclineHoldSeconds.
    if (GetSecondsByCurrentTime() - GlobalPersistanceData::LastShowRateTime() <= kDeclineHoldSeconds) return;
    if (DeadCount == kClosableDeath) {
        if (ui::Button* b = CloseBtn.Get()) b->gameObject()->SetActive(true);
        Show();
    } else if (DeadCount == kFixedDeath) {
        // Without the close button, the prompt's remaining buttons are Yes and No.
        if (ui::Button* b = CloseBtn.Get()) b->gameObject()->SetActive(false);
        Show();
    }
    if (ui::Button* b = CloseBtn.Get()) closeListener_ = b->onClick.AddListener([this] { OnClose(); });
    if (ui::Button* b = NoBtn.Get()) noListener_ = b->onClick.AddListener([this] { OnNo(); });
    if (ui::Button* b = YesBtn.Get()) yesListener_ = b->onClick.AddListener([this] { OnYes(); });
    // The early returns above leave this false, which tells OnDestroy that there are no listener
    // ids to remove.
    wired_ = true;
}

void RateGuid::OnDestroy() {
    // Stopped first so that the fade doesn't go on working on a group that is being destroyed.
    fade_.Kill();
    if (wired_) {
        if (ui::Button* b = CloseBtn.Get()) b->onClick.RemoveListener(closeListener_);
        if (ui::Button* b = NoBtn.Get()) b->onClick.RemoveListener(noListener_);
        if (ui::Button* b = YesBtn.Get()) b->onClick.RemoveListener(yesListener_);
    }
    // A prompt that goes with its screen no longer holds the death screen back.
    if (shown_) IsRateGuidShow = false;
}

void RateGuid::Show() {
    IsRateGuidShow = true;
    // Records that this object raised IsRateGuidShow, so OnDestroy clears the flag only for a
    // prompt of its own.
    shown_ = true;
    ui::CanvasGroup* group = group_.Get();
    if (!group) return;
    fade_.Kill();
    fade_ = tween::Fade(group, 1.0f, kShowFadeSeconds);
    // Input is accepted from the start of the fade, not from its end.
    group->interactable = true;
    group->blocksRaycasts = true;
}

void RateGuid::Hide() {
    IsRateGuidShow = false;
    shown_ = false;
    ui::CanvasGroup* group = group_.Get();
    if (!group) return;
    fade_.Kill();  // a show still fading in must not bring it back
    group->SetAlpha(0.0f);
    group->interactable = false;
    group->blocksRaycasts = false;
}

void RateGuid::OnClose() {
    Hide();
}

void RateGuid::OnNo() {
    ReportEvaluation(false);
    // OnStart measures the hold from this saved time.
    GlobalPersistanceData::LastShowRateTime(GetSecondsByCurrentTime());
    Hide();
}

void RateGuid::OnYes() {
    ReportEvaluation(true);
    // Saved before the address is checked, so a Yes ends the prompts even when no page can be
    // opened.
    GlobalPersistanceData::IsRate(true);
    Hide();
    if (std::optional<std::string> problem = storelink::AddressProblem(RateUrl_Android)) {
        core::ErrorChannel::Report(
            core::Str("RateGuid: the store page is not usable (", *problem, "); nothing opened"));
        return;
    }
    (void)core::CurrentDevice().OpenUrl(RateUrl_Android);
}

// The survival bucket of the last death comes with the player's death timer; until
// then it reads 0. The kills are the result screen's.
void RateGuid::ReportEvaluation(bool rated) {
    GA_Ctrl::Evaluationpage(rated, 0, GameOverUIController::killCount, ChartCtrl::MyRanking);
}
