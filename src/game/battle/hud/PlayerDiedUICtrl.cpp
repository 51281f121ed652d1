// The death screen: the wait, the choice of page by the video-ready flag, the countdown, the buttons.
#include "game/battle/hud/PlayerDiedUICtrl.h"

#include <memory>

#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/systems/GameCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/GameEvent.h"
#include "game/services/GA_Ctrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/RateGuid.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Runs the death screen from a short wait to one of two pages. waitInit subscribes to the
// video-ready flag, and OnVideoReady answers it with the revive page or, after asking for an
// interstitial, the result page; a countdown in OnUpdate or a tap on continue also leads from the
// first to the second. ShowPage records which page is open, and the countdown runs on that record.
// The flags IsReviveClicked and IsShowInterAd lock the choice of page once set. Result figures
// come from outside through the static filler, which finds the screen by Instance.
void SetText(const core::Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}

void HudShow(bool show) {
    GameCanvasGroupCtrl* hud = GameCanvasGroupCtrl::instance.Get();
    if (!hud) return;
    if (show)
        hud->Show();
    else
        hud->Hide();
}

// Reports a requested ad under its position label; the mode is added for interstitials only, as
// both video buttons pass false.
void AdShown(std::string_view type, const char* position, bool withReason) {
    TeaAnalystic::Properties props{
        {"lev", TeaAnalystic::PlayerLevel()}, {"ad_type", std::string(type)}, {"ad_position", position}};
    if (withReason) props.emplace_back("ad_reason", TeaAnalystic::ModeLabel());
    TeaAnalystic::Analystic("gt_ad_show", props);
}

}  // namespace

// ---------------------------------------------------------------- life

void PlayerDiedUICtrl::OnCreate() {
    // The hook below looks the screen up through Instance instead of capturing this, so a call
    // after the screen is gone finds nothing and does nothing.
    Instance = this;
    // The revive video's success removes this screen while it exists.
    IAP_Ad::hooks.DestoryUI = [] {
        if (PlayerDiedUICtrl* screen = Instance.Get()) screen->DestoryUI();
    };
    ownsHook_ = true;
    // Hidden until waitInit subscribes; from then on the button's visibility follows the
    // video-ready flag.
    if (ui::Button* b = WatchVideoBTN.Get()) b->gameObject()->SetActive(false);
    StartRoutine(waitInit());
}

void PlayerDiedUICtrl::OnStart() {
    if (ui::Button* b = ReviveBTN.Get())
        reviveListener_ = b->onClick.AddListener([this] { OnRevive(ReviveBTN.Get()); });
    if (ui::Button* b = ReviveBTN_Circle.Get())
        reviveCircleListener_ = b->onClick.AddListener([this] { OnRevive(ReviveBTN_Circle.Get()); });
    if (ui::Button* b = ClickToContinueBTN.Get()) continueListener_ = b->onClick.AddListener([this] { OnContinue(); });
    if (ui::Button* b = WatchVideoBTN.Get()) videoListener_ = b->onClick.AddListener([this] { OnWatchVideo(); });
    if (ui::Button* b = gotoMainUIBTN.Get()) homeListener_ = b->onClick.AddListener([this] { OnGotoMainUI(); });
    if (ui::Button* b = RestartBTN.Get()) restartListener_ = b->onClick.AddListener([this] { OnRestart(); });
    if (ui::Button* b = ShareBtn.Get()) shareListener_ = b->onClick.AddListener([this] { OnShare(); });
}

void PlayerDiedUICtrl::OnDestroy() {
    // The click handlers capture this, so each must be taken off before the screen goes, or a
    // later tap would call into a destroyed object.
    auto off = [](const core::Ref<ui::Button>& button, std::uint64_t id) {
        if (ui::Button* b = button.Get()) b->onClick.RemoveListener(id);
    };
    off(ReviveBTN, reviveListener_);
    off(ReviveBTN_Circle, reviveCircleListener_);
    off(ClickToContinueBTN, continueListener_);
    off(WatchVideoBTN, videoListener_);
    off(gotoMainUIBTN, homeListener_);
    off(RestartBTN, restartListener_);
    off(ShareBtn, shareListener_);
    // The pulse loops without end and would otherwise go on driving the heart's transform.
    if (ui::Image* heart = Heart.Get()) tween::Kill(heart->transform());
    if (ownsHook_) IAP_Ad::hooks.DestoryUI = nullptr;
    // Cleared only while it still points here, so a screen that has since taken the slot keeps it.
    if (Instance == this) Instance.Reset();
}

