// Paint order across canvases, switched-off sub-canvases, radial fill, and typing.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Text.h"

namespace {

using core::Color;
using core::Vector2;
using ui_test::Near;

// Builds small scenes out of images and canvases, paints them, and reads single pixels back from
// the backend. A change shows in PixelAt only after another Paint, so a test that alters a
// component paints again before it looks. Hit tests go through the event system instead.
class DrawTest : public ui_test::UiTest {
protected:
    // The centre is measured from the parent's lower-left corner. Tests therefore give container
    // rectangles the centre (640, 360) and size 1280x720, which makes child coordinates equal
    // screen coordinates.
    ui::Image* Box(const char* name, Vector2 center, Vector2 size, Color c, ui::RectTransform* parent = nullptr) {
        ui::Image* img = Add<ui::Image>(Rect(name, center, size, parent));
        img->color = c;
        return img;
    }
    ui::RectTransform* NewCanvas(const char* name, int order) {
        // Creating the object with a RectTransform is what makes the static_cast below valid.
        auto* go = core::GameObject::CreateWith<ui::RectTransform>(name);
        go->AddComponent<ui::Canvas>()->sortingOrder = order;
        return static_cast<ui::RectTransform*>(go->transform());
    }
};

TEST_F(DrawTest, SortOrderThenHierarchyDecidesWhatIsOnTop) {
    // Created first but with the higher order, so blue can only win over the later red if sorting
    // order outranks creation order.
    ui::RectTransform* high = NewCanvas("High", 10);
    Box("Blue", {300, 300}, {100, 100}, Color::Blue(), high);
    Box("Red", {300, 300}, {100, 100}, Color::Red());  // default canvas, order 0, created later
    Box("Green", {500, 300}, {100, 100}, Color::Green());
    Box("White", {500, 300}, {50, 50}, Color::White());  // later sibling: over green
    Paint();
    EXPECT_TRUE(Near(backend.PixelAt(300, 300), Color::Blue())) << backend.PixelAt(300, 300);
    EXPECT_TRUE(Near(backend.PixelAt(500, 300), Color::White()));
    // Green spans x 450 to 550 and white 475 to 525, so x = 460 is a spot only green covers.
    EXPECT_TRUE(Near(backend.PixelAt(460, 300), Color::Green()));
}

TEST_F(DrawTest, ASubCanvasSwitchedOffHidesItsTreeAndItsPresses) {
    ui::RectTransform* sub = Rect("Sub", {640, 360}, {1280, 720});
    auto* subCanvas = Add<ui::Canvas>(sub);
    ui::Image* img = Box("Panel", {300, 300}, {100, 100}, Color::Red(), sub);
    Paint();
    EXPECT_TRUE(Near(backend.PixelAt(300, 300), Color::Red()));
    // Only the Canvas component is switched off; the panel and its Image stay as they were.
    subCanvas->SetEnabled(false);
    Paint();
    EXPECT_FALSE(Near(backend.PixelAt(300, 300), Color::Red()));
    EXPECT_EQ(eventSystem->RaycastTop({300, 300}), nullptr);
    subCanvas->SetEnabled(true);
    // No Paint comes between switching on and this raycast, so hit-testing has to follow the
    // canvas's current state and not the last painted frame.
    EXPECT_EQ(eventSystem->RaycastTop({300, 300}), img->gameObject());
}

TEST_F(DrawTest, ARadialFillSweepsClockwiseFromItsOrigin) {
    ui::Image* img = Box("Ring", {400, 400}, {200, 200}, Color::Red());
    img->type = static_cast<int>(ui::Image::Type::Filled);
    img->fillMethod = static_cast<int>(ui::Image::FillMethod::Radial360);
    img->fillOrigin = 0;  // bottom
    img->fillAmount = 0.25f;
    Paint();
    // From the bottom, a clockwise quarter covers the lower-left quarter only.
    EXPECT_TRUE(Near(backend.PixelAt(350, 350), Color::Red()));
    // The box is centred on (400, 400), so the four samples sit 50 units off the centre, one in
    // each quarter. A counter-clockwise sweep would colour this lower-right one instead.
    EXPECT_FALSE(Near(backend.PixelAt(450, 350), Color::Red()));
    EXPECT_FALSE(Near(backend.PixelAt(350, 450), Color::Red()));
    EXPECT_FALSE(Near(backend.PixelAt(450, 450), Color::Red()));
    // A zero amount must draw nothing at all, not fall back to the whole image.
    img->fillAmount = 0;
    Paint();
    EXPECT_FALSE(Near(backend.PixelAt(350, 350), Color::Red()));
}

TEST_F(DrawTest, AMissingSpriteDrawsNothingAndIsReportedOnce) {
    ui::Image* img = Box("Icon", {300, 300}, {100, 100}, Color::Red());
    img->sprite = "UI/no_such_sprite";
    Paint();
    // The second paint is the point of the test: a report made on each paint would give a count of
    // two.
    Paint();
    EXPECT_FALSE(Near(backend.PixelAt(300, 300), Color::Red()));
    int reports = 0;
    // Each matching message adds one, since the comparison's bool converts to 0 or 1.
    for (const std::string& e : errors()) reports += e.find("no_such_sprite") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

TEST_F(DrawTest, AnInputFieldTakesTypedTextPerKeystrokeUpToItsLimit) {
    ui::RectTransform* r = Rect("Name", {400, 300}, {300, 40});
    Add<ui::Image>(r);
    ui::RectTransform* label = Rect("Text", {150, 20}, {300, 40}, r);
    auto* text = Add<ui::Text>(label);
    // The label covers the whole field, so as a raycast target it would be the topmost hit in
    // place of the field's own object.
    text->raycastTarget = false;
    auto* field = Add<ui::InputField>(r);
    field->textComponent = text;
    // The limit counts characters, not bytes: "a<坦x" is four characters but six bytes in UTF-8.
    field->characterLimit = 4;
    std::vector<std::string> changes;
    std::vector<std::string> ends;
    field->onValueChanged.AddListener([&](const std::string& s) { changes.push_back(s); });
    field->onEndEdit.AddListener([&](const std::string& s) { ends.push_back(s); });

    // Text queued without focus is discarded, not kept for later: the list of changes checked
    // below starts with "a".
    input::TextInput::Queue("ignored");  // not focused yet
    Frames(1);
    EXPECT_TRUE(field->text().empty());
    Tap({400, 300});
    EXPECT_TRUE(field->isFocused());
    input::TextInput::Queue("a<坦");
    Frames(1);
    // One queued string raises one change per character, each carrying the whole text so far.
    EXPECT_EQ(changes, (std::vector<std::string>{"a", "a<", "a<坦"}));
    // The label is compared after stripping because it interprets markup; a typed '<' has to
    // survive as a plain character.
    EXPECT_EQ(ui::StripRichText(text->text), "a<坦") << "typed tags show as typed";
    // Three characters are already in, so only x fits under the limit of four; y and z are
    // dropped.
    input::TextInput::Queue("xyz");
    Frames(1);
    EXPECT_EQ(field->text(), "a<坦x");
    // One key press takes off one character, here the x.
    input::Input::QueueKey(input::KeyCode::Backspace, true);
    Frames(1);
    input::Input::QueueKey(input::KeyCode::Backspace, false);
    EXPECT_EQ(field->text(), "a<坦");
    Tap({1000, 600});  // a press elsewhere ends the edit
    EXPECT_FALSE(field->isFocused());
    EXPECT_EQ(ends, (std::vector<std::string>{"a<坦"}));
}

TEST_F(DrawTest, AnInputFieldKeepsOnlyCharactersThatCanBeShownAndSaved) {
    auto* field = Add<ui::InputField>(Rect("Name", {400, 300}, {300, 40}));
    field->characterLimit = 4;
    struct Case {
        std::string given, kept;
    };
    const Case cases[] = {
        {"a\xff"
         "b",
         "ab"},
        {"\xE5\x9D"
         "x",
         "x"},  // a cut-off character
        {"\xC0\xAF"
         "y",
         "y"},                       // an overlong '/'
        {"\xED\xA0\x80z", "z"},      // a surrogate
        {"line\nbreak", "line"},     // the break is dropped, the limit still counts characters
        {"t\u0085ab\u007f", "tab"},  // C1 and DEL controls
        {"坦克大战王", "坦克大战"},
    };
    for (const Case& c : cases) {
        // The same field serves all cases, so SetText must replace the old text entirely.
        field->SetText(c.given);
        EXPECT_EQ(field->text(), c.kept) << c.given;
    }
}

}  // namespace

namespace {

TEST_F(DrawTest, GroupAlphaMultipliesDownTheTreeUnlessAGroupIgnoresItsParents) {
    ui::RectTransform* outer = Rect("Outer", {640, 360}, {1280, 720});
    // Inner sits inside Outer, so its content is drawn at 0.5 * 0.5 = 0.25. Own is also inside
    // Outer, but ignores it and stays at full alpha.
    Add<ui::CanvasGroup>(outer)->alpha = 0.5f;
    ui::RectTransform* inner = Rect("Inner", {640, 360}, {1280, 720}, outer);
    Add<ui::CanvasGroup>(inner)->alpha = 0.5f;
    Box("Quarter", {300, 300}, {100, 100}, Color::White(), inner);
    ui::RectTransform* own = Rect("Own", {640, 360}, {1280, 720}, outer);
    auto* ownGroup = Add<ui::CanvasGroup>(own);
    ownGroup->ignoreParentGroups = true;
    Box("Full", {500, 300}, {100, 100}, Color::White(), own);
    Paint();
    // A quarter of white over the clear colour.
    Color bg = list.clearColor();
    // Ordinary blending of white at alpha 0.25: a background channel of 0.2 gives 0.25 + 0.75 *
    // 0.2 = 0.4.
    Color quarter(0.25f + 0.75f * bg.r, 0.25f + 0.75f * bg.g, 0.25f + 0.75f * bg.b);
    EXPECT_TRUE(Near(backend.PixelAt(300, 300), quarter, 0.02f)) << backend.PixelAt(300, 300);
    EXPECT_TRUE(Near(backend.PixelAt(500, 300), Color::White())) << backend.PixelAt(500, 300);
}

TEST_F(DrawTest, ACustomMeshDrawsAndTakesPressesOnlyInsideItsTriangles) {
    ui::RectTransform* r = Rect("Radar", {400, 400}, {200, 200});
    auto* mesh = Add<ui::MeshGraphic>(r);
    // A triangle pointing up, its base along the bottom of the rectangle.
    mesh->SetMesh({{-100, -100}, {0, 100}, {100, -100}}, {Color::Green(), Color::Green(), Color::Green()}, {0, 1, 2});
    Paint();
    // Mesh points are relative to the rectangle's centre, so this sample is (0, -50) in the mesh,
    // well inside. The next is (-80, 80), where the triangle only reaches from x = -10 to 10.
    EXPECT_TRUE(Near(backend.PixelAt(400, 350), Color::Green()));
    EXPECT_FALSE(Near(backend.PixelAt(320, 480), Color::Green())) << "outside the triangle, inside the rectangle";
    EXPECT_EQ(eventSystem->RaycastTop({400, 350}), r->gameObject());
    EXPECT_EQ(eventSystem->RaycastTop({320, 480}), nullptr);
}

}  // namespace
