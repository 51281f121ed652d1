// The rating prompt: one count per death screen, the closable ask at the 3rd,
// the fixed one at the 8th, a day's rest after a decline, none after rating;
// and the older manager's comment flag, first play date and store page.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/SaveKeys.h"
#include "game/services/CommentCtrl.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/RateGuid.h"
#include "game/services/ServiceTypes.h"
#include "game/services/StoreKitMgr.h"
#include "game/services/StoreLink.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Device.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace {

// Plays death screens one after another with the real prompt template and checks what the player
// sees, what is saved and which addresses the device was asked to open. RateGuid counts deaths in
// static state that outlives each prompt, and its ResetForTests() stands for a new run, while the
// rating and the decline time are kept by GlobalPersistanceData. The last tests cover the older
// manager and its comment panel, which lead to the same configured store page.
constexpr const char* kStore = "https://store.example.com/tank-arena";

// Holds at most one prompt at a time, made by Death(). The helpers below it read the prompt's
// state after the fade has ended.
class RateGuidTest : public services_test::ServicesTest {
protected:
    RateGuidTest() {
        // The test's own folder comes first and the game's assets second, so the prompt is built
        // from the template the game ships.
        core::SetAssetRoots({assets.path(), TANK_ASSETS_DIR});
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        // Types are registered before any template is loaded, since a template names its
        // components by type.
        RegisterServiceTypes();
        RateGuid::ResetForTests();
        GlobalPersistanceData::ResetForTests();
        core::CurrentDevice().SetHeadless(true);  // addresses are recorded, never opened
        SetSetting("store.pageUrl", kStore);
        engine->CreateScene("match", 1);
    }
    ~RateGuidTest() override {
        // Destroying a prompt changes the static show flag, so the objects go before the static
        // state is reset.
        engine->DestroyAllObjects();
        RateGuid::ResetForTests();
        GlobalPersistanceData::ResetForTests();
        // Keeps templates loaded through this test's folders from being served to a later test.
        core::Resources::ClearCache();
    }

    // One death screen: the prompt made, its first frame run and the fade done.
    RateGuid* Death() {
        // The previous prompt is removed at once, so its teardown cannot touch the static flag
        // after the new prompt has set it.
        if (RateGuid* last = prompt.Get()) core::DestroyImmediate(last->gameObject());
        auto asset = core::Resources::Load<core::TemplateAsset>(RateGuid::kResource);
        EXPECT_TRUE(asset);
        core::GameObject* go = core::Instantiate(*asset);
        prompt = go->GetComponent<RateGuid>();
        // 20 frames are two thirds of a second, enough for the fade to end; the helpers compare
        // alpha with exactly 0 and 1.
        Frames(20);
        return prompt.Get();
    }
    // The static flag and the canvas group must agree. In the middle of a fade neither this nor
    // Hidden() is true, so a false here does not mean that the prompt is hidden.
    [[nodiscard]] bool Showing() const {
        const auto* group = prompt->GetComponent<ui::CanvasGroup>();
        return RateGuid::IsRateGuidShow && group->alpha == 1.0f && group->interactable && group->blocksRaycasts;
    }
    [[nodiscard]] bool Hidden() const {
        const auto* group = prompt->GetComponent<ui::CanvasGroup>();
        return !RateGuid::IsRateGuidShow && group->alpha == 0.0f && !group->interactable && !group->blocksRaycasts;
    }
    [[nodiscard]] bool CloseShown() const { return prompt->CloseBtn->gameObject()->activeSelf(); }
    // The total so far; tests that open the store take it beforehand and compare.
    [[nodiscard]] std::size_t Opened() const { return core::CurrentDevice().OpenedUrls().size(); }

    // Runs the fades. As a member it outlives the destructor body, where the prompts that use it
    // are destroyed.
    tween::TweenEngine tweens{*engine};
    core::Ref<RateGuid> prompt;
};

