// Pop-up animations on the fake clock, interrupted animations, the backdrop
// behind the upmost pop-up and its fades, and clips played to their end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/PopupFixture.h"
#include "game/frame/UITweenTool.h"
#include "platform/core/AnimationClip.h"
#include "platform/core/Animator.h"
#include "platform/tween/Ease.h"

namespace {

using popup_test::PopupTest;

// The scale at `t` seconds into a stage from `from` to `to` of `length` seconds.
float Stage(float from, float to, float length, float t) {
    // The time counts from the start of the stage, not of the whole animation, so a caller in a
    // second stage subtracts the length of the first. For frame 8 of a hide that is 8/30 - 0.25,
    // about 0.017 s into the shrink.
    return from + (to - from) * tween::Evaluate(tween::kDefaultEase, t / length);
}

struct Keyframe {
    int frame;  ///< frames of 1/30 s after the call
    float scale;
};

struct AnimationCase {
    const char* name;
    bool show;
    std::vector<Keyframe> keys;
    int doneFrame;  ///< the first frame after which the callback has run
};

class ScaleKeyframeTest : public PopupTest, public testing::WithParamInterface<AnimationCase> {};

TEST_P(ScaleKeyframeTest, FollowsTheStagesAndCallsBackAtTheEnd) {
    const AnimationCase& c = GetParam();
    ui::CanvasGroup* popup = Popup("popup", Canvas());
    core::Transform* t = popup->transform();
    bool done = false;
    if (c.show)
        Tool().UIShow(
            t, [&] { done = true; }, true);
    else
        Tool().UIHide(
            t, [&] { done = true; }, true);
    int frame = 0;
    for (const Keyframe& k : c.keys) {
        // Key frames are counted from the call, so only the difference is run and the keys must be
        // in ascending order. The first key, frame 0, checks the scale that the call itself sets.
        Frames(k.frame - frame);
        frame = k.frame;
        SCOPED_TRACE(frame);
        EXPECT_NEAR(t->localScale().x, k.scale, 1e-4f);
        EXPECT_NEAR(t->localScale().z, k.scale, 1e-4f);
        // The keys include the frame just before doneFrame and doneFrame itself, so a callback one
        // frame early or late fails.
        EXPECT_EQ(done, frame >= c.doneFrame);
    }
}

// A show grows from 0.8 to 1.2 in 0.2 s, six frames, and settles to 1.0 in 0.1 s, three more, so
// it is done at frame 9. A hide has two stages of 0.25 s, 7.5 frames each: the change falls
// between frames 7 and 8, and the time left over must carry into the second stage for it to end at
// frame 15. The last key of each case checks that the scale then stays put.
INSTANTIATE_TEST_SUITE_P(Stages, ScaleKeyframeTest,
                         testing::Values(AnimationCase{"show",
                                                       true,
                                                       {{0, 0.8f},
                                                        {3, Stage(0.8f, 1.2f, 0.2f, 0.1f)},
                                                        {6, 1.2f},
                                                        {7, Stage(1.2f, 1.0f, 0.1f, 1.0f / 30)},
                                                        {8, Stage(1.2f, 1.0f, 0.1f, 2.0f / 30)},
                                                        {9, 1.0f},
                                                        {12, 1.0f}},
                                                       9},
                                         AnimationCase{"hide",
                                                       false,
                                                       {{0, 1.0f},
                                                        {3, Stage(1.0f, 1.2f, 0.25f, 0.1f)},
                                                        {7, Stage(1.0f, 1.2f, 0.25f, 7.0f / 30)},
                                                        {8, Stage(1.2f, 0.0f, 0.25f, 8.0f / 30 - 0.25f)},
                                                        {14, Stage(1.2f, 0.0f, 0.25f, 14.0f / 30 - 0.25f)},
                                                        {15, 0.0f},
                                                        {18, 0.0f}},
                                                       15}),
                         [](const testing::TestParamInfo<AnimationCase>& info) {
                             // Test names may hold only letters, digits and underscores, which any
                             // new case name has to respect.
                             return std::string(info.param.name);
                         });

// No frame is run in this test, so both the scale and the callback must be finished when each call
// returns.
TEST_F(PopupTest, WithoutAnimationTheEndScaleAndCallbackComeInTheCall) {
    ui::CanvasGroup* popup = Popup("popup", Canvas());
    int calls = 0;
    Tool().UIShow(
        popup->transform(), [&] { ++calls; }, false);
    EXPECT_EQ(calls, 1);
    EXPECT_FLOAT_EQ(popup->transform()->localScale().y, 1.0f);
    Tool().UIHide(
        popup->transform(), [&] { ++calls; }, false);
    EXPECT_EQ(calls, 2);
    EXPECT_FLOAT_EQ(popup->transform()->localScale().y, 0.0f);
    Tool().UIShow(popup->transform(), nullptr, false);  // no callback is fine
    EXPECT_FLOAT_EQ(popup->transform()->localScale().y, 1.0f);
}

TEST_F(PopupTest, AnInterruptedAnimationJumpsToTheNewStartAndNeverCallsBack) {
    ui::CanvasGroup* popup = Popup("popup", Canvas());
    core::Transform* t = popup->transform();
    bool showDone = false, hideDone = false;
    Tool().UIShow(
        t, [&] { showDone = true; }, true);
    Frames(4);
    Tool().UIHide(
        t, [&] { hideDone = true; }, true);
    // Four frames into the show the scale is on its way up to 1.2, yet the hide does not continue
    // from there: it sets its own start of 1.0 at once.
    EXPECT_FLOAT_EQ(t->localScale().x, 1.0f);
    Frames(5);
    Tool().UIShow(t, nullptr, true);
    EXPECT_FLOAT_EQ(t->localScale().x, 0.8f);
    // One second is longer than either interrupted animation had left, so a callback that survived
    // the interruption would have run by now.
    Frames(30);
    EXPECT_FALSE(showDone);
    EXPECT_FALSE(hideDone);
    EXPECT_NEAR(t->localScale().x, 1.0f, 1e-5f);
}

TEST_F(PopupTest, TheHidesFirstStageIsWhatBlocksBackdropClicks) {
    ui::CanvasGroup* popup = Popup("popup", Canvas());
    Tool().UIHide(popup->transform(), nullptr, true);
    Frames(3);
    // The uiTween handle covers only the first 0.25 s of a hide: it is playing at 0.1 s and no
    // longer at 0.3 s, although the popup is still shrinking then.
    EXPECT_TRUE(Tool().uiTween.IsPlaying());
    Frames(6);  // 0.3 s: into the second stage
    EXPECT_GT(popup->transform()->localScale().x, 0.0f);
    EXPECT_FALSE(Tool().uiTween.IsPlaying());
    // A show during the first stage ends it, and the block with it.
    Tool().UIHide(popup->transform(), nullptr, true);
    Frames(2);
    Tool().UIShow(popup->transform(), nullptr, true);
    Frames(1);
    EXPECT_FALSE(Tool().uiTween.IsPlaying());
}

TEST_F(PopupTest, AFadeTheCallerStartsAfterTheCallIsNotKilled) {
    ui::CanvasGroup* popup = Popup("popup", Canvas());
    popup->SetAlpha(1);
    tween::Fade(popup, 0.0f, 0.5f);  // a fade of the hide before: killed by the show
    Frames(3);
    Tool().UIShow(popup->transform(), nullptr, true);
    // The show must kill old fades within its own call. If it waited until the next frame, this
    // new fade would be killed too and the alpha would not reach 1.
    tween::Fade(popup, 1.0f, 0.5f);
    Seconds(0.5f);
    EXPECT_NEAR(popup->alpha, 1.0f, 1e-5f);
}

TEST_F(PopupTest, TheCallbackMayStartTheNextAnimation) {
    ui::CanvasGroup* popup = Popup("popup", Canvas());
    core::Transform* t = popup->transform();
    bool hidden = false;
    Tool().UIShow(
        t,
        [&] {
            Tool().UIHide(
                t, [&] { hidden = true; }, true);
        },
        true);
    // The show takes 9 frames and the hide started from its callback 15, together the 24 frames of
    // 0.8 s. The hide must survive the ending of the animation whose callback started it.
    Seconds(0.3f + 0.5f);
    EXPECT_TRUE(hidden);
    EXPECT_NEAR(t->localScale().x, 0.0f, 1e-5f);
}

TEST_F(PopupTest, PlayAnimationCallsBackOnTheFirstFrameTheClipHasStopped) {
    core::GameObject* go = core::GameObject::Create("animated");
    auto* anim = go->AddComponent<core::Animation>();
    auto clip = std::make_shared<core::AnimationClip>();
    clip->name = "pop";
    clip->length = 0.5f;
    anim->AddClip(clip);
    int calls = 0;
    Tool().playAnimation(
        anim, "pop", [&] { ++calls; }, 2.0f);  // twice as fast: 0.25 s
    EXPECT_TRUE(anim->IsPlaying("pop"));
    EXPECT_FLOAT_EQ(anim->GetSpeed("pop"), 2.0f);
    // At double speed the 0.5 s clip ends after 7.5 frames: six frames are still inside it, and
    // the four after them are past its end.
    Frames(6);
    EXPECT_EQ(calls, 0);
    Frames(4);
    EXPECT_FALSE(anim->IsPlaying());
    EXPECT_EQ(calls, 1);
    // More frames after the end must not call back a second time.
    Frames(5);
    EXPECT_EQ(calls, 1);

    // A clip the player does not have: nothing plays, so the callback comes at once.
    Tool().playAnimation(
        anim, "missing", [&] { ++calls; }, 1.0f);
    EXPECT_EQ(calls, 2);
    // A player destroyed while playing counts as stopped.
    Tool().playAnimation(
        anim, "pop", [&] { ++calls; }, 0.1f);
    // At a speed of 0.1 the clip would last 5 s, so a callback within two frames can only come
    // from the destruction.
    core::DestroyImmediate(go);
    Frames(2);
    EXPECT_EQ(calls, 3);
}

// The backdrop in the menu: "shadowBar" beside the pop-ups on one canvas.
class ShadowTest : public PopupTest {
protected:
    // The menu is created before the bar, so the bar starts in front of it; pop-ups are added to
    // the same canvas later. The tests read the layering from these sibling positions.
    ShadowTest() {
        back = Back();
        Tool().Init();
        canvas = Canvas();
        core::GameObject::CreateWith<ui::RectTransform>("menu", canvas);
        bar = core::GameObject::CreateWith<ui::RectTransform>("shadowBar", canvas);
        barImage = bar->AddComponent<ui::Image>();
    }
    // Shows a pop-up and then puts it on the back stack, both in the same frame. The backdrop is
    // placed one frame after a show, by which time the new pop-up is already the upmost one on the
    // stack.
    ui::CanvasGroup* Open(const std::string& name) {
        ui::CanvasGroup* p = Popup(name, canvas);
        Tool().UIShow(p->transform(), nullptr, true);
        back->PushBackStack(p, nullptr);
        return p;
    }
    // Null until a backdrop has been made, so tests check it before reading its alpha or input
    // flags.
    [[nodiscard]] ui::CanvasGroup* Shadow() const { return Tool().group.Get(); }
    [[nodiscard]] int IndexOf(const core::GameObject* go) const { return go->transform()->GetSiblingIndex(); }

