// The wilderness panel: the zone clock, the kill message (names cut by characters and read
// literally), the killer written for the result screen, survivors, the minimap's circles and
// dot, and the end of the match when only the player's tank is left.
#include <gtest/gtest.h>

#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/BattlePositionItemUICtrl.h"
#include "game/battle/hud/BattleUICtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/frame/GameEvent.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;

// Covers the wilderness panel in two parts: a table test of the name shortening, and a fixture
// that plays a small match on entities and reads the panel. Arrive() and Die() change components,
// and the panel answers those changes at once, so most checks follow without running a frame; only
// the sliding banner needs time. The mode, the game-over screen and the killer's name are shared
// state, which the panel reads or writes.
struct NameCase {
    const char* name;
    const char* shown;
};

// ShortName is static and needs no engine, so this suite does without the battle fixture.
class BattleUIShortNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(BattleUIShortNameTest, NamesPastThreeCharactersAreCutByCharacters) {
    EXPECT_EQ(BattleUICtrl::ShortName(GetParam().name), GetParam().shown);
}

// The limit counts characters, not bytes: a three-character Chinese name takes nine bytes in UTF-8
// and still stays whole. Exactly three characters are not cut; the dots come only from the fourth
// on.
INSTANTIATE_TEST_SUITE_P(Cases, BattleUIShortNameTest,
                         ::testing::Values(NameCase{"", ""}, NameCase{"Ab", "Ab"}, NameCase{"Abc", "Abc"},
                                           NameCase{"Wolfpack", "Wol..."}, NameCase{"坦克大战王", "坦克大..."},
                                           NameCase{"坦克王", "坦克王"}, NameCase{"ÅséÖl", "Åsé..."}));

class BattleUITest : public BattleTest {
protected:
    BattleUITest() {
        // Set before the panel is made; a test for another mode overrides it afterwards.
        GlobalPersistanceData::CurrentGameMode = Mode::MidLevel;
        assets.Write("scenes/0.json", R"({"name": "menu", "objects": []})");
        TestCtrl::init();
        GameCtrl::init();
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/BattleUI");
        EXPECT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        if (asset) panel = core::Instantiate(*asset)->GetComponentInChildren<BattleUICtrl>(true);
        EXPECT_NE(panel, nullptr);
        // The killer's name is static, so it is cleared here and in the destructor to keep tests
        // apart.
        GameOverUIController::hurtMenName.clear();
    }
    ~BattleUITest() override { GameOverUIController::hurtMenName.clear(); }

    // Leaves out HurtByWho, as for a tank not yet hit, which is why Die() has to tell the first
    // hit from later ones.
    GameEntity* Arrive(int id, const std::string& name, core::Vector3 at = {100, 0, 200}) {
        GameEntity* e = game().CreateEntity();
        e->isTank(true);
        e->AddName(name);
        e->AddLevel(2);
        e->AddScore(0);
        e->AddPosition(at);
        e->AddID(id);
        e->AddNoHealth(false);
        return e;
    }
    // The killer is written before the tank is marked dead, because the panel builds its message
    // as soon as NoHealth changes. A tank that was revived already has the component, so it is
    // replaced then instead of added.
    void Die(GameEntity* tank, const std::string& killer) {
        if (tank->hasHurtByWho())
            tank->ReplaceHurtByWho(killer, 9);
        else
            tank->AddHurtByWho(killer, 9);
        tank->ReplaceNoHealth(true);
    }
    // The placeholder tells a missing text object from one that is merely empty.
    std::string Shown(const core::Ref<ui::Text>& t) { return t ? t->GetText() : "<none>"; }

    tween::TweenEngine tweens{*engine};
    BattleUICtrl* panel = nullptr;
    const int me = MyInfoData::ID;
};

TEST_F(BattleUITest, TheZoneClockReadsMinutesAndSecondsAndLetsTheWarningGoAtZero) {
    ASSERT_NE(panel, nullptr);
    GameEntity* zone = game().CreateEntity();
    zone->isBattle(true);
    zone->AddBattleComfigure(0, 100, 0, 4000, 0, 0, 0, 0);
    // The fourth figure counts frames, 30 to the second: 3700 / 30 is 123 whole seconds, shown as
    // 02:03.
    zone->ReplaceBattleComfigure(0, 100, 0, 3700, 0, 0, 0, 0);
    EXPECT_EQ(Shown(panel->timeT), "02:03");
    EXPECT_FALSE(panel->rightToLeft);
    // 29 frames are less than a second and round down to 00:00, which is also what sets
    // rightToLeft.
    zone->ReplaceBattleComfigure(0, 100, 0, 29, 0, 0, 0, 0);
    EXPECT_EQ(Shown(panel->timeT), "00:00");
    EXPECT_TRUE(panel->rightToLeft);
}

