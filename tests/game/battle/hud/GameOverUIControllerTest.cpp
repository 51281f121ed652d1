// The end-of-match screen: a match reaches it through the real frame loop, runs its timeline on
// the simulated clock (revive offer, headline tip, place, chest, results) and comes back by
// replay or goes home; the revive decision; the chest and the results paying once; levels
// gained; the back key; the figures and texts it shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/hud/FreeUpPanel.h"
#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/data/PlayerBufferCtrl.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/RewardManager.h"
#include "game/data/RewardRegistration.h"
#include "game/data/TankFreeManager.h"
#include "game/data/TaskMgr.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/PlatformFactory.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Backend.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;
using Step = GameOverUIController::Step;

// Always has a video; keeps the named events; the test reports each video's end itself.
class TestPlatform final : public PlatformFactory {
public:
    // A video counts as loaded at any time, so the revive and chest buttons can start one without
    // a real ad service.
    bool isRewardLoaded() override { return true; }
    // Flattens an event to "name key=value key=value". Count relies on this form: the name ends in
    // a space and each pair has a space before it.
    void TAEventPropertie(const std::string& key, const EventProperties& dic) override {
        std::string line = key;
        for (const auto& [k, v] : dic) line += " " + k + "=" + v;
        events->push_back(line);
    }
    // Points at the fixture's list and doesn't own it. The fixture sets it before handing the
    // platform over and drops the platform before the list is gone.
    std::vector<std::string>* events = nullptr;
};

// A missing text yields a marker instead of a crash, so the failed comparison says what is wrong.
std::string Shown(const core::Ref<ui::Text>& text) {
    return text ? text->GetText() : "<no text>";
}

// Visible and Hidden are not opposites: both check alpha, interactable and blocksRaycasts
// together. A half-switched group, such as one that is transparent but still catches touches,
// fails both, and so does a missing one.
bool Visible(const core::Ref<ui::CanvasGroup>& group) {
    return group && group->alpha == 1.0f && group->interactable && group->blocksRaycasts;
}

bool Hidden(const core::Ref<ui::CanvasGroup>& group) {
    return group && group->alpha == 0.0f && !group->interactable && !group->blocksRaycasts;
}

