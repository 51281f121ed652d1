// The player's tank view: the aimed shot and its 5-degree rule, the 1 s cancel, the range
// ring, the survival bucket, the best kills and the match-start records.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/TankViewFixture.h"
#include "game/battle/hud/ChartCtrl.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace {

using core::Quaternion;
using core::Vector3;

// Drives the player's own view, with its aiming, range ring and records, by replacing components
// on one tank and reading the entity, the view and the stored achievements afterwards. Player()
// adds the trigger, aim, range and level before it builds the view, so tests start from a finished
// one. Kill count, ranking and achievements are static and outlive a test, so achievements are
// reset at both ends and the two chart values at the end. Time runs at 30 frames a second, which
// makes the one-second rules 30 frames long.
class PlayerTankViewTest : public battle_test::TankViewTest {
protected:
    PlayerTankViewTest() { MyAchievementData::ResetForTests(); }
    ~PlayerTankViewTest() override {
        ChartCtrl::MyKillCount = 0;
        ChartCtrl::MyRanking = 0;
        MyAchievementData::ResetForTests();
    }

    // The player's tank at the origin with its trigger, aim and range.
    GameEntity* Player() {
        GameEntity* tank = Compose(MyInfoData::ID, "tank1", "1001");
        tank->AddFirePutDown(FirePutDownEnum::none);
        tank->AddLockFire(false, Vector3::Zero());
        tank->AddShootRange(14.0f);
        tank->AddLevel(3);
        // The view is built last, when the entity has everything the tests replace; callers can
        // fetch it with View(tank) straight away.
        MakeViews();
        return tank;
    }
    // Gives a point 10 units from the origin in the direction of the yaw: 0 lies on +z and 90 on
    // +x, so AtYaw(90) is about (10, 0, 0).
    static Vector3 AtYaw(float yaw) {
        const float rad = yaw * 3.14159265f / 180.0f;
        return Vector3(std::sin(rad), 0, std::cos(rad)) * 10.0f;
    }
};

TEST_F(PlayerTankViewTest, AnAimedShotFiresOnlyOnceTheTurretIsWithinFiveDegrees) {
    struct Case {
        float turretYaw;
        float targetYaw;
        bool firesAtOnce;  ///< without a frame of turning
    };
    const Case cases[] = {
        {0, 0, true},   {0, 3, true},     {0, 4.5f, true}, {30, 25.5f, true}, {0, 5.5f, false},
        {0, 90, false}, {200, 20, false}, {1, 359, false}, {359, 1, false},  // the yaw gap is not wrapped: 358 degrees
    };
    GameEntity* tank = Player();
    TankCtrl* view = View(tank);
    core::Transform* turret = view->TankTurret.Get();
    for (const Case& c : cases) {
        SCOPED_TRACE(core::Str("turret ", c.turretYaw, " target ", c.targetYaw));
        // The press of the case before is wiped first, or a Down left over from it would pass for
        // a shot fired at once.
        tank->ReplaceFirePutDown(FirePutDownEnum::none);
        // The turret has to be turned before the aim is set, because the replace of the aim is
        // where the view decides whether to fire at once.
        turret->SetRotation(Quaternion::Euler(0, c.turretYaw, 0));
        tank->ReplaceLockFire(true, AtYaw(c.targetYaw));
        // The difference of the two yaws decides: 30 and 25.5 are 4.5 apart and fire, 0 and 5.5 do
        // not. 1 and 359 count as 358 although the real turn is 2 degrees, so they wait a frame.
        EXPECT_EQ(tank->firePutDown().putdown == FirePutDownEnum::Down, c.firesAtOnce);
        Frames(1);
        EXPECT_EQ(tank->firePutDown().putdown, FirePutDownEnum::Down) << "fired after turning";
        // One frame is enough for any of the turns, even the half circle from 200 to 20, so the
        // turret ends on the target.
        EXPECT_LT(Quaternion::Angle(turret->rotation(), Quaternion::Euler(0, c.targetYaw, 0)), 0.05f);
        tank->ReplaceLockFire(false, Vector3::Zero());  // the shot went
    }
}

TEST_F(PlayerTankViewTest, ATurnInterruptedByAClearedAimStillSnapsAndFires) {
    GameEntity* tank = Player();
    core::Transform* turret = View(tank)->TankTurret.Get();
    turret->SetRotation(Quaternion::Euler(0, 0, 0));
    tank->ReplaceLockFire(true, AtYaw(120));
    // The aim is cleared but keeps its position, and that is where the turn that has already begun
    // must still end.
    tank->ReplaceLockFire(false, AtYaw(120));
    EXPECT_NE(tank->firePutDown().putdown, FirePutDownEnum::Down);
    Frames(1);
    EXPECT_EQ(tank->firePutDown().putdown, FirePutDownEnum::Down);
    EXPECT_LT(Quaternion::Angle(turret->rotation(), Quaternion::Euler(0, 120, 0)), 0.05f);
}

