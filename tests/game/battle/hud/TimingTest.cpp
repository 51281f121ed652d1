// The start countdown pinned in frames from its first frame: the computer tanks held one frame
// later, "3" half a second after that, one step a second, the end and the tanks let go, the root
// gone 4 s later; tower defence keeps them still, the tutorial gets its last step.
#include <gtest/gtest.h>

#include <map>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/TimmingCtrl.h"
#include "game/frame/GameEvent.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

using battle_test::BattleTest;

// Steps the start countdown frame by frame and notes when each change happens. The constructor
// switches the computer tanks on and listens for the timing and tutorial events; Run then builds
// the "Timming" template, steps it and fills the fields, which the tests compare afterwards. Both
// AI switches must be on beforehand, since Run recognises the hold by finding both off. The
// destructor removes the listeners, so no event reaches a dead fixture.
class TimingTest : public BattleTest {
protected:
    TimingTest() {
        TestCtrl::init();
        TestCtrl::SwitchBoth(true);
        GameEvent::eventTimming.AddListener(this, &TimingTest::OnTiming);
        GameEvent::evtGameGuidance.AddListener(this, &TimingTest::OnGuidance);
    }
    ~TimingTest() override {
        GameEvent::eventTimming.RemoveListener(this, &TimingTest::OnTiming);
        GameEvent::evtGameGuidance.RemoveListener(this, &TimingTest::OnGuidance);
    }
    void OnTiming(TimingState state) {
        // Kept as the engine's own frame number, unlike heldAt, goneAt and steps, so the tests
        // subtract first from it.
        if (state == TimingState::End) endFrame = engine->frameCount();
    }
    void OnGuidance(GuidanceState state) { guidance.push_back(state); }

    // Runs the countdown from its creation, noting the frame of every change.
    void Run(int frames) {
        auto asset = core::Resources::Load<core::TemplateAsset>("Timming");
        ASSERT_TRUE(asset);
        root = core::Instantiate(*asset);
        timing = root->transform()->Find("img")->gameObject()->GetComponent<Timing>();
        ASSERT_NE(timing, nullptr);
        image = timing->gameObject()->GetComponent<ui::Image>();
        go = timing->transform()->Find("GO")->gameObject();
        // The root is destroyed during a long run. These Refs turn empty then, while root, timing,
        // image and go must not be used any more.
        rootRef = root;
        timingRef = timing;
        // The next frame is the countdown's first and counts as 0.
        first = engine->frameCount() + 1;
        std::string shown;
        bool held = false;
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            const std::int64_t at = engine->frameCount() - first;
            TestCtrl* test = TestCtrl::instance.Get();
            // The held flag keeps the first such frame, so later changes of the switches don't
            // move heldAt.
            if (!held && !test->ai移动() && !test->ai攻击()) {
                held = true;
                heldAt = at;
            }
            if (!rootRef && goneAt < 0) goneAt = at;
            // A step is noted in the frame its text first differs from the last one seen, and its
            // look is read in that same frame.
            if (Timing* t = timingRef.Get(); t && t->shown() != shown) {
                shown = t->shown();
                steps[shown] = at;
                if (shown == "3") digitShows = image->enabled() && !image->sprite.empty() && !go->activeSelf();
                if (shown == "GO") goShows = !image->enabled() && go->activeSelf();
            }
        }
    }

    core::GameObject* root = nullptr;
    Timing* timing = nullptr;
    ui::Image* image = nullptr;
    core::GameObject* go = nullptr;
    core::Ref<core::GameObject> rootRef;
    core::Ref<Timing> timingRef;
    std::int64_t first = 0, heldAt = -1, goneAt = -1, endFrame = -1;
    std::map<std::string, std::int64_t> steps;
    std::vector<GuidanceState> guidance;
    bool digitShows = false, goShows = false;
};

TEST_F(TimingTest, TheCountdownRunsOnTheFrameClock) {
    Run(280);
    EXPECT_EQ(heldAt, 1);
    // Held at 1, plus half a second (15 frames), gives 16. Each step then adds 30: 46, 76, 106 and
    // the end at 136. Four more seconds, 120 frames, give 256 for the root.
    EXPECT_EQ(steps["3"], 16);
    EXPECT_EQ(steps["2"], 46);
    EXPECT_EQ(steps["1"], 76);
    EXPECT_EQ(steps["GO"], 106);
    EXPECT_EQ(endFrame - first, 136) << "4.5 s from the first frame";
    EXPECT_EQ(goneAt, 256) << "the root goes 4 s after the end";
    EXPECT_TRUE(digitShows) << "a digit is a sprite, no text";
    EXPECT_TRUE(goShows) << "GO is the text, no sprite";
    EXPECT_TRUE(TestCtrl::instance->ai攻击());
    EXPECT_TRUE(TestCtrl::instance->ai移动());
    EXPECT_TRUE(guidance.empty()) << "no tutorial step outside the tutorial";
}

TEST_F(TimingTest, TowerDefenceEndsWithTheTanksStillAndTheTutorialGetsItsLastStep) {
    GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::TD;
    GlobalPersistanceData::isGuidance = true;
    // Four frames past the end at 136, enough to see what the end sets and long before the root
    // goes.
    Run(140);
    ASSERT_EQ(endFrame - first, 136);
    EXPECT_TRUE(TestCtrl::instance->ai攻击());
    EXPECT_FALSE(TestCtrl::instance->ai移动());
    EXPECT_EQ(guidance, (std::vector<GuidanceState>{GuidanceState::OnGuidFinish}));
}

TEST_F(TimingTest, GoShowsTextOneTwentyTwoAndLetsTouchesThrough) {
    // Stops between GO at 106 and the end at 136, while the root and its children still exist to
    // be read.
    Run(110);
    ui::Text* text = go->GetComponent<ui::Text>();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), MainMenuUICtrl::getContentTxt("122"));
    auto* group = root->GetComponent<ui::CanvasGroup>();
    ASSERT_NE(group, nullptr);
    EXPECT_FALSE(group->blocksRaycasts);
}

}  // namespace
