// Daily tasks: the draw and the restore over days, stages and their events,
// unclaimed stages, the counters fed by the match's tanks and by the screens,
// and what reaches the save file.
#include <gtest/gtest.h>

#include <any>
#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "ProfileFixture.h"
#include "game/data/TaskMgr.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "game/frame/TTUIPage.h"
#include "game/menus/TaskTipPage.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/Resources.h"
#include "platform/ui/Ui.h"

namespace {

using profile_test::Rows;

// Eight kinds; the thresholds differ per task so each test can pick its steps.
TankGameData TaskTables() {
    // Columns run id, three thresholds, three rewards. A row's id equals its position here, so
    // index 3 in this table is task 3, which lets the tests edit a row by number and compare drawn
    // ids with draw positions.
    TankGameData d = profile_test::SmallTables();
    d._TaskConfigs = Rows<TaskConfig>({{"0", "1", "3", "5", "0|10", "0|20", "0|30"},
                                       {"1", "2", "4", "6", "0|10", "0|20", "1|5"},
                                       {"2", "1", "2", "3", "0|10", "0|20", "0|30"},
                                       {"3", "2", "4", "6", "0|10", "0|20", "0|30"},
                                       {"4", "1", "2", "3", "0|10", "0|20", "0|30"},
                                       {"5", "2", "4", "6", "0|10", "0|20", "0|30"},
                                       {"6", "1", "2", "3", "1|1", "1|2", "1|3"},
                                       {"7", "1", "2", "3", "1|1", "1|2", "1|3"}});
    // Each weekday row has its own reward, so a test can tell from reward1 alone which row was
    // chosen.
    d._TotalTaskConfigs = Rows<TotalTaskConfig>({{"1", "0|101"},
                                                 {"2", "0|102"},
                                                 {"3", "0|103"},
                                                 {"4", "0|104"},
                                                 {"5", "0|105"},
                                                 {"6", "0|106"},
                                                 {"7", "0|107"}});
    return d;
}

// Used in both directions: none of these may exist after a first start, and each must exist after
// a close. The spellings are the stored ones and have to match letter for letter.
const std::vector<std::string> kSavedKeys = {"taskInfoKey",          "killNumTaskMgr",           "gameLevelTaskMgr",
                                             "tankModleTaskMgr",     "killTragetTankNumTaskMgr", "playTimesTaskMgr",
                                             "upgradeTimesTaskMgr",  "attackTimesTaskMgr",       "watchadTimesTaskMgr",
                                             "demoPlayTimesTaskMgr", "taskStateTaskMgr",         "taskIdTaskMgr",
                                             "unGetStateLisTaskMgr", "taskDrawTaskMgr"};

class TaskMgrTest : public profile_test::ProfileTest {
protected:
    // Tables and component types are set up before the scene loads, and the scene exists before a
    // test can reach a stage, since the tip page needs its canvas.
    TaskMgrTest() {
        UseTables(TaskTables());
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        TTUIPage::ResetForTests();
        // A scene with a canvas, so that reached stages show their tip.
        assets.Write("scenes/0.json",
                     R"({"name":"s","objects":[{"name":"Canvas","rect":{},"components":[{"type":"Canvas"}]}]})");
        assets.Write("resources/taskTipPanel.json",
                     R"({"name":"taskTipPanel","rect":{},"children":[{"name":"tipTxt","rect":{},
                         "components":[{"type":"Text"}]},{"name":"tipImg","rect":{},"components":[{"type":"Image"}]}]})");
        engine->LoadScene(0);
        ForgetTasks();
        // Records the requested range, then hands out the next scripted value without checking it
        // against that range. With the script used up it returns the lower bound, so an unscripted
        // start takes the first remaining candidate five times and then "tank1".
        TaskMgr::SetRandomSource([this](int minInclusive, int maxExclusive) {
            ranges.emplace_back(minInclusive, maxExclusive);
            if (draws.empty()) return minInclusive;
            const int next = draws.front();
            draws.pop_front();
            return next;
        });
        GameEvent::taskUpdateEvent.AddListener(this, [this](int id, int stage) { stages.emplace_back(id, stage); });
        GameEvent::onTaskUnGetEvent.AddListener(this, [this] { ++unGetEvents; });
    }
    // The listeners and the random source capture this fixture, so they are detached before it
    // goes away. The manager, the analytics, the pages and the shared context are process-wide and
    // would otherwise carry state into the next test.
    ~TaskMgrTest() override {
        GameEvent::taskUpdateEvent.RemoveListener(this);
        GameEvent::onTaskUnGetEvent.RemoveListener(this);
        ForgetTasks();
        TaskMgr::SetRandomSource(nullptr);
        TTUIPage::ResetForTests();
        Contexts::sharedInstance().Reset();
    }
    static void ForgetTasks() {
        TaskMgr::ResetForTests();
        GameAnalysticCtrl::ResetForTests();
    }

    // A start of the game at the clock's time: the analytics counters first, as start-up does.
    TaskMgr& Start() {
        (void)GameAnalysticCtrl::Instance();
        // The reference returned below is to the singleton and ends with ForgetTasks(), so tests
        // that compare two runs copy the values they need first.
        TaskMgr::Instance().Init();
        return TaskMgr::Instance();
    }
    // Focus loss: the analytics stamp the play time, the tasks save.
    static void Leave() {
        GameAnalysticCtrl::Instance().OnCloseGame();
        TaskMgr::Instance().OnCloseGame();
    }
    // The next run over the same file.
    void NextRun() {
        // Dropping both singletons stands for the end of the process: the next Start() has to
        // build them anew and can know the earlier run through the saved values alone.
        ForgetTasks();
        Restart();
    }

    // A first start drawing the tasks 0 to 4 in order.
    TaskMgr& StartWithTasks0To4() {
        // Each 0 takes the head of the shrinking candidate list, giving tasks 0, 1, 2, 3, 4. The
        // sixth value picks the target tank, so 3 becomes "tank3".
        draws = {0, 0, 0, 0, 0, 3};
        TaskMgr& tasks = Start();
        // Forgets the ranges of this first draw, so that a later check sees just what a following
        // start asked for.
        ranges.clear();
        return tasks;
    }

    std::deque<int> draws;                    ///< scripted results of the random source
    std::vector<std::pair<int, int>> ranges;  ///< the ranges it was asked for
    std::vector<std::pair<int, int>> stages;  ///< task update events: id, stage
    int unGetEvents = 0;
};

