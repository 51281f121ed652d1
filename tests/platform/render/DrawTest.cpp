// Drawables painted by the software back end, checked as a person would look at them.
#include <gtest/gtest.h>

#include "platform/core/Template.h"
#include "platform/render/Drawable.h"
#include "platform/render/Overlay.h"
#include "platform/render/RenderFixture.h"
#include "platform/render/Text.h"

namespace {

using core::Color;
using core::Vector3;
using render_test::Near;
using render_test::RenderTest;

// Takes the result of WorldToScreenPoint as it is and ignores the depth. The casts truncate to the
// pixel that contains the point, so the point should lie on the screen.
Color At(render::SoftwareBackend& b, core::Vector3 screen) {
    return b.PixelAt(static_cast<int>(screen.x), static_cast<int>(screen.y));
}

// Pixels inside `r` brighter than the background, and outside it (within a margin band).
struct Ink {
    int inside = 0;
    int outside = 0;
};
// Scans the box grown by `margin` on each side and sorts bright pixels by place. One pixel of
// slack allows for soft glyph edges: with x = 100, width = 50 and margin = 6 it reads columns 94
// to 155 and counts 99 to 151 as inside.
Ink CountInk(render::SoftwareBackend& b, const render::ScreenRect& r, int margin) {
    Ink ink;
    for (int y = static_cast<int>(r.y) - margin; y < static_cast<int>(r.y + r.height) + margin; ++y)
        for (int x = static_cast<int>(r.x) - margin; x < static_cast<int>(r.x + r.width) + margin; ++x) {
            Color c = b.PixelAt(x, y);
            // The sum of the three channels decides, so grey below 0.2 per channel passes for
            // background. Text to be measured must be bright on a dark ground.
            if (c.r + c.g + c.b < 0.6f) continue;
            bool in = x >= r.x - 1 && x <= r.x + r.width + 1 && y >= r.y - 1 && y <= r.y + r.height + 1;
            (in ? ink.inside : ink.outside)++;
        }
    return ink;
}

TEST_F(RenderTest, ShapesShowTheirColourAtTheirProjectedCentres) {
    render::Camera* cam = AddCamera();
    // `at` is the point to sample, which is not always the object's position: the polygon is read
    // at z = -0.2, and the ring away from its hole.
    struct Case {
        const char* name;
        render::Drawable* d;
        Vector3 at;
        Color color;
    };
    auto* box = Add<render::BoxRenderer>("box", {-3, 0, 0});
    box->size = {1.5f, 1.5f};
    auto* circle = Add<render::CircleRenderer>("circle", {0, 0, 2});
    auto* poly = Add<render::PolygonRenderer>("poly", {3, 0, 0});
    poly->points = {{-0.8f, -0.8f}, {0, 0.9f}, {0.8f, -0.8f}};
    auto* ring = Add<render::RingRenderer>("ring", {0, 0, -2});
    // The band runs from 0.6 to 1.2 around z = -2, so the sample at z = -2.9 lies 0.9 from the
    // centre, in the middle of the band.
    ring->innerRadius = 0.6f;
    ring->outerRadius = 1.2f;
    const Case cases[] = {
        {"box", box, {-3, 0, 0}, Color(0.9f, 0.2f, 0.2f)},
        {"circle", circle, {0, 0, 2}, Color(0.2f, 0.8f, 0.2f)},
        {"polygon", poly, {3, 0, -0.2f}, Color(0.2f, 0.3f, 0.9f)},
        {"ring band", ring, {0, 0, -2.9f}, Color(0.9f, 0.9f, 0.1f)},
    };
    // Painting and checking use the same table, so a shape cannot be given one colour and compared
    // with another.
    for (const Case& c : cases) c.d->color = c.color;
    Paint();
    for (const Case& c : cases) EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint(c.at)), c.color)) << c.name;
    // The hole of the ring shows the clear colour.
    EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({0, 0, -2})), Color::Black()));
}

