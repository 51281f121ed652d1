// Scripted clicks reach a button through the event system's hit test, in their frame.
#include <gtest/gtest.h>

#include "app/ScriptedClicks.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"
#include "support/EngineFixture.h"

namespace {

// Loads a small menu, lets a ClickScript press its buttons and compares which button fired in
// which frame. The fixture registers the component types and attaches the input before it loads
// the scene, then gives each reachable button a listener that adds a frame and name pair to the
// shared clicks list. A test attaches its script to the engine first and only then steps frames,
// since the script acts as the frames pass. Other tests use the path lookup and the flag parser
// directly.
class ScriptedClicksTest : public testing_support::EngineTest {
protected:
    ScriptedClicksTest() {
        core::RegisterCoreTypes();
        render::RegisterTypes();
        ui::RegisterTypes();
        input::Input::Attach(*engine);
        // UI stands at index 5 of the list, and the nodes below refer to the layer by that name.
        assets.Write("layers.json", R"({"layers": ["Default", "", "", "", "", "UI"]})");
        core::Layers::SetNames({});
        // Two buttons side by side on a screen-sized canvas; one inactive.
        assets.Write("scenes/0.json", R"({"name": "Menu", "objects": [
          {"name": "Canvas", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
           "components": [{"type": "Canvas"}],
           "children": [
             {"name": "Left", "layer": "UI",
              "rect": {"anchorMin": [0, 0], "anchorMax": [0.5, 1]},
              "components": [{"type": "Image"}, {"type": "Button"}]},
             {"name": "Right", "layer": "UI",
              "rect": {"anchorMin": [0.5, 0], "anchorMax": [1, 1]},
              "components": [{"type": "Image"}, {"type": "Button"}]},
             {"name": "Hidden", "layer": "UI", "active": false,
              "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
              "components": [{"type": "Image"}, {"type": "Button"}]},
             {"name": "Panel", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
              "children": [
                {"name": "MenuCtrl", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}},
                {"name": "MenuCtrl", "layer": "UI", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]},
                 "children": [{"name": "Deep", "layer": "UI",
                   "rect": {"anchorMin": [0.4, 0.4], "anchorMax": [0.6, 0.6]},
                   "components": [{"type": "Image"}, {"type": "Button"}]}]}]}]},
          {"name": "EventSystem", "components": [{"type": "EventSystem"}]}]})");
        engine->LoadScene(0);
        // Hidden is left out because an inactive object is not found as a click target, and the
        // result is dereferenced at once. The captured name points to a string literal, so it
        // stays valid after the loop.
        for (const char* name : {"Left", "Right", "Panel/MenuCtrl/Deep"}) {
            auto* button = app::FindClickTarget(std::string("Canvas/") + name)->GetComponent<ui::Button>();
            button->onClick.AddListener([this, name] { clicks.push_back({engine->frameCount(), name}); });
        }
    }
    // The input is static and outlives a test, so it is reset while the base class still holds the
    // engine.
    ~ScriptedClicksTest() override { input::Input::Reset(); }

    std::vector<std::pair<std::int64_t, std::string>> clicks;
};

TEST_F(ScriptedClicksTest, EachClickHitsItsObjectInItsFrame) {
    // One target is a full path and the other a bare name; both forms are accepted.
    app::ClickScript script({{3, "Canvas/Right"}, {6, "Left"}});
    script.Attach(*engine);
    Frames(10);
    // A click completes on the release, one frame after the press.
    using Click = std::pair<std::int64_t, std::string>;
    EXPECT_EQ(clicks, (std::vector<Click>{{4, "Right"}, {7, "Left"}}));
    EXPECT_EQ(script.failed(), 0);
    EXPECT_TRUE(errors().empty());
}

TEST_F(ScriptedClicksTest, APathWithNothingClickableIsReported) {
    // Three ways to fail: no such object, an inactive object, and an active object that is not
    // part of the user interface. Each is counted and the script goes on to the next.
    app::ClickScript script({{2, "Canvas/Nowhere"}, {3, "Canvas/Hidden"}, {4, "EventSystem"}});
    script.Attach(*engine);
    Frames(6);
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(script.failed(), 3);
    EXPECT_TRUE(ErrorContains("--click 2:Canvas/Nowhere"));
    EXPECT_TRUE(ErrorContains("--click 4:EventSystem: no active user-interface object"));
}

// Two numbers click that point of the screen (origin bottom-left); anything else names an object.
TEST_F(ScriptedClicksTest, TwoNumbersClickAScreenPoint) {
    // "12,x" is not two numbers, so it is looked up as a name and reported as not found.
    app::ClickScript script({{2, "960,360"}, {4, "100.5,700"}, {6, "12,x"}});
    script.Attach(*engine);
    Frames(8);
    using Click = std::pair<std::int64_t, std::string>;
    EXPECT_EQ(clicks, (std::vector<Click>{{3, "Right"}, {5, "Left"}}));
    EXPECT_EQ(script.failed(), 1);
    EXPECT_TRUE(ErrorContains("--click 6:12,x: no active"));
}

