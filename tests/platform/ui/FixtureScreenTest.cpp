// A whole screen from a template, drawn by the software back end and driven by
// simulated pointers: what a person sees and what their taps and drags do.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/core/Template.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Widgets.h"

namespace {

using core::Color;
using core::Vector2;

// Every element sits by its centre from the canvas's bottom-left corner unless it says otherwise.
const char* kScreen = R"({
  "name": "Fixture",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "children": [
    {"name": "Background", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "Image", "color": "#000000", "raycastTarget": false}]},
    {"name": "Button", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 600], "sizeDelta": [160, 60]},
     "components": [{"type": "Image", "color": "#2040E0"}, {"type": "Button"}],
     "children": [{"name": "Label", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "components": [{"type": "Text", "text": "Go", "fontSize": 24, "alignment": 4, "raycastTarget": false}]}]},
    {"name": "Badge", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [270, 620], "sizeDelta": [40, 40]},
     "components": [{"type": "Image", "color": "#E0E020"}, {"type": "Button"}]},
    {"name": "English", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 660], "sizeDelta": [400, 50]},
     "components": [{"type": "Text", "text": "Tank Battle", "fontSize": 32, "alignment": 4, "color": "#FFFFFF"},
                    {"type": "Outline"}]},
    {"name": "Chinese", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [640, 590], "sizeDelta": [400, 50]},
     "components": [{"type": "Text", "text": "坦克大战", "fontSize": 32, "alignment": 4, "color": "#FFFFFF"}]},
    {"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [200, 450], "sizeDelta": [200, 40]},
     "components": [{"type": "Image", "color": "#E02020", "imageType": 3, "fillMethod": 0, "fillAmount": 0.5}]},
    {"name": "Half", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [500, 450], "sizeDelta": [100, 100]},
     "components": [{"type": "CanvasGroup", "alpha": 0.5}],
     "children": [{"name": "White", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "components": [{"type": "Image", "color": "#FFFFFF"}]}]},
    {"name": "Toggles", "components": [{"type": "ToggleGroup"}], "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "children": [
       {"name": "A", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [100, 300], "sizeDelta": [50, 50]},
        "components": [{"type": "Image", "color": "#404040"}, {"type": "Toggle", "isOn": true, "group": "..", "graphic": "Check"}],
        "children": [{"name": "Check", "rect": {"sizeDelta": [30, 30]}, "components": [{"type": "Image", "color": "#20E020", "raycastTarget": false}]}]},
       {"name": "B", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [170, 300], "sizeDelta": [50, 50]},
        "components": [{"type": "Image", "color": "#404040"}, {"type": "Toggle", "isOn": false, "group": "..", "graphic": "Check"}],
        "children": [{"name": "Check", "rect": {"sizeDelta": [30, 30]}, "components": [{"type": "Image", "color": "#20E020", "raycastTarget": false}]}]}
     ]},
    {"name": "Volume", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [400, 300], "sizeDelta": [200, 20]},
     "components": [{"type": "Image", "color": "#808080"}, {"type": "Slider", "value": 0.5, "fillRect": "Fill Area/Fill"}],
     "children": [{"name": "Fill Area", "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                   "children": [{"name": "Fill", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 1], "sizeDelta": [0, 0]},
                                 "components": [{"type": "Image", "color": "#F08000", "raycastTarget": false}]}]}]},
    {"name": "List", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [900, 350], "sizeDelta": [300, 200]},
     "components": [{"type": "Image", "color": "#303030"}, {"type": "RectMask2D"},
                    {"type": "ScrollRect", "content": "Content", "horizontal": false, "inertia": false}],
     "children": [{"name": "Content", "rect": {"anchorMin": [0, 1], "anchorMax": [1, 1], "pivot": [0.5, 1], "sizeDelta": [0, 400]},
                   "components": [{"type": "VerticalLayoutGroup", "spacing": 10, "childForceExpandWidth": false, "childForceExpandHeight": false}],
                   "children": [
                     {"name": "Item0", "rect": {"sizeDelta": [300, 70]}, "components": [{"type": "Image", "color": "#00A0A0"}, {"type": "Button"}]},
                     {"name": "Item1", "rect": {"sizeDelta": [300, 70]}, "components": [{"type": "Image", "color": "#A000A0"}, {"type": "Button"}]},
                     {"name": "Item2", "rect": {"sizeDelta": [300, 70]}, "components": [{"type": "Image", "color": "#00A0A0"}, {"type": "Button"}]},
                     {"name": "Item3", "rect": {"sizeDelta": [300, 70]}, "components": [{"type": "Image", "color": "#A000A0"}, {"type": "Button"}]},
                     {"name": "Item4", "rect": {"sizeDelta": [300, 70]}, "components": [{"type": "Image", "color": "#00A0A0"}, {"type": "Button"}]}
                   ]}]},
    {"name": "Move", "rect": {"anchorMin": [0, 0], "anchorMax": [0, 0], "anchoredPosition": [150, 120], "sizeDelta": [120, 120]},
     "components": [{"type": "Image", "color": "#C0C0C0"}, {"type": "Joystick", "radius": 60}]},
    {"name": "Popup", "active": false, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
     "components": [{"type": "CanvasGroup"}, {"type": "Image", "color": "#00000080"}]}
  ]
})";

