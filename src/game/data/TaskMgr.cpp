/*
 * Turns battle events and screen calls into progress on the day's tasks. Init restores the saved
 * day or draws a new one, then subscribes to the game context's tank groups. A handler or setter
 * changes a counter and passes the new total to OnTaskUpdate, which compares it with the task
 * row's thresholds; a higher stage raises taskUpdateEvent, lists the task as unclaimed and is
 * recorded. OnTaskSuccess listens to that event and opens the tip page. Init has to run before
 * counters are fed, because it overwrites all of them.
 */
#include "game/data/TaskMgr.h"

#include <algorithm>
#include <chrono>
#include <climits>
#include <optional>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/data/ProfileStore.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTypeSerializers.h"
#include "game/ecs/Contexts.h"
#include "game/frame/GameEvent.h"
#include "game/frame/TTUIPage.h"
#include "game/menus/TaskTipPage.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

using namespace savekeys;

// Ties a counter member to its save key, so that resetting, loading, saving and reading by kind
// all walk the same table. The position in kCounters is the kind, so a new entry belongs at the
// end.
struct CounterKey {
    int TaskMgr::*field;
    const char* key;
    int fallback;  ///< when the key is missing on a same-day start
};
// By kind 0 to 7.
constexpr CounterKey kCounters[] = {
    {&TaskMgr::killNum, kKillNumTaskMgr, 0},
    {&TaskMgr::gameLevel, kGameLevelTaskMgr, 1},
    {&TaskMgr::killTragetTankNum, kKillTragetTankNumTaskMgr, 0},
    {&TaskMgr::playTimes, kPlayTimesTaskMgr, 0},
    {&TaskMgr::upgradeTimes, kUpgradeTimesTaskMgr, 0},
    {&TaskMgr::attackTimes, kAttackTimesTaskMgr, 0},
    {&TaskMgr::watchadTimes, kWatchadTimesTaskMgr, 0},
    {&TaskMgr::demoPlayTimes, kDemoPlayTimesTaskMgr, 0},
};

// Held outside the manager, so a source set before the instance exists is already in force when
// Init draws.
TaskMgr::RandomSource& Source() {
    static TaskMgr::RandomSource source;
    return source;
}

// The result of an injected source is passed on unchecked, which is why DrawTasks clamps it before
// using it as an index.
int Draw(int minInclusive, int maxExclusive) {
    if (Source()) return Source()(minInclusive, maxExclusive);
    return core::CosmeticRandom().Range(minInclusive, maxExclusive);
}

// A sum past either end of the integers stays at that end.
void Add(int& counter, int num) {
    // The sum is formed in long long because int overflow is undefined: INT_MAX plus 1 becomes
    // 2147483648 there and is clamped back to 2147483647.
    counter = static_cast<int>(std::clamp<long long>(static_cast<long long>(counter) + num, INT_MIN, INT_MAX));
}

// Monday 1 ... Sunday 7 of the local date.
int Weekday() {
    // floor drops the time of day, and iso_encoding gives Sunday as 7 where c_encoding would give
    // 0.
    const auto today = std::chrono::local_days(std::chrono::floor<std::chrono::days>(profile::LocalNow()));
    return static_cast<int>(std::chrono::weekday(today).iso_encoding());
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

}  // namespace

void TaskMgr::SetRandomSource(RandomSource source) {
    Source() = std::move(source);
}

// The group callbacks hold a raw pointer to this object, so they must be unsubscribed before it
// goes.
TaskMgr::~TaskMgr() {
    StopListening();
}

void TaskMgr::ResetForTests() {
    Singleton<TaskMgr>::ResetForTests();
}

void TaskMgr::StopListening() {
    // An expired token means the context has gone and the stored group pointer dangles, so the
    // token is tested before the group is touched.
    for (const GroupListener& l : groupListeners_)
        if (!l.contextLife.expired()) l.group->OnEntityUpdated().Unsubscribe(l.id);
    groupListeners_.clear();
    if (listeningToStage_) GameEvent::taskUpdateEvent.RemoveListener(this, &TaskMgr::OnTaskSuccess);
    listeningToStage_ = false;
    listeningToShared_ = false;
}

