// The achievements screen and the daily-tasks tab, worked through their rules and
// through claims on the real profile: the tier walk, red point, stage payments in
// their own currencies, milestones, the chest guard and the record across draws.
#include <gtest/gtest.h>

#include <deque>
#include <map>
#include <string>
#include <vector>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyAchievementData.h"
#include "game/data/ProfileFixture.h"
#include "game/data/TaskMgr.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/TTUIPage.h"
#include "game/menus/AchievementCtrl.h"
#include "game/menus/AchievementItemCtrl.h"
#include "game/menus/TaskPanel.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Ui.h"

namespace {

using profile_test::Rows;
using S = ReciveStatuType;

TankGameData Tables() {
    TankGameData d = profile_test::SmallTables();
    d._AchievementKillCountConfigure =
        Rows<AchievementKillCountConfigure>({{"1", "5", "200", "0"}, {"3", "7", "0", "0"}, {"6", "0", "0", "2001"}});
    d._TaskConfigs = Rows<TaskConfig>({{"0", "1", "3", "5", "0|10", "1|2", "0|30"},
                                       {"1", "2", "4", "6", "0|10", "0|20", "1|5"},
                                       {"2", "1", "2", "3", "0|10", "0|20", "0|30"},
                                       {"3", "2", "4", "6", "0|10", "0|20", "0|30"},
                                       {"4", "1", "2", "3", "0|10", "0|20", "0|30"},
                                       {"5", "2", "4", "6", "0|10", "0|20", "0|30"}});
    std::vector<std::vector<std::string>> days;
    for (int day = 1; day <= 7; ++day)
        days.push_back({std::to_string(day), "0|11", "1|2", "0|33", "1|4", "0|55、2|2001|3001"});
    d._TotalTaskConfigs = Rows<TotalTaskConfig>(days);
    return d;
}

class AchievementTaskTest : public profile_test::ProfileTest {
protected:
    AchievementTaskTest() {
        UseTables(Tables());
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        TTUIPage::ResetForTests();
        assets.Write("scenes/0.json",
                     R"({"name":"s","objects":[{"name":"Canvas","rect":{},"components":[{"type":"Canvas"}]}]})");
        engine->LoadScene(0);
        ForgetTasks();
        // Every draw takes the first candidate: tasks 0 to 4 in order.
        TaskMgr::SetRandomSource([](int minInclusive, int) { return minInclusive; });
        TaskPanel::SetRandomSource([this](int, int) { return flips.empty() ? 0 : Pop(); });
    }
    ~AchievementTaskTest() override {
        ForgetTasks();
        TaskMgr::SetRandomSource(nullptr);
        TaskPanel::SetRandomSource(nullptr);
        TTUIPage::ResetForTests();
        Contexts::sharedInstance().Reset();
    }
    int Pop() {
        const int f = flips.front();
        flips.pop_front();
        return f;
    }
    static void ForgetTasks() {
        TaskMgr::ResetForTests();
        GameAnalysticCtrl::ResetForTests();
    }
    static TaskMgr& Start() {
        (void)GameAnalysticCtrl::Instance();
        TaskMgr::Instance().Init();
        return TaskMgr::Instance();
    }
    static void Leave() {
        GameAnalysticCtrl::Instance().OnCloseGame();
        TaskMgr::Instance().OnCloseGame();
    }
    void NextRun() {
        ForgetTasks();
        Restart();
    }
    // A tab on a bare object: no widgets, the record and the payments only.
    static TaskPanel* Panel() {
        TaskPanel* panel = core::GameObject::Create("task")->AddComponent<TaskPanel>();
        panel->LoadRecord();
        return panel;
    }
    static int Coins() { return GlobalPersistanceData::GetCoinCount(); }
    static int Gems() { return GlobalPersistanceData::Instance().MyGem.Value(); }

