// The match reward's rules from small tables: experience by kills and place, the card
// multiplier, the figure text, coins or gems, every level's reward, the trial pick, the chest.
#include <gtest/gtest.h>

#include "game/battle/hud/GameOverReward.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;
namespace R = GameOverReward;

// The rows go up by kills, and the last one stands apart: its threshold is 0 and it holds what a
// match without kills earns. The lookup takes the highest threshold reached, so 7 kills pass 5 but
// not 10 and give 20.
const std::vector<LevelExpSkillConfig> kKillRows = {{"1", "10"}, {"5", "20"}, {"10", "40"}, {"0", "5"}};
// A place takes the row with the largest threshold not above it, so place 3 falls back to the row
// of 2. Places past the second-to-last threshold, here 4, earn 0.
const std::vector<LevelRankSkillConfig> kRankRows = {{"1", "30"}, {"2", "20"}, {"4", "10"}, {"99", "0"}};

TEST(GameOverRewardTest, ExperienceFromKillsAndPlace) {
    struct Case {
        int kills, killExp;
    };
    // Both sides of the thresholds are tried: 4 kills still earn the 10 of the first row, and 50
    // kills earn no more than 10 do.
    for (const Case c : {Case{0, 5}, Case{1, 10}, Case{4, 10}, Case{7, 20}, Case{10, 40}, Case{50, 40}})
        EXPECT_EQ(R::KillExp(kKillRows, c.kills), c.killExp) << c.kills << " kills";
    struct RankCase {
        int rank, rankExp;
    };
    // Place 0 means that no place is known and earns nothing, although it is lower than 1.
    for (const RankCase c : {RankCase{0, 0}, RankCase{1, 30}, RankCase{2, 20}, RankCase{3, 20}, RankCase{4, 10},
                             RankCase{5, 0}, RankCase{30, 0}})
        EXPECT_EQ(R::RankExp(kRankRows, c.rank), c.rankExp) << "place " << c.rank;
    // 7 kills give 20, place 3 gives 20 and the base adds 10, so 50 in total.
    EXPECT_EQ(R::MatchExp(kKillRows, kRankRows, 7, 3, 10), 20 + 20 + 10);
}

TEST(GameOverRewardTest, ShortOrBrokenTablesGiveNothing) {
    EXPECT_EQ(R::KillExp({}, 3), 0);
    EXPECT_EQ(R::RankExp({}, 3), 0);
    EXPECT_EQ(R::RankExp({{"1", "30"}}, 1), 0) << "one row has no second-to-last threshold";
    // A threshold or a value that is not a number counts as no reward; it must not throw or fall
    // through to another row.
    EXPECT_EQ(R::KillExp({{"x", "10"}, {"0", "5"}}, 3), 0);
    EXPECT_EQ(R::KillExp({{"1", "oops"}, {"5", "20"}, {"0", "5"}}, 3), 0);
    EXPECT_EQ(R::MatchExp({}, {}, 9, 1, 10), 10) << "the base stays";
}