// A floor reaching behind a tilted camera is cut at the near plane, not dropped: what lies in
// front of the camera still shows, and the cut never paints above the horizon.
TEST_F(RenderTest, ShapesReachingBehindTheCameraShowTheirPartInFront) {
    render::Camera* cam = AddCamera();
    struct Case {
        const char* name;
        render::Drawable* d;
    };
    auto* floor = Add<render::BoxRenderer>("floor", {0, 0, 0});
    // The box reaches 100 units each way from the origin, the disc 60 and the polygon 80, so that
    // each of them has vertices behind the camera.
    floor->size = {200, 200};
    auto* disc = Add<render::CircleRenderer>("disc", {0, 0, 0});
    disc->radius = 60;
    disc->segments = 48;
    auto* poly = Add<render::PolygonRenderer>("poly", {0, 0, 0});
    poly->points = {{-80, -80}, {0, 80}, {80, -80}};
    const Case cases[] = {{"box", floor}, {"circle", disc}, {"polygon", poly}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // One shape is enabled at a time. They overlap and share a colour, so a shape that was
        // dropped would otherwise be hidden by the others.
        for (const Case& other : cases) other.d->SetEnabled(other.d == c.d);
        c.d->color = Color(0.2f, 0.8f, 0.2f);
        Paint();
        EXPECT_TRUE(c.d->drawnLastFrame());
        EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({0, 0, 0})), c.d->color));
        // This is a screen position, not a world one: middle column, fifth row from the bottom. At
        // ignores the third value.
        EXPECT_TRUE(Near(At(backend, {640, 5, 0}), c.d->color));  // the ground just below the camera
    }
}

TEST_F(RenderTest, TintAlphaAndLayerOrder) {
    render::Camera* cam = AddCamera();
    auto* ground = Add<render::BoxRenderer>("ground");
    ground->size = {4, 4};
    ground->layer = static_cast<int>(render::DrawLayer::Ground);
    ground->color = Color::Blue();
    // Created first but on a higher layer: drawn over the ground.
    auto* marker = Add<render::CircleRenderer>("marker");
    marker->layer = static_cast<int>(render::DrawLayer::WorldOverlay);
    marker->color = Color::White();
    // The base colour is white, so the red of the property comes out unmixed.
    marker->properties.SetColor("_Color", Color(1, 0, 0, 1));
    auto* ghost = Add<render::CircleRenderer>("ghost", {1.5f, 0, 1.5f});
    ghost->radius = 0.3f;
    ghost->color = Color::White();
    // The ghost spans 1.2 to 1.8 on both axes and the ground reaches 2, so a fully transparent
    // ghost must leave the ground's blue in view there.
    ghost->properties.SetFloat("_Alpha", 0.0f);
    Paint();
    EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({0, 0, 0})), Color::Red()));
    EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({1.5f, 0, 1.5f})), Color::Blue()));
}

TEST_F(RenderTest, ScreenLayerUsesLogicalPixelsFromTheBottomLeft) {
    // No camera is added, as the Screen layer takes positions directly in pixels. The position is
    // the centre of the bar, so its rectangle starts at 100 - 40 / 2 = 80 and 50 - 20 / 2 = 40.
    auto* bar = Add<render::BoxRenderer>("bar", {100, 50, 0});
    bar->layer = static_cast<int>(render::DrawLayer::Screen);
    bar->size = {40, 20};
    bar->color = Color::Green();
    Paint();
    EXPECT_TRUE(Near(backend.PixelAt(100, 50), Color::Green()));
    // If y were counted from the top, the bar would be painted at this mirrored height, 670,
    // instead.
    EXPECT_TRUE(Near(backend.PixelAt(100, 720 - 50), list.clearColor()));
    EXPECT_NEAR(bar->lastScreenRect().x, 80, 1e-3);
    EXPECT_NEAR(bar->lastScreenRect().y, 40, 1e-3);
}

