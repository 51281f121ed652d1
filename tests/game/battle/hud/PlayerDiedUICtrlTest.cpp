// The death screen and the small result panel as shipped: the page chosen by the video-ready
// flag after the wait, one interstitial at most, the revive, the countdown, the rating prompt's
// hold, doubled coins, the buttons; the result panel's figures and its game-over switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/hud/GameOverPanelCtrl.h"
#include "game/battle/hud/PlayerDiedUICtrl.h"
#include "game/frame/GameEvent.h"
#include "game/frame/TextViewTypes.h"
#include "game/services/AdMgr.h"
#include "game/services/IAP_Ad.h"
#include "game/services/PlatformFactory.h"
#include "game/services/RateGuid.h"
#include "game/services/ServiceTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/native/DesktopWrapper.h"
#include "platform/render/Backend.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

using battle_test::BattleTest;

// Drives the death screen and the small result panel through their real templates and checks what
// a player would see and what the game would receive. The fixture sets up services, a HUD and a
// listener that collects game-over operations; its helpers then build a screen, run frames and
// read back the interstitials reported to the desktop wrapper. Video results are fed in by hand
// through the pending token, so a test decides when a video succeeds or fails. Much of the state
// is static (chart figures, the video flag, the revive permit, the rating prompt), so tests set it
// before building a screen and the fixture's destructor resets a good part of it. The last fixture
// adds painting and reads single pixels.
bool Shown(const core::Ref<ui::CanvasGroup>& group) {
    return group && group->alpha == 1.0f && group->interactable && group->blocksRaycasts;
}
// Not the plain opposite of Shown: a group that is half faded, or invisible but still taking taps,
// fails both, and so does a null reference. A page caught between two states therefore can't pass
// either check.
bool Hidden(const core::Ref<ui::CanvasGroup>& group) {
    return group && group->alpha == 0.0f && !group->interactable && !group->blocksRaycasts;
}
// A missing label yields a marker text, so the comparison fails with a readable message instead of
// a null dereference.
std::string TextOf(const core::Ref<ui::Text>& text) {
    return text ? text->GetText() : "<no text>";
}

class EndPanelsTest : public BattleTest {
protected:
    // The wrapper becomes current before the factory is reset and initSDK runs, so the services
    // start against this test's wrapper and its event list. EXPECT is used here because
    // googletest's fatal assertions return from the function, which a constructor doesn't allow.
    EndPanelsTest() : wrapper(native::AdvertSettings{}, *engine) {
        RegisterTextViewTypes();
        RegisterServiceTypes();
        native::SetCurrentWrapper(&wrapper);
        PlatformFactory::SetInstance(nullptr);
        PlatformFactory::Instance().initSDK();
        IAP_Ad::ResetForTests();
        RateGuid::ResetForTests();
        core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
        // An empty menu scene for the home button's tap, which ends in a scene change.
        assets.Write("scenes/0.json", R"({"name": "menu", "objects": []})");
        TestCtrl::init();
        GameCtrl::init();
        auto hudAsset = core::Resources::Load<core::TemplateAsset>("Scene/GameCanvas");
        EXPECT_TRUE(hudAsset);
        if (hudAsset) core::Instantiate(*hudAsset);
        GameEvent::evtGameOver.AddListener(this, [this](GameOverOperationType op) { operations.push_back(op); });
    }
    // The listener goes first because its lambda writes to operations, a member of this object.
    // The game objects go next, while the wrapper member is still alive, and the wrapper is unset
    // before its own destruction. The statics are put back so that the next test doesn't inherit a
    // ranking, a kill count or a time scale.
    ~EndPanelsTest() override {
        GameEvent::evtGameOver.RemoveListener(this);
        engine->DestroyAllObjects();
        IAP_Ad::ResetForTests();
        RateGuid::ResetForTests();
        PlayerDiedUICtrl::LastKillCount = 0;
        ChartCtrl::MyRanking = ChartCtrl::MyKillCount = ChartCtrl::MyCoinCount = 0;
        PlatformFactory::SetInstance(nullptr);
        native::SetCurrentWrapper(nullptr);
        core::Time::SetTimeScale(1.0f);
    }

