// The not-enough-currency prompt: its look per currency, its two videos and their cooldown.
#include "game/menus/TokenNotEnoghUICtrl.h"

#include <any>
#include <memory>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/ProfileStore.h"
#include "game/data/RewardManager.h"
#include "game/data/SaveKeys.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/QvTools.h"
#include "game/frame/TextView.h"
#include "game/frame/UITweenTool.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/Log.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

void SendAdShow(const char* position) {
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdVideo)},
                                           {"ad_position", position}});
}

}  // namespace

// The two currencies with a video have a look. For another cost type the result is empty, and
// TokenNotEnoughShowWindow leaves text, amount and icon as they were.
std::optional<TokenNotEnoghUICtrl::Look> TokenNotEnoghUICtrl::LookFor(CostType type) {
    switch (type) {
        case CostType::Coin:
            return Look{42, "1000", "UI/shop/金币1", 30.0f};
        case CostType::Gem:
            return Look{41, "25", "UI/shop/钻石1", 45.0f};
        default:
            return std::nullopt;
    }
}

int TokenNotEnoghUICtrl::CoolDownLeft(save::DateTime last, save::DateTime now) {
    return QvTools::Instance().CoolDownLeft(last, now, kCoolDown);
}

void TokenNotEnoghUICtrl::OnStart() {
    core::Ref<TokenNotEnoghUICtrl> self(this);
    // The listener holds a weak reference, so a press after the prompt is destroyed does nothing.
    // Background and close button share it.
    auto hide = [self] {
        if (TokenNotEnoghUICtrl* me = self.Get()) me->Hide();
    };
    if (ui::Button* b = BGBTN.Get()) b->onClick.AddListener(hide);
    if (ui::Button* b = CloseBTN.Get()) b->onClick.AddListener(hide);
}

void TokenNotEnoghUICtrl::OnActive() {
    // Coin is the default when the page is opened without an argument or with one of another type.
    CostType ct = CostType::Coin;
    if (!args.empty())
        if (const auto* given = std::any_cast<CostType>(&args.front())) ct = *given;
    TokenNotEnoughShowWindow(ct);
}

void TokenNotEnoghUICtrl::TokenNotEnoughShowWindow(CostType ct) {
    // Runs first so that the video button is already locked or open, and the countdown started,
    // when the window appears.
    CheckTimming();
    ui::Button* video = watchAdBt.Get();
    // The prompt is reused for both currencies. Old listeners have to go, or a press could start
    // the coin video and the gem video together.
    if (video) video->onClick.RemoveAllListeners();
    shown = ct;
    if (std::optional<Look> look = LookFor(ct)) {
        if (TextView* message = TokenNotEnoghText.Get())
            message->Show(look->textId, GlobalPersistanceData::GetCurrentLanguage());
        if (ui::Text* count = countTXT.Get()) count->SetText(look->amount);
        if (ui::Image* icon = rewardImg.Get()) {
            icon->SetSprite(look->icon);
            QvTools::Instance().SetTextureFit(icon, {look->box, look->box});
        }
        core::Ref<TokenNotEnoghUICtrl> self(this);
        if (video)
            video->onClick.AddListener([self, ct] {
                if (TokenNotEnoghUICtrl* me = self.Get())
                    ct == CostType::Coin ? me->WatchCoinVideo() : me->WatchGemVideo();
            });
    }
    UITweenTool::Instance().UIShow(transform(), nullptr, false);
    // The group takes input again after an earlier Hide, and is pushed on the back stack so that
    // the back key can reach it.
    if (ui::CanvasGroup* group = CanvasGrp.Get()) {
        group->SetAlpha(1.0f);
        group->blocksRaycasts = true;
        group->interactable = true;
        if (AndroidBack* back = AndroidBack::instance.Get()) back->PushBackStack(group, nullptr);
    }
}