TEST_F(RenderTest, TextInEveryScriptInksInsideItsBox) {
    const char* lines[] = {"Tank Arena", "坦克大战", "รถถัง", "دبابة", "탱크 전투", "戦車", "Go 出发 ไป يلا"};
    float y = 680;
    std::vector<render::TextRenderer*> labels;
    for (const char* text : lines) {
        auto* label = Add<render::TextRenderer>(text, {640, y, 0});
        label->layer = static_cast<int>(render::DrawLayer::Screen);
        label->text = text;
        label->fontSize = 32;
        labels.push_back(label);
        // Seven rows go from 680 down to 200. With 32-pixel text and a margin of 6, a step of 80
        // keeps one label's ink out of the band searched around its neighbour.
        y -= 80;
    }
    Paint();
    for (auto* label : labels) {
        // The rectangle below belongs to the last drawing, so the test stops if there was none.
        ASSERT_TRUE(label->drawnLastFrame()) << label->text;
        const render::ScreenRect& r = label->lastScreenRect();
        EXPECT_GT(r.width, 20) << label->text;
        Ink ink = CountInk(backend, r, 6);
        // A wide box alone could still be blank, so real ink is required. The next check then asks
        // that the measured box holds the whole text, marks above and below the letters included.
        EXPECT_GT(ink.inside, 40) << label->text;
        EXPECT_EQ(ink.outside, 0) << label->text;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(RenderTest, MissingFontDrawsNothingAndSaysSoOnce) {
    auto& fonts = render::Fonts::Instance();
    // Fonts is shared by the whole process, so the Thai font must be put back at the end. The
    // checks in between are EXPECT for that reason: an ASSERT would leave the test before the
    // restore.
    std::string saved = fonts.FontFile(render::Script::Thai);
    fonts.SetFontFile(render::Script::Thai, "/nonexistent/thai.ttf");
    auto* label = Add<render::TextRenderer>("thai", {640, 360, 0});
    label->layer = static_cast<int>(render::DrawLayer::Screen);
    label->text = "รถถัง";
    Paint();
    // The second paint meets the same missing font again, yet the error count must stay at one.
    Paint();
    EXPECT_FALSE(label->drawnLastFrame());
    EXPECT_EQ(errors().size(), 1u);
    fonts.SetFontFile(render::Script::Thai, saved);
}

TEST_F(RenderTest, TemplatePropertiesReachTheDrawable) {
    assets.Write("resources/Test/zone.json", R"({
      "name": "Zone",
      "components": [ { "type": "RingRenderer", "layer": 0, "innerRadius": 1, "outerRadius": 2,
                        "color": "#00ff00",
                        "properties": { "_SafeRange": 3.5, "_HitColor": "#ff000080", "_SafeCenter": [1, 0, 2],
                                        "_MainTex": "UI/none" } } ]
    })");
    std::string error;
    // Assets are named relative to the resources folder and without their extension. On failure
    // the result is empty and `error` holds the reason.
    auto asset = core::TemplateAsset::Load("Test/zone", error);
    ASSERT_TRUE(asset) << error;
    core::GameObject* go = core::Instantiate(*asset);
    auto* ring = go->GetComponent<render::RingRenderer>();
    ASSERT_NE(ring, nullptr);
    EXPECT_EQ(ring->drawLayer(), render::DrawLayer::Ground);
    EXPECT_FLOAT_EQ(ring->properties.GetFloat("_SafeRange"), 3.5f);
    // The last two hex digits are the alpha: 80 is 128 of 255.
    EXPECT_EQ(ring->properties.GetColor("_HitColor"), Color::FromBytes(255, 0, 0, 128));
    // An array of three numbers is filled up with w = 1.
    EXPECT_EQ(ring->properties.GetVector("_SafeCenter"), core::Vector4(1, 0, 2, 1));
    EXPECT_EQ(ring->properties.GetTexture("_MainTex"), "UI/none");
    EXPECT_FLOAT_EQ(ring->properties.GetFloat("_Absent", -1), -1);

    // A boolean is not accepted as a property value. The whole asset must fail to load, with an
    // error that names the property, rather than drop the value silently.
    assets.Write("resources/Test/bad.json",
                 R"({"components": [ { "type": "CircleRenderer", "properties": { "_X": true } } ]})");
    EXPECT_FALSE(core::TemplateAsset::Load("Test/bad", error));
    EXPECT_NE(error.find("_X"), std::string::npos) << error;
}

TEST_F(RenderTest, SpriteDrawsTintedAndAMissingOneDrawsNothing) {
    render::Camera* cam = AddCamera();
    // A 4x4 white PNG written through the back end's own surface.
    {
        // The draw list holds no shapes, so painting it just fills the 4x4 surface with the clear
        // colour. A white image leaves the sprite's tint unchanged, which lets the pixel be
        // compared with `color` directly.
        render::SoftwareBackend tiny(4, 4);
        render::DrawList white;
        white.SetClearColor(Color::White());
        tiny.Paint(white);
        std::filesystem::create_directories(assets.path() / "resources/UI");
        ASSERT_TRUE(tiny.SavePng((assets.path() / "resources/UI/white.png").string()));
    }
    auto* sprite = Add<render::SpriteRenderer>("coin");
    sprite->sprite = "UI/white";
    sprite->size = {2, 2};
    sprite->color = Color(1, 0.5f, 0);
    auto* missing = Add<render::SpriteRenderer>("missing", {3, 0, 0});
    missing->sprite = "UI/nothing-here";
    Paint();
    EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({0, 0, 0})), Color(1, 0.5f, 0), 0.03f));
    EXPECT_FALSE(missing->drawnLastFrame());
    // The missing image must be reported by name as well as skipped.
    EXPECT_TRUE(ErrorContains("UI/nothing-here"));
}