// The constructor parses and instantiates the template anew, and GoogleTest makes a fresh fixture
// for each test, so a toggle switched or a list scrolled in one test does not carry over to the
// other.
class FixtureScreenTest : public ui_test::UiTest {
protected:
    // Checks here are EXPECT and an early return, because GoogleTest's ASSERT macros cannot be
    // used in a constructor. When the template fails to parse, screen stays null, and that is why
    // both tests open with ASSERT_TRUE(screen).
    FixtureScreenTest() {
        std::string error;
        asset = core::TemplateAsset::Parse("fixture.json", kScreen, error);
        EXPECT_TRUE(asset) << error;
        if (!asset) return;
        screen = core::Instantiate(*asset, canvasRect());
        Frames(1);
    }
    // Gives null both when the path leads nowhere and when the object there has no T. The tests
    // use the result unchecked, so a node renamed in kScreen has to be renamed in their paths as
    // well.
    template <typename T>
    T* Get(const char* path) const {
        // The path starts below the screen's root, with a slash between names, as in
        // "List/Content/Item0". The root must exist by now, since it is not checked here.
        core::Transform* t = screen->transform()->Find(path);
        return t ? t->gameObject()->GetComponent<T>() : nullptr;
    }
    // Reads back what was drawn, so a test calls Paint() before it samples. Coordinates run from
    // the bottom-left like those in the template, so an element's anchoredPosition can be used as
    // a sample point.
    core::Color At(int x, int y) { return backend.PixelAt(x, y); }
    // Pixels in a rectangle brighter than half grey.
    int Bright(int x0, int y0, int x1, int y1) {
        int n = 0;
        // The far edges are left out: 440 to 840 by 640 to 685 looks at 400 x 45 pixels.
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                Color c = At(x, y);
                // The channels are summed, so white gives 3 and counts, while a pixel at exactly
                // half grey gives 1.5 and does not. The faint edges of smoothed glyphs fall out in
                // the same way.
                if (c.r + c.g + c.b > 1.5f) ++n;
            }
        return n;
    }

    std::shared_ptr<core::TemplateAsset> asset;
    // Null until the template has been parsed and instantiated under the canvas. The fixture holds
    // it as a plain pointer and does not delete it.
    core::GameObject* screen = nullptr;
};

// Samples single pixels well inside flat areas, so the exact colour can be compared; text has no
// such area and is judged by how many bright pixels it leaves.
TEST_F(FixtureScreenTest, DrawsWhatAPersonWouldSee) {
    ASSERT_TRUE(screen);
    Paint();
    using ui_test::Near;
    // The button covers x 120 to 280, and 130 is near its left edge, clear of the white label
    // centred on 200.
    EXPECT_TRUE(Near(At(130, 600), Color::FromBytes(0x20, 0x40, 0xE0))) << At(130, 600);
    EXPECT_TRUE(Near(At(280, 630), Color::FromBytes(0xE0, 0xE0, 0x20))) << "the badge draws over the button";
    // The title's box covers x 440 to 840 and y 635 to 685. The 150 is a floor and not an exact
    // count, so small changes in glyph shapes do not fail the test.
    EXPECT_GT(Bright(440, 640, 840, 685), 150) << "the English title";
    EXPECT_GT(Bright(440, 570, 840, 615), 150) << "the Chinese title";
    // This strip takes in the top 20 rows of the half-alpha square, which reaches from y 400 to
    // 500. White at half alpha over black sums to 1.5, and Bright counts what is above that.
    EXPECT_EQ(Bright(440, 480, 840, 540), 0) << "nothing between the titles";
    // The image filled half way from the left.
    EXPECT_TRUE(Near(At(150, 450), Color::FromBytes(0xE0, 0x20, 0x20))) << At(150, 450);
    // The bar covers x 100 to 300, so half of it ends at 200. At 260 nothing of the bar is drawn
    // and the black background shows.
    EXPECT_TRUE(Near(At(260, 450), Color::Black())) << At(260, 450);
    // White under a group at half alpha over black.
    EXPECT_TRUE(Near(At(500, 450), Color(0.5f, 0.5f, 0.5f), 0.04f)) << At(500, 450);
    // The toggle that is on shows its check; the other does not.
    EXPECT_TRUE(Near(At(100, 300), Color::FromBytes(0x20, 0xE0, 0x20))) << At(100, 300);
    // The check would cover the middle 30 x 30 of the 50 x 50 box, so seeing the box's own grey at
    // the centre means the check is hidden.
    EXPECT_TRUE(Near(At(170, 300), Color::FromBytes(0x40, 0x40, 0x40))) << At(170, 300);
    // The slider at half: filled to the middle.
    EXPECT_TRUE(Near(At(320, 300), Color::FromBytes(0xF0, 0x80, 0x00))) << At(320, 300);
    // The slider covers x 300 to 500 and its fill ends at 400, so 320 lands on the fill and 480 on
    // the slider's own grey.
    EXPECT_TRUE(Near(At(480, 300), Color::FromBytes(0x80, 0x80, 0x80))) << At(480, 300);
    // The list shows its third item cut at the bottom of the view.
    EXPECT_TRUE(Near(At(900, 260), Color::FromBytes(0x00, 0xA0, 0xA0))) << At(900, 260);
    // Items are 70 high with 10 between them, counted down from the view's top at 450, so Item2
    // covers y 220 to 290. The view ends at 250: 260 shows the item, and 240 would too if the mask
    // did not cut it.
    EXPECT_TRUE(Near(At(900, 240), Color::Black())) << At(900, 240);
    EXPECT_TRUE(Near(At(150, 120), Color::FromBytes(0xC0, 0xC0, 0xC0))) << At(150, 120);
}

