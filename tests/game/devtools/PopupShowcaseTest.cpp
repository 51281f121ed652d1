// The pop-up showcase: both pop-ups tween in over the backdrop, the backdrop
// follows the top one, Escape closes it, and the language button relabels every
// text view.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/devtools/PopupShowcase.h"
#include "game/frame/PopupFixture.h"
#include "game/frame/TextView.h"
#include "game/frame/TextViewTypes.h"
#include "game/frame/TipsCtrl.h"
#include "platform/ui/Text.h"

namespace {

using popup_test::PopupTest;

// The tests share one showcase, loaded from its template by Open, and find the backdrop through
// the UITweenTool singleton, so they see the same shadow group that the pop-ups use.
class PopupShowcaseTest : public PopupTest {
protected:
    PopupShowcaseTest() {
        // Both registrations come before any template is loaded, since the template's components
        // are created from registered types.
        RegisterTextViewTypes();
        RegisterPopupShowcase();
        auto tables = profile_test::SmallTables();
        // Each row holds an id, the Chinese text, an empty column and the English text. The two
        // texts differ in every row, which the relabelling test depends on.
        tables._TextConfig = profile_test::Rows<TextConfig>({{"332", "返回主菜单？", "", "Back to the menu?"},
                                                             {"299", "草丛", "", "Bushes"},
                                                             {"41", "钻石不足", "", "Not enough gems"},
                                                             {"197", "视频", "", "No video"},
                                                             {"333", "确定", "", "Yes"},
                                                             {"334", "取消", "", "No"}});
        UseTables(tables);
        // The language is global state, so it is set explicitly to give each test the same start.
        GlobalPersistanceData::SetCurrentLanguage(Language::CNSimple);
        core::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    }
    PopupShowcase* Open() {
        auto asset = core::Resources::Load<core::TemplateAsset>(PopupShowcase::kTemplate);
        // A template that fails to load leaves showcase null, which tests can assert on before
        // they use it.
        if (!asset) return nullptr;
        showcase = core::Instantiate(*asset)->GetComponent<PopupShowcase>();
        return showcase;
    }
    // The menu scene's full-screen "shadowBar".
    static void Bar(core::Transform* canvas) {
        // Anchors at opposite corners with no size of its own stretch the bar over the whole
        // canvas, whatever the canvas size.
        auto* rect = static_cast<ui::RectTransform*>(
            core::GameObject::CreateWith<ui::RectTransform>("shadowBar", canvas)->transform());
        rect->SetAnchorMin({0, 0});
        rect->SetAnchorMax({1, 1});
        rect->SetSizeDelta({0, 0});
    }
    [[nodiscard]] static ui::CanvasGroup* Shadow() { return UITweenTool::Instance().group.Get(); }
    // The shadow group sits inside a bar, so it is the bar that is compared: same parent as the
    // pop-up and one sibling earlier. Later siblings draw on top, so nothing can lie between the
    // two.
    [[nodiscard]] static bool DirectlyBehind(const ui::CanvasGroup* popup) {
        core::Transform* bar = Shadow()->transform()->parent();
        return bar->parent() == popup->transform()->parent() &&
               bar->GetSiblingIndex() + 1 == popup->transform()->GetSiblingIndex();
    }
    // The labels of the showcase's pop-ups.
    [[nodiscard]] std::vector<std::string> Labels() const {
        // Labels are gathered pop-up by pop-up in a fixed order, which lets two calls be compared
        // index by index after a language change.
        std::vector<std::string> out;
        for (const auto& p : showcase->popups)
            for (TextView* v : p->gameObject()->GetComponentsInChildren<TextView>()) out.push_back(v->text->GetText());
        return out;
    }

