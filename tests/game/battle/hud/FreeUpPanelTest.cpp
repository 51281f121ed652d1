// The free boost offer as shipped: the roll of the replay, the two boosts, every way of closing
// running the replay once, the boost handed over only after a watched video, the back key, and
// what a person sees at the two screen sizes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/FreeUpPanel.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/PlatformFactory.h"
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

// Runs the real offer against a desktop advert wrapper. A test opens an offer with a chosen boost,
// presses its buttons, answers the video through IAP_Ad by token, and reads the outcome from
// `replays` and GameCtrl::freeUp. Much of that state is static, so it is reset both before and
// after each test.
class FreeUpPanelTest : public BattleTest {
protected:
    FreeUpPanelTest() : wrapper(native::AdvertSettings{}, *engine) {
        // The component types are registered first, since loading the offer's template depends on
        // them.
        RegisterTextViewTypes();
        RegisterServiceTypes();
        native::SetCurrentWrapper(&wrapper);
        // Dropping the old instance makes the next call work with a fresh platform, and the
        // wrapper is already current when initSDK runs.
        PlatformFactory::SetInstance(nullptr);
        PlatformFactory::Instance().initSDK();
        IAP_Ad::ResetForTests();
        core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
        // At zero no roll can bring up an offer; tests that go through the roll raise it
        // themselves.
        AdMgr::freeUpPercent = 0.0f;
    }
    ~FreeUpPanelTest() override {
        FreeUpPanel::SetRandomSource(nullptr);
        AdMgr::freeUpPercent = 0.0f;
        IAP_Ad::ResetForTests();
        // Objects go while the platform and the wrapper are still in place, so anything they do on
        // destruction still finds its services. The wrapper is a member and dies after this body,
        // which is why the global pointer to it is cleared here.
        engine->DestroyAllObjects();
        core::Resources::ClearCache();  // a test may have replaced a template
        PlatformFactory::SetInstance(nullptr);
        native::SetCurrentWrapper(nullptr);
        core::Time::SetTimeScale(1.0f);
    }

    // An offer of `boost` whose callback counts the replays.
    FreeUpPanel* Open(int boost) {
        // The source ignores the range it is asked for and returns the wanted boost, which takes
        // the chance out of Create.
        FreeUpPanel::SetRandomSource([boost](int, int) { return boost; });
        FreeUpPanel* offer = FreeUpPanel::Create();
        EXPECT_NE(offer, nullptr) << testing::PrintToString(errors());
        // Init is what hands over the replay callback; without it the offer would have nothing to
        // run on closing.
        if (offer) offer->Init([this] { ++replays; });
        return offer;
    }
    static int OffersInScene() { return static_cast<int>(core::FindObjectsOfType<FreeUpPanel>().size()); }

    native::DesktopWrapper wrapper;
    int replays = 0;
};

TEST_F(FreeUpPanelTest, TheReplayRollOffersWhenThePercentBeatsTheRoll) {
    struct Case {
        float percent;
        int roll;
        bool offered;
    };
    // The percent is scaled to a hundred and must be strictly above the roll: 0.25 gives 25, which
    // beats 24 but not 25. So 0 never offers, not even on a roll of 0, and 1 offers even on 99.
    for (const Case c : {Case{0.0f, 0, false}, Case{1.0f, 99, true}, Case{1.0f, 0, true}, Case{0.25f, 24, true},
                         Case{0.25f, 25, false}, Case{0.5f, 99, false}})
        EXPECT_EQ(FreeUpPanel::Offered(c.percent, c.roll), c.offered) << c.percent << " " << c.roll;
}

