// The loading page: the tank counter, the dots, the held scene load and its gate,
// the map request, the tower-defence layout, and a page that cannot load closing.
#include <gtest/gtest.h>

#include <functional>

#include "game/battle/systems/BattleSystemTypes.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/TankGameData.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/PopupTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/Storage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

// Opens the real loading page over small generated scenes and hand-made configuration tables, then
// steps frames and watches the counter, the bar, the map request and the scene change. The page
// counts the tanks first; only then does it start the scene load, which is held until the bar is
// nearly full. Errors found on the way close the page, and the last fixture checks what is left
// behind. Tables are edited in the fixture and published to the game by Use, and RunUntil steps
// frames until a condition holds. The helpers below fill only the columns the page needs.
TextConfig TextRow(std::string id, std::string en) {
    TextConfig row{};
    row.ID = std::move(id);
    row.English = std::move(en);
    return row;
}

MapConfigure Map(std::string num, std::string asset) {
    MapConfigure row{};
    row.MapNum = std::move(num);
    row.AssetName = std::move(asset);
    return row;
}

// Fills the text columns in the order of the schema and skips columns of other types without using
// up a cell. Too few cells throw, through at, so a new text column shows up here at once.
AIConfigure AiRow(const std::vector<std::string>& cells) {
    AIConfigure row{};
    std::size_t i = 0;
    for (const auto& column : ConfigSchema<AIConfigure>::Columns())
        if (auto member = std::get_if<std::string AIConfigure::*>(&column.member)) row.*(*member) = cells.at(i++);
    return row;
}

// Kept outside the fixture because the listener is a plain function, which can be removed again by
// its address; the fixture sets it to zero for each test.
int gFinished = 0;
void CountFinish() {
    ++gFinished;
}

class LoadingPageTest : public testing_support::EngineTest {
protected:
    LoadingPageTest() {
        core::RegisterCoreTypes();
        render::RegisterTypes();
        ui::RegisterTypes();
        RegisterGameFrameTypes();
        RegisterPopupTypes();
        RegisterLoadingTypes();
        physics::RegisterTypes();  // the shipped map templates it requests
        nav::RegisterTypes();
        RegisterBattleSystemTypes();
        // Three roots together: the scenes written by this fixture, and the shipped and generated
        // assets with the page and the maps.
        core::SetAssetRoots({assets.path(), TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        core::Layers::SetNames({});
        save::SetDataFolder(assets.path() / "data");
        GlobalPersistanceData::SetCurrentLanguage(Language::English);
        // A menu scene and the match scenes, each with the canvas and its two layers.
        for (int i : {0, 1, 2, 3, 4, 5, 6}) assets.Write(Str("scenes/", i, ".json"), SceneText(i));
        tables._TextConfig = {TextRow("297", "Loading"), TextRow("298", "Matching"), TextRow("308", "Entering")};
        for (int id : {299, 301, 302, 303, 304, 305, 306, 307})
            tables._TextConfig.push_back(TextRow(std::to_string(id), "tip " + std::to_string(id)));
        // The gaps are deliberate inputs for the abandon cases: scene 4 has a file but no row
        // here, while 9 has a row but no scene file.
        tables._MapConfigure = {Map("1", "Map_1"), Map("2", "Map_2"), Map("3", "Map_3"), Map("6", "Map_6"),
                                Map("9", "Map_1")};
        // One row covers mode 0 for levels 1 to 999 and points by its last field at the tank row
        // with the id 15.
        AIInitConfigure init{};
        init.gameMode = "0";
        init.playerLevel = "1-999";
        init.aiConfig = "15";
        tables._AIInitConfigure = {init};
        // Fifteen computer tanks: 15 in the first slot, the other 34 empty.
        std::vector<std::vector<std::string>> rows = {{"15", "15"}};
        // The two given cells are the id and the first slot; zeros fill the row up to 36 cells,
        // which leaves 34 empty slots.
        rows[0].resize(36, "0");
        tables._AIConfigure = {AiRow(rows[0])};
        Use();
        gFinished = 0;
        LoadingTxt::loadingFinishEvent.AddListener(&CountFinish);
        // Loaded last, when the types, the tables and the asset roots are all in place.
        engine->LoadScene(0);
    }
    // The listener, the tutorial flag, the map request and the caches are static and would leak
    // into the next test. Objects are destroyed before the profile and game data are reset, so
    // none of them outlives the data it was opened with.
    ~LoadingPageTest() override {
        LoadingTxt::loadingFinishEvent.RemoveListener(&CountFinish);
        engine->DestroyAllObjects();
        GlobalPersistanceData::isGuidance = false;
        GlobalPersistanceData::mapResQueest.reset();
        GlobalPersistanceData::ResetForTests();
        PlayerInfoSystem::ResetForTests();
        MyInfoData::Reset();
        core::Resources::ClearCache();
        save::ResetDataFolder();
    }

    template <typename... A>
    static std::string Str(A&&... a) {
        return core::Str(std::forward<A>(a)...);
    }
    // Writes the index into both the scene name and its marker, so that finding Marker1, for
    // example, proves which scene's objects are alive. The canvas carries the two layers, Panel
    // and Tips.
    static std::string SceneText(int index) {
        return Str(R"({"name": "S)", index, R"(", "objects": [
            {"name": "Marker)",
                   index, R"("},
            {"name": "Canvas", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
             "components": [{"type": "Canvas"}],
             "children": [{"name": "Panel", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                          {"name": "Tips", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}}]}]})");
    }
    // Publishes a copy: a later change to the tables has no effect on the game until this is
    // called again.
    void Use() { MyInfoData::SetGameData(std::make_shared<TankGameData>(tables)); }

