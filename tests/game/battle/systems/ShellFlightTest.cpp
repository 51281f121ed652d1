// Shell flight, hits and explosions on the shell systems in list order with the cleanup:
// range and lock countdowns, curved side shots, the contact table, fall-off and critical
// hits, one hit per shell, the view's time limit, unknown assets and the explosion effects.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/CleanViewObjectSystem.h"
#include "game/battle/systems/CreatHitEntitySystem.h"
#include "game/battle/systems/CreatShellExplosionEntitySystem.h"
#include "game/battle/systems/CreateShellSystem.h"
#include "game/battle/systems/VelocitySystem.h"
#include "game/battle/views/CFXListCtrl.h"
#include "game/battle/views/ShellCtrl.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"
#include "platform/render/Camera.h"

namespace {

using battle_test::BattleTest;

// Takes shells from firing to their end by running eight systems one pass at a time. The first
// pass gives a shell its view; later passes move it and use up its range, until the end of the
// range or a contact makes a separate Hit entity and the shell is removed. Contacts are not
// simulated: a test adds the touched object to the shell by hand. The damage and effect name tests
// skip the passes and call the static functions directly, with critical rolls scripted through a
// shared draw hook.
constexpr int kTank = 1;

class ShellFlightTest : public BattleTest {
protected:
    // LayerCtrl is set up first because layers() dereferences its instance. The list order
    // matters: movement and range come before hits, hits before explosions, and views are cleaned
    // before entities, since a view is reached through the entity that holds it.
    ShellFlightTest() {
        LayerCtrl::init();
        Contexts& c = Contexts::sharedInstance();
        list.Emplace<VelocitySystem>(c);                   // 23
        list.Emplace<ShellDistitySystem>(c);               // 24
        list.Emplace<CreateShellSystem>(c);                // 36
        list.Emplace<CreatHitEntitySystem>(c);             // 37
        list.Emplace<CreatShellExplosionEntitySystem>(c);  // 66
        list.Emplace<CreatShellExplosionPrefabSystem>(c);  // 67
        list.Emplace<CleanViewObjectSystem>(c);            // 93
        list.Emplace<CleanGameEntitySystem>(c);            // 94
        // The game camera: straight down from 95 units over the origin.
        core::GameObject* cam = core::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        // Pitched by 90 degrees the camera looks straight down, so shells near the origin are on
        // screen and one moved to x 500 is not. The explosion tests depend on both.
        cam->transform()->SetPosition({0, 95, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        cam->AddComponent<render::Camera>();
        cfx = core::GameObject::Create("CFX")->AddComponent<CFXListCtrl>();
    }
    // The hook is static and the tests give it lambdas that refer to their own local draws, so it
    // must not survive the test.
    ~ShellFlightTest() override { CreatHitEntitySystem::SetDraw(nullptr); }

    void Pass() {
        list.Execute();
        list.Cleanup();
    }
    // A shell as firing makes it: at the origin heading +z.
    GameEntity* MakeShell(float range, float speed = 30, const char* asset = "PaoDanShell") {
        GameEntity* s = game().CreateEntity();
        s->AddPosition({0, 0, 0});
        s->AddRotation(core::Quaternion::Identity());
        s->AddID(kTank);
        s->AddName("me");
        s->AddTargetPos({0, 0, 0}, {0, 0, range});
        s->AddCurrentSpeed(speed);
        // The shoot range is what is left and shrinks with each move, while the maximum distance
        // keeps the full range. Their difference is the distance flown, which the damage fall-off
        // uses.
        s->AddShootRange(range);
        s->AddShellMaxDist(range);
        s->AddCrit(0);
        s->AddElastic(false);
        s->AddThrough(false);
        s->AddAttenuationCoefficient(1.2f);
        s->AddHurtValue(100);
        s->AddAttackRange(2);
        s->AddViewAsset(asset);
        s->AddShellType(ShellTypeEnum::PaoDan);
        s->AddShell_PaoDanLevel(PaoDanLevel::level1);
        s->isShell(true);
        s->isPooled(true);
        return s;
    }
    // A copy of the group, so it does not follow later passes; tests call it again for fresh
    // results.
    std::vector<GameEntity*> Hits() {
        std::vector<GameEntity*> out;
        for (GameEntity* e : game().GetGroup(GameMatcher::Hit()).GetEntities<GameEntity>()) out.push_back(e);
        return out;
    }
    // Passes until the shell is gone; how many it moved in (its view came in the first).
    int PassesUntilGone(ecs::EntityHandle<GameEntity> shell, int limit = 100) {
        Pass();  // the view
        int moves = 0;
        // The handle turns false once the entity is destroyed, which a plain pointer could not
        // show. The limit stops the loop for a shell that never ends, and the count returned is
        // then the limit itself.
        while (shell && moves < limit) {
            Pass();
            ++moves;
        }
        return moves;
    }
    core::GameObject* Thing(const char* name, int layer) {
        core::GameObject* go = core::GameObject::Create(name);
        go->SetLayer(layer);
        return go;
    }
    const LayerCtrl& layers() { return *LayerCtrl::instance; }

    // Declared before the list, so the pools are still there while the systems are destroyed.
    pool::PoolManager pools{*engine};
    CFXListCtrl* cfx = nullptr;
    ecs::Feature list{"shells"};
};

TEST_F(ShellFlightTest, RangeTenAtSpeedThirtyEndsAfterTenMovesOnTheGroundWithFullDamage) {
    ecs::EntityHandle<GameEntity> shell = MakeShell(10);
    // At speed 30 a move covers one unit, so a range of 10 takes ten moves. A hit at the end of
    // the range is placed at height 0.1 and carries the full 100 damage, without fall-off.
    EXPECT_EQ(PassesUntilGone(shell), 10);
    ASSERT_EQ(Hits().size(), 1u);
    GameEntity* hit = Hits()[0];
    EXPECT_NEAR(hit->position().position.z, 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(hit->position().position.y, 0.1f);
    EXPECT_FLOAT_EQ(hit->hurtValue().hurtValue, 100.0f);
    EXPECT_FALSE(hit->hasCrit());
    EXPECT_EQ(hit->iD().ID, kTank);
    EXPECT_EQ(pool::Pools("p").spawnedCount(), 0u);  // the view went back with its shell
}

TEST_F(ShellFlightTest, ALockedShellFliesOneStepPastItsLockDistance) {
    GameEntity* s = MakeShell(10);
    s->isTankLock(true);
    s->AddTankLockDist(5);
    s->AddTankLockArea(5);
    // The target is moved to the lock distance as well. The shell then ends on its sixth move at z
    // 6, although four units of its range of 10 are left.
    s->ReplaceTargetPos({0, 0, 0}, {0, 0, 5});
    EXPECT_EQ(PassesUntilGone(s), 6);
    ASSERT_EQ(Hits().size(), 1u);
    EXPECT_NEAR(Hits()[0]->position().position.z, 6.0f, 1e-4f);
}

TEST_F(ShellFlightTest, ChargedSideShotsBendInFromBothSidesAndGainThreeUnitsOnce) {
    struct Case {
        int nowValue;
        int side;  ///< sign of x after the first move; 0 straight
    };
    // Of three charged shots, number 1 flies straight, number 2 swings to negative x and number 3
    // to positive x.
    for (Case c : {Case{1, 0}, Case{2, -1}, Case{3, 1}}) {
        GameEntity* s = MakeShell(10);
        s->AddxuliFireShell(3, c.nowValue);
        Pass();  // the view
        Pass();
        Pass();
        const float x = s->position().position.x;
        if (c.side == 0) {
            EXPECT_NEAR(x, 0.0f, 1e-4f) << c.nowValue;
            // Only the side shots receive the extra range. The straight one has plain 10 - 2 = 8
            // left.
            EXPECT_FALSE(s->hasShellUpShootRange());
            EXPECT_NEAR(s->shootRange().shootRange, 8.0f, 1e-4f);
        } else {
            // Multiplying by the side folds left and right into one check: the shell must be more
            // than 0.3 out on its own side.
            EXPECT_GT(x * static_cast<float>(c.side), 0.3f) << c.nowValue;
            // The component records the 3 units granted. Added once, they leave 10 + 3 - 2 = 11
            // after two moves; added on each move they would leave 14.
            EXPECT_FLOAT_EQ(s->shellUpShootRange().value, 3.0f);
            EXPECT_NEAR(s->shootRange().shootRange, 11.0f, 1e-4f) << "+3 once, minus two steps";
            EXPECT_NEAR(s->position().position.y, 0.0f, 1e-5f);
        }
        // Ends the shell before the next case, so that one shell flies at a time.
        s->isDestroy(true);
        Pass();
    }
}

TEST_F(ShellFlightTest, AContactMakesAHitByLayerAndShellMode) {
    enum Mode { Plain, Through, Elastic };
    struct Case {
        const char* name;
        Mode mode;
        // A pointer to member, because the layer numbers are read from the LayerCtrl instance at
        // run time.
        int LayerCtrl::*layer;
        bool own;  ///< the object is the firing tank's
        bool hit;
    };
    // The table in short: the firing tank's own things are never hit, a plain shell is stopped by
    // other tanks, wood and walls, and neither a through nor an elastic shell makes a hit on a
    // wall.
    const Case cases[] = {
        {"plain/other tank", Plain, &LayerCtrl::TankLayer, false, true},
        {"plain/own tank", Plain, &LayerCtrl::TankLayer, true, false},
        {"plain/wood", Plain, &LayerCtrl::WoodLayer, false, true},
        {"plain/wall", Plain, &LayerCtrl::SceneLayer, false, true},
        {"plain/default", Plain, &LayerCtrl::DefaultLayer, false, false},
        {"through/other tank", Through, &LayerCtrl::TankLayer, false, true},
        {"through/own wood", Through, &LayerCtrl::WoodLayer, true, false},
        {"through/wall", Through, &LayerCtrl::SceneLayer, false, false},
        {"elastic/other tank", Elastic, &LayerCtrl::TankLayer, false, true},
        {"elastic/wood", Elastic, &LayerCtrl::WoodLayer, false, true},
        {"elastic/wall", Elastic, &LayerCtrl::SceneLayer, false, false},
    };
    for (const Case& c : cases) {
        // A range of 20 is far more than the few moves made here, so a hit can only come from the
        // contact.
        GameEntity* s = MakeShell(20);
        s->ReplaceThrough(c.mode == Through);
        s->ReplaceElastic(c.mode == Elastic);
        Pass();
        core::GameObject* other = Thing(c.name, layers().*c.layer);
        GameEntity* owner = game().CreateEntity();
        owner->AddID(c.own ? kTank : 2);
        // The link leads from the touched object to an entity with an id. That id, equal to the
        // shell's or not, is all that separates the firing tank's own things from another's.
        EntityLinkExtension::LinkEntity(other, owner);
        // Hits from earlier cases stay in the world, so only the increase is compared.
        const size_t before = Hits().size();
        s->AddCreatHit(other);
        ecs::EntityHandle<GameEntity> handle = s;
        Pass();
        EXPECT_EQ(Hits().size() - before, c.hit ? 1u : 0u) << c.name;
        EXPECT_EQ(static_cast<bool>(handle), !c.hit) << c.name << ": a hit ends the shell in that pass";
        // A shell that made a hit is already gone and its handle gives null; one that flew on has
        // to be ended here.
        if (GameEntity* left = handle.Get()) left->isDestroy(true);
        Pass();
        core::DestroyImmediate(other);
        owner->Destroy();
    }
}

TEST_F(ShellFlightTest, FallOffByDistanceFlownWithAScriptedCriticalHit) {
    struct Case {
        const char* name;
        float draw;
        float hurt;
        int crit;  ///< -1: none
    };
    // Half the range is flown, so the factor is 1.2 - 0.5 = 0.7 and 100 becomes 70. With a
    // critical chance of 20 a draw of 0.5 misses and 0.1 succeeds, giving 70 * 1.5 = 105.
    const Case cases[] = {
        {"no crit", 0.5f, 70.0f, -1},
        {"crit", 0.1f, 105.0f, 105},
    };
    for (const Case& c : cases) {
        GameEntity* s = MakeShell(10);
        s->ReplaceShootRange(5);  // five units flown
        s->ReplaceCrit(20);
        // Holds a single draw, so this kind of shell may roll only once per hit.
        std::deque<float> draws{c.draw};
        CreatHitEntitySystem::SetDraw([&draws] {
            float r = draws.front();
            draws.pop_front();
            return r;
        });
        GameEntity* hit = CreatHitEntitySystem::CreatHit(s);
        EXPECT_NEAR(hit->hurtValue().hurtValue, c.hurt, 1e-3f) << c.name;
        EXPECT_EQ(hit->hasCrit() ? static_cast<int>(hit->crit().crit) : -1, c.crit) << c.name;
        EXPECT_TRUE(hit->isHit());
        // CreatHit is called outside the list here, so the test removes both entities itself.
        hit->Destroy();
        s->Destroy();
    }
}

TEST_F(ShellFlightTest, MissilesRollTheirOwnCritAndFallOffStopsAtZero) {
    GameEntity* s = MakeShell(10);
    s->ReplaceShellType(ShellTypeEnum::DaoDan);
    s->AddDaoDanAttack(50);
    s->AddDaoDan_AttackRangeComponet(4);
    s->ReplaceCrit(20);
    s->ReplaceShootRange(5);
    // The first draw, 0.9, is for the direct hit and misses; the second, 0.0, is for the missile's
    // own damage and succeeds. That damage is 50 * 0.7 * 1.5 = 52.5, and its critical value is
    // compared as a whole number, 52. The order of the two rolls must not change.
    std::deque<float> draws{0.9f, 0.0f};
    CreatHitEntitySystem::SetDraw([&draws] {
        float r = draws.front();
        draws.pop_front();
        return r;
    });
    GameEntity* hit = CreatHitEntitySystem::CreatHit(s);
    EXPECT_NEAR(hit->hurtValue().hurtValue, 70.0f, 1e-3f);
    EXPECT_FALSE(hit->hasCrit());
    EXPECT_NEAR(hit->daoDanAttack().value, 52.5f, 1e-3f);
    EXPECT_EQ(static_cast<int>(hit->daoDanCrit().value), 52);
    EXPECT_FLOAT_EQ(hit->daoDan_AttackRangeComponet().value, 4.0f);

    // Far beyond the coefficient's share of the range: nothing, never a heal.
    s->ReplaceAttenuationCoefficient(0.5f);
    // Nine of ten units flown against a coefficient of 0.5 gives 0.5 - 0.9 = -0.4, which has to be
    // held at zero.
    s->ReplaceShootRange(1);
    // Replaces the scripted draws, which are used up by now, with a constant that never makes a
    // critical hit.
    CreatHitEntitySystem::SetDraw([] { return 0.99f; });
    EXPECT_FLOAT_EQ(CreatHitEntitySystem::CreatHit(s)->hurtValue().hurtValue, 0.0f);
}

TEST_F(ShellFlightTest, ARangeEndAndAContactInOnePassMakeOneHit) {
    // With a range of 1 the first move already uses it up, in the same pass that handles the
    // contact.
    GameEntity* s = MakeShell(1);
    Pass();  // the view
    core::GameObject* wall = Thing("wall", layers().SceneLayer);
    s->AddCreatHit(wall);
    Pass();
    ASSERT_EQ(Hits().size(), 1u);
    // The height tells the two causes apart. ShellDistitySystem comes before CreatHitEntitySystem
    // in the list, so the end of the range claims the shell first and the contact adds nothing.
    EXPECT_FLOAT_EQ(Hits()[0]->position().position.y, 0.1f);  // the range hit
}

TEST_F(ShellFlightTest, AtTheViewsTimeLimitTheShellEndsBeforeItsViewGoesBack) {
    // At speed 1 a range of 1000 cannot run out within the 200 passes allowed, so only the view's
    // time limit can end this shell.
    ecs::EntityHandle<GameEntity> shell = MakeShell(1000, 1);  // would fly for many seconds
    Pass();
    core::GameObject* view = shell.Get()->viewObject().viewObject.Get();
    int passes = 0;
    while (shell && passes < 200) {
        // The view's limit runs on engine time, which passes alone do not advance, so each pass is
        // paired with one frame.
        Frames(1);  // game time for the view and the pool
        ASSERT_TRUE(!shell || view->activeInHierarchy()) << "the view went back under a flying shell";
        Pass();
        ++passes;
    }
    EXPECT_FALSE(shell);
    // Two seconds at 30 passes a second; the tolerance of one allows for which side of a frame the
    // limit falls on.
    EXPECT_NEAR(passes, 60, 1);  // two seconds
    EXPECT_EQ(Hits().size(), 1u);
}

TEST_F(ShellFlightTest, AnUnknownAssetEndsTheShellAtOnceWithOneReport) {
    ecs::EntityHandle<GameEntity> shell = MakeShell(10, 30, "NoSuchShell");
    Pass();
    EXPECT_FALSE(shell);
    // The shell ends without having flown, so it must leave neither a hit nor an explosion.
    EXPECT_TRUE(Hits().empty());
    EXPECT_EQ(cfx->count(), 0u);
    int reports = 0;
    // Adds one for each error that names the missing asset, so a report repeated for the same
    // shell would fail the check.
    for (const std::string& e : errors()) reports += e.find("找不到对应的子弹:NoSuchShell") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(ShellFlightTest, OnlyPelletsThatPlayTheirEffectExplodeAndEachRequestKeepsItsPlace) {
    std::vector<GameEntity*> pellets;
    for (int i = 0; i < 3; ++i) {
        GameEntity* s = MakeShell(10, 30, "SanDanShell");
        s->ReplaceShellType(ShellTypeEnum::SanDan);
        s->ReplacePosition({static_cast<float>(i) * 5.0f, 0, 0});
        // The pellets stand at x 0, 5 and 10 and the middle one has its effect off, so the two
        // requests must be at 0 and 10. A position shared between requests would show up here.
        s->isIsPlayEffect(i != 1);
        pellets.push_back(s);
    }
    Pass();
    for (GameEntity* s : pellets) s->isDestroy(true);
    // Flushed before the pass and not after it, so that the requests the pass makes are still in
    // the list to be read.
    cfx->Flush();
    Pass();
    ASSERT_EQ(cfx->count(), 2u);
    EXPECT_EQ(cfx->at(0).name, "Prefab/P_Paodan/P_Sandan_beter_hight");
    EXPECT_NEAR(cfx->at(0).position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(cfx->at(1).position.x, 10.0f, 1e-4f);
    EXPECT_EQ(cfx->at(0).weight, 2);
    EXPECT_NE(cfx->at(0).VFXGO, nullptr);
}

TEST_F(ShellFlightTest, AnExplosionOffScreenMakesNoEffect) {
    GameEntity* s = MakeShell(10);
    s->ReplacePosition({500, 0, 0});
    // This pass gives the shell its view while it is already off screen, so a missing view cannot
    // be the reason that no effect appears.
    Pass();
    s->isDestroy(true);
    cfx->Flush();
    Pass();
    EXPECT_EQ(cfx->count(), 0u);
}

// Needs no world, since the name depends only on the three arguments. Kind and quality each supply
// a part of it, as in Daodan with medium, while the TD case shows the mode replacing the usual
// name for the same kind and quality.
TEST(ShellExplosionNames, FollowKindQualityAndMode) {
    using M = GlobalPersistanceData::GameMode;
    EXPECT_EQ(CreatShellExplosionEntitySystem::EffectName(ShellTypeEnum::DaoDan, VFXEnum::medium, M::Endless),
              "Prefab/P_Paodan/P_Daodan_beter_medium");
    EXPECT_EQ(CreatShellExplosionEntitySystem::EffectName(ShellTypeEnum::PaoDan, VFXEnum::low, M::Endless),
              "Prefab/P_Paodan/P_Paodan_beter_low");
    EXPECT_EQ(CreatShellExplosionEntitySystem::EffectName(ShellTypeEnum::PaoDan, VFXEnum::high, M::TD),
              "Prefab/P_Paodan/FX_pandanshouji");
    EXPECT_EQ(CreatShellExplosionEntitySystem::EffectName(ShellTypeEnum::SanDan, VFXEnum::none, M::Endless), "");
    EXPECT_EQ(CreatShellExplosionEntitySystem::EffectName(ShellTypeEnum::none, VFXEnum::high, M::Endless), "");
}

}  // namespace
