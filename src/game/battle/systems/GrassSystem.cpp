// The bush rule of the player's view.
#include "game/battle/systems/GrassSystem.h"

#include "game/data/MyInfoData.h"

namespace {

// Decides which tanks the player sees through bushes and writes the answer to Render. Execute
// first looks for the player's tank in the batch and remembers it in mytank_, then applies Seen
// either to the whole group or to the batch alone.
bool IsPlayer(const GameEntity& tank) {
    return tank.hasID() && tank.iD().ID == MyInfoData::ID;
}

}  // namespace

GrassSystem::GrassSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::InGrass()})),
      tanks_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::InGrass()}))) {}

bool GrassSystem::Seen(const GameEntity& tank, const GameEntity* player) {
    if (&tank == player || IsPlayer(tank)) return true;
    const int bush = tank.hasInGrass() ? tank.inGrass().id : 0;
    if (bush == 0) return true;
    // A bush hides its tank from everyone when there is no player tank to compare with.
    if (!player) return false;
    const int playerBush = player->hasInGrass() ? player->inGrass().id : 0;
    if (playerBush != 0 && bush == playerBush) return true;
    // A bush-hidden attacker of the player stays shown while its reveal is on.
    if (player->hasRenderTime() && tank.hasID()) {
        const RendererObject* reveal = player->renderTime().renderers.get();
        if (reveal && reveal->isRenderer && reveal->id == tank.iD().ID) return true;
    }
    return false;
}

bool GrassSystem::Filter(GameEntity* entity) {
    return entity->hasInGrass();
}

void GrassSystem::Execute(const std::vector<GameEntity*>& entities) {
    bool playerMoved = false;
    for (GameEntity* e : entities)
        if (IsPlayer(*e)) {
            mytank_ = e;
            playerMoved = true;
        }
    // The handle may come from an earlier batch; if that tank is gone, no Render is changed.
    GameEntity* player = mytank_.Get();
    if (!player) return;

    // If the player goes from bush 3 to bush 5, tanks in 3 hide and those in 5 appear, though
    // neither need be in the batch.
    if (playerMoved) {
        // The player's bush changed: the whole field is seen anew.
        for (GameEntity* t : tanks_.GetEntities<GameEntity>()) t->ReplaceRender(Seen(*t, player));
        return;
    }
    for (GameEntity* e : entities) e->ReplaceRender(Seen(*e, player));
}
