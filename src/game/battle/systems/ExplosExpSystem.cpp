// The experience orbs of a wreck.
#include "game/battle/systems/ExplosExpSystem.h"

#include "game/battle/systems/HealthSystem.h"
#include "game/battle/systems/RandomPosition.h"
#include "game/data/GlobalPersistanceData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

// Turns the death experience of a wreck into orb entities scattered round it. Execute takes tanks
// flagged NoHealth, asks HealthSystem for the experience of the wreck's level (1 when it has
// none), lets Split divide it, and has CreatExp make one entity per orb. The IsExplosedExp flag on
// the wreck guards against a second release.
ExplosExpSystem::ExplosExpSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::NoHealth()})),
      game_(contexts.game()) {}

// Greedy split, largest first: 75 gives 1 large (27 left), 1 medium (9 left) and 1 small, and the
// last 1 is lost. Zero or negative experience gives no orbs.
ExplosExpSystem::Orbs ExplosExpSystem::Split(int exp) {
    if (exp <= 0) return {};
    Orbs orbs;
    orbs.large = exp / kLarge;
    const int r = exp % kLarge;
    orbs.medium = r / kMedium;
    orbs.small = (r % kMedium) / kSmall;
    return orbs;
}

bool ExplosExpSystem::Filter(GameEntity* entity) {
    return entity->isTank() && entity->hasNoHealth() && entity->noHealth().noHealth;
}

void ExplosExpSystem::Execute(const std::vector<GameEntity*>& entities) {
    if (GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::TD) return;
    for (GameEntity* wreck : entities) {
        if (wreck->hasIsExplosedExp() && wreck->isExplosedExp().isExplosedExp) continue;
        if (!GlobalPersistanceData::isGuidance) {
            const Orbs orbs = Split(HealthSystem::DeathExp(wreck->hasLevel() ? wreck->level().Level : 1));
            CreatExp(*wreck, orbs.small, ExpType::Small);
            CreatExp(*wreck, orbs.medium, ExpType::Medium);
            CreatExp(*wreck, orbs.large, ExpType::Large);
        }
        // Set in the tutorial as well, so a later NoHealth change on the same wreck is skipped by
        // the check above.
        wreck->ReplaceIsExplosedExp(true);
    }
}

void ExplosExpSystem::CreatExp(GameEntity& gameEntity, int num, ExpType expType) {
    // Round the wreck's view; a wreck without one drops round its entity's place.
    core::Vector3 at = gameEntity.hasPosition() ? gameEntity.position().position : core::Vector3::Zero();
    // The view's place overrides the entity's Position when the view still exists.
    if (gameEntity.hasViewObject())
        if (core::GameObject* view = gameEntity.viewObject().viewObject.Get()) at = view->transform()->position();
    for (int i = 0; i < num; ++i) {
        GameEntity* orb = game_.CreateEntity();
        orb->isPooled(true);
        orb->AddPosition(RandomPosition::getRandomPosition(6.0f, 6.0f, 1.0f, 1.0f, at.x, at.z));
        switch (expType) {
            case ExpType::Small:
                orb->isPropExp(true);
                orb->AddPropValue(static_cast<float>(kSmall));
                break;
            case ExpType::Medium:
                orb->isPropMExp(true);
                orb->AddPropValue(static_cast<float>(kMedium));
                break;
            case ExpType::Large:
                orb->isPropMaxExp(true);
                orb->AddPropValue(static_cast<float>(kLarge));
                break;
        }
    }
}