// Turns rows into numbers so they compare directly with taskIdLis. std::stoi throws on an id that
// does not start with a number, which would fail the test.
std::vector<int> Ids(const std::vector<TaskConfig>& rows) {
    std::vector<int> out;
    for (const TaskConfig& r : rows) out.push_back(std::stoi(r.id));
    return out;
}

// ---- the day's draw -----------------------------------------------------------------------

TEST_F(TaskMgrTest, FirstStartDrawsFiveDistinctTasksFromTheShrinkingCandidateList) {
    // The trace below goes on: 1 of {1,2,4,5,6} is 2, and 2 of {1,4,5,6} is 5. The last value, 4,
    // is no task but the number in "tank4".
    draws = {3, 0, 5, 1, 2, 4};
    TaskMgr& tasks = Start();
    // Candidates 0..7: pick 3; then 0 of {0,1,2,4,5,6,7}; 5 of {1,2,4,5,6,7} is 7; ...
    EXPECT_EQ(tasks.taskIdLis, (std::vector<int>{3, 0, 7, 2, 5}));
    EXPECT_EQ(Ids(tasks.taskInfo()), tasks.taskIdLis);
    // Proves the rows are taken by the drawn id: task 3 starts at "2", while the row at position 0
    // starts at "1".
    EXPECT_EQ(tasks.taskInfo()[0].level1, "2");
    // The upper bounds are exclusive. They fall from 8 to 4 because a picked task leaves the list,
    // which is what keeps the five distinct; the closing {1, 7} allows tank1 to tank6.
    EXPECT_EQ(ranges, (std::vector<std::pair<int, int>>{{0, 8}, {0, 7}, {0, 6}, {0, 5}, {0, 4}, {1, 7}}));
    EXPECT_EQ(tasks.tankModle, "tank4");
    // A fresh draw starts the best level at 0, unlike a restore that finds no stored level, which
    // yields 1.
    EXPECT_EQ(tasks.gameLevel, 0);
    EXPECT_TRUE(tasks.taskState.empty());
    EXPECT_TRUE(tasks.unGetStateLis.empty());
    // The draw reaches the file only at the next focus loss or quit.
    for (const std::string& key : kSavedKeys) EXPECT_FALSE(Values().Exists(key)) << key;
}