TEST_F(BattleUITest, ADeathWritesTheKillMessageAndThePlayersKiller) {
    ASSERT_NE(panel, nullptr);
    const std::string verb = MainMenuUICtrl::getContentTxt("115");
    GameEntity* ab = Arrive(2, "Ab");
    GameEntity* player = Arrive(me, "Me");
    Arrive(3, "Other");
    EXPECT_EQ(Shown(panel->remainderContent), "3");
    Die(ab, "Wolfpack");
    EXPECT_EQ(Shown(panel->killMsgT), "Ab " + verb + " Wol...");
    EXPECT_EQ(Shown(panel->remainderContent), "2");
    EXPECT_EQ(GameOverUIController::hurtMenName, "") << "only the player's death names its killer";

    Die(player, "");
    EXPECT_EQ(Shown(panel->killMsgT), "Me " + verb + " ");
    EXPECT_EQ(GameOverUIController::hurtMenName, "");
    // Revived so that the next Die() is again a change from alive to dead.
    player->ReplaceNoHealth(false);
    Die(player, "<color=red>Xy</color>");
    EXPECT_EQ(GameOverUIController::hurtMenName, "<color=red>Xy</color>");
    // The message holds the name cut to three characters, "<co...", and parses as a single run,
    // while hurtMenName keeps the full name for the result screen.
    const auto runs = ui::ParseRichText(Shown(panel->killMsgT), core::Color::White());
    ASSERT_EQ(runs.size(), 1u) << "a typed name never colours the message";
    EXPECT_EQ(runs[0].text, "Me " + verb + " <co...");

    // The banner slides in over 2 s, stays 3 s and slides out again.
    Frames(2 * 30 + 2);
    EXPECT_NEAR(panel->killmsgTrans->localPosition().x, 0, 1e-3f);
    // 3 s of rest and 2 s of sliding out, with 4 frames to spare. No frame ran between the deaths,
    // so the banner's time counts from the last of them.
    Frames(5 * 30 + 4);
    EXPECT_NEAR(panel->killmsgTrans->localPosition().x, BattleUICtrl::kHiddenX, 1e-3f);
}

TEST_F(BattleUITest, TheLastTankAliveIsThePlayerAndWinsWithRankOne) {
    ASSERT_NE(panel, nullptr);
    GameEntity* a = Arrive(2, "A");
    Arrive(me, "Me")->ReplaceScore(3);
    GameEntity* b = Arrive(3, "B");
    // Three tanks arrived, so this death leaves two and the match goes on; the next leaves only
    // the player and opens the result screen with the player's score as its kill count.
    Die(a, "Me");
    EXPECT_FALSE(GameOverUIController::instance) << "two tanks still alive";
    Die(b, "Me");
    ASSERT_TRUE(GameOverUIController::instance);
    EXPECT_EQ(GameOverUIController::instance->_rank, 1);
    EXPECT_EQ(GameOverUIController::instance->_killCount, 3);
    EXPECT_EQ(panel->getMyIndex(), 1);
}

TEST_F(BattleUITest, ThePlayerDownWithOneTankLeftRanksSecondAndOpensNothing) {
    ASSERT_NE(panel, nullptr);
    Arrive(2, "A");
    GameEntity* player = Arrive(me, "Me");
    Die(player, "A");
    // One tank is still alive, so the fallen player comes right after it, in place 2. The result
    // screen stays closed because the survivor is not the player.
    EXPECT_EQ(panel->getMyIndex(), 2);
    EXPECT_FALSE(GameOverUIController::instance);
}

TEST_F(BattleUITest, OutsideTheWildernessNoMomentOfSolitudeEndsTheMatch) {
    ASSERT_NE(panel, nullptr);
    // Changed after the panel was made under MidLevel, so the panel has to consult the mode when
    // the death happens.
    GlobalPersistanceData::CurrentGameMode = Mode::Endless;
    GameEntity* a = Arrive(2, "A");
    Arrive(me, "Me");
    Die(a, "Me");
    EXPECT_FALSE(GameOverUIController::instance);
}

TEST_F(BattleUITest, TheMinimapShowsBothCirclesAndFollowsThePlayer) {
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(panel->safeAreaTrans->gameObject()->activeSelf());
    GameEntity* zone = game().CreateEntity();
    zone->isBattle(true);
    zone->AddBattleValue(false, {0, 0, 0}, {-141.4f, 0, 141.4f}, 200, 100);
    zone->ReplaceBattleValue(false, {0, 0, 0}, {-141.4f, 0, 141.4f}, 200, 100);
    ASSERT_TRUE(panel->safeAreaTrans->gameObject()->activeSelf());
    // The map shows 282.8 world units as 175, and a circle's size is its diameter: radius 200
    // gives 400 * 175 / 282.8 = 247.52. The next circle, with radius 100, is half as wide.
    EXPECT_NEAR(panel->safeAreaTrans->sizeDelta().x, 247.52475f, 1e-3f);
    EXPECT_NEAR(panel->nextSafeAreaTrans->sizeDelta().x, 123.762375f, 1e-3f);
    EXPECT_NEAR(panel->safeAreaTrans->localPosition().x, 0, 1e-3f);
    // -141.4 is half of 282.8 and so lands at -87.5; the world's z becomes the map's y.
    EXPECT_NEAR(panel->nextSafeAreaTrans->localPosition().x, -87.5f, 1e-3f);
    EXPECT_NEAR(panel->nextSafeAreaTrans->localPosition().y, 87.5f, 1e-3f);

    GameEntity* player = Arrive(me, "Me");
    Arrive(2, "A");
    ASSERT_EQ(panel->tankPositonDic.size(), 1u) << "a dot for the player's tank only";
    BattlePositionItemUICtrl* dot = panel->tankPositonDic.at(me).Get();
    ASSERT_NE(dot, nullptr);
    // The full 282.8 on each axis puts the dot at 175 and -175, on the same scale as the circles.
    player->ReplacePosition({282.8f, 0, -282.8f});
    EXPECT_NEAR(dot->transform()->localPosition().x, 175, 1e-3f);
    EXPECT_NEAR(dot->transform()->localPosition().y, -175, 1e-3f);
    player->ReplaceNoHealth(true);
    EXPECT_FALSE(dot->gameObject()->activeSelf());

    // Death only hid the dot; the restart event empties the dictionary and sets the survivor count
    // back to 0.
    GameEvent::evtGameRebuildTank.Raise(false);
    EXPECT_TRUE(panel->tankPositonDic.empty());
    EXPECT_EQ(panel->remainder, 0);
    panel->Reset();
    EXPECT_FALSE(panel->nextSafeAreaTrans->gameObject()->activeSelf());
}

}  // namespace