    // The arguments go to the page as they are; the first is the scene to load, and an empty list
    // or a wrong type is let through on purpose for the abandon cases.
    LoadingScenesCtrl* Open(std::vector<std::any> args) {
        return PanelMgr::Instance().OpenPanel<LoadingScenesCtrl>("UIPrefab/加载页面", std::move(args));
    }
    [[nodiscard]] int ActiveScene() const { return engine->activeScene()->buildIndex(); }
    static std::string TextOf(const core::Ref<ui::Text>& t) { return t ? t->GetText() : "<none>"; }
    // Runs frames until `done` or `limit` frames; false when the limit came first.
    bool RunUntil(const std::function<bool()>& done, int limit = 400) {
        // The condition is asked before each frame and once more after the last, so a condition
        // already true costs no frame. Tests rely on this single call per frame to record values
        // as they pass. At 30 frames a second, the default limit is a little over 13 seconds.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frames(1);
        }
        return done();
    }

    TankGameData tables;
};

TEST_F(LoadingPageTest, TheCounterCountsComputerTanksAndThePlayerOneByOne) {
    LoadingScenesCtrl* page = Open({1});
    ASSERT_NE(page, nullptr) << testing::PrintToString(errors());
    core::Ref<LoadingTxt> counter = page->loadingTxt;
    ASSERT_TRUE(counter);
    EXPECT_EQ(TextOf(counter->txt), "Matching 0/16");
    std::vector<std::string> shown{TextOf(counter->txt)};
    ASSERT_TRUE(RunUntil([&] {
        // Only changes are kept, so a number that stays for several frames counts once and a
        // skipped number leaves the list too short. Numbers 0 to 16 make 17 entries: fifteen
        // computer tanks and the player.
        if (shown.back() != TextOf(counter->txt)) shown.push_back(TextOf(counter->txt));
        return gFinished > 0;
    }));
    ASSERT_EQ(shown.size(), 17u);
    for (int i = 0; i <= 16; ++i) EXPECT_EQ(shown[static_cast<std::size_t>(i)], Str("Matching ", i, "/16"));
    EXPECT_EQ(gFinished, 1);
    EXPECT_FALSE(counter->isShow);
    EXPECT_TRUE(page->isLoading);
    EXPECT_EQ(TextOf(page->laodingTxt), "Entering");
}