// Sets up a battle with its HUD, a fake platform and fresh player data. Tests enter either through
// EndMatch, where the battle systems open the screen on the next frame, or directly through
// ShowGameOverUI. Frames then moves the simulated clock and with it the screen's steps.
class GameOverUITest : public BattleTest {
protected:
    GameOverUITest() {
        // The component types are registered before the HUD template is loaded further down, since
        // it is built from them.
        RegisterPopupTypes();
        RegisterTextViewTypes();
        RegisterRewardTypes();
        // Going home loads the scene with build index 0, so an empty one has to exist.
        assets.Write("scenes/0.json", R"({"name": "menu", "objects": []})");
        auto platform = std::make_unique<TestPlatform>();
        // The list is linked while the platform is still held by its own type; after the move only
        // the PlatformFactory interface is left.
        platform->events = &events;
        PlatformFactory::SetInstance(std::move(platform));
        IAP_Ad::ResetForTests();
        core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
        core::GameObject* cam = core::GameObject::Create("RewardCamera");
        cam->SetTag("rewardcamera");
        cam->AddComponent<render::Camera>();
        // The player data, cards and tasks live in singletons that outlast a test, so they are
        // reset before use and again in the destructor.
        PlayerInfoSystem::ResetForTests();
        PlayerInfoSystem::Instance().Init();
        PlayerBufferCtrl::ResetForTests();
        PlayerBufferCtrl::Instance().Init();
        TaskMgr::ResetForTests();
        // The number of revives used is static and decides whether an offer comes, so each test
        // starts from none.
        GameOverUIController::reviveTimes = 0;
        TestCtrl::init();
        GameCtrl::init();
        // The result screen hides and shows parts of this HUD, so it has to be in the scene before
        // a match ends.
        auto hudAsset = core::Resources::Load<core::TemplateAsset>("Scene/GameCanvas");
        EXPECT_TRUE(hudAsset);
        if (hudAsset) core::Instantiate(*hudAsset);
        hud = GameCanvasGroupCtrl::instance.Get();
        EXPECT_NE(hud, nullptr);
    }
    // Puts back the statics that tests change, then destroys the scene's objects while the
    // singletons they use are still there, and resets those last.
    ~GameOverUITest() override {
        MainMenuUICtrl::isThirdModle = false;
        ChartCtrl::MyRanking = 0;
        AdMgr::reviveCount = 2;
        AdMgr::freeUpPercent = 0;
        AdMgr::isInvokeShowGiveup = 0;
        engine->DestroyAllObjects();
        IAP_Ad::ResetForTests();
        PlatformFactory::SetInstance(nullptr);
        PlayerBufferCtrl::ResetForTests();
        PlayerInfoSystem::ResetForTests();
        TaskMgr::ResetForTests();
    }
    // Only creates the game-over entity. Nothing shows until a frame runs the systems that react
    // to it. The place isn't part of the entity; it comes from ChartCtrl::MyRanking.
    void EndMatch(int kills, int level, const std::string& killer) {
        GameEntity* over = game().CreateEntity();
        over->isGameOver(true);
        over->AddScore(kills);
        over->AddLevel(level);
        over->AddName(killer);
    }
    // A tank with just the components these tests need; the id MyInfoData::ID makes it the
    // player's.
    GameEntity* MakeTank(int id) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddScore(0);
        tank->AddNoHealth(false);
        return tank;
    }
    static std::string Text(const char* id) { return MainMenuUICtrl::getContentTxt(id); }
    // Dereferences the instance unchecked, so it may only be used while a screen exists: after a
    // show or a build, and before the battle scene is left.
    static GameOverUIController& Screen() { return *GameOverUIController::instance.Get(); }
    // Gives up silently after the limit, 900 frames or 30 seconds by default, or once the screen
    // is gone. Callers that depend on the step have to check it afterwards.
    void RunUntil(Step step, int limit = 900) {
        for (int i = 0; i < limit && GameOverUIController::instance && Screen().step() != step; ++i) Frames(1);
    }
    // On through every offer to the results, declining each.
    void ToResults() {
        // The continue button can appear later than the offer itself, so it is pressed only once
        // it is active. Until then the loop just lets frames pass.
        for (int i = 0; i < 900 && Screen().step() != Step::Results; ++i) {
            if (Screen().step() == Step::Revive && Screen().contineBtn->gameObject()->activeSelf())
                Screen().contineBtn->Press();
            else if (Screen().step() == Step::Chest)
                Screen().continueBt->Press();
            // The step is checked again because a press can lead straight to the results; an extra
            // frame there would already run part of them.
            if (Screen().step() != Step::Results) Frames(1);
        }
        // A failed ASSERT leaves this helper but not the calling test, which goes on.
        ASSERT_EQ(Screen().step(), Step::Results);
    }
    // Named events of that name holding every given "key=value".
    int Count(const std::string& name, std::initializer_list<std::string> parts = {}) const {
        return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const std::string& e) {
            // The space after the name keeps a longer name with the same beginning from matching.
            // It also means that an event without properties isn't counted.
            if (e.rfind(name + " ", 0) != 0) return false;
            // The leading space ties a part to the start of a key. The end is open, so "get_exp=7"
            // would also match "get_exp=70".
            return std::all_of(parts.begin(), parts.end(),
                               [&](const std::string& p) { return e.find(" " + p) != std::string::npos; });
        }));
    }
    // Plays the ad service's part: ends the pending video as watched or failed. Without a started
    // video the token is 0 and the helper stops there.
    static void ReportVideo(bool watched) {
        ASSERT_NE(IAP_Ad::PendingToken(), 0u);
        if (watched)
            IAP_Ad::ADPlaySuccess(IAP_Ad::PendingToken());
        else
            IAP_Ad::ADPlayFailed(IAP_Ad::PendingToken());
    }

    // The tweens and timers run on the engine's frames. As members they are ready before the
    // constructor's body builds the HUD.
    tween::TweenEngine tweens{*engine};
    rx::TimerScheduler timers{*engine};
    std::vector<std::string> events;
    core::Ref<GameCanvasGroupCtrl> hud;
};

