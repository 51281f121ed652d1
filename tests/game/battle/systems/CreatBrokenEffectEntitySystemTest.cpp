// Place 69: the death burst is asked for where a wreck lies on screen, not for
// one off screen, and with the effects quality none the request spawns nothing.
#include <gtest/gtest.h>

#include "game/battle/systems/CreatBrokenEffectEntitySystem.h"
#include "game/battle/systems/DeathFixture.h"
#include "game/battle/views/CFXListCtrl.h"

namespace battle_test {
namespace {

// Checks that a wreck leads to one burst request in the effects collector, depending on where it
// lies on screen and on the quality setting. Each test puts the system in a list, makes a wreck,
// executes the list and reads the collector, which is flushed between rounds so that counts start
// from zero.
class CreatBrokenEffectEntitySystemTest : public DeathTest {
protected:
    CreatBrokenEffectEntitySystemTest() {
        effects = core::GameObject::Create("CFXListCtrl")->AddComponent<CFXListCtrl>();
    }
    // The quality is a global setting that one test changes, so it is put back for the tests that
    // follow.
    ~CreatBrokenEffectEntitySystemTest() override { GlobalPersistanceData::Instance().VFXType.SetValue(VFXEnum::high); }
    // Sets both signs of death, health below zero and the NoHealth flag; a tank that has only one
    // of them gets no burst.
    GameEntity* Wreck(core::Vector3 at) {
        GameEntity* tank = MakeTank(100, true, 1, 0, 100, at);
        tank->ReplaceCurrentHealth(-1);
        tank->ReplaceNoHealth(true);
        return tank;
    }
    CFXListCtrl* effects = nullptr;
};

TEST_F(CreatBrokenEffectEntitySystemTest, OnScreenUpToItsEdgesAndNothingOffScreen) {
    ecs::Feature list{"list"};
    auto& system = list.Emplace<CreatBrokenEffectEntitySystem>(Contexts::sharedInstance());
    const float w = static_cast<float>(render::Screen::width());
    struct Case {
        float x, y;
        bool asked;
    };
    const Case cases[] = {
        {640, 360, true}, {0.5f, 300, true}, {w - 0.5f, 300, true}, {-1, 300, false}, {300, -1, false}};
    for (const Case& c : cases) {
        const core::Vector3 at = camera->ScreenToWorldPoint(core::Vector3(c.x, c.y, 50));
        Wreck({at.x, 0, at.z});
        list.Execute();
        ASSERT_EQ(effects->count(), c.asked ? 1u : 0u) << c.x << ", " << c.y;
        if (c.asked) {
            EXPECT_EQ(effects->at(0).name, "Tank_Eeplosion");
            EXPECT_EQ(effects->at(0).weight, 3);
            EXPECT_TRUE(effects->at(0).VFXGO);
        }
        // Earlier wrecks stay in the game, so a count of 1 in the next round also shows that they
        // do not ask again.
        effects->Flush();
    }
    EXPECT_EQ(system.CFXName(), "Tank_Eeplosion");
}

TEST_F(CreatBrokenEffectEntitySystemTest, QualityNoneAsksWithoutATemplate) {
    GlobalPersistanceData::Instance().VFXType.SetValue(VFXEnum::none);
    ecs::Feature list{"list"};
    list.Emplace<CreatBrokenEffectEntitySystem>(Contexts::sharedInstance());
    Wreck(Ground(640, 360));
    list.Execute();
    ASSERT_EQ(effects->count(), 1u);
    EXPECT_EQ(effects->at(0).name, "");
    EXPECT_FALSE(effects->at(0).VFXGO);
}

TEST_F(CreatBrokenEffectEntitySystemTest, ALivingTankOrOneWithHealthLeftGetsNoBurst) {
    ecs::Feature list{"list"};
    list.Emplace<CreatBrokenEffectEntitySystem>(Contexts::sharedInstance());
    GameEntity* revived = Wreck(Ground(640, 360));
    list.Execute();
    effects->Flush();
    // Health stays at -1, so the flag alone has to hold the burst back; the second tank is the
    // reverse, flagged with 100 health.
    revived->ReplaceNoHealth(false);
    GameEntity* healthy = MakeTank(101, true, 1, 0, 100, Ground(600, 300));
    healthy->ReplaceNoHealth(true);
    list.Execute();
    EXPECT_EQ(effects->count(), 0u);
}

}  // namespace
}  // namespace battle_test
