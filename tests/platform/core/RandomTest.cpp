// Seeded streams must repeat exactly and keep to their documented bounds.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <set>

#include "platform/core/Random.h"

namespace {

// Fixes the output of the random generator, so that a seed gives the same game on each run, and
// checks the bounds of its draws. Sequences are compared with exact values, while ranges are
// tested by drawing many times from a fixed seed, which makes a failure repeatable. Two shared
// streams, one for the simulation and one for looks, are seeded together by one call but must
// advance independently.
TEST(RandomTest, MatchesThePublishedPcg32Sequence) {
    // Reference output of the PCG32 demo for initial state 42, sequence 54.
    core::Random r(42, 54);
    EXPECT_EQ(r.NextUInt(), 0xa15c02b7u);
    EXPECT_EQ(r.NextUInt(), 0x7b47f409u);
    EXPECT_EQ(r.NextUInt(), 0xba1d3330u);
}

TEST(RandomTest, NamedStreamsGiveFixedFirstValuesAndDifferFromEachOther) {
    core::SeedRandomStreams(20261227);
    // Held by reference so that the draws advance the shared stream itself.
    core::Random& sim = core::SimulationRandom();
    core::Random& looks = core::CosmeticRandom();
    int simFirst[4];
    for (int& v : simFirst) v = sim.Range(0, 100);
    int looksFirst[4];
    for (int& v : looksFirst) v = looks.Range(0, 100);
    EXPECT_EQ(std::vector<int>(simFirst, simFirst + 4), (std::vector<int>{31, 21, 97, 6}));
    EXPECT_EQ(std::vector<int>(looksFirst, looksFirst + 4), (std::vector<int>{10, 17, 8, 4}));
}

TEST(RandomTest, CosmeticDrawsDoNotShiftTheSimulation) {
    core::SeedRandomStreams(5);
    int expected = core::SimulationRandom().Range(0, 1000000);
    core::SeedRandomStreams(5);
    // These draws fall between the reseed and the simulation draw; if the two streams shared
    // state, the value below would change.
    for (int i = 0; i < 50; ++i) (void)core::CosmeticRandom().Value();
    EXPECT_EQ(core::SimulationRandom().Range(0, 1000000), expected);
}

TEST(RandomTest, ReseedingRestartsTheSequence) {
    core::Random r(99);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 8; ++i) first.push_back(r.NextUInt());
    r.Seed(99);
    for (std::uint32_t v : first) EXPECT_EQ(r.NextUInt(), v);
    EXPECT_EQ(r.CurrentSeed(), 99u);
}

TEST(RandomTest, ValueHasFixedFirstValues) {
    core::Random r(7);
    // Hex literals give the exact bits, with no decimal rounding. The three values are about
    // 0.946, 0.499 and 0.638.
    EXPECT_EQ(r.Value(), 0x1.e47264p-1f);
    EXPECT_EQ(r.Value(), 0x1.feef36p-2f);
    EXPECT_EQ(r.Value(), 0x1.46a6f6p-1f);
}

struct IntRangeCase {
    int min;
    int maxExclusive;
};

class IntRangeTest : public ::testing::TestWithParam<IntRangeCase> {};

TEST_P(IntRangeTest, StaysBelowTheTopAndReachesBothEnds) {
    const IntRangeCase c = GetParam();
    core::Random r(1234);
    std::set<int> seen;
    for (int i = 0; i < 20000; ++i) {
        int v = r.Range(c.min, c.maxExclusive);
        ASSERT_GE(v, c.min);
        ASSERT_LT(v, c.maxExclusive);
        seen.insert(v);
    }
    // The set is sorted, so its first and last entries are the smallest and largest values drawn.
    EXPECT_EQ(*seen.begin(), c.min);
    EXPECT_EQ(*seen.rbegin(), c.maxExclusive - 1);
}

// The range at 100000000 lies where neighbouring floats are 8 apart, so a draw computed in float
// would miss values. The range from -3 to -2 holds just -3.
INSTANTIATE_TEST_SUITE_P(Cases, IntRangeTest,
                         ::testing::Values(IntRangeCase{0, 2}, IntRangeCase{0, 100}, IntRangeCase{-5, 5},
                                           IntRangeCase{100000000, 100000010}, IntRangeCase{-3, -2}));

TEST(RandomTest, EmptyOrReversedIntRangeReturnsMin) {
    core::Random r(3);
    // With no value to choose from, the lower argument comes back as it is, even when it is the
    // larger, as in (9, 2).
    EXPECT_EQ(r.Range(4, 4), 4);
    EXPECT_EQ(r.Range(9, 2), 9);
}

TEST(RandomTest, FullIntRangeStaysInRange) {
    core::Random r(11);
    bool negative = false;
    bool positive = false;
    for (int i = 0; i < 1000; ++i) {
        // The width, 2^32 - 1, does not fit in an int, so the range has to be worked out in a
        // wider or unsigned type.
        int v = r.Range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
        negative |= v < 0;
        positive |= v > 0;
    }
    EXPECT_TRUE(negative && positive);
}

TEST(RandomTest, FloatRangeStaysInsideBothBounds) {
    core::Random r(21);
    for (int i = 0; i < 100000; ++i) {
        float v = r.Range(0.1f, 0.7f);
        ASSERT_GE(v, 0.1f);
        ASSERT_LE(v, 0.7f);
        // Reversed bounds work for floats and still span -2 to 3, unlike the int form, which
        // returns its first argument.
        float w = r.Range(3.0f, -2.0f);
        ASSERT_GE(w, -2.0f);
        ASSERT_LE(w, 3.0f);
    }
}

TEST(RandomTest, FloatRangeReachesItsTopExactly) {
    // Seed 7 gives its first all-ones 24-bit draw at draw 2084666.
    core::Random r(7);
    // Makes 2084665 draws, so the call after the loop is draw 2084666.
    for (int i = 1; i < 2084666; ++i) {
        float v = r.Range(0.1f, 0.7f);
        ASSERT_LT(v, 0.7f) << "top reached early at draw " << i;
    }
    // The top is included: an all-ones draw counts as the full fraction and must give 0.7f itself,
    // not a rounded neighbour.
    EXPECT_EQ(r.Range(0.1f, 0.7f), 0.7f);
}

TEST(RandomTest, InsideUnitCircleNeverLeavesTheCircleAndCoversIt) {
    core::Random r(8);
    int quadrants[4] = {};
    for (int i = 0; i < 20000; ++i) {
        core::Vector2 p = r.InsideUnitCircle();
        ASSERT_LE(p.x * p.x + p.y * p.y, 1.0f);
        // The index adds 1 for the right half and 2 for the upper half. An even spread puts about
        // 5000 of the 20000 points in each quadrant, so 4000 leaves room for chance.
        ++quadrants[(p.x >= 0 ? 1 : 0) + (p.y >= 0 ? 2 : 0)];
    }
    for (int q : quadrants) EXPECT_GT(q, 4000);
}

TEST(RandomTest, EntropySeedsDifferFromDrawToDraw) {
    // Two equal 64-bit draws from the system's entropy would mean it is not being read.
    EXPECT_NE(core::EntropySeed(), core::EntropySeed());
}

}  // namespace
