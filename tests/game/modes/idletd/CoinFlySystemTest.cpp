// Dropped coins: the view and its jump, the wave's flight leaving k x 0.8 / n seconds apart, the
// credit once at the arrival distance, and the currency corner that gives targets and credits.
#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "game/frame/GameEvent.h"
#include "game/modes/idletd/CoinCtrl.h"
#include "game/modes/idletd/DropItemPanel.h"
#include "game/modes/idletd/systems/CoinFlySystem.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace idletd_test {
namespace {

// Runs the three coin systems from one feature list and checks a coin's view, its timed flight and
// its credit. A coin gets its view on the first Execute, comes to rest after its jump, and flies
// once it has a TargetPos; its arrival raises onFlyCoinArrive, which this fixture records in
// `arrived`. Execute runs the systems alone, while Frames and Seconds let engine time pass, so a
// test can hold one still while the other moves. The derived fixture adds the panel, which hands
// out targets on doFlyCoin and turns arrivals into profile coins.
class CoinTest : public ZombieTest {
protected:
    CoinTest() {
        // The view system goes in ahead of the two flight systems, since those work on a view that
        // has to exist by then.
        list.Emplace<CreateCoinViewSystem>(Contexts::sharedInstance());
        list.Emplace<CoinFlySystem>(Contexts::sharedInstance());
        list.Emplace<CoinFlyUpdateSystem>(Contexts::sharedInstance());
        GameEvent::onFlyCoinArrive.AddListener(this, [this](int coins) { arrived.push_back(coins); });
        // The landing spot is found on flat ground.
        RandomPosition::SetDownCast([](Vector3, float, float) { return std::optional<float>(0.0f); });
    }
    // The event is static and its listener captures this fixture, so a listener left behind would
    // be called on a destroyed object in a later test.
    ~CoinTest() override { GameEvent::onFlyCoinArrive.RemoveListener(this); }

