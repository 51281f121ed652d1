// The towers' kept health records.
#include "game/modes/idletd/systems/IdleTDTankHpSystem.h"

// Copies each changed tower health into a separate record entity with the same ID, so the value
// does not depend on the tower entity. The first change makes the record and later ones overwrite
// its PieceCurHp.
IdleTDTankHpSystem::IdleTDTankHpSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Piece(), GameMatcher::CurrentHealth()})),
      game_(contexts.game()),
      records_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::ID(), GameMatcher::PieceCurHp()}))) {}

bool IdleTDTankHpSystem::Filter(GameEntity* entity) {
    return entity->hasCurrentHealth() && entity->hasID();
}

void IdleTDTankHpSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tower : entities) {
        const int id = tower->iD().ID;
        const float hp = tower->currentHealth().currentHealth;
        GameEntity* record = nullptr;
        // Records marked for destruction do not count, so a fresh one is made beside them. Should
        // several match, the last is used.
        for (GameEntity* r : records_.GetEntities<GameEntity>())
            if (r->iD().ID == id && !r->isDestroy()) record = r;
        if (record != nullptr) {
            record->ReplacePieceCurHp(hp);
            continue;
        }
        record = game_.CreateEntity();
        record->AddID(id);
        record->AddPieceCurHp(hp);
        // Without a Health on the tower, the current value also serves as the maximum.
        record->AddHealth(tower->hasHealth() ? tower->health().Health : hp);
    }
}
