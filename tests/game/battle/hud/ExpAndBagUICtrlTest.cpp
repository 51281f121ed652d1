// The player's experience bar (the jump back to 0 on a level gain, the level text) and the
// magazine panel (marks between shots, the fill, the empty-magazine sound, sizes it cannot show).
#include <gtest/gtest.h>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/BagCountUICtrl.h"
#include "game/battle/hud/CritText.h"
#include "game/battle/hud/ExpUICtrl.h"
#include "game/battle/hud/TankUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

using battle_test::BattleTest;

// Tests three pieces of the player's display: the experience bar, the magazine panel and the
// critical-hit text. Make() loads a template, MakeTank() gives a bare tank, and the tests add or
// replace just the components a piece listens to. Each piece picks out the player's tank by its
// ID, so a second tank with ID 101 serves to show that others are ignored. Texts, marks and fills
// change at once, while the bar and the rising text need frames to reach their values.
class HudPiecesTest : public BattleTest {
protected:
    // Returns null on a failed load, since ASSERT macros cannot be used in a function with a
    // result; callers check for it.
    core::GameObject* Make(const std::string& path) {
        auto asset = core::Resources::Load<core::TemplateAsset>(path);
        EXPECT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        return asset ? core::Instantiate(*asset) : nullptr;
    }
    GameEntity* MakeTank(int id) {
        GameEntity* e = game().CreateEntity();
        e->isTank(true);
        e->AddID(id);
        return e;
    }
    tween::TweenEngine tweens;
};

TEST_F(HudPiecesTest, TheExperienceBarJumpsBackToZeroOnALevelGain) {
    core::GameObject* root = Make("Scene/ExpUI");
    ASSERT_NE(root, nullptr);
    auto* bar = root->GetComponent<ExpUICtrl>();
    ASSERT_NE(bar, nullptr);
    GameEntity* mine = MakeTank(MyInfoData::ID);
    mine->AddExp(100);
    mine->AddCurrentExp(0);
    mine->AddLevel(1);
    GameEntity* other = MakeTank(101);
    other->AddExp(100);
    other->AddCurrentExp(0);
    other->AddLevel(1);
    Frames(1);
    ui::Slider* slider = bar->exp.Get();
    ASSERT_NE(slider, nullptr);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f);

    mine->ReplaceCurrentExp(50);
    // The bar glides to its new value, 50 of 100 or 0.5, and has arrived within 8 frames.
    Frames(8);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f);
    other->ReplaceCurrentExp(90);
    other->ReplaceLevel(9);
    Frames(8);
    EXPECT_NEAR(slider->value(), 0.5f, 1e-4f) << "another tank's experience is not ours";
    EXPECT_EQ(bar->level.Get()->text, "1");

    // The level goes first, then the new requirement and the points. The bar drops to 0 without a
    // frame being run and afterwards climbs to 20 / 200 = 0.1.
    mine->ReplaceLevel(3);
    mine->ReplaceExp(200);
    mine->ReplaceCurrentExp(20);
    EXPECT_FLOAT_EQ(slider->value(), 0.0f) << "a level gained starts the bar again";
    EXPECT_EQ(bar->level.Get()->text, "3");
    Frames(8);
    EXPECT_NEAR(slider->value(), 0.1f, 1e-4f);

    // The last level needs nothing more: a full bar, never a division by 0.
    mine->ReplaceExp(0);
    // With a requirement of 0 there is no ratio to form, so the bar is expected full.
    mine->ReplaceCurrentExp(5);
    Frames(8);
    EXPECT_NEAR(slider->value(), 1.0f, 1e-4f);
    // The pulse is over and the fill is back at rest.
    Frames(15);
    EXPECT_NEAR(bar->fillImg.Get()->transform()->localScale().y, 1.0f, 1e-4f);
    EXPECT_NEAR(bar->fillImg.Get()->color.r, bar->startColor.r, 1e-4f);

    // A restart's new tank: its own figures at once.
    mine->Destroy();
    // It carries the same ID, so the bar takes it as the player's tank although the old entity is
    // gone. The level text falls from 3 to 1 and the bar settles at 30 / 100.
    GameEntity* again = MakeTank(MyInfoData::ID);
    again->AddExp(100);
    again->AddCurrentExp(30);
    again->AddLevel(1);
    EXPECT_EQ(bar->level.Get()->text, "1");
    Frames(8);
    EXPECT_NEAR(slider->value(), 0.3f, 1e-4f);
}

class BagPanelTest : public HudPiecesTest {
protected:
    // Setting up here and not in a constructor allows ASSERT, which keeps a test body from running
    // with a null panel.
    void SetUp() override {
        overlay = Make("Scene/TankUI");
        ASSERT_NE(overlay, nullptr);
        panel = overlay->GetComponent<TankUICtrl>()->BagPanel.Get()->GetComponent<BagCountUICtrl>();
        ASSERT_NE(panel, nullptr);
        panel->gameObject()->SetActive(true);
    }
    // The panel holds a fixed set of marks and switches them on and off, so only the active ones
    // count.
    [[nodiscard]] int MarksShown() const {
        int n = 0;
        for (const auto& mark : panel->item) n += mark.Get() && mark.Get()->activeSelf() ? 1 : 0;
        return n;
    }
    [[nodiscard]] float Fill() const { return panel->fillImg.Get()->fillAmount; }
    // The figure covers sounds still playing. The test runs no frame between its shots, so the
    // first play is still counted when the second is added.
    [[nodiscard]] int Plays() {
        auto& plays = AudioController::Instance().AudioDictionary;
        auto it = plays.find("shellReady");
        return it == plays.end() ? 0 : it->second - 1;  // 1 + plays in progress
    }

