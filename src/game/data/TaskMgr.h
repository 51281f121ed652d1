// Daily tasks: five tasks drawn per calendar day, the eight progress counters
// fed by the match and the screens, the stage reached per task and the tasks
// whose reached stage has not been claimed yet.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/frame/Singleton.h"
#include "platform/ecs/Event.h"

class GameContext;
class GameEntity;
namespace ecs {
class Group;
}

// A task row's id is the counter kind it measures (0 to 7, see the counters
// below). Everything lives in memory and reaches the save file only through
// OnCloseGame (focus loss and quit); the day changes only at start-up, so a run
// that crosses midnight keeps yesterday's tasks until the next start.
class TaskMgr : public Singleton<TaskMgr> {
    friend class Singleton<TaskMgr>;

public:
    static constexpr int kTasksPerDay = 5;

    // Uniform integer in [minInclusive, maxExclusive); draws the day's tasks and target model.
    using RandomSource = std::function<int(int minInclusive, int maxExclusive)>;
    static void SetRandomSource(RandomSource source);  ///< empty: the cosmetic stream

    // Loads or draws the day's tasks, then listens to the stage event and to the
    // tanks of the shared game context. Calling it again reloads and listens once.
    void Init();
    // Saves every key; the task rows only when there are any.
    void OnCloseGame() const;

    // Feeds the battle's tank changes of `game` into the counters. Init does this
    // for the shared context; the listening lasts until this manager goes.
    void ListenTo(GameContext& game);

    // ---- screens' setters: add `num`, then check the stage with the new total
    void SetKillNum(int num);
    void SetkillTragetTankNum(int num);
    void SetPlayTimes(int num);
    void SetupgradeTimes(int num);
    void SetAttackTimes(int num);
    void SetWatchadTimes(int num);
    void SetDemoPlayTimes(int num);
    // Raises the best level to `level` when higher, then checks task 1 with the best.
    void SetGameLevel(int level);

    // The stage check of task `id` with its counter at `currentNum`.
    void OnTaskUpdate(int id, int currentNum);
    // Both raise GameEvent::onTaskUnGetEvent, whether or not the list changed.
    void AddUnGetTask(int taskId);
    void RemoveUnGetTask(int taskId);
    // Listener of GameEvent::taskUpdateEvent: shows the task tip page.
    void OnTaskSuccess(int id, int level);

    // ---- battle handlers (group-updated events of the game context)
    void OnTankDied(GameEntity* entity);
    void OnTankGameUpLevel(GameEntity* entity);
    void OnAttacked(GameEntity* entity);

    // ---- what the task panel reads
    [[nodiscard]] const std::vector<TaskConfig>& taskInfo() const { return _taskInfo; }
    [[nodiscard]] const TotalTaskConfig* totlTaskConfig() const { return _totlTaskConfig; }
    // The counter of a kind 0 to 7; 0 for any other kind.
    [[nodiscard]] int Counter(int kind) const;

    int killNum = 0;            ///< kind 0: tanks destroyed by the player; saved under "killNumTaskMgr"
    int gameLevel = 0;          ///< kind 1: best in-match level today (a maximum); "gameLevelTaskMgr"
    int killTragetTankNum = 0;  ///< kind 2: destroyed tanks of today's target model; "killTragetTankNumTaskMgr"
    int playTimes = 0;          ///< kind 3: matches played; "playTimesTaskMgr"
    int upgradeTimes = 0;       ///< kind 4: tank upgrades started; "upgradeTimesTaskMgr"
    int attackTimes = 0;        ///< kind 5: shots fired by the player; "attackTimesTaskMgr"
    int watchadTimes = 0;       ///< kind 6: rewarded videos watched; "watchadTimesTaskMgr"
    int demoPlayTimes = 0;      ///< kind 7: trial tanks taken through a video; "demoPlayTimesTaskMgr"

    std::vector<int> taskIdLis;      ///< ids of today's tasks, in draw order; "taskIdTaskMgr"
    std::map<int, int> taskState;    ///< task id → highest stage reached today (1 to 3); "taskStateTaskMgr"
    std::vector<int> unGetStateLis;  ///< ids with a reached stage not yet claimed; "unGetStateLisTaskMgr"
    std::string tankModle;           ///< today's target model, "tank1" to "tank6"; "tankModleTaskMgr"
    // Names the current draw of tasks (new at every draw); records of claims made
    // against the tasks keep it, so another draw's claims are never read as today's.
    std::string drawStamp;  ///< "taskDrawTaskMgr"

    // Tests: forget the instance and its listeners.
    static void ResetForTests();

    ~TaskMgr();

private:
    TaskMgr() = default;

    void DrawTasks();
    void LoadTasks();
    void StopListening();

    std::vector<TaskConfig> _taskInfo;                 ///< today's rows, in draw order; "taskInfoKey"
    const TotalTaskConfig* _totlTaskConfig = nullptr;  ///< today's weekday chest row

    // One subscription to a group-updated event of a game context.
    struct GroupListener {
        std::weak_ptr<const char> contextLife;  ///< the group goes with its context
        ecs::Group* group = nullptr;
        ecs::HandlerId id = 0;
    };
    std::vector<GroupListener> groupListeners_;
    bool listeningToShared_ = false;
    bool listeningToStage_ = false;
};