// ---- start-up and save -----------------------------------------------------------------

void TaskMgr::Init() {
    RegisterSaveTypes();
    save::SaveFile& values = profile::Values();
    // This flag steers the whole start: when true, stored progress is ignored and new tasks are
    // drawn. It must be settled before Init runs.
    const bool newDay = GameAnalysticCtrl::Instance().isSecondDay;

    // 1. Yesterday's stages and claims go with the day.
    taskState = newDay ? std::map<int, int>{} : profile::LoadOr<std::map<int, int>>(kTaskStateTaskMgr, {});
    taskIdLis = newDay ? std::vector<int>{} : profile::LoadOr<std::vector<int>>(kTaskIdTaskMgr, {});
    unGetStateLis = newDay ? std::vector<int>{} : profile::LoadOr<std::vector<int>>(kUnGetStateLisTaskMgr, {});

    // 2. The weekday chest.
    _totlTaskConfig = MyInfoData::getTotalTaskConfig(Weekday());

    // 3. Today's tasks: drawn on a new day or when none are stored; a stored
    // value that cannot be read counts as none.
    std::optional<std::vector<TaskConfig>> stored;
    if (!newDay && values.Exists(kTaskInfoKey)) {
        stored = values.TryLoad<std::vector<TaskConfig>>(kTaskInfoKey);
        // An empty list would leave the player without tasks for the rest of the day, so it is
        // reported and then handled like a missing one.
        if (stored && stored->empty()) {
            profile::ReportUnusable(kTaskInfoKey, "holds no task");
            stored.reset();
        }
    }
    // The rows come from the save as they were drawn. Ids, stages and claims were already loaded
    // in step 1, so LoadTasks fetches only the counters, the target model and the stamp.
    if (stored) {
        _taskInfo = std::move(*stored);
        LoadTasks();
    } else {
        DrawTasks();
    }

    // 4. and 5. Listen once for the run.
    if (!listeningToStage_) {
        GameEvent::taskUpdateEvent.AddListener(this, &TaskMgr::OnTaskSuccess);
        listeningToStage_ = true;
    }
    // A second subscription would count each kill twice. ListenTo has no guard of its own, so the
    // flag is kept here.
    if (!listeningToShared_) {
        ListenTo(Contexts::sharedInstance().game());
        listeningToShared_ = true;
    }
}

void TaskMgr::DrawTasks() {
    // A new draw owns the day: ids, stages and claims of an earlier draw would
    // point at tasks the player no longer has.
    taskIdLis.clear();
    taskState.clear();
    unGetStateLis.clear();
    _taskInfo.clear();

    const std::vector<TaskConfig>& table = MyInfoData::getTaskConfig();
    if (table.size() < static_cast<std::size_t>(kTasksPerDay))
        core::ErrorChannel::Report(
            core::Str("the task table has ", table.size(), " rows; the day draws ", kTasksPerDay));
    std::vector<int> candidates;
    // Candidates are ids, taken to run from 0 to the row count minus 1: a table of 8 rows gives 0
    // to 7.
    for (std::size_t i = 0; i < table.size(); ++i) candidates.push_back(static_cast<int>(i));
    // Each pass removes one candidate, so no id is drawn twice and the loop ends even when the
    // table is short or an id has no row.
    while (static_cast<int>(_taskInfo.size()) < kTasksPerDay && !candidates.empty()) {
        const int p =
            std::clamp(Draw(0, static_cast<int>(candidates.size())), 0, static_cast<int>(candidates.size()) - 1);
        // p is a position, not an id. With 0 to 7 in the list, p = 2 takes id 2; after the erase,
        // p = 2 would take id 3.
        const int id = candidates[static_cast<std::size_t>(p)];
        candidates.erase(candidates.begin() + p);
        const TaskConfig* row = MyInfoData::getTaskConfig(id);
        if (!row) {
            core::ErrorChannel::Report(core::Str("the task table has no row with id ", id, "; not drawn"));
            continue;
        }
        // The id and its row are added together, which keeps taskIdLis and _taskInfo in the same
        // order.
        taskIdLis.push_back(id);
        _taskInfo.push_back(*row);
    }
    for (const CounterKey& c : kCounters) this->*c.field = 0;
    tankModle = core::Str("tank", Draw(1, 7));
    // The running number separates two draws made within the same tick. It starts again with each
    // run, where the tick part tells the draws apart.
    static int draws = 0;
    drawStamp = core::Str(profile::NowTicks(), "-", ++draws);
}

