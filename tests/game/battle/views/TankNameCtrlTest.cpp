// Name labels: the name and its outline colour, the flag of the tank's country among the shipped
// ones (the fall-back for any other, logged), none for the player, "Lv." with the level, and the
// label hiding with its tank in a bush.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/views/TankNameCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/render/Image.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

using battle_test::BattleTest;

// Tests first build a tank entity with MakeTank, then a label for it with MakeLabel, and read the
// label's widgets. The entity has to exist first, because the label takes what it shows from the
// tank when it starts.
class TankNameCtrlTest : public BattleTest {
protected:
    GameEntity* MakeTank(int id, const std::string& name, const std::string& country, int level = 1) {
        GameEntity* e = game().CreateEntity();
        e->isTank(true);
        e->AddID(id);
        e->AddName(name);
        e->AddFlag(country);
        e->AddLevel(level);
        return e;
    }
    // The shipped label for `tank`, started, as the overlay makes it.
    TankNameCtrl* MakeLabel(GameEntity* tank, int id) {
        // A failed load is reported with the last logged error. This helper returns a value, so it
        // cannot use ASSERT; it hands back null and each caller asserts on that.
        auto asset = core::Resources::Load<core::TemplateAsset>("Battle/TankName");
        EXPECT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        if (!asset) return nullptr;
        TankNameCtrl* label = core::Instantiate(*asset)->GetComponent<TankNameCtrl>();
        // The tank and id are set before the frame runs, so the label already knows its tank when
        // it starts.
        label->tank = tank;
        label->id = id;
        Frames(1);
        return label;
    }
    static std::string Text(const core::Ref<ui::Text>& t) { return t.Get()->GetText(); }
};

// The id decides between player and other tank: MyInfoData::ID gets MyNameColor and an invisible
// flag, the other ids get OtherNameColor and an opaque one.
TEST_F(TankNameCtrlTest, NameOutlineAndFlagByTank) {
    struct Case {
        int id;
        const char* country;
        const char* sprite;
        float flagAlpha;
        bool reported;
    };
    const Case cases[] = {
        {101, "德国", "UI/Resources/flag/德国", 1, false},
        {102, "中国", "UI/Resources/flag/中国", 1, false},
        {103, "Atlantis", "UI/Resources/flag/美国", 1, true},
        {104, "../../save", "UI/Resources/flag/美国", 1, true},
        {MyInfoData::ID, "none", "UI/Resources/flag/美国", 0, false},  // the template's picture, invisible
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.country);
        // Errors pile up across the cases, so each one counts only what its own label added.
        const size_t before = errors().size();
        TankNameCtrl* label = MakeLabel(MakeTank(c.id, "Rook", c.country), c.id);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(Text(label->nameText), "Rook");
        EXPECT_EQ(label->flagImg.Get()->sprite, c.sprite);
        EXPECT_FLOAT_EQ(label->flagImg.Get()->color.a, c.flagAlpha);
        const core::Color outline = label->NameOutline.Get()->effectColor;
        EXPECT_EQ(outline, c.id == MyInfoData::ID ? label->MyNameColor : label->OtherNameColor);
        // Both halves are needed: a new entry, and that entry naming the requested flag. For
        // "Atlantis" it is "UI/Resources/flag/Atlantis.png", although the sprite shown is the
        // fall-back.
        const bool reported =
            errors().size() > before && errors().back() == std::string("UI/Resources/flag/") + c.country + ".png";
        EXPECT_EQ(reported, c.reported);
    }
}

TEST_F(TankNameCtrlTest, EveryCountryOfTheNameTableHasAShippedFlagThatLoads) {
    // The fall-back country must itself have a shipped flag, or an unknown country would have
    // nothing to show.
    ASSERT_FALSE(TankNameCtrl::ShippedFlag(TankNameCtrl::kFallbackCountry).empty());
    for (const auto& row : tables->_NameConfigure) {
        SCOPED_TRACE(row.Country);
        // An empty result means that the country has no shipped flag. The path is a view, so it is
        // copied into a string for the load.
        const std::string_view sprite = TankNameCtrl::ShippedFlag(row.Country);
        ASSERT_FALSE(sprite.empty());
        EXPECT_NE(core::Resources::Load<render::Sprite>(std::string(sprite)), nullptr);
    }
}

// The missing name holds back the flag too: the tank has one for 德国, yet the template's 美国 picture
// stays.
TEST_F(TankNameCtrlTest, ATankWithoutANameKeepsTheTemplatesLabel) {
    GameEntity* tank = game().CreateEntity();
    tank->isTank(true);
    tank->AddID(105);
    tank->AddFlag("德国");
    TankNameCtrl* label = MakeLabel(tank, 105);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Text(label->nameText), "");
    EXPECT_EQ(label->flagImg.Get()->sprite, "UI/Resources/flag/美国");
}

TEST_F(TankNameCtrlTest, TheLevelTextFollowsTheTanksLevel) {
    GameEntity* tank = MakeTank(101, "Rook", "英国", 3);
    TankNameCtrl* label = MakeLabel(tank, 101);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(Text(label->LvText), "Lv.3");
    // No frame runs between the change and the check, so the label must react to the level change
    // itself.
    tank->ReplaceLevel(5);
    EXPECT_EQ(Text(label->LvText), "Lv.5");
    MakeTank(102, "Other", "英国", 9)->ReplaceLevel(12);
    EXPECT_EQ(Text(label->LvText), "Lv.5") << "another tank's level";
}

TEST_F(TankNameCtrlTest, TheLabelHidesWithItsTankInABush) {
    GameEntity* tank = MakeTank(101, "Rook", "英国");
    TankNameCtrl* label = MakeLabel(tank, 101);
    ASSERT_NE(label, nullptr);
    // Hiding is tested through an added component and showing through a replaced one, so the label
    // has to answer both. Neither waits for a frame.
    tank->AddRender(false);
    EXPECT_FLOAT_EQ(label->cg.Get()->GetAlpha(), 0.0f);
    tank->ReplaceRender(true);
    EXPECT_FLOAT_EQ(label->cg.Get()->GetAlpha(), 1.0f);
}

}  // namespace