TEST_F(PlayerTankViewTest, AComputerTankViewNeverAims) {
    GameEntity* other = Compose(300, "tank2", "2001");
    other->AddFirePutDown(FirePutDownEnum::none);
    other->AddLockFire(false, Vector3::Zero());
    MakeViews();
    other->ReplaceLockFire(true, AtYaw(0));
    // For the player one frame is enough to turn and fire, so two are plenty to show that nothing
    // happens here. With the 40 below, the one-second cancel is also well past.
    Frames(2);
    EXPECT_EQ(other->firePutDown().putdown, FirePutDownEnum::none);
    Frames(40);
    EXPECT_TRUE(other->lockFire().fire) << "nor cancels";
}

TEST_F(PlayerTankViewTest, AnAimStillPendingAfterOneSecondIsDroppedUnlessANewerOneCame) {
    GameEntity* tank = Player();
    // Nothing fires in this world, so the press stays down until the cancel.
    tank->ReplaceLockFire(true, AtYaw(0));
    ASSERT_EQ(tank->firePutDown().putdown, FirePutDownEnum::Down);
    // 25 frames are 0.83 s, before the cancel; ten more make 1.17 s, after it. The cancel clears
    // the aim, zeroes its position and releases the press.
    Frames(25);
    EXPECT_TRUE(tank->lockFire().fire);
    Frames(10);
    EXPECT_FALSE(tank->lockFire().fire);
    EXPECT_EQ(tank->lockFire().position, Vector3::Zero());
    EXPECT_EQ(tank->firePutDown().putdown, FirePutDownEnum::Up);

    // A newer aim at another place outlives the older one's second.
    tank->ReplaceFirePutDown(FirePutDownEnum::none);
    tank->ReplaceLockFire(true, AtYaw(0));
    // After 15 frames and the 20 below, the first aim is 35 frames old and overdue, while the
    // second has had only 20. The last 15 bring the second to 35 as well.
    Frames(15);
    tank->ReplaceLockFire(true, AtYaw(40));
    Frames(20);  // the first aim's second is over
    EXPECT_TRUE(tank->lockFire().fire);
    EXPECT_EQ(tank->lockFire().position, AtYaw(40));
    Frames(15);
    EXPECT_FALSE(tank->lockFire().fire);

    // A shot that went (the aim cleared) leaves the press as the firing left it.
    tank->ReplaceLockFire(true, AtYaw(40));  // where the turret points: pressed at once
    ASSERT_EQ(tank->firePutDown().putdown, FirePutDownEnum::Down);
    tank->ReplaceLockFire(false, Vector3::Zero());
    tank->ReplaceFirePutDown(FirePutDownEnum::Up);
    // This runs past the cancel time of the aim set above, which by then finds the aim already
    // cleared.
    Frames(35);
    EXPECT_EQ(tank->firePutDown().putdown, FirePutDownEnum::Up);
    EXPECT_FALSE(tank->lockFire().fire);
}

TEST_F(PlayerTankViewTest, SurvivalBuckets) {
    struct Case {
        int seconds;
        int bucket;
    };
    // The bucket is the whole minutes plus one, capped at 11: 59 s give 1, 60 s give 2, 599 s give
    // 9 + 1 = 10, and 600 s reach the cap, which 3600 s share.
    const Case cases[] = {{0, 1}, {59, 1}, {60, 2}, {599, 10}, {600, 11}, {3600, 11}};
    for (const Case& c : cases) EXPECT_EQ(TankCtrl::SurvivalBucket(c.seconds), c.bucket) << c.seconds;

    GameEntity* tank = Player();
    TankCtrl* view = View(tank);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seconds);
        // Half a second more than the whole seconds, which the record truncates.
        view->startTime = core::Time::time() - (static_cast<float>(c.seconds) + 0.5f);
        tank->ReplaceNoHealth(true);
        EXPECT_EQ(TankCtrl::LastRoundDiedGameTime, c.bucket);
        // The view's own count has no cap: 3600 s give 61 here and 11 in the bucket above.
        EXPECT_EQ(view->timeCount, c.seconds / 60 + 1);
        tank->ReplaceNoHealth(false);  // revived: the clock starts again
        EXPECT_FLOAT_EQ(view->startTime, core::Time::time());
    }
}