    // Loads a template, instantiates it and returns the T on its root object. It returns null
    // after a recorded failure, since a fatal assertion needs a void function; callers therefore
    // follow up with ASSERT_NE before using the pointer.
    template <typename T>
    T* Make(const char* resource) {
        auto asset = core::Resources::Load<core::TemplateAsset>(resource);
        EXPECT_TRUE(asset) << resource << testing::PrintToString(errors());
        if (!asset) return nullptr;
        core::GameObject* made = core::Instantiate(*asset);
        T* behaviour = made ? made->GetComponent<T>() : nullptr;
        EXPECT_NE(behaviour, nullptr) << testing::PrintToString(errors());
        return behaviour;
    }
    // The death screen with the flag and the revive as given, past its first wait.
    PlayerDiedUICtrl* Died(bool videoReady, bool reviveAllowed) {
        IAP_Ad::SetIsVideoADPlayable(videoReady);
        GameCtrl::instance->canRevice(reviveAllowed);
        PlayerDiedUICtrl* screen = Make<PlayerDiedUICtrl>("PlayerDiedUI");
        // Frames last a thirtieth of a second, so 22 of them just pass the wait, which is still
        // running after 20.
        Frames(22);  // 0.73 s
        return screen;
    }
    // The interstitial requests the screen reported, by where they were asked for.
    std::vector<std::string> Interstitials() const {
        // Filters the wrapper's events from eventsFrom on: the name must be gt_ad_show and the
        // properties must contain the interstitial marker, so shows of another kind are left out.
        // The result keeps the order of the requests.
        std::vector<std::string> out;
        const auto& events = wrapper.Events();
        for (std::size_t i = eventsFrom; i < events.size(); ++i)
            if (const native::NamedEvent& e = events[i];
                e.name == "gt_ad_show" && e.properties.find("插屏") != std::string::npos) {
                // The searched key, with its quotes, colon and opening quote, is 15 characters
                // long, so at lands on the first character of the value; the value then runs up to
                // the next quote.
                const std::size_t at = e.properties.find("\"ad_position\":\"") + 15;
                out.push_back(e.properties.substr(at, e.properties.find('"', at) - at));
            }
        return out;
    }
    static bool HudShown() { return Shown(GameCanvasGroupCtrl::instance->MainGameCG); }

    native::DesktopWrapper wrapper;
    std::vector<GameOverOperationType> operations;
    std::size_t eventsFrom = 0;  ///< named events before this index belong to an earlier case
};

