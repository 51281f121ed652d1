// The scene controller: which waves exist and follow, the step saved and announced, the boxes'
// locks by player level, and what the countdown's end makes.
#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <utility>

#include "game/data/ProfileStore.h"
#include "game/data/SaveKeys.h"
#include "game/frame/TipPanel.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/modes/idletd/TowerDefenceFixture.h"
#include "platform/core/Log.h"

namespace {

using td_test::SpawnRow;

// Runs the scene controller on small spawn tables and checks which step follows, what is saved and
// announced, and which entities the scene gets. ChangeLevelOrWave puts the match at a given step
// and toNextLevelOrWave moves it on, both reaching the listeners of onLevelChange. The saved step
// is taken up when the countdown raises its End state, which also makes the counter and the base.
// Listeners are registered under the test object on static events, so the tests that add one
// remove it at their end.
class IdleTDCtrlTest : public td_test::TowerDefenceTest {};

// Level 1: waves 1 (point 1), 2 (point 3 only) and 4 (a gap after 2). Level 2: a row for point 5
// only, which is no wave. Level 3: wave 1 at point 4.
const std::vector<SpawnRow> kGappedTable = {
    {1, 1, 1, "1", "1", "0", "1"}, {1, 2, 3, "1", "1", "0", "1"}, {1, 4, 1, "1", "1", "0", "1"},
    {2, 1, 5, "1", "1", "0", "1"}, {3, 1, 4, "1", "1", "0", "1"},
};

// Two places are open to the search: the next wave number, then wave 1 of the next level. From
// level 1 wave 2 these are wave 3, which has no row, and level 2 wave 1, which has a row for point
// 5 alone. Nothing follows, although level 1 wave 4 and level 3 wave 1 both exist.
TEST_F(IdleTDCtrlTest, OnlyTheNextWaveThenTheNextLevelsFirstWaveFollow) {
    UseRows(kGappedTable);
    struct Case {
        int level, wave;
        std::optional<std::pair<int, int>> next;
        // True when a step follows and lies in another level; with nothing to follow, as after the
        // last level, it is false.
        bool changesLevel;
    };
    const Case cases[] = {
        {1, 1, std::pair{1, 2}, false},  // wave 2 has a row for point 3 only
        {1, 2, std::nullopt, false},     // wave 4 is never reached; level 2 has only point 5
        {2, 1, std::pair{3, 1}, true},   // level 3 wave 1 sits at point 4
        {3, 1, std::nullopt, false},     // the last level
    };
    IdleTDCtrl* ctrl = MakeScene();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "L" << c.level << "W" << c.wave);
        EXPECT_EQ(IdleTDCtrl::NextLevelOrWave(c.level, c.wave), c.next);
        // The step is set directly, so each case stands alone and need not be reachable from the
        // one before.
        ctrl->ChangeLevelOrWave(c.level, c.wave);
        EXPECT_EQ(ctrl->GetIsChangeLevel(), c.changesLevel);
    }
    EXPECT_TRUE(IdleTDCtrl::WaveExists(1, 2));
    // The third case above starts from this very step, so the current step need not be a wave for
    // the search to go on to level 3.
    EXPECT_FALSE(IdleTDCtrl::WaveExists(2, 1));
}

TEST_F(IdleTDCtrlTest, TheStepMovesSavesAndAnnouncesOrLogsWhenNothingFollows) {
    UseRows(kGappedTable);
    IdleTDCtrl* ctrl = MakeScene();
    std::vector<std::pair<int, int>> announced;
    GameEvent::onLevelChange.AddListener(this, [&](int l, int w) { announced.emplace_back(l, w); });
    std::vector<std::string> logged;
    core::Logger::SetEnabled(true);
    // The sink stores the lines in a local vector by reference, so it has to be reset before the
    // test returns.
    core::Logger::SetSink([&](core::LogLevel, std::string_view line) { logged.emplace_back(line); });

    ctrl->ChangeLevelOrWave(2, 1);
    GameEvent::toNextLevelOrWave.Raise();
    EXPECT_EQ(Level()->idleTDLevel().level, 3);
    EXPECT_EQ(Level()->idleTDLevel().wave, 1);
    EXPECT_EQ(GlobalPersistanceData::idleTDLevel(), 3);
    EXPECT_EQ(GlobalPersistanceData::idleTDWave(), 1);

    GameEvent::toNextLevelOrWave.Raise();  // nothing after level 3
    EXPECT_EQ(Level()->idleTDLevel().level, 3);
    EXPECT_EQ(Level()->idleTDLevel().wave, 1);
    ASSERT_EQ(logged.size(), 1u);
    // The message says that no data was found for a next level or wave, and names the step that
    // stays: level 3, wave 1. The whole line is compared, so its spacing and punctuation count
    // too.
    EXPECT_EQ(logged[0], "没有找到下一关/下一波怪的数据！！！当前关卡为: 3    当前波数为：  1");
    // Three calls make two announcements: setting the step directly is announced as well, while
    // the attempt that finds nothing is not.
    const std::vector<std::pair<int, int>> expected{{2, 1}, {3, 1}};
    EXPECT_EQ(announced, expected);
    // Moving on changes the one level entity instead of adding another beside it.
    EXPECT_EQ(game().GetGroup(GameMatcher::IdleTDLevel()).Count(), 1);

    core::Logger::ResetSink();
    core::Logger::SetEnabled(false);
    GameEvent::onLevelChange.RemoveListener(this);
}

