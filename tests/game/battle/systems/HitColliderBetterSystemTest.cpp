// The blast test on real physics queries: the common area against numeric integration, line of
// sight (walls shield, tanks do not, a centre on the target always reaches it), the shooter left
// out, one event per target however many colliders it has, the missile's two rings with wood
// reached only by the inner one, the tutorial's cannon damage and tower defence.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/HitColliderBetterSystem.h"
#include "game/battle/views/hv_HUDText.h"
#include "game/battle/views/hv_Text.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/GameEvent.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"

namespace {

using core::Vector3;

// The common area of two discs by midpoint integration of the overlap of their vertical chords.
double IntegratedArea(double x1, double z1, double r1, double x2, double z2, double r2) {
    const double lo = std::max(x1 - r1, x2 - r2);
    const double hi = std::min(x1 + r1, x2 + r2);
    if (hi <= lo) return 0;
    constexpr int kSteps = 200000;
    const double dx = (hi - lo) / kSteps;
    double area = 0;
    for (int i = 0; i < kSteps; ++i) {
        const double x = lo + (i + 0.5) * dx;
        const double h1 = r1 * r1 - (x - x1) * (x - x1);
        const double h2 = r2 * r2 - (x - x2) * (x - x2);
        if (h1 <= 0 || h2 <= 0) continue;
        const double top = std::min(z1 + std::sqrt(h1), z2 + std::sqrt(h2));
        const double bottom = std::max(z1 - std::sqrt(h1), z2 - std::sqrt(h2));
        if (top > bottom) area += (top - bottom) * dx;
    }
    return area;
}

TEST(CircleIntersectSquare, MatchesNumericIntegration) {
    struct Case {
        const char* name;
        float x1, z1, r1, x2, z2, r2;
    };
    const Case cases[] = {
        {"apart", 0, 0, 1, 5, 0, 1},
        {"touching outside", 0, 0, 1, 2, 0, 1},
        {"equal, half apart", 0, 0, 2, 2, 0, 2},
        {"equal, same centre", 3, -1, 1.5f, 3, -1, 1.5f},
        {"small inside big", 0, 0, 5, 1, 1, 1},
        {"touching inside", 0, 0, 5, 4, 0, 1},
        {"small across the rim", 0, 0, 5, 5, 0, 1},
        {"big second", 2, 3, 0.5f, 1.7f, 2.5f, 4},
        {"diagonal lens", -1, -1, 2.5f, 1.2f, 0.8f, 1.8f},
        {"sliver", 0, 0, 3, 0, 5.9f, 3},
        {"tank and missile ring", 10, 10, 1.4f, 11.5f, 10.5f, 2},
    };
    for (const Case& c : cases) {
        const double expected = IntegratedArea(c.x1, c.z1, c.r1, c.x2, c.z2, c.r2);
        const float got = HitColliderBetterSystem::CircleIntersectSquare(c.x1, c.z1, c.r1, c.x2, c.z2, c.r2);
        EXPECT_NEAR(got, expected, 1e-4 + 1e-4 * expected) << c.name;
        // The test is symmetric in its two discs.
        EXPECT_FLOAT_EQ(got, HitColliderBetterSystem::CircleIntersectSquare(c.x2, c.z2, c.r2, c.x1, c.z1, c.r1))
            << c.name;
    }
}

// Near a tangency the 32-bit cosines round past +-1 for these discs (found by search); unclamped
// their acos is NaN and the target escapes every threshold. Nearly inside, the area is nearly
// the smaller disc; nearly apart, nearly nothing.
TEST(CircleIntersectSquare, CosinesRoundedPastOneLoseNoTarget) {
    struct Case {
        float x1, z1, r1, x2, z2, r2;
    };
    const Case cases[] = {
        {4.61849594f, 12.4711571f, 5.99489546f, 4.56411743f, 12.0954494f, 6.37451792f},      // inside
        {6.6522789f, -5.560215f, 2.77050734f, 6.65560007f, -5.564785f, 2.77615666f},         // inside
        {-1.70085526f, 3.94353867f, 8.5098381f, -1.79067993f, 3.64448929f, 8.82208633f},     // inside
        {7.97452164f, -35.3967247f, 9.88730049f, -0.101681709f, -27.8261375f, 1.18242705f},  // apart
        {37.9998245f, 43.4872208f, 7.99662399f, 44.9234543f, 38.7079163f, 0.416366547f},     // apart
    };
    for (const Case& c : cases) {
        const float area = HitColliderBetterSystem::CircleIntersectSquare(c.x1, c.z1, c.r1, c.x2, c.z2, c.r2);
        const double smaller = std::numbers::pi * std::min(c.r1, c.r2) * std::min(c.r1, c.r2);
        ASSERT_TRUE(std::isfinite(area)) << c.r1 << "/" << c.r2;
        EXPECT_NEAR(area, IntegratedArea(c.x1, c.z1, c.r1, c.x2, c.z2, c.r2), 2e-3 * smaller) << c.r1 << "/" << c.r2;
    }
}

class HitColliderBetterTest : public battle_test::BattleTest {
protected:
    static constexpr int kShooter = 1;
    static constexpr float kTankRadius = 1.4f;

