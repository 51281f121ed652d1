// Spike traps: the stab rhythm and its damage.
#include "game/battle/systems/SpikeweedSystem.h"

#include "game/ecs/PendingHealth.h"
#include "game/frame/FPSCtrl.h"

// Hurts tanks by a repeating timer that is kept in their own Spikeweed component. The damage is
// queued instead of written to the health here.
SpikeweedSystem::SpikeweedSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Spikeweed()})) {}

bool SpikeweedSystem::Filter(GameEntity* entity) {
    return entity->hasSpikeweed();
}

void SpikeweedSystem::Execute(const std::vector<GameEntity*>& entities) {
    const auto fps = static_cast<float>(FPSCtrl::FPS);
    for (GameEntity* tank : entities) {
        // A dead tank is skipped without a replace, so this system does not gather it again.
        if (tank->hasCurrentHealth() && tank->currentHealth().currentHealth <= 0) continue;
        const float hp = tank->spikeweed().hp;
        const float timer = tank->spikeweed().timer;
        if (timer > 0 && timer <= fps) {
            if (timer == fps && !tank->isInvincible()) {
                tank->ReplaceHurtByWho(kTrapName, kTrapId);
                // A hurt of 20 with a DamDown of 0.5 queues -10.
                QueueUpdateHealth(*tank, -(hp * (tank->hasDamDown() ? tank->damDown().value : 1.0f)),
                                  UpdateHealthType::spikeWeed, 0);
            }
            tank->ReplaceSpikeweed(hp, timer - 1);
        }
        // Read afresh after the replace above: a timer of 1 drops to 0 and restarts within one
        // pass.
        if (tank->spikeweed().timer <= 0) tank->ReplaceSpikeweed(hp, fps);
    }
}