TEST_F(LoadingPageTest, TheDotsStepEveryFiftyFramesAndRestartAtOneHundredFifty) {
    LoadingScenesCtrl* page = Open({1});
    ASSERT_NE(page, nullptr) << testing::PrintToString(errors());
    page->loadingTxt->isShow = false;  // the counter never completes here: only the dots run
    struct Step {
        int frames;  ///< frames run since the page opened
        float timmer;
        const char* line;
    };
    // One dot shows up to frame 49, two from 50, three from 100. At 150 the timer returns to 0
    // while the line keeps its three dots; the single dot comes back with frame 151.
    const Step steps[] = {{1, 1, "Loading."},     {49, 49, "Loading."},     {50, 50, "Loading.."},
                          {99, 99, "Loading.."},  {100, 100, "Loading..."}, {149, 149, "Loading..."},
                          {150, 0, "Loading..."}, {151, 1, "Loading."},     {200, 50, "Loading.."}};
    int ran = 0;
    for (const Step& s : steps) {
        // The table gives totals since opening, so only the difference is run: from 49 to 50 that
        // is one frame.
        Frames(s.frames - ran);
        ran = s.frames;
        EXPECT_FLOAT_EQ(page->timmer, s.timmer) << "after " << s.frames << " frames";
        EXPECT_EQ(TextOf(page->laodingTxt), s.line) << "after " << s.frames << " frames";
    }
}

TEST_F(LoadingPageTest, TheSceneActivatesOnlyWhenCountedLoadedHeldAndTheBarNearlyFull) {
    LoadingScenesCtrl* page = Open({1});
    ASSERT_NE(page, nullptr) << testing::PrintToString(errors());
    core::Ref<ui::Image> fill = page->sliderImg;
    ASSERT_TRUE(fill);
    // Until the counter completes nothing loads, however full the bar.
    ASSERT_TRUE(RunUntil([&] {
        EXPECT_EQ(page->operate, nullptr);
        return gFinished > 0;
    }));
    fill->fillAmount = 0;  // the bar starts over, so the load is held long enough to see
    std::shared_ptr<core::AsyncOperation> op;
    // The operation is kept in a shared pointer of the test's own, so it can still be asked about
    // after the page has gone with its scene.
    ASSERT_TRUE(RunUntil([&] { return (op = page->operate) != nullptr; }, 5));
    bool heldSeen = false;
    float lastFill = 0;
    ASSERT_TRUE(RunUntil([&] {
        // Asked first: once the new scene is active the page and its bar may be gone, and the last
        // fill must stay the one from the frame before the change.
        if (ActiveScene() == 1) return true;
        lastFill = fill->fillAmount;
        if (op->progress() > 0.89f && !op->isDone()) heldSeen = true;  // loaded, held at 0.9
        // As long as the old scene is active, the operation must not have been given leave to
        // activate.
        EXPECT_FALSE(op->allowSceneActivation()) << "fill " << lastFill;
        return false;
    }));
    EXPECT_TRUE(heldSeen);
    // From 0 the bar moves a thirtieth of the way left each frame: 0.9488 after 88
    // frames, 0.9505 after 89. The scene came in the frame it passed 0.95.
    EXPECT_GT(lastFill, 0.94f);
    EXPECT_LT(lastFill, 0.95f);
    EXPECT_NE(core::GameObject::Find("Marker1"), nullptr);
    // The old marker has to be gone as well, which shows that the scene was replaced and not added
    // to.
    EXPECT_EQ(core::GameObject::Find("Marker0"), nullptr);
}

// One request for a map: whether the tutorial is on, the scene asked for, and the asset expected.
// In the tutorial the asset is Map_1 whatever the scene, while the scene that opens is still the
// one asked for.
struct MapCase {
    bool guidance;
    int scene;
    const char* asset;
    int tankScenes;  ///< left as it was (0) during the tutorial
};

class LoadingMapTest : public LoadingPageTest, public ::testing::WithParamInterface<MapCase> {};