void TokenNotEnoghUICtrl::CheckTimming() {
    save::SaveFile& file = profile::Values();
    // Stays 0 when no time is stored or the stored one cannot be read, which leaves the video
    // available.
    int left = 0;
    if (file.Exists(savekeys::kLastWatchTime_TokenNotEnoghUICtrl))
        if (auto at = file.TryLoad<save::DateTime>(savekeys::kLastWatchTime_TokenNotEnoghUICtrl)) {
            lastWatchTime = *at;
            left = CoolDownLeft(lastWatchTime, profile::LocalNow());
        }
    isTimming = left > 0;
    if (ui::Text* t = timmingTxt.Get()) t->gameObject()->SetActive(isTimming);
    if (ui::Button* b = watchAdBt.Get()) b->SetInteractable(!isTimming);
    // Stops the previous countdown before another starts, so that at most one routine writes the
    // timer text, however often the prompt is shown.
    if (timming_) StopRoutine(timming_);
    timming_ = {};
    if (isTimming) timming_ = StartRoutine(Timming());
}

core::Routine TokenNotEnoghUICtrl::Timming() {
    for (;;) {
        // The rest is worked out from the clock on each pass instead of being counted down, so a
        // pause of the game does not stretch the cooldown.
        dis = static_cast<float>(CoolDownLeft(lastWatchTime, profile::LocalNow()));
        if (ui::Text* t = timmingTxt.Get()) t->SetText(std::to_string(static_cast<int>(dis)));
        co_await waitFor;
        // When the time is up, CheckTimming finds nothing left, hides the timer and unlocks the
        // button. The routine then ends, since CheckTimming would have started a new one if it
        // were needed.
        if (CoolDownLeft(lastWatchTime, profile::LocalNow()) <= 0) {
            timming_ = {};  // CheckTimming would stop the routine it runs in
            CheckTimming();
            co_return;
        }
    }
}

void TokenNotEnoghUICtrl::WatchCoinVideo() {
    if (IAP_Ad::GetIsVideoADPlayable(kPlacement)) {
        GameAnalysticCtrl::Instance().videoId = kVideoId;
        core::Ref<TokenNotEnoghUICtrl> self(this);
        // The coin reward is handed to the ad callback, and the function given with it only closes
        // the prompt and starts the cooldown. If the prompt is gone by then, the time is still
        // written to the profile, so the cooldown applies at the next opening.
        IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackDoubleCoin>(kCoinReward, [self] {
            if (TokenNotEnoghUICtrl* me = self.Get())
                me->OnWatchAdSuccess();
            else
                profile::Values().Save(savekeys::kLastWatchTime_TokenNotEnoghUICtrl, profile::LocalNow());
        }));
    }
    SendAdShow("金币不足");  // also when no video may be offered
}

void TokenNotEnoghUICtrl::WatchGemVideo() {
    // Returns before the ad event, so an unavailable gem video reports nothing, unlike the coin
    // path.
    if (!IAP_Ad::GetIsVideoADPlayable(kPlacement)) return;
    GameAnalysticCtrl::Instance().videoId = kVideoId;
    core::Ref<TokenNotEnoghUICtrl> self(this);
    // The gems come with the pop-up's continue, so the video itself pays 0.
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackGem>(0, "Dam_Freevideowatch", [self] {
        // Two steps follow each other: the finished video opens the reward pop-up, and the
        // pop-up's callback starts the cooldown. The prompt may disappear during either, so the
        // weak reference is checked at the end and the time is saved both ways.
        RewardManager::Instance().ShowReward(RewardType::WatchAd, RewardGood::gem, kGemReward, [self] {
            if (TokenNotEnoghUICtrl* me = self.Get())
                me->OnWatchAdSuccess();
            else
                profile::Values().Save(savekeys::kLastWatchTime_TokenNotEnoghUICtrl, profile::LocalNow());
        });
    }));
    SendAdShow("钻石不足");
}

// Both videos end here and store their time under the same key, so watching one locks the other
// too. The next CheckTimming reads that time back from the profile.
void TokenNotEnoghUICtrl::OnWatchAdSuccess() {
    Hide();
    lastWatchTime = profile::LocalNow();
    profile::Values().Save(savekeys::kLastWatchTime_TokenNotEnoghUICtrl, lastWatchTime);
}

void TokenNotEnoghUICtrl::Hide() {
    UITweenTool::Instance().UIHide(transform(), nullptr, false);
    if (ui::CanvasGroup* group = CanvasGrp.Get()) {
        group->SetAlpha(0.0f);
        group->blocksRaycasts = false;
        group->interactable = false;
    }
    // The countdown is not needed while the prompt is hidden. Nothing is lost by stopping it,
    // because the next opening works out the remaining time from the stored moment.
    if (timming_) StopRoutine(timming_);
    timming_ = {};
}
