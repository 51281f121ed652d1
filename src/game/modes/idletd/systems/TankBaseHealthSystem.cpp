// The tank base's damage and fall.
#include "game/modes/idletd/systems/TankBaseHealthSystem.h"

#include "game/battle/systems/GameCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/GameEvent.h"
#include "game/modes/idletd/systems/ZombieHealthSystem.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Tweens.h"

// Queued damage is applied to the base by the same rule as for zombies, and the resulting
// CurrentHealth change wakes TankBaseHealthSystem. At 0 or below that system runs the fall once:
// it marks the base, reports the lost level, opens the gate, and sets one timer to let zombies in
// and one to end the game.
UpdateTankBaseHealthSystem::UpdateTankBaseHealthSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::TankBase(), GameMatcher::UpdateHealth()})) {}

// Apply uses the queue and both health components unchecked, so this test has to hold first.
bool UpdateTankBaseHealthSystem::Filter(GameEntity* entity) {
    return ZombieUpdateHealthSystem::HasQueued(*entity);
}

void UpdateTankBaseHealthSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* base : entities) ZombieUpdateHealthSystem::Apply(*base);
}

TankBaseHealthSystem::TankBaseHealthSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::TankBase(), GameMatcher::CurrentHealth()})),
      zombies_(contexts.game().GetGroup(GameMatcher::Zombie())) {}

bool TankBaseHealthSystem::Filter(GameEntity* entity) {
    return entity->isTankBase();
}

void TankBaseHealthSystem::Execute(const std::vector<GameEntity*>& entities) {
    // Only the first base of the run is looked at, and front() needs a list that is not empty.
    GameEntity* base = entities.front();
    if (base->currentHealth().currentHealth > 0) return;
    // After the fall further hits may still change the health; this mark keeps them from starting
    // a second fall.
    if (base->hasNoHealth() && base->noHealth().noHealth) return;
    GameCtrl* runner = GameCtrl::instance.Get();
    if (runner == nullptr || !runner->running) return;
    Fall(*base);
}

void TankBaseHealthSystem::Fall(GameEntity& base) {
    // The mark comes before the event, so whatever the handlers do, they find the base already
    // fallen.
    base.ReplaceNoHealth(true);
    GameEvent::onLevelSuccess.Raise(false);
    GameAnalysticCtrl::Instance().GA_IdleTDLevel(GlobalPersistanceData::idleTDLevel(), false);

    core::GameObject* view = base.hasViewObject() ? base.viewObject().viewObject.Get() : nullptr;
    if (view != nullptr && tween::TweenEngine::HasCurrent()) {
        for (const auto& [name, side] : {std::pair{"door01", 1.0f}, std::pair{"door02", -1.0f}}) {
            core::Transform* leaf = view->transform()->FindDeep(name);
            if (leaf == nullptr) continue;
            // The goal is measured from where the leaf stands now: door01 at x 2 goes to 3.5,
            // door02 at -2 to -3.5.
            tween::LocalMoveX(leaf, leaf->localPosition().x + side * kGateOpen, kGateSeconds)
                .SetEase(tween::Ease::OutSine);
        }
    }
    if (!rx::TimerScheduler::HasCurrent()) return;
    // Bound to the view: a base gone with its scene neither lets zombies in nor restarts.
    rx::Owner owner;
    // Without a view the owner stays a default one, and the timers are not tied to any object.
    if (view != nullptr) owner = rx::Owner(view);
    ecs::Group* zombies = &zombies_;
    // The walk in starts after 1 s, when two thirds of the gate's 1.5 s have passed. The group is
    // read when the timer fires, so zombies that reach the base during that second are included.
    rx::Timer(
        kWalkInSeconds,
        [zombies] {
            for (GameEntity* zombie : zombies->GetEntities<GameEntity>()) {
                if (zombie->isDestroy() || !zombie->hasZombieState() || !zombie->hasCurrentHealth() ||
                    zombie->currentHealth().currentHealth <= 0)
                    continue;
                const ZombieState s = zombie->zombieState().zombieState;
                // Only zombies already busy with the base walk in; those on their way or fighting
                // a tower keep their state.
                if (s != ZombieState::CloseToBase && s != ZombieState::PouncOnBase && s != ZombieState::AttackBase)
                    continue;
                zombie->ReplaceIsArrive(true);
                zombie->ReplaceZombieState(ZombieState::IntoTankBase);
            }
        },
        owner);
    rx::Timer(
        kRestartSeconds,
        [] {
            // The runner is looked up anew, as it may have gone during the 4 s, and it is stopped
            // before the game over event is raised.
            if (GameCtrl* runner = GameCtrl::instance.Get()) runner->running = false;
            GameEvent::evtGameOver.Raise(GameOverOperationType::restartIdleTD);
        },
        owner);
}
