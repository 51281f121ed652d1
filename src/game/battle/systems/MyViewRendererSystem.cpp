// The reveal of the player's bush-hidden attacker and its hand-back.
#include "game/battle/systems/MyViewRendererSystem.h"

#include "game/data/MyInfoData.h"

// The reaction is to the player's tank, but the tank to show or hand back is another one, so the
// group of all tanks is kept for lookups by ID.
MyViewRendererSystem::MyViewRendererSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::RenderTime()})),
      tanks_(contexts.game().GetGroup(GameMatcher::Tank())) {}

void MyViewRendererSystem::Initialize() {
    revealed_ = 0;
}

bool MyViewRendererSystem::Filter(GameEntity* entity) {
    return entity->hasID() && entity->iD().ID == MyInfoData::ID && entity->hasRenderTime();
}

void MyViewRendererSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* player : entities) {
        const RendererObject* record = player->renderTime().renderers.get();
        // A RenderTime without a record says nothing about a reveal, so revealed_ stays as it is.
        if (!record) continue;
        if (record->isRenderer) {
            // If 7 is shown and the record now names 9, 7 is handed back before 9 is shown. The
            // same ID again is just shown again.
            if (revealed_ != 0 && revealed_ != record->id) HandBack(revealed_);
            revealed_ = record->id;
            Show(record->id);
        } else {
            // The ended record may name a tank other than the one being shown; the running reveal
            // then stays remembered.
            if (revealed_ == record->id) revealed_ = 0;
            HandBack(record->id);
        }
    }
}

void MyViewRendererSystem::Show(int id) {
    for (GameEntity* t : tanks_.GetEntities<GameEntity>())
        if (t->hasID() && t->iD().ID == id) t->ReplaceRender(true);
}

// The replace with an equal value is deliberate: it is the announcement that matters. An ID that
// no tank carries any more changes nothing.
void MyViewRendererSystem::HandBack(int id) {
    for (GameEntity* t : tanks_.GetEntities<GameEntity>())
        if (t->hasID() && t->iD().ID == id && t->hasInGrass()) t->ReplaceInGrass(t->inGrass().id);
}
