// The immediate-mode GUI: a button answers once, on the frame the pointer goes up over it;
// a text field takes typing only while it holds the keyboard; both draw on the debug layer.
#include <gtest/gtest.h>

#include <string>

#include "UiFixture.h"
#include "platform/render/DebugDraw.h"
#include "platform/ui/ImmediateGui.h"

namespace {

using ui_test::UiTest;

class Page : public core::Behaviour {
public:
    void OnGui(const core::GuiEvent& event) override {
        if (event.type == core::GuiEventType::Layout) ++layouts;
        if (ui::Gui::Button(event, button, "Go")) ++clicks;
        name = ui::Gui::TextField(event, field, name, 8);
    }
    ui::GuiRect button{100, 50, 200, 100};  // from the top-left: x 100-300, y 50-150 down
    ui::GuiRect field{900, 10, 200, 40};
    std::string name = "book";
    int clicks = 0;
    int layouts = 0;
};

class ImmediateGuiTest : public UiTest {
protected:
    ImmediateGuiTest() {
        ui::Gui::ResetForTests();
        page = core::GameObject::Create("Page")->AddComponent<Page>();
    }
    ~ImmediateGuiTest() override { ui::Gui::ResetForTests(); }
    // GUI coordinates (top-left) to the pointer's (bottom-left).
    static core::Vector2 At(float x, float y) { return {x, 720 - y}; }
    Page* page = nullptr;
};

TEST_F(ImmediateGuiTest, ButtonAnswersOnceOnReleaseOverIt) {
    struct Case {
        core::Vector2 down, up;
        int clicks;
    };
    const Case cases[] = {
        {At(200, 100), At(200, 100), 1},  // inside
        {At(50, 100), At(50, 100), 0},    // left of it
        {At(200, 100), At(200, 160), 0},  // released below it
        {At(200, 40), At(200, 60), 1},    // pressed above, released over it
    };
    for (const Case& c : cases) {
        page->clicks = 0;
        Down(c.down);
        Frames(2);
        Up(c.up);
        Frames(2);
        EXPECT_EQ(page->clicks, c.clicks) << c.up.x << "," << c.up.y;
    }
    EXPECT_GT(page->layouts, 0);
}

TEST_F(ImmediateGuiTest, DrawnOnTheDebugLayerFromTheTopLeft) {
    render::DebugDraw::Clear();
    core::GuiEvent repaint{core::GuiEventType::Repaint};
    ui::Gui::Button(repaint, {100, 50, 200, 100}, "Go");
    ASSERT_FALSE(render::DebugDraw::boxes().empty());
    const render::ScreenRect r = render::DebugDraw::boxes().front().rect;
    EXPECT_EQ(r.x, 100);
    EXPECT_EQ(r.y, 720 - 150);
    EXPECT_EQ(r.width, 200);
    EXPECT_EQ(r.height, 100);
    ASSERT_EQ(render::DebugDraw::labels().size(), 1u);
    EXPECT_EQ(render::DebugDraw::labels().front().text, "Go");
    render::DebugDraw::Clear();
    ui::Gui::Button(core::GuiEvent{core::GuiEventType::Layout}, {100, 50, 200, 100}, "Go");
    EXPECT_TRUE(render::DebugDraw::boxes().empty());
}

TEST_F(ImmediateGuiTest, FieldTakesTypingOnlyWithTheKeyboard) {
    input::TextInput::Queue("x");
    Frames(1);
    EXPECT_EQ(page->name, "book");  // no press on it yet

    Tap(At(1000, 30));
    EXPECT_TRUE(ui::Gui::HasKeyboard(page->field));
    input::TextInput::Queue(
        "_0\x01\xff"
        "1");
    Frames(1);
    EXPECT_EQ(page->name, "book_01");  // control and broken bytes dropped
    input::TextInput::Queue("名字名字");
    Frames(1);
    EXPECT_EQ(page->name, "book_01名");  // at most 8 characters
    input::Input::QueueKey(input::KeyCode::Backspace, true);
    Frames(1);
    input::Input::QueueKey(input::KeyCode::Backspace, false);
    Frames(1);
    EXPECT_EQ(page->name, "book_01");  // one whole character out

    Tap(At(600, 600));
    EXPECT_FALSE(ui::Gui::HasKeyboard(page->field));
    input::TextInput::Queue("z");
    Frames(1);
    EXPECT_EQ(page->name, "book_01");
}

}  // namespace
