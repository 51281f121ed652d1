// A tower's view gets its TankPiece as soon as it is linked.
#include "game/modes/idletd/systems/TankPieceSystem.h"

#include "game/data/ConfigParse.h"
#include "game/modes/idletd/TankPiece.h"
#include "platform/core/GameObject.h"

// Puts a TankPiece on the view of each placed tower and points it back at the tower's entity. It
// waits for ViewObject, so it runs again when a tower is given another view.
TankPieceSystem::TankPieceSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Piece(), GameMatcher::ViewObject()})) {}

bool TankPieceSystem::Filter(GameEntity* entity) {
    return entity->isPiece() && entity->hasViewObject();
}

void TankPieceSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tower : entities) {
        core::GameObject* view = tower->viewObject().viewObject.Get();
        if (!view) continue;
        TankPiece* piece = view->GetComponent<TankPiece>();
        // A view that already has the component keeps it and is only bound anew below.
        if (!piece) piece = view->AddComponent<TankPiece>();
        piece->entity = tower;
        // Text that is not a number gives 0; without a TankSkinID the piece keeps the tankId it
        // had.
        if (tower->hasTankSkinID()) piece->tankId = configparse::ParseInt(tower->tankSkinID().tankSkinID).value_or(0);
    }
}