TEST_F(EndPanelsTest, AfterTheWaitTheFlagAndTheRevicePermitChooseThePage) {
    struct Case {
        const char* what;
        bool ready, allowed;
        bool revivePage;
        std::vector<std::string> interstitials;
    };
    const Case cases[] = {
        {"ready and allowed", true, true, true, {}},
        {"ready, revive used", true, false, false, {"死亡等待"}},
        {"no video", false, true, false, {"死亡等待"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The wrapper outlives the loop's rows, so each row starts counting at the current end of
        // the event list.
        eventsFrom = wrapper.Events().size();
        IAP_Ad::SetIsVideoADPlayable(c.ready);
        // Set again for each row because the first row's revive offer uses the permit up.
        GameCtrl::instance->canRevice(c.allowed);
        PlayerDiedUICtrl* screen = Make<PlayerDiedUICtrl>("PlayerDiedUI");
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(PlayerDiedUICtrl::Instance.Get(), screen);
        Frames(20);  // 0.67 s: still waiting
        EXPECT_TRUE(Hidden(screen->C1));
        EXPECT_TRUE(Hidden(screen->C2));
        Frames(2);
        EXPECT_EQ(Shown(screen->C1), c.revivePage);
        EXPECT_EQ(Shown(screen->C2), !c.revivePage);
        EXPECT_EQ(Interstitials(), c.interstitials);
        // Row one is allowed and gets the revive page, so the permit must be gone. Row three is
        // allowed but has no video, so no offer was made and the permit must still be there.
        EXPECT_EQ(GameCtrl::instance->canRevice(), c.allowed && !c.revivePage);  // an offer spends the permit
        EXPECT_FALSE(HudShown());
        EXPECT_EQ(screen->WatchVideoBTN->gameObject()->activeSelf(), c.ready);
        // A later change of the flag turns no page and asks for nothing more.
        IAP_Ad::SetIsVideoADPlayable(!c.ready);
        // For the rows on the result page the flag goes away and comes back, in row three false,
        // true, false. The page and the list of interstitials must come through both changes
        // untouched.
        if (!c.revivePage) {
            IAP_Ad::SetIsVideoADPlayable(c.ready);
            EXPECT_TRUE(Shown(screen->C2));
            EXPECT_EQ(Interstitials(), c.interstitials);
        }
        // The frame lets the destruction finish, so Instance is empty before the next row builds
        // its screen.
        core::Destroy(screen->gameObject());
        Frames(1);
        EXPECT_FALSE(PlayerDiedUICtrl::Instance);
    }
}

TEST_F(EndPanelsTest, ATappedReviveIgnoresTheFlagsDropAndAWatchedVideoRevivesAndCloses) {
    PlayerDiedUICtrl* screen = Died(true, true);
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(Shown(screen->C1));
    screen->ReviveBTN_Circle->Press();
    EXPECT_FALSE(screen->ReviveBTN_Circle->interactable);
    // The HUD is back at the tap itself, before the video has reported anything.
    EXPECT_TRUE(HudShown());
    const std::uint64_t token = IAP_Ad::PendingToken();
    // A token other than zero shows that the tap left a video request pending; the result below is
    // reported under the same token.
    ASSERT_NE(token, 0u);
    IAP_Ad::SetIsVideoADPlayable(false);  // the flag drops as the video starts
    EXPECT_TRUE(Shown(screen->C1));
    EXPECT_TRUE(Hidden(screen->C2));
    EXPECT_TRUE(Interstitials().empty());
    // The Ref reads as false once its object is destroyed, so it can be tested after the frame
    // below, when the raw pointer must not be used any more.
    core::Ref<PlayerDiedUICtrl> held(screen);
    IAP_Ad::ADPlaySuccess(token);
    // Checked before another frame runs: the revive is raised within the success call, and exactly
    // once.
    EXPECT_EQ(operations, std::vector<GameOverOperationType>{GameOverOperationType::revive});
    Frames(1);
    EXPECT_FALSE(held);
    EXPECT_FALSE(PlayerDiedUICtrl::Instance);
}

TEST_F(EndPanelsTest, TheRevivePageCountsDownIntoTheResult) {
    PlayerDiedUICtrl* screen = Died(true, true);
    ASSERT_NE(screen, nullptr);
    Frames(150);  // 5 s
    EXPECT_TRUE(Shown(screen->C1));
    // Half the fill is left after 5 s, which makes the whole countdown about 10 s.
    EXPECT_NEAR(screen->ReviveTimeSprite->GetFillAmount(), 0.5f, 0.05f);
    // 150 + 152 frames are 10.07 s, just past the end of the countdown.
    Frames(152);
    EXPECT_TRUE(Hidden(screen->C1));
    EXPECT_TRUE(Shown(screen->C2));
    EXPECT_EQ(Interstitials(), std::vector<std::string>{"复活倒计时跳转页面"});
    // Two more seconds on the result page must not ask for a second interstitial.
    Frames(60);
    EXPECT_EQ(Interstitials().size(), 1u);
}

TEST_F(EndPanelsTest, ContinueShowsTheResultWithOneInterstitial) {
    PlayerDiedUICtrl* screen = Died(true, true);
    ASSERT_NE(screen, nullptr);
    screen->ClickToContinueBTN->Press();
    // The second tap comes before any frame has run, so the screen itself has to ignore it;
    // otherwise two interstitials would be listed.
    screen->ClickToContinueBTN->Press();
    EXPECT_TRUE(Shown(screen->C2));
    EXPECT_TRUE(Hidden(screen->C1));
    EXPECT_EQ(Interstitials(), std::vector<std::string>{"死亡继续"});
    // 400 frames are 13.3 s, longer than the full countdown, so one still running would have
    // reported its own interstitial by now.
    Frames(400);  // the countdown has stopped
    EXPECT_EQ(Interstitials().size(), 1u);
}

TEST_F(EndPanelsTest, TheRatingPromptHoldsTheScreenBack) {
    RateGuid::IsRateGuidShow = true;
    PlayerDiedUICtrl* screen = Died(false, true);
    ASSERT_NE(screen, nullptr);
    // With the 22 frames in Died this makes 52, or 1.73 s, well past the normal wait; only the
    // prompt can be holding the pages back.
    Frames(30);
    EXPECT_TRUE(Hidden(screen->C1));
    EXPECT_TRUE(Hidden(screen->C2));
    EXPECT_TRUE(Interstitials().empty());
    RateGuid::IsRateGuidShow = false;
    // Four frames are 0.13 s, too short for a fresh wait, so the screen must go on soon after the
    // prompt closes.
    Frames(4);
    EXPECT_TRUE(Shown(screen->C2));
    EXPECT_EQ(Interstitials().size(), 1u);
}

// The doubled figure shows at the tap; the coins come only with a watched video.
TEST_F(EndPanelsTest, TheFillerPaysAndDoublingTheCoinsWaitsForTheVideo) {
    for (const bool watched : {true, false}) {
        SCOPED_TRACE(watched ? "watched" : "not watched");
        // A ready video without a revive permit leads straight to the result page, where the
        // doubling button is offered.
        PlayerDiedUICtrl* screen = Died(true, false);
        ASSERT_NE(screen, nullptr);
        const int before = GlobalPersistanceData::GetCoinCount();
        // A static call that reaches the screen through no pointer passed here. It fills the
        // labels and also pays the 120 coins at once, so before has to be read ahead of it.
        PlayerDiedUICtrl::SetKillCountRewardCount(3, 120, "Bob");
        EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), before + 120);
        EXPECT_EQ(PlayerDiedUICtrl::LastKillCount, 3);
        EXPECT_EQ(TextOf(screen->KillCountText2), "3");
        EXPECT_EQ(TextOf(screen->KillCoinCountText2), "120");
        EXPECT_EQ(TextOf(screen->CoinCountX2), "+240");
        EXPECT_EQ(TextOf(screen->PlayerWhoKillMe), "Bob");
        ASSERT_TRUE(screen->WatchVideoBTN->gameObject()->activeSelf());
        screen->WatchVideoBTN->Press();
        // A second tap must not double again: the label stays at 240, not 480, and the balance
        // doesn't move until the video reports.
        screen->WatchVideoBTN->Press();
        EXPECT_EQ(TextOf(screen->KillCoinCountText2), "240");
        EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), before + 120);
        const std::uint64_t token = IAP_Ad::PendingToken();
        ASSERT_NE(token, 0u);
        if (watched)
            IAP_Ad::ADPlaySuccess(token);
        else
            IAP_Ad::ADPlayFailed(token);
        // Watched gives 120 + 120 on top of before; a failed video leaves the first 120 alone.
        EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), before + 120 + (watched ? 120 : 0));
        core::Destroy(screen->gameObject());
        Frames(1);
    }
}

