// The end of a match: place, coins and the hand-over to the result screen.
#include "game/battle/systems/GameOverSystem.h"

#include <algorithm>
#include <optional>

#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Log.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

}  // namespace

// Turns each entity that carries GameOver and Score into a result screen. Execute hides the HUD,
// asks Place for the standing and getCoin for the reward, hands both to GameOverUIController and
// flags the entity for destruction. Place picks its method by mode, and two of these walk the tank
// group as it stands at that moment, so the deaths of the match must already be marked on the
// tanks.
GameOverSystem::GameOverSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::GameOver(), GameMatcher::Score()})),
      tanks(&contexts.game().GetGroup(GameMatcher::Tank())) {}

bool GameOverSystem::Filter(GameEntity* entity) {
    return entity->isGameOver();
}

void GameOverSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* over : entities) {
        if (GameCanvasGroupCtrl* hud = GameCanvasGroupCtrl::instance.Get()) hud->Hide();
        const int place = Place();
        // Absent components fall back to 0 kills, level 1 and an empty name, so the screen opens
        // even for a sparsely filled entity.
        const int kills = over->hasScore() ? over->score().score : 0;
        const int level = over->hasLevel() ? over->level().Level : 1;
        const int coins = getCoin(kills, level);
        GameOverUIController::ShowGameOverUI(kills, level, 0, coins, over->hasName() ? over->name().name : "", place);
        over->isDestroy(true);
    }
}

int GameOverSystem::Place() {
    // Tested before the mode, so this flag overrides it; the place is then the number of tank
    // entities, whatever their health.
    if (MainMenuUICtrl::isThirdModle) return tanks->Count();
    switch (GlobalPersistanceData::CurrentGameMode) {
        case Mode::MidLevel:
            return getMyIndex() + 1;
        case Mode::HighLevel:
            return getMyRank();
        case Mode::Endless:
            return ChartCtrl::MyRanking;
        default:
            return 0;
    }
}

// Counts tanks whose NoHealth is present and false; a tank without the component is left out.
// Place adds 1: with three survivors the dead player comes fourth.
int GameOverSystem::getMyIndex() {
    int alive = 0;
    for (GameEntity* tank : tanks->GetEntities<GameEntity>())
        if (tank->hasNoHealth() && !tank->noHealth().noHealth) ++alive;
    return alive;
}

int GameOverSystem::getMyRank() {
    // The list is a member that outlives the call, so the last match's entries must go first.
    rankDic.clear();
    for (GameEntity* tank : tanks->GetEntities<GameEntity>()) {
        if (!tank->hasScore() || !tank->hasID()) continue;
        const int id = tank->iD().ID;
        // Several tanks may share an ID; the first in group order supplies the score.
        if (std::any_of(rankDic.begin(), rankDic.end(), [id](const auto& entry) { return entry.first == id; }))
            continue;
        const auto score = static_cast<float>(tank->score().score);
        // Scores are whole numbers, so half a point settles ties without passing a higher score.
        // With the player on 3 and others on 4, 3 and 2, the keys are 4.5, 3.5, 3 and 2.5, and the
        // player ranks third.
        rankDic.emplace_back(id, id == MyInfoData::ID ? score : score + 0.5f);
    }
    std::stable_sort(rankDic.begin(), rankDic.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    int rank = 0;
    for (const auto& [id, key] : rankDic) {
        ++rank;
        if (id == MyInfoData::ID) return rank;
    }
    // Reached when no scored tank has the player's ID: the result is the last rank, or 0 for an
    // empty list.
    return rank;
}

int GameOverSystem::getCoin(int kills, int level) {
    int coin = 0;
    // The row stays in scope through the else branches, which run only when it is not null.
    if (const GameOverKillBonusConfigure* row = MyInfoData::getGameOverKillBonusConfigure(kills); !row) {
        core::ErrorChannel::Report(core::Str("GameOverSystem: no kill-bonus row for ", kills, " kills; no kill coins"));
    } else if (std::optional<int> value = configparse::ParseInt(row->coin)) {
        coin = *value;
    } else {
        core::ErrorChannel::Report(core::Str("GameOverSystem: kill-bonus coin \"", row->coin, "\" is no number"));
    }
    int a = 0;
    if (const GameOverLevelBonusConfigure* row = MyInfoData::getGameOverLevelBonusConfigure(); !row) {
        core::ErrorChannel::Report("GameOverSystem: no level-bonus row; no level coins");
    } else if (std::optional<int> value = configparse::ParseInt(row->a)) {
        a = *value;
    } else {
        core::ErrorChannel::Report(core::Str("GameOverSystem: level-bonus a \"", row->a, "\" is no number"));
    }
    return kills * coin + level * a;
}
