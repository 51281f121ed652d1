// The kill announcements.
#include "game/battle/systems/DoubleKillViewSysytem.h"

#include "game/battle/hud/SkillTip.h"
#include "platform/core/Log.h"

// Chooses the banner message for a kill from the score and the streak count together. Execute
// reads both from the first tank, and TipFor maps them to a tip or to none.
DoubleKillViewSysytem::DoubleKillViewSysytem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::DoubleKill(), GameMatcher::Score()})) {}

std::optional<int> DoubleKillViewSysytem::TipFor(int score, int count) {
    // Score 5 with count 3 gives 3, score 5 with count 1 gives -1. A count of 0, as after a reset,
    // gives no tip.
    if (score >= 2 && count >= 2) return count;
    if (score >= 2 && count == 1) return -1;
    if (score == 1 && count == 1) return 1;
    return std::nullopt;
}

bool DoubleKillViewSysytem::Filter(GameEntity* entity) {
    return entity->hasDoubleKill() && entity->hasScore();
}

void DoubleKillViewSysytem::Execute(const std::vector<GameEntity*>& entities) {
    const GameEntity& tank = *entities.front();
    const int score = tank.score().score;
    const int count = tank.doubleKill().value;
    core::Logger::Debug(core::Str("DoubleKillViewSystem Execute score:", score, " doubleKill:", count));
    const std::optional<int> tip = TipFor(score, count);
    if (!tip) return;
    if (SkillTip* banner = SkillTip::Instance.Get()) banner->Push(*tip);
}