TEST_P(LoadingMapTest, RequestsTheMapOfTheSceneOrOfTheTutorial) {
    // Set before the page opens, because it decides which map is requested; the base fixture
    // clears it afterwards.
    GlobalPersistanceData::isGuidance = GetParam().guidance;
    ASSERT_NE(Open({GetParam().scene}), nullptr);
    // The request is static and empty until the page makes it, so it is tested for null before it
    // is asked whether it is done.
    ASSERT_TRUE(
        RunUntil([] { return GlobalPersistanceData::mapResQueest && GlobalPersistanceData::mapResQueest->isDone(); }));
    auto map = GlobalPersistanceData::mapResQueest->asset();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->path(), GetParam().asset);
    // The map index follows the scene even in the tutorial: for scene 6 the asset is Map_1 and the
    // index is 6, while tankScenes stays 0.
    EXPECT_EQ(GlobalPersistanceData::currentMapIndex, GetParam().scene);
    EXPECT_EQ(GlobalPersistanceData::Instance().tankScenes, GetParam().tankScenes);
    ASSERT_TRUE(RunUntil([&] { return ActiveScene() == GetParam().scene; }));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadingMapTest,
                         ::testing::Values(MapCase{true, 3, "Map_1", 0}, MapCase{true, 6, "Map_1", 0},
                                           MapCase{false, 3, "Map_3", 3}, MapCase{false, 2, "Map_2", 2}));

TEST_F(LoadingPageTest, OpeningClearsTheBackStack) {
    core::GameObject* backObj = core::GameObject::Create("AndroidBack");
    auto* back = backObj->AddComponent<AndroidBack>();
    core::GameObject* popup = core::GameObject::Create("popup");
    back->PushBackStack(popup->AddComponent<ui::CanvasGroup>(), nullptr);
    // The same group goes in twice, once without a callback and once with one, so the stack holds
    // both kinds of entry when the page opens.
    back->PushBackStack(popup->GetComponent<ui::CanvasGroup>(), [] {});
    ASSERT_EQ(AndroidBack::instance.Get(), back);
    ASSERT_NE(Open({2}), nullptr);
    EXPECT_TRUE(back->uiStack.empty());
}

TEST_F(LoadingPageTest, TheTowerDefenceLayoutTurnsAndUsesItsOwnBar) {
    for (int scene : {1, 6}) {
        // Each round starts from a fresh menu scene, so the second layout is not checked against
        // objects of the first.
        engine->LoadScene(0);
        LoadingScenesCtrl* page = Open({scene});
        ASSERT_NE(page, nullptr) << scene;
        const bool td = scene == 6;
        core::Transform* root = page->transform();
        for (const char* part : {"idleTDUpBg", "progressBg", "idleTDBottomBg", "idleTDCenterBg"})
            EXPECT_EQ(root->Find(part)->gameObject()->activeSelf(), td) << part << " in scene " << scene;
        ui::Image* tdBar = root->Find("progressBg/progressContent")->gameObject()->GetComponent<ui::Image>();
        EXPECT_EQ(page->sliderImg.Get() == tdBar, td) << scene;
        // The name is that of an instantiated copy: the spinner is made for the ordinary layout
        // only and is absent, not just hidden, in the other.
        core::Transform* spinner = root->Find("circle(Clone)");
        EXPECT_EQ(spinner != nullptr, !td) << scene;
        // With the counter stopped no scene load begins, so the page stays alive for the frames
        // below.
        page->loadingTxt->isShow = false;
        Frames(15);  // half a second
        if (td) {
            EXPECT_NEAR(page->idleTDCenterBg->localEulerAngles().z, 300.0f, 0.5f);
            EXPECT_NEAR(page->centerImg1->localEulerAngles().z, 120.0f, 0.5f);
            // A bar that starts empty and covers a thirtieth of the remaining way each frame
            // stands near 0.40 after 15 frames, clear of this bound.
            EXPECT_GT(tdBar->fillAmount, 0.3f);
        } else {
            ASSERT_NE(spinner, nullptr);
            EXPECT_EQ(spinner->localScale(), core::Vector3(0.6f, 0.6f, 0.6f));
            EXPECT_EQ(spinner->localPosition(), core::Vector3(0, -26, 0));
        }
    }
}

// One way for the page to fail: the arguments it is opened with, an optional change to the tables,
// and a piece of the error it must report. A null change leaves the tables whole.
struct AbandonCase {
    const char* what;
    std::vector<std::any> args;
    std::function<void(TankGameData&)> damage;
    const char* fragment;
};