TEST_F(TaskMgrTest, CloseWritesEveryKeyAndARestartTheSameDayRestoresThemExactly) {
    TaskMgr& first = StartWithTasks0To4();
    first.SetPlayTimes(2);  // task 3 stage 1
    first.SetKillNum(3);    // task 0 stage 2
    first.SetWatchadTimes(4);
    first.SetGameLevel(5);
    // By now tasks 3, 0 and 1 have reached a stage, in that order: the level 5 passes task 1's
    // second threshold of 4, and the watched ads belong to kind 6, which is not drawn. Claiming 0
    // leaves {3, 1}, the list expected after the restart.
    first.RemoveUnGetTask(0);
    // Copies, not references, because NextRun() destroys the manager that owns them.
    const std::vector<TaskConfig> rows = first.taskInfo();
    const auto state = first.taskState;
    const auto unGet = first.unGetStateLis;
    const auto ids = first.taskIdLis;
    Leave();
    for (const std::string& key : kSavedKeys) EXPECT_TRUE(Values().Exists(key)) << key;

    NextRun();
    // The last minute of the same date. The next-day test starts 61 seconds later, at 00:00:01,
    // and must draw again, so the calendar date decides and not the time elapsed.
    At(2026, 5, 28, 23, 59, 0);
    draws.clear();
    ranges.clear();
    TaskMgr& again = Start();
    EXPECT_TRUE(ranges.empty()) << "a same-day start draws nothing";
    EXPECT_EQ(Ids(again.taskInfo()), Ids(rows));
    EXPECT_EQ(again.taskInfo()[2].reward3, rows[2].reward3);
    EXPECT_EQ(again.taskIdLis, ids);
    EXPECT_EQ(again.taskState, state);
    EXPECT_EQ(again.unGetStateLis, unGet);
    EXPECT_EQ(again.unGetStateLis, (std::vector<int>{3, 1}));
    EXPECT_EQ(again.tankModle, "tank3");
    EXPECT_EQ(again.playTimes, 2);
    EXPECT_EQ(again.killNum, 3);
    EXPECT_EQ(again.watchadTimes, 4);
    EXPECT_EQ(again.gameLevel, 5);
}

TEST_F(TaskMgrTest, TheNextDayDrawsAfreshAndForgetsStagesClaimsAndCounters) {
    TaskMgr& first = StartWithTasks0To4();
    // Takes task 3 to stage 3 and, with the kill below, task 0 to stage 1, so stages, claims and
    // counters all hold something that the new day has to clear.
    first.SetPlayTimes(6);
    first.SetKillNum(1);
    Leave();

    NextRun();
    At(2026, 5, 29, 0, 0, 1);
    // Takes the tail of the list each time: index 7 of eight is task 7, index 6 of the remaining
    // seven is task 6, down to task 3. The final 1 makes "tank1".
    draws = {7, 6, 5, 4, 3, 1};
    TaskMgr& next = Start();
    EXPECT_EQ(next.taskIdLis, (std::vector<int>{7, 6, 5, 4, 3}));
    EXPECT_EQ(Ids(next.taskInfo()), next.taskIdLis);
    EXPECT_TRUE(next.taskState.empty());
    EXPECT_TRUE(next.unGetStateLis.empty());
    EXPECT_EQ(next.playTimes, 0);
    EXPECT_EQ(next.killNum, 0);
    EXPECT_EQ(next.tankModle, "tank1");
}

// When the stored rows are gone or unreadable on a same-day start, the new
// draw must not inherit the ids, stages and claims of the old one.
struct RedrawCase {
    const char* name;
    // Damages the stored values between two runs. A plain function pointer is enough because the
    // lambdas below capture nothing.
    void (*spoil)(save::SaveFile&);
};