TEST_F(PlayerTankViewTest, BestKillsAreSavedOnlyWhenBeaten) {
    struct Case {
        int best;
        int kills;
        int saved;
    };
    const Case cases[] = {{5, 6, 6}, {5, 5, 5}, {5, 2, 5}, {0, 1, 1}};
    GameEntity* tank = Player();
    for (const Case& c : cases) {
        SCOPED_TRACE(core::Str(c.best, " then ", c.kills));
        // Both numbers have to be set before the death, because the comparison is made when the
        // no-health value turns true.
        MyAchievementData::SetMyKillBestValue(c.best);
        ChartCtrl::MyKillCount = c.kills;
        tank->ReplaceNoHealth(true);
        // A tie saves nothing new: 5 kills against a best of 5 leave 5, and 6 replace it.
        EXPECT_EQ(MyAchievementData::Instance().MyKillBestValue().Value(), c.saved);
        // Reviving makes the next round's replace a fresh death.
        tank->ReplaceNoHealth(false);
    }
}

TEST_F(PlayerTankViewTest, AMatchStartCountsTheGameAndTheSkinOnce) {
    GlobalPersistanceData::Instance();  // the profile loads first, as in a match
    GlobalPersistanceData::MyCurrentTankID.SetValue(2003);
    // The count is taken before the first view exists and compared as a difference, so the test
    // does not depend on where the stored number starts.
    const int games = MyAchievementData::Instance().MyGameCount().Value();
    Player();
    GameEntity* again = Compose(MyInfoData::ID, "tank2", "2003");
    MakeViews();  // a second start with the same tank
    ASSERT_NE(View(again), nullptr);
    EXPECT_EQ(MyAchievementData::Instance().MyGameCount().Value(), games + 2);
    // The list holds 2003 alone although the first tank was composed with skin 1001: the record
    // takes the selected tank id, not the entity's skin. The second start finds it there and adds
    // no duplicate.
    EXPECT_EQ(MyAchievementData::Instance().MyUsedSkinList, (std::vector<int>{2003}));
    EXPECT_EQ(MyAchievementData::Instance().MyUseSkinCount().Value(), 1);
}

TEST_F(PlayerTankViewTest, TheRangeRingShrinksAtOnceAndGrowsOverASecond) {
    GameEntity* tank = Player();
    TankCtrl* view = View(tank);
    core::Transform* ring = view->rangeImage->transform();
    tank->ReplaceShootRange(10.0f);
    Frames(1);
    EXPECT_TRUE(view->rangeImage->gameObject()->activeInHierarchy());
    EXPECT_FLOAT_EQ(view->rangeCanvasGroup->GetAlpha(), 1.0f);
    Frames(30);
    EXPECT_FLOAT_EQ(ring->localScale().x, 10.0f);
    tank->ReplaceShootRange(16.0f);
    // Half a second into growing from 10 to 16 the ring must be somewhere in between; the wide
    // bounds of 11 and 15 do not tie the test to one easing curve.
    Frames(15);
    EXPECT_GT(ring->localScale().x, 11.0f);
    EXPECT_LT(ring->localScale().x, 15.0f);
    // With the 15 before, 31 frames have passed, just over the second that the growth takes.
    Frames(16);
    EXPECT_FLOAT_EQ(ring->localScale().x, 16.0f);
    tank->ReplaceShootRange(12.0f);
    // Going down from 16 to 12 needs no more than one frame, unlike the growth above.
    Frames(1);
    EXPECT_FLOAT_EQ(ring->localScale().x, 12.0f);
    // After its second the ring fades out and goes.
    Frames(90);
    // The ring is switched off as well as faded, so both the object and the alpha are checked.
    EXPECT_FALSE(view->rangeImage->gameObject()->activeSelf());
    EXPECT_FLOAT_EQ(view->rangeCanvasGroup->GetAlpha(), 0.0f);
    EXPECT_FALSE(view->hasRangeImg);
}

TEST_F(PlayerTankViewTest, TheReviveBuffIsMadeOnceAndFollowsRevive) {
    GameEntity* tank = Player();
    TankCtrl* view = View(tank);
    tank->AddRevive(90, 5.0f, 5.0f);
    ASSERT_NE(view->buffGO.Get(), nullptr);
    core::GameObject* buff = view->buffGO.Get();
    EXPECT_EQ(buff->transform()->parent(), view->transform());
    EXPECT_TRUE(buff->activeSelf());
    tank->RemoveRevive();
    EXPECT_FALSE(buff->activeSelf());
    tank->AddRevive(90, 5.0f, 5.0f);
    // Taking the revive away only hides the buff, so a second one must bring the same object back.
    EXPECT_EQ(view->buffGO.Get(), buff);
    EXPECT_TRUE(buff->activeSelf());
}

}  // namespace
