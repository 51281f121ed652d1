// The offline-earnings page and the offer it shows.
#include "game/modes/idletd/OfflineRewardPage.h"

#include <algorithm>
#include <memory>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/RewardManager.h"
#include "game/data/TankUpgradeManager.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NetWork.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// A child by its slash path under the page's view.
core::GameObject* FindPath(core::GameObject* root, std::string_view path) {
    core::Transform* t = root ? root->transform()->Find(path) : nullptr;
    return t ? t->gameObject() : nullptr;
}

// A missing element is reported here and comes back as an empty Ref, so callers must test Get()
// before use; the page then works without that element.
template <typename W>
core::Ref<W> FindWidget(core::GameObject* root, std::string_view path) {
    core::GameObject* go = FindPath(root, path);
    W* widget = go ? go->GetComponent<W>() : nullptr;
    if (!widget) core::ErrorChannel::Report(core::Str("offline reward page: no element \"", path, "\""));
    return core::Ref<W>(widget);
}

void SetText(const core::Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}

std::string Times(int multiplier) {
    return MainMenuUICtrl::getContentTxt("156") + " ×" + std::to_string(multiplier);
}

}  // namespace

// ---- rates

int OfflineRates::Rate(int baseRate, int extraVariants) {
    // A base of 7 with one extra variant gives 7 × 1.2 = 8.4, cut to 8.
    const float factor = 1.0f + 0.2f * static_cast<float>(extraVariants);
    return static_cast<int>(static_cast<float>(baseRate) * factor);
}

OfflineRates OfflineRates::FromProfile() {
    OfflineRates out;
    std::map<int, int>& levels = TankUpgradeManager::Instance().dicTankLevel;
    std::map<int, int> baseRates;
    for (const auto& [id, tank] : GlobalPersistanceData::Instance().AllTanks) {
        // The thousands of an identifier are its model, so 3002 belongs to model 3 and every
        // variant of a model shares one level and one base rate.
        const int model = id / 1000;
        // This runs before the ownership test, so merely working out the rates can add level 0
        // entries for models the player does not own.
        const int level = levels.try_emplace(model, 0).first->second;
        if (!tank->Owned.Value()) continue;
        // The table is read once per model. When no rate could be stored, the next owned variant
        // of the same model tries again.
        if (!baseRates.contains(model)) {
            const std::vector<TankUpgradeConfig>& rows = MyInfoData::getTankUpgradeConfig(model);
            // A level past the table's last row has no rate: the model earns nothing shown.
            if (level >= 0 && static_cast<std::size_t>(level) < rows.size()) {
                if (std::optional<int> base =
                        configparse::ParseInt(rows[static_cast<std::size_t>(level)].offLineReward))
                    baseRates[model] = *base;
                else
                    core::ErrorChannel::Report(core::Str("offline earnings: unreadable offLineReward of tank type ",
                                                         model, " at level ", level));
            }
        }
        // The first owned variant stores 0 and each later one adds 1, so three owned variants end
        // as 2 extras. A model is counted here even when it has no base rate.
        if (auto at = out.tankNumDic.find(model); at != out.tankNumDic.end()) {
            ++at->second;
        } else {
            out.tankNumDic[model] = 0;
            out.tankIdDic[model] = id;
        }
    }
    // The rates wait for a second loop because the number of extra variants is known only after
    // every tank has been visited.
    for (const auto& [model, base] : baseRates) {
        const int rate = Rate(base, out.tankNumDic[model]);
        out.tankOfflineRewardDic[model] = rate;
        out.countEveMin += rate;
    }
    return out;
}

// ---- data

int OfflineRewardPageDate::Offer(std::int64_t secondsAway, int countEveMin) {
    // Past the cap the counted time would halve the multiplier; hold the value below it instead.
    const std::int64_t a = std::min<std::int64_t>(secondsAway, offlineRewardTime - 1);
    // Twice the time goes into the ratio: 3600 s at a rate of 100 gives t = 7200, a ratio of 1 and
    // c = 100, so 200 coins. At or past the cap a is 7199, the ratio just under 2 and c = 199, so
    // 398 coins. A negative absence counts as 0.
    const std::int64_t t = a < 0 ? 0 : 2 * a;
    const int c = static_cast<int>(static_cast<float>(t) / static_cast<float>(offlineRewardTime) *
                                   static_cast<float>(countEveMin));
    // Doubling after the truncation makes every offer even, except that an offer of 0 is raised to
    // 1.
    const int coins = 2 * c;
    return coins == 0 ? 1 : coins;
}

