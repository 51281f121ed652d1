// The main menu's tank carousel on its own template: page wrap, swipes, the tank
// shown, buying it with each currency, the stats radar and how it looks.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>

#include "game/data/RewardFixture.h"
#include "game/menus/CarouselTypes.h"
#include "game/menus/Hexagram.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/TankCommodityBTN.h"
#include "game/services/IAP_Ad.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/render/Backend.h"
#include "platform/render/DrawList.h"
#include "platform/tween/Tweens.h"

namespace {

// Both directions have to come out non-negative. In C++ -6 % 5 is -1, so a plain remainder would
// index before the first page, while the table wants 4. The {3, 0, 0} row covers an empty
// carousel, where taking a remainder by zero would be undefined and the answer has to be page 0.
TEST(CarouselPagesTest, PageIndicesWrapBothWays) {
    struct Case {
        int index, pages, expected;
    };
    const Case cases[] = {{2, 5, 2}, {6, 5, 1}, {5, 5, 0}, {-1, 5, 4}, {-6, 5, 4}, {9, 9, 0}, {3, 0, 0}};
    for (const Case& c : cases)
        EXPECT_EQ(MainMenuUICtrl::WrapPage(c.index, c.pages), c.expected) << c.index << " of " << c.pages;
}

// The threshold is inclusive and symmetric: 39 pixels either way does nothing and 40 turns.
// Dragging right gives -1, the previous page, and dragging left gives +1. The 800-pixel drag from
// 100 to 900 still turns a single page.
TEST(CarouselPagesTest, ASwipeTurnsFromFortyPixels) {
    struct Case {
        float press, release;
        int turn;
    };
    const Case cases[] = {{500, 539, 0}, {500, 461, 0}, {500, 540, -1}, {500, 460, 1}, {500, 500, 0}, {100, 900, -1}};
    for (const Case& c : cases)
        EXPECT_EQ(MainMenuUICtrl::SwipeTurn(c.press, c.release), c.turn) << c.press << " -> " << c.release;
}

TEST(CarouselPagesTest, PicturesAndPriceLabels) {
    // The larger side belongs to the ids strictly between 5000 and 6000, so both ends of the range
    // and both outer neighbours are checked.
    EXPECT_EQ(MainMenuUICtrl::TankPictureSide(5001), 500.0f);
    EXPECT_EQ(MainMenuUICtrl::TankPictureSide(5999), 500.0f);
    EXPECT_EQ(MainMenuUICtrl::TankPictureSide(5000), 450.0f);
    EXPECT_EQ(MainMenuUICtrl::TankPictureSide(6000), 450.0f);
    EXPECT_EQ(MainMenuUICtrl::PriceText(CostType::WatchVideo, 1), "Free");
    EXPECT_EQ(MainMenuUICtrl::PriceText(CostType::Coin, 300), "300");
    // A zero price reads blank for each currency, and for WatchVideo that rule wins over the word
    // "Free".
    for (CostType t : {CostType::none, CostType::WatchVideo, CostType::Coin, CostType::Gem})
        EXPECT_EQ(MainMenuUICtrl::PriceText(t, 0), "");
}

// The carousel template under a plain canvas, driven by a menu object of its own.
class CarouselTest : public reward_test::RewardTest {
protected:
    // The stage file is written before it is loaded, and the carousel types are registered before
    // the template that uses them is instantiated. The scaler matches height against 720, so on a
    // 1280 × 720 screen one canvas unit is one pixel.
    CarouselTest() {
        RegisterCarouselTypes();
        assets.Write("resources/CarouselStage.json", R"({
  "name": "Canvas", "layer": "UI",
  "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
  "components": [{"type": "Canvas"},
    {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720], "matchWidthOrHeight": 1},
    {"type": "Image", "color": "#2f4a3a"}],
  "children": [{"template": "UIPrefab/坦克轮播"}]
})");
        auto stage = core::Resources::Load<core::TemplateAsset>("CarouselStage");
        // Fatal assertions cannot be used in a constructor, so a failed load is only recorded
        // here. The null checks below let construction finish without following an empty pointer.
        EXPECT_TRUE(stage);
        if (stage) canvas = core::Instantiate(*stage);
        // The menu sits on an object outside the canvas, so it is handed the carousel's root
        // explicitly.
        menu = core::GameObject::Create("menu")->AddComponent<MainMenuUICtrl>();
        menu->BindCarousel(canvas ? canvas->transform()->Find("坦克轮播") : nullptr);
        // This static callback captures the fixture, so the destructor has to clear it before the
        // fixture goes away.
        MainMenuUICtrl::notEnoughPrompt = [this](CostType t) { prompts.push_back(t); };
        // Whether a video can be played is static state. Each test starts from "not playable",
        // whatever the one before it left behind.
        IAP_Ad::SetIsVideoADPlayable(false);
    }
    ~CarouselTest() override {
        MainMenuUICtrl::notEnoughPrompt = nullptr;
        IAP_Ad::hooks.SelectTankIDView = nullptr;
    }
    // The current tank has to be set before the page is shown, because the first page is chosen
    // from it.
    void Start(int currentTank) {
        GlobalPersistanceData::MyCurrentTankID.SetValue(currentTank);
        menu->ShowFirstTankPage();
        Frames(1);
    }
    // The index is not checked here, so callers keep it between 0 and 8.
    [[nodiscard]] float PageAlpha(int i) const { return menu->TankCanvases[static_cast<size_t>(i)]->alpha; }
    [[nodiscard]] bool UnlockShown() const { return menu->UnlockThisTankBTN->gameObject()->activeSelf(); }
    // Looks only for logged errors that mention the carousel; other messages do not fail these
    // tests.
    [[nodiscard]] bool NoCarouselErrors() const { return !ErrorContains("tank carousel"); }

    tween::TweenEngine tweens{*engine};
    core::GameObject* canvas = nullptr;
    MainMenuUICtrl* menu = nullptr;
    // Currencies the player was told they lack, in the order the prompts came.
    std::vector<CostType> prompts;
};