// A strip of three 8x8 frames, red | green | blue, written through the back end.
void WriteStrip(const std::filesystem::path& file) {
    render::SoftwareBackend strip(24, 8);
    render::DrawList frames;
    const Color colours[3] = {Color::Red(), Color::Green(), Color::Blue()};
    // Frame i covers columns 8i to 8i + 7, so green takes 8 to 15. Each quad has its own Begin and
    // End, and its corners go round from bottom left by way of top left.
    for (int i = 0; i < 3; ++i) {
        frames.Begin(render::DrawLayer::Screen, 0);
        const float x = 8.0f * i;
        uint32_t a = frames.AddVertex(x, 0, colours[i]), b = frames.AddVertex(x, 8, colours[i]);
        uint32_t c = frames.AddVertex(x + 8, 8, colours[i]), d = frames.AddVertex(x + 8, 0, colours[i]);
        frames.AddQuad(a, b, c, d);
        frames.End();
    }
    strip.Paint(frames);
    std::filesystem::create_directories(file.parent_path());
    // A failed ASSERT in a helper returns from the helper alone; the calling test runs on. It also
    // requires the function to return void.
    ASSERT_TRUE(strip.SavePng(file.string()));
}

TEST_F(RenderTest, SpriteFramesFollowAFloatPropertyAndPropertyNamesCanBeChosen) {
    render::Camera* cam = AddCamera();
    WriteStrip(assets.path() / "resources/Test/strip.png");
    WriteStrip(assets.path() / "resources/Test/other.png");
    auto* sprite = Add<render::SpriteRenderer>("skin");
    sprite->sprite = "Test/strip";
    sprite->size = {2, 2};
    sprite->columns = 3;
    sprite->columnProperty = "_Frame";
    // An empty name switches the tiling property off, which is why the "_Tile" vector set further
    // down has no effect.
    sprite->tilingProperty = "";
    const Color centreOf[3] = {Color::Red(), Color::Green(), Color::Blue()};
    struct Case {
        const char* what;
        // Tells a property that is absent from one that is set to 0; both must show the first
        // frame.
        bool set;
        float frame;
        int shown;
    };
    const Case cases[] = {{"unset", false, 0, 0},
                          {"first", true, 0, 0},
                          {"third", true, 2, 2},
                          {"rounded", true, 0.6f, 1},
                          {"-1 wraps to the last", true, -1, 2},
                          {"past the end wraps", true, 4, 1}};
    for (const Case& c : cases) {
        // Starts each case from an empty property set, so that no frame number is left from the
        // case before.
        sprite->properties = {};
        if (c.set) sprite->properties.SetFloat("_Frame", c.frame);
        // The number is rounded and then wrapped into the three columns: 0.6 becomes 1, -1 becomes
        // 2, and 4 becomes 4 - 3 = 1.
        EXPECT_EQ(sprite->CurrentColumn(), c.shown) << c.what;
        Paint();
        EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({0, 0, 0})), centreOf[c.shown], 0.05f)) << c.what;
    }

    // The last of seven frames ends at the image's edge exactly, never a rounding step past
    // it, which the back end would take for a wrapping texture.
    sprite->columns = 7;
    // -1 picks column 6 of 7, which spans u = 6/7 to 1.
    sprite->properties.SetFloat("_Frame", -1);
    Paint();
    for (const render::DrawVertex& v : list.vertices()) {
        EXPECT_GE(v.u, 0.0f);
        EXPECT_LE(v.u, 1.0f);
    }
    sprite->columns = 3;

    // The default names: "_MainTex" replaces the sprite, "_Tile" is a vector; other names leave both alone.
    sprite->properties = {};
    sprite->properties.SetFloat("_Frame", 1);
    sprite->properties.SetVector("_Tile", {1, 1, 1, 0});  // ignored: no tiling property here
    // `textureProperty` still has its default name, so this missing image is not looked at and the
    // strip stays in view.
    sprite->properties.SetTexture("_Texture", "Test/nothing-here");
    Paint();
    EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({0, 0, 0})), Color::Green(), 0.05f));
    // Now the name matches. A replacement that cannot be loaded does not fall back to `sprite`.
    sprite->textureProperty = "_Texture";
    Paint();
    EXPECT_FALSE(sprite->drawnLastFrame()) << "a missing replacement draws nothing";
    // The second strip has the same colours, so green shows that the frame choice applies to the
    // replacement image too.
    sprite->properties.SetTexture("_Texture", "Test/other");
    Paint();
    EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({0, 0, 0})), Color::Green(), 0.05f));
}

