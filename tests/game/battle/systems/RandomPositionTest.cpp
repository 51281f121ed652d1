// The spawn-point samplers on a scripted downward cast: what each accepts, the bounds on their
// tries and the encircling slots.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <optional>
#include <vector>

#include "game/battle/systems/RandomPosition.h"
#include "platform/core/Random.h"

namespace {

// Swaps the downward sphere cast of RandomPosition for a scripted answer, then checks which
// candidates the samplers accept and when they stop. The script records every cast, so a test
// reads the candidates from the recorded tops and works out the tries from the number of casts.
// The cast hook is shared by all samplers, so one ScriptedGround is alive at a time and has to
// outlive the calls made under it. The slot tests at the end use no cast and pass their own map of
// taken slots.
struct Cast {
    float radius;
    float length;
};

// A cast whose answer depends on the sphere's radius: `wide` for the clearance sphere, `narrow`
// for the tank's; each an optional first-contact height.
class ScriptedGround {
public:
    // The radius is compared exactly, so wideRadius must be the very clearance value handed to the
    // sampler. The hook captures this, so the object has to stay where it was built.
    ScriptedGround(std::optional<float> wide, std::optional<float> narrow, float wideRadius)
        : wide_(wide), narrow_(narrow), wideRadius_(wideRadius) {
        RandomPosition::SetDownCast([this](core::Vector3 top, float radius, float length) {
            casts.push_back({radius, length});
            tops.push_back(top);
            return radius == wideRadius_ ? wide_ : narrow_;
        });
    }
    // Without this the hook would keep pointing at a destroyed object.
    ~ScriptedGround() { RandomPosition::SetDownCast(nullptr); }