    core::GameObject* overlay = nullptr;
    BagCountUICtrl* panel = nullptr;
};

TEST_F(BagPanelTest, MarksSitBetweenShotsAndTheFillShowsWhatIsLeft) {
    GameEntity* mine = MakeTank(MyInfoData::ID);
    mine->AddBagCount(5);
    mine->AddCurrentBagCount(5);
    // Marks separate neighbouring shots, so 5 shots need 4 of them.
    EXPECT_EQ(MarksShown(), 4);
    EXPECT_FLOAT_EQ(Fill(), 1.0f);
    // Mark k ends at k fifths of the panel's width.
    ui::RectTransform* marks = panel->context.Get();
    // No frame has run since the marks were switched on, so the layout is forced here; the
    // positions read below would otherwise be out of date.
    ui::LayoutRebuilder::ForceRebuildLayoutImmediate(*marks);
    for (int k = 1; k <= 4; ++k) {
        ui::RectTransform* mark = panel->item[static_cast<std::size_t>(k - 1)].Get()->GetComponent<ui::RectTransform>();
        // Position plus the mark's own rect gives its right edge in the parent's space; taking off
        // the parent's left edge measures it from the left side of the panel. On a panel 300 wide,
        // mark 2 of 5 would end at 120.
        const float right = mark->localPosition().x + mark->rect().x + mark->rect().width - marks->rect().x;
        EXPECT_NEAR(right, marks->rect().width * static_cast<float>(k) / 5, 1.0f) << k;
    }

    GameEntity* other = MakeTank(101);
    other->AddBagCount(9);
    other->AddCurrentBagCount(0);
    EXPECT_EQ(MarksShown(), 4) << "another tank's magazine is not ours";

    mine->ReplaceCurrentBagCount(2);
    // 2 of 5 shots left fill 0.4 of the panel, and the sound stays silent until none is left.
    EXPECT_FLOAT_EQ(Fill(), 0.4f);
    EXPECT_EQ(Plays(), 0);
    mine->ReplaceCurrentBagCount(0);
    EXPECT_FLOAT_EQ(Fill(), 0.0f);
    EXPECT_EQ(Plays(), 1);
    mine->ReplaceBagCount(6);  // still empty: the sound again
    EXPECT_EQ(Plays(), 2);
    EXPECT_EQ(MarksShown(), 5);
}

TEST_F(BagPanelTest, SizesThePanelCannotShowNeverBreakIt) {
    struct Case {
        int bag, current;
        int marks;
        float fill;
    };
    const int all = static_cast<int>(panel->item.size());
    // A single shot needs no mark, and sizes of 0 or below give an empty panel without dividing by
    // them. With more shots than marks, all marks show, but the fill still uses the true size: 3 /
    // (all + 20).
    const Case cases[] = {
        {1, 1, 0, 1}, {1, 0, 0, 0}, {0, 0, 0, 0}, {-3, 2, 0, 0}, {all + 20, 3, all, 3.0f / (all + 20)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bag);
        // Called directly, so no tank is needed and sizes can be tried that a match may not
        // produce.
        panel->UpdateShellShow(c.bag, c.current);
        EXPECT_EQ(MarksShown(), c.marks);
        EXPECT_FLOAT_EQ(Fill(), c.fill);
    }
}

TEST_F(HudPiecesTest, TheCritTextRisesFromThePlayerThenSinks) {
    core::GameObject* cam = core::GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    // 30 units above the origin and turned straight down, so the tank placed at the origin below
    // is in view.
    cam->transform()->SetPosition({0, 30, 0});
    cam->transform()->SetEulerAngles({90, 0, 0});
    cam->AddComponent<render::Camera>();
    core::GameObject* root = Make("Scene/TankUI");
    ASSERT_NE(root, nullptr);
    core::Transform* t = root->transform()->Find("CritText");
    ASSERT_NE(t, nullptr);
    auto* crit = t->gameObject()->GetComponent<CritText>();
    // Enabled before the player's tank exists: isPlaying stays set until a tank with a position
    // arrives, and adding that position clears it without a frame.
    t->gameObject()->SetActive(true);
    EXPECT_TRUE(crit->isPlaying);
    GameEntity* mine = MakeTank(MyInfoData::ID);
    mine->AddPosition({});
    EXPECT_FALSE(crit->isPlaying) << "once per enabling";
    // The sideways offset is random from -10 up to but not including 10, so only its range can be
    // checked.
    EXPECT_GE(crit->random_X, -10);
    EXPECT_LT(crit->random_X, 10);
    ui::RectTransform* rect = crit->Rect.Get();
    // About 0.5 s in, the text has risen; the 66 frames below bring it to 80, about 2.7 s, when
    // the sinking is over.
    Frames(14);
    const float top = rect->anchoredPosition().y;
    EXPECT_GT(top, 20.0f);
    Frames(66);  // past 2.5 s
    EXPECT_LT(rect->anchoredPosition().y, top - 150.0f);
    // Compared exactly and not within a tolerance, because a finished movement must not shift it
    // at all.
    const core::Vector2 rest = rect->anchoredPosition();
    Frames(10);
    EXPECT_EQ(rect->anchoredPosition(), rest) << "it stays where it ended";
}

}  // namespace
