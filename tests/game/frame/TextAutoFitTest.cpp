// Font-size fitters: the height band, one point a frame, and the chooser's show and hide.
#include <gtest/gtest.h>

#include "game/frame/GameEvent.h"
#include "game/frame/TextAutoFit.h"
#include "game/frame/TextFit.h"
#include "game/frame/TextViewTypes.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

// Checks two components that resize a text by the height of its rectangle. The fixture registers
// the component types and opens a scene, FittedText builds an object from an inline template, and
// SetHeight followed by Frames gives the fitter a known number of steps. The tests never ask for a
// size directly; they compare the font size before and after those frames. TextFit is checked
// further for hiding and showing on an event.
class TextAutoFitTest : public testing_support::EngineTest {
protected:
    TextAutoFitTest() {
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        RegisterTextViewTypes();
        engine->CreateScene("hud", 0);
    }
    // A text authored at size 20 with a fitter of `type`.
    static core::GameObject* FittedText(const std::string& type) {
        std::string error;
        const std::string json =
            R"({"name":"fitted","rect":{},"components":[{"type":"Text","fontSize":20},{"type":")" + type + R"("}]})";
        auto asset = core::TemplateAsset::Parse("fitted.json", json, error);
        EXPECT_TRUE(asset) << error;
        return asset ? core::Instantiate(*asset) : nullptr;
    }
    static int FontSize(const core::GameObject& go) { return go.GetComponent<ui::Text>()->fontSize; }
    static void SetHeight(core::GameObject& go, float height) {
        auto* rect = dynamic_cast<ui::RectTransform*>(go.transform());
        ASSERT_NE(rect, nullptr);
        rect->SetSizeDelta({100, height});
    }
};

TEST_F(TextAutoFitTest, OnePointAFrameOutsideTheBand) {
    struct Case {
        float height;
        int afterThreeFrames;
    };
    // Both ends of the band, -140 and 8, leave the size alone. From a start of 40, a height of 9
    // loses a point in each of three frames and ends at 37, while -140.5 gains three and ends at
    // 43.
    const Case cases[] = {{9, 37}, {8.5f, 37}, {8, 40}, {0, 40}, {-140, 40}, {-140.5f, 43}, {-300, 43}};
    for (const char* type : {"TextAutoFit", "TextFit"}) {
        for (const Case& c : cases) {
            core::GameObject* go = FittedText(type);
            ASSERT_NE(go, nullptr);
            EXPECT_EQ(FontSize(*go), textfit::kStartSize) << type;
            SetHeight(*go, c.height);
            Frames(3);
            EXPECT_EQ(FontSize(*go), c.afterThreeFrames) << type << " at " << c.height;
            core::DestroyImmediate(go);
        }
    }
}

// A rectangle that never gets shorter would otherwise drive the size to zero and below.
TEST_F(TextAutoFitTest, ShrinkingStopsAtOnePoint) {
    core::GameObject* go = FittedText("TextAutoFit");
    ASSERT_NE(go, nullptr);
    SetHeight(*go, 50);
    // Ten more frames than the start size has points, so the size reaches the floor and then has
    // to stay there.
    Frames(textfit::kStartSize + 10);
    EXPECT_EQ(FontSize(*go), textfit::kSmallestSize);
    SetHeight(*go, -200);
    Frames(1);
    EXPECT_EQ(FontSize(*go), textfit::kSmallestSize + 1);
}

TEST_F(TextAutoFitTest, TextFitFollowsTheSkillChooser) {
    core::GameObject* go = FittedText("TextFit");
    core::GameObject* plain = FittedText("TextAutoFit");
    ASSERT_NE(go, nullptr);
    ASSERT_NE(plain, nullptr);
    // A height of 20 is above the band, so an unchanged size while hidden shows that the fitter
    // did not run.
    SetHeight(*go, 20);
    GameEvent::evtUpSkillShow.Raise(false);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_TRUE(plain->activeSelf());
    Frames(2);  // hidden: no fitting
    EXPECT_EQ(FontSize(*go), textfit::kStartSize);
    // The hidden object must still hear the event, or this could not show it again.
    GameEvent::evtUpSkillShow.Raise(true);
    EXPECT_TRUE(go->activeSelf());
    Frames(2);
    EXPECT_EQ(FontSize(*go), textfit::kStartSize - 2);
    GameEvent::evtUpSkillShow.Raise(true);
    EXPECT_TRUE(go->activeSelf());
}

}  // namespace
