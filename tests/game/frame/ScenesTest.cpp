// The shipped scenes: each loads cleanly with its objects in place; the menu's
// mode buttons lead through the loading page into their scenes; back in the
// offline scene returns to the menu.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "game/battle/systems/BattleSystemTypes.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/FontMgr.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/MusicCtrl.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/frame/TipPanel.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/Storage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

// Loads the shipped scenes by build index and checks that they start without logged errors and
// lead into each other. The constructor registers every type the scene files name, sends saves to
// the test's own folder and marks start-up as done. Tests load a scene, run a few frames so its
// objects can start, then look at named objects, singletons and PanelMgr. Two parameterized
// subclasses repeat one test per scene and per mode button. Much of the state is static, so the
// destructor resets it all for the next test.
class ScenesTest : public testing_support::EngineTest {
protected:
    ScenesTest() {
        core::RegisterCoreTypes();
        render::RegisterTypes();
        ui::RegisterTypes();
        audio::RegisterTypes();
        RegisterGameFrameTypes();
        RegisterServiceTypes();
        RegisterPopupTypes();
        RegisterTextViewTypes();
        RegisterAudioTypes();
        RegisterLayerCtrlType();
        RegisterLogicAccDayCtrlType();
        RegisterLoadingTypes();
        physics::RegisterTypes();  // the match scenes, their map templates and tank bodies
        nav::RegisterTypes();
        RegisterBattleSystemTypes();
        // Only the shipped folders are roots here, so nothing a test writes can stand in for a
        // missing shipped asset.
        core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        core::Layers::SetNames({});
        save::SetDataFolder(assets.path() / "data");
        input::Input::Attach(*engine);
        // Start-up itself is tested with Init; here the scenes' Init objects are the
        // later ones that run nothing, and the shipped tables are loaded directly.
        Init::isInit = true;
        // A constructor cannot use the ASSERT macros, which return a value-less result, so a
        // failed load is reported with its reason and the test goes on.
        EXPECT_TRUE(MyInfoData::Init()) << MyInfoData::loadError();
    }
    ~ScenesTest() override {
        // Objects go first, while the input, managers and tables that their destroy hooks may
        // reach still exist. The tween engine is a member and outlives this whole body.
        engine->DestroyAllObjects();
        input::Input::Reset();
        Init::ResetForTests();
        core::Logger::SetEnabled(true);
        MainMenuUICtrl::isThirdModle = false;
        MainMenuUICtrl::isChristmasModle = false;
        GlobalPersistanceData::CurrentGameMode = Mode::Endless;
        GlobalPersistanceData::mapResQueest.reset();
        GameAnalysticCtrl::ResetForTests();
        MyAchievementData::ResetForTests();
        PlayerInfoSystem::ResetForTests();
        GlobalPersistanceData::ResetForTests();
        MyInfoData::Reset();
        core::Resources::ClearCache();
        // Comes after the managers are reset, so that anything they might still write lands in the
        // test's folder.
        save::ResetDataFolder();
    }
    [[nodiscard]] int ActiveScene() const { return engine->activeScene()->buildIndex(); }
    // Tests the condition before each frame, so a condition already met costs no frame, and once
    // more at the end, so success on the very last frame counts. The default 400 frames are about
    // 13 s of game time.
    bool RunUntil(const std::function<bool()>& done, int limit = 400) {
        for (int i = 0; i < limit && !done(); ++i) Frames(1);
        return done();
    }

    tween::TweenEngine tweens{*engine};  ///< the spike traps of the arena maps move by tweens
};

// What a scene should hold. The two flags are independent: scene 5 has neither, being the offline
// scene.
struct SceneCase {
    int index;
    bool menu;   ///< the menu scene's own objects
    bool match;  ///< a match scene: the physics layers
};

