// The joystick's events and knob, templates with rectangles, layout contracts,
// animation clips and tweens of user-interface values.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/AnimationClip.h"
#include "platform/core/Animator.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/Layout.h"
#include "platform/ui/LayoutContract.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {

using core::Vector2;
using ui_test::UiTest;

// Records what the stick reports while it happens: the order of start and end, the directions sent
// between them, and where the knob stood at both moments. The tests then drive the pointer and
// compare these records.
class JoystickTest : public UiTest {
protected:
    JoystickTest() {
        // The stick is centred on (200, 200) and covers 140 to 260 both ways, which is what the
        // press points in the tests are chosen against.
        ui::RectTransform* r = Rect("Move", {200, 200}, {120, 120});
        r->gameObject()->AddComponent<ui::Image>();
        joystick = r->gameObject()->AddComponent<ui::Joystick>();
        joystick->radius = 60;
        // With false, a drag in the right half of the screen is ignored; with true it steers. The
        // last test checks both.
        joystick->SetTouchAreaHalf(false);
        joystick->onMoveStart.AddListener([this] {
            events.push_back("start");
            startPosition = joystick->transform()->position();
        });
        joystick->onMove.AddListener([this](Vector2 d) { moves.push_back(d); });
        // The finger's place comes with the event, but the knob's has to be read here, before the
        // stick returns to rest.
        joystick->onMoveEnd.AddListener([this](Vector2 p) {
            events.push_back("end");
            endTouch = p;
            endPosition = joystick->transform()->position();
        });
    }
    ui::Joystick* joystick = nullptr;
    // Holds just "start" and "end". Moves are kept apart, so the order can be compared exactly
    // however many moves a drag sends.
    std::vector<std::string> events;
    // Directions as sent: the finger's offset divided by the radius, cut to length 1 beyond it.
    std::vector<Vector2> moves;
    core::Vector3 startPosition, endPosition;
    // Where the finger lifted, in screen pixels. It is not the knob's place: after the long drag
    // it is 300 while the knob stopped at 260.
    Vector2 endTouch;
};

TEST_F(JoystickTest, ADragGivesMovesAndOneMoveEndWhereTheFingerLifted) {
    ASSERT_EQ(ui::Joystick::Find("Move"), joystick);
    // Four steps of 25 pixels put the finger 25, 50, 75 and 100 from where it was pressed, so the
    // first two are inside the radius of 60 and the last two beyond it.
    Drag({200, 200}, {300, 200}, 4);
    ASSERT_FALSE(moves.empty());
    // Past the radius the direction is a unit vector along the drag.
    EXPECT_NEAR(moves.back().x, 1, 1e-4f);
    EXPECT_NEAR(moves.back().y, 0, 1e-4f);
    // Inside the radius the direction keeps its strength: 25 of 60 gives about 0.417 and not a
    // full unit.
    EXPECT_NEAR(moves.front().x, 25.0f / 60.0f, 1e-4f);
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    EXPECT_NEAR(endTouch.x, 300, 1e-3f);
    // The knob travelled the radius and came back once the finger lifted.
    EXPECT_NEAR(endPosition.x - startPosition.x, 60, 1e-3f);
    EXPECT_NEAR(joystick->transform()->position().x, 200, 1e-3f);
    EXPECT_FALSE(joystick->isMoving());
}

// The press is 50 pixels left of and below the stick's centre. Were the offset measured from the
// centre, this tap would steer; it is measured from the point of the press, so there is no move
// and the knob stays put.
TEST_F(JoystickTest, ATapLeavesTheKnobWhereItStarted) {
    Tap({150, 150});
    EXPECT_EQ(events, (std::vector<std::string>{"start", "end"}));
    EXPECT_TRUE(moves.empty());
    EXPECT_LT((endPosition - startPosition).Magnitude(), 0.01f);
}