TEST_F(CarouselTest, TheFirstPageIsTheCurrentTanksType) {
    ASSERT_EQ(menu->TankCanvases.size(), 9u);
    Start(3002);
    // The thousands digit gives the type and pages count from zero: 3002 is type 3, so page 2.
    EXPECT_EQ(menu->CurrentShowTankCanvasIndex, 2);
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(PageAlpha(i), i == 2 ? 1.0f : 0.0f) << i;
        // Hidden pages must refuse input as well as be transparent, or an invisible tank could
        // still be pressed.
        EXPECT_EQ(menu->TankCanvases[static_cast<size_t>(i)]->interactable, i == 2) << i;
    }
    EXPECT_TRUE(NoCarouselErrors()) << testing::PrintToString(errors());
}

// The menu is made again after every match; its initialisation must not undo the player's choice.
TEST_F(CarouselTest, InitialisationKeepsThePlayersCurrentTank) {
    GlobalPersistanceData::MyCurrentTankID.SetValue(2002);
    // Called with a choice already stored: initialisation has to read that choice and select it,
    // not write a default over it.
    menu->InitCarousel();
    EXPECT_EQ(GlobalPersistanceData::MyCurrentTankID.Value(), 2002);
    EXPECT_EQ(menu->SelectedTankIDView, 2002);
}

TEST_F(CarouselTest, ArrowsAndSwipesTurnAndWrapAndShowAPagesTank) {
    Start(1003);
    EXPECT_EQ(menu->CurrentShowTankCanvasIndex, 0);
    menu->LeftTankBTN->Press();  // from the first page to the last
    // The page index has changed by the time the fades are checked, but the alphas are given ten
    // frames to settle.
    Frames(10);
    EXPECT_EQ(menu->CurrentShowTankCanvasIndex, 8);
    EXPECT_EQ(PageAlpha(8), 1.0f);
    EXPECT_EQ(PageAlpha(0), 0.0f);
    // Dividing by 1000 checks the type only, so the test does not depend on which tank of page 8
    // is picked.
    EXPECT_EQ(menu->SelectedTankIDView / 1000, 9);  // nothing owned there: a tank of the page is shown
    EXPECT_TRUE(UnlockShown());
    menu->RightTankBTN->Press();
    Frames(10);
    EXPECT_EQ(menu->CurrentShowTankCanvasIndex, 0);
    EXPECT_EQ(menu->SelectedTankIDView, 1003);  // the owned tank of the page
    EXPECT_FALSE(UnlockShown());

    menu->OnPointerDown({600, 400});
    menu->OnPointerUp({561, 400});  // 39 pixels: no turn
    EXPECT_EQ(menu->CurrentShowTankCanvasIndex, 0);
    // There is no new press before this release. The start at 600 is still remembered after the
    // refused swipe, so 600 - 560 = 40 reaches the threshold.
    menu->OnPointerUp({560, 400});  // 40 to the left turns right
    EXPECT_EQ(menu->CurrentShowTankCanvasIndex, 1);
    menu->OnPointerDown({600, 400});
    menu->OnPointerUp({640, 400});
    EXPECT_EQ(menu->CurrentShowTankCanvasIndex, 0);
    EXPECT_TRUE(NoCarouselErrors()) << testing::PrintToString(errors());
}