TEST(GameOverRewardTest, TheFiveTimesCardComesBeforeTheDouble) {
    struct Case {
        std::map<int, int> uses;
        int multiplier;
    };
    // The key is the card's factor and the value its remaining uses. A card with zero or negative
    // uses is passed over, so {5: 0, 2: 3} gives 2 and {5: -2, 2: 0} gives 1.
    const Case cases[] = {
        {{}, 1}, {{{5, 1}, {2, 3}}, 5}, {{{5, 0}, {2, 3}}, 2}, {{{2, 1}}, 2}, {{{2, 0}}, 1}, {{{5, -2}, {2, 0}}, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(R::Multiplier(c.uses), c.multiplier);
}

TEST(GameOverRewardTest, FiguresAndPayouts) {
    EXPECT_EQ(R::FigureText(120, 1), "+120");
    // The amount passed in is already multiplied. It is split into the plain share and the card's
    // extra: 15 / 5 = 3, and 15 - 3 = 12 is coloured.
    EXPECT_EQ(R::FigureText(15, 5), "3<color=#FE7A19FF>+12</color>");
    // The division drops the remainder and the extra takes it up, 7 / 2 = 3 and 7 - 3 = 4, so the
    // two parts still add up to what is paid.
    EXPECT_EQ(R::FigureText(7, 2), "3<color=#FE7A19FF>+4</color>");
    struct Case {
        Mode mode;
        int gold, multiplier;
        bool gems;
        int amount;
    };
    // HighLevel pays gems: 120 gold become 3, or 15 with the five-times card, and no gold still
    // gives 1. The other two modes pay the gold times the multiplier, 680 x 2 = 1360.
    const Case cases[] = {
        {Mode::HighLevel, 120, 1, true, 3},   {Mode::HighLevel, 120, 5, true, 15}, {Mode::HighLevel, 0, 1, true, 1},
        {Mode::Endless, 680, 2, false, 1360}, {Mode::MidLevel, 40, 1, false, 40},
    };
    for (const Case& c : cases) {
        const R::Payout pay = R::MatchPayout(c.mode, c.gold, c.multiplier);
        EXPECT_EQ(pay.gems, c.gems);
        EXPECT_EQ(pay.amount, c.amount) << c.gold << " x" << c.multiplier;
    }
}

TEST(GameOverRewardTest, EveryLevelGainedPaysAndItsItemIsListed) {
    // levelId, isShow, isAuto, rewardType, rewardValue, rewardCoin, rewardGem
    const std::vector<LevelRewardConfig> rows = {
        {"4", "0", "0", "0", "100", "10", "1"},  {"5", "0", "0", "1", "20", "50", "2"},
        {"6", "0", "1", "2", "2001", "60", "3"}, {"7", "0", "0", "3", "10005", "70", "4"},
        {"8", "0", "0", "9", "1", "80", "5"},
    };
    // The start level is excluded and the end level included: levels 5 and 6 give 50 + 60 coins
    // and 2 + 3 gems. Level 6 has isAuto set, so its coins are paid but its item is left to be
    // claimed.
    const R::LevelUpReward two = R::LevelUp(rows, 4, 6);
    EXPECT_EQ(two.coins, 110);
    EXPECT_EQ(two.gems, 5);
    ASSERT_EQ(two.items.size(), 1u);
    EXPECT_EQ(two.items[0].level, 5);
    EXPECT_EQ(two.items[0].good, RewardGood::gem);
    EXPECT_EQ(two.items[0].count, 20);
    EXPECT_EQ(two.claimable, std::vector<int>{6}) << "not paid by the screen: offered by the level rewards";

    const R::LevelUpReward many = R::LevelUp(rows, 3, 8);
    // Levels 4 to 8 give 10 + 50 + 60 + 70 + 80 coins. Of their five items 4, 5 and 7 are listed,
    // while 6 and 8 stay claimable.
    EXPECT_EQ(many.coins, 270);
    EXPECT_EQ(many.gems, 15);
    ASSERT_EQ(many.items.size(), 3u);
    EXPECT_EQ(many.items[2].good, RewardGood::headSkin);
    EXPECT_EQ(many.claimable, (std::vector<int>{6, 8})) << "an item kind the screen cannot give stays claimable";
    EXPECT_EQ(R::LevelUp(rows, 8, 8).coins, 0);
}

TEST(GameOverRewardTest, TrialTankAndChest) {
    EXPECT_EQ(R::DemoIds().size(), 56u);
    EXPECT_EQ(R::DemoIds().front(), 1001);
    // The ids are not consecutive: index 42 is already 8001.
    EXPECT_EQ(R::DemoIds()[42], 8001);
    EXPECT_EQ(R::DemoIds().back(), 9007);
    // With no candidates the pick falls back to 5003; otherwise the second argument is the index
    // into the list.
    EXPECT_EQ(R::TrialPick({}, 0), 5003);
    EXPECT_EQ(R::TrialPick({2003, 4001}, 1), 4001);
    struct Case {
        int rank, box;
    };
    // An unknown place, 0, gets the same chest as places 2 to 4, not the lowest one.
    for (const Case c : {Case{1, 3}, Case{2, 2}, Case{4, 2}, Case{0, 2}, Case{5, 1}, Case{12, 1}})
        EXPECT_EQ(R::BoxFor(c.rank), c.box) << "place " << c.rank;
}

}  // namespace