// The whole loop in one test: the end of a match, the results, a replay, a second end and the way
// home. It checks that a replay re-arms the screen and that going home leaves nothing of the
// battle behind.
TEST_F(GameOverUITest, AMatchReachesTheResultScreenReplaysAndGoesHome) {
    // EndMatch carries no place, so the "2" shown further down has to come from here.
    ChartCtrl::MyRanking = 2;
    MakeTank(MyInfoData::ID);
    // A handle turns false once its entity is gone, so the rival can be checked after the replay
    // has removed it.
    ecs::EntityHandle<GameEntity> rival(MakeTank(100));
    // The device counts across tests, so only the differences from here on are compared.
    const int vibrations = core::CurrentDevice().VibrationCount();
    const int coins = GlobalPersistanceData::GetCoinCount();

    EndMatch(3, 4, "Bob");
    Frames(1);  // place 64 opens the screen, 93 and 94 remove the game-over entity
    ASSERT_TRUE(GameOverUIController::instance);
    GameOverUIController& screen = Screen();
    EXPECT_TRUE(Visible(screen.canvasGroup));
    EXPECT_TRUE(screen.inGameOver);
    EXPECT_TRUE(Hidden(hud->MainGameCG));
    EXPECT_TRUE(Hidden(hud->joystickCanvasGroup));
    EXPECT_EQ(game().GetGroup(GameMatcher::GameOver()).Count(), 0);
    EXPECT_EQ(core::CurrentDevice().VibrationCount(), vibrations + 1);
    EXPECT_EQ(screen.step(), Step::Revive) << "the first death of a free-for-all is offered a revive";
    EXPECT_EQ(Shown(screen.killCountText), "3");
    EXPECT_EQ(Shown(screen.rankText), "2");
    EXPECT_NE(Shown(screen.killTip).find(" Bob "), std::string::npos);
    EXPECT_EQ(Shown(screen.titleText), Text("123"));
    EXPECT_EQ(Shown(screen.killNameText), Text("117"));
    EXPECT_EQ(Shown(screen.goldNameCountText), Text("51"));
    EXPECT_EQ(Shown(screen.replayNameText), Text("65"));
    EXPECT_EQ(screen.rankImg->sprite, "UI/第二");
    EXPECT_EQ(GameOverUIController::killCount, 3);

    // A second end reported in the same match changes nothing on show.
    GameOverUIController::ShowGameOverUI(9, 9, 0, 1, "Eve", 1);
    EXPECT_EQ(Shown(screen.killCountText), "3");
    EXPECT_EQ(core::CurrentDevice().VibrationCount(), vibrations + 1);

    ToResults();
    // The shipped rows: 3 kills pay 200 each, a level 20; no card.
    EXPECT_EQ(Shown(screen.goldCountText), "+680");
    // The balance must rise by the same sum as the figure shows: 3 x 200 for the kills plus 4 x 20
    // for level 4, 680 in all.
    EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), coins + 680);
    EXPECT_TRUE(Visible(screen.gameOverCanvasGroup));

    // The press takes effect at once: the screen is hidden and the HUD is back before a frame has
    // run.
    screen.replayBtn->Press();
    EXPECT_TRUE(Hidden(screen.canvasGroup));
    EXPECT_FALSE(screen.inGameOver);
    EXPECT_TRUE(Visible(hud->MainGameCG));
    EXPECT_TRUE(TestCtrl::instance->ai攻击());
    ASSERT_TRUE(rival);
    // The replay only marks the rival for destruction; the systems remove it in the next frame,
    // after which the handle is empty.
    EXPECT_TRUE(rival.Get()->isDestroy());
    Frames(1);
    EXPECT_FALSE(rival);
    EXPECT_TRUE(screen.replayBtn->interactable);
    EXPECT_EQ(screen.reGameCount, 2);

    // The replayed match can end again: the screen comes back, re-armed.
    EndMatch(1, 2, "Trap");
    Frames(1);
    EXPECT_TRUE(Visible(screen.canvasGroup));
    EXPECT_EQ(Shown(screen.killCountText), "1");
    EXPECT_EQ(core::CurrentDevice().VibrationCount(), vibrations + 2);
    ToResults();

    // Going home first stops the match and locks the screen, so no other button can be pressed
    // while the scene changes over the next frames.
    screen.backtoMainUIBtn->Press();
    EXPECT_FALSE(GameCtrl::instance->running);
    EXPECT_FALSE(screen.canvasGroup->interactable);
    // The scene change destroys the screen, so the reference "screen" must not be used after this.
    Frames(8);
    ASSERT_NE(core::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(core::SceneManager::GetActiveScene()->buildIndex(), 0);
    EXPECT_EQ(game().Count(), 0);
    EXPECT_FALSE(GameOverUIController::instance);  // gone with the battle scene
    // Two matches ended, but the event is sent once for the whole stay in the battle.
    EXPECT_EQ(Count("gt_end_play"), 1);
}

TEST_F(GameOverUITest, TheReviveOfferFollowsModeThresholdsAndCount) {
    // The fields named like statics are written to those statics before each case; bigKill goes to
    // AdMgr::Bigrevivekill.
    struct Case {
        const char* name;
        Mode mode;
        bool third;
        int rank, reviveTimes, reviveCount, bigKill;
        int kills;
        bool offered;
    };
    // A normal offer needs the free-for-all, fewer revives used than reviveCount and a threshold
    // reached, where 5 kills of 5 suffice. The seasonal mode ignores both the count and the
    // thresholds: it offers with a count of 0 and 99 kills asked, but just once and not to the
    // winner.
    const Case cases[] = {
        {"first death", Mode::Endless, false, 3, 0, 2, 0, 0, true},
        {"second death", Mode::Endless, false, 3, 1, 2, 0, 0, true},
        {"third death", Mode::Endless, false, 3, 2, 2, 0, 0, false},
        {"no revives configured", Mode::Endless, false, 3, 0, 0, 0, 0, false},
        // Below every threshold (kills 2 < 5, level 0 < 1, task 0 < 100): no offer.
        {"too few kills", Mode::Endless, false, 3, 0, 2, 5, 2, false},
        {"enough kills", Mode::Endless, false, 3, 0, 2, 5, 5, true},
        {"timed battlefield", Mode::HighLevel, false, 3, 0, 2, 0, 0, false},
        {"wilderness", Mode::MidLevel, false, 3, 0, 2, 0, 0, false},
        {"seasonal, first death", Mode::Endless, true, 2, 0, 0, 99, 0, true},
        {"seasonal, after a revive", Mode::Endless, true, 2, 1, 5, 0, 0, false},
        {"seasonal winner", Mode::Endless, true, 1, 0, 5, 0, 0, false},
    };
    // Showing and hiding once creates the screen, because the place is read from its _rank, which
    // the loop sets directly.
    GameOverUIController::ShowGameOverUI(0, 1, 0, 0, "", 3);
    GameOverUIController::HideGameOverUI();
    for (const Case& c : cases) {
        GlobalPersistanceData::CurrentGameMode = c.mode;
        MainMenuUICtrl::isThirdModle = c.third;
        GameOverUIController::reviveTimes = c.reviveTimes;
        AdMgr::reviveCount = c.reviveCount;
        AdMgr::Bigrevivekill = c.bigKill;
        Screen()._rank = c.rank;
        EXPECT_EQ(GameOverUIController::OffersRevive(c.kills, 0, 0), c.offered) << c.name;
    }
    // The destructor doesn't restore this threshold, so it is set back here.
    AdMgr::Bigrevivekill = 0;
}