TEST_F(JoystickTest, TouchesOutsideItsAreaOrOnOtherWidgetsAndKeysNeverSteer) {
    Drag({900, 200}, {1000, 200});  // right half
    int clicks = 0;
    // The button covers x 360 to 440, inside the half of the screen where the stick listens, so
    // only the widget under the finger decides who gets the press.
    ui::RectTransform* b = Rect("Skill", {400, 100}, {80, 80});
    b->gameObject()->AddComponent<ui::Image>();
    b->gameObject()->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });
    // One pixel of travel is small enough to remain a click, which the count of 1 below confirms.
    Drag({400, 100}, {401, 101});
    input::Input::QueueKey(input::KeyCode::W, true);
    // The key is held over two frames, so a stick that polled the keyboard would have had time to
    // report a move.
    Frames(2);
    input::Input::QueueKey(input::KeyCode::W, false);
    Frames(1);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(moves.empty());
    EXPECT_EQ(clicks, 1);
    // The same drag as the first one now gives a start and an end, which shows that it was the
    // area that shut it out before.
    joystick->SetTouchAreaHalf(true);
    Drag({900, 200}, {1000, 200});
    EXPECT_EQ(events.size(), 2u);
}

// ---------------------------------------------------------------- templates

const char* kPanel = R"({
  "name": "Panel",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "CanvasGroup", "alpha": 0.5}, {"type": "Image", "color": "#202020"}],
  "children": [
    {"name": "Ok", "rect": {"anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0],
                            "anchoredPosition": [-10, 10], "sizeDelta": [120, 40]},
     "components": [{"type": "Image"}, {"type": "Button"}],
     "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "components": [{"type": "Text", "text": "OK", "fontSize": 20, "alignment": 4}]}]},
    {"name": "Volume", "rect": {"sizeDelta": [200, 20]},
     "components": [{"type": "Image"}, {"type": "Slider", "maxValue": 10, "value": 4, "fillRect": "Fill"}],
     "children": [{"name": "Fill", "rect": {}, "components": [{"type": "Image"}]}]}
  ]
})";

class TemplateTest : public UiTest {};

TEST_F(TemplateTest, RectNodesBuildRectTransformsPlacedInTheirParent) {
    std::string error;
    auto asset = core::TemplateAsset::Parse("panel.json", kPanel, error);
    ASSERT_TRUE(asset) << error;
    core::GameObject* panel = core::Instantiate(*asset, canvasRect());
    // The layout runs before any rectangle is read, so the stretched panel has the canvas's size
    // when its children are measured.
    canvas->UpdateLayout();
    // Find hands back a plain Transform. The cast gives null if the node was built without a
    // rectangle, so it is itself part of the check.
    auto* ok = dynamic_cast<ui::RectTransform*>(panel->transform()->Find("Ok"));
    ASSERT_NE(ok, nullptr);
    ui::Rect w = ok->WorldRect();
    // Anchor and pivot are both the bottom-right corner, so the offset of -10 puts the right edge
    // at 1280 - 10 = 1270.
    EXPECT_NEAR(w.x + w.width, 1270, 1e-3f);
    EXPECT_NEAR(w.y, 10, 1e-3f);
    auto* slider = panel->transform()->Find("Volume")->gameObject()->GetComponent<ui::Slider>();
    ASSERT_NE(slider, nullptr);
    EXPECT_EQ(slider->value(), 4);
    ASSERT_TRUE(slider->fillRect);
    // The slider shows its value by moving the fill's right anchor: 4 of 10 gives 0.4 of the
    // width.
    EXPECT_NEAR(slider->fillRect->anchorMax().x, 0.4f, 1e-4f);
}

TEST_F(TemplateTest, ACloneKeepsItsRectangles) {
    std::string error;
    auto asset = core::TemplateAsset::Parse("panel.json", kPanel, error);
    ASSERT_TRUE(asset) << error;
    core::GameObject* panel = core::Instantiate(*asset, canvasRect());
    // This Instantiate takes a live object and not an asset, so the rectangles have to come
    // through the copying of components, with no template to read them from.
    core::GameObject* copy = core::Instantiate(*panel, canvasRect());
    canvas->UpdateLayout();
    auto* ok = dynamic_cast<ui::RectTransform*>(panel->transform()->Find("Ok"));
    auto* okCopy = dynamic_cast<ui::RectTransform*>(copy->transform()->Find("Ok"));
    ASSERT_NE(dynamic_cast<ui::RectTransform*>(copy->transform()), nullptr);
    ASSERT_TRUE(ok && okCopy);
    EXPECT_EQ(okCopy->anchoredPosition(), ok->anchoredPosition());
    EXPECT_EQ(okCopy->sizeDelta(), ok->sizeDelta());
    EXPECT_NEAR(okCopy->WorldRect().x, ok->WorldRect().x, 1e-3f);
}

