// Health bars: a tick at each multiple of 200 below the maximum (thinner above 4000), damage
// leaving the ticks alone, an empty bar for a unit without health, the own and enemy fills,
// hiding in a bush, and the tower-defence bar with its zombie rule.
#include <gtest/gtest.h>

#include <memory>

#include "game/battle/BattleFixture.h"
#include "game/battle/views/HealthCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Widgets.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;

// Makes an entity with health and a bar from the shipped template, changes the entity's components
// and reads back what the bar shows: ticks, fill, sprites, alpha and active children. Each test
// makes the unit first, because MakeBar ties the bar to it by id alone and then runs one frame.
// After that frame the tests change components and check at once with no further frame, so the bar
// has to react within the Add or Replace call itself. Game mode and scale are set before the bar
// is made.
class HealthCtrlTest : public BattleTest {
protected:
    // A unit of the given kind with its health, as the spawners make it.
    GameEntity* MakeUnit(int id, float health, float current, bool zombie = false) {
        GameEntity* e = game().CreateEntity();
        if (zombie) {
            e->isZombie(true);
        } else {
            e->isTank(true);
        }
        e->AddID(id);
        e->AddPosition(core::Vector3{});
        e->AddHealth(health);
        e->AddCurrentHealth(current);
        e->AddNoHealth(false);
        return e;
    }
    // The shipped bar for `id`, after its first frame, as the overlay makes it.
    HealthCtrl* MakeBar(int id) {
        auto asset = core::Resources::Load<core::TemplateAsset>("Battle/HealthBar");
        // An EXPECT, since a gtest ASSERT cannot be used in a function that returns a value. The
        // null return lets the calling test stop at its own ASSERT_NE.
        EXPECT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        if (!asset) return nullptr;
        HealthCtrl* bar = core::Instantiate(*asset)->GetComponent<HealthCtrl>();
        // The id has to be set before the frame runs, as it is the bar's only tie to its unit.
        bar->id = id;
        Frames(1);
        return bar;
    }
    static float Fill(HealthCtrl* bar) { return bar->slider.Get()->value(); }
    static core::GameObject* Child(HealthCtrl* bar, const char* path) {
        return bar->transform()->Find(path)->gameObject();
    }
};

TEST_F(HealthCtrlTest, TicksMarkEveryTwoHundredBelowTheMaximum) {
    struct Case {
        float health;
        size_t ticks;
        float tickScale;
    };
    // A tick that would fall on the maximum itself is not counted: 1000 gives 200, 400, 600 and
    // 800, so 4, while 1100 also gets the one at 1000, so 5. 8000 gives 8000 / 200 - 1 = 39. Zero
    // and negative maximums must give no ticks at all.
    const Case cases[] = {
        {1000, 4, 1}, {1100, 5, 1}, {400, 1, 1}, {200, 0, 1}, {150, 0, 1}, {8000, 39, 0.5f}, {0, 0, 1}, {-50, 0, 1},
    };
    // Every case takes a fresh id, since the units and bars of earlier cases are still there and
    // would otherwise share it.
    int id = 100;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.health);
        MakeUnit(++id, c.health, c.health);
        HealthCtrl* bar = MakeBar(id);
        ASSERT_NE(bar, nullptr);
        const auto ticks = bar->ShownTicks();
        // Stops the case on a wrong count. It also keeps the division by c.health below from
        // running for a maximum of 0, where the list has to be empty.
        ASSERT_EQ(ticks.size(), c.ticks);
        const float width = bar->HealthBg.Get()->size().x;
        for (size_t k = 0; k < ticks.size(); ++k) {
            core::Transform* t = ticks[k]->transform();
            EXPECT_EQ(t->parent(), bar->HealthBg.Get());
            // Tick k stands for (k + 1) * 200 health, as a share of the background's width. With a
            // maximum of 1000 the first is at 0.2 of the width and the fourth at 0.8.
            EXPECT_NEAR(t->localPosition().x, width * 200 * static_cast<float>(k + 1) / c.health, 1e-4f);
            EXPECT_FLOAT_EQ(t->localScale().x, c.tickScale);
        }
    }
}

TEST_F(HealthCtrlTest, DamageMovesTheFillAndKeepsTheTicksANewMaximumRespacesThem) {
    GameEntity* tank = MakeUnit(101, 1000, 1000);
    HealthCtrl* bar = MakeBar(101);
    ASSERT_NE(bar, nullptr);
    EXPECT_FLOAT_EQ(Fill(bar), 1.0f);
    // Only the current health changes here, so the fill goes to 0.7, 0.3 and 0.02 while the four
    // ticks for 1000 stay.
    for (float hp : {700.0f, 300.0f, 20.0f}) {
        tank->ReplaceCurrentHealth(hp);
        EXPECT_EQ(bar->ShownTicks().size(), 4u) << hp;
        EXPECT_FLOAT_EQ(Fill(bar), hp / 1000) << hp;
    }
    // A new maximum alone leaves the ticks as they are; the change of current health that follows
    // brings them up to date. 1400 then gives 6 ticks, the last at 1200.
    tank->ReplaceHealth(1400);
    EXPECT_EQ(bar->ShownTicks().size(), 4u) << "re-spaced only at the next health change";
    tank->ReplaceCurrentHealth(1400);
    EXPECT_EQ(bar->ShownTicks().size(), 6u);
    // The way down matters too: of the 6 ticks only those at 200 and 400 may still be shown.
    tank->ReplaceHealth(600);
    tank->ReplaceCurrentHealth(600);
    EXPECT_EQ(bar->ShownTicks().size(), 2u);
}