// From the entry, what shows when, and which chest comes.
TEST_F(GameOverUITest, EachModeRunsItsTimelineToItsChest) {
    // The time counts from the entry, not from the previous sample.
    struct Sample {
        float seconds;
        Step step;
    };
    struct Case {
        const char* name;
        Mode mode;
        bool third;
        int rank;
        std::vector<Sample> samples;
        int box;
    };
    // The samples lie between the step changes, so a frame more or less doesn't matter. The chest
    // follows the place: 3 for the winner, 2 for places 2 to 4 or no place, 1 from the fifth on.
    const Case cases[] = {
        // no revive (count 0): a frame, the tip 2 s, the place 2.5 s, the chest
        {"free-for-all", Mode::Endless, false, 3, {{1.0f, Step::Tip}, {3.0f, Step::Rank}, {4.7f, Step::Chest}}, 2},
        {"free-for-all sixth", Mode::Endless, false, 6, {{4.7f, Step::Chest}}, 1},
        {"free-for-all, no place", Mode::Endless, false, 0, {{4.7f, Step::Chest}}, 2},
        {"seasonal winner", Mode::Endless, true, 1, {{1.0f, Step::Tip}, {3.0f, Step::Rank}, {4.7f, Step::Chest}}, 3},
        // overlay 3 s, "timeOver" 1 s, the place 2.5 s, no tip
        {"timed winner",
         Mode::HighLevel,
         false,
         1,
         {{2.5f, Step::Overlay}, {3.5f, Step::Tip}, {4.5f, Step::Rank}, {6.7f, Step::Chest}},
         3},
        {"timed fifth", Mode::HighLevel, false, 5, {{0.5f, Step::Tip}, {1.5f, Step::Rank}, {3.7f, Step::Chest}}, 1},
        {"wilderness winner",
         Mode::MidLevel,
         false,
         1,
         {{2.5f, Step::Overlay}, {4.0f, Step::Tip}, {6.0f, Step::Rank}, {7.7f, Step::Chest}},
         3},
        {"wilderness fourth",
         Mode::MidLevel,
         false,
         4,
         {{1.0f, Step::Tip}, {3.0f, Step::Rank}, {4.7f, Step::Chest}},
         2},
    };
    // With a count of 0 no revive is offered, so the timeline starts right away.
    AdMgr::reviveCount = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GlobalPersistanceData::CurrentGameMode = c.mode;
        MainMenuUICtrl::isThirdModle = c.third;
        // The seasonal mode ignores the count, so its offer is kept away by a revive already used.
        GameOverUIController::reviveTimes = c.third ? 1 : 0;
        GameOverUIController::ShowGameOverUI(4, 3, 0, 100, "Bob", c.rank);
        float at = 0;
        for (const Sample& s : c.samples) {
            // Runs the frames between two samples at 30 a second. Adding 0.5 rounds to the
            // nearest: 4.7 - 3.0 gives 51 frames even when the float product falls just below
            // that.
            Frames(static_cast<int>((s.seconds - at) * 30.0f + 0.5f));
            at = s.seconds;
            EXPECT_EQ(Screen().step(), s.step) << "at " << s.seconds << " s";
        }
        EXPECT_EQ(Screen().boxId, c.box);
        EXPECT_TRUE(Screen().top->activeSelf());
        GameOverUIController::HideGameOverUI();
        Frames(100);  // the overlay and "timeOver" go away
    }
}