    std::vector<Cast> casts;
    std::vector<core::Vector3> tops;

private:
    std::optional<float> wide_, narrow_;
    float wideRadius_;
};

class RandomPositionTest : public ::testing::Test {
protected:
    // A fixed seed makes the candidates the same on every run.
    RandomPositionTest() { core::SeedRandomStreams(7); }
};

// A free clearance sphere settles the matter at once; if it touches something, the height found by
// the tank's sphere decides. The two samplers have separate columns because their height limits
// differ: 0.3 passes the general one and fails the centred one.
struct AcceptCase {
    const char* name;
    std::optional<float> wide, narrow;
    bool general, centred;  ///< whether the first candidate is taken
};

class FirstCandidateTest : public RandomPositionTest, public ::testing::WithParamInterface<AcceptCase> {};

TEST_P(FirstCandidateTest, IsTakenWhenFreeOrFlatEnough) {
    const AcceptCase& c = GetParam();
    {
        ScriptedGround ground(c.wide, c.narrow, 5.0f);
        core::Vector3 p = RandomPosition::getRandomPosition(80, 80, 2.5f, 5.0f, 10.0f, -10.0f);
        // A try costs one cast when the clearance sphere touches nothing and two when the tank's
        // sphere has to be asked as well. Exactly one try's worth of casts therefore means that
        // the first candidate was taken.
        const std::size_t perTry = c.wide ? 2 : 1;
        EXPECT_EQ(ground.tops.size() == perTry, c.general);
        if (c.general) {
            EXPECT_EQ(p.x, ground.tops[0].x);
            EXPECT_EQ(p.z, ground.tops[0].z);
            EXPECT_EQ(p.y, 0.0f);
            EXPECT_EQ(ground.tops[0].y, 50.0f);
            EXPECT_EQ(ground.casts[0].length, 55.0f);
        }
    }
    {
        ScriptedGround ground(c.wide, c.narrow, 5.0f);
        core::Vector3 p = RandomPosition::getRandomPosition(20, 20, 2.5f, 5.0f, core::Vector3{3, 0, 4});
        const std::size_t perTry = c.wide ? 2 : 1;
        EXPECT_EQ(ground.tops.size() == perTry, c.centred);
        EXPECT_EQ(ground.casts[0].length, 51.0f);
        EXPECT_EQ(p.x - 3.0f, std::trunc(p.x - 3.0f));  // whole-unit offsets
        EXPECT_EQ(p.z - 4.0f, std::trunc(p.z - 4.0f));
    }
}

// 0.3 and 0.31 lie on either side of the general sampler's limit, and 0.01 is low enough for both
// samplers. In the last case the wide sphere touches something but the tank's sphere finds no
// ground, which both refuse.
INSTANTIATE_TEST_SUITE_P(Ground, FirstCandidateTest,
                         ::testing::Values(AcceptCase{"Free", std::nullopt, std::nullopt, true, true},
                                           AcceptCase{"Height0_3", 1.0f, 0.3f, true, false},
                                           AcceptCase{"Height0_01", 1.0f, 0.01f, true, true},
                                           AcceptCase{"Height0_31", 1.0f, 0.31f, false, false},
                                           AcceptCase{"NothingUnderTheTank", 1.0f, std::nullopt, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RandomPositionTest, TheGeneralSamplerGivesUpWithTheOriginAfterAHundredBlockedTries) {
    // Both spheres report a height of 2, so each try is refused after two casts: 100 tries make
    // 200.
    ScriptedGround ground(2.0f, 2.0f, 5.0f);
    EXPECT_EQ(RandomPosition::getRandomPosition(80, 80, 2.5f, 5.0f, 0, 0), (core::Vector3{0, 0, 0}));
    EXPECT_EQ(ground.casts.size(), 200u);
}

TEST_F(RandomPositionTest, TheCentredSamplerTakesItsHundredAndFirstCandidate) {
    // A copy of the stream taken before the sampler draws, so the loop below gets the same
    // numbers. It must draw x before z in each try, as the sampler does, or the two drift apart.
    core::Random replay = core::SimulationRandom();
    ScriptedGround ground(2.0f, 2.0f, 7.0f);
    const core::Vector3 p = RandomPosition::getRandomPosition(30, 40, 2.0f, 7.0f, core::Vector3{5, 0, 5});
    EXPECT_EQ(ground.casts.size(), 200u);  // the 101st try is not cast
    float x = 0, z = 0;
    for (int tryNo = 1; tryNo <= 101; ++tryNo) {
        // Sizes 30 and 40 give offsets within 15 and 20 either way, cut toward zero before the
        // centre 5 is added. Only the values of the 101st round survive the loop.
        x = std::trunc(replay.Range(-15.0f, 15.0f)) + 5.0f;
        z = std::trunc(replay.Range(-20.0f, 20.0f)) + 5.0f;
    }
    EXPECT_EQ(p, (core::Vector3{x, 0, z}));
}

TEST_F(RandomPositionTest, TheBoxSamplerStopsAfterItsBoundWithItsLastCandidate) {
    // This sampler refuses a candidate with nothing under it, so a cast that finds nothing uses up
    // every try, at one cast each.
    ScriptedGround ground(std::nullopt, std::nullopt, 1.0f);  // never touches anything
    const core::Vector3 p = RandomPosition::getRandomPosition(40, 40);
    EXPECT_EQ(ground.casts.size(), static_cast<std::size_t>(RandomPosition::kBoxTries));
    EXPECT_EQ(p.x, ground.tops.back().x);
    EXPECT_EQ(p.z, ground.tops.back().z);
}

TEST(RandomPositionEncase, TenSlotsFillBothSidesThenTheOverflowSlotThenNone) {
    std::map<int, int> slots;
    const core::Vector3 target{10, 0, 10};
    const core::Vector3 west{0, 0, 10};  // the zombie stands due west of the target
    // The first caller gets slot 0, on its own side of the target: 10 - 1.5 = 8.5 on x, with z
    // unchanged. The map records the zombie's id, 7, under that slot.
    const core::Vector3 first = RandomPosition::EncasePoint(west, 7, target, 1.5f, 10, slots);
    EXPECT_NEAR(first.x, 8.5f, 1e-5f);
    EXPECT_NEAR(first.z, 10.0f, 1e-5f);
    EXPECT_EQ(slots.at(0), 7);
    for (int call = 2; call <= 10; ++call) {
        const core::Vector3 p = RandomPosition::EncasePoint(west, 100 + call, target, 1.5f, 10, slots);
        EXPECT_NEAR(core::Vector3::Distance(p, target), 1.5f, 1e-4f) << call;
    }
    EXPECT_TRUE(slots.contains(10));
    EXPECT_TRUE(slots.contains(-4));
    EXPECT_EQ(slots.size(), 10u);
    // With all ten slots taken the eleventh zombie gets the origin, and the map must not grow.
    EXPECT_EQ(RandomPosition::EncasePoint(west, 11, target, 1.5f, 10, slots), (core::Vector3{0, 0, 0}));
    EXPECT_EQ(slots.size(), 10u);
}

TEST(RandomPositionEncase, SlotCountsWhoseSpacingWouldDivideByZeroGiveNoSlot) {
    for (int count : {0, 1, 2, 3}) {
        std::map<int, int> slots;
        EXPECT_EQ(RandomPosition::EncasePoint({0, 0, 1}, 1, {0, 0, 0}, 1.5f, count, slots), (core::Vector3{0, 0, 0}))
            << count;
        // A refused request must not leave a slot marked as taken.
        EXPECT_TRUE(slots.empty());
    }
}

}  // namespace