TEST_F(CarouselTest, ThePurchaseTableWithThePrompt) {
    struct Case {
        CostType type;
        int price;
        int purse;
        bool bought;
    };
    // Each currency gets one row a single unit short and one that can pay. The coin row pays with
    // exactly the price and ends at 0; the gem row keeps 25 - 20 = 5.
    const Case cases[] = {
        {CostType::Coin, 100, 99, false},
        {CostType::Coin, 100, 100, true},
        {CostType::Gem, 20, 19, false},
        {CostType::Gem, 20, 25, true},
    };
    Start(1003);
    int tank = 4001;
    for (const Case& c : cases) {
        // Every row uses a fresh tank, 4002 to 4005, so one bought earlier cannot affect the next.
        ++tank;
        SCOPED_TRACE(tank);
        const bool coins = c.type == CostType::Coin;
        const int before = coins ? Coins() : Gems();
        // Adds the difference instead of a fixed amount, so the purse holds exactly the row's
        // value whatever the previous row left.
        if (coins)
            GlobalPersistanceData::AddCoin(c.purse - before);
        else
            GlobalPersistanceData::AddGem(c.purse - before);
        // Cleared for each row, otherwise the refusal from the row before would be counted again.
        prompts.clear();
        MainMenuUICtrl::SelectTankIDView(tank, false, c.type, c.price);
        ASSERT_TRUE(UnlockShown());
        EXPECT_EQ(menu->UnlockThisTankeCostValueText->GetText(), std::to_string(c.price));
        menu->UnlockThisTankBTN->Press();
        EXPECT_EQ(coins ? Coins() : Gems(), c.bought ? c.purse - c.price : c.purse);
        EXPECT_EQ(prompts, c.bought ? std::vector<CostType>{} : std::vector<CostType>{c.type});
        EXPECT_EQ(UnlockShown(), !c.bought);
        EXPECT_EQ(OnScreen(), c.bought);
        if (c.bought) {
            EXPECT_EQ(GlobalPersistanceData::MyCurrentTankID.Value(), tank);
            // The tank is already current at this point, but its ownership is checked only once
            // the reward screen has been left.
            Continue();
            EXPECT_TRUE(GlobalPersistanceData::GetTankCommodity(tank).Owned.Value());
        } else {
            EXPECT_FALSE(GlobalPersistanceData::GetTankCommodity(tank).Owned.Value());
        }
        Frames(30);
    }
}

TEST_F(CarouselTest, AVideoTankWaitsForALoadedVideoAndItsRewardShowsItUnlocked) {
    Start(1003);
    MainMenuUICtrl::SelectTankIDView(2007, false, CostType::WatchVideo, 1);
    EXPECT_EQ(menu->UnlockThisTankeCostValueText->GetText(), "Free");
    EXPECT_EQ(menu->UnlockThisTankCostTypeImage->sprite, "UI/视频");
    // The fixture set videos to unplayable, so the button starts disabled. The next step changes
    // only the observed value, without selecting the tank again, and the button has to follow.
    EXPECT_FALSE(menu->UnlockThisTankBTN->IsInteractable());
    IAP_Ad::IsVideoADPlayable.SetValue(true);
    EXPECT_TRUE(menu->UnlockThisTankBTN->IsInteractable());
    ASSERT_TRUE(IAP_Ad::hooks.SelectTankIDView);
    IAP_Ad::hooks.SelectTankIDView(2007);  // what the video's success does
    EXPECT_EQ(menu->SelectedTankIDView, 2007);
    EXPECT_FALSE(UnlockShown());
    // A tank that cannot be bought here: the button does nothing visible.
    MainMenuUICtrl::SelectTankIDView(2006, false, CostType::none, 0);
    // Called directly instead of through Press(), so the result does not depend on whether the
    // button accepts input.
    menu->BuyThisTank();
    EXPECT_TRUE(UnlockShown());
    EXPECT_FALSE(OnScreen());
    EXPECT_TRUE(prompts.empty());
}