    std::deque<int> flips;
};

// ---- achievements --------------------------------------------------------------------------

TEST(AchievementRules, CurrentTierWalksPastClaimedAndEmptyEntriesAndStaysInsideTheTable) {
    struct Case {
        std::vector<S> states;
        std::size_t tiers;
        int tier;
    };
    const std::vector<Case> cases = {
        {{S::Finished, S::DontFinish, S::DontFinish}, 3, 0},
        {{S::Recieved, S::Finished, S::DontFinish}, 3, 1},
        {{S::Recieved, S::none, S::DontFinish}, 3, 2},
        {{S::Recieved, S::Recieved, S::Recieved}, 3, 2},               // all claimed: the last tier stays shown
        {{S::Recieved, S::Recieved, S::Finished, S::Finished}, 2, 1},  // a longer saved list is cut to the table
        {{S::Finished}, 3, 0},                                         // a shorter list walks what it has
        {{}, 3, -1},
        {{S::Finished}, 0, -1},
    };
    for (const Case& c : cases) EXPECT_EQ(AchievementCtrl::CurrentTier(c.states, c.tiers), c.tier) << c.tiers;
}

TEST(AchievementRules, ReachedCountStopsAtTheFirstTargetAboveTheCounterAndCoinsWinTheAwardKind) {
    const std::vector<AchievementCtrl::TierRow> table = {
        {"1", "0", "0", "0"}, {"5", "0", "0", "0"}, {"3", "0", "0", "0"}};
    EXPECT_EQ(AchievementCtrl::ReachedCount(table, 0), 0);
    EXPECT_EQ(AchievementCtrl::ReachedCount(table, 4), 1);  // the walk stops at 5 and never sees 3
    EXPECT_EQ(AchievementCtrl::ReachedCount(table, 9), 3);
    EXPECT_EQ(AchievementCtrl::AwardKind({"1", "5", "100", "2001"}), "金币");
    EXPECT_EQ(AchievementCtrl::AwardKind({"1", "5", "0", "2001"}), "宝石");
    EXPECT_EQ(AchievementCtrl::AwardKind({"1", "0", "0", "2001"}), "坦克");
    EXPECT_EQ(AchievementCtrl::AwardKind({"1", "0", "0", "0"}), "");
}

TEST_F(AchievementTaskTest, AClaimPaysItsTierOnceAndTheRowMovesToTheNextTier) {
    Start();
    MyAchievementData::AddMyKillCount(4);  // tiers 1 and 3 reached, 6 not
    AchievementCtrl* screen = core::GameObject::Create("screen")->AddComponent<AchievementCtrl>();
    for (const AchievementCtrl::Kind& kind : AchievementCtrl::kKinds) {  // rows without widgets
        AchievementItemCtrl* row = core::GameObject::Create(kind.key)->AddComponent<AchievementItemCtrl>();
        row->name = kind.key;
        screen->AchievementItems.emplace_back(row);
    }
    auto& states = MyAchievementData::Instance().buttonStatus[MyAchievementData::KillCount];
    ASSERT_EQ(states, (std::vector<S>{S::DontFinish, S::DontFinish, S::DontFinish}));  // counted during a match
    screen->Init();  // the list is built: only the current tier becomes claimable
    ASSERT_EQ(states, (std::vector<S>{S::Finished, S::DontFinish, S::DontFinish}));
    EXPECT_TRUE(AchievementCtrl::ComputeShowPoint());

    const int coins = Coins(), gems = Gems();
    screen->ButtonOnclick("击杀坦克总数", 0);
    EXPECT_EQ(Coins(), coins + 200);
    EXPECT_EQ(Gems(), gems + 5);
    screen->ButtonOnclick("击杀坦克总数", 0);  // a second press on the old button pays nothing
    EXPECT_EQ(Coins(), coins + 200);
    EXPECT_EQ(states, (std::vector<S>{S::Recieved, S::Finished, S::DontFinish}));  // the rebuilt row's next tier

    screen->ButtonOnclick("击杀坦克总数", 2);  // not reached: refused
    EXPECT_EQ(states[2], S::DontFinish);
    screen->ButtonOnclick("击杀坦克总数", 1);
    EXPECT_EQ(Gems(), gems + 12);
    EXPECT_EQ(Values().Load<std::vector<S>>("MyKillCountButtonStatus", {}),
              (std::vector<S>{S::Recieved, S::Recieved, S::DontFinish}));
}

TEST_F(AchievementTaskTest, TheRedPointFollowsClaimableTiersAndTheDaysUnclaimedStages) {
    // Counters at 0 reach only tiers whose target is 0 in the small tables: none here.
    TaskMgr& tasks = Start();
    for (auto& list : MyAchievementData::Instance().buttonStatus)
        for (std::size_t i = 0; i < list.size(); ++i) list[i] = list[i] == S::Finished ? S::Recieved : list[i];
    EXPECT_FALSE(AchievementCtrl::ComputeShowPoint());

    ASSERT_EQ(tasks.taskIdLis, (std::vector<int>{0, 1, 2, 3, 4}));
    tasks.SetKillNum(1);  // task 0 reaches stage 1
    EXPECT_TRUE(AchievementCtrl::ComputeShowPoint());
    TaskPanel* panel = Panel();
    panel->ClaimStage(0, 1);
    EXPECT_FALSE(AchievementCtrl::ComputeShowPoint());
    tasks.SetPlayTimes(9);  // task 3 (row 3) jumps to stage 3
    EXPECT_TRUE(AchievementCtrl::ComputeShowPoint());
}

// ---- daily tasks ---------------------------------------------------------------------------

TEST(TaskRules, StagesPaymentsAndMilestones) {
    TaskConfig cfg;
    cfg.id = "0";
    cfg.level1 = "1";
    cfg.level2 = "3";
    cfg.level3 = "5";
    cfg.reward1 = "0|10";
    cfg.reward2 = "1|2";
    cfg.reward3 = "0|30";
    const std::vector<std::pair<int, int>> stages = {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}, {5, 3}, {99, 3}};
    for (auto [counter, stage] : stages) EXPECT_EQ(TaskPanel::GetSamllTaskNum(counter, cfg), stage) << counter;