TEST_F(FreeUpPanelTest, EachBoostNamesItselfAndTintsTheArrows) {
    struct Case {
        int boost;
        const char* tip;
        core::Color tint;
    };
    for (const Case c : {Case{FreeUpPanel::kAttack, "313", FreeUpPanel::kAttackTint},
                         Case{FreeUpPanel::kHealth, "314", FreeUpPanel::kHealthTint}}) {
        FreeUpPanel* offer = Open(c.boost);
        ASSERT_NE(offer, nullptr);
        EXPECT_EQ(offer->boost(), c.boost);
        ASSERT_TRUE(offer->tipTxt);
        EXPECT_EQ(offer->tipTxt->GetText(), MainMenuUICtrl::getContentTxt(c.tip));
        // If the text were missing, both sides of the comparison above could be empty and still
        // agree.
        EXPECT_FALSE(offer->tipTxt->GetText().empty());
        ASSERT_TRUE(offer->fx_jiantou);
        EXPECT_EQ(offer->fx_jiantou->color.r, c.tint.r);
        EXPECT_EQ(offer->fx_jiantou->color.g, c.tint.g);
        ASSERT_TRUE(offer->tankImg);
        EXPECT_EQ(offer->tankImg->sprite,
                  "UI/Resources/TankICON/" + std::to_string(GlobalPersistanceData::MyCurrentTankID.Value()));
        // The offer is closed and given a frame to disappear, so the next boost gets a new one and
        // not the one already showing.
        offer->NoThanks();
        Frames(1);
    }
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// However the offer closes, the replay runs once; the boost is handed over only for a watched
// video; afterwards taps, late reports and a second Init change nothing.
TEST_F(FreeUpPanelTest, EveryWayOfClosingReplaysOnceAndOnlyAWatchedVideoBoosts) {
    enum class Close { NoThanks, Watched, Failed, WatchedByTheTank };
    struct Case {
        const char* what;
        Close close;
        int boost;
        int freeUpAfter;
    };
    // The last number is what GameCtrl::freeUp holds afterwards: 2 for attack, 1 for health, and 0
    // when no boost was handed over.
    const Case cases[] = {
        {"no thanks", Close::NoThanks, FreeUpPanel::kAttack, 0},
        {"watched, attack", Close::Watched, FreeUpPanel::kAttack, 2},
        {"watched, health", Close::Watched, FreeUpPanel::kHealth, 1},
        {"failed", Close::Failed, FreeUpPanel::kHealth, 0},
        {"the tank's picture asks too", Close::WatchedByTheTank, FreeUpPanel::kAttack, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // freeUp is static and would carry the previous case's boost into this one.
        GameCtrl::freeUp = 0;
        replays = 0;
        FreeUpPanel* offer = Open(c.boost);
        ASSERT_NE(offer, nullptr);
        // The reference turns false once the offer is destroyed, which the raw pointer cannot
        // show.
        core::Ref<FreeUpPanel> held(offer);
        // Zero stands for no video asked for, so the declined case skips the repeated report
        // further down.
        std::uint64_t token = 0;
        if (c.close == Close::NoThanks) {
            offer->noThanksBt->Press();
        } else {
            (c.close == Close::WatchedByTheTank ? offer->tankBt : offer->getBt)->Press();
            EXPECT_EQ(GameAnalysticCtrl::Instance().videoId, FreeUpPanel::kPlacement);
            token = IAP_Ad::PendingToken();
            // A zero token would mean the press asked for no video, and the answers below would
            // then test nothing.
            ASSERT_NE(token, 0u);
            EXPECT_EQ(replays, 0);  // nothing before the video's answer
            if (c.close == Close::Failed)
                IAP_Ad::ADPlayFailed(token);
            else
                IAP_Ad::ADPlaySuccess(token);
        }
        EXPECT_EQ(replays, 1);
        EXPECT_EQ(GameCtrl::freeUp, c.freeUpAfter);
        EXPECT_TRUE(offer->closed());
        // The static pointer is cleared on closing, not on destruction, so a new offer need not
        // wait for the end of the frame.
        EXPECT_FALSE(FreeUpPanel::current);

        // Before the offer is gone at the end of the frame: more taps, a repeated report, a second Init.
        offer->getBt->Press();
        offer->noThanksBt->Press();
        offer->OnWathAdSuccess();
        offer->OnWathAdFailed();
        // The token has already been answered once, so reporting it again must not add a second
        // boost or replay.
        if (token) IAP_Ad::ADPlaySuccess(token);
        // The hundred makes a wrongly accepted callback easy to spot: the count would jump by 100
        // instead of 1.
        offer->Init([this] { replays += 100; });
        EXPECT_EQ(replays, 1);
        EXPECT_EQ(GameCtrl::freeUp, c.freeUpAfter);
        // The extra press on the video button must not have started another video.
        EXPECT_EQ(IAP_Ad::PendingToken(), 0u);
        Frames(1);
        EXPECT_FALSE(held);
        EXPECT_EQ(OffersInScene(), 0);
    }
}

TEST_F(FreeUpPanelTest, ASecondReplayTapWhileTheOfferShowsMakesNoSecondOfferOrReplay) {
    // One beats every roll up to 99, so the offer comes up without fixing the random source.
    AdMgr::freeUpPercent = 1.0f;
    FreeUpPanel* first = FreeUpPanel::OfferBeforeReplay([this] { ++replays; });
    ASSERT_NE(first, nullptr);
    // The second tap gets the offer already on screen, and its own callback is dropped, which is
    // why one closing later gives one replay and not two.
    EXPECT_EQ(FreeUpPanel::OfferBeforeReplay([this] { ++replays; }), first);
    Frames(1);
    EXPECT_EQ(OffersInScene(), 1);
    EXPECT_EQ(replays, 0);
    const core::Ref<FreeUpPanel> firstRef(first);
    first->noThanksBt->Press();
    EXPECT_EQ(replays, 1);
    Frames(1);
    EXPECT_FALSE(firstRef) << "the closed offer is gone";
    // The next match end's replay gets an offer of its own.
    FreeUpPanel* next = FreeUpPanel::OfferBeforeReplay([this] { ++replays; });
    ASSERT_NE(next, nullptr);
    EXPECT_FALSE(next->closed());
    // Opening the new offer does not run its callback; the count is still the one from the first
    // closing.
    EXPECT_EQ(replays, 1);
}

TEST_F(FreeUpPanelTest, WithNoVideoLoadedTheOfferStaysOpen) {
    // The outcome is set before the press, so the request finds no video and no token is left
    // waiting.
    wrapper.SetOutcome(native::AdvertKind::Reward, native::AdvertOutcome::NoFill);
    FreeUpPanel* offer = Open(FreeUpPanel::kAttack);
    ASSERT_NE(offer, nullptr);
    offer->getBt->Press();
    EXPECT_EQ(IAP_Ad::PendingToken(), 0u);
    EXPECT_FALSE(offer->closed());
    EXPECT_EQ(replays, 0);
    offer->noThanksBt->Press();  // and it still closes into the replay
    EXPECT_EQ(replays, 1);
}

TEST_F(FreeUpPanelTest, ADestroyedOfferIgnoresItsVideosLateAnswer) {
    FreeUpPanel* offer = Open(FreeUpPanel::kAttack);
    ASSERT_NE(offer, nullptr);
    offer->getBt->Press();
    // The token is kept from before the destruction, as a video service would still hold it when
    // it answers late.
    const std::uint64_t token = IAP_Ad::PendingToken();
    ASSERT_NE(token, 0u);
    // Destroying the object is not a way of closing it: neither the replay nor the boost may
    // follow, even though the video was watched.
    core::Destroy(offer->gameObject());  // gone with its scene
    Frames(1);
    IAP_Ad::ADPlaySuccess(token);
    EXPECT_EQ(replays, 0);
    EXPECT_EQ(GameCtrl::freeUp, 0);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(FreeUpPanelTest, TheBackKeyDeclinesAndTheReplayFollows) {
    // The back key object is built from a template too, so its types have to be known before it is
    // loaded.
    RegisterPopupTypes();
    auto backAsset = core::Resources::Load<core::TemplateAsset>("UIPrefab/AndroidBack");
    ASSERT_TRUE(backAsset);
    core::Instantiate(*backAsset);
    ASSERT_TRUE(AndroidBack::instance);
    FreeUpPanel* offer = Open(FreeUpPanel::kHealth);
    ASSERT_NE(offer, nullptr);
    // The key finds the open offer without being told about it, and the result matches a press on
    // no thanks: one replay, no boost.
    AndroidBack::instance->OnClickAndroidBakc();
    EXPECT_EQ(replays, 1);
    EXPECT_TRUE(offer->closed());
    EXPECT_EQ(GameCtrl::freeUp, 0);
}

TEST_F(FreeUpPanelTest, ATemplateWithoutTheOfferReplaysAtOnce) {
    // This replaces the template with a bare object that has the name but not the component. The
    // cache is cleared so the next load reads the new file, and the fixture clears it again for
    // later tests.
    assets.Write("resources/FreeUpPanel.json", R"({"name": "FreeUpPanel"})");
    core::Resources::ClearCache();
    AdMgr::freeUpPercent = 1.0f;
    EXPECT_EQ(FreeUpPanel::OfferBeforeReplay([this] { ++replays; }), nullptr);
    // A broken offer must not block the player, so the replay runs inside the call, before null is
    // returned.
    EXPECT_EQ(replays, 1);
    EXPECT_TRUE(ErrorContains("holds no FreeUpPanel"));
    // Destruction happens at the end of the frame; after it the useless object must be gone from
    // the scene.
    Frames(1);
    EXPECT_EQ(core::GameObject::Find("FreeUpPanel"), nullptr);
}

// What a person sees, painted with the software back end at the two screen sizes.
class FreeUpPanelScreenTest : public FreeUpPanelTest {
protected:
    // Detaches before the base destructor takes down the objects, and also covers a test that left
    // its loop early on a failed ASSERT.
    ~FreeUpPanelScreenTest() override { render::RenderSystem::Instance().Detach(); }

    // Each label's text fits its box at the current size.
    static void ExpectTextsFit(core::GameObject* root) {
        for (ui::Text* text : root->GetComponentsInChildren<ui::Text>()) {
            // A label without text has no width to check.
            if (text->GetText().empty()) continue;
            auto* rect = text->gameObject()->GetComponent<ui::RectTransform>();
            // A failed ASSERT leaves only this helper, so the calling test carries on.
            ASSERT_NE(rect, nullptr);
            // Half a unit of slack absorbs rounding in the measured width.
            EXPECT_LE(text->preferredWidth(), rect->rect().width + 0.5f)
                << text->gameObject()->name() << ": " << text->GetText();
        }
    }
};

TEST_F(FreeUpPanelScreenTest, TheOfferIsReadableAtBothSizes) {
    struct Size {
        int w, h;
    };
    for (const Size s : {Size{1280, 720}, Size{2340, 1080}}) {
        SCOPED_TRACE(s.w);
        // The size is set before attaching and opening, so the layout is made for it from the
        // start.
        render::Screen::SetSize(s.w, s.h);
        render::RenderSystem::Instance().Attach(*engine);
        FreeUpPanel* offer = Open(FreeUpPanel::kAttack);
        ASSERT_NE(offer, nullptr);
        Frames(2);
        ExpectTextsFit(offer->gameObject());
        render::SoftwareBackend backend{s.w, s.h};
        render::DrawList list;
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        // TANK_PANELS_PNG=prefix keeps the pictures (prefixFreeUp1280.png, ...) for a person to look at.
        if (const char* keep = std::getenv("TANK_PANELS_PNG"))
            backend.SavePng(std::string(keep) + "FreeUp" + std::to_string(s.w) + ".png");
        // The orange video button sits just under the middle; the corners are dimmed.
        const float k = s.h / 720.0f;
        // The offsets are in units of a screen 720 high. At 1080 the factor is 1.5, so 172 and 190
        // become 258 and 285, and the same spot on the button is read at both sizes.
        const core::Color button =
            backend.PixelAt(s.w / 2 + static_cast<int>(172 * k), s.h / 2 - static_cast<int>(190 * k));
        EXPECT_GT(button.r, 0.7f);
        EXPECT_LT(button.b, 0.3f);
        const core::Color corner = backend.PixelAt(5, 5);
        // The limit is on the sum of three channels, so on average each is below 0.2.
        EXPECT_LT(corner.r + corner.g + corner.b, 0.6f);
        offer->NoThanks();
        Frames(1);
        // Detached here so the next size attaches anew.
        render::RenderSystem::Instance().Detach();
    }
}

}  // namespace
