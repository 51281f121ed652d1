// Long-term achievement progress (seven counters, each with a claim state and
// an in-match tip flag per tier), the tanks already played, the login-day
// streak and the seven-day sign-in calendar. Every change is saved at once.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/SaveKeys.h"
#include "game/data/SignAward.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/rx/Observable.h"
#include "platform/save/DateTime.h"

class MyAchievementData : public core::Behaviour {
public:
    // The seven achievements, in the order their counters load.
    enum Achievement { KillCount, GameCount, KillBest, AccLoginDay, UsedSkin, ShootShell, ReciveCoin, kCount };

    struct Keys {
        const char* counter;
        const char* buttonStatus;
        const char* tip;
        const char* tipName;  ///< the name the in-match pop-up knows it by
    };
    static constexpr std::array<Keys, kCount> kKeys{{
        {savekeys::kMyKillCount, savekeys::kMyKillCountButtonStatus, savekeys::kMyKillCountTip, "击杀坦克总数"},
        {savekeys::kMyGameCount, savekeys::kMyGameCountButtonStatus, savekeys::kMyGameCountTip, "游戏局数"},
        {savekeys::kMyKillBestValue, savekeys::kMyKillBestCountButtonStatus, savekeys::kMyKillBestCountTip,
         "单局杀人数"},
        {savekeys::kMyAccLoginDay, savekeys::kMyAccLoginDayButtonStatus, savekeys::kMyAccLoginDayTip, "连续登录"},
        {savekeys::kMyUseSkinCount, savekeys::kMyUsedSkinCountButtonStatus, savekeys::kMyUsedSkinCountTip,
         "使用不同的皮肤游戏"},
        {savekeys::kMyShootShellCount, savekeys::kMyShootShellCountButtonStatus, savekeys::kMyShootShellTip,
         "一共发射炮弹"},
        {savekeys::kMyReciveCoinCount, savekeys::kMyRecieveCoinCountButtonStatus, savekeys::kMyRecieveCoinCountTip,
         "积累金币"},
    }};
    static constexpr int kSignDays = 7;

    // The achievement the in-match pop-up names; nothing for another name.
    [[nodiscard]] static std::optional<Achievement> ByTipName(std::string_view name);

    static MyAchievementData& Instance();
    [[nodiscard]] static bool Exists();
    static void ResetForTests();

    // ---- values (one observable per counter, set and never replaced)
    std::array<rx::ReactiveProperty<int>, kCount> counters;
    std::array<std::vector<ReciveStatuType>, kCount> buttonStatus;
    std::array<std::vector<bool>, kCount> tips;
    std::vector<int> MyUsedSkinList;
    rx::ReactiveProperty<save::DateTime> MyLoginTime;
    std::vector<SignAward> SignAwardList;
    rx::ReactiveProperty<bool> ShareAward{true};

    rx::ReactiveProperty<int>& MyKillCount() { return counters[KillCount]; }
    rx::ReactiveProperty<int>& MyGameCount() { return counters[GameCount]; }
    rx::ReactiveProperty<int>& MyKillBestValue() { return counters[KillBest]; }
    rx::ReactiveProperty<int>& MyAccLoginDay() { return counters[AccLoginDay]; }
    rx::ReactiveProperty<int>& MyUseSkinCount() { return counters[UsedSkin]; }
    rx::ReactiveProperty<int>& MyShootShellCount() { return counters[ShootShell]; }
    rx::ReactiveProperty<int>& MyReciveCoinCount() { return counters[ReciveCoin]; }

    // ---- counters
    static void AddMyKillCount(int n) { AddCounter(KillCount, n); }
    static void AddMyGameCount(int n) { AddCounter(GameCount, n); }
    static void AddMyShootShellCount(int n) { AddCounter(ShootShell, n); }
    static void AddMyReciveCoinCount(int n) { AddCounter(ReciveCoin, n); }
    static void AddMyAccLoginDay(int n) { AddCounter(AccLoginDay, n); }
    static void SetMyKillBestValue(int n) { SetCounter(KillBest, n); }
    static void SetMyAccLoginDay(int n) { SetCounter(AccLoginDay, n); }
    static void SetMyUseSkinCount(int n) { SetCounter(UsedSkin, n); }
    static bool AddMyUsedSkinList(int id);
    static void SetMyLoginTime(save::DateTime time);
    static void SetShareAward(bool getaward);

