// The small menu pieces: the boost-card bar, the gem burst, the loading circle and
// the new-tank overlay.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "game/data/ProfileFixture.h"
#include "game/menus/BufferBar.h"
#include "game/menus/CarouselTypes.h"
#include "game/menus/GemPartical.h"
#include "game/menus/GetNewTankUICtrl.h"
#include "game/menus/LoadCircle.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"

namespace {

class MenuPiecesTest : public profile_test::ProfileTest {
protected:
    MenuPiecesTest() {
        core::RegisterCoreTypes();
        ui::RegisterTypes();
        RegisterCarouselTypes();
    }
    tween::TweenEngine tweens{*engine};
};

// The bar reads the uses of multiplier 2 and ignores the five card: {2:3, 5:1} shows "3", while
// {5:2} alone hides the badge. Zero uses and a missing entry look the same, hidden with an empty
// text.
TEST_F(MenuPiecesTest, TheBarShowsOnlyTheDoubleCardsUsesLeft) {
    struct Case {
        std::map<int, int> cards;
        bool shown;
        const char* text;
    };
    const Case cases[] = {{{{2, 3}, {5, 1}}, true, "3"}, {{{5, 2}}, false, ""}, {{{2, 0}}, false, ""}, {{}, false, ""}};
    for (const Case& c : cases) {
        // New objects for each case keep a state left by the case before from passing as the
        // result.
        core::GameObject* badge = core::GameObject::Create("badge");
        auto* label = core::GameObject::Create("label")->AddComponent<ui::Text>();
        BufferBar::UpdateBufferUI(c.cards, badge, label);
        EXPECT_EQ(badge->activeSelf(), c.shown);
        EXPECT_EQ(label->GetText(), c.text);
    }
}

TEST_F(MenuPiecesTest, ABurstFliesFiveGemsAndTheLastIsGoneAfterTwoPointOneSeconds) {
    core::GameObject* counter = core::GameObject::Create("counter");
    counter->transform()->SetPosition({300, 200, 0});
    core::GameObject* gem = core::GameObject::Create("gem");
    // The gem is a pattern to copy from, so it is switched off and plays no part itself.
    gem->SetActive(false);
    auto* burst = core::GameObject::Create("burst")->AddComponent<GemPartical>();
    burst->_obj = core::Ref<core::GameObject>(gem);
    burst->traget = core::Ref<core::GameObject>(counter);
    burst->Play();
    // The gems become children of the burst, so its child count tells how many are still in
    // flight.
    EXPECT_EQ(burst->transform()->childCount(), GemPartical::kGems);
    // The pointer is good until the last gem is destroyed; it is not touched after the check at
    // the counter.
    core::Transform* last = burst->transform()->GetChild(GemPartical::kGems - 1);
    // A frame lasts 1/30 s, so the times add up as 17, 34, 62 and 64 frames: 0.57, 1.13, 2.07 and
    // 2.13 s.
    Frames(17);  // 0.57 s: the last gem still waits at its scatter point
    const core::Vector3 scattered = last->position();
    Frames(17);  // 1.13 s: it reached the counter
    EXPECT_NE(scattered, last->position());
    EXPECT_LT((last->position() - counter->transform()->position()).Magnitude(), 1e-3f);
    Frames(28);  // 2.07 s
    // The gems vanish one after another, so just before 2.1 s the last one is left, and two frames
    // later it is gone too.
    EXPECT_EQ(burst->transform()->childCount(), 1);
    Frames(2);  // 2.13 s
    EXPECT_EQ(burst->transform()->childCount(), 0);
}

TEST_F(MenuPiecesTest, TheLoadingCircleTurnsBySpeedPerSecond) {
    auto* circle = core::GameObject::Create("circle")->AddComponent<LoadCircle>();
    Frames(30);
    // 30 frames make one second, so the z angle equals the speed in degrees per second; the
    // tolerance takes up the rounding of the frame steps.
    EXPECT_NEAR(circle->transform()->localEulerAngles().z, 100.0f, 0.5f);
}

TEST_F(MenuPiecesTest, TheNewTankOverlayShowsOnlyWhenItExists) {
    // No overlay object has been created here, so the static call has to return quietly instead of
    // logging an error.
    GetNewTankUICtrl::ShowGetNewTankUI("UI/Resources/TankICON/2001");  // none: nothing
    EXPECT_TRUE(errors().empty());
}

}  // namespace