    AndroidBack* back = nullptr;
    ui::RectTransform* canvas = nullptr;
    core::GameObject* bar = nullptr;
    ui::Image* barImage = nullptr;
};

TEST_F(ShadowTest, AppearsOneFrameAfterAShowAndFadesInBehindTheUpmostPopup) {
    ui::CanvasGroup* first = Open("first");
    EXPECT_EQ(Shadow(), nullptr);
    Frames(1);
    ASSERT_NE(Shadow(), nullptr);
    EXPECT_EQ(Shadow()->transform()->parent(), bar->transform());
    EXPECT_TRUE(Shadow()->interactable);
    EXPECT_EQ(Tool().shadowImg.Get(), barImage);
    // Later siblings are drawn on top, so the place just before the pop-up puts the backdrop
    // behind it and in front of everything else.
    EXPECT_EQ(IndexOf(bar), IndexOf(first->gameObject()) - 1);
    Seconds(0.5f);
    EXPECT_NEAR(Shadow()->alpha, 1.0f, 1e-5f);

    ui::CanvasGroup* second = Open("second");
    Frames(1);
    // The one bar moves up instead of a second being made: the order is now menu, first, bar,
    // second, and the first pop-up lies under the backdrop.
    EXPECT_EQ(IndexOf(bar), IndexOf(second->gameObject()) - 1);
    EXPECT_LT(IndexOf(first->gameObject()), IndexOf(bar));
    EXPECT_EQ(canvas->GetChild(canvas->childCount() - 1), second->transform());
}

TEST_F(ShadowTest, BackFromTheTopPutsItBehindTheOneBelowAndTheLastFadesItOut) {
    ui::CanvasGroup* first = Open("first");
    Open("second");
    Seconds(0.6f);
    back->OnClickAndroidBakc();
    // No frame has run since the back call, so the bar must move within that call, unlike the
    // one-frame wait after a show.
    EXPECT_EQ(IndexOf(bar), IndexOf(first->gameObject()) - 1);
    EXPECT_TRUE(Shadow()->interactable);

    Seconds(0.6f);
    back->OnClickAndroidBakc();
    // Faded over half a second, then no longer taking input; the bar's image goes off.
    Seconds(0.25f);
    // Halfway through the fade the backdrop still takes input; it gives that up only when the fade
    // has ended.
    EXPECT_GT(Shadow()->alpha, 0.05f);
    EXPECT_TRUE(Shadow()->interactable);
    Seconds(0.25f);
    EXPECT_NEAR(Shadow()->alpha, 0.0f, 1e-5f);
    EXPECT_FALSE(Shadow()->interactable);
    EXPECT_FALSE(Shadow()->blocksRaycasts);
    EXPECT_FALSE(barImage->enabled());
}

TEST_F(ShadowTest, APopupOpenedWhileItFadesOutKeepsIt) {
    Open("first");
    Seconds(0.6f);
    back->OnClickAndroidBakc();
    Frames(5);  // fading out
    // Five frames are a sixth of a second into the half-second fade-out. The new pop-up must
    // cancel the end of that fade as well as its alpha change, or the backdrop would stop taking
    // input under an open pop-up.
    Open("second");
    Seconds(1.0f);
    EXPECT_NEAR(Shadow()->alpha, 1.0f, 1e-5f);
    EXPECT_TRUE(Shadow()->interactable);
}

TEST_F(ShadowTest, AClickIsIgnoredWhileAFadeOrAHidesFirstStagePlays) {
    ui::CanvasGroup* first = Open("first");
    ui::CanvasGroup* second = Open("second");
    Frames(1);
    // One frame after the show the half-second fade-in is still running, so the press neither
    // counts as a click nor closes the second pop-up.
    Shadow()->GetComponent<ui::Button>()->Press();  // fading in
    EXPECT_EQ(Clicks(), 0);
    EXPECT_TRUE(second->interactable);

    Seconds(0.5f);
    Shadow()->GetComponent<ui::Button>()->Press();
    // The backdrop's own click and the hide's.
    EXPECT_EQ(Clicks(), 2);
    // The closed pop-up loses its input as soon as the hide starts, while the one below keeps its
    // own.
    EXPECT_FALSE(second->interactable);
    EXPECT_TRUE(first->interactable);
    Frames(2);  // the hide's first stage
    // Two frames are well inside the hide's first 0.25 s. Calling the handler directly goes around
    // the button, so the handler itself must refuse, or a quick second click would close the first
    // pop-up too.
    Tool().OnShadowClick();
    EXPECT_TRUE(first->interactable);
}

TEST_F(ShadowTest, OutsideTheMainMenuNothingIsMade) {
    Tool().isMain = false;
    Open("first");
    Seconds(0.6f);
    // The pop-up has had time to finish opening, so a missing backdrop here is not just one that
    // has yet to appear.
    EXPECT_EQ(Shadow(), nullptr);
    EXPECT_EQ(bar->transform()->childCount(), 0);
}

TEST_F(ShadowTest, ASceneWithoutShadowBarShowsPopupsWithoutABackdrop) {
    core::DestroyImmediate(bar);
    ui::CanvasGroup* first = Open("first");
    Open("second");
    Seconds(0.6f);
    EXPECT_EQ(Shadow(), nullptr);
    back->OnClickAndroidBakc();
    back->OnClickAndroidBakc();
    Seconds(0.6f);
    EXPECT_FALSE(first->interactable);
    // Two shows and two backs all need the bar, but its absence may be logged just once.
    EXPECT_EQ(std::count_if(logLines.begin(), logLines.end(),
                            [](const std::string& l) { return l.find("shadowBar") != std::string::npos; }),
              1);
}

TEST_F(ShadowTest, ANewSceneGetsItsOwnBackdrop) {
    Open("first");
    Frames(1);
    // This reference becomes empty when its object is destroyed, so it can be tested after the
    // load, where a plain pointer would dangle.
    core::Ref<ui::CanvasGroup> old(Shadow());
    // The stack still names a pop-up of the scene about to go, so it is emptied before the load.
    back->ClearStack();
    engine->LoadScene(5);
    EXPECT_FALSE(old);
    ui::RectTransform* next = Canvas();
    core::GameObject* nextBar = core::GameObject::CreateWith<ui::RectTransform>("shadowBar", next);
    ui::CanvasGroup* p = Popup("p", next);
    back->PushBackStack(p, nullptr);
    // Called directly, this makes the backdrop at once, without the frame that a show waits for.
    Tool().UpdateShadow();
    ASSERT_NE(Shadow(), nullptr);
    EXPECT_EQ(Shadow()->transform()->parent(), nextBar->transform());
}

}  // namespace