    struct Pay {
        int claimed, stage, coins, gems;
    };
    // Every unpaid stage in its own currency, however many a claim covers.
    const std::vector<Pay> pays = {{0, 1, 10, 0}, {0, 2, 10, 2}, {0, 3, 40, 2}, {1, 3, 30, 2},
                                   {2, 3, 30, 0}, {3, 3, 0, 0},  {2, 2, 0, 0}};
    for (const Pay& p : pays) {
        const TaskPanel::Payment got = TaskPanel::ClaimPayment(cfg, p.claimed, p.stage);
        EXPECT_EQ(got.coins, p.coins) << p.claimed << "->" << p.stage;
        EXPECT_EQ(got.gems, p.gems) << p.claimed << "->" << p.stage;
    }

    const std::vector<std::pair<int, int>> milestones = {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {9, 4}, {10, 5}, {15, 5}};
    for (auto [claimed, reached] : milestones) EXPECT_EQ(TaskPanel::ReachedMilestones(claimed), reached) << claimed;
    EXPECT_EQ(TaskPanel::ClaimedStages({{"-1", 4}, {"0", 3}, {"1", 2}}), 5);  // the milestone count is not a stage
}

TEST(TaskRules, TheChestOffersOnlyAnUnownedListedTank) {
    const TaskPanel::Chest chest = TaskPanel::ParseChest("1|35、2|4001|4002");
    EXPECT_EQ(chest.good, 1);
    EXPECT_EQ(chest.count, 35);
    ASSERT_TRUE(chest.tankGood);
    EXPECT_EQ(chest.tanks, (std::vector<int>{4001, 4002}));
    EXPECT_EQ(TaskPanel::ChestCandidate(chest, [](int id) { return id == 4001; }), 4002);
    EXPECT_EQ(TaskPanel::ChestCandidate(chest, [](int) { return true; }), std::nullopt);
    EXPECT_EQ(TaskPanel::ChestCandidate(TaskPanel::ParseChest("0|50"), [](int) { return false; }), std::nullopt);
}