class SceneFileTest : public ScenesTest, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneFileTest, LoadsCleanlyWithItsObjects) {
    const SceneCase& c = GetParam();
    // The loading page's map request comes before a match scene.
    if (c.match) {
        // The request is started by hand since no loading page runs here, and the frame gives it a
        // chance to finish before the scene asks for its map.
        LoadingScenesCtrl::PrepareMap(c.index);
        Frames(1);
    }
    engine->LoadScene(c.index);
    ASSERT_EQ(ActiveScene(), c.index);
    Frames(3);
    EXPECT_TRUE(errors().empty()) << testing::PrintToString(errors());
    // Every scene.
    // The arenas' HUD canvas renames their main camera when it starts.
    const char* camera = c.match && c.index <= 4 ? "Camera.main" : "Main Camera";
    for (const char* path : {camera, "Init", "FPSCtrl", "FontMgr", "Canvas/Panel", "Canvas/Tips", "EventSystem"})
        EXPECT_NE(core::GameObject::Find(path), nullptr) << path;
    EXPECT_NE(render::Camera::main(), nullptr);
    core::GameObject* rewardCamera = core::GameObject::FindWithTag("rewardcamera");
    ASSERT_NE(rewardCamera, nullptr);
    EXPECT_NE(rewardCamera->GetComponent<render::Camera>(), nullptr);
    // The reward camera must be one of its own; were it the main camera, both earlier checks would
    // still pass.
    EXPECT_NE(rewardCamera->GetComponent<render::Camera>(), render::Camera::main());
    // The argument includes inactive objects, because the toast may be hidden while it has nothing
    // to say.
    TipPanel* toast = core::FindObjectOfType<TipPanel>(true);
    ASSERT_NE(toast, nullptr);
    EXPECT_EQ(toast->transform()->parent()->gameObject()->name(), "Canvas");
    EXPECT_TRUE(FontMgr::Exists());
    EXPECT_NE(MusicCtrl::Instance.Get(), nullptr);
    // The menu scene's own.
    EXPECT_EQ(core::GameObject::Find("OpenGame") != nullptr, c.menu);
    EXPECT_EQ(core::GameObject::Find("Canvas/Panel/shadowBar") != nullptr, c.menu);
    EXPECT_EQ(LogicAccDayCtrl::instance.Get() != nullptr, c.menu);
    if (c.menu) {
        ASSERT_NE(AndroidBack::instance.Get(), nullptr);
        // Being in the persistent scene is what lets the back stack outlive the menu.
        EXPECT_EQ(AndroidBack::instance->gameObject()->scene(), engine->persistentScene());
        EXPECT_NE(PanelMgr::GetPage<MainMenuUICtrl>(), nullptr);
    }
    // The match scenes'.
    EXPECT_EQ(core::FindObjectOfType<LayerCtrl>() != nullptr, c.match) << c.index;
}

INSTANTIATE_TEST_SUITE_P(Shipped, SceneFileTest,
                         ::testing::Values(SceneCase{0, true, false}, SceneCase{1, false, true},
                                           SceneCase{2, false, true}, SceneCase{3, false, true},
                                           SceneCase{4, false, true}, SceneCase{5, false, false},
                                           SceneCase{6, false, true}));