TEST_F(EndPanelsTest, TheResultShowsTheBadgeAndTheIconAndItsButtonsRestartAndGoHome) {
    struct Case {
        int rank;
        int tank;
        bool mvp, icon;
    };
    // A tank without an icon hides the picture instead of drawing an empty frame.
    for (const Case c : {Case{1, GlobalPersistanceData::kStartTankId, true, true},
                         Case{2, GlobalPersistanceData::kStartTankId, false, true}, Case{3, 424242, false, false}}) {
        SCOPED_TRACE(c.rank);
        // Ranking and tank are static inputs, set before the screen is built.
        ChartCtrl::MyRanking = c.rank;
        GlobalPersistanceData::MyCurrentTankID.SetValue(c.tank);
        PlayerDiedUICtrl* screen = Died(false, false);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(screen->MVP->gameObject()->activeSelf(), c.mvp);
        EXPECT_EQ(screen->myTankIcon->gameObject()->activeSelf(), c.icon);
        core::Destroy(screen->gameObject());
        Frames(1);
    }
    PlayerDiedUICtrl* screen = Died(false, false);
    ASSERT_NE(screen, nullptr);
    screen->RestartBTN->Press();
    // Two restart taps, yet the list below holds a single restart. The share tap that follows adds
    // no operation of its own.
    screen->RestartBTN->Press();
    EXPECT_TRUE(HudShown());
    screen->ShareBtn->Press();
    screen->gotoMainUIBTN->Press();  // last: the menu scene follows
    EXPECT_EQ(operations,
              (std::vector<GameOverOperationType>{GameOverOperationType::restart, GameOverOperationType::gotoMainUI}));
}

