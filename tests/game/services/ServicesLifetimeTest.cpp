// The advertising manager and the usage-step log are made once per run by the
// start-up and kept across loads: a walk from the menu into a match and back
// asks for the configuration once and posts the match's steps.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/battle/systems/BattleSystemTypes.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/MyInfoData.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameEvent.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/StartupReset.h"
#include "game/frame/TextViewTypes.h"
#include "game/services/AdMgr.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Ui.h"

namespace {

// Runs the real start-up scene against a scripted server. The constructor registers the component
// types, points the settings at the server and scripts its reply, all before a test loads scene 0,
// because that load makes the manager that sends the request. The tests then compare object
// pointers, object counts and the server's hits across further loads or added duplicates.
class ServicesLifetimeTest : public services_test::ServicesTest {
protected:
    ServicesLifetimeTest() {
        // The scenes name their components by type, so the types have to be registered before the
        // first load.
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
        RegisterBattleSystemTypes();  // the match scene holds the set-up
        core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        core::Layers::SetNames({});
        input::Input::Attach(*engine);
        startup_test::ResetStartup();
        // The base fixture has already chosen this folder; it is set once more so that it is the
        // one in force after the start-up reset.
        save::SetDataFolder(dataDir.path());
        FlowAnalytics::ResetLog();
        // Half of the ten seconds FramesUntil allows, so a request that gets no answer times out
        // while the test is still waiting.
        AdMgr::RequestTimeout = std::chrono::milliseconds(5'000);
        // The server gives this same reply on all paths, so the posted steps are answered with it
        // too.
        server.Reply(200, R"({"conf": {"reviveCount": 3, "lockLevel": 4}})");
        SetSetting("Config_Android.SERVER_URL", server.Url("/advertise/advlist?appid=7"));
        SetSetting("flowLog.eventServerUrl", server.Url("/"));
        GameEvent::onServerFinishEvt.AddListener(this, [this] { ++finished; });
    }
    // The listener goes first because it captures this fixture. Objects are destroyed before the
    // static state is reset, so that nothing they do on the way out is left for the next test.
    ~ServicesLifetimeTest() override {
        GameEvent::onServerFinishEvt.RemoveListener(this);
        engine->DestroyAllObjects();
        input::Input::Reset();
        FlowAnalytics::ResetLog();
        AdMgr::SetDefaults();
        MyInfoData::Reset();
        core::Resources::ClearCache();
        startup_test::ResetStartup();
    }

    // Compares the path without its query: a request for /advertise/advlist?appid=7 is found under
    // /advertise/advlist, with appid among its params. Moving the hits out is fine because Hits
    // returned a copy.
    [[nodiscard]] std::vector<services_test::ReplyServer::Hit> HitsTo(const std::string& path) {
        std::vector<services_test::ReplyServer::Hit> out;
        for (auto& hit : server.Hits())
            if (hit.path == path) out.push_back(std::move(hit));
        return out;
    }
    // The two frames let the load take place before the scene is checked. A failed ASSERT here
    // leaves only this helper, so the calling test carries on.
    void Load(int scene) {
        engine->LoadScene(scene);
        Frames(2);
        ASSERT_EQ(engine->activeScene()->buildIndex(), scene);
    }

    services_test::ReplyServer server;
    int finished = 0;
};

// The pointers are taken after the first load and compared after the later ones, which shows that
// the same objects live on and were not replaced by new ones of the same type.
TEST_F(ServicesLifetimeTest, MenuMatchAndMenuAgainAskOnceAndPostTheMatchsSteps) {
    Load(0);  // start-up runs here
    ASSERT_TRUE(FramesUntil([this] { return finished > 0; }));
    ASSERT_EQ(AdMgr::reviveCount, 3);
    AdMgr* manager = AdMgr::Instance.Get();
    FlowAnalytics* flow = FlowAnalytics::Instance.Get();
    ASSERT_NE(manager, nullptr);
    ASSERT_NE(flow, nullptr);

    Load(1);
    EXPECT_EQ(FlowAnalytics::Instance.Get(), flow);
    // A step of the match: the tutorial's first computer tank down.
    clock.Advance(6.0);
    // Raising the event records a step, and losing the focus is what sends the recorded steps. The
    // clock is moved first so that the step has a duration to report.
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnKillAi);
    engine->DeliverFocus(false);
    ASSERT_TRUE(FramesUntil([this] { return HitsTo("/event/user_behavior").size() == 1; }));
    // The body is form-encoded, so it is decoded before the search; the last argument turns each
    // plus sign back into a space.
    const std::string posted = httplib::detail::decode_url(HitsTo("/event/user_behavior")[0].body, true);
    // The 6 matches the six seconds the clock was moved before the step.
    EXPECT_NE(posted.find("parameters=a|0_d|6_"), std::string::npos) << posted;
    engine->DeliverFocus(true);

    Load(0);
    // Thirty frames give a second request or a second finish event time to show up before the
    // counts are checked.
    Frames(30);
    EXPECT_EQ(HitsTo("/advertise/advlist").size(), 1u);
    EXPECT_EQ(finished, 1);
    // The count and the pointer check different things: one would catch a duplicate living beside
    // the first object, the other a replacement.
    EXPECT_EQ(core::FindObjectsOfType<AdMgr>().size(), 1u);
    EXPECT_EQ(core::FindObjectsOfType<FlowAnalytics>().size(), 1u);
    EXPECT_EQ(AdMgr::Instance.Get(), manager);
    EXPECT_EQ(FlowAnalytics::Instance.Get(), flow);
    // The reply's values stand; nothing went back to the defaults.
    EXPECT_EQ(AdMgr::reviveCount, 3);
    EXPECT_EQ(AdMgr::lockLevel, 4);
}

// The newcomers must remove themselves without touching Instance, the loaded values or the hit
// count. The thirty frames cover a removal that is carried out later than the call.
TEST_F(ServicesLifetimeTest, ASecondManagerOrLogObjectLeavesTheRunsOwnAlone) {
    Load(0);
    ASSERT_TRUE(FramesUntil([this] { return finished > 0; }));
    AdMgr* manager = AdMgr::Instance.Get();
    FlowAnalytics* flow = FlowAnalytics::Instance.Get();
    // A later scene that places them again.
    core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
    core::GameObject::Create("FlowAnalytics")->AddComponent<FlowAnalytics>();
    Frames(30);
    EXPECT_EQ(AdMgr::Instance.Get(), manager);
    EXPECT_EQ(FlowAnalytics::Instance.Get(), flow);
    EXPECT_EQ(core::FindObjectsOfType<AdMgr>().size(), 1u);
    EXPECT_EQ(core::FindObjectsOfType<FlowAnalytics>().size(), 1u);
    EXPECT_EQ(HitsTo("/advertise/advlist").size(), 1u);
    EXPECT_EQ(AdMgr::reviveCount, 3);
    // One focus loss, one post.
    clock.Advance(6.0);
    engine->DeliverFocus(false);
    // Waits until nothing is in flight, not for a first hit, so a second post from a leftover
    // object would be counted as well.
    ASSERT_TRUE(FramesUntil([] { return net::Shared().InFlight() == 0; }));
    Frames(2);
    EXPECT_EQ(HitsTo("/event/user_behavior").size(), 1u);
}

}  // namespace