TEST_F(CarouselTest, ATankBoughtWithCoinsIsOwnedAfterARestart) {
    Start(1003);
    // Brings the purse to exactly 500. The zero after the restart then shows that the payment was
    // saved along with the tank.
    GlobalPersistanceData::AddCoin(500 - Coins());
    MainMenuUICtrl::SelectTankIDView(2001, false, CostType::Coin, 500);
    menu->BuyThisTank();
    Continue();
    Restart();
    EXPECT_TRUE(GlobalPersistanceData::GetTankCommodity(2001).Owned.Value());
    EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), 0);
}

TEST_F(CarouselTest, TheTankButtonsFollowOwnershipAndPrices) {
    Start(1003);
    auto* button = canvas->transform()
                       ->Find("坦克轮播/pages/page2/tanks/tank2002")
                       ->gameObject()
                       ->GetComponent<TankCommodityBTN>();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->Unlock);
    EXPECT_TRUE(button->LockImage->gameObject()->activeSelf());
    // Compared with the button's own cost value, so changing a price in the template does not
    // break the test.
    EXPECT_EQ(button->CostText->GetText(), std::to_string(button->CostValue));
    // No frame runs between the unlock and the checks: the button has to react to the ownership
    // change itself.
    GlobalPersistanceData::UnlockTank(2002);
    EXPECT_TRUE(button->Unlock);
    EXPECT_FALSE(button->LockImage->gameObject()->activeSelf());
    EXPECT_EQ(button->gameObject()->GetComponent<ui::Image>()->sprite, TankCommodityBTN::kOwnedSprite);
    // Choosing the owned tank makes it current and shows it without a price.
    button->toggle()->SetIsOn(true);
    EXPECT_EQ(GlobalPersistanceData::MyCurrentTankID.Value(), 2002);
    EXPECT_EQ(menu->TankID->GetText(), "2002");
    EXPECT_FALSE(UnlockShown());
    EXPECT_EQ(menu->tankLevelTxt->GetText(), "Lv.1");
}

TEST_F(CarouselTest, TheRadarReadsTheTanksRow) {
    TankGameData tables = profile_test::SmallTables();
    // The row's columns are not in the radar's order. Attack, 1.2, comes second here but fills the
    // last axis, and critical, 1.1, comes last but fills axis 1. The distinct values make a
    // swapped column show up.
    tables._TankSkinConfigure =
        profile_test::Rows<TankSkinConfigure>({{"3007", "1.5", "1.2", "0.8", "1", "0.9", "1", "1", "1.1"}});
    tables._LogicData = profile_test::Rows<LogicData>({{"0", "0", "1", "1", "1", "1", "1", "1", "4"}});
    UseTables(tables);
    ASSERT_TRUE(Hexagram::instance);
    Hexagram::instance->ShowTankProperty(3007);
    const auto& a = Hexagram::instance->attributes;
    EXPECT_FLOAT_EQ(a[0], 1.5f);   // health
    EXPECT_FLOAT_EQ(a[1], 1.1f);   // critical
    EXPECT_FLOAT_EQ(a[2], 0.9f);   // range
    EXPECT_FLOAT_EQ(a[3], 1.25f);  // (1 + 4) / 4
    EXPECT_FLOAT_EQ(a[4], 0.8f);   // speed
    EXPECT_FLOAT_EQ(a[5], 1.2f);   // attack
    // With a first-level magazine of 0 the ratio (1 + 0) / 0 has no value, so the axis falls back
    // to 1.
    tables._LogicData = profile_test::Rows<LogicData>({{"0", "0", "1", "1", "1", "1", "1", "1", "0"}});
    UseTables(tables);
    Hexagram::instance->ShowTankProperty(3007);
    EXPECT_FLOAT_EQ(Hexagram::instance->attributes[3], 1.0f);  // no first-level magazine to divide by
}