TEST_F(RenderTest, AMixColourPropertyBlendsOverTheColourByItsAlpha) {
    render::Camera* cam = AddCamera();
    auto* box = Add<render::BoxRenderer>("hull");
    box->size = {2, 2};
    box->color = Color(0, 0, 1);
    box->mixColorProperty = "_HitColor";
    EXPECT_EQ(box->EffectiveColor(), Color(0, 0, 1)) << "unset: no change";
    box->properties.SetColor("_HitColor", Color(1, 0, 0, 0));
    EXPECT_EQ(box->EffectiveColor(), Color(0, 0, 1)) << "alpha 0: no change";
    // Half of the red over half of the blue: red 0 + 0.5, blue 1 * 0.5. The drawn alpha stays at
    // 1.
    box->properties.SetColor("_HitColor", Color(1, 0, 0, 0.5f));
    EXPECT_EQ(box->EffectiveColor(), Color(0.5f, 0, 0.5f, 1)) << "alpha is the blend, not the drawn alpha";
    box->properties.SetColor("_HitColor", Color(1, 0, 0, 1));
    // The checks above read EffectiveColor; this one makes sure that the painted pixel follows the
    // same blend.
    Paint();
    EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({0, 0, 0})), Color::Red()));
    box->mixColorProperty = "";
    EXPECT_EQ(box->EffectiveColor(), Color(0, 0, 1)) << "without a name the property is only kept";
    // Several names blend in order, the last on top; an unset one changes nothing.
    box->mixColorProperty = "_Tint,_Unset,_HitColor";
    box->properties.SetColor("_Tint", Color(0, 1, 0, 1));
    // "_Tint" first turns the blue fully green, then half red over it gives (0.5, 0.5, 0). In the
    // opposite order the opaque green would hide the red.
    box->properties.SetColor("_HitColor", Color(1, 0, 0, 0.5f));
    EXPECT_EQ(box->EffectiveColor(), Color(0.5f, 0.5f, 0, 1));
    box->properties.SetColor("_HitColor", Color(1, 0, 0, 0));
    EXPECT_EQ(box->EffectiveColor(), Color(0, 1, 0, 1));
}