// The zombies walk their lane along x: from the spawn point at -x to 2 short of the lane's box,
// round the ring of the tower on it, to 3 past the box and into the base at +x. Each stop must
// lie on the walkable mesh within the arrival distance, and each leg must be walkable.
TEST_F(ScenesTest, EveryTowerDefenceLaneRunsAlongXOnWalkableGround) {
    LoadingScenesCtrl::PrepareMap(6);
    Frames(1);
    engine->LoadScene(6);
    Frames(3);
    core::GameObject* spawns = core::GameObject::Find("ZombieContent");
    core::GameObject* boxes = core::GameObject::Find("TankContent");
    core::GameObject* base = core::GameObject::Find("TankBasePoint");
    core::GameObject* into = core::GameObject::Find("IntoTankBasePoint");
    // All four are dereferenced below, so a missing one has to end the test here.
    ASSERT_TRUE(spawns && boxes && base && into);
    ASSERT_EQ(spawns->transform()->childCount(), 4);
    ASSERT_EQ(boxes->transform()->childCount(), 4);
    const nav::NavMesh* mesh = nav::NavMeshSurface::Active();
    ASSERT_NE(mesh, nullptr);
    const float arrive = 0.3f;  // within the zombies' arrival distance
    const core::Vector3 home = into->transform()->position();
    // Child k of the spawn points and child k of the boxes form one lane, so the order of children
    // in the scene matters.
    for (int k = 0; k < 4; ++k) {
        SCOPED_TRACE(k + 1);
        const core::Vector3 spawn = spawns->transform()->GetChild(k)->position();
        core::Transform* box = boxes->transform()->GetChild(k);
        EXPECT_EQ(box->gameObject()->tag(), "tankSpawnPoint");
        const core::Vector3 b = box->position();
        EXPECT_NEAR(spawn.z, b.z, 0.5f) << "a lane keeps its z";
        EXPECT_LT(spawn.x, b.x - 2.0f) << "zombies come from -x";
        EXPECT_GT(base->transform()->position().x, b.x + 3.0f) << "the base lies at +x";
        // For a box at x = 10 the zombie stops at x = 8 before it and x = 13 past it. Both points
        // keep the z of the spawn, not of the box, as a zombie walks straight on.
        const core::Vector3 beforeBox(b.x - 2.0f, 0, spawn.z);
        const core::Vector3 pastBox(b.x + 3.0f, 0, spawn.z);
        std::vector<core::Vector3> stops = {spawn, beforeBox};
        // Eight places at 45 degree steps, 1.5 from the box centre: 0 degrees gives (b.x + 1.5,
        // b.z), 90 degrees gives (b.x, b.z + 1.5).
        for (int a = 0; a < 360; a += 45) {
            const float r = static_cast<float>(a) * 3.14159265f / 180.0f;
            stops.emplace_back(b.x + 1.5f * std::cos(r), 0, b.z + 1.5f * std::sin(r));  // the tower's ring
        }
        stops.push_back(pastBox);
        stops.push_back(home);
        for (size_t i = 0; i < stops.size(); ++i) {
            SCOPED_TRACE(testing::PrintToString(stops[i]));
            core::Vector3 on;
            ASSERT_TRUE(mesh->SamplePosition(stops[i], arrive, on));
            // Height is left out, because the stops are set at y = 0 while the mesh may lie a
            // little above or below.
            EXPECT_LT(core::Vector3(on.x - stops[i].x, 0, on.z - stops[i].z).Magnitude(), arrive);
            if (i == 0) continue;
            std::vector<core::Vector3> corners;
            // The list holds 12 stops: spawn, before the box, 8 on the ring, past the box, home.
            // So i = 2 to 9 are ring places, each tested from before the box and not from its
            // neighbour. Stop 10 is reached from the last ring place, at 315 degrees, and stop 11
            // from past the box.
            const bool ringPlace = i >= 2 && i + 2 < stops.size();  // each reached from before the box
            const core::Vector3 from = ringPlace ? beforeBox : stops[i - 1];
            // Complete matters: a partial path would also yield corners but end short of the stop.
            EXPECT_EQ(mesh->CalculatePath(from, stops[i], corners), nav::PathStatus::Complete);
        }
    }
}

TEST_F(ScenesTest, OnlyTheFirstMusicHostAndBackStackStayForTheRun) {
    engine->LoadScene(0);
    Frames(2);
    MusicCtrl* music = MusicCtrl::Instance.Get();
    AndroidBack* back = AndroidBack::instance.Get();
    ASSERT_NE(music, nullptr);
    ASSERT_NE(back, nullptr);
    engine->LoadScene(5);
    Frames(2);
    // The same pointers show that the first ones survived the change of scene; the counts below
    // show that no second one stayed beside them.
    EXPECT_EQ(MusicCtrl::Instance.Get(), music);
    EXPECT_EQ(AndroidBack::instance.Get(), back);
    EXPECT_EQ(core::FindObjectsOfType<MusicCtrl>().size(), 1u);
    EXPECT_EQ(core::FindObjectsOfType<AndroidBack>().size(), 1u);
}