void PlayerDiedUICtrl::DestoryUI() {
    core::Destroy(gameObject());
}

core::Routine PlayerDiedUICtrl::waitInit() {
    co_await core::WaitSeconds{kWaitSeconds};
    // Both pages stay hidden while the rating prompt is up, checked every 0.1 s. No ad is
    // requested and no countdown runs in that time, because the flag is not followed yet.
    while (RateGuid::IsRateGuidShow) {
        setUIState(3);
        co_await core::WaitSeconds{kRatingPollSeconds};
    }
    reviveTime = ReviveTime;
    GA_Ctrl::ScreenReviveloaded(IAP_Ad::IsVideoADPlayable.Value());
    following_ = true;
    // Two followers of the flag, each run at once with the current value and on every change.
    IAP_Ad::IsVideoADPlayable.Subscribe(this, [this](bool playable) {
        if (ui::Button* b = WatchVideoBTN.Get()) b->gameObject()->SetActive(playable);
    });
    IAP_Ad::IsVideoADPlayable.Subscribe(this, [this](bool playable) { OnVideoReady(playable); });
}

// ---------------------------------------------------------------- pages

void PlayerDiedUICtrl::OnVideoReady(bool playable) {
    // Once a revive was tapped or the interstitial asked for, the flag no longer turns pages
    // (it drops whenever a video starts).
    if (IsReviveClicked || IsShowInterAd || !C1 || !C2) return;
    // Without a match runner no revive can be granted, so the result page follows even when a
    // video is ready.
    GameCtrl* runner = GameCtrl::instance.Get();
    if (playable && runner && runner->canRevice()) {
        // The allowance is spent when the offer opens, not when it is accepted. A player who lets
        // the offer lapse gets no second one unless the runner is allowed a revive again.
        runner->canRevice(false);
        reviveTime = ReviveTime;
        ShowPage(C1.Get(), true);
        ShowPage(C2.Get(), false);
        for (ui::Button* b : {ReviveBTN.Get(), ReviveBTN_Circle.Get()})
            if (b) b->SetInteractable(true);
        HeartAnimPlay(true);
        HudShow(false);
        return;
    }
    // Also taken when the flag drops while the revive page is open: the offer is withdrawn and the
    // result shown. The request sets IsShowInterAd, so a video that becomes ready later cannot
    // bring the revive page back.
    ShowResultAfterInterstitial("死亡等待");
    HudShow(false);
}

void PlayerDiedUICtrl::RequestInterstitial(const char* position) {
    // At most one interstitial per screen: continue, the countdown and the flag all come through
    // here, and whichever is first makes the request and the report.
    if (IsShowInterAd) return;
    IAP_Ad::ShowInterAd();
    IsShowInterAd = true;
    AdShown(TeaAnalystic::kAdInterstitial, position, true);
}

void PlayerDiedUICtrl::ShowResultAfterInterstitial(const char* position) {
    RequestInterstitial(position);
    // Closing C1 also clears revivePage_, which is what stops the countdown in OnUpdate.
    ShowPage(C1.Get(), false);
    ShowPage(C2.Get(), true);
    MVPInit();
    HeartAnimPlay(false);
}

// Alpha alone would leave an invisible page catching taps, so interaction and raycasts are
// switched with it. A null group changes nothing, and the page record then keeps its old value.
void PlayerDiedUICtrl::ShowPage(ui::CanvasGroup* group, bool show) {
    if (group) {
        group->SetAlpha(show ? 1.0f : 0.0f);
        group->interactable = show;
        group->blocksRaycasts = show;
    }
    if (!group) return;
    if (group == C1.Get()) revivePage_ = show;
    if (group == C2.Get()) resultPage_ = show;
}

// Only turns pages: no ad is requested, and reviveTime and the heart stay as they are. Numbers
// other than 1 to 3 do nothing.
void PlayerDiedUICtrl::setUIState(int state) {
    switch (state) {
        case 1:
            ShowPage(C1.Get(), true);
            ShowPage(C2.Get(), false);
            break;
        case 2:
            ShowPage(C1.Get(), false);
            ShowPage(C2.Get(), true);
            MVPInit();
            break;
        case 3:
            ShowPage(C1.Get(), false);
            ShowPage(C2.Get(), false);
            break;
        default:
            break;
    }
}

