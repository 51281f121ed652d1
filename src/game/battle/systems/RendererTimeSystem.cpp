// Reveal records: made when a bush-hidden attacker hits, counted down once a pass.
#include "game/battle/systems/RendererTimeSystem.h"

#include <memory>
#include <optional>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/Log.h"

// Keeps a timed record on a tank of the bush-hidden attacker that hit it. The first system reacts
// to HurtByWho changes and creates or extends the record; the second runs on each Execute, lowers
// its tick and retires it in two steps. Both work on the same RendererObject held by RenderTime:
// edits through the pointer raise no component change, while ReplaceRenderTime does, and that
// difference separates quiet updates from announced ones.
RendererTimeSystem::RendererTimeSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::HurtByWho(), GameMatcher::Tank()})),
      tanks_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::InGrass()}))) {}

// Looked up for each matching hit, so a bad row is reported every time. A result of 0 still
// creates a record, which the cool-down ends on its next run and removes on the one after.
float RendererTimeSystem::RevealPasses() {
    const RendererTimeConfigure* row = MyInfoData::getRendererTimeConfigure("1");
    if (!row) {
        core::ErrorChannel::Report("RendererTimeSystem: no reveal row \"1\"; reveals last 0 passes");
        return 0.0f;
    }
    const std::optional<float> seconds = configparse::ParseFloat(row->time);
    if (!seconds) {
        core::ErrorChannel::Report(core::Str("RendererTimeSystem: the reveal time \"", row->time,
                                             "\" is not a number; reveals last 0 passes"));
        return 0.0f;
    }
    return *seconds * static_cast<float>(FPSCtrl::FPS);
}

// Checked again because a collected entity may have lost a component before Execute reads it.
bool RendererTimeSystem::Filter(GameEntity* entity) {
    return entity->isTank() && entity->hasHurtByWho();
}

void RendererTimeSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* hit : entities) {
        const int attackerId = hit->hurtByWho().id;
        for (GameEntity* attacker : tanks_.GetEntities<GameEntity>()) {
            // An InGrass id of 0 means the tank is in no bush, so having the component is not
            // enough to count as hidden.
            if (!attacker->hasID() || attacker->iD().ID != attackerId || attacker->inGrass().id == 0) continue;
            const float passes = RevealPasses();
            RendererObject* running = hit->hasRenderTime() ? hit->renderTime().renderers.get() : nullptr;
            if (running && running->id == attackerId && running->isRenderer) {
                running->tick = passes;  // the same reveal goes on, unheard
                continue;
            }
            // A fresh object is made, so the old record is not altered for anything still holding
            // it.
            hit->ReplaceRenderTime(std::make_shared<RendererObject>(RendererObject{true, attackerId, passes}));
        }
    }
}

RendererTimeCoolDownSystem::RendererTimeCoolDownSystem(Contexts& contexts) : game_(contexts.game()) {}

void RendererTimeCoolDownSystem::Initialize() {
    records_ = &game_.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::RenderTime()}));
}

void RendererTimeCoolDownSystem::Execute() {
    if (!records_) Initialize();
    for (GameEntity* tank : records_->GetEntities<GameEntity>()) {
        // The handle is copied, so the record outlives the component while that is being replaced.
        const RendererObjectRef record = tank->renderTime().renderers;
        // A tick of 2 drops to 1 and 0 on two runs, the third clears isRenderer and announces it,
        // and the fourth removes the component. A null record is removed at once.
        if (record && record->tick > 0) {
            record->tick -= 1;
        } else if (record && record->isRenderer) {
            record->isRenderer = false;
            tank->ReplaceRenderTime(record);
        } else {
            tank->RemoveRenderTime();
        }
    }
}