class LoadingAbandonTest : public LoadingPageTest {
protected:
    // The page is gone, said why, and the player is where `scene` says.
    void ExpectClosed(const AbandonCase& c, int scene) {
        EXPECT_TRUE(ErrorContains("loading page: ")) << c.what;
        EXPECT_TRUE(ErrorContains(c.fragment)) << c.what << ": " << testing::PrintToString(errors());
        // The page has to leave both the panel table and the scene: an entry left in the table
        // would stand in the way of the next open.
        EXPECT_EQ(PanelMgr::GetPage<LoadingScenesCtrl>(), nullptr) << c.what;
        EXPECT_EQ(core::FindObjectOfType<LoadingScenesCtrl>(), nullptr) << c.what;
        EXPECT_EQ(ActiveScene(), scene) << c.what;
        // The map request may have started before the fault was found, so it must be dropped as
        // well.
        EXPECT_EQ(GlobalPersistanceData::mapResQueest, nullptr) << c.what;
    }
    // The first two fail on the argument, the next two on the tables, the last on the scene file.
    // Scene 9 gets past the map lookup, since its row names Map_1, and fails only when the scene
    // itself is loaded.
    const std::vector<AbandonCase> cases{
        {"no scene number", {}, nullptr, "opened without a scene number"},
        {"not a number", {std::string("six")}, nullptr, "opened without a scene number"},
        {"no map row", {4}, nullptr, "no map row \"4\" for scene 4"},
        {"no tank rows", {2}, [](TankGameData& t) { t._AIInitConfigure.clear(); }, "tank count of scene 2"},
        {"no scene file", {9}, nullptr, "scene 9 cannot be loaded"},
    };
};

TEST_F(LoadingAbandonTest, InTheMenuThePageClosesAndThePlayerStays) {
    // Each case works on a copy of these tables, so the rows cleared for one case are back for the
    // next.
    const TankGameData intact = tables;
    for (const AbandonCase& c : cases) {
        tables = intact;
        if (c.damage) c.damage(tables);
        Use();
        // The menu is loaded again for each case, and its marker is looked for afterwards to show
        // that the player was not moved.
        engine->LoadScene(0);
        Open(c.args);
        ASSERT_TRUE(RunUntil([&] { return ErrorContains(c.fragment); })) << c.what;
        // The error may be reported before the page is fully removed; two more frames let the
        // removal finish.
        Frames(2);
        ExpectClosed(c, 0);
        EXPECT_NE(core::GameObject::Find("Marker0"), nullptr) << c.what;
        // The next open works as usual.
        tables = intact;
        Use();
        // A closed page must not block a new one: with whole tables and a valid scene, the next
        // open gives a page that is showing.
        ASSERT_NE(Open({1}), nullptr) << c.what;
        EXPECT_TRUE(PanelMgr::GetPage<LoadingScenesCtrl>()->isShow) << c.what;
    }
}

TEST_F(LoadingAbandonTest, AfterATowerDefenceTeardownThePlayerGoesToTheMenu) {
    const TankGameData intact = tables;
    for (const AbandonCase& c : cases) {
        tables = intact;
        if (c.damage) c.damage(tables);
        Use();
        engine->LoadScene(6);
        Open(c.args);
        // Waits for the error and for scene 0 together, because the move to the menu is a scene
        // load of its own and may come some frames after the report.
        ASSERT_TRUE(RunUntil([&] { return ErrorContains(c.fragment) && ActiveScene() == 0; })) << c.what;
        ExpectClosed(c, 0);
    }
}

struct ArgumentCase {
    std::any arg;
    std::optional<int> scene;
};

TEST(LoadingSceneArgument, ReadsANumberOrItsText) {
    // Integers and text are accepted, and spaces around the digits are ignored. Text that does not
    // begin with a number gives nothing, and so does a double, even when its value is whole.
    const ArgumentCase cases[] = {{2, 2},
                                  {std::string("6"), 6},
                                  {static_cast<const char*>("3"), 3},
                                  {std::string(" 4 "), 4},
                                  {std::string("x1"), std::nullopt},
                                  {2.0, std::nullopt}};
    for (const ArgumentCase& c : cases)
        EXPECT_EQ(LoadingScenesCtrl::SceneArgument({c.arg}), c.scene) << c.arg.type().name();
    // An empty list gives the same empty result as a bad argument, so the page reports both alike.
    EXPECT_EQ(LoadingScenesCtrl::SceneArgument({}), std::nullopt);
}

}  // namespace
