// The wave's zombies, made at their spawn point with the values of their zombie row.
#include "game/modes/idletd/ZombieSpawnSystem.h"

#include <optional>
#include <string>

#include "game/battle/systems/RandomPosition.h"
#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

namespace {

// An unreadable cell is reported and counts as 0, so one bad value does not stop the zombie from
// being made.
float Value(const std::string& cell, const char* what, int type) {
    if (std::optional<float> v = configparse::ParseFloat(cell)) return *v;
    core::ErrorChannel::Report(
        core::Str("ZombieSpawnSystem: zombie row ", type, " ", what, " \"", cell, "\" is no number; 0 used"));
    return 0.0f;
}

}  // namespace

ZombieSpawnSystem::ZombieSpawnSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::ZombieSpawnPoint(), GameMatcher::CanSpawn(),
                                                          GameMatcher::SpawnConfig()})),
      game_(contexts.game()) {}

bool ZombieSpawnSystem::Filter(GameEntity* entity) {
    return entity->isCanSpawn() && entity->hasSpawnConfig();
}

void ZombieSpawnSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* point : entities) {
        const SpawnConfigComponent& config = point->spawnConfig();
        if (!config.zombieIds) continue;
        // Runs on across the zombie types of this point, while j restarts for each type. With
        // counts 3 and 2, the first type gets queue places 0 to 2 and the second gets 3 and 4,
        // with j at 0 and 1.
        int queue = 0;
        for (std::size_t i = 0; i < config.zombieIds->size(); ++i) {
            const std::optional<int> type = configparse::ParseInt((*config.zombieIds)[i]);
            const ZombieConfig* row = type ? MyInfoData::GetZombieConfig(*type) : nullptr;
            // An id that is no number or has no row is skipped before queue moves on, so it leaves
            // no gap in the places.
            if (!row) continue;
            // Ids and counts are paired by index. A missing count list, or one shorter than the
            // ids, gives no count, and that type is skipped like one with a count of 0.
            const std::optional<int> n = config.zombieCounts && i < config.zombieCounts->size()
                                             ? configparse::ParseInt((*config.zombieCounts)[i])
                                             : std::nullopt;
            if (!n || *n <= 0) continue;
            for (int j = 0; j < *n; ++j) CreateZombie(*row, *type, *point, j, queue + j);
            queue += *n;
        }
    }
}

void ZombieSpawnSystem::CreateZombie(const ZombieConfig& row, int type, const GameEntity& point, int j, int queue) {
    // The point's ID serves twice: as part of the zombie's own id and as its channel, which
    // ZombieCtrl compares with a tower's box index before a hit.
    const int pointId = point.hasID() ? point.iD().ID : 0;
    const float rangeX = point.hasSpawnRange() ? point.spawnRange().rangeX : 2.0f;
    const float rangeZ = point.hasSpawnRange() ? point.spawnRange().rangeZ : 2.0f;
    const core::Vector3 at = RandomPosition::getRandomZombiePosition(
        rangeX, rangeZ, kSpotRadius, kSpotRadius, point.hasPosition() ? point.position().position : core::Vector3{});
    const float size = Value(row.modelSize, "modelSize", type);
    const float hp = Value(row.hp, "hp", type);
    const float atk = Value(row.atk, "atk", type);

    GameEntity* zombie = game_.CreateEntity();
    zombie->isZombie(true);
    // Built from j, not queue, so the type has to be part of it: the first zombie of each type at
    // a point has j 0.
    zombie->AddID(ZombieID(type, pointId, j));
    zombie->AddName("Zombie");
    zombie->AddNoHealth(false);
    zombie->AddChannelId(pointId);
    zombie->AddQueueIdx(queue);
    zombie->AddPosition(at);
    zombie->AddViewAsset(row.modelName);
    zombie->AddScale(core::Vector3::One());
    zombie->ReplaceScale({size, size, size});
    zombie->AddRotation(
        core::Quaternion::Euler(0.0f, static_cast<float>(core::SimulationRandom().Range(0, 360)), 0.0f));
    zombie->AddHealth(hp);
    // Until the next line runs the zombie has a current health of 0, which ZombieCtrl counts as
    // dead, so nothing that reads its health belongs between the two.
    zombie->AddCurrentHealth(0.0f);
    zombie->ReplaceCurrentHealth(hp);
    zombie->AddMoveSpeed(Value(row.moveSpd, "moveSpd", type));
    zombie->AddAttack(atk);
    zombie->AddHurtValue(atk);
    zombie->AddAttackRange(Value(row.fireRange, "fireRange", type));
    // Unlike the cells read through Value, an unreadable pool id becomes 0 without a report.
    zombie->AddDropPoolId(static_cast<int>(configparse::ParseInt(row.dropPoolId).value_or(0)));
    zombie->AddZombieState(ZombieState::None);
    zombie->AddZombieAnimState(ZombieAnimState::Idle);
    zombie->AddIsArrive(true);
    zombie->AddRender(true);
    zombie->isCanMove(true);
    zombie->isPooled(true);
}
