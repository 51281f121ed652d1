// The named events raised by today's callers: the mode label of every mode, the
// result screen's way home and the tutorial steps of the HUD.
#include <gtest/gtest.h>

#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/frame/GameEvent.h"
#include "game/services/PlatformFactory.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/native/DesktopWrapper.h"
#include "platform/save/Storage.h"
#include "support/EngineFixture.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

// Drives the real controllers and the mode label, then reads what reached the desktop wrapper as
// an event name with its properties in JSON text. The fixture puts the wrapper in place, sets up
// the platform and fixes the player level at 7, which is the "lev" value in the reports checked
// here. Mode, level, kill count, platform and wrapper are shared static state, so the destructor
// puts them back for the next test.
class NamedEventsTest : public testing_support::EngineTest {
protected:
    NamedEventsTest() : wrapper(native::AdvertSettings{}, *engine) {
        native::SetCurrentWrapper(&wrapper);
        core::Logger::SetSink([](core::LogLevel, std::string_view) {});
        // Keeps the saves of these tests inside the temporary asset folder.
        save::SetDataFolder(assets.path() / "data");
        engine->CreateScene("match", 1);
        PlatformFactory::SetInstance(nullptr);
        // Before set-up the platform passes no calls on, so without this the wrapper would record
        // no events.
        PlatformFactory::Instance().initSDK();
        PlayerInfoSystem::playerLevel.SetValue(7);
    }
    ~NamedEventsTest() override {
        // Objects go first, while the platform and the wrapper that their teardown could still use
        // are in place.
        engine->DestroyAllObjects();
        GlobalPersistanceData::CurrentGameMode = Mode::Endless;
        PlayerInfoSystem::playerLevel.SetValue(1);
        GameOverUIController::killCount = 0;
        PlatformFactory::SetInstance(nullptr);
        native::SetCurrentWrapper(nullptr);
        core::Logger::ResetSink();
        save::ResetDataFolder();
    }
    native::DesktopWrapper wrapper;
};

TEST_F(NamedEventsTest, TheModeLabelNamesEveryMode) {
    struct Case {
        Mode mode;
        const char* label;
    };
    // None has no label of its own and shares the one of Endless.
    for (const Case c : {Case{Mode::Endless, "大乱斗"}, Case{Mode::HighLevel, "限时战场"},
                         Case{Mode::MidLevel, "荒野乱斗"}, Case{Mode::TD, "塔防"}, Case{Mode::None, "大乱斗"}}) {
        GlobalPersistanceData::CurrentGameMode = c.mode;
        EXPECT_EQ(TeaAnalystic::ModeLabel(), c.label) << static_cast<int>(c.mode);
    }
}

TEST_F(NamedEventsTest, LeavingTheResultScreenForTheMenuReportsTheMatch) {
    GlobalPersistanceData::CurrentGameMode = Mode::MidLevel;
    // One second passes before the screen exists. Counted from here the match would last 125
    // frames, about 4.17 s, and report "4"; the expected "3" shows that time runs from the making
    // of the screen.
    Frames(30);
    auto* screen = core::GameObject::Create("GameOverUI")->AddComponent<GameOverUIController>();
    screen->level = 12;
    GameOverUIController::killCount = 4;
    screen->RePlayGame();
    // Two replays lead to a reported "count" of 3, one more than the number of replays.
    screen->RePlayGame();
    Frames(95);  // 3.17 s after the screen was made
    screen->OnBackToMainUi();
    // Exactly one event also shows that the replays send none of their own.
    ASSERT_EQ(wrapper.Events().size(), 1u);
    EXPECT_EQ(wrapper.Events()[0].name, "gt_end_play");
    // The text is compared whole, so the order of the properties matters too. "lev" is the player
    // level 7, while "score" is the screen's own level 12, and 3.17 s is cut to whole seconds.
    EXPECT_EQ(wrapper.Events()[0].properties,
              R"({"lev":"7","ectype_type":"荒野乱斗","ectype_id":"0","score":"12","duration":"3",)"
              R"("kill_num":"4","passed":"no","count":"3"})");
}

// Every result asks for an interstitial and says so, the installation's first
// included, where the request itself shows nothing.
TEST_F(NamedEventsTest, EveryResultReportsItsInterstitialRequest) {
    // The template written below names this component by its type, which must be registered before
    // the template can be turned into an object.
    RegisterGameOverUIControllerType();
    assets.Write("resources/GameOverUI.json",
                 R"({"name": "GameOverUI", "components": [{"type": "GameOverUIController"}]})");
    GlobalPersistanceData::CurrentGameMode = Mode::TD;
    // The first pass is the installation's first result and the second an ordinary one; both must
    // report.
    for (int match = 0; match < 2; ++match) {
        GameOverUIController::ShowGameOverUI(2, 3, 0, 10, "Bob", 4);
        GameOverUIController::instance->CloseBox();  // the results follow the chest
        GameOverUIController::HideGameOverUI();
    }
    // Picks out the interstitial reports, so other events sent by the result screen do not disturb
    // the count.
    std::vector<std::string> shown;
    for (const native::NamedEvent& e : wrapper.Events())
        if (e.name == "gt_ad_show") shown.push_back(e.properties);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0], R"({"lev":"7","ad_type":"插屏","ad_position":"结算界面","ad_reason":"塔防"})");
    EXPECT_EQ(shown[1], shown[0]);
}

TEST_F(NamedEventsTest, EveryTutorialStepIsReportedOnceByTheHud) {
    core::GameObject::Create("GameCanvas")->AddComponent<GameCanvasGroupCtrl>();
    GameEvent::evtGameGuidance.Raise(GuidanceState::StartMove);
    GameEvent::evtGameGuidance.Raise(GuidanceState::StartMove);
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnGuidFinish);
    // Three raises give three events, the repeated StartMove included: a step is reported once per
    // raise, with no check for repeats.
    ASSERT_EQ(wrapper.Events().size(), 3u);
    EXPECT_EQ(wrapper.Events()[0].name, "gt_guide");
    EXPECT_EQ(wrapper.Events()[0].properties, R"({"lev":"7","guide_id":"2","guide_name":"StartMove"})");
    EXPECT_EQ(wrapper.Events()[2].properties, R"({"lev":"7","guide_id":"6","guide_name":"OnGuidFinish"})");
    // A HUD that is gone hears nothing.
    engine->DestroyAllObjects();
    // The destroyed HUD must have stopped listening, so the count stays at 3.
    GameEvent::evtGameGuidance.Raise(GuidanceState::Start);
    EXPECT_EQ(wrapper.Events().size(), 3u);
}

}  // namespace
