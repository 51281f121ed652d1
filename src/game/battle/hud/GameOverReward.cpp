// The match reward from the tables: experience, the card multiplier, the figure text, coins or
// gems, the level-up rewards and the trial tank.
#include "game/battle/hud/GameOverReward.h"

#include <string_view>

#include "game/data/ConfigParse.h"
#include "platform/core/Log.h"

namespace GameOverReward {

namespace {

// An unreadable amount counts as 0 and adds nothing.
int Cell(std::string_view text) {
    return configparse::ParseInt(text).value_or(0);
}

}  // namespace

// The thresholds must rise, as the walk stops at the first one above the kills. With thresholds 1,
// 3, 5 giving 10, 30, 50 and a last row giving 5: 4 kills give 30, 9 give 50, and 0 give 5.
int KillExp(const std::vector<LevelExpSkillConfig>& rows, int kills) {
    if (rows.empty()) return 0;
    const std::optional<int> first = configparse::ParseInt(rows.front().killCount);
    if (!first) return 0;
    if (*first > kills) return Cell(rows.back().expCount);
    int exp = 0;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const std::optional<int> threshold = configparse::ParseInt(rows[i].killCount);
        // An unreadable threshold ends the walk, and the figure reached so far stands.
        if (!threshold || kills < *threshold) break;
        exp = Cell(rows[i].expCount);
    }
    return exp;
}

int RankExp(const std::vector<LevelRankSkillConfig>& rows, int rank) {
    // Also keeps size() - 2 below from wrapping around.
    if (rows.size() < 2) return 0;
    const std::optional<int> last = configparse::ParseInt(rows[rows.size() - 2].rank);
    if (!last) return 0;
    // With places 1, 2, 3 giving 50, 30, 20 and a last row giving 10, place 5 takes 10 here, while
    // place 2 goes on to the walk and gets 30.
    if (*last < rank) return Cell(rows.back().expCount);
    int exp = 0;
    for (std::size_t i = 0; i + 1 < rows.size(); ++i) {
        const std::optional<int> threshold = configparse::ParseInt(rows[i].rank);
        if (!threshold || rank < *threshold) break;
        exp = Cell(rows[i].expCount);
    }
    return exp;
}

int MatchExp(const std::vector<LevelExpSkillConfig>& killRows, const std::vector<LevelRankSkillConfig>& rankRows,
             int kills, int rank, int baseExp) {
    return KillExp(killRows, kills) + RankExp(rankRows, rank) + baseExp;
}

int Multiplier(const std::map<int, int>& uses) {
    // A card missing from the map counts as having no uses.
    const auto five = uses.find(5);
    if (five != uses.end() && five->second > 0) return 5;
    const auto two = uses.find(2);
    if (two != uses.end() && two->second >= 1) return 2;
    return 1;
}

std::string FigureText(int amount, int multiplier) {
    if (multiplier <= 1) return "+" + std::to_string(amount);
    // The amount already includes the card: 300 at 5 splits into 60 and +240. Taking the bonus as
    // the remainder keeps the sum exact when the division rounds.
    const int base = amount / multiplier;
    return core::Str(base, "<color=#FE7A19FF>+", amount - base, "</color>");
}

Payout MatchPayout(GlobalPersistanceData::GameMode mode, int goldCount, int multiplier) {
    // The division rounds down and the 1 is added before the card applies: 120 gold with a double
    // card gives 2 * (2 + 1) = 6, and 0 gold still pays 1 without a card.
    if (mode == GlobalPersistanceData::GameMode::HighLevel) return {true, multiplier * (goldCount / 50 + 1)};
    return {false, multiplier * goldCount};
}

LevelUpReward LevelUp(const std::vector<LevelRewardConfig>& rows, int fromLevel, int toLevel) {
    LevelUpReward reward;
    for (const LevelRewardConfig& row : rows) {
        const std::optional<int> level = configparse::ParseInt(row.levelId);
        // From level 3 to 5 the rows of 4 and 5 count. Each row is tested, so the table needs no
        // order.
        if (!level || *level <= fromLevel || *level > toLevel) continue;
        // Added before the split below, so a claimable level's coins and gems are in the sums too.
        reward.coins += Cell(row.rewardCoin);
        reward.gems += Cell(row.rewardGem);
        // Any text other than exactly "0", an empty cell included, leaves the level to be claimed.
        if (row.isAuto != "0") {
            reward.claimable.push_back(*level);
            continue;
        }
        const std::optional<int> good = configparse::ParseInt(row.rewardType);
        const std::optional<int> count = configparse::ParseInt(row.rewardValue);
        // The range has to be checked before the cast to RewardGood, which would accept any
        // number.
        if (!good || *good < 0 || *good > 3 || !count) {
            // An item the screen cannot hand out stays for the level-reward screen.
            core::ErrorChannel::Report(core::Str("level reward of level ", *level, " has no usable item"));
            reward.claimable.push_back(*level);
            continue;
        }
        reward.items.push_back({*level, static_cast<RewardGood>(*good), *count});
    }
    return reward;
}

const std::vector<int>& DemoIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        // Eight types, 7 left out, with seven variants each make 56 ids, from 1001 to 9007. They
        // are built once, on the first call.
        for (int type : {1, 2, 3, 4, 5, 6, 8, 9})
            for (int variant = 1; variant <= 7; ++variant) all.push_back(type * 1000 + variant);
        return all;
    }();
    return ids;
}

int TrialPick(const std::vector<int>& candidates, int draw) {
    if (candidates.empty()) return kFallbackTrialTank;
    // A draw out of range falls back to the first candidate; the negative test comes first because
    // the cast would make it huge.
    if (draw < 0 || static_cast<std::size_t>(draw) >= candidates.size()) draw = 0;
    return candidates[static_cast<std::size_t>(draw)];
}

int BoxFor(int rank) {
    if (rank == 1) return 3;
    // Places 2 to 4 give 2, and so does 0.
    return rank > 4 ? 1 : 2;
}

}  // namespace GameOverReward