    PopupShowcase* showcase = nullptr;
};

TEST_F(PopupShowcaseTest, TwoPopupsOpenEscapeClosesTheTopAndTheLanguageRelabels) {
    // The menu scene's canvas with its bar, where the showcase's pop-ups go.
    ui::RectTransform* canvas = Canvas();
    // The bar has to exist before the showcase opens. Without it the showcase uses its own, as the
    // next test shows.
    Bar(canvas);
    Open();
    ASSERT_NE(showcase, nullptr);
    ASSERT_EQ(showcase->popups.size(), 2u);
    ui::CanvasGroup* a = showcase->popups[0].Get();
    ui::CanvasGroup* b = showcase->popups[1].Get();
    Frames(1);
    ASSERT_TRUE(AndroidBack::instance);
    EXPECT_EQ(a->transform()->parent(), canvas);

    // The pop-ups open one after the other. At this point the first has finished its tween and the
    // second does not take input yet.
    Seconds(0.7f);
    EXPECT_TRUE(a->interactable);
    EXPECT_FALSE(b->interactable);
    ASSERT_NE(Shadow(), nullptr);
    EXPECT_TRUE(DirectlyBehind(a));
    Seconds(1.2f);
    EXPECT_TRUE(b->interactable);
    // The backdrop has moved up from the first pop-up to the second, so the first one now lies
    // under the shade.
    EXPECT_TRUE(DirectlyBehind(b));
    EXPECT_NEAR(b->transform()->localScale().x, 1.0f, 1e-5f);
    EXPECT_NEAR(Shadow()->alpha, 1.0f, 1e-5f);

    Press(input::KeyCode::Escape);
    EXPECT_FALSE(b->interactable);
    EXPECT_TRUE(a->interactable);
    // Closing the top pop-up hands the backdrop back to the one below, which never stopped taking
    // input.
    EXPECT_TRUE(DirectlyBehind(a));

    std::vector<std::string> chinese = Labels();
    // Fixes the number of labels, so the loop below cannot pass by running over an empty or
    // shortened list.
    ASSERT_EQ(chinese.size(), 8u);
    EXPECT_NE(std::find(chinese.begin(), chinese.end(), "钻石不足"), chinese.end());
    showcase->languageBt->Press();
    EXPECT_EQ(GlobalPersistanceData::GetCurrentLanguage(), Language::English);
    std::vector<std::string> english = Labels();
    for (size_t i = 0; i < english.size(); ++i) {
        SCOPED_TRACE(chinese[i]);
        // The closed pop-up's labels are checked as well, so relabelling must reach text views
        // that are not on show.
        EXPECT_NE(english[i], chinese[i]);
        EXPECT_FALSE(english[i].empty());
    }
    EXPECT_NE(std::find(english.begin(), english.end(), "Not enough gems"), english.end());
    // The L key does the same as the button. A second switch returns to Chinese, and every label
    // must match the first reading exactly.
    Press(input::KeyCode::L);
    EXPECT_EQ(GlobalPersistanceData::GetCurrentLanguage(), Language::CNSimple);
    EXPECT_EQ(Labels(), chinese);
}

TEST_F(PopupShowcaseTest, WithoutASceneBarItsOwnCarriesTheBackdrop) {
    Open();
    ASSERT_NE(showcase, nullptr);
    Seconds(1.5f);
    ASSERT_NE(Shadow(), nullptr);
    // The shadow's grandparent is the showcase itself, which shows that its own bar was taken and
    // no bar was needed on a canvas.
    EXPECT_EQ(Shadow()->transform()->parent()->parent(), showcase->transform());
    EXPECT_TRUE(DirectlyBehind(showcase->popups[1].Get()));
}

}  // namespace

namespace {

TEST_F(PopupShowcaseTest, PointerClicksReachTheLanguageButtonAndTheBackdropThroughTheOverlays) {
    ui::RectTransform* canvas = Canvas();
    Bar(canvas);
    (void)TipsCtrl::instance();  // the tip box's canvas lies over everything
    Open();
    // Long enough for both pop-ups to finish opening; the test above finds the second one ready
    // after 1.9 seconds.
    Seconds(2.0f);
    auto click = [&](core::Vector2 at) {
        // Press and release are queued together at one point, and the frames after them deliver
        // both, which makes a full click.
        input::Input::QueueMouseButton(0, true, at);
        input::Input::QueueMouseButton(0, false, at);
        Frames(2);
    };
    // The point is taken from the button's actual rect, so the test follows the layout if the
    // button moves.
    click(static_cast<ui::RectTransform*>(showcase->languageBt->transform())->WorldRect().center());
    EXPECT_EQ(GlobalPersistanceData::GetCurrentLanguage(), Language::English);
    ui::CanvasGroup* b = showcase->popups[1].Get();
    ui::CanvasGroup* a = showcase->popups[0].Get();
    click({640, 360});  // on the top pop-up: not the backdrop
    EXPECT_TRUE(b->interactable);
    click({40, 40});  // the backdrop, beside the pop-ups
    // Only the top pop-up closes on a backdrop click; the one below stays open.
    EXPECT_FALSE(b->interactable);
    EXPECT_TRUE(a->interactable);
}

}  // namespace