// A panel is renamed after its class when it opens; a path may give its template's name
// instead, and a name two siblings share still leads to the one holding the rest.
TEST_F(ScriptedClicksTest, APathStepMatchesANameOrItsAlias) {
    // An empty string means that the object has no alias.
    const app::ClickAlias alias = [](const core::GameObject& go) {
        return go.name() == "MenuCtrl" ? std::string("主界面") : std::string();
    };
    struct Case {
        const char* path;
        bool withAlias;
        const char* found;  ///< the object's name, or null
    };
    // The first MenuCtrl has no children, so finding Deep means going back and trying its sibling.
    // Nowhere fails after both were tried. A leading slash changes nothing, and the alias works
    // only when the function is passed.
    const Case cases[] = {
        {"Canvas/Panel/MenuCtrl/Deep", false, "Deep"},
        {"Canvas/Panel/主界面/Deep", true, "Deep"},
        {"/Canvas/Panel/主界面/Deep", true, "Deep"},
        {"Canvas/Panel/主界面/Deep", false, nullptr},
        {"Canvas/Panel/主界面/Nowhere", true, nullptr},
        {"Canvas/Hidden", true, nullptr},
        {"Deep", true, "Deep"},
    };
    for (const Case& c : cases) {
        core::GameObject* go = app::FindClickTarget(c.path, c.withAlias ? alias : app::ClickAlias{});
        // Null is compared as the word "nothing", so a mismatch prints readable text on both
        // sides.
        EXPECT_EQ(go ? go->name() : "nothing", c.found ? c.found : "nothing") << c.path;
    }
    app::ClickScript script({{3, "Canvas/Panel/主界面/Deep"}}, alias);
    script.Attach(*engine);
    Frames(5);
    using Click = std::pair<std::int64_t, std::string>;
    // The name recorded is the one the listener captured, not the path the script used.
    EXPECT_EQ(clicks, (std::vector<Click>{{4, "Panel/MenuCtrl/Deep"}}));
    EXPECT_EQ(script.failed(), 0);
}

// A range holds the press: down in its first frame, up in the frame after its last, at the same
// point; a single frame is a click as before.
TEST_F(ScriptedClicksTest, ARangeHoldsThePressUntilItsLastFrame) {
    // The trigger sits on the same object as the Button, so the press and release can be timed
    // beside the click they produce.
    auto* trigger = app::FindClickTarget("Canvas/Left")->AddComponent<ui::EventTrigger>();
    std::vector<std::pair<std::int64_t, std::string>> events;
    trigger->Add(ui::EventTrigger::Type::PointerDown, [&](ui::PointerEventData&) {
        events.push_back({engine->frameCount(), "down"});
    });
    trigger->Add(ui::EventTrigger::Type::PointerUp, [&](ui::PointerEventData&) {
        events.push_back({engine->frameCount(), "up"});
    });
    // The third value is the last held frame: down in 3, held through 8, up in 9. Without it the
    // press lasts one frame, so 12 is released in 13.
    app::ClickScript script({{3, "Canvas/Left", 8}, {12, "Left"}});
    script.Attach(*engine);
    Frames(15);
    using Event = std::pair<std::int64_t, std::string>;
    EXPECT_EQ(events, (std::vector<Event>{{3, "down"}, {9, "up"}, {12, "down"}, {13, "up"}}));
    // A click completes on the release, over the button it began on.
    using Click = std::pair<std::int64_t, std::string>;
    EXPECT_EQ(clicks, (std::vector<Click>{{9, "Left"}, {13, "Left"}}));
}

TEST(ClickFlag, ParsesFramesAndPath) {
    core::FlagRegistry registry;
    std::vector<app::ScriptedClick> slot;
    app::RegisterClickFlag(registry, &slot);
    // Covers the separate and the "=" form of the flag. Repeated flags add to the list in order.
    auto ok = registry.Parse(
        {"--click", "5:Canvas/Panel/主界面/modes/TD", "--click=9:Left", "--click", "0-30:Fire", "--click", "4-4:1,2"});
    ASSERT_FALSE(ok.ShouldExit()) << ok.error;
    // A single frame is stored as both first and last, as in 5 and 5. Frame 0 is accepted, and so
    // is a range of one frame such as 4-4.
    EXPECT_EQ(slot, (std::vector<app::ScriptedClick>{
                        {5, "Canvas/Panel/主界面/modes/TD", 5}, {9, "Left", 9}, {0, "Fire", 30}, {4, "1,2", 4}}));
    // Refused are a missing frame or path, a negative or non-numeric frame, an open range and one
    // that runs backwards. Each exits with status 2.
    for (const char* bad : {"Left", "-1:Left", "3:", "5-3:Left", "5-:Left", "a-5:Left", "3-x:Left", ":Left"}) {
        auto r = registry.Parse({"--click", bad});
        EXPECT_EQ(r.ExitStatus(), 2) << bad;
    }
}

}  // namespace