// Both ends of a revive video: a watched one revives the tank and uses up a revive, while a failed
// one keeps the screen open and moves on.
TEST_F(GameOverUITest, ARevivedTankComesBackAndAFailedVideoLeadsToTheChest) {
    MakeTank(MyInfoData::ID);
    int revives = 0;
    // The listener refers to a local variable, so it has to be removed before the test returns.
    GameEvent::evtGameOver.AddListener(this, [&](GameOverOperationType op) {
        if (op == GameOverOperationType::revive) ++revives;
    });
    GameOverUIController::ShowGameOverUI(2, 3, 0, 10, "Bob", 3);
    RunUntil(Step::Revive);
    // Five seconds take the offer past its opening parts to the big panel, whose buttons are used
    // next.
    Frames(5 * 30);  // banner, the place, then the big panel
    ASSERT_TRUE(Screen().bigRevive->activeSelf());
    Screen().reviveUIBtn->Press();
    EXPECT_FALSE(Screen().istrue) << "a started video closes the screen";
    EXPECT_FALSE(GameCtrl::instance->canRevice());
    // The revive waits for the video's end: only a watched video raises the operation, adds to
    // reviveTimes and reports the event.
    ReportVideo(true);
    EXPECT_EQ(revives, 1);
    EXPECT_EQ(GameOverUIController::reviveTimes, 1);
    EXPECT_EQ(Count("gt_revive"), 1);
    EXPECT_EQ(Count("gt_ad_show", {"ad_type=视频", "ad_position=复活"}), 1);

    // The next death is offered once more (count 2); this time the video fails: on to the chest.
    GameOverUIController::ShowGameOverUI(3, 3, 0, 10, "Bob", 3);
    // The offer is there without a frame having run; one revive of two is used, so the limit isn't
    // reached yet.
    ASSERT_EQ(Screen().step(), Step::Revive);
    Frames(5 * 30);
    // The round button is a second way into the same video.
    Screen().reviveUIBtnCircle->Press();
    ReportVideo(false);
    EXPECT_TRUE(Screen().istrue);
    EXPECT_TRUE(Visible(Screen().canvasGroup));
    // The limit of 60 frames is part of the check: a repeated tip and place would take 4.5
    // seconds, and the chest would not be reached in time.
    RunUntil(Step::Chest, 60);
    EXPECT_EQ(Screen().step(), Step::Chest) << "no tip or place again after the offer";
    EXPECT_EQ(revives, 1);
    GameEvent::evtGameOver.RemoveListener(this);

    // A third death of the match gets no offer.
    GameOverUIController::HideGameOverUI();
    // The count is set by hand to reach the limit without playing another revive through.
    GameOverUIController::reviveTimes = 2;
    GameOverUIController::ShowGameOverUI(3, 3, 0, 10, "Bob", 3);
    EXPECT_NE(Screen().step(), Step::Revive);
}

TEST_F(GameOverUITest, TheContinueButtonWaitsWhenConfigured) {
    AdMgr::isInvokeShowGiveup = 1;
    // The delay is in seconds. The button is still off after 60 frames and on after 91, one frame
    // past the 3 seconds.
    AdMgr::invokeShowGiveUpTime = 3.0f;
    GameOverUIController::ShowGameOverUI(2, 3, 0, 10, "Bob", 3);
    ASSERT_EQ(Screen().step(), Step::Revive);
    EXPECT_FALSE(Screen().contineBtn->gameObject()->activeSelf());
    Frames(2 * 30);
    EXPECT_FALSE(Screen().contineBtn->gameObject()->activeSelf());
    Frames(31);
    EXPECT_TRUE(Screen().contineBtn->gameObject()->activeSelf());
    AdMgr::invokeShowGiveUpTime = 3.0f;
}

TEST_F(GameOverUITest, TheBackKeyContinuesDuringTheOfferAndGoesHomeOnTheResults) {
    auto backAsset = core::Resources::Load<core::TemplateAsset>("UIPrefab/AndroidBack");
    ASSERT_TRUE(backAsset) << testing::PrintToString(errors());
    core::Instantiate(*backAsset);
    ASSERT_TRUE(AndroidBack::instance);
    GameOverUIController::ShowGameOverUI(2, 3, 0, 10, "Bob", 4);
    ASSERT_EQ(Screen().step(), Step::Revive);
    // During the offer the back key acts like the continue button: it declines the revive and
    // moves on to the tip, while the match keeps running.
    AndroidBack::instance->OnClickAndroidBakc();
    EXPECT_EQ(Screen().step(), Step::Tip);
    EXPECT_TRUE(GameCtrl::instance->running);
    // Two seconds leave room for the tip but not for the 2.5 seconds of the place as well.
    RunUntil(Step::Chest, 60);
    ASSERT_EQ(Screen().step(), Step::Chest) << "the place was already shown in the offer";
    AndroidBack::instance->OnClickAndroidBakc();  // nothing of this screen is on the stack
    EXPECT_EQ(Screen().step(), Step::Chest);
    Screen().continueBt->Press();
    ASSERT_EQ(Screen().step(), Step::Results);
    // On the results the same key does what the home button does: it stops the match and locks the
    // screen.
    AndroidBack::instance->OnClickAndroidBakc();
    EXPECT_FALSE(GameCtrl::instance->running);
    EXPECT_FALSE(Screen().canvasGroup->interactable);
}

