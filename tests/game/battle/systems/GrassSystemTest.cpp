// The player's view of bushes and reveals, places 49 and 57 to 59 run in their order: who is seen
// as tanks move between bushes, how long a bush-hidden attacker of the player stays shown, and what
// never reveals anybody.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/GrassSystem.h"
#include "game/battle/systems/MyViewRendererSystem.h"
#include "game/battle/systems/RendererTimeSystem.h"

namespace {

constexpr int kBushA = 1, kBushB = 2, kOpen = 0;

class BushVisibilityTest : public battle_test::BattleTest {
protected:
    BushVisibilityTest() {
        list.Emplace<GrassSystem>(Contexts::sharedInstance());                 // 49
        list.Emplace<RendererTimeSystem>(Contexts::sharedInstance());          // 57
        list.Emplace<RendererTimeCoolDownSystem>(Contexts::sharedInstance());  // 58
        list.Emplace<MyViewRendererSystem>(Contexts::sharedInstance());        // 59
        list.Initialize();
    }
    // A tank as the set-up composes it for these places: outside every bush, seen.
    GameEntity* MakeTank(int id) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        if (id != MyInfoData::ID) tank->isAI(true);
        tank->AddInGrass(kOpen);
        tank->AddRender(true);
        tank->AddHurtByWho("", 0);
        return tank;
    }
    void Pass(int n = 1) {
        for (int i = 0; i < n; ++i) {
            list.Execute();
            list.Cleanup();
        }
    }
    // What a match end does: the collectors let go, the entities go, the list starts again.
    void NewMatch() {
        list.ClearReactiveSystems();
        Contexts::sharedInstance().Reset();
        list.Initialize();
    }
    // The reveal row's time, in seconds as text.
    void RevealSeconds(const std::string& time) {
        tables->_RendererTimeConfigure.at(0).time = time;
        UseTables();
    }
    static void Hit(GameEntity* victim, const GameEntity* attacker) {
        victim->ReplaceHurtByWho("tank", attacker->iD().ID);
    }

    ecs::Feature list{"bushes"};
};

struct Move {
    const char* what;
    int player, a, b, c;  ///< the bush ids after the move; -1 leaves that tank where it is
    bool aSeen, bSeen, cSeen;
};

TEST_F(BushVisibilityTest, ComputerTanksAreSeenInTheOpenOrInThePlayersBush) {
    GameEntity* player = MakeTank(MyInfoData::ID);
    GameEntity* a = MakeTank(100);
    GameEntity* b = MakeTank(101);
    GameEntity* c = MakeTank(102);
    Pass();
    const Move moves[] = {
        {"player outside, a in A, b in B", kOpen, kBushA, kBushB, kOpen, false, false, true},
        {"player enters A, where a sits", kBushA, -1, -1, -1, true, false, true},
        {"player goes straight from A into B", kBushB, -1, -1, -1, false, true, true},
        {"c enters the player's bush", -1, -1, -1, kBushB, false, true, true},
        {"c leaves it for the open", -1, -1, -1, kOpen, false, true, true},
        {"c enters another bush", -1, -1, -1, kBushA, false, true, false},
        {"player straight back from B into A", kBushA, -1, -1, -1, true, false, true},
        {"player leaves for the open", kOpen, -1, -1, -1, false, false, false},
        {"a leaves its bush", -1, kOpen, -1, -1, true, false, false},
    };
    for (const Move& m : moves) {
        const int bushes[] = {m.player, m.a, m.b, m.c};
        GameEntity* tanks[] = {player, a, b, c};
        for (int i = 0; i < 4; ++i)
            if (bushes[i] >= 0) tanks[i]->ReplaceInGrass(bushes[i]);
        Pass();
        EXPECT_EQ(a->render().isRender, m.aSeen) << m.what;
        EXPECT_EQ(b->render().isRender, m.bSeen) << m.what;
        EXPECT_EQ(c->render().isRender, m.cSeen) << m.what;
        EXPECT_TRUE(player->render().isRender) << m.what;
    }
}

TEST_F(BushVisibilityTest, NothingIsJudgedBeforeThePlayersTankIsKnown) {
    GameEntity* a = MakeTank(100);
    a->ReplaceInGrass(kBushA);
    Pass();
    EXPECT_TRUE(a->render().isRender);
    MakeTank(MyInfoData::ID);  // its first InGrass brings the whole field in
    Pass();
    EXPECT_FALSE(a->render().isRender);
}