TEST_F(ScenesTest, ThePlaceholderMenuShowsNoTemplateName) {
    engine->LoadScene(0);
    Frames(2);
    MainMenuUICtrl* menu = PanelMgr::GetPage<MainMenuUICtrl>();
    ASSERT_NE(menu, nullptr);
    // Includes inactive children, so a hidden label with the template's title is caught as well.
    for (ui::Text* text : menu->gameObject()->GetComponentsInChildren<ui::Text>(true))
        EXPECT_NE(text->text, "主界面") << text->gameObject()->name();
}

// One mode button, named as its object under "modes/", with the scene and state it should lead to.
// The third mode runs with Mode::Endless, so only thirdMode tells it from the real endless mode.
struct ModeCase {
    const char* button;
    int scene;
    Mode mode;
    bool thirdMode;
};

class MenuModeTest : public ScenesTest, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(MenuModeTest, AButtonLeadsThroughTheLoadingPageIntoItsScene) {
    const ModeCase& c = GetParam();
    // Preset to the opposite of the expected value, so the button has to write the flag in both
    // directions; one that only ever set it to true would fail for the other modes.
    MainMenuUICtrl::isThirdModle = !c.thirdMode;  // a stale flag from an earlier match
    // Every mode open: the wilderness unlocked by kills, the third mode's level reached.
    GlobalPersistanceData::Instance().MidModleUnLock(true);
    PlayerInfoSystem::playerLevel.SetValue(AdMgr::lockLevel);
    engine->LoadScene(0);
    Frames(2);
    MainMenuUICtrl* menu = PanelMgr::GetPage<MainMenuUICtrl>();
    ASSERT_NE(menu, nullptr);
    core::Transform* button = menu->transform()->Find(std::string("modes/") + c.button);
    ASSERT_NE(button, nullptr) << c.button;
    button->gameObject()->GetComponent<ui::Button>()->Press();
    // No frame runs between the press and these checks: mode, flags and loading page must all be
    // in place when the click handler returns.
    EXPECT_EQ(GlobalPersistanceData::CurrentGameMode, c.mode);
    EXPECT_EQ(MainMenuUICtrl::isThirdModle, c.thirdMode);
    EXPECT_EQ(MainMenuUICtrl::isChristmasModle, c.thirdMode);
    LoadingScenesCtrl* page = PanelMgr::GetPage<LoadingScenesCtrl>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isShow);
    EXPECT_EQ(page->scenesIndex, c.scene);
    // The page changes the scene by itself over several frames, so the test waits for the result
    // instead of a fixed count.
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == c.scene; }));
    EXPECT_EQ(GlobalPersistanceData::currentMapIndex, c.scene);
    // The request must outlive the loading page, since the match scene takes its map from it.
    ASSERT_NE(GlobalPersistanceData::mapResQueest, nullptr);
    EXPECT_TRUE(GlobalPersistanceData::mapResQueest->isDone());
    EXPECT_NE(GlobalPersistanceData::mapResQueest->asset(), nullptr);
    Frames(2);
    EXPECT_TRUE(errors().empty()) << testing::PrintToString(errors());
}

INSTANTIATE_TEST_SUITE_P(Shipped, MenuModeTest,
                         ::testing::Values(ModeCase{"Endless", 1, Mode::Endless, false},
                                           ModeCase{"MidLevel", 2, Mode::MidLevel, false},
                                           ModeCase{"HighLevel", 3, Mode::HighLevel, false},
                                           ModeCase{"ThirdMode", 4, Mode::Endless, true},
                                           ModeCase{"TD", 6, Mode::TD, false}));

TEST_F(ScenesTest, EscapeInTheOfflineSceneReturnsToTheMenu) {
    // The menu comes first because the back stack that handles the key is made there and carried
    // over.
    engine->LoadScene(0);
    Frames(2);
    engine->LoadScene(5);
    Frames(2);
    input::Input::QueueKey(input::KeyCode::Escape, true);
    // Press and release are queued together, so the press has to be noticed even though the key is
    // up again at once. The return may take up to 30 frames, about one second.
    input::Input::QueueKey(input::KeyCode::Escape, false);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == 0; }, 30));
    Frames(2);
    EXPECT_NE(PanelMgr::GetPage<MainMenuUICtrl>(), nullptr);
}

}  // namespace