TEST_F(GameOverUITest, TheChestPaysItsNonZeroAmountsAndTheResultsPayOnce) {
    // After the id, a row holds coins, gems and experience. Chest 2 gives 40 coins and 7
    // experience but no gems; chest 1 is empty.
    tables->_BoxConfigs = {{"1", "0", "0", "0"}, {"2", "40", "0", "7"}, {"3", "90", "5", "0"}};
    // Changed rows take effect only after this call.
    UseTables();
    AdMgr::reviveCount = 0;
    const int coins = GlobalPersistanceData::GetCoinCount();
    const int gems = GlobalPersistanceData::GetGemCount();
    const int exp = PlayerInfoSystem::playerExp.Value();
    const int played = TaskMgr::Instance().playTimes;

    // 100 gold and place 3: the match itself pays 100 coins, and the place leads to chest 2.
    GameOverUIController::ShowGameOverUI(0, 1, 0, 100, "Bob", 3);
    RunUntil(Step::Chest);
    ASSERT_EQ(Screen().boxId, 2);
    EXPECT_EQ(Screen().topRewardImg->sprite, "UI/top/宝箱2");
    EXPECT_EQ(Shown(Screen().boxTipTxt), Text("317"));
    Screen().getRewardBt->Press();
    EXPECT_TRUE(Screen().isShowBoxAd);
    // The chest's reward is handed over only after the video was watched; it then opens the reward
    // popup.
    ReportVideo(true);
    ASSERT_TRUE(RewardManager::Instance().IsShowing());
    // Continue on the chest is gone with it; a late second close changes nothing.
    Screen().CloseBox();
    EXPECT_EQ(Screen().step(), Step::Results);
    RewardManager::Instance().Hide();
    Screen().CloseBox();
    // The chest's 7 experience is taken off, so what remains is the match's own, which has to be
    // there too.
    const int matchExp = PlayerInfoSystem::playerExp.Value() - exp - 7;
    EXPECT_GT(matchExp, 0);
    // 100 coins from the match and 40 from the chest. Closing the chest twice more must not pay
    // the match again.
    EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), coins + 100 + 40);
    EXPECT_EQ(GlobalPersistanceData::GetGemCount(), gems) << "a zero amount gives no slot";
    EXPECT_EQ(TaskMgr::Instance().playTimes, played + 1);
    EXPECT_EQ(Count("gt_ad_show", {"ad_type=插屏"}), 0) << "the chest video stands in for the interstitial";
    EXPECT_EQ(Count("gt_levelup", {"get_exp=7"}), 1);

    // Next match: a chest with nothing in it goes straight to the results, and the interstitial is asked.
    GameOverUIController::HideGameOverUI();
    // Place 7 leads to the empty chest 1. There is nothing to open, so no press is needed to reach
    // the results.
    GameOverUIController::ShowGameOverUI(0, 1, 0, 100, "Bob", 7);
    RunUntil(Step::Results);
    EXPECT_EQ(Screen().boxId, 1);
    EXPECT_FALSE(Screen().top->activeSelf());
    EXPECT_FALSE(RewardManager::Instance().IsShowing());
    EXPECT_EQ(Count("gt_ad_show", {"ad_type=插屏"}), 1);
    EXPECT_EQ(TaskMgr::Instance().playTimes, played + 2);
}

TEST_F(GameOverUITest, CardsMultiplyTheMatchRewardFiveBeforeTwo) {
    AdMgr::reviveCount = 0;
    GlobalPersistanceData::CurrentGameMode = Mode::HighLevel;
    PlayerBufferCtrl& cards = PlayerBufferCtrl::Instance();
    // One use of the five-times card and three of the double, so the first match can use up the
    // stronger one and the second has to fall back to the other.
    cards.AddGemBufffer(5, 1);
    cards.AddGemBufffer(2, 3);
    const int gems = GlobalPersistanceData::GetGemCount();
    GameOverUIController::ShowGameOverUI(2, 3, 0, 120, "GameOver", 5);
    ToResults();
    // In this mode 120 gold are worth 3 gems, times 5 for the card.
    EXPECT_EQ(GlobalPersistanceData::GetGemCount(), gems + 15);
    EXPECT_EQ(Shown(Screen().goldCountText), "3<color=#FE7A19FF>+12</color>");
    EXPECT_EQ(Screen().coinImg->sprite, Screen().gemsp);
    EXPECT_EQ(cards.Uses(BufferType::gem, 5), 0);
    // The double isn't touched while the five-times card applies; a match uses up one card.
    EXPECT_EQ(cards.Uses(BufferType::gem, 2), 3);
    EXPECT_FALSE(TestCtrl::instance->ai攻击()) << "the timed battlefield's tanks stand on the results";
    Screen().RePlayGame();
    EXPECT_TRUE(TestCtrl::instance->ai攻击());
    GameOverUIController::ShowGameOverUI(2, 3, 0, 120, "GameOver", 5);
    ToResults();
    // The second match pays 3 x 2 = 6 gems on top, and the double drops from 3 uses to 2.
    EXPECT_EQ(GlobalPersistanceData::GetGemCount(), gems + 15 + 6);
    EXPECT_EQ(cards.Uses(BufferType::gem, 2), 2);
}