void TaskMgr::LoadTasks() {
    for (const CounterKey& c : kCounters) this->*c.field = profile::LoadOr<int>(c.key, c.fallback);
    tankModle = profile::LoadOr<std::string>(kTankModleTaskMgr, std::string());
    drawStamp = profile::LoadOr<std::string>(kTaskDrawTaskMgr, std::string());
}

void TaskMgr::OnCloseGame() const {
    save::SaveFile& values = profile::Values();
    save::Database::Batch together(values.Db());  // tasks, counters and stages in one commit
    // A stored empty list would only be reported as unusable at the next start on the same day.
    if (!_taskInfo.empty()) values.Save(kTaskInfoKey, _taskInfo);
    for (const CounterKey& c : kCounters) values.Save(c.key, this->*c.field);
    values.Save(kTankModleTaskMgr, tankModle);
    values.Save(kTaskDrawTaskMgr, drawStamp);
    values.Save(kTaskStateTaskMgr, taskState);
    values.Save(kTaskIdTaskMgr, taskIdLis);
    values.Save(kUnGetStateLisTaskMgr, unGetStateLis);
}

// ---- the battle ------------------------------------------------------------------------

void TaskMgr::ListenTo(GameContext& game) {
    const auto listen = [&](std::initializer_list<ecs::Matcher> matchers, void (TaskMgr::*handler)(GameEntity*)) {
        ecs::Group& group = game.GetGroup(GameMatcher::AllOf(matchers));
        // The subscription id is kept because StopListening needs it to remove exactly this
        // callback.
        const ecs::HandlerId id = group.OnEntityUpdated().Subscribe(
            [this, handler](ecs::Group&, ecs::Entity* entity, int, ecs::IComponent*, ecs::IComponent*) {
                (this->*handler)(static_cast<GameEntity*>(entity));
            });
        groupListeners_.push_back(GroupListener{game.LifeToken(), &group, id});
    };
    listen({GameMatcher::Tank(), GameMatcher::NoHealth()}, &TaskMgr::OnTankDied);
    listen({GameMatcher::Tank(), GameMatcher::Level()}, &TaskMgr::OnTankGameUpLevel);
    listen({GameMatcher::Tank(), GameMatcher::FirePutDown()}, &TaskMgr::OnAttacked);
}

void TaskMgr::OnTankDied(GameEntity* entity) {
    // Having the component is not enough: its flag can be false, and such an update is no death.
    if (!entity->hasNoHealth() || !entity->noHealth().noHealth) return;
    // Only the player's kills: a tank finished by a computer tank, a trap or
    // nobody carries another attacker's ID.
    if (!entity->hasHurtByWho() || entity->hurtByWho().id != MyInfoData::ID) return;
    Add(killNum, 1);
    OnTaskUpdate(0, killNum);
    // A kill of the target model advances both kind 0 and kind 2. A tank without a view asset
    // cannot be matched and counts for kind 0 alone.
    if (entity->hasViewAsset() && entity->viewAsset().assetName == tankModle) {
        Add(killTragetTankNum, 1);
        OnTaskUpdate(2, killTragetTankNum);
    }
}

void TaskMgr::OnTankGameUpLevel(GameEntity* entity) {
    if (!entity->hasID() || entity->iD().ID != MyInfoData::ID || !entity->hasLevel()) return;
    // The maximum keeps the best of the day: after level 7, an update to level 3 leaves 7.
    gameLevel = std::max(gameLevel, entity->level().Level);
    OnTaskUpdate(1, gameLevel);
}

void TaskMgr::OnAttacked(GameEntity* entity) {
    if (!entity->hasID() || entity->iD().ID != MyInfoData::ID) return;
    // Only the Up value counts, so updates carrying another putdown value add no shot.
    if (!entity->hasFirePutDown() || entity->firePutDown().putdown != FirePutDownEnum::Up) return;
    Add(attackTimes, 1);
    OnTaskUpdate(5, attackTimes);
}

