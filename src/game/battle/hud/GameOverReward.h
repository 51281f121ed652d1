// GameOverReward: what a finished match pays, worked out from the tables alone.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/RewardInfo.h"

namespace GameOverReward {

// Experience for the kills: the last row catches fewer kills than the first threshold and is
// never reached by the walk; an empty table or unreadable cells give 0.
[[nodiscard]] int KillExp(const std::vector<LevelExpSkillConfig>& rows, int kills);
// Experience for the place: above the second-to-last threshold the last row applies; a table of
// fewer than two rows gives 0.
[[nodiscard]] int RankExp(const std::vector<LevelRankSkillConfig>& rows, int rank);
// Kills part + place part + the base, before any card.
[[nodiscard]] int MatchExp(const std::vector<LevelExpSkillConfig>& killRows,
                           const std::vector<LevelRankSkillConfig>& rankRows, int kills, int rank, int baseExp);

// The card a reward takes: 5 while a five-times use is left, else 2 while a double use is left,
// else 1. Reads only; spending is the buffer manager's.
[[nodiscard]] int Multiplier(const std::map<int, int>& uses);

// "+amount" without a card; with one the base figure and the bonus in orange.
[[nodiscard]] std::string FigureText(int amount, int multiplier);

// The match's coins (gems in the timed battlefield) for the caller's coin figure and a card.
struct Payout {
    bool gems = false;
    int amount = 0;
};
[[nodiscard]] Payout MatchPayout(GlobalPersistanceData::GameMode mode, int goldCount, int multiplier);

// What the levels from `fromLevel` + 1 to `toLevel` give, every level counted: coins and gems
// added up, the items the end-of-match screen hands out ("isAuto" "0") and the levels left for
// the level-reward screen to offer.
struct LevelUpReward {
    int coins = 0;
    int gems = 0;
    struct Item {
        int level = 0;
        RewardGood good = RewardGood::coin;
        int count = 0;
    };
    std::vector<Item> items;
    std::vector<int> claimable;
};
[[nodiscard]] LevelUpReward LevelUp(const std::vector<LevelRewardConfig>& rows, int fromLevel, int toLevel);

// Trial tanks: every type-and-variant id the offer may name, in order.
[[nodiscard]] const std::vector<int>& DemoIds();
// The offer's tank: one of the candidates by `draw` (0 <= draw < candidates), or "5003" without any.
[[nodiscard]] int TrialPick(const std::vector<int>& candidates, int draw);
inline constexpr int kFallbackTrialTank = 5003;

// The chest by place: 3 for the winner, 1 from the fifth place down, else 2 (no place included).
[[nodiscard]] int BoxFor(int rank);

}  // namespace GameOverReward
