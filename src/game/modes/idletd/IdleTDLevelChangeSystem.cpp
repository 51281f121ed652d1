// The wave set-up: rows of the spawn table onto the spawn points, the wave total onto the counter.
#include "game/modes/idletd/IdleTDLevelChangeSystem.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "platform/core/Log.h"

namespace {

// Turns a changed level entity into a running wave. For each spawn point with a table row for that
// level and wave, the comma-separated cells are split, put on the point as its spawn config and
// their counts added to one total. That total goes on the wave counter entity, whose CanSpawn flag
// is also the gate: true lets a change in, false means a wave is running. Bad cells are reported
// and count as zero, so one faulty entry doesn't stop the rest.
std::vector<std::string> SplitCommas(std::string_view text) {
    std::vector<std::string> parts;
    for (;;) {
        // With no comma left, npos makes substr take the whole rest. Empty pieces are kept so
        // positions still line up: "3,,5" gives "3", "" and "5", and an empty cell gives one empty
        // piece.
        const std::size_t comma = text.find(',');
        parts.emplace_back(text.substr(0, comma));
        if (comma == std::string_view::npos) break;
        text.remove_prefix(comma + 1);
    }
    return parts;
}

float Seconds(const std::string& cell, const char* what, int id) {
    if (std::optional<float> v = configparse::ParseFloat(cell)) return *v;
    core::ErrorChannel::Report(
        core::Str("IdleTDLevelChangeSystem: spawn row ", id, " ", what, " \"", cell, "\" is no number; 0 used"));
    return 0.0f;
}

}  // namespace

IdleTDLevelChangeSystem::IdleTDLevelChangeSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::IdleTDLevel()),
      game_(contexts.game()),
      counters_(contexts.game().GetGroup(GameMatcher::ZombieCount())),
      points_(contexts.game().GetGroup(GameMatcher::ZombieSpawnPoint())) {}

// Levels and waves count from 1, so an entity still at 0 in either sets nothing up.
bool IdleTDLevelChangeSystem::Filter(GameEntity* entity) {
    return entity->hasIdleTDLevel() && entity->idleTDLevel().level > 0 && entity->idleTDLevel().wave > 0;
}

// Ids and counts pair up by position. If all three types have rows, ids "1,2,3" with counts "5,x"
// total 5: "x" is no number and the third has no count. Surplus counts are ignored.
int IdleTDLevelChangeSystem::CountSpawned(const std::vector<std::string>& zombieIds,
                                          const std::vector<std::string>& counts, int pointId) {
    int total = 0;
    for (std::size_t i = 0; i < zombieIds.size(); ++i) {
        const std::optional<int> type = configparse::ParseInt(zombieIds[i]);
        if (!type || !MyInfoData::GetZombieConfig(*type)) {
            core::ErrorChannel::Report(core::Str("IdleTDLevelChangeSystem: zombie type \"", zombieIds[i],
                                                 "\" at spawn point ", pointId, " has no zombie row; none spawn"));
            continue;
        }
        const std::optional<int> n = i < counts.size() ? configparse::ParseInt(counts[i]) : std::nullopt;
        if (!n || *n < 0) {
            core::ErrorChannel::Report(core::Str("IdleTDLevelChangeSystem: zombie type ", *type, " at spawn point ",
                                                 pointId, " has no count; none spawn"));
            continue;
        }
        total += *n;
    }
    return total;
}

void IdleTDLevelChangeSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* e : counters_.GetEntities<GameEntity>()) {
        counter_ = ecs::EntityHandle<GameEntity>(e);
        break;
    }
    GameEntity* counter = counter_.Get();
    // A change that arrives while the flag is false is dropped, not queued.
    if (!counter || !counter->hasZombieCount() || !counter->isCanSpawn()) return;

    const int level = entities.front()->idleTDLevel().level;
    const int wave = entities.front()->idleTDLevel().wave;
    const bool firstPlay = GlobalPersistanceData::isFristPlayIdleTD();
    int total = 0;
    for (GameEntity* point : points_.GetEntities<GameEntity>()) {
        const int pointId = point->hasID() ? point->iD().ID : 0;
        const ZombieSpawnConfig* row = MyInfoData::GetZombieSpawnConfig(level, wave, pointId);
        // A point without a row is left as it was and adds nothing to the total.
        if (!row) continue;
        auto ids = std::make_shared<std::vector<std::string>>(SplitCommas(row->zombieIds));
        auto counts = std::make_shared<std::vector<std::string>>(SplitCommas(row->counts));
        const int id = configparse::ParseInt(row->id).value_or(0);
        const float standing = Seconds(row->standingTime, "standingTime", id);
        const float interval = Seconds(row->intervalTime, "intervalTime", id);
        total += CountSpawned(*ids, *counts, pointId);
        point->ReplaceSpawnConfig(ids, counts, standing, interval);
        // On the first play the points get their config and are counted, but stay closed.
        point->isCanSpawn(!firstPlay);
    }
    counter->ReplaceZombieCount(total);
    // Nothing to wait for: the wave is over as soon as it starts.
    counter->isCanSpawn(total == 0);
}