TEST_F(AchievementTaskTest, AMultiStageClaimPaysEachStageInItsOwnCurrencyAndIsSavedAtOnce) {
    TaskMgr& tasks = Start();
    tasks.SetKillNum(7);  // task 0 past stage 3 before any claim
    TaskPanel* panel = Panel();
    const int coins = Coins(), gems = Gems();
    panel->ClaimStage(0, 3);
    EXPECT_EQ(Coins(), coins + 40);  // stages 1 and 3 in coins
    EXPECT_EQ(Gems(), gems + 2);     // stage 2 in gems
    panel->ClaimStage(0, 3);
    EXPECT_EQ(Coins(), coins + 40);
    using Record = std::map<std::string, int>;
    const auto saved = Values().Load<Record>(TaskPanel::kRecordKey, {});
    EXPECT_EQ(saved.at("0"), 3);
    EXPECT_EQ(TaskPanel::ClaimedStages(saved), 3);
    EXPECT_TRUE(tasks.unGetStateLis.empty());
}

TEST_F(AchievementTaskTest, TheRecordBelongsToItsDrawAndANewDaysDrawStartsClean) {
    At(2026, 6, 1, 10);
    TaskMgr& tasks = Start();
    tasks.SetKillNum(3);
    Panel()->ClaimStage(0, 2);
    Leave();

    // Same day, next run: the claims are still there and stage 2 cannot be paid again.
    NextRun();
    At(2026, 6, 1, 18);
    Start();
    TaskPanel* same = Panel();
    EXPECT_EQ(same->Claimed(0), 2);
    const int coins = Coins();
    same->ClaimStage(0, 2);
    EXPECT_EQ(Coins(), coins);
    Leave();

    // A new day draws again; its tasks show no claims, even before the screen is opened
    // in the first run of that day.
    NextRun();
    At(2026, 6, 2, 9);
    Start();
    Leave();
    NextRun();
    At(2026, 6, 2, 12);
    Start();
    TaskPanel* next = Panel();
    EXPECT_EQ(next->Claimed(0), 0);
    EXPECT_EQ(next->getRewardState.at(TaskPanel::kMilestoneKey), 0);
}

TEST_F(AchievementTaskTest, TheChestIsGrantedOnceAndATankOnlyByTheFlip) {
    Start();
    GlobalPersistanceData::Instance();
    TaskPanel* panel = Panel();
    panel->getRewardState[TaskPanel::kMilestoneKey] = 4;
    flips = {1};
    panel->ShowTotalTaskAni(nullptr, 5);
    ASSERT_TRUE(panel->armedChest);
    EXPECT_EQ(panel->armedChest->good, 2);
    EXPECT_EQ(panel->armedChest->count, 2001);  // the first listed tank the player lacks

    panel->GrantChest();
    EXPECT_EQ(panel->getRewardState.at(TaskPanel::kMilestoneKey), 5);
    using Record = std::map<std::string, int>;
    EXPECT_EQ(Values().Load<Record>(TaskPanel::kRecordKey, {}).at("-1"), 5);
    EXPECT_FALSE(panel->armedChest);
    panel->GrantChest();                  // a second press: nothing armed
    panel->ShowTotalTaskAni(nullptr, 5);  // taken today: never armed again
    EXPECT_FALSE(panel->armedChest);

    TaskPanel* other = Panel();
    other->getRewardState[TaskPanel::kMilestoneKey] = 4;
    flips = {0};
    other->ShowTotalTaskAni(nullptr, 5);
    ASSERT_TRUE(other->armedChest);
    EXPECT_EQ(other->armedChest->good, 0);
    EXPECT_EQ(other->armedChest->count, 55);
}

}  // namespace