void PlayerDiedUICtrl::MVPInit() {
    if (ui::Image* icon = myTankIcon.Get()) {
        // The sprite is looked up by tank id, so id 7 reads "UI/Resources/TankICON/7". When no
        // image is found the icon's object is switched off instead of showing an empty picture,
        // and a later call with a known id switches it on again.
        const int id = GlobalPersistanceData::MyCurrentTankID.Value();
        icon->SetSprite("UI/Resources/TankICON/" + std::to_string(id));
        const bool found = icon->spriteImage() != nullptr;
        icon->gameObject()->SetActive(found);
        core::Logger::Debug(core::Str("Mvpinit tank icon ", id, found ? " shown" : " not found, hidden"));
    } else {
        core::Logger::Debug("Mvpinit without a tank icon");
    }
    const bool first = ChartCtrl::MyRanking == 1;
    if (ui::Image* badge = MVP.Get()) badge->gameObject()->SetActive(first);
    core::Logger::Debug(core::Str("Mvpinit rank ", ChartCtrl::MyRanking, first ? ": MVP" : ""));
}

void PlayerDiedUICtrl::HeartAnimPlay(bool isPlay) {
    ui::Image* heart = Heart.Get();
    if (!heart) return;
    core::Transform* t = heart->transform();
    // Killed first in both cases, so repeated calls never stack two pulses on one transform.
    tween::Kill(t);
    // Yoyo runs the scale up to 1.4 in 0.7 s and back in another 0.7 s, so one beat takes 1.4 s.
    if (isPlay) tween::Scale(t, kHeartScale, kHeartSeconds).SetLoops(-1, tween::LoopType::Yoyo);
}

void PlayerDiedUICtrl::setAdImgEnable(bool enable) {
    if (ui::Image* img = adImg.Get()) img->SetEnabled(enable);
}

// The revive page counts down; at 0 the result follows as if the player had gone on.
void PlayerDiedUICtrl::OnUpdate() {
    // Tapping revive freezes the countdown, so it cannot turn to the result page while the video
    // plays.
    if (!following_ || !revivePage_ || IsReviveClicked || IsContinueClicked) return;
    reviveTime -= core::Time::deltaTime();
    // The fill is the share of time left: 7.5 s of 10 gives 0.75. A ReviveTime of 0 set in the
    // layout would divide by zero, hence the check.
    if (ui::Image* fill = ReviveTimeSprite.Get()) fill->SetFillAmount(ReviveTime > 0 ? reviveTime / ReviveTime : 0);
    if (reviveTime > 0) return;
    // Runs once per countdown, since the call below closes the revive page and the next frame
    // returns early.
    GA_Ctrl::Settlementcontinue();
    ShowResultAfterInterstitial("复活倒计时跳转页面");
}

// ---------------------------------------------------------------- filler

void PlayerDiedUICtrl::SetKillCountRewardCount(int killCount, int RewardCount, const std::string& PlayerKillMe) {
    LastKillCount = killCount;
    // Paid before the screen is looked up, so the coins arrive even with no screen open. Each call
    // pays again, so call it once per result.
    GlobalPersistanceData::AddCoin(RewardCount);
    PlayerDiedUICtrl* screen = Instance.Get();
    if (!screen) return;
    screen->KillCointCount = RewardCount;
    SetText(screen->KillCountText, std::to_string(killCount));
    SetText(screen->KillCountText2, std::to_string(killCount));
    SetText(screen->KillCoinCountText, std::to_string(RewardCount));
    SetText(screen->KillCoinCountText2, std::to_string(RewardCount));
    // The offer shows the doubled sum: a reward of 25 reads "+50".
    SetText(screen->CoinCountX2, "+" + std::to_string(2 * RewardCount));
    SetText(screen->PlayerWhoKillMe, PlayerKillMe);
}

// ---------------------------------------------------------------- buttons

