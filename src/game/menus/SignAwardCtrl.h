// SignAwardCtrl: the seven-day sign-in calendar "UIPrefab/签到界面": one claim per
// calendar day, the claim dialog and its bonus box paid by a rewarded video.
#pragma once

#include <string>
#include <vector>

#include "game/data/RewardInfo.h"
#include "game/data/SignAward.h"
#include "game/frame/PanelMgr.h"
#include "platform/core/Object.h"
#include "platform/save/DateTime.h"

class SignAwardItemCtrl;
namespace ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace ui

class SignAwardCtrl : public PanelBase {
public:
    static constexpr const char* kResource = "UIPrefab/签到界面";
    static constexpr const char* kShowClip = "qian_dao_jie_mian";
    static constexpr int kVideoPlacement = 15;
    static constexpr int kBonusBoxId = 3;

    // ---- the calendar rules, worked out on the saved days
    // The day's date falls on the calendar day of `today`.
    [[nodiscard]] static bool IsOn(const SignAward& day, save::DateTime today);
    // When no day carries today's date, the first day not yet claimed gets it; the
    // main menu dates the days by the same rule. A finished calendar dates nothing.
    static void SetDateTime(save::DateTime today);
    // The day claimable today, or -1.
    [[nodiscard]] static int ClaimableDay(save::DateTime today);
    // The bonus box: coins, gems and experience of its row, those above 0, in that order.
    [[nodiscard]] static std::vector<RewardInfo> BonusBox();

    using PanelBase::Init;
    void OnStart() override;  ///< the first frame: dates today's day, builds the days and the dialog
    void OnDestroy() override;
    void Show() override;
    void Hide() override;

    void SetDateTime();  ///< with today's local date
    void Init();         ///< builds the seven days and makes today's claimable
    void InitGift();
    void OnBtnClick(int i);
    void OnGiftCloseClick();
    void GetBaseReward();
    void OnVideoClick();
    void OnVideoBtClickSuccess();

    bool isSignToday = false;                                  ///< a claim was made through this panel object
    std::vector<core::Ref<SignAwardItemCtrl>> signAwardItems;  ///< day 1 first
    std::vector<core::Ref<ui::Text>> dayTxts;
    std::string CoinSprit = "UI/shop/金币奖励";
    std::string DiamondSprit = "UI/shop/钻石3勾边";
    core::Ref<ui::CanvasGroup> cg;
    core::Ref<ui::Button> GetBtn;
    core::Ref<ui::Button> CloseBtn;
    core::Ref<ui::Text> signinTxt;
    int _dayId = 0;
    core::Ref<core::GameObject> checkInGift;
    core::Ref<core::GameObject> giftBg, giftTop;
    core::Ref<ui::Button> giftCloseBtn, closeBtn;
    core::Ref<ui::Button> giftBoxBtn, giftGetBtn;

private:
    void ShowTexts();
};