TEST_F(RenderTest, ParticlesLiveTheirLifeAndStopOverChildren) {
    auto* root = Add<render::ParticleSystem>("burst");
    root->count = 10;
    root->startLifetime = 0.5f;
    root->duration = 0.5f;
    // The child hangs under the root's transform, which is how calls with `true` on the root reach
    // it.
    core::GameObject* child = core::GameObject::Create("sparks", root->transform());
    auto* sparks = child->AddComponent<render::ParticleSystem>();
    sparks->loop = true;
    sparks->startLifetime = 0.5f;
    Frames(1);  // plays on awake, with the fields set after adding
    EXPECT_TRUE(root->isPlaying());
    EXPECT_EQ(root->particleCount(), 10u);
    Frames(20);  // 0.67 s: the burst has faded, the looping child goes on
    EXPECT_EQ(root->particleCount(), 0u);
    // With `false` the root answers for itself, with `true` also for its children, so the looping
    // child alone keeps the second answer true.
    EXPECT_FALSE(root->IsAlive(false));
    EXPECT_TRUE(root->IsAlive(true));
    root->Stop(true);
    // 20 frames are about 0.67 s, longer than the 0.5 s a particle lives, so sparks already in the
    // air when the system stopped are gone by now.
    Frames(20);
    EXPECT_FALSE(root->IsAlive(true));
    root->Play(true);
    EXPECT_TRUE(sparks->isPlaying());
    root->Stop(true, true);
    EXPECT_EQ(sparks->particleCount(), 0u);
}

TEST_F(RenderTest, TrailFollowsTheObjectAndForgetsOldPoints) {
    AddCamera();
    auto* trail = Add<render::TrailRenderer>("shell");
    // Five frames at 1/30 s take about 0.17 s, less than 0.2, so none of the five points has
    // expired when they are counted. The ten idle frames later take 0.33 s and outlast the older
    // ones.
    trail->time = 0.2f;
    for (int i = 0; i < 5; ++i) {
        trail->transform()->SetPosition({i * 0.5f, 0, 0});
        Frames(1);
    }
    EXPECT_EQ(trail->positionCount(), 5u);
    Paint();
    EXPECT_TRUE(trail->drawnLastFrame());
    Frames(10);  // standing still: only the newest point stays
    EXPECT_EQ(trail->positionCount(), 1u);
    // Unlike ageing, which spares the newest point, Clear empties the trail.
    trail->Clear();
    EXPECT_EQ(trail->positionCount(), 0u);
}

TEST_F(RenderTest, ShadowFollowsTheGlobalCullingMode) {
    render::Camera* cam = AddCamera();
    auto* floor = Add<render::BoxRenderer>("floor");
    floor->layer = static_cast<int>(render::DrawLayer::Ground);
    // The lower order puts the floor beneath whatever else is drawn on this layer at order 0.
    floor->sortingOrder = -1;
    floor->size = {6, 6};
    auto* shadow = Add<render::ShadowProjector>("tank", {0, 1, 0});
    shadow->strength = 0.8f;
    Paint();
    Color under = At(backend, cam->WorldToScreenPoint({0, 0, 0}));
    EXPECT_LT(under.r, 0.5f);
    // The mode is static and rules over every projector, so it must be set back to On before the
    // test ends. Off means no shadow is drawn at all.
    render::ShadowProjector::cullingMode = render::ShadowProjector::Culling::Off;
    Paint();
    EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({0, 0, 0})), Color::White()));
    EXPECT_FALSE(shadow->drawnLastFrame());
    render::ShadowProjector::cullingMode = render::ShadowProjector::Culling::On;
}

TEST_F(RenderTest, InactiveAndDisabledDrawablesAreSkipped) {
    AddCamera();
    auto* a = Add<render::CircleRenderer>("a");
    auto* b = Add<render::CircleRenderer>("b");
    // Two separate ways to hide a drawable: the whole object inactive, or just the component
    // disabled. The empty triangle count shows that neither leaves geometry behind.
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);
    Paint();
    EXPECT_FALSE(a->drawnLastFrame());
    EXPECT_FALSE(b->drawnLastFrame());
    EXPECT_EQ(list.triangleCount(), 0u);
}

