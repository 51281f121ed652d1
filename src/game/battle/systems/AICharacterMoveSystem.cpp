// The computer tanks' body-to-tank copy.
#include "game/battle/systems/AICharacterMoveSystem.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

// Pairs AI bodies with AI tanks by ID on each pass and writes the view's ground position and
// rotation to the tank, using two groups fetched in Initialize; before that call Execute does
// nothing.
AICharacterMoveSystem::AICharacterMoveSystem(Contexts& contexts) : contexts_(contexts) {}

void AICharacterMoveSystem::Initialize() {
    GameContext& game = contexts_.game();
    aiTanks_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::AI(), GameMatcher::Tank()}));
    aiCharacters_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::AI(), GameMatcher::Character()}));
}

void AICharacterMoveSystem::Execute() {
    if (aiTanks_ == nullptr) return;
    for (GameEntity* body : aiCharacters_->GetEntities<GameEntity>()) {
        if (!body->hasID() || !body->hasViewObject()) continue;
        core::GameObject* view = body->viewObject().viewObject.Get();
        if (view == nullptr) continue;
        for (GameEntity* tank : aiTanks_->GetEntities<GameEntity>()) {
            if (!tank->hasID() || tank->iD().ID != body->iD().ID) continue;
            core::Vector3 p = view->transform()->position();
            p.y = 0;
            // Measured from the last Position written, so small steps add up: moves of 0.01 are
            // skipped twice and copied at 0.03. A tank without a Position is always written.
            const bool moved =
                !tank->hasPosition() || core::Vector3::Distance(p, tank->position().position) >= kMinStep;
            if (!moved) continue;
            copied_ = p;
            tank->ReplacePosition(p);
            tank->ReplaceRotation(view->transform()->rotation());
        }
    }
}