TEST_F(RateGuidTest, AsksAtTheThirdDeathWithCloseAndAtTheEighthWithout) {
    // Goes one past the eighth death, to show that the ninth does not ask again.
    for (int death = 1; death <= 9; ++death) {
        SCOPED_TRACE(death);
        ASSERT_NE(Death(), nullptr);
        EXPECT_EQ(RateGuid::DeadCount, death);
        if (death == 3 || death == 8) {
            EXPECT_TRUE(Showing());
            EXPECT_EQ(CloseShown(), death == 3);
            // Invoking the event runs the listeners directly, so it works even when the button is
            // not shown.
            prompt->CloseBtn->onClick.Invoke();  // the 8th's hidden close still only hides
            EXPECT_TRUE(Hidden());
        } else {
            EXPECT_TRUE(Hidden());
        }
    }
    // Closing records nothing, so the 8th could still ask.
    EXPECT_EQ(GlobalPersistanceData::LastShowRateTime(), 0);
}

TEST_F(RateGuidTest, ADeclineHoldsTheEighthDeathBackForADay) {
    struct Case {
        std::int64_t secondsLater;
        bool asks;
    };
    // The last two rows sit on either side of the limit: after 86,399 seconds the prompt still
    // rests, after exactly 86,400 it asks.
    for (const Case c : {Case{3'600, false}, Case{86'399, false}, Case{86'400, true}}) {
        SCOPED_TRACE(c.secondsLater);
        RateGuid::ResetForTests();
        // Removes the decline saved by the previous row, which the reset of the death count does
        // not touch.
        GlobalPersistanceData::LastShowRateTime(0);
        clock.Set(1'780'000'000.0);
        for (int i = 0; i < 3; ++i) Death();
        ASSERT_TRUE(Showing());
        prompt->NoBtn->Press();
        EXPECT_TRUE(Hidden());
        EXPECT_EQ(GlobalPersistanceData::LastShowRateTime(), 1'780'000'000);
        clock.Set(1'780'000'000.0 + static_cast<double>(c.secondsLater));
        // Three deaths before the decline and five after it make eight, the next count that can
        // ask.
        for (int i = 0; i < 5; ++i) Death();
        EXPECT_EQ(RateGuid::DeadCount, 8);
        EXPECT_EQ(Showing(), c.asks);
    }
    EXPECT_EQ(Opened(), 0u);
}

TEST_F(RateGuidTest, RatingOpensTheStoreOnceAndNothingAsksAgain) {
    const std::size_t before = Opened();
    for (int i = 0; i < 3; ++i) Death();
    ASSERT_TRUE(Showing());
    prompt->YesBtn->Press();
    EXPECT_TRUE(Hidden());
    EXPECT_TRUE(GlobalPersistanceData::IsRate());
    ASSERT_EQ(Opened(), before + 1);
    EXPECT_EQ(core::CurrentDevice().OpenedUrls().back().url, kStore);

    // Kept across runs: a later run's 8th death neither asks nor wires its buttons.
    RateGuid::ResetForTests();
    for (int i = 0; i < 8; ++i) Death();
    EXPECT_TRUE(Hidden());
    // The buttons are hidden, so their events are raised directly. Had listeners been attached,
    // this would save a decline time and the next line would open the store.
    prompt->NoBtn->onClick.Invoke();
    prompt->YesBtn->onClick.Invoke();
    EXPECT_EQ(GlobalPersistanceData::LastShowRateTime(), 0);
    EXPECT_EQ(Opened(), before + 1);
}

TEST_F(RateGuidTest, ADestroyedPromptNoLongerHoldsTheDeathScreen) {
    for (int i = 0; i < 3; ++i) Death();
    ASSERT_TRUE(RateGuid::IsRateGuidShow);
    core::DestroyImmediate(prompt->gameObject());
    // The flag is static and would stay true after its prompt is gone, so the destruction itself
    // has to clear it.
    EXPECT_FALSE(RateGuid::IsRateGuidShow);
}

// Only a configured https address reaches the URL opener; anything else is
// reported by its setting and nothing opens.
TEST_F(RateGuidTest, TheStorePageMustBeAConfiguredHttpsAddress) {
    struct Case {
        const char* url;
        bool opens;
    };
    // An https prefix alone is not enough: an address with a user part and one with no host are
    // refused too.
    for (const Case c :
         {Case{kStore, true}, Case{"", false}, Case{"http://store.example.com/x", false},
          Case{"http://127.0.0.1/x", false}, Case{"javascript:alert(1)", false}, Case{"file:///etc/passwd", false},
          Case{"https://user@store.example.com/", false}, Case{"https://", false}, Case{"; rm -rf ~", false}}) {
        SCOPED_TRACE(c.url);
        SetSetting("store.pageUrl", c.url);
        const std::size_t before = Opened();
        const std::size_t reports = errors().size();
        EXPECT_EQ(storelink::OpenStorePage(), c.opens);
        EXPECT_EQ(Opened(), before + (c.opens ? 1u : 0u));
        if (!c.opens) {
            // Makes sure a new report exists before the last one is read, so an older report
            // cannot satisfy the check.
            ASSERT_GT(errors().size(), reports);
            EXPECT_NE(errors().back().find("store.pageUrl"), std::string::npos);
        }
    }
}

TEST_F(RateGuidTest, StoreKitMgrTimesOnlyWhenTheFirstPlayLiesBeforeToday) {
    struct Case {
        const char* name;
        // Empty means that no first play date is saved for the row.
        std::optional<save::DateTime> firstPlay;
        bool commented;
        // Decided by calendar date and not by 24 hours: the row "yesterday" lies 21 hours and 26
        // minutes before the clock, yet timing starts.
        bool timing;
    };
    // The clock reads 2026-05-28 20:26 UTC, offset 0.
    const Case cases[] = {
        {"fresh install", std::nullopt, false, false},
        {"earlier today", save::MakeDateTime(2026, 5, 28, 1), false, false},
        {"yesterday", save::MakeDateTime(2026, 5, 27, 23), false, true},
        {"last year", save::MakeDateTime(2025, 12, 30), false, true},
        {"commented already", save::MakeDateTime(2025, 12, 30), true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        save::SaveFile& values = Values();
        // The previous row's manager may have written this date, and a row without one must start
        // with the key missing.
        values.Delete(savekeys::kLastPlayTimeStoreKit);
        values.Save(savekeys::kHasShowComment, c.commented);
        if (c.firstPlay) values.Save(savekeys::kLastPlayTimeStoreKit, *c.firstPlay);
        core::GameObject* go = core::GameObject::Create("StoreKitMgr");
        StoreKitMgr* mgr = go->AddComponent<StoreKitMgr>();
        mgr->Init();
        EXPECT_EQ(mgr->hasShowComment, c.commented);
        EXPECT_EQ(mgr->isTiming, c.timing);
        // Runs the full waiting time at 30 frames a second, with two frames to spare.
        Frames(static_cast<int>(StoreKitMgr::kArriveSeconds) * 30 + 2);
        EXPECT_EQ(mgr->isArriveTime, c.timing);
        // The date is written as the manager goes, so it has to be destroyed before the checks
        // below.
        core::DestroyImmediate(go);
        // The first play time is written once, when the manager goes.
        const bool loaded = !c.commented;
        // A fresh install gains the key here. In the row "commented already" the key exists only
        // because the row saved it.
        EXPECT_EQ(values.Exists(savekeys::kLastPlayTimeStoreKit), loaded || c.firstPlay.has_value());
        if (c.firstPlay) {
            // A date already saved must not be replaced by the current one, or the first play
            // would move forward with every run.
            EXPECT_EQ(values.Load<save::DateTime>(savekeys::kLastPlayTimeStoreKit, {}), *c.firstPlay);
        }
    }
}

TEST_F(RateGuidTest, TheCommentPanelRemembersTheCommentAndOpensTheStore) {
    auto asset = core::Resources::Load<core::TemplateAsset>(CommentCtrl::kResource);
    ASSERT_TRUE(asset);
    core::GameObject* go = core::Instantiate(*asset);
    auto* panel = go->GetComponent<CommentCtrl>();
    ASSERT_NE(panel, nullptr);
    Frames(1);
    panel->Show();
    Frames(10);
    EXPECT_EQ(panel->canvasGroup->alpha, 1.0f);
    const std::size_t before = Opened();
    panel->CommentBt->Press();
    // Input is cut off at once, before the fade has run, so a second press cannot open the store
    // again while the panel disappears.
    EXPECT_FALSE(panel->canvasGroup->interactable);
    Frames(20);
    EXPECT_EQ(panel->canvasGroup->alpha, 0.0f);
    EXPECT_TRUE(Values().Load<bool>(savekeys::kHasShowComment, false));
    // The manager has to know as well as the save file, since it decides from this flag whether to
    // start timing.
    EXPECT_TRUE(StoreKitMgr::Instance().hasShowComment);
    EXPECT_EQ(Opened(), before + 1);
}

}  // namespace