TEST_F(TemplateTest, ACloneLaysOutAsItsOriginal) {
    // The layout walks find groups, fitters, hints and graphics by the kind their
    // constructor marks; a clone is made by copying, and must be found the same way.
    ui::RectTransform* box = Rect("List", {300, 300}, {200, 10});
    auto* column = Add<ui::VerticalLayoutGroup>(box);
    column->spacing = 4;
    column->childForceExpandHeight = false;
    auto* fit = Add<ui::ContentSizeFitter>(box);
    // The box starts 10 high, so the 74 expected below can only come from the fitter taking the
    // column's preferred height.
    fit->verticalFit = static_cast<int>(ui::ContentSizeFitter::FitMode::PreferredSize);
    Rect("A", {0, 0}, {50, 30}, box);
    // An ignored child adds neither height nor spacing, and the column leaves it at (7, 7).
    Add<ui::LayoutElement>(Rect("Loose", {7, 7}, {20, 20}, box))->ignoreLayout = true;
    Add<ui::Image>(Rect("B", {0, 0}, {50, 40}, box));
    // The clone is taken before the layout has run, so the one pass below must find and lay out
    // both boxes by itself.
    core::GameObject* copy = core::Instantiate(*box->gameObject(), canvasRect());
    canvas->UpdateLayout();
    auto* copyBox = static_cast<ui::RectTransform*>(copy->transform());
    EXPECT_NEAR(box->size().y, 74, 1e-3f);  // 30 + 4 + 40, the loose child left out
    EXPECT_NEAR(copyBox->size().y, box->size().y, 1e-3f);
    for (const char* name : {"A", "Loose", "B"}) {
        auto* original = static_cast<ui::RectTransform*>(box->Find(name));
        auto* cloned = static_cast<ui::RectTransform*>(copyBox->Find(name));
        ASSERT_TRUE(original && cloned) << name;
        EXPECT_EQ(cloned->anchoredPosition(), original->anchoredPosition()) << name;
        EXPECT_EQ(cloned->sizeDelta(), original->sizeDelta()) << name;
    }
    // Asks for the base kind on the clone and expects the concrete group, since the layout looks
    // its groups up by kind.
    EXPECT_EQ(copy->GetComponentOfKind<ui::LayoutGroup>(), copy->GetComponent<ui::VerticalLayoutGroup>());
    EXPECT_NE(copyBox->Find("B")->gameObject()->GetComponentOfKind<ui::Graphic>(), nullptr);
}

TEST_F(TemplateTest, ABadRectIsAnErrorNamingTheKey) {
    std::string error;
    // The rect has no "anchors" key. Parsing gives a null asset, and the test looks for the key in
    // the message without fixing the rest of its wording.
    auto asset = core::TemplateAsset::Parse("bad.json", R"({"name": "X", "rect": {"anchors": [0, 0]}})", error);
    EXPECT_FALSE(asset);
    EXPECT_NE(error.find("anchors"), std::string::npos) << error;
}

TEST_F(TemplateTest, TheLayoutContractNamesMissingPathsAndWrongTypes) {
    std::string error;
    auto asset = core::TemplateAsset::Parse("panel.json", kPanel, error);
    ASSERT_TRUE(asset) << error;
    // An entry is a path below the root and the component wanted there. An empty path means the
    // root itself, and RectTransform may be asked for like a component.
    std::vector<ui::ContractEntry> good = {{"", "CanvasGroup"},
                                           {"Ok", "Button"},
                                           {"Ok/Label", "Text"},
                                           {"Volume", "Slider"},
                                           {"Volume/Fill", "RectTransform"}};
    EXPECT_TRUE(ui::CheckLayoutContract(asset->root(), good).empty());
    // Three ways to fail: an object without the component, a missing object, and a missing object
    // for which no type is asked. Errors come back in the order of the entries, so they can be
    // checked by index.
    std::vector<ui::ContractEntry> bad = {{"Ok/Label", "Button"}, {"Cancel", "Button"}, {"Ok/Label/Icon", ""}};
    std::vector<std::string> errors = ui::CheckLayoutContract(asset->root(), bad);
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("expected a Button"), std::string::npos);
    EXPECT_NE(errors[1].find("\"Cancel\": no such object"), std::string::npos);
    // Given a template's name, a template that cannot be found is an error even with no entries to
    // check.
    EXPECT_FALSE(ui::CheckLayoutContract("UIPrefab/none", {}).empty());
}