    // ---- claim states and tip flags, by 0-based tier; an index outside the list is refused
    static void SetButtonStatus(Achievement which, int level, ReciveStatuType statu);
    static void SetTip(Achievement which, int level, bool tip);
    static void SetMyKillCountButtonStatus(int level, ReciveStatuType s) { SetButtonStatus(KillCount, level, s); }
    static void SetMyGameCountButtonStatus(int level, ReciveStatuType s) { SetButtonStatus(GameCount, level, s); }
    static void SetMyKillBestCountButtonStatus(int level, ReciveStatuType s) { SetButtonStatus(KillBest, level, s); }
    static void SetMyAccLoginDayButtonStatus(int level, ReciveStatuType s) { SetButtonStatus(AccLoginDay, level, s); }
    static void SetMyUsedSkinCountButtonStatus(int level, ReciveStatuType s) { SetButtonStatus(UsedSkin, level, s); }
    static void SetMyShootShellCountButtonStatus(int level, ReciveStatuType s) {
        SetButtonStatus(ShootShell, level, s);
    }
    static void SetMyRecieveCoinCountButtonStatus(int level, ReciveStatuType s) {
        SetButtonStatus(ReciveCoin, level, s);
    }
    static void SetMyKillCountTip(int level, bool tip) { SetTip(KillCount, level, tip); }
    static void SetMyGameCountTip(int level, bool tip) { SetTip(GameCount, level, tip); }
    static void SetMyKillBestCountTip(int level, bool tip) { SetTip(KillBest, level, tip); }
    static void SetMyAccLoginDayTip(int level, bool tip) { SetTip(AccLoginDay, level, tip); }
    static void SetMyUsedSkinCountTip(int level, bool tip) { SetTip(UsedSkin, level, tip); }
    static void SetMyShootShellTip(int level, bool tip) { SetTip(ShootShell, level, tip); }
    static void SetMyRecieveCoinCountTip(int level, bool tip) { SetTip(ReciveCoin, level, tip); }

    // ---- tiers reached: the index of the first target above the counter
    [[nodiscard]] static int GetLevel(Achievement which);
    [[nodiscard]] static int GetMyKillCountLevel() { return GetLevel(KillCount); }
    [[nodiscard]] static int GetMyGameCountLevel() { return GetLevel(GameCount); }
    [[nodiscard]] static int GetMyKillBestValueLevel() { return GetLevel(KillBest); }
    [[nodiscard]] static int GetMyAccLoginDayLevel() { return GetLevel(AccLoginDay); }
    [[nodiscard]] static int GetMyUseSkinCountLevel() { return GetLevel(UsedSkin); }
    [[nodiscard]] static int GetMyShootShellCountLevel() { return GetLevel(ShootShell); }
    [[nodiscard]] static int GetMyReciveCoinCountLevel() { return GetLevel(ReciveCoin); }
    // Targets of an achievement's tier table, in table order.
    [[nodiscard]] static std::vector<int> Targets(Achievement which);

    // ---- sign-in, day = entry index 0..6
    static void SetSignRecieveStatu(int day, ReciveStatuType statu);
    static void SetSignDateTime(int day, save::DateTime datetime);
    [[nodiscard]] static ReciveStatuType GetSignRecieveStatu(int day);
    [[nodiscard]] static SignAward GetSignAward(int day);

    // The login-day rule, run when the menu scene starts: calendar days, so a
    // daylight-saving day neither skips nor resets the streak.
    static void CountLoginDay();

private:
    void Init();
    void LoadClaimStates(Achievement which, const std::vector<int>& targets);
    void LoadTips(Achievement which, const std::vector<int>& targets);
    void LoadSignAwards();
    static void AddCounter(Achievement which, int n);
    static void SetCounter(Achievement which, int n);

    static inline core::Ref<MyAchievementData> instance_;
};