TEST_F(EndPanelsTest, TheResultPanelShowsTheChartsFiguresAndFollowsTheDisplayEvent) {
    for (const int rank : {1, 3}) {
        SCOPED_TRACE(rank);
        ChartCtrl::MyRanking = rank;
        ChartCtrl::MyKillCount = 4;
        ChartCtrl::MyCoinCount = 820;
        // The chart figures are in place before the panel is made, because its labels are read
        // back without a frame in between.
        GameOverPanelCtrl* panel = Make<GameOverPanelCtrl>("GameOverPanel");
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(GameOverPanelCtrl::instance.Get(), panel);
        EXPECT_EQ(panel->mvp->activeSelf(), rank == 1);
        EXPECT_EQ(TextOf(panel->KillCount), "4");
        EXPECT_EQ(TextOf(panel->CoinCount), "820");
        // The label shows the doubled total, 2 x 820, not the extra amount.
        EXPECT_EQ(TextOf(panel->X2CoinCount), "+1640");
        // The event switches this child object, not the root that carries GameOverPanelCtrl.
        core::GameObject* shown = panel->gameObject()->transform()->Find("panel")->gameObject();
        Frames(1);  // the switch listens from its first frame
        GameEvent::evtShowGameOverUIState.Raise(false);
        EXPECT_FALSE(shown->activeSelf());
        GameEvent::evtShowGameOverUIState.Raise(true);
        EXPECT_TRUE(shown->activeSelf());
        core::Destroy(panel->gameObject());
        Frames(1);
        EXPECT_FALSE(GameOverPanelCtrl::instance);
        GameEvent::evtShowGameOverUIState.Raise(false);  // nobody left listening
    }
    // googletest evaluates the streamed message only when the check fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(EndPanelsTest, TheResultPanelsDoublingPaysOnceForAWatchedVideoAndRestartReplays) {
    ChartCtrl::MyCoinCount = 300;
    GameOverPanelCtrl* panel = Make<GameOverPanelCtrl>("GameOverPanel");
    ASSERT_NE(panel, nullptr);
    Frames(1);
    // Read after the panel exists, so the difference measured below is the doubling bonus alone.
    const int before = GlobalPersistanceData::GetCoinCount();
    panel->x2Button->Press();
    panel->x2Button->Press();
    EXPECT_FALSE(panel->x2Button->interactable);
    IAP_Ad::ADPlaySuccess(IAP_Ad::PendingToken());
    // The bonus equals the round's coins, 300, and is paid once in spite of two taps.
    EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), before + 300);
    panel->RestartButton->Press();
    EXPECT_EQ(operations, std::vector<GameOverOperationType>{GameOverOperationType::restart});
}

// What a person sees, painted with the software back end at the two screen sizes: every label
// fits its box, and the pages' main buttons are where they should be.
class EndPanelsScreenTest : public EndPanelsTest {
protected:
    // Runs before the base destructor, so rendering is detached before the objects are destroyed.
    // It also covers a fatal assertion that leaves the test before its own Detach.
    ~EndPanelsScreenTest() override { render::RenderSystem::Instance().Detach(); }