OfflineRewardPageDate::TimeDisplay OfflineRewardPageDate::Time(std::int64_t secondsAway) {
    // 3900 s is 65 minutes, shown as "01:05" with the slider at 65 / 480, about 0.135. The clamp
    // to 120 keeps the hour a single digit, which the fixed leading "0" relies on, and the slider
    // at no more than a quarter.
    const int minutes = static_cast<int>(std::clamp<std::int64_t>(secondsAway / 60, 0, 120));
    const int hours = minutes / 60;
    const int rest = minutes % 60;
    return {static_cast<float>(minutes) / 480.0f,
            "0" + std::to_string(hours) + (rest < 10 ? ":0" : ":") + std::to_string(rest)};
}

// The summed rate and the time away must both be in place before Offer is called. Without a usable
// leave time the absence counts as 0 seconds and the offer is 1 coin.
void OfflineRewardPageDate::Reflesh() {
    OfflineRates rates = OfflineRates::FromProfile();
    tankOfflineRewardDic = std::move(rates.tankOfflineRewardDic);
    tankNumDic = std::move(rates.tankNumDic);
    tankIdDic = std::move(rates.tankIdDic);
    countEveMin = rates.countEveMin;
    secondsAway = OfflineRewardMgr::Instance().SecondsAway().value_or(0);
    rewardCoinCount = Offer(secondsAway, countEveMin);
}

// ---- page

OfflineRewardPage::OfflineRewardPage() : TTUIPage(UIType::Normal, UIMode::DoNothing, UICollider::WithBg) {
    uiPath = "离线奖励界面";
    // date() casts this pointer without a check, so it must hold an OfflineRewardPageDate.
    uiDate = std::make_unique<OfflineRewardPageDate>();
}

void OfflineRewardPage::Awake(core::GameObject* go) {
    rewardTxt = FindWidget<ui::Text>(go, "bk/rewardImg/rewardTxt");
    beishuTxt = FindWidget<ui::Text>(go, "bk/admondBt/beishuTxt");
    closeBt = FindWidget<ui::Button>(go, "bk/closeBt");
    getBt = FindWidget<ui::Button>(go, "bk/getBt");
    admondBt = FindWidget<ui::Button>(go, "bk/admondBt");
    adBt = FindWidget<ui::Button>(go, "bk/adBt");
    // Looked up with FindPath rather than FindWidget, so a missing marker is not reported.
    load = core::Ref<core::GameObject>(FindPath(go, "bk/adBt/adImg/load"));
    adImg = FindWidget<ui::Image>(go, "bk/adBt/adImg");
    timeSlider = FindWidget<ui::Slider>(go, "bk/timeBg/timeSlider");
    timeTxt = FindWidget<ui::Text>(go, "bk/timeBg/timeTxt");
    if (ui::Button* b = adBt.Get())
        if (ui::Text* caption = b->gameObject()->GetComponentInChildren<ui::Text>(true)) adBtTxt = core::Ref(caption);

    // The listener holds only the method and looks the page up at each click, so a click after the
    // page has gone does nothing instead of reaching a dead object.
    auto bind = [](const core::Ref<ui::Button>& button, void (OfflineRewardPage::*method)()) {
        if (ui::Button* b = button.Get())
            b->onClick.AddListener([method] {
                if (OfflineRewardPage* page = TTUIPage::GetPage<OfflineRewardPage>()) (page->*method)();
            });
    };
    bind(closeBt, &OfflineRewardPage::OnCloseBtClick);
    bind(getBt, &OfflineRewardPage::OnGetRewardBtClick);
    bind(admondBt, &OfflineRewardPage::OnCostGemGetRewardBtClick);
    bind(adBt, &OfflineRewardPage::OnGetThreeRewardBtClick);

    if (core::GameObject* marker = load.Get()) marker->SetActive(false);
    if (ui::Image* icon = adImg.Get()) icon->color = core::Color::White();
}

// Without this reset a page reused after a payout would refuse every offer, and closing it would
// pay nothing.
void OfflineRewardPage::Active() {
    TTUIPage::Active();
    paid_ = false;
}