// The watched video revives the tank: a revive page whose video only closed the screen would
// take the video and give nothing.
void PlayerDiedUICtrl::OnRevive(ui::Button* pressed) {
    if (IsReviveClicked) return;
    // Must be set before ShowAD: a starting video drops the ready flag, and OnVideoReady would
    // take that as a lost offer and turn to the result page with an interstitial.
    IsReviveClicked = true;
    GA_Ctrl::ScreenReviveClick();
    if (pressed) pressed->SetInteractable(false);
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackRevive>(ReviveType::clickNotDone));
    HudShow(true);
    AdShown(TeaAnalystic::kAdVideo, "复活", false);
}

void PlayerDiedUICtrl::OnContinue() {
    IsContinueClicked = true;
    // This also sets IsShowInterAd, which is what keeps later flag changes from reopening the
    // revive page.
    RequestInterstitial("死亡继续");
    GA_Ctrl::ScreenContinueclick();
    ShowPage(C1.Get(), false);
    ShowPage(C2.Get(), true);
    GA_Ctrl::SettlementScreeneviveloaded(IAP_Ad::IsVideoADPlayable.Value());
    MVPInit();
    HeartAnimPlay(false);
}

void PlayerDiedUICtrl::OnWatchVideo() {
    ui::Button* button = WatchVideoBTN.Get();
    // Repeats the button's own state check, so a direct call after the first use cannot start a
    // second video.
    if (button && !button->IsInteractable()) return;
    GA_Ctrl::SettlementDoubleCoinClick();
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackDoubleCoin>(KillCointCount, nullptr));
    AdShown(TeaAnalystic::kAdVideo, "双倍金币", false);
    // Nothing in this class enables it again, so the doubling is offered once per screen.
    if (button) button->SetInteractable(false);
    SetText(KillCoinCountText2, std::to_string(2 * KillCointCount));  // shown at once; the coins come with the video
}

void PlayerDiedUICtrl::OnGotoMainUI() {
    GameEvent::evtGameOver.Raise(GameOverOperationType::gotoMainUI);
}

void PlayerDiedUICtrl::OnRestart() {
    // Disabled before the event is raised, so a second tap cannot ask for another restart.
    if (ui::Button* b = RestartBTN.Get()) b->SetInteractable(false);
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    HudShow(true);
}

void PlayerDiedUICtrl::OnShare() {
    GA_Ctrl::ShareCount(true);
}

void RegisterPlayerDiedUICtrlType() {
    static bool done = false;
    // The static flag makes repeated calls harmless: the type and its fields are registered once.
    if (done) return;
    done = true;
    core::RegisterType<PlayerDiedUICtrl>("PlayerDiedUICtrl")
        .Field("C1", &PlayerDiedUICtrl::C1)
        .Field("C2", &PlayerDiedUICtrl::C2)
        .Field("ReviveBTN", &PlayerDiedUICtrl::ReviveBTN)
        .Field("ReviveBTN_Circle", &PlayerDiedUICtrl::ReviveBTN_Circle)
        .Field("ClickToContinueBTN", &PlayerDiedUICtrl::ClickToContinueBTN)
        .Field("WatchVideoBTN", &PlayerDiedUICtrl::WatchVideoBTN)
        .Field("RestartBTN", &PlayerDiedUICtrl::RestartBTN)
        .Field("gotoMainUIBTN", &PlayerDiedUICtrl::gotoMainUIBTN)
        .Field("ShareBtn", &PlayerDiedUICtrl::ShareBtn)
        .Field("Heart", &PlayerDiedUICtrl::Heart)
        .Field("ReviveTimeSprite", &PlayerDiedUICtrl::ReviveTimeSprite)
        .Field("MVP", &PlayerDiedUICtrl::MVP)
        .Field("myTankIcon", &PlayerDiedUICtrl::myTankIcon)
        .Field("adImg", &PlayerDiedUICtrl::adImg)
        .Field("KillCountText", &PlayerDiedUICtrl::KillCountText)
        .Field("KillCountText2", &PlayerDiedUICtrl::KillCountText2)
        .Field("KillCoinCountText", &PlayerDiedUICtrl::KillCoinCountText)
        .Field("KillCoinCountText2", &PlayerDiedUICtrl::KillCoinCountText2)
        .Field("CoinCountX2", &PlayerDiedUICtrl::CoinCountX2)
        .Field("PlayerWhoKillMe", &PlayerDiedUICtrl::PlayerWhoKillMe)
        .Field("ReviveTime", &PlayerDiedUICtrl::ReviveTime);
}