// ---------------------------------------------------------------- animation and tweens

TEST_F(TemplateTest, LegacyClipsAnimateRectanglesGroupsAndImages) {
    core::RegisterAnimationTypes();
    ui::RegisterTypes();  // the properties register on top of the animation types
    ui::RectTransform* r = Rect("Toast", {640, 100}, {300, 60});
    auto* image = Add<ui::Image>(r);
    auto* group = Add<ui::CanvasGroup>(r);
    auto clip = std::make_shared<core::AnimationClip>();
    clip->name = "Show";
    clip->length = 1;
    // The empty path means the animated object itself, and the keys are pairs of time and value.
    // AddCurve reports whether it took the type and property, so a property that is not registered
    // fails here and not in the values below.
    ASSERT_TRUE(clip->AddCurve("", "RectTransform", "anchoredPosition.y", core::AnimationCurve({{0, 100}, {1, 300}})));
    ASSERT_TRUE(clip->AddCurve("", "CanvasGroup", "alpha", core::AnimationCurve({{0, 0}, {1, 1}})));
    ASSERT_TRUE(clip->AddCurve("", "Image", "fillAmount", core::AnimationCurve({{0, 1}, {1, 0}})));
    ASSERT_TRUE(clip->AddCurve("", "Image", "color.g", core::AnimationCurve({{0, 1}, {1, 0}})));
    auto* anim = Add<core::Animation>(r);
    anim->AddClip(clip);
    ASSERT_TRUE(anim->Play("Show"));
    // Forty frames have to outlast the clip's one second. The properties then keep the values of
    // the last keys, and the clip has stopped by itself.
    Frames(40);
    EXPECT_NEAR(r->anchoredPosition().y, 300, 1e-3f);
    EXPECT_NEAR(group->alpha, 1, 1e-4f);
    EXPECT_NEAR(image->fillAmount, 0, 1e-4f);
    EXPECT_NEAR(image->color.g, 0, 1e-4f);
    EXPECT_FALSE(anim->IsPlaying());
}

TEST_F(TemplateTest, TweensDriveGroupAlphaFillSliderAndAnchoredPosition) {
    // The tween engine has to exist before the first tween starts. As a local it is also destroyed
    // before the fixture's engine, to which it refers.
    tween::TweenEngine tweens{*engine};
    ui::RectTransform* r = Rect("Bar", {100, 100}, {200, 20});
    auto* image = Add<ui::Image>(r);
    auto* group = Add<ui::CanvasGroup>(r);
    auto* slider = Add<ui::Slider>(r);
    // The range is widened first so that the target of 8 lies inside it.
    slider->maxValue = 10;
    group->alpha = 0;
    image->fillAmount = 1;
    tween::Fade(group, 0.3f, 0.5f);
    tween::Fill(image, 0.25f, 0.5f);
    // Runs together with the fill on the same image, as the position and size tweens do on the
    // same rectangle; neither of a pair may stop the other.
    tween::ColorTo(image, core::Color::Red(), 0.5f);
    ui::TweenSliderValue(slider, 8, 0.5f);
    ui::TweenAnchorPosX(r, 400, 0.5f);
    ui::TweenSizeDelta(r, {50, 50}, 0.5f);
    Frames(20);
    EXPECT_NEAR(group->alpha, 0.3f, 1e-4f);
    EXPECT_NEAR(image->fillAmount, 0.25f, 1e-4f);
    EXPECT_EQ(image->color, core::Color::Red());
    EXPECT_NEAR(slider->value(), 8, 1e-4f);
    EXPECT_NEAR(r->anchoredPosition().x, 400, 1e-3f);
    // The tween of x must leave y at its starting 100.
    EXPECT_NEAR(r->anchoredPosition().y, 100, 1e-3f);
    EXPECT_NEAR(r->sizeDelta().x, 50, 1e-3f);
}

}  // namespace