TEST_F(CarouselTest, TheRadarsAxesTurnClockwiseFromUpAndScaleByWidth) {
    ASSERT_TRUE(Hexagram::instance);
    Hexagram& radar = *Hexagram::instance;
    radar.fullStrength = 2;
    // Only the critical axis is at half strength, so its length is 1 / 2 × 300 = 150. At 60°
    // clockwise from up that gives x = 150 × sin 60° ≈ 129.9 and y = 150 × cos 60° = 75.
    radar.attributes = {2, 1, 2, 2, 2, 2};
    const Hexagram::Mesh mesh = radar.Build(300);
    ASSERT_EQ(mesh.points.size(), 7u);
    EXPECT_FLOAT_EQ(mesh.points[0].x, 0);
    EXPECT_NEAR(mesh.points[1].x, 0, 1e-3);
    EXPECT_NEAR(mesh.points[1].y, 300, 1e-3);                        // health points up
    EXPECT_NEAR(mesh.points[2].x, 150 * std::sqrt(3.0f) / 2, 1e-2);  // critical, half strength, 60° right
    EXPECT_NEAR(mesh.points[2].y, 75, 1e-2);
    EXPECT_NEAR(mesh.points[4].x, 0, 1e-3);
    EXPECT_NEAR(mesh.points[4].y, -300, 1e-3);  // magazine points down
    // A fan around point 0, the centre. The last triangle returns to point 1 to close the ring.
    EXPECT_EQ(mesh.triangles, (std::vector<int>{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 5, 0, 5, 6, 0, 6, 1}));
    EXPECT_EQ(mesh.colors[0], core::Color::FromBytes(255, 255, 255, 255));
    // The channel wraps instead of stopping at 255: 400 - 256 = 144.
    radar.attributes[0] = 600;                                                          // red = 600 / 300 × 200
    EXPECT_EQ(radar.Build(300).colors[1], core::Color::FromBytes(144, 255, 255, 255));  // 400 as a byte
}

// What a person sees, painted with the software back end.
class CarouselScreenTest : public CarouselTest {
protected:
    CarouselScreenTest() {
        render::Screen::SetSize(1280, 720);
        render::RenderSystem::Instance().Attach(*engine);
    }
    // Runs before the base destructors, so the render system lets go of the engine while it still
    // exists.
    ~CarouselScreenTest() override { render::RenderSystem::Instance().Detach(); }
    // Builds and paints the whole frame on every call, so a probe shows the current state. With
    // the picture option set, each probe overwrites the file and the last one remains.
    core::Color At(int x, int y) {
        render::DrawList list;
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        // TANK_CAROUSEL_PNG=file.png keeps the picture for a person to look at.
        if (const char* keep = std::getenv("TANK_CAROUSEL_PNG")) backend.SavePng(keep);
        return backend.PixelAt(x, y);
    }
    // The same size as the screen set in the constructor, so canvas positions and pixel
    // coordinates agree.
    render::SoftwareBackend backend{1280, 720};
};

TEST_F(CarouselScreenTest, TheTankAndItsRadarAreDrawn) {
    GlobalPersistanceData::AddCoin(1000);
    Start(1003);
    menu->ShowRightTank();
    Frames(10);
    const core::Color backdrop = core::Color::FromBytes(0x2f, 0x4a, 0x3a);
    const core::Color radarCentre = At(640 + 310, 360 + 60);
    // The backdrop's green is 0x4a, about 0.29, so it cannot pass this limit by itself.
    EXPECT_GT(radarCentre.g, 0.6f);  // the radar's green fill
    const core::Color picture = At(640 - 80, 360 + 55);
    // Shows only that something was painted over the backdrop there, not which picture it is.
    EXPECT_NE(picture, backdrop);
}

}  // namespace