    // The coin is made without a TargetPos, so it stays where it lands until a test or the panel
    // sends it off. Its view does not exist before the list is executed.
    GameEntity* Coin(float worth, Vector3 at) {
        GameEntity* c = game().CreateEntity();
        c->isCoin(true);
        // Coins made here share one ID, so tests tell them apart by the entity pointer.
        c->AddID(1);
        c->AddDropCount(worth);
        c->AddViewAsset("TestCoin");
        c->AddPosition(at);
        c->AddRotation(core::Quaternion::Identity());
        c->AddRotateSpeed(30);
        c->AddCanRotate(true);
        return c;
    }
    // One whole turn: the systems, their cleanup, then an engine frame. The test that reads
    // isDestroy after an arrival calls Execute alone, so no cleanup comes between the flag and the
    // check.
    void Pass() {
        list.Execute();
        list.Cleanup();
        Frames(1);
    }
    ecs::Feature list{"td"};
    std::vector<int> arrived;
};

TEST_F(CoinTest, ACoinGetsAPooledViewThatJumpsOutOfTheBody) {
    GameEntity* coin = Coin(15, {2, 1, 3});
    list.Execute();
    ASSERT_TRUE(coin->hasViewObject());
    core::GameObject* view = coin->viewObject().viewObject.Get();
    EXPECT_TRUE(P().IsSpawned(view));
    EXPECT_NE(view->GetComponent<CoinCtrl>(), nullptr);
    // The entity is at y = 1 and the view starts at y = 2, one unit higher; no frame has run yet
    // to move it.
    EXPECT_EQ(view->transform()->position(), Vector3(2, 2, 3));
    Seconds(0.6f);
    const Vector3 landed = view->transform()->position();
    EXPECT_NEAR(landed.y, 1.0f, 1e-4f);
    // The landing spot is random, so only its limit can be checked: at most 1 unit from the body
    // in x and in z.
    EXPECT_LE(std::abs(landed.x - 2), 1.0f);
    EXPECT_LE(std::abs(landed.z - 3), 1.0f);
}

TEST_F(CoinTest, TheWavesCoinsLeaveOneAfterAnotherWithinPointEightSeconds) {
    std::vector<GameEntity*> coins;
    for (int i = 0; i < 4; ++i) coins.push_back(Coin(5, {float(i), 0, 0}));
    Pass();
    Seconds(0.6f);  // landed
    // The jump ends at a random spot, so a view may lie away from its entity's position. Leaving
    // is therefore judged against where the view itself came to rest.
    std::vector<Vector3> lying;
    for (GameEntity* c : coins) lying.push_back(ViewOf(c)->position());
    for (GameEntity* c : coins) c->ReplaceTargetPos(c->position().position, {0, 0, 30});
    list.Execute();  // the flight is set: coin k leaves k x 0.8 / 4 = 0.2 k seconds from now
    int frame = 0;
    // Thirty frames make a second. Adding 0.5 before the cast rounds to the nearest frame, so a
    // product that falls just short of 18 through float error still gives 18.
    auto frameAt = [](float seconds) { return static_cast<int>(seconds * 30.0f + 0.5f); };
    for (int k = 0; k < 4; ++k) {
        // The four coins are due at frames 0, 6, 12 and 18. Each is checked two frames before and
        // two frames after, so coin 1 must still lie at frame 4 and be gone from its place at
        // frame 8.
        const int due = frameAt(0.2f * static_cast<float>(k));
        // Coin 0 is due at once, which leaves no earlier frame to look at, so it skips the check
        // for leaving early.
        if (due - 2 > frame) {
            Frames(due - 2 - frame);
            frame = due - 2;
            EXPECT_EQ(ViewOf(coins[k])->position(), lying[k]) << "coin " << k << " left early";
        }
        Frames(due + 2 - frame);
        frame = due + 2;
        EXPECT_NE(ViewOf(coins[k])->position(), lying[k]) << "coin " << k << " did not leave";
    }
    Seconds(1.0f);  // all of them within 0.8 s, then 1 s of flight
    // The destroy flag is tested first, so the view of a coin that has already arrived is not
    // looked up.
    for (GameEntity* c : coins) EXPECT_TRUE(c->isDestroy() || ViewOf(c)->position() == Vector3(0, 0, 30));
}

TEST_F(CoinTest, AnArrivingCoinIsCreditedOnceAtTheArrivalDistance) {
    GameEntity* coin = Coin(12.0f, {0, 0, 0});
    Pass();
    Seconds(0.6f);
    // Tweens left on the view are stopped, so that they cannot compete with the positions set by
    // hand below.
    tween::Kill(ViewOf(coin));
    coin->ReplaceTargetPos({0, 0, 0}, {10, 1, 0});
    list.Execute();                                 // flight timers set; the view is moved by hand from here
    // Height and z already match the target, so the gap in x is the whole distance.
    ViewOf(coin)->SetPosition({10 - 0.45f, 1, 0});  // squared distance 0.2025: not yet
    list.Execute();
    EXPECT_TRUE(arrived.empty());
    ViewOf(coin)->SetPosition({10 - 0.44f, 1, 0});  // 0.1936: there, though its flight is not over
    list.Execute();
    EXPECT_EQ(arrived, std::vector<int>{12});
    EXPECT_TRUE(coin->isDestroy());
    EXPECT_TRUE(coin->isPooled());
    // No cleanup has run, so the coin is still there, within the arrival distance, when the
    // systems run again. It must not be credited a second time.
    list.Execute();
    EXPECT_EQ(arrived, std::vector<int>{12});
}

// Adds the panel from its UI template to the coin systems. ASSERT macros cannot be used in a
// constructor, so each test begins by asserting that the panel was found.
class DropItemPanelTest : public CoinTest {
protected:
    DropItemPanelTest() {
        std::string error;
        auto asset = core::TemplateAsset::Load("UIPrefab/DropItemPanel", error);
        EXPECT_TRUE(asset) << error;
        root = core::Instantiate(*asset);
        Frames(1);
        panel = root->GetComponent<DropItemPanel>();
    }
    core::GameObject* root = nullptr;
    DropItemPanel* panel = nullptr;
};

TEST_F(DropItemPanelTest, TheCountersShowTheProfileAndAnArrivalCreditsTheCoins) {
    ASSERT_NE(panel, nullptr);
    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    // Amounts are compared with the coins held at the start, so the test does not depend on what a
    // fresh profile contains.
    const int coinsBefore = profile.MyCoin.Value();
    DropItem* coins = panel->Counter(DropItem::kCoins);
    DropItem* gems = panel->Counter(DropItem::kGems);
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(coins->itemNumTxt.Get()->text, std::to_string(coinsBefore));
    EXPECT_EQ(coins->itemIconImg.Get()->sprite, "UI/shop/金币1");
    EXPECT_EQ(gems->itemIconImg.Get()->sprite, "UI/shop/宝石");
    // 5 + 5 + 2 = 12: two arrivals of equal worth both count, and the counter's text follows the
    // profile without being asked.
    for (int worth : {5, 5, 2}) GameEvent::onFlyCoinArrive.Raise(worth);
    EXPECT_EQ(profile.MyCoin.Value(), coinsBefore + 12);
    EXPECT_EQ(coins->itemNumTxt.Get()->text, std::to_string(coinsBefore + 12));
}

TEST_F(DropItemPanelTest, EveryLyingCoinGetsTheTargetOnceAndANewOneReplacesIt) {
    ASSERT_NE(panel, nullptr);
    GameEntity* a = Coin(5, {1, 0, 0});
    GameEntity* b = Coin(5, {2, 0, 3});
    list.Execute();  // their views
    // The target is set by hand, so this test needs neither a camera nor a ray plane.
    panel->flyTargetPos = {0, 0, 12};
    GameEvent::doFlyCoin.Raise();
    ASSERT_TRUE(a->hasTargetPos());
    // The flight is recorded as starting from the entity's position, which is (1, 0, 0) for this
    // coin.
    EXPECT_EQ(a->targetPos().startPos, Vector3(1, 0, 0));
    EXPECT_EQ(b->targetPos().targetPos, Vector3(0, 0, 12));
    panel->flyTargetPos = {0, 0, 14};
    GameEvent::doFlyCoin.Raise();  // a second call replaces, never adds twice
    EXPECT_EQ(a->targetPos().targetPos, Vector3(0, 0, 14));
    EXPECT_FALSE(ErrorContains("TargetPos"));
}

TEST_F(DropItemPanelTest, CoinsStillOnTheWayWhenTheSceneIsLeftAreNeverCredited) {
    ASSERT_NE(panel, nullptr);
    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    const int coinsBefore = profile.MyCoin.Value();
    GameEntity* coin = Coin(15, {1, 0, 0});
    Pass();
    panel->flyTargetPos = {0, 0, 12};
    GameEvent::doFlyCoin.Raise();
    core::Destroy(root);  // the scene goes, and its panel with it
    // The frame gives the destruction time to take effect before the coin is moved to its target.
    Frames(1);
    ViewOf(coin)->SetPosition({0, 0, 12});
    list.Execute();  // the coin arrives with nobody to credit it
    EXPECT_EQ(profile.MyCoin.Value(), coinsBefore);
}

TEST_F(DropItemPanelTest, TheTargetIsWhereTheRayUnderTheCounterMeetsTheRayPlaneOnly) {
    ASSERT_NE(panel, nullptr);
    physics::World world;
    core::GameObject* cam = core::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<render::Camera>();
    cam->transform()->SetPosition({0, 30, 0});
    // Turned 90 degrees about x, the camera looks straight down from a height of 30, so the ray
    // through the middle of the screen meets the ground at the origin.
    cam->transform()->SetRotation(core::Quaternion::Euler(90, 0, 0));
    // The box is 1 thick and centred half a unit below `height`, which puts its top face exactly
    // at `height`: 0 for the plane and 5 for the roof. A ray stopped by the roof would give y = 5.
    auto plate = [&](const char* name, int layer, float height) {
        core::GameObject* go = core::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition({0, height - 0.5f, 0});
        go->AddComponent<physics::BoxCollider>()->SetSize({40, 1, 40});
        return go;
    };
    core::GameObject* plane = plate("mCameraRayCast", layers->MCameraRaycastLayer, 0);
    plate("roof", layers->DefaultLayer, 5);  // nearer the camera, on another layer
    DropItem* coins = panel->Counter(DropItem::kCoins);
    ASSERT_NE(coins, nullptr);
    coins->transform()->SetPosition({640, 360, 0});  // the middle of the screen, in pixels
    panel->FindFlyTarget();
    EXPECT_NEAR(panel->flyTargetPos.x, 0, 1e-3f);
    EXPECT_NEAR(panel->flyTargetPos.y, 0, 0.05f);
    EXPECT_NEAR(panel->flyTargetPos.z, 0, 1e-3f);
    // Finding the target switches the plane off, so the search works once for each time the plane
    // is active.
    EXPECT_FALSE(plane->activeSelf());

    panel->flyTargetPos = {};
    panel->FindFlyTarget();  // the plane is off now: no hit, no change
    EXPECT_EQ(panel->flyTargetPos, Vector3());
}

}  // namespace
}  // namespace idletd_test
