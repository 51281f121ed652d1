// PlayerDiedUICtrl: a two-page death screen of a scene layout: the revive page and the result page.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

// Made with its scene. 0.7 s after it is made (and once no rating prompt shows) it follows the
// video-ready flag: with a video ready and a revive still allowed it offers the revive (C1),
// otherwise it requests one interstitial and shows the result (C2). Its one-shot flags are
// never reset: a second death in the same scene finds them set.
class PlayerDiedUICtrl : public core::Behaviour {
public:
    static constexpr float kWaitSeconds = 0.7f;        ///< from creation to the first page
    static constexpr float kRatingPollSeconds = 0.1f;  ///< while the rating prompt shows
    static constexpr float kHeartScale = 1.4f;
    static constexpr float kHeartSeconds = 0.7f;

    static inline core::Ref<PlayerDiedUICtrl> Instance;  ///< the screen while it exists
    static inline int LastKillCount = 0;                 ///< kills shown by the filler; the rating prompt reports it

    void DestoryUI();                 ///< the watched revive video removes the screen
    void setUIState(int state);       ///< 1 revive page, 2 result page (with MVPInit), 3 neither
    void MVPInit();                   ///< the tank's icon, and the badge for the chart's first place
    void HeartAnimPlay(bool isPlay);  ///< the heart's endless pulse, or none
    // Fills the result figures of the open screen and pays the reward.
    static void SetKillCountRewardCount(int killCount, int RewardCount, const std::string& PlayerKillMe);
    void setAdImgEnable(bool enable);

    // The buttons' steps.
    void OnRevive(ui::Button* pressed);
    void OnContinue();
    void OnWatchVideo();
    void OnGotoMainUI();
    void OnRestart();
    void OnShare();

    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // Set in the layout.
    core::Ref<ui::CanvasGroup> C1, C2;
    core::Ref<ui::Button> ReviveBTN, ReviveBTN_Circle, ClickToContinueBTN, WatchVideoBTN;
    core::Ref<ui::Button> RestartBTN, gotoMainUIBTN, ShareBtn;
    core::Ref<ui::Image> Heart, ReviveTimeSprite, MVP, myTankIcon, adImg;
    core::Ref<ui::Text> KillCountText, KillCountText2, KillCoinCountText, KillCoinCountText2, CoinCountX2,
        PlayerWhoKillMe;

    float ReviveTime = 10.0f;  ///< seconds the revive page waits before the result shows
    float reviveTime = 10.0f;  ///< seconds left; reset whenever the revive page opens
    int KillCointCount = 0;    ///< coins of the kills; set by the filler
    bool IsReviveClicked = false, IsContinueClicked = false, IsShowInterAd = false;

    // State of the page on show, for the countdown and for tests.
    [[nodiscard]] bool revivePageOpen() const { return revivePage_; }
    [[nodiscard]] bool resultPageOpen() const { return resultPage_; }

private:
    core::Routine waitInit();
    void OnVideoReady(bool playable);
    void ShowResultAfterInterstitial(const char* position);
    void RequestInterstitial(const char* position);
    void ShowPage(ui::CanvasGroup* group, bool show);

    bool revivePage_ = false, resultPage_ = false;
    bool following_ = false;  ///< the video-ready flag is followed (after the first wait)
    bool ownsHook_ = false;
    std::uint64_t reviveListener_ = 0, reviveCircleListener_ = 0, continueListener_ = 0, videoListener_ = 0,
                  restartListener_ = 0, homeListener_ = 0, shareListener_ = 0;
};

void RegisterPlayerDiedUICtrlType();
