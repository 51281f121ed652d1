// The player's kill streak.
#include "game/battle/systems/DoubleKillSystem.h"

#include <chrono>
#include <cmath>

#include "game/data/MyInfoData.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"

namespace {

// Counts the player's kills in a row and keeps the count in DoubleKill. Initialize has to run
// first, since it reads the windows that NextCount compares against. Execute measures the gap
// between kills on the real-time clock through lastCounted_, while WallNow only supplies the date
// stored beside the count. OnGameover clears both the count and the timing.
double EngineRealtime() {
    static const core::SteadyRealtimeClock fallback;
    return core::Engine::HasCurrent() ? core::Engine::Current().realtimeSinceStartup() : fallback.Now();
}

// The wall-clock reading DoubleKill records.
DateTime WallNow() {
    if (!core::Engine::HasCurrent()) return std::chrono::system_clock::now();
    const std::chrono::duration<double> unix(core::Engine::Current().wallClock().UnixTime());
    return DateTime{std::chrono::duration_cast<std::chrono::system_clock::duration>(unix)};
}

}  // namespace

DoubleKillSystem::DoubleKillSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Score(), GameMatcher::ID()})),
      contexts_(contexts),
      realtime_(nullptr) {}

DoubleKillSystem::DoubleKillSystem(Contexts& contexts, const core::RealtimeClock& realtime)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Score(), GameMatcher::ID()})),
      contexts_(contexts),
      realtime_(&realtime) {}

DoubleKillSystem::~DoubleKillSystem() {
    // The event holds a pointer to this system, which must be gone before the object is.
    if (listening_) GameEvent::evtGameOver.RemoveListener(this, &DoubleKillSystem::OnGameover);
}

void DoubleKillSystem::Initialize() {
    windows_ = DoubleKillWindows::Read(MyInfoData::getDoubleKillConfig());
    for (const std::string& problem : windows_.problems) core::ErrorChannel::Report("DoubleKillSystem: " + problem);
    lastCounted_.reset();
    // Initialize may run again for a later match; a second registration would call OnGameover
    // twice per event.
    if (!listening_) {
        GameEvent::evtGameOver.AddListener(this, &DoubleKillSystem::OnGameover);
        listening_ = true;
    }
}

bool DoubleKillSystem::Filter(GameEntity* entity) {
    return entity->hasID() && entity->iD().ID == MyInfoData::ID && entity->hasScore();
}

void DoubleKillSystem::Execute(const std::vector<GameEntity*>& entities) {
    const double now = realtime_ ? realtime_->Now() : EngineRealtime();
    for (GameEntity* tank : entities) {
        // Score also triggers when it is set to 0, and that is not a kill.
        if (tank->score().score == 0) continue;
        const int count = tank->hasDoubleKill() ? tank->doubleKill().value : 0;
        tank->ReplaceDoubleKill(NextCount(count, now), WallNow());
        lastCounted_ = now;
    }
}

// With a window of 10 for the next count, a kill after 9.9 seconds floors to 9 and continues the
// streak, while one after 10.0 seconds starts again at 1. From kLastCount on, time no longer
// matters.
int DoubleKillSystem::NextCount(int count, double now) const {
    if (count <= 0) return 1;
    if (count >= DoubleKillWindows::kLastCount) return count + 1;
    const std::optional<int> window = windows_.For(count + 1);
    // A streak the system never timed (set from outside) or a count the table has no window
    // for starts again.
    if (!window || !lastCounted_) return 1;
    const double seconds = std::floor(now - *lastCounted_);
    return seconds < static_cast<double>(*window) ? count + 1 : 1;
}

void DoubleKillSystem::OnGameover(GameOverOperationType) {
    lastCounted_.reset();
    for (GameEntity* tank : contexts_.game().GetGroup(GameMatcher::Tank()).GetEntities<GameEntity>()) {
        // Only a tank that already has DoubleKill is reset, so the component is not added to one
        // that never scored.
        if (tank->hasID() && tank->iD().ID == MyInfoData::ID && tank->hasDoubleKill())
            tank->ReplaceDoubleKill(0, WallNow());
    }
}