// ---- the screens -----------------------------------------------------------------------

void TaskMgr::SetKillNum(int num) {
    Add(killNum, num);
    // The literal ids in these setters must agree with the order of kCounters, since a task's id
    // is also its counter kind.
    OnTaskUpdate(0, killNum);
}
void TaskMgr::SetkillTragetTankNum(int num) {
    Add(killTragetTankNum, num);
    OnTaskUpdate(2, killTragetTankNum);
}
void TaskMgr::SetPlayTimes(int num) {
    Add(playTimes, num);
    OnTaskUpdate(3, playTimes);
}
void TaskMgr::SetupgradeTimes(int num) {
    Add(upgradeTimes, num);
    OnTaskUpdate(4, upgradeTimes);
}
void TaskMgr::SetAttackTimes(int num) {
    Add(attackTimes, num);
    OnTaskUpdate(5, attackTimes);
}
void TaskMgr::SetWatchadTimes(int num) {
    Add(watchadTimes, num);
    OnTaskUpdate(6, watchadTimes);
}
void TaskMgr::SetDemoPlayTimes(int num) {
    Add(demoPlayTimes, num);
    OnTaskUpdate(7, demoPlayTimes);
}
void TaskMgr::SetGameLevel(int level) {
    gameLevel = std::max(gameLevel, level);
    OnTaskUpdate(1, gameLevel);
}

int TaskMgr::Counter(int kind) const {
    if (kind < 0 || kind >= static_cast<int>(std::size(kCounters))) return 0;
    return this->*kCounters[kind].field;
}

// ---- stages ----------------------------------------------------------------------------

void TaskMgr::OnTaskUpdate(int id, int currentNum) {
    if (!Contains(taskIdLis, id)) return;  // only today's tasks advance; the counters still count
    const TaskConfig* row = MyInfoData::getTaskConfig(id);
    if (!row) return;
    const std::optional<int> level1 = configparse::ParseInt(row->level1);
    const std::optional<int> level2 = configparse::ParseInt(row->level2);
    const std::optional<int> level3 = configparse::ParseInt(row->level3);
    // One unreadable threshold stops all three stages of the task, not just its own.
    if (!level1 || !level2 || !level3) {
        core::ErrorChannel::Report(core::Str("task ", id, ": a stage threshold is not a whole number"));
        return;
    }
    if (currentNum < *level1) return;
    // With thresholds 5, 10 and 20, a total of 4 has returned above, 5 to 9 gives stage 1, 10 to
    // 19 gives 2, and 20 or more gives 3. A jump from 4 to 20 is announced once, as stage 3. The
    // thresholds are expected to rise.
    int stage = 1;
    if (currentNum >= *level2) stage = currentNum >= *level3 ? 3 : 2;

    const auto reached = taskState.find(id);
    if (reached != taskState.end() && reached->second >= stage) return;
    // Listeners run before the stage is recorded, so taskState still shows them the previous one;
    // the new stage reaches them as the argument.
    GameEvent::taskUpdateEvent.Raise(id, stage);
    // AddUnGetTask raises its event even for an id already listed, so the test here spares
    // listeners a call without news. A task claimed at stage 1 is listed again when it reaches
    // stage 2.
    if (!Contains(unGetStateLis, id)) AddUnGetTask(id);
    taskState[id] = stage;
}

void TaskMgr::AddUnGetTask(int taskId) {
    if (!Contains(unGetStateLis, taskId)) unGetStateLis.push_back(taskId);
    GameEvent::onTaskUnGetEvent.Raise();
}

void TaskMgr::RemoveUnGetTask(int taskId) {
    const auto found = std::find(unGetStateLis.begin(), unGetStateLis.end(), taskId);
    // AddUnGetTask admits an id only once, so erasing the first match is enough.
    if (found != unGetStateLis.end()) unGetStateLis.erase(found);
    GameEvent::onTaskUnGetEvent.Raise();
}

void TaskMgr::OnTaskSuccess(int id, int level) {
    TTUIPage::ShowPage<TaskTipPage>(std::map<std::string, int>{{"id", id}, {"level", level}});
}