TEST_F(RenderTest, ScreenshotIsWrittenAtItsFrameAndAMissedOneIsReported) {
    AddCamera();
    Add<render::CircleRenderer>("dot")->color = Color::Red();
    auto& rs = render::RenderSystem::Instance();
    std::string file = (assets.path() / "shot.png").string();
    rs.RequestScreenshot(3, file);
    // Frame 100 is never reached in this test, so this request is still open when
    // FinishScreenshots runs and is counted as failed.
    rs.RequestScreenshot(100, (assets.path() / "late.png").string());
    Frames(3);
    EXPECT_TRUE(std::filesystem::exists(file));
    std::string error;
    auto image = render::LoadPng(file, error);
    ASSERT_TRUE(image) << error;
    EXPECT_EQ(image->width(), 1280);
    EXPECT_EQ(image->height(), 720);
    // The system is a shared instance and may carry failures from earlier, so the check is on the
    // increase and not on the total.
    int before = rs.failedScreenshots();
    EXPECT_EQ(rs.FinishScreenshots(), before + 1);
    EXPECT_TRUE(ErrorContains("late.png"));
}

}  // namespace

namespace {

using render_test::RenderTest;

TEST_F(RenderTest, AdvertOverlayDimsTheGameAndShowsTitleCountdownAndClose) {
    auto* bar = Add<render::BoxRenderer>("hud", {100, 100, 0});
    bar->layer = static_cast<int>(render::DrawLayer::Screen);
    bar->size = {100, 100};
    bar->color = core::Color::White();
    auto& rs = render::RenderSystem::Instance();
    render::AdvertOverlayLayout layout;
    // The callback runs while the frame is built and stores the layout for the checks below. 2.2
    // seconds left are shown as "3", rounded up.
    rs.SetOverlay([&](render::DrawList& l) { layout = render::DrawAdvertOverlay(l, "Reward advert", 2.2f); });
    rs.SetAlwaysBuild(true);
    Frames(1);
    rs.Present(backend);
    // The callback holds a reference to the local `layout`, and the system outlives this test. It
    // must be removed before the function ends, or a later frame would write to a dead variable.
    rs.SetOverlay(nullptr);
    rs.SetAlwaysBuild(false);
    // The game shows through, dimmed.
    core::Color hud = backend.PixelAt(100, 100);
    // The white box would read 1.0 by itself; 0.4 means the overlay takes away about 60 percent.
    EXPECT_NEAR(hud.r, 0.4f, 0.03f);
    for (const render::ScreenRect* r : {&layout.title, &layout.countdown, &layout.close}) {
        EXPECT_GT(r->width, 0);
        // Two opposite corners inside the panel put the whole rectangle inside it.
        EXPECT_TRUE(layout.panel.Contains(r->x, r->y));
        EXPECT_TRUE(layout.panel.Contains(r->x + r->width, r->y + r->height));
    }
    EXPECT_GT(layout.title.y, layout.countdown.y + layout.countdown.height);  // title above the count
    int gold = 0;                                                             // the "3" in its countdown colour
    for (int y = static_cast<int>(layout.countdown.y); y < layout.countdown.y + layout.countdown.height; ++y)
        for (int x = static_cast<int>(layout.countdown.x); x < layout.countdown.x + layout.countdown.width; ++x) {
            core::Color c = backend.PixelAt(x, y);
            // White text fails the limit on blue and the dimmed game fails the one on red, so the
            // count is of gold pixels.
            if (c.r > 0.9f && c.g > 0.7f && c.b < 0.4f) ++gold;
        }
    EXPECT_GT(gold, 100);
}

}  // namespace

namespace {

// Throws after ctx.Start, when its drawing is already under way, so the renderer has to recover
// from a shape that was begun and not completed.
class FaultyDrawable : public render::Drawable {
public:
    void Emit(render::DrawContext& ctx) override {
        ctx.Start(*this);
        throw std::runtime_error("broken shape");
    }
};

TEST_F(RenderTest, AThrowingDrawableEndsOnlyItsOwnDrawing) {
    render::Camera* cam = AddCamera();
    Add<FaultyDrawable>("faulty");
    // Created after the faulty one at the same spot, so its green pixel shows that painting went
    // on past the exception.
    auto* after = Add<render::CircleRenderer>("after");
    after->color = core::Color::Green();
    Paint();
    EXPECT_TRUE(after->drawnLastFrame());
    EXPECT_TRUE(Near(At(backend, cam->WorldToScreenPoint({0, 0, 0})), core::Color::Green()));
    EXPECT_TRUE(ErrorContains("broken shape"));
}

}  // namespace