TEST_F(IdleTDCtrlTest, TheCountdownEndStartsTheSavedWaveWithItsCounterAndTheBase) {
    GlobalPersistanceData::SetIdleTDLevelAndWave(3, 2);
    MakeScene();
    std::vector<std::pair<int, int>> announced;
    GameEvent::onLevelChange.AddListener(this, [&](int l, int w) { announced.emplace_back(l, w); });
    // This writes to the store behind the values already loaded. If the store were read again at
    // the countdown's end, the match would start at level 7.
    profile::Values().Save(savekeys::kIdleTDLevel, 7);  // only the loaded values count

    GameEvent::eventTimming.Raise(TimingState::Start);  // not the end: nothing yet
    EXPECT_EQ(Level(), nullptr);
    GameEvent::eventTimming.Raise(TimingState::End);

    const std::vector<std::pair<int, int>> expected{{3, 2}};
    EXPECT_EQ(announced, expected);
    // Starting the wave saves its step again, so the 7 written above is replaced by 3.
    EXPECT_EQ(profile::LoadOr<int>(savekeys::kIdleTDLevel, 0), 3);
    EXPECT_EQ(profile::LoadOr<int>(savekeys::kIdleTDWave, 0), 2);
    ASSERT_NE(Counter(), nullptr);
    EXPECT_EQ(Counter()->zombieCount().zombieCount, 0);
    EXPECT_TRUE(Counter()->isCanSpawn());

    GameEntity* base = game().GetGroup(GameMatcher::TankBase()).GetSingleEntity<GameEntity>();
    ASSERT_NE(base, nullptr);
    EXPECT_EQ(base->iD().ID, 1000001);
    EXPECT_EQ(base->name().name, "TankBase");
    EXPECT_FALSE(base->noHealth().noHealth);
    EXPECT_EQ(base->viewAsset().assetName, "TankBase");
    EXPECT_FLOAT_EQ(base->health().Health, 2000.0f);
    // Current health begins equal to full health, so the base starts undamaged.
    EXPECT_FLOAT_EQ(base->currentHealth().currentHealth, 2000.0f);
    EXPECT_FLOAT_EQ(base->position().position.x, 9.0f);
    EXPECT_TRUE(base->render().isRender);
    GameEvent::onLevelChange.RemoveListener(this);
}

TEST_F(IdleTDCtrlTest, LanesAndBoxesBecomeNumberedEntities) {
    IdleTDCtrl* ctrl = MakeScene();
    for (int k = 1; k <= 4; ++k) {
        SCOPED_TRACE(k);
        GameEntity* point = Point(k);
        ASSERT_NE(point, nullptr);
        EXPECT_FLOAT_EQ(point->position().position.z, 10.0f * k);
        EXPECT_FLOAT_EQ(point->spawnRange().rangeX, 2.0f);
        // The box's object name is the key to its lane number, so \"Box3\" has to lead to 3.
        EXPECT_EQ(ctrl->spawnPointIdxDic.at("Box" + std::to_string(k)), k);
        EXPECT_TRUE(ctrl->spawnLightDic.at(k));
        // The lane's light is there from the start but switched off.
        EXPECT_FALSE(ctrl->spawnLightDic.at(k)->activeSelf());
    }
    EXPECT_EQ(game().GetGroup(GameMatcher::TankSpawnPoint()).Count(), 4);
    int records = 0;
    for (GameEntity* e : game().GetGroup(GameMatcher::Encase()).GetEntities<GameEntity>()) {
        // The increment both counts the records and gives the id expected next, so the group must
        // return them in the order 1, 2, 3, 4.
        EXPECT_EQ(e->channelId().channelId, ++records);
        // The dictionary itself must exist and be empty; a null one fails as well.
        EXPECT_TRUE(e->encase().encaseDic && e->encase().encaseDic->empty());
    }
    EXPECT_EQ(records, 4);
}

TEST_F(IdleTDCtrlTest, BoxesOpenWithThePlayersLevel) {
    struct Case {
        int playerLevel;
        std::array<bool, 4> locked;  // boxes 1..4
    };
    // Read downwards, box 2 is open at level 1, box 3 by level 2, box 1 by level 8 and box 4 by
    // level 15, so the boxes do not open in the order of their numbers.
    const Case cases[] = {
        {1, {true, false, true, true}},
        {2, {true, false, false, true}},
        {8, {false, false, false, true}},
        {15, {false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playerLevel);
        // The level is set before the scene is made, because the locks are read straight after
        // that with no further event.
        PlayerInfoSystem::playerLevel.SetValue(c.playerLevel);
        IdleTDCtrl* ctrl = MakeScene();
        for (int k = 1; k <= 4; ++k) {
            EXPECT_EQ(ctrl->lockDic.at(k)->activeSelf(), c.locked[k - 1]) << "box " << k;
            EXPECT_EQ(ctrl->BoxUnlocked(k, c.playerLevel), !c.locked[k - 1]) << "box " << k;
        }
        if (c.locked[0]) {
            core::GameObject* text = ctrl->lockDic.at(1)->transform()->Find("unlockDesTxt")->gameObject();
            // The lock's text names the level that opens the box: 8 for box 1, in agreement with
            // the cases above.
            EXPECT_EQ(text->GetComponent<render::TextRenderer>()->text,
                      TipPanel::FillPlaceholder(MainMenuUICtrl::getContentTxt("345"), "8"));
        }
        // Each case builds its own scene, so the old one is cleared before the next level is
        // tried.
        ResetScene();
    }
}

}  // namespace
