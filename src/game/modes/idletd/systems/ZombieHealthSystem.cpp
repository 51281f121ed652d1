// Zombie health and death.
#include "game/modes/idletd/systems/ZombieHealthSystem.h"

#include <cmath>
#include <optional>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/AudioController.h"
#include "game/modes/idletd/systems/ZombieMoveSystem.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/nav/NavMeshAgent.h"

// Queued changes are added to CurrentHealth, and that change wakes ZombieHealthSystem. A zombie at
// 0 or below then drops its coins, leaves its ring, sounds its death, turns to the Dead animation
// state, stops walking and is taken off the wave counter. ZombieAnimatorSystem answers the Dead
// state with NoHealth, which shuts the zombie out of the death filter from then on.
ZombieUpdateHealthSystem::ZombieUpdateHealthSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Zombie(), GameMatcher::UpdateHealth()})) {}

bool ZombieUpdateHealthSystem::HasQueued(const GameEntity& entity) {
    // Apply reads all three components without checks, so callers test this first.
    if (!entity.hasUpdateHealth() || !entity.hasCurrentHealth() || !entity.hasHealth()) return false;
    const UpdateHealthList& list = entity.updateHealth().updateHealthList;
    return list && !list->empty();
}

bool ZombieUpdateHealthSystem::Filter(GameEntity* entity) {
    return HasQueued(*entity);
}

void ZombieUpdateHealthSystem::Apply(GameEntity& entity) {
    const UpdateHealthList list = entity.updateHealth().updateHealthList;
    // The size is read anew each turn, so a change queued while the loop runs is applied too
    // before the queue is cleared.
    for (std::size_t i = 0; i < list->size(); ++i) {
        const float next = entity.currentHealth().currentHealth + (*list)[i].health;
        const float cap = entity.health().Health;
        // The cap holds at each step, so order matters: from 90 with Health 100, +20 then -30
        // gives 70, while -30 then +20 gives 80. Nothing stops the value below 0.
        entity.ReplaceCurrentHealth(cap >= next ? next : cap);
    }
    list->clear();
}

void ZombieUpdateHealthSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* zombie : entities) Apply(*zombie);
}

ZombieHealthSystem::ZombieHealthSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Zombie(), GameMatcher::CurrentHealth()})),
      game_(contexts.game()),
      counters_(contexts.game().GetGroup(GameMatcher::ZombieCount())),
      rings_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::ChannelId(), GameMatcher::Encase()}))) {}

bool ZombieHealthSystem::Filter(GameEntity* entity) {
    // NoHealth marks a death already handled; its health may still change, but it must not drop or
    // count again.
    return entity->hasCurrentHealth() && !(entity->hasNoHealth() && entity->noHealth().noHealth);
}

void ZombieHealthSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* zombie : entities) {
        if (zombie->currentHealth().currentHealth > 0 || zombie->isDestroy()) continue;
        // When no counter is found now, the one remembered from before stays in use.
        if (GameEntity* first =
                counters_.GetEntities<GameEntity>().empty() ? nullptr : counters_.GetEntities<GameEntity>()[0])
            counter_ = first;
        CreateDropEntity(*zombie);
        ZombieMoveSystem::LeaveRing(rings_, *zombie);
        AudioController::Instance().SoundPlay(AudioName::Zombiedeath, ZombieMoveSystem::WhereIs(*zombie),
                                              GlobalPersistanceData::Instance().SFXVolume());
        zombie->ReplaceZombieAnimState(ZombieAnimState::Dead);
        if (zombie->hasNavAgent())
            if (nav::NavMeshAgent* agent = zombie->navAgent().navAgent.Get()) agent->Stop();
        // The remembered counter may be gone by now; then the death is simply not counted.
        if (GameEntity* counter = counter_.Get()) {
            const int left = counter->zombieCount().zombieCount - 1;
            counter->ReplaceZombieCount(left);
            // The last zombie takes the count from 1 to 0 and lets spawning start again. CanSpawn
            // is set only when it is off, so further deaths at or below 0 do not set it twice.
            if (left <= 0 && !counter->isCanSpawn()) counter->isCanSpawn(true);
        }
    }
}

void ZombieHealthSystem::CreateDropEntity(GameEntity& zombie) {
    if (!zombie.hasDropPoolId()) return;
    const ZombieDropPoolConfig* row = MyInfoData::GetZombieDropConfig(zombie.dropPoolId().dropPoolId);
    // A zombie without a drop pool id or without a matching row drops nothing, and no error is
    // reported.
    if (row == nullptr) return;
    const std::optional<int> count = configparse::ParseInt(row->dropCount);
    const std::optional<int> kind = configparse::ParseInt(row->dropId);
    if (!count || !kind) {
        core::ErrorChannel::Report(core::Str("ZombieHealthSystem: drop pool row ", row->id,
                                             " has no usable dropCount or dropId; the zombie drops nothing"));
        return;
    }
    float total = static_cast<float>(*count * GlobalPersistanceData::idleTDDropCoinCoef);
    // Rounding up gives the remainder a coin of its own: a total of 40 makes 3 coins of 15, 15 and
    // 10. A total of 0 makes none.
    const int n = static_cast<int>(std::ceil(total / coinNum));
    if (*kind != kCoinDrop) return;
    const core::Vector3 at = ZombieMoveSystem::WhereIs(zombie) + core::Vector3(0, 1, 0);
    for (int i = 0; i < n; ++i) {
        GameEntity* coin = game_.CreateEntity();
        coin->isCoin(true);
        // Every dropped coin gets the same ID, so it cannot tell one coin from another.
        coin->AddID(1);
        // A full coin takes coinNum and the last one takes what is left; total shrinks by coinNum
        // each turn.
        coin->AddDropCount(total >= coinNum ? coinNum : total);
        coin->AddViewAsset(row->modelName);
        coin->AddPosition(at);
        // The turn is drawn from the simulation's random source, unlike the coin's jump, which
        // uses the cosmetic one; swapping them would shift the draws that follow.
        coin->AddRotation(core::Quaternion::Euler(0, static_cast<float>(core::SimulationRandom().Range(0, 360)), 0));
        coin->AddRotateSpeed(30.0f);
        coin->AddCanRotate(true);
        total -= coinNum;
    }
}
