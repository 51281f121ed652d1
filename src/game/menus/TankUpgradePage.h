// TankUpgradePage: the page "坦克升级系统" where an owned tank model is upgraded with
// coins over time, sped up by a video, with its stats, and free coins on a cooldown;
// TankUpgradePageDate is its data (the owned models, the selection and its rows).
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/data/SaveKeys.h"
#include "game/frame/GameEvent.h"
#include "game/frame/TTUIPage.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/save/DateTime.h"

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class TankUpgradePageDate : public UIDate {
public:
    static constexpr float adTimming = 120;  ///< seconds between free-coin videos
    // Shared with the skill upgrade screen: a video on either cools both down.
    static constexpr const char* lastWatchTime_Key = savekeys::kLastWatchTime_TankUpgradePageDate;

    // One identifier per owned model, the first met in the profile's tank order.
    void Reflesh() override;
    void ClearDate() override;

    [[nodiscard]] int seleteTankId() const;  ///< 0 while there is no list
    [[nodiscard]] int seleteModel() const { return seleteTankId() / 1000; }

    // Seconds left of the free-coin cooldown, 0 when there is none. Logs "CheckTimming:"
    // with the seconds since the last payout. A payout in the future holds nothing.
    [[nodiscard]] static int FreeCoinCoolDownLeft();

    std::optional<std::vector<int>> ownerTankIdLis;
    std::optional<std::vector<int>> modleIdLst;  ///< the models of ownerTankIdLis, same order
    int seleteIndex = 0;
    int seleteTankLevel = 0;                                                    ///< the selected model's level index
    std::optional<TankUpgradeConfig> tankUpgradeConfig, nextTankUpgradeConfig;  ///< none past the table's end
    std::optional<LogicData> logicData;                                         ///< the level-0 stats
    TankSkinConfigure skinConfig;  ///< of the player's current tank, not the shown one
    bool isTimming = false;        ///< the free-coin video is cooling down
    save::DateTime lastWatchTime{};
};

class TankUpgradePage : public TTUIPage {
public:
    static constexpr int adRewardCoinCount = 1000;  ///< coins of the free-coin video
    static constexpr int kSpeedUpPlacement = 11;
    static constexpr int kFreeCoinPlacement = 10;

    // ---- the rules, worked out without the page
    // Seconds a speed-up video takes off: (int)(reducePercent × consumeTime); 0 on a bad row.
    [[nodiscard]] static int ReduceSeconds(const TankUpgradeConfig& row);
    // The minutes on the speed-up button: (int)(reducePercent × consumeTime / 60), at least 1.
    [[nodiscard]] static int ReduceMinutes(const TankUpgradeConfig& row);
    // One property row: its name's text id, its value, and the next level's increase
    // (none at the last row).
    struct PropertyRow {
        int nameId;
        std::string value;
        std::optional<std::string> increase;
    };
    // The seven rows: six stats (base = level-0 stat × skin factor) and the offline earning.
    [[nodiscard]] static std::vector<PropertyRow> PropertyRows(const LogicData& base, const TankSkinConfigure& skin,
                                                               const TankUpgradeConfig& row,
                                                               const TankUpgradeConfig* next);
    // Moves the start of a running upgrade of `model` back by the row's reduction and
    // saves it. False, changing nothing, when no upgrade of the model runs: a video
    // never raises a level by itself.
    static bool SpeedUp(int model);
    // Pays the row's price and starts the model's timer, saved together in one batch.
    // False when the coins are short (nothing spent), the price is unreadable, or an
    // upgrade already runs or the model is at its last level.
    static bool StartUpgrade(int model);

    // A normal page without a back entry or a collider, made from "坦克升级系统".
    TankUpgradePage();

    void Awake(core::GameObject* go) override;
    void Active() override;
    void Hide() override;
    // The scene took the view with it: the listeners and countdowns go too.
    void UIOnDestroy() override;

    void ShowDescrib();
    void CheckTimming();
    void OnUpgradeBtClick();
    void OnResumeBtClick();
    void OnFreeGetBtClick();
    void OnTurnLeftClick();
    void OnTurnRightClick();
    void OnCloseClick();

    // Listeners of the upgrade event, while the page shows.
    void TankUpgradeSuccess(int model, TankUpgradeState state);
    void Timming(int model, TankUpgradeState state);

    [[nodiscard]] TankUpgradePageDate& date() const { return *static_cast<TankUpgradePageDate*>(uiDate.get()); }

    core::Ref<ui::Button> closeBt, closeBg, leftBt, rightBt, reduceTime, getBt, upgradeBt;
    core::Ref<ui::Image> tankImg, timingImg, timingAdImg, skillIcon, timeProgressImg;
    core::Ref<ui::Text> timmingTxt, adRewardCoinTxt, adTimingTxt, levelTxt, reduceTimeBtText, updateBtText, successTip,
        skillTipText, upgradeTxt, upgradingTxt;
    core::Ref<core::GameObject> gridBar, adTimingBg;
    bool isHide = false;  ///< closing under way

private:
    void ShowTank();
    void PlayUpgradeAni();
    void StopBarUpdate();
    void StopListening();
    core::Routine BarUpdate();
    core::RoutineHandle barUpdate_;  ///< the cooldown bar's per-frame update, on the routine host
    bool listening_ = false;
};
