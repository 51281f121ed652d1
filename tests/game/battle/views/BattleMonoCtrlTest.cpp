// The zone ground: the material's reset two frames after creation and after a replay, a zone that
// joins before its next circle is chosen, the circles followed on every update, and where the
// danger band meets the painted square.
#include <gtest/gtest.h>

#include <limits>

#include "game/battle/BattleFixture.h"
#include "game/battle/views/BattleMonoCtrl.h"
#include "game/battle/views/SafeZoneRenderer.h"
#include "game/frame/GameEvent.h"

namespace {

using core::Vector3;
using core::Vector4;

// Runs the zone ground's controller against a real material and reads back the four shader
// properties it writes. The constructor puts both components on one object, and each test then
// marks the properties with a sentinel, causes one event or entity change, and checks which values
// were replaced. The creation reset is still pending when a test starts, so tests about zones let
// two frames pass before they mark.
class BattleMonoCtrlTest : public battle_test::BattleTest {
protected:
    static constexpr float kUntouched = -1;

    BattleMonoCtrlTest() {
        core::GameObject* go = core::GameObject::Create("BattleGround");
        ground = go->AddComponent<SafeZoneRenderer>();
        // Marked before the controller is added, so a write made while it is being added would
        // also show up in the first IsUntouched check.
        Mark();
        ctrl = go->AddComponent<BattleMonoCtrl>();
    }
    // Values no code writes, to see which properties were written.
    void Mark() {
        ground->properties.SetVector("_SafeCenter", {kUntouched, 0, 0, 0});
        ground->properties.SetVector("_KillCenter", {kUntouched, 0, 0, 0});
        ground->properties.SetFloat("_SafeRange", kUntouched);
        ground->properties.SetFloat("_KillRange", kUntouched);
    }
    // Not the opposite of IsUntouched: if only some of the four properties were written, both
    // return false.
    bool IsReset() const {
        const render::MaterialProperties& m = ground->properties;
        return m.GetVector("_SafeCenter") == Vector4(0, 0, 0, 0) && m.GetVector("_KillCenter") == Vector4(0, 0, 0, 0) &&
               m.GetFloat("_SafeRange") == 600 && m.GetFloat("_KillRange") == 600;
    }
    bool IsUntouched() const {
        const render::MaterialProperties& m = ground->properties;
        return m.GetVector("_SafeCenter").x == kUntouched && m.GetVector("_KillCenter").x == kUntouched &&
               m.GetFloat("_SafeRange") == kUntouched && m.GetFloat("_KillRange") == kUntouched;
    }
    // The flag tells whether the next circle is already chosen. The first centre and 250 end up in
    // the kill properties, the second centre and 200 in the safe ones.
    GameEntity* MakeZone(bool already) {
        GameEntity* zone = game().CreateEntity();
        zone->isBattle(true);
        zone->AddBattleValue(already, {1, 0, 2}, {3, 0, 4}, 250, 200);
        return zone;
    }

    SafeZoneRenderer* ground = nullptr;
    BattleMonoCtrl* ctrl = nullptr;
};

TEST_F(BattleMonoCtrlTest, TheMaterialReturnsToTheResetValuesTwoFramesAfterCreationAndAfterAReplay) {
    EXPECT_EQ(BattleMonoCtrl::instance, ctrl);
    EXPECT_EQ(ctrl->mMat, &ground->properties);
    Frames(1);
    EXPECT_TRUE(IsUntouched());
    Frames(1);
    EXPECT_TRUE(IsReset());

    // Marked again because the values of the first reset would otherwise pass for those of the
    // second.
    Mark();
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    Frames(1);
    EXPECT_TRUE(IsUntouched());
    Frames(1);
    EXPECT_TRUE(IsReset());

    Mark();
    GameEvent::evtGameOver.Raise(GameOverOperationType::gotoMainUI);
    // One frame more than a reset takes, so a late one would be caught.
    Frames(3);
    EXPECT_TRUE(IsUntouched()) << "only a replay resets";
}

TEST_F(BattleMonoCtrlTest, AZoneJoiningBeforeItsNextCircleLeavesTheMaterialUntilAnUpdateWithIt) {
    // Lets the creation reset finish; it would otherwise overwrite the marks later.
    Frames(2);
    Mark();
    GameEntity* zone = MakeZone(false);
    EXPECT_TRUE(IsUntouched());
    zone->ReplaceBattleValue(false, {5, 0, 5}, {5, 0, 5}, 240, 200);
    EXPECT_TRUE(IsUntouched()) << "the countdown's updates before the next circle change nothing";
    // The flag turning true is what lets this update through, and it writes all four properties at
    // once.
    zone->ReplaceBattleValue(true, {1, 0, 2}, {3, 0, 4}, 250, 200);
    const render::MaterialProperties& m = ground->properties;
    EXPECT_EQ(m.GetVector("_SafeCenter"), Vector4(3, 0, 4, 0));
    EXPECT_EQ(m.GetFloat("_SafeRange"), 200);
    EXPECT_EQ(m.GetVector("_KillCenter"), Vector4(1, 0, 2, 0));
    EXPECT_EQ(m.GetFloat("_KillRange"), 250);
}

TEST_F(BattleMonoCtrlTest, AZoneJoiningWithItsNextCircleShowsOnlyTheNextCentreAndOnlyOnce) {
    Frames(2);
    Mark();
    MakeZone(true);
    const render::MaterialProperties& m = ground->properties;
    EXPECT_EQ(m.GetVector("_SafeCenter"), Vector4(3, 0, 4, 0));
    // Joining writes no range; the ranges keep their marks until an update arrives.
    EXPECT_EQ(m.GetFloat("_SafeRange"), kUntouched);
    EXPECT_EQ(m.GetFloat("_KillRange"), kUntouched);
    Mark();
    MakeZone(true);
    EXPECT_TRUE(IsUntouched()) << "the join listener is gone after the first";
}

TEST(SafeZoneRenderer, TheDangerBandEndsAtTheSquaresEdge) {
    // The square reaches 300 from the origin on each axis. From x = 100 heading west the distance
    // is 100 + 300 = 400; on the diagonal it is 300 / 0.7071 = 424.26. From x = 350 heading east
    // the difference would be -50, and 0 is expected instead.
    const struct {
        const char* name;
        core::Vector2 centre, direction;
        float expected;
    } cases[] = {
        {"east from the middle", {0, 0}, {1, 0}, 300},
        {"west from off centre", {100, 0}, {-1, 0}, 400},
        {"north from near the edge", {0, 250}, {0, 1}, 50},
        {"into the corner", {0, 0}, {0.70710678f, 0.70710678f}, 424.26407f},
        {"past the edge already", {350, 0}, {1, 0}, 0},
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SafeZoneRenderer::ToSquareEdge(c.centre, c.direction, 300), c.expected, 1e-2) << c.name;
}

}  // namespace
