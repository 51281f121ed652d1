// Hit-testing, clicks, groups, drags, toggles, sliders and listener lists.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Event.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Widgets.h"

namespace {

using core::Vector2;
using ui::Button;
using ui::Image;
using ui_test::UiTest;

// Drives widgets through simulated presses, moves and releases, then checks what their listeners
// recorded. Buttons are built from an Image, which gives the raycast something to hit, and a
// Button that raises onClick.
class EventTest : public UiTest {
protected:
    // The counter is held by pointer inside the listener, so it must outlive the clicks; tests
    // pass the address of a local. This listener is registered first and so runs before those a
    // test adds.
    Button* MakeButton(const char* name, Vector2 center, Vector2 size, int* clicks,
                       ui::RectTransform* parent = nullptr) {
        ui::RectTransform* r = Rect(name, center, size, parent);
        Add<Image>(r);
        Button* b = Add<Button>(r);
        b->onClick.AddListener([clicks] { ++*clicks; });
        return b;
    }
};

TEST_F(EventTest, DownAndUpOnAButtonClicksOnce) {
    int clicks = 0;
    MakeButton("OK", {200, 200}, {100, 50}, &clicks);
    Tap({210, 205});
    EXPECT_EQ(clicks, 1);
    // Idle frames after the release would expose a click that is raised again from leftover press
    // state.
    Frames(3);
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, AnEventSystemDestroyedAndMadeAgainStillGivesOneClick) {
    int clicks = 0;
    MakeButton("OK", {200, 200}, {100, 50}, &clicks);
    core::DestroyImmediate(eventSystem->gameObject());
    Tap({200, 200});
    EXPECT_EQ(clicks, 0) << "no event system, no clicks";
    core::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    // With two event systems alive, only one may handle the tap; if both did, the count would be
    // 2.
    core::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();  // a page made a second one
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, AClickThatDestroysItsOwnPanelEndsCleanly) {
    int clicks = 0;
    ui::RectTransform* panel = Rect("Panel", {640, 360}, {400, 300});
    // The panel's lower-left corner is at (640 - 200, 360 - 150) = (440, 210), and adding (200,
    // 150) puts the button's centre at (640, 360).
    Button* close = MakeButton("Close", {200, 150}, {100, 50}, &clicks, panel);
    // A second handler on the same object after the one that destroys everything.
    close->onClick.AddListener([panel] { core::DestroyImmediate(panel->gameObject()); });
    // The counter from MakeButton runs first and makes the count 1, then the next listener
    // destroys the panel. This trigger would raise it to 2 if dispatch went on to the destroyed
    // object.
    Add<ui::EventTrigger>(static_cast<ui::RectTransform*>(close->transform()))
        ->Add(ui::EventTrigger::Type::PointerClick, [&](ui::PointerEventData&) { ++clicks; });
    Tap({640, 360});  // the button's centre on screen
    EXPECT_EQ(clicks, 1) << "the trigger on the destroyed object hears nothing";
    // Further frames run so that anything still holding on to the destroyed button as pressed or
    // hovered gets exercised.
    Frames(2);
}

TEST_F(EventTest, AClickThatReplacesTheEventSystemEndsThatFrameSafely) {
    int clicks = 0;
    Button* b = MakeButton("Open", {200, 200}, {100, 50}, &clicks);
    // Building a page's root destroys the scene's event system at once and makes a new one.
    b->onClick.AddListener([this] {
        // This runs inside the click that the old event system is still dispatching, so that
        // system must not touch its own state once the listeners return.
        core::DestroyImmediate(eventSystem->gameObject());
        // The fixture's pointer is replaced too, because the next click destroys whatever it
        // points at.
        eventSystem = core::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    });
    Tap({200, 200});
    // The new system must not deliver the same release again, which would make this 2.
    EXPECT_EQ(clicks, 1);
    Tap({200, 200});
    EXPECT_EQ(clicks, 2) << "the new system takes over";
}

TEST_F(EventTest, ReleasingOffTheButtonDoesNotClick) {
    int clicks = 0;
    MakeButton("OK", {200, 200}, {100, 50}, &clicks);
    Down({200, 200});
    // The pointer leaves while still held; a click needs the press and the release on the same
    // button.
    MoveTo({600, 600});
    Up({600, 600});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventTest, TheTopmostElementTakesThePress) {
    int below = 0, above = 0;
    MakeButton("Below", {300, 300}, {200, 200}, &below);
    MakeButton("Above", {300, 300}, {100, 100}, &above);  // later sibling: drawn over
    Tap({300, 300});
    EXPECT_EQ(above, 1);
    EXPECT_EQ(below, 0);
    // Below spans 200 to 400 on both axes and Above 250 to 350, so (230, 230) lies on Below alone.
    Tap({230, 230});  // only the lower one is there
    EXPECT_EQ(below, 1);
}

TEST_F(EventTest, AHigherSortOrderCanvasIsOnTopWhateverItsCreationOrder) {
    int low = 0, high = 0;
    auto* topGo = core::GameObject::CreateWith<ui::RectTransform>("Popups");
    auto* top = topGo->AddComponent<ui::Canvas>();
    top->sortingOrder = 5;
    MakeButton("OnTop", {300, 300}, {100, 100}, &high, static_cast<ui::RectTransform*>(topGo->transform()));
    // Being created later would put this button on top within one canvas; across canvases the
    // order 5 decides.
    MakeButton("Under", {300, 300}, {100, 100}, &low);  // created later, on the default canvas
    Tap({300, 300});
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 0);
}

