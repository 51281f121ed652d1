// Spike traps: the clock's rhythm read from its row before every wait, Spikeweed and the stab
// effect on a tank entering raised spikes, leaving when they sink, the joystick stop, two tanks on
// one trap, and stab effects that end by themselves and never touch a copy the pool has reused.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "MapObjectFixture.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/battle/views/SpikeWeedTimeCtrl.h"
#include "game/battle/views/SpikeweedCtrl.h"
#include "game/battle/views/StabEffect.h"
#include "game/frame/PathManager.h"
#include "platform/render/Drawable.h"

namespace {

using core::Vector3;

class SpikeweedCtrlTest : public battle_test::MapObjectTest {
protected:
    ~SpikeweedCtrlTest() override {
        SpikeWeedTimeCtrl::spikeStatusEvt.RemoveListener(this);
        JoystickInputSystem::noMove = false;
    }
    // A trap at `at`: a 2 x 2 trigger with the spike model as its first child.
    SpikeweedCtrl* MakeTrap(Vector3 at) {
        core::GameObject* go = core::GameObject::Create("trap");
        go->SetActive(false);
        go->SetLayer(core::Layers::NameToLayer("Spikeweed"));
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<physics::BoxCollider>();
        box->SetSize({2, 1, 2});
        box->SetIsTrigger(true);
        core::GameObject::Create("spikes", go->transform())->AddComponent<render::CircleRenderer>();
        auto* trap = go->AddComponent<SpikeweedCtrl>();
        go->SetActive(true);
        return trap;
    }
    void Spikes(bool up) { SpikeWeedTimeCtrl::spikeStatusEvt.Raise(up); }
    static std::vector<core::Ref<StabEffect>> Stabs(const SpikeweedCtrl* trap) {
        std::vector<core::Ref<StabEffect>> out;
        for (const SpikeweedCtrl::Stab& s : trap->spikeparticalTank) out.push_back(s.effect);
        return out;
    }
};

TEST_F(SpikeweedCtrlTest, TheRhythmReadsItsRowAgainBeforeEveryWait) {
    tables->_SpikeConfigure.back().time = "0.5";
    tables->_SpikeConfigure.back().holdOnTime = "0.2";
    UseTables();
    std::vector<std::pair<double, bool>> raises;
    SpikeWeedTimeCtrl::spikeStatusEvt.AddListener(this, [&](bool up) { raises.emplace_back(engine->time(), up); });
    core::GameObject* go = core::GameObject::Create("SpikeWeedTime");
    auto* clock = go->AddComponent<SpikeWeedTimeCtrl>();
    clock->rend = go->AddComponent<render::CircleRenderer>();
    Frames(1);
    ASSERT_EQ(raises.size(), 1u);
    EXPECT_FALSE(raises[0].second);  // down at the start

    // Changed during the first wait: read before the up wait and before the next down wait.
    tables->_SpikeConfigure.back().holdOnTime = "0.3";
    tables->_SpikeConfigure.back().time = "1";
    Frames(30 * 3);
    ASSERT_GE(raises.size(), 4u);
    const double frame = 1.0 / 30.0 + 1e-4;
    EXPECT_TRUE(raises[1].second);
    EXPECT_NEAR(raises[1].first - raises[0].first, 0.5, frame);
    EXPECT_FALSE(raises[2].second);
    EXPECT_NEAR(raises[2].first - raises[1].first, 0.3, frame);
    EXPECT_TRUE(raises[3].second);
    EXPECT_NEAR(raises[3].first - raises[2].first, 1.0, frame);

    // The look follows: fully up while raised, down while lowered.
    EXPECT_TRUE(clock->status == raises.back().second);
    EXPECT_FLOAT_EQ(clock->targetValue, clock->status ? 1.0f : 0.0f);
}

TEST_F(SpikeweedCtrlTest, TheLookFadesToTheSpikesState) {
    tables->_SpikeConfigure.back().time = "0.1";
    tables->_SpikeConfigure.back().holdOnTime = "10";
    UseTables();
    core::GameObject* go = core::GameObject::Create("SpikeWeedTime");
    auto* clock = go->AddComponent<SpikeWeedTimeCtrl>();
    clock->rend = go->AddComponent<render::CircleRenderer>();
    Frames(10);
    ASSERT_TRUE(clock->status);
    const float halfway = clock->rend->properties.GetFloat("_value");
    EXPECT_GT(halfway, 0.0f);
    EXPECT_LT(halfway, 1.0f);
    Frames(60);
    EXPECT_FLOAT_EQ(clock->value, 1.0f);  // snapped once close
    EXPECT_FLOAT_EQ(clock->rend->properties.GetFloat("_value"), 1.0f);
}

TEST_F(SpikeweedCtrlTest, ATankOnRaisedSpikesIsStabbedAndLeavesWhenTheySink) {
    SpikeweedCtrl* trap = MakeTrap({0, 0, 0});
    TestTank tank = MakeTank(100, {0, 0, -10});
    Spikes(false);
    Frames(1);
    tank.MoveTo({0, 0, 0});
    Frames(1);
    EXPECT_FALSE(tank.entity->hasSpikeweed());  // sunk: the trigger is far below

    Spikes(true);
    Frames(1);
    ASSERT_TRUE(tank.entity->hasSpikeweed());
    EXPECT_FLOAT_EQ(tank.entity->spikeweed().hp, 15.0f);  // the shipped row's hurt
    EXPECT_FLOAT_EQ(tank.entity->spikeweed().timer, 1.0f);
    ASSERT_EQ(trap->spikeparticalTank.size(), 1u);
    core::Ref<StabEffect> stab = trap->spikeparticalTank[0].effect;
    ASSERT_TRUE(stab);
    tank.entity->ReplaceTankDontMove(true);  // as the spike damage holds it

    tank.MoveTo({0.5f, 0, 0});  // the effect follows its tank
    Frames(1);
    EXPECT_FLOAT_EQ(stab->transform()->position().x, 0.5f);

    Spikes(false);
    Frames(2);
    EXPECT_FALSE(tank.entity->hasSpikeweed());
    EXPECT_FALSE(tank.entity->tankDontMove().value);
    EXPECT_FALSE(stab);
    EXPECT_TRUE(trap->spikeparticalTank.empty());

    Spikes(true);  // up again under it: a new stab
    Frames(1);
    EXPECT_TRUE(tank.entity->hasSpikeweed());
    EXPECT_EQ(trap->spikeparticalTank.size(), 1u);
}

TEST_F(SpikeweedCtrlTest, TheSpikeModelRisesAndSinksOverHalfASecond) {
    SpikeweedCtrl* trap = MakeTrap({0, 0, 0});
    ASSERT_TRUE(trap->spikepartical);
    Spikes(true);
    EXPECT_FLOAT_EQ(trap->spikepartical->localPosition().y, SpikeweedCtrl::kSpikeDown);
    Frames(20);
    EXPECT_FLOAT_EQ(trap->spikepartical->localPosition().y, SpikeweedCtrl::kSpikeUp);
    Spikes(false);
    Frames(20);
    EXPECT_FLOAT_EQ(trap->spikepartical->localPosition().y, SpikeweedCtrl::kSpikeDown);
}

TEST_F(SpikeweedCtrlTest, WhileTheJoystickIsStoppedATankEnteringGetsNothing) {
    SpikeweedCtrl* trap = MakeTrap({0, 0, 0});
    TestTank tank = MakeTank(100, {0, 0, -10});
    Spikes(true);
    JoystickInputSystem::noMove = true;
    tank.MoveTo({0, 0, 0});
    Frames(2);
    EXPECT_FALSE(tank.entity->hasSpikeweed());
    EXPECT_TRUE(trap->spikeparticalTank.empty());
    EXPECT_EQ(pools->Get("p").spawnedCount(), 0u);
}

TEST_F(SpikeweedCtrlTest, OneTankLeavingATrapTakesTheStabEffectsOfBoth) {
    SpikeweedCtrl* trap = MakeTrap({0, 0, 0});
    TestTank first = MakeTank(100, {-0.5f, 0, 0});
    TestTank second = MakeTank(101, {0.5f, 0, 0});
    Spikes(true);
    Frames(1);
    ASSERT_EQ(trap->spikeparticalTank.size(), 2u);
    const std::vector<core::Ref<StabEffect>> stabs = Stabs(trap);
    first.MoveTo({0, 0, -10});
    Frames(2);
    EXPECT_FALSE(first.entity->hasSpikeweed());
    EXPECT_TRUE(second.entity->hasSpikeweed());
    EXPECT_FALSE(stabs[0]);
    EXPECT_FALSE(stabs[1]);
}

TEST_F(SpikeweedCtrlTest, AStabEffectEndsAfterFourSecondsOnATankThatStays) {
    SpikeweedCtrl* trap = MakeTrap({0, 0, 0});
    TestTank tank = MakeTank(100, {0, 0, 0});
    Spikes(true);
    Frames(1);
    ASSERT_EQ(trap->spikeparticalTank.size(), 1u);
    core::Ref<StabEffect> stab = trap->spikeparticalTank[0].effect;
    Frames(30 * 4 - 3);
    EXPECT_TRUE(stab);
    Frames(4);
    EXPECT_FALSE(stab);
    EXPECT_TRUE(tank.entity->hasSpikeweed());  // the trap still holds it
}

TEST_F(SpikeweedCtrlTest, AHiddenTankModelTakesTheStabEffects) {
    SpikeweedCtrl* trap = MakeTrap({0, 0, 0});
    TestTank tank = MakeTank(100, {0, 0, 0});
    auto* model = core::GameObject::Create("model", tank.view->transform())->AddComponent<render::CircleRenderer>();
    Spikes(true);
    Frames(1);
    const std::vector<core::Ref<StabEffect>> stabs = Stabs(trap);
    ASSERT_EQ(stabs.size(), 1u);
    model->SetEnabled(false);
    Frames(1);
    EXPECT_FALSE(stabs[0]);
    EXPECT_TRUE(trap->spikeparticalTank.empty());
}

// The pool took the copy back (a match cleanup, say) and handed it out again: neither the trap's
// removal nor the old four-second end may destroy the copy's new life.
TEST_F(SpikeweedCtrlTest, AStabCopyThePoolHasReusedIsNeverTouched) {
    SpikeweedCtrl* trap = MakeTrap({0, 0, 0});
    TestTank tank = MakeTank(100, {0, 0, 0});
    Spikes(true);
    Frames(1);
    ASSERT_EQ(trap->spikeparticalTank.size(), 1u);
    core::Ref<StabEffect> stab = trap->spikeparticalTank[0].effect;
    pool::Pool& p = pools->Get("p");
    p.DespawnAll();
    core::Transform* again = p.Spawn(PathManager::stabbed, {5, 0, 5}, core::Quaternion::Identity());
    ASSERT_EQ(again, stab->transform());  // the same copy, in a new life

    tank.MoveTo({0, 0, -10});
    Frames(2);
    EXPECT_TRUE(trap->spikeparticalTank.empty());
    EXPECT_TRUE(stab);
    Frames(30 * 5);
    EXPECT_TRUE(stab);
    EXPECT_TRUE(p.IsSpawned(stab->gameObject()));
}

}  // namespace
