// The results tip: the first row of the table that matches picks the text, the figure stays in
// its row's range and is written as the tip writes it.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/GetTip.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Random.h"

namespace {

using battle_test::BattleTest;

class GetTipTest : public BattleTest {};

TEST_F(GetTipTest, TheFirstMatchingRowPicksTextAndFigure) {
    struct Case {
        int rank, kills;
        std::set<int> texts;
        int lo, hi;  ///< figure bounds in tenths, inclusive
        bool whole;  ///< written without decimals
    };
    const Case cases[] = {
        {9, 25, {128}, 900, 990, true},  // more than 20 kills beats every rank
        {1, 21, {128}, 900, 990, true},           {1, 0, {129}, 900, 999, false},
        {3, 16, {130}, 700, 799, false},  // 15 kills and more come before ranks 2 and 3
        {2, 12, {129}, 800, 899, false},  // ranks 2 and 3 come before 10 to 14 kills
        {7, 14, {132}, 500, 599, false},          {7, 5, {133}, 300, 399, false},
        {4, 2, {129}, 700, 799, false},           {15, 1, {129}, 400, 499, false},
        {16, 4, {134}, 100, 199, false},          {20, 0, {135, 136, 137}, 100, 199, false},
        {0, 0, {135, 136, 137}, 100, 199, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rank " << c.rank << ", kills " << c.kills);
        core::Random random(7);
        std::set<int> seen;
        for (int draw = 0; draw < 300; ++draw) {
            const GetTip::Pick pick = GetTip::Choose(c.rank, c.kills, random);
            seen.insert(pick.textId);
            EXPECT_GE(pick.tenths, c.lo);
            EXPECT_LE(pick.tenths, c.hi);
            if (c.whole) {
                EXPECT_EQ(pick.tenths % 10, 0);
            }
        }
        EXPECT_EQ(seen, c.texts);
    }
}

TEST_F(GetTipTest, TheFigureIsColouredAndHasNoTrailingZero) {
    EXPECT_EQ(GetTip::Figure(800), "80");
    EXPECT_EQ(GetTip::Figure(835), "83.5");
    EXPECT_EQ(GetTip::Figure(999), "99.9");
    const std::regex figure(R"(<color=#F4831CFF>(\d+(\.[1-9])?)%</color>)");
    core::Random random(11);
    for (int draw = 0; draw < 50; ++draw) {
        const std::string tip = GetTip::GetOGameOverTip(2, 12, random);
        const std::string text = MainMenuUICtrl::getContentTxt("129");
        const std::size_t mark = text.find("{0}");
        ASSERT_NE(mark, std::string::npos);
        ASSERT_EQ(tip.substr(0, mark), text.substr(0, mark));
        ASSERT_EQ(tip.substr(tip.size() - (text.size() - mark - 3)), text.substr(mark + 3));
        std::smatch m;
        const std::string middle = tip.substr(mark, tip.size() - text.size() + 3);
        ASSERT_TRUE(std::regex_match(middle, m, figure)) << middle;
        const double value = std::stod(m[1]);
        EXPECT_GE(value, 80.0);
        EXPECT_LT(value, 90.0);
    }
}

}  // namespace
