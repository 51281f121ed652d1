// The run's state hash: one fold per pass over the entities of the game context.
#include "game/devtools/MatchHash.h"

#include "game/battle/systems/GameCtrl.h"
#include "game/ecs/Contexts.h"
#include "game/ecs/GameEcs.h"

void StateHasher::Add(const void* data, std::size_t size) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < size; ++i) {
        // FNV-1a mixes the byte in before it multiplies; the other order would give a different
        // hash. The product wraps modulo 2^64 by design.
        value_ ^= bytes[i];
        value_ *= 1099511628211ull;
    }
}

void HashGameState(GameContext& game, StateHasher& hasher) {
    // The count goes in first, so an added or removed entity changes the input even before its
    // fields are read.
    hasher.AddInt(game.Count());
    for (GameEntity* e : game.GetEntities<GameEntity>()) {
        hasher.AddInt(e->CreationIndex());
        hasher.AddInt(e->hasID() ? e->iD().ID : -1);
        // The flag precedes the coordinates, so an entity without a position folds a 0 and no
        // floats, while one at the origin folds a 1 and three zeros.
        hasher.AddInt(e->hasPosition());
        if (e->hasPosition()) {
            const core::Vector3& p = e->position().position;
            hasher.AddFloat(p.x);
            hasher.AddFloat(p.y);
            hasher.AddFloat(p.z);
        }
        hasher.AddInt(e->hasRotation());
        if (e->hasRotation()) {
            const core::Quaternion& q = e->rotation().rotation;
            hasher.AddFloat(q.x);
            hasher.AddFloat(q.y);
            hasher.AddFloat(q.z);
            hasher.AddFloat(q.w);
        }
        hasher.AddInt(e->hasCurrentHealth());
        if (e->hasCurrentHealth()) hasher.AddFloat(e->currentHealth().currentHealth);
        // For these whole numbers -1 stands for a missing component, which keeps it apart from a
        // real 0.
        hasher.AddInt(e->hasLevel() ? e->level().Level : -1);
        hasher.AddInt(e->hasCurrentExp() ? e->currentExp().value : -1);
        hasher.AddInt(e->hasScore() ? e->score().score : -1);
    }
}

MatchHash::~MatchHash() {
    // The handlers capture `this` and must not outlive it. The engine may already be gone or
    // replaced, so its address is compared with the current one before it is used.
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_) {
        engine_->RemovePhaseHandler(before_);
        engine_->RemovePhaseHandler(after_);
    }
}

void MatchHash::Attach(core::Engine& engine) {
    // A second call is ignored; otherwise each pass would be folded twice.
    if (engine_) return;
    engine_ = &engine;
    // First-frame hooks come just before the per-frame phase in which the runner makes its pass.
    before_ = engine.AddPhaseHandler(core::Phase::FirstFrame, "match hash: pass due", [this] {
        const GameCtrl* runner = GameCtrl::instance.Get();
        // Sampled before the pass, so that a pass which stops the runner still gets folded.
        passDue_ = runner && runner->running && runner->system;
    });
    after_ = engine.AddPhaseHandler(core::Phase::Update, "match hash: fold", [this] {
        if (!passDue_) return;
        passDue_ = false;
        ++passes_;
        // The hasher is never reset between passes, so the value depends on their order and number
        // as well as on the last state.
        hasher_.AddInt(passes_);
        HashGameState(Contexts::sharedInstance().game(), hasher_);
    });
}