TEST_F(GameOverUITest, TwoLevelsAtOncePayEveryLevelAndListItsItem) {
    // Level steps of 3: the 10 base experience of a match lifts level 1 to level 3.
    tables->_LevelExpConfig.clear();
    for (int level = 1; level <= 10; ++level) tables->_LevelExpConfig.push_back({std::to_string(level), "3"});
    // Without kill and place rows just the base experience remains, so the rise doesn't depend on
    // the shipped tables.
    tables->_LevelExpSkillConfig.clear();
    tables->_LevelRankSkillConfig.clear();
    // levelId, isShow, isAuto, rewardType, rewardValue, rewardCoin, rewardGem
    tables->_LevelRewardConfig = {{"2", "0", "0", "1", "5", "100", "1"}, {"3", "0", "1", "0", "50", "200", "2"}};
    // Empty chests are skipped, so the screen runs to the results by itself and no chest adds
    // coins or experience.
    tables->_BoxConfigs = {{"1", "0", "0", "0"}, {"2", "0", "0", "0"}, {"3", "0", "0", "0"}};
    UseTables();
    // The constructor set the player up before these tables were in place, so the player data is
    // built again from them.
    PlayerInfoSystem::ResetForTests();
    PlayerInfoSystem::Instance().Init();
    ASSERT_EQ(PlayerInfoSystem::playerLevel.Value(), 1);
    AdMgr::reviveCount = 0;
    const int coins = GlobalPersistanceData::GetCoinCount();
    const int gems = GlobalPersistanceData::GetGemCount();

    GameOverUIController::ShowGameOverUI(0, 1, 0, 0, "Bob", 3);
    RunUntil(Step::Results);
    ASSERT_EQ(PlayerInfoSystem::playerLevel.Value(), 3);
    // Paid at the rise, before the panel shows: a player who leaves now keeps them.
    EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), coins + 300);
    // Levels 2 and 3 both pay: 1 + 2 gems here, and 100 + 200 coins above.
    EXPECT_EQ(GlobalPersistanceData::GetGemCount(), gems + 3);
    auto& states = PlayerInfoSystem::Instance().itemStateDic;
    EXPECT_EQ(states[3], static_cast<int>(ItemState::unGet));
    EXPECT_EQ(states[2], static_cast<int>(ItemState::unGet)) << "not taken until handed over";
    // After four seconds the level panel is up and shows the sums over both levels, not those of
    // the last one.
    Frames(4 * 30);
    EXPECT_TRUE(Screen().upgradeObj->activeSelf());
    EXPECT_EQ(Shown(Screen().secondTxt), "300");
    EXPECT_EQ(Shown(Screen().firstTxt), "3");
    // The panel goes away by itself, and only then does the popup with the level item open.
    Frames(2 * 30 + 5);
    EXPECT_FALSE(Screen().upgradeObj->activeSelf());
    ASSERT_TRUE(RewardManager::Instance().IsShowing());
    // Closing the popup hands the item over: level 2 turns to Get and its 5 gems arrive on top of
    // the 3 already paid.
    RewardManager::Instance().Hide();
    EXPECT_EQ(states[2], static_cast<int>(ItemState::Get));
    EXPECT_EQ(GlobalPersistanceData::GetGemCount(), gems + 3 + 5);
}

TEST_F(GameOverUITest, ADoubleReplayTapReplaysOnceWithOrWithoutTheOffer) {
    AdMgr::reviveCount = 0;
    // At 0 no offer comes and the first tap replays; at 1 the offer stands between the tap and the
    // replay.
    for (float percent : {0.0f, 1.0f}) {
        SCOPED_TRACE(percent);
        AdMgr::freeUpPercent = percent;
        GameOverUIController::ShowGameOverUI(0, 1, 0, 0, "Bob", 3);
        ToResults();
        const int count = Screen().reGameCount;
        Screen().replayBtn->Press();
        // The second tap must neither count another replay nor open a second offer.
        Screen().replayBtn->Press();
        if (percent > 0) {
            // Every roll is under 100: the offer shows, one of it, and the replay waits for it.
            FreeUpPanel* offer = FreeUpPanel::current.Get();
            ASSERT_NE(offer, nullptr);
            EXPECT_EQ(Screen().reGameCount, count);
            EXPECT_TRUE(Screen().istrue);
            // Declining the offer lets the waiting replay go on, so the count rises once in both
            // rounds.
            offer->NoThanks();
            Frames(1);
        }
        EXPECT_EQ(Screen().reGameCount, count + 1);
        EXPECT_FALSE(Screen().istrue);
    }
}

TEST_F(GameOverUITest, TheBadgeAndTheKillTipFollowPlaceAndEnding) {
    struct Case {
        Mode mode;
        std::string killer;
        int rank;
        const char* badge;
        bool tip;
    };
    // Places 1 and 2 have their own badges; the rest, an unknown place 0 included, share the
    // third. The last field tells whether the killer's name belongs in the tip.
    const Case cases[] = {
        {Mode::Endless, "Bob", 1, "UI/第一", true},
        {Mode::Endless, "Trap", 2, "UI/第二", true},
        {Mode::HighLevel, "GameOver", 3, "UI/第三", false},  // the clock ended it
        {Mode::HighLevel, "Rex", 2, "UI/第二", true},        // the killer named in every mode
        {Mode::MidLevel, "Me", 1, "UI/第一", false},         // the last one standing
        {Mode::MidLevel, "Bob", 6, "UI/第三", true},
        {Mode::Endless, "Bob", 0, "UI/第三", true},  // no place known
    };
    for (const Case& c : cases) {
        GlobalPersistanceData::CurrentGameMode = c.mode;
        EXPECT_EQ(GameOverUIController::RankSprite(c.rank), c.badge) << c.rank;
        const std::string tip = GameOverUIController::KillTip(c.killer, c.rank);
        // Where no tank made the kill, the passed name must not show up in the text at all.
        EXPECT_EQ(tip.find(c.killer) != std::string::npos, c.tip) << c.killer << ": " << tip;
        if (c.tip) {
            // The name stands in red with a space on both sides, inside the colour tag.
            EXPECT_NE(tip.find("<color=#FF0000FF> " + c.killer + " </color>"), std::string::npos) << tip;
        }
    }
}

