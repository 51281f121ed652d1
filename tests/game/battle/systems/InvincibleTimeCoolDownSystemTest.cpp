// The invincibility countdown: 60 ticks protect for 50 passes, and from 10 ticks down every
// pass clears the flag and replaces the time with 0.
#include <gtest/gtest.h>

#include "game/battle/systems/InvincibleTimeCoolDownSystem.h"
#include "game/ecs/GameEcs.h"

namespace {

TEST(InvincibleTimeCoolDown, SixtyTicksProtectForFiftyPassesThenEveryPassClears) {
    Contexts contexts;
    ecs::Feature list{"invincible"};
    list.Emplace<InvincibleTimeCoolDownSystem>(contexts);
    list.Initialize();
    GameEntity* tank = contexts.game().CreateEntity();
    tank->isTank(true);
    tank->AddInvincibleTime(60);
    tank->isInvincible(true);
    int replaces = 0;
    contexts.game()
        .GetGroup(GameMatcher::InvincibleTime())
        .OnEntityUpdated()
        .Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*, ecs::IComponent*) { ++replaces; });

    int protectedPasses = 0;
    for (int pass = 1; pass <= 60; ++pass) {
        list.Execute();
        if (tank->isInvincible()) ++protectedPasses;
        if (pass == 1) EXPECT_FLOAT_EQ(tank->invincibleTime().tick, 59.0f);
        if (pass == 50) EXPECT_FLOAT_EQ(tank->invincibleTime().tick, 10.0f);
        if (pass == 51) EXPECT_FLOAT_EQ(tank->invincibleTime().tick, 0.0f);
    }
    EXPECT_EQ(protectedPasses, 50);
    EXPECT_EQ(replaces, 60) << "a replace in every pass, also at 0";

    tank->isInvincible(true);  // set again by hand: the next pass clears it
    list.Execute();
    EXPECT_FALSE(tank->isInvincible());
    EXPECT_FLOAT_EQ(tank->invincibleTime().tick, 0.0f);
}

}  // namespace