TEST_F(EventTest, ABlockingGroupStopsPressesAndAPassThroughGroupDoesNot) {
    int clicks = 0, coverClicks = 0;
    MakeButton("Behind", {300, 300}, {100, 100}, &clicks);
    ui::RectTransform* cover = Rect("Cover", {640, 360}, {1280, 720});
    // The cover has no click handler, yet its half-transparent image still stops the press from
    // reaching the button behind.
    Add<Image>(cover)->color = core::Color(0, 0, 0, 0.5f);
    auto* group = Add<ui::CanvasGroup>(cover);
    Tap({300, 300});
    EXPECT_EQ(clicks, 0) << "the cover's image takes the press";
    // Only the group's flag changes; the image is still a raycast target, so the group has to
    // exclude its whole subtree from the hit test.
    group->blocksRaycasts = false;
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
    (void)coverClicks;
}

TEST_F(EventTest, AGroupThatIsNotInteractableSilencesTheButtonsBelowIt) {
    int clicks = 0;
    ui::RectTransform* panel = Rect("Panel", {640, 360}, {1280, 720});
    auto* group = Add<ui::CanvasGroup>(panel);
    MakeButton("OK", {300, 300}, {100, 100}, &clicks, panel);
    // The button's own interactable flag is never touched, so the group's state has to be looked
    // up through the parents. Switching it back is enough to restore clicks.
    group->interactable = false;
    Tap({300, 300});
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    Tap({300, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, RaycastTargetOffLetsPressesThrough) {
    int below = 0, above = 0;
    MakeButton("Below", {300, 300}, {100, 100}, &below);
    ui::RectTransform* label = Rect("Label", {300, 300}, {100, 100});
    // The label is a later sibling and covers the button exactly, so without this it would take
    // the press.
    Add<Image>(label)->raycastTarget = false;
    Tap({300, 300});
    EXPECT_EQ(below, 1);
    (void)above;
}

TEST_F(EventTest, UiEventsFlowWhileTimeStandsStill) {
    int clicks = 0;
    MakeButton("OK", {200, 200}, {100, 50}, &clicks);
    // Game time stops, so input handling must not depend on scaled time moving forward.
    engine->SetTimeScale(0);
    Tap({200, 200});
    EXPECT_EQ(clicks, 1);
}

TEST_F(EventTest, IsPointerOverUiAndThePickOnTouchUp) {
    int clicks = 0;
    MakeButton("OK", {200, 200}, {100, 50}, &clicks);
    std::vector<ui::EventSystem::TouchUp> ups;
    eventSystem->onTouchUp.AddListener([&](const ui::EventSystem::TouchUp& u) { ups.push_back(u); });
    Down({200, 200});
    EXPECT_TRUE(eventSystem->IsPointerOverGameObject(0));
    Up({200, 200});
    // A tap on empty screen still raises onTouchUp, with a null pick, which makes the second
    // entry.
    Tap({900, 500});
    ASSERT_EQ(ups.size(), 2u);
    // An ASSERT stops the test here, so the name is not read through a null pointer.
    ASSERT_NE(ups[0].picked, nullptr);
    EXPECT_EQ(ups[0].picked->name(), "OK");
    EXPECT_EQ(ups[1].picked, nullptr);
    EXPECT_FALSE(eventSystem->IsPointerOverGameObject());
}

TEST_F(EventTest, AClickInProgressReachesEveryListenerItStartedWith) {
    ui::Event<> e;
    std::vector<int> heard;
    // Declared ahead of the first listener and captured by reference, because the id exists only
    // once the second listener has been added.
    ui::ListenerId second = 0;
    e.AddListener([&] {
        heard.push_back(1);
        e.RemoveListener(second);
        e.AddListener([&] { heard.push_back(3); });
    });
    second = e.AddListener([&] { heard.push_back(2); });
    // Invoke works on the listeners present when it starts: the removed second one still hears
    // this round and the newly added one does not.
    e.Invoke();
    EXPECT_EQ(heard, (std::vector<int>{1, 2}));
    heard.clear();
    // The first listener runs again, so it removes an id that is already gone, which must be
    // harmless, and adds another listener that waits for a later call. That is why 3 is heard
    // once.
    e.Invoke();  // the second is gone; the one added during the first call now hears
    EXPECT_EQ(heard, (std::vector<int>{1, 3}));
    e.RemoveAllListeners();
    EXPECT_EQ(e.listenerCount(), 0u);
}

TEST_F(EventTest, AThrowingListenerIsReportedAndTheOthersStillRun) {
    int clicks = 0;
    Button* b = MakeButton("OK", {200, 200}, {100, 50}, &clicks);
    // It sits between two counting listeners, so a total of 2 shows that the one after the throw
    // still ran. The exception is turned into a reported error and does not escape from Tap.
    b->onClick.AddListener([] { throw std::runtime_error("boom"); });
    b->onClick.AddListener([&] { ++clicks; });
    Tap({200, 200});
    EXPECT_EQ(clicks, 2);
    EXPECT_TRUE(ErrorContains("boom"));
}

TEST_F(EventTest, ANonInteractableButtonDoesNotClick) {
    int clicks = 0;
    Button* b = MakeButton("OK", {200, 200}, {100, 50}, &clicks);
    b->interactable = false;
    Tap({200, 200});
    EXPECT_EQ(clicks, 0);
}

TEST_F(EventTest, EnterAndExitFollowThePointer) {
    ui::RectTransform* r = Rect("Hover", {200, 200}, {100, 100});
    Add<Image>(r);
    auto* trigger = Add<ui::EventTrigger>(r);
    std::vector<std::string> seen;
    trigger->Add(ui::EventTrigger::Type::PointerEnter, [&](ui::PointerEventData&) { seen.push_back("enter"); });
    trigger->Add(ui::EventTrigger::Type::PointerExit, [&](ui::PointerEventData&) { seen.push_back("exit"); });
    trigger->Add(ui::EventTrigger::Type::PointerDown,
                 [&](ui::PointerEventData& e) { seen.push_back("down " + std::to_string(e.pointerId)); });
    // No move comes before the press, so the press itself has to raise the enter, and raise it
    // before the down.
    Down({200, 200});
    // The exit comes while the pointer is still held. The release off the object then adds nothing
    // to the list.
    MoveTo({500, 500});
    Up({500, 500});
    EXPECT_EQ(seen, (std::vector<std::string>{"enter", "down 0", "exit"}));
}

// ---------------------------------------------------------------- toggles

class ToggleTest : public UiTest {
protected:
    ui::Toggle* MakeToggle(const char* name, Vector2 center, ui::ToggleGroup* group, bool on) {
        ui::RectTransform* r = Rect(name, center, {60, 60});
        Add<Image>(r);
        auto* t = Add<ui::Toggle>(r);
        // The state is set before the toggle joins its group, so the group meets it already on or
        // off. A null group leaves the toggle on its own.
        t->SetIsOnWithoutNotify(on);
        t->SetGroup(group);
        return t;
    }
};

TEST_F(ToggleTest, AGroupKeepsExactlyOneOn) {
    auto* group = core::GameObject::Create("Group")->AddComponent<ui::ToggleGroup>();
    ui::Toggle* a = MakeToggle("A", {100, 100}, group, true);
    ui::Toggle* b = MakeToggle("B", {200, 100}, group, false);
    ui::Toggle* c = MakeToggle("C", {300, 100}, group, false);
    std::vector<std::string> changes;
    // Each listener keeps its own std::string copy of the name, which outlives the loop variables
    // and lets the sign be appended with +.
    for (auto [t, n] : {std::pair{a, "A"}, std::pair{b, "B"}, std::pair{c, "C"}})
        t->onValueChanged.AddListener(
            [&changes, n = std::string(n)](bool on) { changes.push_back(n + (on ? "+" : "-")); });
    Tap({200, 100});
    EXPECT_FALSE(a->isOn());
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(c->isOn());
    // The old toggle reports going off before the new one reports going on, so listeners do not
    // hear of two being on.
    EXPECT_EQ(changes, (std::vector<std::string>{"A-", "B+"}));
    changes.clear();
    Tap({200, 100});  // the last one on cannot be switched off
    EXPECT_TRUE(b->isOn());
    EXPECT_TRUE(changes.empty());
    group->allowSwitchOff = true;
    // The same tap that was refused above now switches B off and leaves the group with none on.
    Tap({200, 100});
    EXPECT_FALSE(group->AnyTogglesOn());
}

TEST_F(ToggleTest, SettingBeforeListeningOrToTheSameValueRaisesNothing) {
    ui::Toggle* t = MakeToggle("T", {100, 100}, nullptr, false);
    t->SetIsOn(true);  // nobody listens yet
    int raised = 0;
    t->onValueChanged.AddListener([&](bool) { ++raised; });
    t->SetIsOn(true);
    EXPECT_EQ(raised, 0);
    // This changes the value silently. The next SetIsOn(true) is therefore a real change and
    // raises once; had the value stayed true, the count would remain 0.
    t->SetIsOnWithoutNotify(false);
    EXPECT_EQ(raised, 0);
    t->SetIsOn(true);
    EXPECT_EQ(raised, 1);
}

// ---------------------------------------------------------------- slider and scroll view

TEST_F(EventTest, ASliderFollowsThePointerAndReportsTheRelease) {
    ui::RectTransform* track = Rect("Slider", {400, 100}, {200, 20});
    Add<Image>(track);
    auto* s = Add<ui::Slider>(track);
    s->minValue = 0;
    s->maxValue = 10;
    std::vector<float> values;
    int ups = 0;
    s->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    s->onPointerUp.AddListener([&] { ++ups; });
    // The press alone sets the value, before any drag: the track runs from x = 300 to 500, so (350
    // - 300) / 200 * 10 = 2.5. At x = 480 the same sum gives 9.
    Down({350, 100});  // a quarter along
    EXPECT_NEAR(s->value(), 2.5f, 1e-3f);
    Drag({350, 100}, {480, 100});
    EXPECT_NEAR(s->value(), 9.0f, 1e-3f);
    // The drag begins while the earlier press is still down, so the number of releases is only
    // bounded from below.
    EXPECT_GE(ups, 1);
    s->wholeNumbers = true;
    s->SetValue(3.4f);
    // Whole numbers turn 3.4 into 3, and the 50 below is clamped to maxValue.
    EXPECT_EQ(s->value(), 3.0f);
    s->SetValue(50);
    EXPECT_EQ(s->value(), 10.0f);
    ASSERT_FALSE(values.empty());
}

TEST_F(EventTest, ADragScrollsTheListAndAButtonInItDoesNotClick) {
    ui::RectTransform* view = Rect("Scroll View", {640, 360}, {300, 200});
    Add<Image>(view);
    Add<ui::RectMask2D>(view);
    auto* scroll = Add<ui::ScrollRect>(view);
    scroll->horizontal = false;
    // Without inertia the content stops where the drag leaves it, so exact positions can be
    // checked.
    scroll->inertia = false;
    auto* contentGo = core::GameObject::CreateWith<ui::RectTransform>("Content", view);
    auto* content = static_cast<ui::RectTransform*>(contentGo->transform());
    // The content hangs from the top edge and stretches to the view's width. With the pivot at the
    // top, an anchored y of 0 shows the start of the list, and a larger y scrolls down.
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    content->SetSizeDelta({0, 600});
    content->SetAnchoredPosition({0, 0});
    scroll->content = content;
    int clicks = 0;
    // The content is 600 high, so the item's centre is 50 below its top, at y = 410 on screen. The
    // first drag starts at y = 420, on the button, and must still scroll instead of clicking.
    ui::RectTransform* item = Rect("Item", {150, 550}, {280, 80}, content);
    Add<Image>(item);
    Add<Button>(item)->onClick.AddListener([&] { ++clicks; });
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-3f);
    Drag({640, 420}, {640, 520});
    EXPECT_EQ(clicks, 0);
    EXPECT_NEAR(content->anchoredPosition().y, 100, 1e-3f);
    // The scrollable range is 600 - 200 = 400, and the position runs from 1 at the top to 0 at the
    // bottom: 1 - 100 / 400 = 0.75.
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0.75f, 1e-3f);
    // The drag asks for 700 more, but the content stops at its limit of 400.
    Drag({640, 300}, {640, 1000});  // past the end: clamped
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-3f);
    scroll->SetVerticalNormalizedPosition(1);
    EXPECT_NEAR(content->anchoredPosition().y, 0, 1e-3f);
}

TEST_F(EventTest, ScrollInertiaCoastsAfterTheFingerLifts) {
    ui::RectTransform* view = Rect("Scroll View", {640, 360}, {300, 200});
    Add<Image>(view);
    auto* scroll = Add<ui::ScrollRect>(view);
    scroll->horizontal = false;
    auto* contentGo = core::GameObject::CreateWith<ui::RectTransform>("Content", view);
    auto* content = static_cast<ui::RectTransform*>(contentGo->transform());
    content->SetAnchorMin({0, 1});
    content->SetAnchorMax({1, 1});
    content->SetPivot({0.5f, 1});
    // The range is 2000 - 200 = 1800, so a drag of 100 leaves plenty of room to coast before the
    // end of the list.
    content->SetSizeDelta({0, 2000});
    // Inertia is not set here, so the test relies on it being on by default.
    scroll->content = content;
    Drag({640, 300}, {640, 400}, 4);
    float afterDrag = content->anchoredPosition().y;
    // No input arrives in these frames, so further movement can only come from the speed left by
    // the drag.
    Frames(5);
    EXPECT_GT(content->anchoredPosition().y, afterDrag);
}

}  // namespace