// Only displays what Reflesh has stored in date(); nothing is worked out again, so the amount
// shown is the one the buttons pay from.
void OfflineRewardPage::Refresh() {
    const OfflineRewardPageDate& d = date();
    SetText(rewardTxt, std::to_string(d.rewardCoinCount));
    SetText(adBtTxt, Times(beishu));
    SetText(beishuTxt, Times(gemBeiShu));
    // The page is reused: the gem button and the time follow this showing, not the first.
    if (ui::Button* b = admondBt.Get()) b->SetInteractable(GlobalPersistanceData::GetGemCount() >= costGemValue);
    const OfflineRewardPageDate::TimeDisplay time = OfflineRewardPageDate::Time(d.secondsAway);
    if (ui::Slider* s = timeSlider.Get()) s->SetValue(time.slider);
    SetText(timeTxt, time.clock);
}

// paid_ is set before the pop-up is asked for, so a second click while it is showing cannot pay
// again. The callback looks the page up afresh because it may be gone by the time the player
// continues.
void OfflineRewardPage::Grant(RewardType source, int count) {
    paid_ = true;
    RewardManager::Instance().ShowReward(source, RewardGood::coin, count, [] {
        if (OfflineRewardPage* page = TTUIPage::GetPage<OfflineRewardPage>()) page->OnGetThreeRewardBtClickSuccess();
    });
}

// After OnCloseBtClick the page is already closed when the pop-up's callback arrives, and the test
// keeps it from being closed twice.
void OfflineRewardPage::OnGetThreeRewardBtClickSuccess() {
    if (isActive()) TTUIPage::ClosePage(this);
}

void OfflineRewardPage::OnGetRewardBtClick() {
    if (paid_) return;
    Grant(RewardType::WatchAd, date().rewardCoinCount);
}

void OfflineRewardPage::OnCloseBtClick() {
    if (isActive()) TTUIPage::ClosePage(this);
    // Closing never forfeits the coins.
    if (!paid_) Grant(RewardType::WatchAd, date().rewardCoinCount);
}

// Leaves paid_ unset until the video's callback runs, so a video that never pays does not use up
// the other offers.
void OfflineRewardPage::OnGetThreeRewardBtClick() {
    if (paid_) return;
    if (!IAP_Ad::GetIsVideoADPlayable(kVideoPlacement)) return;
    GameAnalysticCtrl::Instance().videoId = kVideoPlacement;
    if (!IAP_Ad::IsVideoADPlayable.Value()) NetWork::isShowShadow = true;
    // The amount is fixed before the video and captured by value, so it does not depend on the
    // page surviving. An offer of 200 becomes 600.
    const int count = beishu * date().rewardCoinCount;
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackDoubleCoin>(0, [count] {
        OfflineRewardPage* page = TTUIPage::GetPage<OfflineRewardPage>();
        // Another offer may have been taken while the video was pending; in that case the video
        // adds nothing.
        if (page && page->paid_) return;
        if (page)
            page->Grant(RewardType::WatchAd, count);
        else  // the page went with its scene; the watched video still pays
            RewardManager::Instance().ShowReward(RewardType::WatchAd, RewardGood::coin, count, nullptr);
    }));
    // Sent after the ShowAD call and outside its callback, so this event does not mean that the
    // reward was paid.
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdVideo)},
                                           {"ad_position", "离线奖励"}});
}

void OfflineRewardPage::OnCostGemGetRewardBtClick() {
    if (paid_) return;
    // Pay first; the five-fold coins come only with the gems spent.
    if (!GlobalPersistanceData::CostGem(costGemValue)) return;
    // An offer of 200 pays 1000 here. The separate reward type sets it apart from the collect and
    // video payouts, which share WatchAd.
    Grant(RewardType::OfflineAdmond, gemBeiShu * date().rewardCoinCount);
    // Logged after CostGem succeeded, so coin_left is the balance left after the purchase.
    TeaAnalystic::Analystic("gt_cost_coins", {{"lev", TeaAnalystic::PlayerLevel()},
                                              {"coin_type", "钻石"},
                                              {"method", "离线奖励"},
                                              {"coin_num", std::to_string(costGemValue)},
                                              {"coin_left", std::to_string(GlobalPersistanceData::GetGemCount())}});
}
