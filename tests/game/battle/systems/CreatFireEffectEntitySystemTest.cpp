// The muzzle flash: one request per shot at that tank's own muzzle, none for a muzzle off
// screen by a pixel; and the tower-defence muzzle effect's view from the pool.
#include <gtest/gtest.h>

#include "game/battle/systems/CreatFireEffectEntitySystem.h"
#include "game/battle/systems/CreatFireEffectSystem.h"
#include "game/battle/views/EffectFixture.h"
#include "game/battle/views/TankCtrl.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/rx/Timers.h"

namespace battle_test {
namespace {

using core::Vector3;

// Checks that firing tanks put flash requests into the collector, and that the tower-defence
// effect entity takes its view from the pool. A camera looking straight down lets a test choose a
// screen point, turn it into a ground point and place a muzzle there. MakeTank raises the fire
// flag, one execution of the list turns it into a request, and the test reads or flushes the
// collector.
class CreatFireEffectEntitySystemTest : public EffectTest {
protected:
    CreatFireEffectEntitySystemTest() {
        // Named as the system spells the effect for high quality, which is the quality set below.
        assets.Write("resources/TankFireEffect_hight.json", R"({"name": "flash", "tag": "Fx"})");
        assets.Write("resources/FX_gongji.json", R"({"name": "gongji", "tag": "Fx"})");
        // Drops what was loaded before, so the templates just written are the ones found.
        core::Resources::ClearCache();
        GlobalPersistanceData::Instance().VFXType.SetValue(VFXEnum::high);
        core::GameObject* cam = core::GameObject::Create("camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<render::Camera>();
        camera->orthographic = true;
        cam->transform()->SetPosition(Vector3(0, 10, 0));
        // Looks straight down from height 10, so screen positions map directly onto the ground.
        cam->transform()->SetRotation(core::Quaternion::Euler(90, 0, 0));
        collector = MakeCollector();
        list.Emplace<CreatFireEffectEntitySystem>(Contexts::sharedInstance());
    }
    GameEntity* MakeTank(int id, Vector3 muzzleAt) {
        GameEntity* tank = game().CreateEntity();
        tank->AddID(id);
        tank->isTank(true);
        // Rounds left in the bag, so the tank has something to fire.
        tank->AddCurrentBagCount(3);
        core::GameObject* view = core::GameObject::Create("tank");
        auto* ctrl = view->AddComponent<TankCtrl>();
        core::GameObject* muzzle = core::GameObject::Create("muzzle", view->transform());
        muzzle->transform()->SetPosition(muzzleAt);
        // The muzzle is a child of its own view, which gives each tank its own place for the
        // flash.
        ctrl->ShellTransform = core::Ref<core::Transform>(muzzle->transform());
        tank->AddViewObject(core::Ref<core::GameObject>(view));
        tank->AddShellType(ShellTypeEnum::PaoDan);
        // Raised last, when the id, view, muzzle and shell type are all in place.
        tank->isFire(true);
        return tank;
    }
    // The world point on the ground plane at a screen point.
    Vector3 Ground(float x, float y) {
        // The depth equals the camera's height, so the point already lies on the ground; setting y
        // to zero removes any rounding left.
        Vector3 p = camera->ScreenToWorldPoint(Vector3(x, y, 10));
        p.y = 0;
        return p;
    }

    render::Camera* camera = nullptr;
    CFXListCtrl* collector = nullptr;
    ecs::Feature list{"list"};
};

TEST_F(CreatFireEffectEntitySystemTest, EachShotAsksForAFlashAtItsOwnMuzzle) {
    const Vector3 a = Ground(100, 100), b = Ground(900, 500);
    MakeTank(1, a);
    MakeTank(2, b);
    list.Execute();
    ASSERT_EQ(collector->count(), 2u);
    EXPECT_EQ(collector->at(0).name, "TankFireEffect_hight");
    EXPECT_EQ(collector->at(0).weight, 1);
    EXPECT_TRUE(collector->at(0).VFXGO);
    const Vector3 p0 = collector->at(0).position, p1 = collector->at(1).position;
    // The order in which the tanks are handled is not fixed, so either pairing passes, but two
    // requests at the same muzzle do not.
    EXPECT_TRUE((p0 == a && p1 == b) || (p0 == b && p1 == a)) << "each request keeps its own muzzle";
}

TEST_F(CreatFireEffectEntitySystemTest, AMuzzleOnePixelOffScreenAsksForNoFlash) {
    const float w = static_cast<float>(render::Screen::width());
    const float h = static_cast<float>(render::Screen::height());
    struct Case {
        const char* what;
        float x, y;
        bool flash;
    };
    const Case cases[] = {
        {"just inside the left edge", 0.5f, 300, true},
        {"one pixel left", -1, 300, false},
        {"just inside the top edge", 300, h - 0.5f, true},
        {"one pixel above", 300, h + 1, false},
        {"one pixel right", w + 1, 300, false},
        {"one pixel below", 300, -1, false},
    };
    int id = 1;
    for (const Case& c : cases) {
        // A new id each round, while the earlier tanks remain. A count of 1 means that only the
        // new shot asked.
        MakeTank(id++, Ground(c.x, c.y));
        list.Execute();
        EXPECT_EQ(collector->count(), c.flash ? 1u : 0u) << c.what;
        collector->Flush();
    }
}

// Quality none gives an empty name, so there is no template to look up.
TEST_F(CreatFireEffectEntitySystemTest, NoneQualityHasNoNameAndNoTemplate) {
    EXPECT_EQ(CreatFireEffectEntitySystem::EffectName(VFXEnum::none), "");
    EXPECT_EQ(CreatFireEffectEntitySystem::EffectName(VFXEnum::medium), "TankFireEffect_medium");
    EXPECT_EQ(CreatFireEffectEntitySystem::EffectName(VFXEnum::low), "TankFireEffect_low");
}

TEST_F(CreatFireEffectEntitySystemTest, TheTowerDefenceEffectGetsAPooledViewAndEndsAfterTwoSeconds) {
    // Created before the effect, since the system ends it by a timer that runs with the engine's
    // frames.
    rx::TimerScheduler timers(*engine);
    // A list of its own, so the muzzle flash system does not run here.
    ecs::Feature td{"td"};
    td.Emplace<CreatFireEffectSystem>(Contexts::sharedInstance());
    GameEntity* effect = game().CreateEntity();
    effect->isFireEffect(true);
    effect->AddPosition(Vector3(1, 0, 2));
    effect->AddRotation(core::Quaternion::Identity());
    effect->AddViewAsset("FX_gongji");
    td.Execute();
    ASSERT_TRUE(effect->hasViewObject());
    core::GameObject* view = effect->viewObject().viewObject.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform()->position(), Vector3(1, 0, 2));
    EXPECT_TRUE(P().IsSpawned(view));
    Frames(55);
    // The end is bracketed rather than pinned to a frame: not yet after 55, done after 65.
    EXPECT_FALSE(effect->isDestroy());
    Frames(10);
    EXPECT_TRUE(effect->isDestroy());
    // Both flags are needed: destroy removes the entity, and pooled makes the cleanup return the
    // view to the pool.
    EXPECT_TRUE(effect->isPooled());
}

}  // namespace
}  // namespace battle_test
