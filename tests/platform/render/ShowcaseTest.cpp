// The shipped showcase template, rendered with the software back end.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/core/AssetPaths.h"
#include "platform/core/Template.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderFixture.h"

namespace {

using core::Color;

class ShowcaseTest : public render_test::RenderTest {
protected:
    ShowcaseTest() { core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR}); }
};

TEST_F(ShowcaseTest, ShowsItsShapesAndItsCaption) {
    std::string error;
    auto asset = core::TemplateAsset::Load("Debug/RenderShowcase", error);
    ASSERT_TRUE(asset) << error;
    core::GameObject* root = core::Instantiate(*asset);
    Frames(5);
    render::Camera* cam = render::Camera::main();
    ASSERT_NE(cam, nullptr);
    Paint();
    // TANK_SHOWCASE_PNG=file keeps the picture for a person to look at.
    if (const char* keep = std::getenv("TANK_SHOWCASE_PNG")) backend.SavePng(keep);
    auto at = [&](core::Vector3 world) {
        core::Vector3 s = cam->WorldToScreenPoint(world);
        return backend.PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
    };
    // The turret sits on the tank's centre, raised half a unit.
    EXPECT_TRUE(render_test::Near(at({-3, 0.5f, 0}), Color::FromBytes(0xf0, 0xb0, 0x40)));
    EXPECT_TRUE(render_test::Near(at({3, 0, 1.5f}), Color::FromBytes(0xb0, 0x7a, 0x3a)));
    EXPECT_TRUE(render_test::Near(at({0, 0, 5.8f}), Color::FromBytes(0x4f, 0xb0, 0xff)));
    EXPECT_TRUE(render_test::Near(at({5, 0, 0}), Color::FromBytes(0x3f, 0x5a, 0x3a)));

    // Four scripts on one line, and Arabic with English inside it.
    for (const char* name : {"Caption", "MixedCaption"}) {
        auto* caption = root->transform()->Find(name)->gameObject()->GetComponent<render::TextRenderer>();
        ASSERT_TRUE(caption->drawnLastFrame()) << name;
        const render::ScreenRect& r = caption->lastScreenRect();
        int bright = 0;
        for (int y = static_cast<int>(r.y); y < static_cast<int>(r.y + r.height); ++y)
            for (int x = static_cast<int>(r.x); x < static_cast<int>(r.x + r.width); ++x)
                if (backend.PixelAt(x, y).r > 0.8f) ++bright;
        EXPECT_GT(bright, 500) << name;
    }
    // The generated icons are found in the build's resource root and drawn.
    auto* coin = root->transform()->Find("Icons/Icon0")->gameObject()->GetComponent<render::SpriteRenderer>();
    EXPECT_TRUE(coin->drawnLastFrame());
    core::Color middle = backend.PixelAt(68, 660);  // beside the coin's bar
    EXPECT_GT(middle.r, 0.8f);                      // the coin's gold
    EXPECT_GT(middle.g, 0.6f);
    EXPECT_LT(middle.b, 0.4f);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