class TaskMgrRedrawTest : public TaskMgrTest, public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(TaskMgrRedrawTest, ASameDayRedrawStartsFromEmptyLists) {
    TaskMgr& first = StartWithTasks0To4();
    // Four plays put task 3 at stage 2. The redraw picks task 3 again, so a stage or claim carried
    // over from the old lists would belong to a task that is really in the new draw.
    first.SetPlayTimes(4);
    first.SetKillNum(1);
    Leave();
    // Has to come after Leave(), whose save writes taskInfoKey and would undo the damage.
    GetParam().spoil(Values());

    NextRun();
    draws = {7, 6, 5, 4, 3, 1};
    TaskMgr& again = Start();
    EXPECT_EQ(again.taskIdLis, (std::vector<int>{7, 6, 5, 4, 3}));
    EXPECT_EQ(Ids(again.taskInfo()), again.taskIdLis);
    EXPECT_TRUE(again.taskState.empty());
    EXPECT_TRUE(again.unGetStateLis.empty());
    EXPECT_EQ(again.playTimes, 0);
    EXPECT_EQ(again.killNum, 0);
}

// Three ways of having no usable rows: the key is absent, it holds an integer instead of rows, or
// it holds an empty list. Each must lead to a complete new draw and not to a partial restore.
INSTANTIATE_TEST_SUITE_P(
    Spoilt, TaskMgrRedrawTest,
    ::testing::Values(RedrawCase{"Missing", [](save::SaveFile& v) { v.Delete("taskInfoKey"); }},
                      RedrawCase{"OtherType", [](save::SaveFile& v) { v.Save("taskInfoKey", 12); }},
                      RedrawCase{"NoRows",
                                 [](save::SaveFile& v) { v.Save("taskInfoKey", std::vector<TaskConfig>{}); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskMgrTest, ASameDayStartWithoutSomeCountersUsesTheirDefaults) {
    StartWithTasks0To4().SetKillNum(2);
    Leave();
    // The rows stay in the file, so the start still restores and does not redraw; just the deleted
    // values fall back. The default level is 1 here and the target model is empty, not a newly
    // drawn one.
    Values().Delete("gameLevelTaskMgr");
    Values().Delete("killNumTaskMgr");
    Values().Delete("tankModleTaskMgr");
    NextRun();
    TaskMgr& again = Start();
    EXPECT_EQ(again.gameLevel, 1);
    EXPECT_EQ(again.killNum, 0);
    EXPECT_EQ(again.tankModle, "");
}

TEST_F(TaskMgrTest, ATableTooSmallForTheDayDrawsWhatItHasAndSavesNoEmptyRows) {
    TankGameData small = TaskTables();
    // Three rows for five picks: the draw stops when the candidates run out and reports the
    // shortage. With no script each pick is the first one left, hence 0, 1, 2.
    small._TaskConfigs.resize(3);
    UseTables(small);
    TaskMgr& tasks = Start();
    EXPECT_EQ(tasks.taskIdLis, (std::vector<int>{0, 1, 2}));
    EXPECT_TRUE(ErrorContains("the task table has 3 rows"));

    small._TaskConfigs.clear();
    UseTables(small);
    // The first manager already holds its three rows, so it is dropped and a new one meets the
    // empty table. It never saved, which is why taskInfoKey can be expected absent below.
    ForgetTasks();
    Start();
    Leave();
    EXPECT_FALSE(Values().Exists("taskInfoKey"));
    // The id list is written even when there are no rows; leaving the key out applies to the rows
    // alone.
    EXPECT_TRUE(Values().Exists("taskIdTaskMgr"));
}

struct WeekdayCase {
    int day;  ///< of May 2026
    const char* reward;
};

class TaskMgrWeekdayTest : public TaskMgrTest, public ::testing::WithParamInterface<WeekdayCase> {};

TEST_P(TaskMgrWeekdayTest, TheChestIsTheRowOfTodaysWeekdayMondayFirst) {
    At(2026, 5, GetParam().day, 12);
    // Monday the 25th selects row 1 and Thursday the 28th row 4. Sunday the 31st must give row 7,
    // the case that a week counted from Sunday as 0 would miss.
    const TotalTaskConfig* chest = Start().totlTaskConfig();
    ASSERT_NE(chest, nullptr);
    EXPECT_EQ(chest->reward1, GetParam().reward);
}

// 2026-05-25 is a Monday.
INSTANTIATE_TEST_SUITE_P(Days, TaskMgrWeekdayTest,
                         ::testing::Values(WeekdayCase{25, "0|101"}, WeekdayCase{28, "0|104"}, WeekdayCase{30, "0|106"},
                                           WeekdayCase{31, "0|107"}));

// ---- stages -------------------------------------------------------------------------------

struct StageCase {
    const char* name;
    std::vector<int> adds;                    ///< SetPlayTimes arguments; task 3 has 2 / 4 / 6
    std::vector<std::pair<int, int>> events;  ///< expected task update events
    int finalStage;                           ///< 0: none stored
};

class TaskMgrStageTest : public TaskMgrTest, public ::testing::WithParamInterface<StageCase> {};

TEST_P(TaskMgrStageTest, StagesRiseOnlyAndEachRiseRaisesOneEvent) {
    TaskMgr& tasks = StartWithTasks0To4();
    // SetPlayTimes adds its argument to the counter, despite its name: {1, 4} ends at 5, past the
    // threshold 4 but short of 6, so stage 2.
    for (int add : GetParam().adds) tasks.SetPlayTimes(add);
    EXPECT_EQ(stages, GetParam().events);
    const auto found = tasks.taskState.find(3);
    // Stages count from 1, and a task below its first threshold has no entry at all, so 0 can
    // stand for a missing one.
    EXPECT_EQ(found == tasks.taskState.end() ? 0 : found->second, GetParam().finalStage);
}

// A jump reports just the stage it lands on: 9 plays raise {3, 3} without stages 1 and 2. In
// OneByOne the seventh play goes beyond the last threshold and raises nothing more.
INSTANTIATE_TEST_SUITE_P(Steps, TaskMgrStageTest,
                         ::testing::Values(StageCase{"BelowTheFirst", {1}, {}, 0},
                                           StageCase{"OneByOne", {1, 1, 1, 1, 1, 1, 1}, {{3, 1}, {3, 2}, {3, 3}}, 3},
                                           StageCase{"JumpToTheLast", {9}, {{3, 3}}, 3},
                                           StageCase{"JumpPastTheSecond", {1, 4}, {{3, 2}}, 2},
                                           StageCase{"SameStageAgain", {2, 1}, {{3, 1}}, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskMgrTest, ACounterOfAKindNotDrawnTodayCountsButRaisesNothing) {
    TaskMgr& tasks = StartWithTasks0To4();
    // Ads are kind 6 and demo plays kind 7, while today's tasks are 0 to 4. Three ads would
    // satisfy task 6's last threshold, so the silence comes from the task not being drawn.
    tasks.SetWatchadTimes(3);
    tasks.SetDemoPlayTimes(1);
    EXPECT_EQ(tasks.watchadTimes, 3);
    EXPECT_EQ(tasks.demoPlayTimes, 1);
    EXPECT_TRUE(stages.empty());
    EXPECT_TRUE(tasks.unGetStateLis.empty());
    EXPECT_EQ(unGetEvents, 0);
}

TEST_F(TaskMgrTest, EachSetterFeedsItsOwnKind) {
    // Index 3 picks a new task each time because the list closes up behind the removed one: 3 of
    // {0,1,2,3,4,...}, then 3 of {0,1,2,4,5,...} is 4, and so on to 7.
    draws = {3, 3, 3, 3, 3, 1};  // tasks 3, 4, 5, 6, 7
    TaskMgr& tasks = Start();
    // Each argument in this block equals the first threshold of its kind, so one call yields one
    // stage 1 event, and the ids in the events show which kind each setter feeds.
    tasks.SetupgradeTimes(1);
    tasks.SetAttackTimes(2);
    tasks.SetWatchadTimes(1);
    tasks.SetDemoPlayTimes(1);
    tasks.SetPlayTimes(2);
    EXPECT_EQ(stages, (std::vector<std::pair<int, int>>{{4, 1}, {5, 1}, {6, 1}, {7, 1}, {3, 1}}));
    for (int kind = 3; kind <= 7; ++kind) EXPECT_GT(tasks.Counter(kind), 0) << kind;
}

TEST_F(TaskMgrTest, TheBestLevelIsAMaximumAndTheSameMaximumRaisesNothingNew) {
    TaskMgr& tasks = StartWithTasks0To4();  // task 1: 2 / 4 / 6
    // This setter keeps the larger value and does not add: 4 passes the second threshold of task
    // 1, then 3 and the second 4 change nothing. A sum would reach 11 and raise stage 3.
    tasks.SetGameLevel(4);
    tasks.SetGameLevel(3);
    tasks.SetGameLevel(4);
    EXPECT_EQ(tasks.gameLevel, 4);
    EXPECT_EQ(stages, (std::vector<std::pair<int, int>>{{1, 2}}));
}

TEST_F(TaskMgrTest, AThresholdThatIsNotANumberEndsTheCheck) {
    TankGameData tables = TaskTables();
    // The bad cell is the middle threshold, yet 9 plays pass both the first (2) and the last (6).
    // No stage may be given on the strength of the readable ones, while the counter itself still
    // moves.
    tables._TaskConfigs[3].level2 = "two";
    UseTables(tables);
    TaskMgr& tasks = StartWithTasks0To4();
    tasks.SetPlayTimes(9);
    EXPECT_TRUE(stages.empty());
    EXPECT_EQ(tasks.playTimes, 9);
    EXPECT_TRUE(ErrorContains("task 3"));
}

TEST_F(TaskMgrTest, CountersStopAtTheLargestInteger) {
    TaskMgr& tasks = StartWithTasks0To4();
    tasks.SetPlayTimes(2'000'000'000);
    // The sum would be 4,000,000,000, beyond a 32-bit int. The counter stays at the maximum; a
    // wrap would make it negative and drop it below the thresholds already passed.
    tasks.SetPlayTimes(2'000'000'000);
    EXPECT_EQ(tasks.playTimes, 2'147'483'647);
    EXPECT_EQ(tasks.taskState.at(3), 3);
}

// ---- unclaimed stages ---------------------------------------------------------------------

TEST_F(TaskMgrTest, AReachedStageIsUnclaimedOnceUntilThePanelClaimsIt) {
    TaskMgr& tasks = StartWithTasks0To4();
    tasks.SetPlayTimes(2);
    // Raises task 3 to stage 2 while stage 1 is still unclaimed. The list holds ids and not
    // stages, so there is no second entry and no second event.
    tasks.SetPlayTimes(2);
    EXPECT_EQ(tasks.unGetStateLis, (std::vector<int>{3}));
    EXPECT_EQ(unGetEvents, 1);

    tasks.RemoveUnGetTask(3);
    EXPECT_TRUE(tasks.unGetStateLis.empty());
    EXPECT_EQ(unGetEvents, 2);
    // Six plays in total, the last threshold. The claim above removed the id, so this stage lists
    // it again.
    tasks.SetPlayTimes(2);  // stage 3, not claimed yet
    EXPECT_EQ(tasks.unGetStateLis, (std::vector<int>{3}));
    EXPECT_EQ(unGetEvents, 3);
}

TEST_F(TaskMgrTest, AddingAPresentOrRemovingAnAbsentIdChangesNothingButStillTellsTheScreens) {
    TaskMgr& tasks = StartWithTasks0To4();
    // Called directly, each add or remove raises the event, even when the list stays as it was:
    // three calls, three events. A stage reached for an id already listed raises none.
    tasks.AddUnGetTask(2);
    tasks.AddUnGetTask(2);
    tasks.RemoveUnGetTask(4);
    EXPECT_EQ(tasks.unGetStateLis, (std::vector<int>{2}));
    EXPECT_EQ(unGetEvents, 3);
}

// ---- the match's tanks --------------------------------------------------------------------

class TaskMgrBattleTest : public TaskMgrTest {
protected:
    TaskMgrBattleTest() {
        TaskMgr& tasks = StartWithTasks0To4();  // tasks 0 (1 / 3 / 5), 1 (2 / 4 / 6), 2 (1 / 2 / 3)
        // Replaces the drawn "tank3" with a known target model, so that a kill of a "tank2" counts
        // for kind 2 and a kill of a "tank5" does not.
        tasks.tankModle = "tank2";
        // The manager watches this test's own context, so tanks created here reach it without the
        // shared one.
        tasks.ListenTo(contexts.game());
    }

    // A tank as the spawners make it.
    GameEntity* Tank(int id, const std::string& model) {
        GameEntity* tank = contexts.game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddLevel(1);
        tank->AddNoHealth(false);
        tank->AddHurtByWho("", 0);
        tank->AddFirePutDown(FirePutDownEnum::none);
        // The asset name is what a kill is matched against: the victim's model is compared with
        // tankModle.
        tank->AddViewAsset(model);
        return tank;
    }
    // What the health systems do to a dying tank.
    static void Kill(GameEntity* victim, int attackerId) {
        // The attacker is written before the health flag because the manager counts at the moment
        // the flag turns true and needs to find the killer already in place. The id -1 stands for
        // a trap.
        victim->ReplaceHurtByWho(attackerId == -1 ? "Trap" : "killer", attackerId);
        victim->ReplaceNoHealth(true);
    }

    Contexts contexts;
};

struct KillCase {
    const char* name;
    int victimId;
    const char* model;
    // Id 1 is the player and -1 a trap; another id is a computer tank.
    int attackerId;
    int kills;
    int targetKills;
};

class TaskMgrKillTest : public TaskMgrBattleTest, public ::testing::WithParamInterface<KillCase> {};

TEST_P(TaskMgrKillTest, OnlyThePlayersKillsCount) {
    GameEntity* victim = Tank(GetParam().victimId, GetParam().model);
    Kill(victim, GetParam().attackerId);
    TaskMgr& tasks = TaskMgr::Instance();
    EXPECT_EQ(tasks.killNum, GetParam().kills);
    EXPECT_EQ(tasks.killTragetTankNum, GetParam().targetKills);
}

// A target model counts in both counters, as a kill and as a target kill. The trap and computer
// cases use the target model on purpose, so that it is the attacker who keeps the counters at 0.
INSTANTIATE_TEST_SUITE_P(Kills, TaskMgrKillTest,
                         ::testing::Values(KillCase{"ByThePlayer", 7, "tank5", 1, 1, 0},
                                           KillCase{"TargetModelByThePlayer", 7, "tank2", 1, 1, 1},
                                           KillCase{"ByAComputerTank", 7, "tank2", 8, 0, 0},
                                           KillCase{"ThePlayerByAComputerTank", 1, "tank2", 8, 0, 0},
                                           KillCase{"ByATrap", 7, "tank2", -1, 0, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TaskMgrBattleTest, ATargetModelKillAdvancesKindsZeroAndTwoInThatOrder) {
    // One kill feeds two counters, each reaching a first threshold of 1. Kind 0 is advanced first,
    // which fixes the order of the events and of the unclaimed list.
    Kill(Tank(7, "tank2"), 1);
    EXPECT_EQ(stages, (std::vector<std::pair<int, int>>{{0, 1}, {2, 1}}));
    EXPECT_EQ(TaskMgr::Instance().unGetStateLis, (std::vector<int>{0, 2}));
}

TEST_F(TaskMgrBattleTest, OnlyATankWhoseHealthIsGoneCounts) {
    GameEntity* victim = Tank(7, "tank2");
    victim->ReplaceHurtByWho("MyName", 1);  // hurt, not dead
    victim->ReplaceNoHealth(false);         // a respawn
    EXPECT_EQ(TaskMgr::Instance().killNum, 0);
    // The attacker recorded by the earlier hit is still in place, so this death belongs to the
    // player.
    victim->ReplaceNoHealth(true);
    EXPECT_EQ(TaskMgr::Instance().killNum, 1);
}

TEST_F(TaskMgrBattleTest, ThePlayersLevelUpsRaiseTheBestLevelOthersDoNot) {
    GameEntity* player = Tank(1, "tank1");
    GameEntity* computer = Tank(9, "tank1");
    // Level 12 is past the last threshold of task 1, so counting a computer tank would show at
    // once as stage 3.
    computer->ReplaceLevel(12);
    player->ReplaceLevel(3);
    player->ReplaceLevel(2);  // a revive at a lower level keeps the best
    EXPECT_EQ(TaskMgr::Instance().gameLevel, 3);
    player->ReplaceLevel(3);
    EXPECT_EQ(stages, (std::vector<std::pair<int, int>>{{1, 1}}));
}

// Every replace of the player's fire state with Up counts a shot: the shot
// turning Down into Up and a release that writes Up alike.
TEST_F(TaskMgrBattleTest, EveryReplaceOfThePlayersFireStateWithUpCountsAShot) {
    GameEntity* player = Tank(1, "tank1");
    GameEntity* computer = Tank(9, "tank1");
    player->ReplaceFirePutDown(FirePutDownEnum::Down);
    EXPECT_EQ(TaskMgr::Instance().attackTimes, 0);
    // Counted shots are this line, the release below and the later change from Down to Up, three
    // in all. Down, none and the computer tank's changes add nothing.
    player->ReplaceFirePutDown(FirePutDownEnum::Up);  // the shot
    player->ReplaceFirePutDown(FirePutDownEnum::Up);  // the button's release
    player->ReplaceFirePutDown(FirePutDownEnum::Down);
    player->ReplaceFirePutDown(FirePutDownEnum::Up);
    computer->ReplaceFirePutDown(FirePutDownEnum::Down);
    computer->ReplaceFirePutDown(FirePutDownEnum::Up);
    player->ReplaceFirePutDown(FirePutDownEnum::none);  // a revive
    EXPECT_EQ(TaskMgr::Instance().attackTimes, 3);
}

TEST_F(TaskMgrBattleTest, ATankMadeWithItsFireStateUpIsNoShot) {
    GameEntity* player = contexts.game().CreateEntity();
    player->AddID(1);
    player->AddFirePutDown(FirePutDownEnum::Up);
    // Set last, so the entity becomes a tank with Up already on it. Adding the component or
    // becoming a tank is not a shot; replacing the fire state is.
    player->isTank(true);
    EXPECT_EQ(TaskMgr::Instance().attackTimes, 0);
}

TEST_F(TaskMgrBattleTest, AStartedAgainListensToTheSharedContextOnce) {
    TaskMgr& tasks = TaskMgr::Instance();
    // The second start, as the fixture already ran Init() once. A listener registered twice on the
    // shared context would make the single shot below count as 2.
    tasks.Init();
    GameEntity* player = Contexts::sharedInstance().game().CreateEntity();
    player->isTank(true);
    player->AddID(1);
    player->AddFirePutDown(FirePutDownEnum::Down);
    player->ReplaceFirePutDown(FirePutDownEnum::Up);
    EXPECT_EQ(tasks.attackTimes, 1);
}

TEST_F(TaskMgrBattleTest, AManagerGoneLeavesTheContextQuiet) {
    GameEntity* player = Tank(1, "tank1");
    // The context outlives the manager here, so the manager has to take its listeners off the
    // context when it goes.
    ForgetTasks();
    player->ReplaceFirePutDown(FirePutDownEnum::Up);  // would reach a destroyed manager
    EXPECT_TRUE(errors().empty());
}

// ---- the tip ------------------------------------------------------------------------------

TEST_F(TaskMgrTest, AReachedStageShowsTheTaskTipWithItsIdAndStage) {
    StartWithTasks0To4().SetPlayTimes(4);
    TaskTipPage* tip = TTUIPage::GetPage<TaskTipPage>();
    ASSERT_NE(tip, nullptr);
    EXPECT_TRUE(tip->isActive());
    // The pointer form of any_cast gives null for another type instead of throwing, so the next
    // check also pins the exact map type that the page receives.
    const auto* data = std::any_cast<std::map<std::string, int>>(&tip->_data());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(*data, (std::map<std::string, int>{{"id", 3}, {"level", 2}}));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
