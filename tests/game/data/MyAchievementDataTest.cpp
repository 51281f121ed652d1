/*
 * Checks the saved player progress behind the achievements, the seven-day sign-in calendar, the
 * login streak and the list of used tanks. The tests put values into the fixture's store, let
 * MyAchievementData build itself at the first Instance() call after a Restart(), and compare its
 * lists with what was saved back. Stored values therefore have to be in place before that call. A
 * check made after another Restart() shows that a change reached the store and was not merely held
 * in memory.
 */
#include <gtest/gtest.h>

#include <functional>

#include "game/data/LogicAccDayCtrl.h"
#include "game/data/MyAchievementData.h"
#include "game/data/ProfileFixture.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTypeSerializers.h"

namespace {

using profile_test::ProfileTest;
using MAD = MyAchievementData;
using S = ReciveStatuType;

class MyAchievementDataTest : public ProfileTest {};

TEST_F(MyAchievementDataTest, FreshInstallBuildsListsFromTheTables) {
    MAD& a = MAD::Instance();
    // The kill table starts at a target of 0: reached at once, and never tipped.
    EXPECT_EQ(a.buttonStatus[MAD::KillCount], (std::vector<S>{S::Finished, S::DontFinish, S::DontFinish}));
    EXPECT_EQ(a.tips[MAD::KillCount], (std::vector<bool>{true, false, false}));
    EXPECT_EQ(a.buttonStatus[MAD::ReciveCoin], (std::vector<S>{S::DontFinish, S::DontFinish, S::DontFinish}));
    EXPECT_EQ(a.tips[MAD::ShootShell], (std::vector<bool>{false, false}));

    // The calendar follows the days, not the table's row order.
    ASSERT_EQ(a.SignAwardList.size(), 7u);
    const std::pair<AwardTypeEnum, int> expected[] = {{AwardTypeEnum::Coin, 50},    {AwardTypeEnum::TankSkin, 2001},
                                                      {AwardTypeEnum::Diamond, 30}, {AwardTypeEnum::Coin, 80},
                                                      {AwardTypeEnum::Coin, 90},    {AwardTypeEnum::Diamond, 60},
                                                      {AwardTypeEnum::Coin, 200}};
    for (int d = 0; d < 7; ++d) {
        const SignAward entry = MAD::GetSignAward(d);
        EXPECT_EQ(entry.datetime, save::MakeDateTime(2000, 1, 1)) << d;
        EXPECT_EQ(entry.awardType, expected[d].first) << d;
        EXPECT_EQ(entry.awardNum, expected[d].second) << d;
        EXPECT_EQ(entry.recieveType, S::DontFinish) << d;
    }

    // The first start counts the first day.
    EXPECT_FALSE(Values().Exists("MyAccLoginDay"));
    MAD::CountLoginDay();
    EXPECT_EQ(a.MyAccLoginDay().Value(), 1);
    // The login time is kept as a bare date. The streak is measured from that midnight, not from
    // the hour of the start.
    EXPECT_EQ(a.MyLoginTime.Value(), save::MakeDateTime(2026, 5, 28));

    // Read back as built at the next start.
    Restart();
    EXPECT_EQ(MAD::Instance().SignAwardList[1].awardNum, 2001);
    EXPECT_EQ(MAD::Instance().MyAccLoginDay().Value(), 1);
}

TEST_F(MyAchievementDataTest, TheStreakCountsCalendarDays) {
    struct Step {
        int day, hour, minute;
        int streak;
        bool share;  ///< the share award was set again by this start
    };
    // Days of May 2026, UTC.
    const Step steps[] = {
        {1, 23, 50, 1, false},  // first start
        {2, 0, 10, 2, true},    // twenty minutes later, but the next day
        {2, 18, 0, 2, false},   // the same day again
        {5, 9, 0, 1, true},     // two days missed
        {6, 23, 59, 2, true},   // just under 48 hours after the counted midnight
        {8, 0, 0, 1, true},     // exactly 48 hours after it
        {7, 12, 0, 1, false},   // the clock was set back
    };
    // The rows build on each other: Restart() renews the singleton while the stored streak and
    // date carry over, so reordering them changes the expected values. The 8 May start comes one
    // minute over a day after the previous one, yet falls back to 1, because 48 hours have passed
    // since midnight of 6 May.
    for (const Step& s : steps) {
        At(2026, 5, s.day, s.hour, s.minute);
        Restart();
        MAD::Instance();
        // Cleared before counting, so a true flag afterwards can only have been set by this start.
        MAD::SetShareAward(false);
        MAD::CountLoginDay();
        EXPECT_EQ(MAD::Instance().MyAccLoginDay().Value(), s.streak) << "day " << s.day;
        EXPECT_EQ(MAD::Instance().ShareAward.Value(), s.share) << "day " << s.day;
        // The default of 0 matches no row, so a streak that was not saved fails here.
        EXPECT_EQ(Values().Load<int>("MyAccLoginDay", 0), s.streak);
    }
}

TEST_F(MyAchievementDataTest, TheDayCounterRunsWhenTheMenuSceneStarts) {
    RegisterLogicAccDayCtrlType();
    core::GameObject::Create("Logic")->AddComponent<LogicAccDayCtrl>();
    // The test does not call CountLoginDay() itself; the streak of 1 has to come from the
    // component within this one frame.
    Frames(1);
    EXPECT_TRUE(LogicAccDayCtrl::instance.Get());
    EXPECT_EQ(MAD::Instance().MyAccLoginDay().Value(), 1);
}

TEST_F(MyAchievementDataTest, AShortClaimListIsExtendedWithoutLosingClaims) {
    // Saved before the table gained its last two tiers; the first was claimed.
    Values().Save("MyReciveCoinCount", 5000);
    // One stored status meets a table of three tiers. The claimed one is kept, and the two new
    // ones are worked out from the saved 5000 coins: the second tier is reached, the third is not.
    Values().Save("MyRecieveCoinCountButtonStatus", std::vector<S>{S::Recieved});
    Values().Save("MyRecieveCoinCountTip", std::vector<bool>{true});
    // A longer list than the table is kept whole.
    Values().Save("MyKillCountButtonStatus", std::vector<S>{S::Recieved, S::Recieved, S::Recieved, S::Finished});
    MAD& a = MAD::Instance();
    const std::vector<S> coins = {S::Recieved, S::Finished, S::DontFinish};
    EXPECT_EQ(a.buttonStatus[MAD::ReciveCoin], coins);
    // The extended list is also written back while loading, so the store holds three entries where
    // it held one.
    EXPECT_EQ(Values().Load<std::vector<S>>("MyRecieveCoinCountButtonStatus", {}), coins);
    EXPECT_EQ(a.tips[MAD::ReciveCoin], (std::vector<bool>{true, true, false}));
    EXPECT_EQ(a.buttonStatus[MAD::KillCount].size(), 4u);
}

TEST_F(MyAchievementDataTest, DamagedListsReadAsTheirDefaults) {
    struct Case {
        const char* key;
        const char* stored;
        std::function<bool(MAD&)> check;
    };
    // How much is lost depends on the list. The status list keeps the good 3 in front of the
    // unknown 17, the used-skin list is dropped whole for one bad element, and the calendar is
    // rebuilt with its seven days.
    const Case cases[] = {
        {"MyKillCountButtonStatus", R"([3, 17, 1])",
         [](MAD& a) {
             return a.buttonStatus[MAD::KillCount] == std::vector<S>{S::Recieved, S::DontFinish, S::DontFinish};
         }},
        {"MyGameCountTip", R"("yes")", [](MAD& a) { return a.tips[MAD::GameCount] == std::vector<bool>(3, false); }},
        {"MyKillCount", R"(-4)", [](MAD& a) { return a.MyKillCount().Value() == 0; }},
        {"MyUsedSkinList", R"([1003, "x"])", [](MAD& a) { return a.MyUsedSkinList.empty(); }},
        {"MyLoginTime", R"("not a date")",
         [](MAD& a) { return a.MyLoginTime.Value() == save::MakeDateTime(2026, 5, 28); }},
        {"SignAwardList", R"([["2000-01-01T00:00:00.0000000", 9, 5, 1]])",
         [](MAD& a) {
             // The award of 50 is the table's first day; the stored entry holds no such number.
             return a.SignAwardList.size() == 7 && a.SignAwardList[0].awardType == AwardTypeEnum::Coin &&
                    a.SignAwardList[0].awardNum == 50;
         }},
        {"SignAwardList", R"([["2000-01-01T00:00:00.0000000", 1, 5]])",
         [](MAD& a) { return a.SignAwardList.size() == 7 && a.SignAwardList[0].awardNum == 50; }},
    };
    for (const Case& c : cases) {
        Restart();
        Values().DeleteAll();
        RegisterSaveTypes();
        // The text goes into the table as it stands, since a typed Save() could not write a value
        // of the wrong shape. It must happen before Instance() loads the data.
        ASSERT_TRUE(save::Shared().Db().Put(save::Table::Values, c.key, c.stored));
        EXPECT_TRUE(c.check(MAD::Instance())) << c.key << " " << c.stored;
        EXPECT_TRUE(ErrorContains(c.key)) << c.key;
    }
}

// The day one past the calendar is refused before the list is touched or saved;
// the last day itself is taken.
TEST_F(MyAchievementDataTest, TheDayAfterTheLastIsRefusedWithoutWriting) {
    struct Case {
        const char* what;
        std::function<void(int)> set;
    };
    const Case cases[] = {
        {"SetSignDateTime", [](int day) { MAD::SetSignDateTime(day, save::MakeDateTime(2030, 6, 1)); }},
        {"SetSignRecieveStatu", [](int day) { MAD::SetSignRecieveStatu(day, S::Recieved); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Restart();
        MAD& a = MAD::Instance();
        // A copy, because the reference a would follow any change to the list.
        const std::vector<SignAward> before = a.SignAwardList;
        ASSERT_EQ(before.size(), static_cast<size_t>(MAD::kSignDays));
        // With the key gone, any save made by the setter shows up as the key coming back.
        ASSERT_TRUE(Values().Delete(savekeys::kSignAwardList));
        logLines.clear();

        c.set(MAD::kSignDays);
        EXPECT_TRUE(Logged("7天签完了还想怎样？？"));
        EXPECT_FALSE(Values().Exists(savekeys::kSignAwardList));
        EXPECT_EQ(a.SignAwardList, before);

        // Index 6 is the last valid day. Accepting it shows that the bound is not one too strict
        // and that a successful change is saved at once.
        c.set(MAD::kSignDays - 1);
        EXPECT_TRUE(Values().Exists(savekeys::kSignAwardList));
        EXPECT_NE(a.SignAwardList.back(), before.back());
    }
}

TEST_F(MyAchievementDataTest, IndexesAreCheckedAtBothEnds) {
    MAD& a = MAD::Instance();
    for (int bad : {-1, 7, 100}) {
        EXPECT_EQ(MAD::GetSignRecieveStatu(bad), S::none);
        MAD::SetSignRecieveStatu(bad, S::Recieved);
        MAD::SetSignDateTime(bad, save::MakeDateTime(2020, 1, 1));
        EXPECT_EQ(MAD::GetSignAward(bad).awardType, AwardTypeEnum::none);
    }
    EXPECT_TRUE(Logged("第八天？？不存在的"));
    EXPECT_TRUE(Logged("7天签完了还想怎样？？"));
    for (const SignAward& entry : a.SignAwardList) EXPECT_EQ(entry.recieveType, S::DontFinish);

    for (int bad : {-1, 3}) {
        MAD::SetMyKillCountButtonStatus(bad, S::Recieved);
        // Tip 0 is true, so a false written for index -1 would be noticed if it landed on the
        // first tier.
        MAD::SetMyKillCountTip(bad, false);
    }
    EXPECT_EQ(a.buttonStatus[MAD::KillCount].size(), 3u);
    EXPECT_EQ(a.tips[MAD::KillCount], (std::vector<bool>{true, false, false}));

    // The highest valid indexes, 2 for the kill tiers and 6 for the days, must be accepted and
    // survive a restart.
    MAD::SetMyKillCountButtonStatus(2, S::Recieved);
    MAD::SetSignRecieveStatu(6, S::Finished);
    Restart();
    EXPECT_EQ(MAD::Instance().buttonStatus[MAD::KillCount][2], S::Recieved);
    EXPECT_EQ(MAD::GetSignRecieveStatu(6), S::Finished);
}

TEST_F(MyAchievementDataTest, TierCountsAndUsedTanks) {
    struct Case {
        int counter, tiers;
    };
    // The level is the number of tiers reached. It starts at 1, as the first target is 0, and
    // rises at 5 and at 10 kills; 1000 kills still give 3.
    const Case cases[] = {{0, 1}, {4, 1}, {5, 2}, {9, 2}, {10, 3}, {1000, 3}};
    for (const Case& c : cases) {
        MAD::SetMyKillBestValue(0);
        // The counter is not reset between cases, so only the difference is added: going from 5 to
        // 9 adds 4.
        MAD::AddMyKillCount(c.counter - MAD::Instance().MyKillCount().Value());
        EXPECT_EQ(MAD::GetMyKillCountLevel(), c.tiers) << c.counter;
    }
    EXPECT_TRUE(MAD::AddMyUsedSkinList(1003));
    // Removing the stored copy, while the list in memory keeps 1003, makes a needless save by the
    // refused duplicate visible.
    Values().Delete("MyUsedSkinList");
    EXPECT_FALSE(MAD::AddMyUsedSkinList(1003));
    EXPECT_FALSE(Values().Exists("MyUsedSkinList"));
    EXPECT_TRUE(MAD::AddMyUsedSkinList(2001));
    // A save writes the whole list from memory, so 1003 returns to the store together with 2001.
    EXPECT_EQ(Values().Load<std::vector<int>>("MyUsedSkinList", {}), (std::vector<int>{1003, 2001}));
}

}  // namespace

namespace {

TEST(MyAchievementDataNames, ThePopUpNamesEachAchievementOnce) {
    EXPECT_EQ(MAD::ByTipName("积累金币"), MAD::ReciveCoin);
    EXPECT_EQ(MAD::ByTipName("一共发射炮弹"), MAD::ShootShell);
    EXPECT_EQ(MAD::ByTipName("击杀坦克总数"), MAD::KillCount);
    // The name has to match in full: a part of one, like an empty text, gives no achievement.
    EXPECT_FALSE(MAD::ByTipName("金币").has_value());
    EXPECT_FALSE(MAD::ByTipName("").has_value());
}

}  // namespace
