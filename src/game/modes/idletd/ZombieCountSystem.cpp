// The end of a wave and the two timers that follow it, bound to the tower-defence scene.
#include "game/modes/idletd/ZombieCountSystem.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/GameEvent.h"
#include "game/modes/idletd/IdleTDCtrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/rx/Timers.h"

namespace {

// The timers belong to the scene: leaving it (the controller goes with it) cancels them.
rx::Owner SceneOwner() {
    if (IdleTDCtrl* ctrl = IdleTDCtrl::Instance) return rx::Owner(static_cast<const core::Object*>(ctrl));
    return {};
}

}  // namespace

// Wakes on entities that carry both the zombie counter and CanSpawn. The three groups are kept as
// references for the whole life of the system, so IntervalTime and HealTowers read whichever
// entities match at the moment they run.
ZombieCountSystem::ZombieCountSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::ZombieCount(), GameMatcher::CanSpawn()})),
      game_(contexts.game()),
      points_(contexts.game().GetGroup(GameMatcher::ZombieSpawnPoint())),
      towers_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Piece()}))),
      keptHealth_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::ID(), GameMatcher::PieceCurHp()}))) {}

// Checks the values again, since the matcher only asks for the components: a counter of 3 is
// turned away, 0 or below passes.
bool ZombieCountSystem::Filter(GameEntity* entity) {
    return entity->hasZombieCount() && entity->zombieCount().zombieCount < 1 && entity->isCanSpawn();
}

float ZombieCountSystem::IntervalTime() {
    for (GameEntity* point : points_.GetEntities<GameEntity>())
        if (point->hasSpawnConfig()) return point->spawnConfig().intervalTime;
    return 0.0f;
}

void ZombieCountSystem::HealTowers() {
    for (GameEntity* tower : towers_.GetEntities<GameEntity>())
        if (tower->hasHealth()) tower->ReplaceCurrentHealth(tower->health().Health);
    for (GameEntity* record : keptHealth_.GetEntities<GameEntity>()) {
        // The kept health is tested before the refill on the next line. In the other order a
        // record at 0 would already read as full, and the dead tower's card would never be sent
        // back.
        if (record->pieceCurHp().hp <= 0.0f) GameEvent::onRecallTankPiece.Raise(record->iD().ID);
        if (record->hasHealth()) record->ReplacePieceCurHp(record->health().Health);
    }
}

void ZombieCountSystem::Execute(const std::vector<GameEntity*>& entities) {
    for ([[maybe_unused]] GameEntity* counter : entities) {
        if (IdleTDCtrl::TankBaseFallen()) return;
        const float interval = IntervalTime();
        const bool lastWave = IdleTDCtrl::Instance && IdleTDCtrl::Instance->GetIsChangeLevel();
        const bool timers = rx::TimerScheduler::HasCurrent();
        if (timers)
            rx::Timer(
                kFlyCoinDelay, [] { GameEvent::doFlyCoin.Raise(); }, SceneOwner());
        if (lastWave) GameEvent::onLevelSuccess.Raise(true);
        // The level number is read now, before the delayed toNextLevelOrWave is raised.
        GameAnalysticCtrl::Instance().GA_IdleTDLevel(GlobalPersistanceData::idleTDLevel(), true);
        // Without a scheduler the level success and the analytics call above have still gone out;
        // only the coins, the healing and the next step are missing.
        if (!timers) {
            core::ErrorChannel::Report("ZombieCountSystem: no timers; the next wave cannot follow");
            continue;
        }
        // The callback holds this, so the system has to outlive the timer. An interval below 1.5 s
        // makes the healing and the next step come before the coins.
        rx::Timer(
            interval,
            [this] {
                // A base that fell meanwhile ends the level: no step, no save.
                if (IdleTDCtrl::TankBaseFallen()) return;
                // Healing goes first, so dead towers' cards are recalled and the living are full
                // before listeners start the next wave.
                HealTowers();
                GameEvent::toNextLevelOrWave.Raise();
            },
            SceneOwner());
    }
}