// The steps share one screen and run on from each other, so the counters keep their values: clicks
// stays at 1 through the pop-up and badge steps because neither may reach the button.
TEST_F(FixtureScreenTest, PointersPressDragAndSteer) {
    ASSERT_TRUE(screen);
    // The listeners hold these by reference, so they may fire only while the test body is running.
    int clicks = 0, badge = 0, items = 0;
    Get<ui::Button>("Button")->onClick.AddListener([&] { ++clicks; });
    Get<ui::Button>("Badge")->onClick.AddListener([&] { ++badge; });
    for (const char* item : {"List/Content/Item0", "List/Content/Item1", "List/Content/Item2"})
        Get<ui::Button>(item)->onClick.AddListener([&] { ++items; });

    // This point is on the button but left of the badge, which starts at x 250.
    Tap({150, 600});
    EXPECT_EQ(clicks, 1) << "down and up on the button is one click";

    // The pop-up starts inactive, so this lookup relies on Find reaching inactive objects too.
    core::GameObject* popup = screen->transform()->Find("Popup")->gameObject();
    popup->SetActive(true);
    Tap({150, 600});
    EXPECT_EQ(clicks, 1) << "the pop-up's blocking group stops it";
    // The pop-up covers the whole screen and is the last child, so left active it would swallow
    // the taps and drags that follow.
    popup->SetActive(false);

    // The point lies on both the button (x to 280, y to 630) and the badge (x from 250, y from
    // 600). The badge comes later in the template, so it is on top and takes the tap.
    Tap({275, 625});
    EXPECT_EQ(badge, 1) << "the topmost element wins";
    EXPECT_EQ(clicks, 1);

    auto* b = Get<ui::Toggle>("Toggles/B");
    // The tap touches B alone; A goes off because both name the same parent as their group.
    Tap({170, 300});
    EXPECT_TRUE(b->isOn());
    EXPECT_FALSE(Get<ui::Toggle>("Toggles/A")->isOn());

    auto* list = Get<ui::ScrollRect>("List");
    // The content is 400 high in a view of 200, so it can travel 200. A drag of 100 is half of
    // that, and with inertia off the list does not drift on after the release.
    Drag({900, 300}, {900, 400});
    EXPECT_EQ(items, 0) << "a drag is no tap";
    EXPECT_NEAR(list->verticalNormalizedPosition(), 0.5f, 1e-3f);
    // Item1 started at y 300 to 370 and now covers 400 to 470, so 460 would show its purple if the
    // view did not clip it.
    Paint();
    // Item1 moved up out of the view's top edge (450) and is clipped there.
    EXPECT_TRUE(ui_test::Near(At(900, 460), Color::Black())) << At(900, 460);

    auto* joystick = ui::Joystick::Find("Move");
    ASSERT_NE(joystick, nullptr);
    joystick->SetTouchAreaHalf(false);
    int moves = 0, ends = 0;
    core::Vector3 start, end;
    joystick->onMoveStart.AddListener([&] { start = joystick->transform()->position(); });
    joystick->onMove.AddListener([&](Vector2) { ++moves; });
    // The knob's position is read inside the handler because the stick returns to rest once the
    // touch is over; read after the drag, it would show no travel.
    joystick->onMoveEnd.AddListener([&](Vector2) {
        ++ends;
        end = joystick->transform()->position();
    });
    // The finger climbs 80 pixels in four steps of 20, which is past the radius of 60, so the last
    // step asks for more than the knob can give.
    Drag({150, 120}, {150, 200}, 4);
    EXPECT_GE(moves, 4);
    EXPECT_EQ(ends, 1);
    EXPECT_NEAR(end.y - start.y, 60, 1e-3f) << "the knob stopped at its radius";
}

}  // namespace