// A hidden attacker is shown from the pass its hit is noted for time x FPS passes of countdown and
// the pass that ends it, and hidden again in the pass after; a reveal of 0 s shows nothing.
TEST_F(BushVisibilityTest, AHiddenAttackerIsShownForTheRevealTimeThenHiddenAgain) {
    struct Case {
        const char* time;
        int shownPasses;
    };
    const Case cases[] = {{"0.1", 4}, {"0.2", 7}, {"0", 0}};
    for (const Case& k : cases) {
        RevealSeconds(k.time);
        NewMatch();
        GameEntity* player = MakeTank(MyInfoData::ID);
        GameEntity* a = MakeTank(100);
        a->ReplaceInGrass(kBushA);
        Pass();
        ASSERT_FALSE(a->render().isRender);
        Hit(player, a);
        int shown = 0;
        for (Pass(); a->render().isRender && shown < 100; Pass()) ++shown;
        EXPECT_EQ(shown, k.shownPasses) << k.time;
        Pass();
        EXPECT_FALSE(player->hasRenderTime()) << k.time;
    }
}

TEST_F(BushVisibilityTest, ARevealHoldsWhileThePlayerChangesBush) {
    RevealSeconds("0.2");
    GameEntity* player = MakeTank(MyInfoData::ID);
    GameEntity* a = MakeTank(100);
    a->ReplaceInGrass(kBushA);
    Pass();
    Hit(player, a);
    Pass();
    player->ReplaceInGrass(kBushB);  // every tank is judged again, the revealed one too
    Pass();
    EXPECT_TRUE(a->render().isRender);
    Pass(10);
    EXPECT_FALSE(a->render().isRender);
}

TEST_F(BushVisibilityTest, ReHitsRestartARunningRevealAndStartAFreshOneAfterItEnded) {
    RevealSeconds("0.1");  // 3 passes of countdown
    GameEntity* player = MakeTank(MyInfoData::ID);
    GameEntity* a = MakeTank(100);
    a->ReplaceInGrass(kBushA);
    Pass();
    Hit(player, a);
    Pass(2);
    Hit(player, a);  // restarts the countdown: shown 2 passes longer than one hit alone
    Pass(4);
    EXPECT_TRUE(a->render().isRender);
    Pass();
    ASSERT_FALSE(a->render().isRender);

    // Ended but not yet removed: a hit now is a new reveal, not a silent restart of the old one.
    NewMatch();
    player = MakeTank(MyInfoData::ID);
    a = MakeTank(100);
    a->ReplaceInGrass(kBushA);
    Pass();
    Hit(player, a);
    Pass(4);  // the fourth pass ends the reveal and hands a back
    ASSERT_TRUE(player->hasRenderTime());
    ASSERT_FALSE(player->renderTime().renderers->isRenderer);
    Hit(player, a);
    Pass();
    EXPECT_TRUE(a->render().isRender);
    ASSERT_TRUE(player->hasRenderTime());
    EXPECT_TRUE(player->renderTime().renderers->isRenderer);
}

TEST_F(BushVisibilityTest, ASecondAttackerTakesTheRevealAndTheFirstIsJudgedAgain) {
    RevealSeconds("1");
    GameEntity* player = MakeTank(MyInfoData::ID);
    GameEntity* a = MakeTank(100);
    GameEntity* b = MakeTank(101);
    a->ReplaceInGrass(kBushA);
    b->ReplaceInGrass(kBushB);
    Pass();
    Hit(player, a);
    Pass();
    ASSERT_TRUE(a->render().isRender);
    Hit(player, b);
    Pass();
    EXPECT_TRUE(b->render().isRender);
    EXPECT_EQ(player->renderTime().renderers->id, 101);
    Pass();  // a's bush rule runs again in the next pass
    EXPECT_FALSE(a->render().isRender);
    EXPECT_TRUE(b->render().isRender);
}

TEST_F(BushVisibilityTest, HitsFromTheOpenFromTrapsAndOnOthersRevealNothingToThePlayer) {
    RevealSeconds("1");
    GameEntity* player = MakeTank(MyInfoData::ID);
    GameEntity* a = MakeTank(100);
    GameEntity* b = MakeTank(101);
    GameEntity* c = MakeTank(102);
    a->ReplaceInGrass(kBushA);
    b->ReplaceInGrass(kBushB);
    Pass();
    player->ReplaceHurtByWho("Trap", -1);  // the spikes
    Pass();
    EXPECT_FALSE(player->hasRenderTime());
    Hit(player, c);  // c is in the open
    Pass();
    EXPECT_FALSE(player->hasRenderTime());
    Hit(b, a);  // a computer tank's record changes nothing the player sees
    Pass();
    EXPECT_TRUE(b->hasRenderTime());
    EXPECT_FALSE(a->render().isRender);
    EXPECT_FALSE(b->render().isRender);
}

}  // namespace