TEST_F(HealthCtrlTest, AUnitWithoutHealthShowsAnEmptyBarAndNoTicks) {
    GameEntity* tank = MakeUnit(101, 1000, 800);
    HealthCtrl* bar = MakeBar(101);
    ASSERT_NE(bar, nullptr);
    // 50 / 0 has no usable result, so the bar must show empty instead of dividing, although
    // current health is above zero.
    tank->ReplaceHealth(0);
    tank->ReplaceCurrentHealth(50);
    EXPECT_TRUE(bar->ShownTicks().empty());
    EXPECT_FLOAT_EQ(Fill(bar), 0.0f);
    // Two negatives would divide to a positive 2, so the sign of the maximum has to count and not
    // just the quotient.
    tank->ReplaceHealth(-10);
    tank->ReplaceCurrentHealth(-20);
    EXPECT_FLOAT_EQ(Fill(bar), 0.0f);
}

TEST_F(HealthCtrlTest, FillSpriteByOwnerAndMode) {
    struct Case {
        Mode mode;
        int id;
        bool zombie;
        const char* sprite;
    };
    // In Endless the id decides between own and enemy. In TD the zombie flag does: unit 102 does
    // not have the player's id and still gets the friendly fill.
    const Case cases[] = {
        {Mode::Endless, MyInfoData::ID, false, "Battle/hp/my"},
        {Mode::Endless, 101, false, "Battle/hp/enemy"},
        {Mode::TD, 102, false, "Battle/hp/td_my"},
        {Mode::TD, 103, true, "Battle/hp/td_enemy"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sprite);
        GlobalPersistanceData::CurrentGameMode = c.mode;
        MakeUnit(c.id, 600, 600, c.zombie);
        HealthCtrl* bar = MakeBar(c.id);
        ASSERT_NE(bar, nullptr);
        // Both fill images are checked in both modes, so the sprite must be set on each of them
        // whichever one is in view.
        ui::Image* tdFill = Child(bar, "IdleTDGround/idleTDFill")->GetComponent<ui::Image>();
        EXPECT_EQ(bar->Fill.Get()->sprite, c.sprite);
        EXPECT_EQ(tdFill->sprite, c.sprite);
        const bool td = c.mode == Mode::TD;
        EXPECT_EQ(Child(bar, "Background")->activeSelf(), !td);
    }
}

TEST_F(HealthCtrlTest, TheBarFollowsTheUnitsRenderState) {
    GameEntity* tank = MakeUnit(101, 1000, 1000);
    HealthCtrl* bar = MakeBar(101);
    ASSERT_NE(bar, nullptr);
    GameEntity* other = MakeUnit(102, 1000, 1000);
    other->AddRender(false);  // another unit's bush is not this bar's
    // The tank has no render component yet, and that counts as visible.
    EXPECT_FLOAT_EQ(bar->cg.Get()->GetAlpha(), 1.0f);
    tank->AddRender(false);
    EXPECT_FLOAT_EQ(bar->cg.Get()->GetAlpha(), 0.0f);
    tank->ReplaceRender(true);
    EXPECT_FLOAT_EQ(bar->cg.Get()->GetAlpha(), 1.0f);
}

TEST_F(HealthCtrlTest, ATowerDefenceZombieBarShowsOnlyWhileHurt) {
    GlobalPersistanceData::CurrentGameMode = Mode::TD;
    GameEntity* zombie = MakeUnit(301, 1000, 1000, true);
    // A width other than 1 shows that the bar's ground takes its x scale from the unit.
    zombie->AddScale(core::Vector3{2, 1, 1});
    HealthCtrl* bar = MakeBar(301);
    ASSERT_NE(bar, nullptr);
    core::GameObject* ground = Child(bar, "IdleTDGround");
    ui::Image* fill = Child(bar, "IdleTDGround/idleTDFill")->GetComponent<ui::Image>();
    // The same 1000 health gives four ticks on a bar outside tower defence; this one has none,
    // hurt or not.
    EXPECT_TRUE(bar->ShownTicks().empty());
    EXPECT_FALSE(ground->activeSelf()) << "hidden at full health";
    EXPECT_FLOAT_EQ(ground->transform()->localScale().x, 2.0f);
    zombie->ReplaceCurrentHealth(250);
    EXPECT_TRUE(ground->activeSelf());
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0.25f);
    EXPECT_TRUE(bar->ShownTicks().empty());
    zombie->ReplaceCurrentHealth(1000);
    EXPECT_FALSE(ground->activeSelf()) << "hidden again once healed to full";
}

}  // namespace