    // Builds the draw list for the current objects, paints it into a fresh w x h picture and
    // returns the colour at probe. Probe has to be called first with the same size, or the pixel
    // belongs to an earlier point.
    core::Color Paint(int w, int h, const std::string& name) {
        render::SoftwareBackend backend{w, h};
        render::DrawList list;
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        // TANK_PANELS_PNG=prefix keeps the pictures (prefixRevive1280.png, ...) for a person to look at.
        if (const char* keep = std::getenv("TANK_PANELS_PNG"))
            backend.SavePng(std::string(keep) + name + std::to_string(w) + ".png");
        return backend.PixelAt(probe.x, probe.y);
    }
    // The point (in reference units from the middle) to read back, at the size w x h.
    void Probe(int w, int h, float x, float y) {
        // The layout's reference height is 720, so the scale is 1 at 1280 x 720 and 1.5 at 2340 x
        // 1080. For x = 165 that gives column 805 in the first and 1417 in the second, the
        // fraction being cut off.
        const float k = h / 720.0f;
        probe = {static_cast<int>(w / 2 + x * k), static_cast<int>(h / 2 + y * k)};
    }
    static void ExpectTextsFit(core::GameObject* root) {
        for (ui::Text* text : root->GetComponentsInChildren<ui::Text>()) {
            if (text->GetText().empty()) continue;
            auto* rect = text->gameObject()->GetComponent<ui::RectTransform>();
            ASSERT_NE(rect, nullptr);
            // Compares widths only, with half a unit allowed for rounding.
            EXPECT_LE(text->preferredWidth(), rect->rect().width + 0.5f)
                << text->gameObject()->name() << ": " << text->GetText();
        }
    }
    struct {
        int x = 0, y = 0;
    } probe;
};

TEST_F(EndPanelsScreenTest, TheDeathScreenAndTheResultPanelAreReadableAtBothSizes) {
    struct Size {
        int w, h;
    };
    ChartCtrl::MyRanking = 1;
    ChartCtrl::MyKillCount = 6;
    ChartCtrl::MyCoinCount = 1320;
    for (const Size s : {Size{1280, 720}, Size{2340, 1080}}) {
        SCOPED_TRACE(s.w);
        // The size is set before the screens are built and painted, so they are laid out for it.
        render::Screen::SetSize(s.w, s.h);
        render::RenderSystem::Instance().Attach(*engine);
        PlayerDiedUICtrl* screen = Died(true, true);
        ASSERT_NE(screen, nullptr);
        // A longer name than in the other tests, to put the killer's label under the width check.
        PlayerDiedUICtrl::SetKillCountRewardCount(6, 1320, "Commander Bob");
        Frames(1);
        ExpectTextsFit(screen->gameObject());
        Probe(s.w, s.h, 165, -150);  // the green revive button, right of its label
        core::Color c = Paint(s.w, s.h, "Revive");
        // Strong green with little red tells this button from the orange one, whose red is high.
        EXPECT_GT(c.g, 0.55f);
        EXPECT_LT(c.r, 0.4f);
        screen->ClickToContinueBTN->Press();
        Frames(1);
        ExpectTextsFit(screen->gameObject());
        Probe(s.w, s.h, -365, -190);  // the orange replay button, left of its label
        c = Paint(s.w, s.h, "Result");
        EXPECT_GT(c.r, 0.7f);
        EXPECT_LT(c.b, 0.3f);
        // The death screen has to be gone before the panel is painted, or it could show up in the
        // panel's picture.
        core::Destroy(screen->gameObject());
        Frames(1);

        GameOverPanelCtrl* panel = Make<GameOverPanelCtrl>("GameOverPanel");
        ASSERT_NE(panel, nullptr);
        Frames(1);
        ExpectTextsFit(panel->gameObject());
        Probe(s.w, s.h, 145, -180);  // the green replay button, right of its label
        c = Paint(s.w, s.h, "ResultPanel");
        EXPECT_GT(c.g, 0.55f);
        EXPECT_LT(c.r, 0.4f);
        core::Destroy(panel->gameObject());
        Frames(1);
        // Paired with the Attach at the top of the loop, which the next size calls again.
        render::RenderSystem::Instance().Detach();
    }
}

}  // namespace