    HitColliderBetterTest() {
        world = std::make_unique<physics::World>();
        LayerCtrl::init();
        list.Emplace<HitColliderBetterSystem>(Contexts::sharedInstance());
        GameEvent::evtGameGuidance.AddListener(this, [this](GuidanceState state) {
            if (state == GuidanceState::OnKillAi) ++killSteps;
        });
    }
    ~HitColliderBetterTest() override {
        GameEvent::evtGameGuidance.RemoveListener(this);
        engine.reset();  // colliders leave the world before it goes
        world.reset();
    }
    const LayerCtrl& layers() { return *LayerCtrl::instance; }

    // An object of the scene linked to a new entity with that ID.
    GameEntity* Linked(core::GameObject* go, int id, Vector3 at) {
        made.emplace_back(go);
        GameEntity* e = game().CreateEntity();
        e->AddID(id);
        e->AddPosition(at);
        e->AddCurrentHealth(100);
        EntityLinkExtension::LinkEntity(go, e);
        return e;
    }
    // A tank view as the tank templates make it: a controller on "Tank" at the tank's spot.
    GameEntity* MakeTank(int id, Vector3 at, float scale = 1) {
        core::GameObject* view = core::GameObject::Create("tank " + std::to_string(id));
        view->SetLayer(layers().TankLayer);
        view->transform()->SetPosition(at);
        view->transform()->SetLocalScale({scale, scale, scale});
        auto* controller = view->AddComponent<physics::CharacterController>();
        controller->SetRadius(kTankRadius);
        controller->SetHeight(2);
        controller->SetCenter({0, 1, 0});
        GameEntity* tank = Linked(view, id, at);
        tank->isTank(true);
        return tank;
    }
    // A wooden dummy: a box on "Wood" with an entity and no character controller.
    GameEntity* MakeWood(int id, Vector3 at, float side = 2) {
        core::GameObject* go = core::GameObject::Create("wood");
        go->SetLayer(layers().WoodLayer);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<physics::BoxCollider>();
        box->SetSize({side, 2, side});
        box->SetCenter({0, 1, 0});
        return Linked(go, id, at);
    }
    GameEntity* MakeZombie(int id, Vector3 at) {
        GameEntity* z = MakeTank(id, at);
        z->isTank(false);
        z->isZombie(true);
        z->viewObject().viewObject->SetLayer(layers().ZombieLayer);
        return z;
    }
    // A wall on "Scene": a box from `from` to `to` in the ground plane, 3 high.
    void Wall(Vector3 from, Vector3 to) {
        core::GameObject* wall = core::GameObject::Create("wall");
        wall->SetLayer(layers().SceneLayer);
        wall->transform()->SetPosition((from + to) * 0.5f);
        made.emplace_back(wall);
        auto* box = wall->AddComponent<physics::BoxCollider>();
        box->SetSize({std::abs(to.x - from.x), 3, std::abs(to.z - from.z)});
        box->SetCenter({0, 1.5f, 0});
    }
    // A hit entity as the shell systems make it.
    GameEntity* Blast(ShellTypeEnum kind, Vector3 at, float range, float hurt = 100) {
        GameEntity* hit = game().CreateEntity();
        hit->AddID(kShooter);
        hit->AddName("me");
        hit->AddPosition(at);
        hit->AddAttackRange(range);
        hit->AddShellType(kind);
        hit->AddHurtValue(hurt);
        hit->isHit(true);
        return hit;
    }
    GameEntity* Missile(Vector3 at, float inner, float outer, float hurt = 100, float outerHurt = 50) {
        GameEntity* hit = Blast(ShellTypeEnum::DaoDan, at, inner, hurt);
        hit->AddDaoDanAttack(outerHurt);
        hit->AddDaoDan_AttackRangeComponet(outer);
        return hit;
    }
    // The damage events of the pass: every event's damage by target.
    std::multimap<const GameEntity*, float> Pass() {
        list.Execute();
        std::multimap<const GameEntity*, float> events;
        for (GameEntity* e : game().GetGroup(GameMatcher::HitCollider()).GetEntities<GameEntity>()) {
            events.emplace(e->hitCollider().otherentity.Get(), e->hitCollider().hurtValue);
            e->Destroy();
        }
        return events;
    }

