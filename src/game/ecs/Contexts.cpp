#include "game/ecs/Contexts.h"

Contexts& Contexts::sharedInstance() {
    // Never destroyed: views and systems may still let go of entities while the process exits.
    static Contexts* const instance = new Contexts();
    return *instance;
}

Contexts::Contexts() : game_(std::make_unique<GameContext>()), input_(std::make_unique<InputContext>()) {}

void Contexts::Reset() {
    for (ecs::Context* context : allContexts()) context->Reset();
}
