// OfflineRewardPage: the page "离线奖励界面" that offers the coins earned while away
// (collect, triple by video, quintuple for gems); OfflineRewardPageDate works the offer out
// from the owned tanks' earning rates and the time away.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/data/RewardInfo.h"
#include "game/frame/TTUIPage.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class Image;
class Slider;
class Text;
}  // namespace ui

// Earning rates per owned model, as the offline page and the offline scene read them.
struct OfflineRates {
    std::map<int, int> tankOfflineRewardDic;  ///< model → rate; none for a model read past its last row
    std::map<int, int> tankNumDic;            ///< model → owned variants beyond the first
    std::map<int, int> tankIdDic;             ///< model → the first owned tank identifier met
    int countEveMin = 0;                      ///< the sum of the rates

    // From the profile's tank map and the upgrade levels; a model met without a level
    // gets level 0 in the upgrade manager.
    [[nodiscard]] static OfflineRates FromProfile();
    // base × (1 + 0.2 × extra variants), in single precision, truncated.
    [[nodiscard]] static int Rate(int baseRate, int extraVariants);
};

class OfflineRewardPageDate : public UIDate {
public:
    static constexpr int offlineRewardTime = 7200;  ///< the counted absence's cap, seconds

    // The offer for `secondsAway` at the summed rate `countEveMin`: never below 1, and from
    // the cap on it keeps the value it had just below it, so staying away longer never pays less.
    [[nodiscard]] static int Offer(std::int64_t secondsAway, int countEveMin);

    // The time display: minutes away (truncated, 0 to 120) on a slider of 480 minutes, and the
    // clock "0H:MM".
    struct TimeDisplay {
        float slider;
        std::string clock;
    };
    [[nodiscard]] static TimeDisplay Time(std::int64_t secondsAway);

    // Rates from the profile, then the offer for the time since the saved leave time.
    void Reflesh() override;
    void ClearDate() override {}

    int rewardCoinCount = 0;
    int countEveMin = 0;
    std::int64_t secondsAway = 0;
    std::map<int, int> tankOfflineRewardDic, tankNumDic, tankIdDic;
};

class OfflineRewardPage : public TTUIPage {
public:
    static constexpr int kVideoPlacement = 9;

    int beishu = 3;         ///< video multiplier
    int gemBeiShu = 5;      ///< gem multiplier
    int costGemValue = 20;  ///< gems for the five-fold offer

    // A normal page with a backdrop, made from "离线奖励界面".
    OfflineRewardPage();

    void Awake(core::GameObject* go) override;
    void Active() override;
    void Refresh() override;

    void OnCloseBtClick();
    void OnGetRewardBtClick();
    void OnGetThreeRewardBtClick();
    void OnCostGemGetRewardBtClick();
    void OnGetThreeRewardBtClickSuccess();

    [[nodiscard]] OfflineRewardPageDate& date() const { return *static_cast<OfflineRewardPageDate*>(uiDate.get()); }
    // An offer of this showing was taken: every other choice is spent.
    [[nodiscard]] bool paid() const { return paid_; }

    core::Ref<ui::Text> rewardTxt, beishuTxt, adBtTxt, timeTxt;
    core::Ref<ui::Button> closeBt, getBt, admondBt, adBt;
    core::Ref<core::GameObject> load;
    core::Ref<ui::Image> adImg;
    core::Ref<ui::Slider> timeSlider;

private:
    // The reward pop-up for `count` coins; the page closes when the player continues.
    void Grant(RewardType source, int count);

    bool paid_ = false;
};