    // Takes the scene objects and entities of one case away.
    void Clear() {
        for (const core::Ref<core::GameObject>& go : made)
            if (go) core::DestroyImmediate(go.Get());
        made.clear();
        game().DestroyAllEntities();
    }

    std::unique_ptr<physics::World> world;
    std::vector<core::Ref<core::GameObject>> made;
    ecs::Feature list{"blast"};
    int killSteps = 0;
};

TEST_F(HitColliderBetterTest, WallsShieldTanksDoNotAndACentreOnTheTargetIsNeverBlocked) {
    enum Between { Nothing, AWall, ATank };
    struct Case {
        const char* name;
        ShellTypeEnum kind;
        float blastX;  ///< the target, radius 1.4, sits at the origin
        Between between;
        bool damaged;
    };
    const Case cases[] = {
        {"cannon, open ground", ShellTypeEnum::PaoDan, 3, Nothing, true},
        {"cannon, behind a wall", ShellTypeEnum::PaoDan, 3, AWall, false},
        {"spread, behind a wall", ShellTypeEnum::SanDan, 3, AWall, false},
        {"missile, behind a wall", ShellTypeEnum::DaoDan, 3, AWall, false},
        {"cannon, a small tank before the wall", ShellTypeEnum::PaoDan, 3, ATank, true},
        {"centre on the target, wall in between", ShellTypeEnum::PaoDan, 1.2f, AWall, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEntity* target = MakeTank(2, {0, 0, 0});
        GameEntity* between = nullptr;
        // A thin wall across the ray 1 unit short of the blast; a small tank before the wall.
        if (c.between != Nothing) Wall({c.blastX - 1.1f, 0, -0.5f}, {c.blastX - 0.9f, 0, 0.5f});
        if (c.between == ATank) between = MakeTank(3, {c.blastX - 0.4f, 0, 0}, 0.1f);
        GameEntity* hit = c.kind == ShellTypeEnum::DaoDan ? Missile({c.blastX, 0.1f, 0}, 0.5f, 3.5f)
                                                          : Blast(c.kind, {c.blastX, 0.1f, 0}, 3.5f);
        const auto events = Pass();
        EXPECT_EQ(events.count(target), c.damaged ? 1u : 0u);
        if (between) EXPECT_EQ(events.count(between), 1u) << "the tank in between is hit too";
        EXPECT_TRUE(hit->isDestroy()) << "the hit entity is retired";
        Clear();
    }
}

TEST_F(HitColliderBetterTest, TheShooterAndAnythingWithItsIdAreLeftOut) {
    GameEntity* own = MakeTank(kShooter, {0, 0, 0});
    GameEntity* ownWood = MakeWood(kShooter, {1, 0, 0});
    GameEntity* other = MakeTank(2, {-1.5f, 0, 0});
    Blast(ShellTypeEnum::PaoDan, {0, 0.1f, 0}, 3);
    const auto events = Pass();
    EXPECT_EQ(events.count(own), 0u);
    EXPECT_EQ(events.count(ownWood), 0u);
    EXPECT_EQ(events.count(other), 1u);
}

TEST_F(HitColliderBetterTest, EveryTargetTakesOneEventPerBlastHoweverManyCollidersItHas) {
    for (ShellTypeEnum kind : {ShellTypeEnum::PaoDan, ShellTypeEnum::DaoDan}) {
        SCOPED_TRACE(static_cast<int>(kind));
        GameEntity* twoColliders = MakeTank(2, {0, 0, 0});
        auto* extra = twoColliders->viewObject().viewObject->AddComponent<physics::SphereCollider>();
        extra->SetRadius(1);
        GameEntity* plain = MakeTank(3, {2, 0, 0});
        if (kind == ShellTypeEnum::DaoDan)
            Missile({0.5f, 0.1f, 0}, 1.5f, 4);
        else
            Blast(kind, {0.5f, 0.1f, 0}, 4);
        const auto events = Pass();
        EXPECT_EQ(events.count(twoColliders), 1u);
        EXPECT_EQ(events.count(plain), 1u);
        EXPECT_EQ(events.size(), 2u);
        Clear();
    }
}

TEST_F(HitColliderBetterTest, AMissileGivesEachTargetOneEventByItsRing) {
    // Two tanks in the outer ring only, a third at the centre: full damage for the third, the
    // outer damage for the others, one event each.
    GameEntity* centre = MakeTank(2, {0, 0, 0});
    GameEntity* east = MakeTank(3, {4, 0, 0});
    GameEntity* west = MakeTank(4, {-4, 0, 0});
    Missile({0, 0.1f, 0}, 1.5f, 5, 100, 50);
    const auto events = Pass();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_FLOAT_EQ(events.find(centre)->second, 100.0f);
    EXPECT_FLOAT_EQ(events.find(east)->second, 50.0f);
    EXPECT_FLOAT_EQ(events.find(west)->second, 50.0f);
}

TEST_F(HitColliderBetterTest, WoodIsReachedOnlyByAMissilesInnerRingAndOnlyWhenTheOuterOneAcceptedSomebody) {
    struct Case {
        const char* name;
        ShellTypeEnum kind;
        float woodX;     ///< the blast is at the origin
        bool tank;       ///< a tank stands in the outer ring
        float expected;  ///< the wood's damage; 0 for none
    };
    const Case cases[] = {
        {"missile, wood at the centre, a tank around", ShellTypeEnum::DaoDan, 0, true, 100},
        {"missile, wood at the centre, nobody around", ShellTypeEnum::DaoDan, 0, false, 0},
        {"missile, wood in the outer ring", ShellTypeEnum::DaoDan, 3, true, 0},
        {"cannon, wood at the centre", ShellTypeEnum::PaoDan, 0, true, 0},
        {"spread, wood at the centre", ShellTypeEnum::SanDan, 0, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEntity* wood = MakeWood(10, {c.woodX, 0, 0});
        GameEntity* tank = c.tank ? MakeTank(2, {0, 0, 4}) : nullptr;
        if (c.kind == ShellTypeEnum::DaoDan)
            Missile({0, 0.1f, 0}, 1.5f, 5, 100, 50);
        else
            Blast(c.kind, {0, 0.1f, 0}, 5);
        const auto events = Pass();
        if (c.expected > 0) {
            ASSERT_EQ(events.count(wood), 1u);
            EXPECT_FLOAT_EQ(events.find(wood)->second, c.expected);
        } else {
            EXPECT_EQ(events.count(wood), 0u);
        }
        if (!tank) EXPECT_TRUE(events.empty()) << "an outer ring accepting nobody damages nobody";
        Clear();
    }
}

// Without a character controller the disc is the collider's own: a 2-wide box is a disc of
// radius 1, wholly inside the inner ring here, so it takes the full damage and not the outer.
TEST_F(HitColliderBetterTest, AWoodenDummyWithoutAControllerUsesItsCollidersRadius) {
    GameEntity* wood = MakeWood(10, {0.6f, 0, 0}, 2);
    MakeTank(2, {0, 0, 4});
    Missile({0, 0.1f, 0}, 2, 5, 100, 50);
    const auto events = Pass();
    ASSERT_EQ(events.count(wood), 1u);
    EXPECT_FLOAT_EQ(events.find(wood)->second, 100.0f);
}

TEST_F(HitColliderBetterTest, TheTutorialsCannonShellDeals10000OnceToEachTargetAndReportsEachKill) {
    GlobalPersistanceData::isGuidance = true;
    struct Case {
        const char* name;
        ShellTypeEnum kind;
        float expected;
        int killSteps;
    };
    const Case cases[] = {
        {"cannon", ShellTypeEnum::PaoDan, 10000, 2},
        {"spread", ShellTypeEnum::SanDan, 100, 0},
        {"missile", ShellTypeEnum::DaoDan, 100, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        killSteps = 0;
        GameEntity* a = MakeTank(2, {1, 0, 0});
        auto* extra = a->viewObject().viewObject->AddComponent<physics::SphereCollider>();
        extra->SetRadius(1);
        MakeTank(3, {-1, 0, 0});
        if (c.kind == ShellTypeEnum::DaoDan)
            Missile({0, 0.1f, 0}, 3, 5);
        else
            Blast(c.kind, {0, 0.1f, 0}, 3);
        const auto events = Pass();
        ASSERT_EQ(events.size(), 2u);
        for (const auto& [target, hurt] : events) EXPECT_FLOAT_EQ(hurt, c.expected);
        EXPECT_EQ(killSteps, c.killSteps);
        Clear();
    }
}

TEST_F(HitColliderBetterTest, TowerDefenceBlastsReachZombiesOnlyWithTheBoost) {
    GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::TD;
    GlobalPersistanceData::criticalCoef = 2;
    GameEntity* zombie = MakeZombie(500, {1, 0, 0});
    GameEntity* tank = MakeTank(2, {-1, 0, 0});
    Blast(ShellTypeEnum::PaoDan, {0, 0.1f, 0}, 3, 40);
    const auto events = Pass();
    GlobalPersistanceData::criticalCoef = 1;
    ASSERT_EQ(events.count(zombie), 1u);
    EXPECT_FLOAT_EQ(events.find(zombie)->second, 80.0f);
    EXPECT_EQ(events.count(tank), 0u);
}

// The critical numbers go to the scene's number layer over every target that takes the critical
// part, drifting up or down by the cosmetic stream; the match's own stream is not touched.
class CritNumberTest : public HitColliderBetterTest {
protected:
    CritNumberTest() {
        render::Screen::SetSize(1280, 720);
        core::GameObject* cam = core::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 95, 0});
        cam->transform()->SetEulerAngles({90, 0, 0});
        cam->AddComponent<render::Camera>();
        layer = core::GameObject::Create("HUDText")->AddComponent<hv_HUDText>();
        layer->numSprits = {"Num/-", "Num/-0", "Num/-1", "Num/-5"};
        for (int i = 0; i < 4; ++i) {
            core::GameObject* go = core::GameObject::Create("number");
            hv_Text* item = go->AddComponent<hv_Text>();
            for (int slot = 0; slot < 6; ++slot) {
                core::GameObject* child = core::GameObject::Create("slot");
                child->transform()->SetParent(go->transform(), false);
                item->m_Images.emplace_back(child->AddComponent<ui::Image>());
            }
            go->SetActive(false);
            hv_HUDText::images.emplace_back(item);
        }
    }
    ~CritNumberTest() override { hv_HUDText::images.clear(); }

    // The shown numbers: the target each floats over, with its drift.
    std::vector<const hv_Text*> Shown() {
        std::vector<const hv_Text*> out;
        for (const core::Ref<hv_Text>& ref : hv_HUDText::images)
            if (ref && ref->gameObject()->activeSelf()) out.push_back(ref.Get());
        return out;
    }

    hv_HUDText* layer = nullptr;
};

TEST_F(CritNumberTest, ACriticalBlastShowsItsNumberOverEveryTargetWithACosmeticDrift) {
    GameEntity* a = MakeTank(2, {1, 0, 0});
    GameEntity* b = MakeTank(3, {-1, 0, 0});
    Blast(ShellTypeEnum::PaoDan, {0, 0.1f, 0}, 3, 150)->AddCrit(150);
    core::SeedRandomStreams(11);
    core::Random cosmetic = core::CosmeticRandom();
    core::Random simulation = core::SimulationRandom();
    std::vector<hv_Guidance> drifts;
    for (int i = 0; i < 2; ++i) drifts.push_back(cosmetic.Range(0, 2) == 1 ? hv_Guidance::Up : hv_Guidance::Down);
    Pass();

    const std::vector<const hv_Text*> shown = Shown();
    ASSERT_EQ(shown.size(), 2u);
    std::set<const core::Transform*> over;
    for (size_t i = 0; i < shown.size(); ++i) {
        const hv_Text& n = *shown[i];
        over.insert(n.m_Transform.Get());
        EXPECT_EQ(n.movement, drifts[i]);
        EXPECT_FLOAT_EQ(n.m_Color.r, 1.0f);
        EXPECT_FLOAT_EQ(n.m_Color.g, 0.0f);
        EXPECT_EQ(n.m_Size, 8);
        EXPECT_FLOAT_EQ(n.m_Speed, 20.0f);
        EXPECT_FLOAT_EQ(n.Yquickness, -1.0f);
        EXPECT_FLOAT_EQ(n.YquicknessScaleFactor, 1.5f);
        EXPECT_EQ(n.m_Images[0]->sprite, "Num/-");
        EXPECT_EQ(n.m_Images[1]->sprite, "Num/-1");
        EXPECT_EQ(n.m_Images[2]->sprite, "Num/-5");
        EXPECT_EQ(n.m_Images[3]->sprite, "Num/-0");
    }
    EXPECT_EQ(over, (std::set<const core::Transform*>{a->viewObject().viewObject->transform(),
                                                      b->viewObject().viewObject->transform()}));
    EXPECT_EQ(core::SimulationRandom().NextUInt(), simulation.NextUInt()) << "no draw from the match's stream";
}

TEST_F(CritNumberTest, EachRingShowsItsOwnCriticalNumberAndNoneWithout) {
    struct Case {
        const char* name;
        bool crit, missileCrit;
        size_t shown;  ///< an inner-ring target and an outer-ring one
    };
    const Case cases[] = {
        {"no critical hit", false, false, 0},
        {"the shell's part only", true, false, 1},
        {"the missile's part only", false, true, 1},
        {"both", true, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MakeTank(2, {0, 0, 0});
        MakeTank(3, {4, 0, 0});
        GameEntity* hit = Missile({0, 0.1f, 0}, 1.5f, 5, 150, 50);
        if (c.crit) hit->AddCrit(150);
        if (c.missileCrit) hit->AddDaoDanCrit(50);
        Pass();
        EXPECT_EQ(Shown().size(), c.shown);
        for (const core::Ref<hv_Text>& ref : hv_HUDText::images) ref->gameObject()->SetActive(false);
        Clear();
    }
}

TEST(HitColliderBetterCritText, IsTheNumberAfterAMinusWithoutAPointForWholeNumbers) {
    EXPECT_EQ(HitColliderBetterSystem::CritText(150), "-150");
    EXPECT_EQ(HitColliderBetterSystem::CritText(7), "-7");
    EXPECT_EQ(HitColliderBetterSystem::CritText(12.5f), "-12.5");
}

}  // namespace