TEST_F(GameOverUITest, TheSeasonalModeHeadsTheScreenWithItsOwnLine) {
    MainMenuUICtrl::isThirdModle = true;
    GameOverUIController::ShowGameOverUI(2, 3, 0, 10, "Bob", 1);
    GameOverUIController& screen = Screen();
    EXPECT_EQ(Shown(screen.titleText), Text("310"));
    // The screen has to be hidden in between, because a second end reported while it is open is
    // ignored.
    GameOverUIController::HideGameOverUI();
    GameOverUIController::ShowGameOverUI(2, 3, 0, 10, "Bob", 4);
    // The winner has a line without a number; for other places the number is put after the text.
    EXPECT_EQ(Shown(screen.titleText), Text("311") + "4");
}

// What a person sees: the screen painted with the software back end.
class GameOverScreenTest : public GameOverUITest {
protected:
    GameOverScreenTest() {
        render::Screen::SetSize(1280, 720);
        render::RenderSystem::Instance().Attach(*engine);
    }
    // Runs before the base destructor, so the renderer lets go of the engine before the scene's
    // objects are destroyed.
    ~GameOverScreenTest() override { render::RenderSystem::Instance().Detach(); }

    // Builds and paints the current scene on each call, then reads one pixel. It doesn't advance
    // the clock, so movements and fades need Frames first.
    core::Color At(int x, int y) {
        render::DrawList list;
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        // TANK_GAMEOVER_PNG=prefix keeps each picture (prefix1.png, ...) for a person to look at.
        if (const char* keep = std::getenv("TANK_GAMEOVER_PNG"))
            backend.SavePng(std::string(keep) + std::to_string(++paints) + ".png");
        return backend.PixelAt(x, y);
    }
    // A range instead of an exact colour, so blending and shading of the button don't break the
    // check.
    static bool Orange(core::Color c) { return c.r > 0.7f && c.g > 0.4f && c.g < 0.6f && c.b < 0.3f; }

    render::SoftwareBackend backend{1280, 720};
    // Numbers the saved pictures; it counts only when pictures are kept.
    int paints = 0;
};

TEST_F(GameOverScreenTest, TheResultIsSeenWithItsButtonsAndGoneAfterReplay) {
    // The replay button sits 170 left of and 170 below the middle.
    AdMgr::reviveCount = 0;
    Frames(1);
    // The same pixel must not be orange beforehand, or the later check would prove nothing. It is
    // the middle (640, 360) moved by 170 each way: (470, 190).
    EXPECT_FALSE(Orange(At(470, 190)));
    GameOverUIController::ShowGameOverUI(7, 12, 0, 1540, "Bob", 3);
    ToResults();
    // One second lets the results panel come into place before it is painted.
    Frames(30);
    EXPECT_TRUE(Orange(At(470, 190)));
    GameOverUIController::instance->RePlayGame();
    Frames(40);
    EXPECT_FALSE(Orange(At(470, 190)));
}

// The arena set-up builds the screen while the match loads: through the fight it is neither seen
// nor in the way of a touch, and the death shows that same screen as one made at the death would.
TEST_F(GameOverScreenTest, AScreenBuiltAtLoadingStaysUnseenUntilTheDeath) {
    AdMgr::reviveCount = 0;
    // Both ways of getting the screen go through the same checks, so a screen built early can't
    // differ from one made at the death.
    for (bool early : {true, false}) {
        SCOPED_TRACE(early ? "built while loading" : "built at the death");
        GameOverUIController* built = early ? GameOverUIController::Build() : nullptr;
        if (early) {
            ASSERT_NE(built, nullptr);
            // A second Build returns the existing screen, so callers needn't check whether there
            // is one.
            EXPECT_EQ(GameOverUIController::Build(), built) << "one screen per scene";
            Frames(30);
            // Hidden also covers the touches: an invisible screen that caught them would block the
            // controls during the fight.
            EXPECT_TRUE(Hidden(built->canvasGroup));
            EXPECT_FALSE(built->inGameOver);
            EXPECT_EQ(built->step(), Step::Hidden);
            EXPECT_FALSE(Orange(At(470, 190)));
        }
        GameOverUIController::ShowGameOverUI(7, 12, 0, 1540, "Bob", 3);
        // Showing must reuse the screen built earlier, not put a second one over it.
        if (early) EXPECT_EQ(GameOverUIController::instance.Get(), built);
        EXPECT_TRUE(Visible(Screen().canvasGroup));
        ToResults();
        Frames(30);
        EXPECT_TRUE(Orange(At(470, 190)));
        EXPECT_EQ(Shown(Screen().killCountText), "7");
        // Destroyed at once so that the second round starts without a screen and has to make its
        // own.
        core::DestroyImmediate(Screen().gameObject());
        Frames(1);
    }
}

}  // namespace
