// The match set-up: the coming match's computer tanks as the loading page and the HUD count
// them, the schedule on the simulated clock (the player at frame 2, one computer tank every
// 0.5 s from frame 6, empty slots costing nothing, restart, the tutorial) and the tank composition.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/views/TankInitCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/SaveKeys.h"
#include "game/data/TankGameData.h"
#include "game/menus/GuidanceSettingDate.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "support/EngineFixture.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

// An AI row: `config`, then counts for AI_1, AI_2, ... (the rest "0").
AIConfigure AiRow(std::string config, std::vector<std::string> counts) {
    // Empty braces leave every member value-initialised, so a column this helper does not fill is
    // an empty string or zero rather than garbage.
    AIConfigure row{};
    row.config = std::move(config);
    // The array order ties position i to column AI_(i+1), so a swapped or missing pointer would
    // put a test's count in the wrong slot without any compile error.
    std::string* slots[] = {&row.AI_1,  &row.AI_2,  &row.AI_3,  &row.AI_4,  &row.AI_5,  &row.AI_6,  &row.AI_7,
                            &row.AI_8,  &row.AI_9,  &row.AI_10, &row.AI_11, &row.AI_12, &row.AI_13, &row.AI_14,
                            &row.AI_15, &row.AI_16, &row.AI_17, &row.AI_18, &row.AI_19, &row.AI_20, &row.AI_21,
                            &row.AI_22, &row.AI_23, &row.AI_24, &row.AI_25, &row.AI_26, &row.AI_27, &row.AI_28,
                            &row.AI_29, &row.AI_30, &row.AI_31, &row.AI_32, &row.AI_33, &row.AI_34, &row.AI_35};
    // A short list is padded with "0" and entries past the 35th are dropped. {"2", "0", "1"} gives
    // AI_1 = "2", AI_2 = "0", AI_3 = "1" and "0" in the other 32, which adds up to 3.
    for (std::size_t i = 0; i < 35; ++i) *slots[i] = i < counts.size() ? counts[i] : "0";
    return row;
}

// The mode is the text of a number and the levels are a range with both ends included: with "1-3"
// and "4-999", level 3 still reads the first row and level 4 the second. The config text must
// equal the config of an AI row.
AIInitConfigure InitRow(std::string mode, std::string levels, std::string config) {
    AIInitConfigure row{};
    row.gameMode = std::move(mode);
    row.playerLevel = std::move(levels);
    row.aiConfig = std::move(config);
    return row;
}

// Holds a small set of tables that tests may damage and publish again. The modes, level and tables
// it touches are statics shared by the whole process, so the destructor has to put them back.
class TankInitCtrlTest : public testing_support::EngineTest {
protected:
    TankInitCtrlTest() {
        // Row order matters, because level 1 in mode "0" fits both the first row and the last. The
        // expected count of 3 instead of 6 shows that the earlier row wins, so the catch-all must
        // stay at the end.
        tables._AIInitConfigure = {InitRow("0", "1-3", "ffa-low"), InitRow("0", "4-999", "ffa-high"),
                                   InitRow("1", "1-999", "timed"), InitRow("2", "1-999", "wild"),
                                   // The last row catches every other mode and level.
                                   InitRow("0", "1-999", "rest")};
        // The counts differ in their sums (3, 15, 35, 4 and 6), so a total also tells which row
        // was read. No initialisation row names "broken" until a test points one at it.
        tables._AIConfigure = {AiRow("ffa-low", {"2", "0", "1"}),
                               AiRow("ffa-high", {"3", "3", "3", "3", "3"}),
                               AiRow("timed", std::vector<std::string>(35, "1")),
                               AiRow("wild", {"0", "4"}),
                               AiRow("rest", {"6"}),
                               AiRow("broken", {"2", "two"})};
        Use();
        MainMenuUICtrl::ShareThirdMode();
    }
    // Resets the statics that the tests overwrite; otherwise a case that ended in the seasonal
    // mode or at level 7 would change which row the next test reads.
    ~TankInitCtrlTest() override {
        MainMenuUICtrl::isThirdModle = false;
        GlobalPersistanceData::CurrentGameMode = Mode::Endless;
        PlayerInfoSystem::playerLevel.SetValue(1);
        MyInfoData::Reset();
    }
    // Publishes a copy, so a later edit of tables stays invisible to the code under test until
    // this is called again.
    void Use() { MyInfoData::SetGameData(std::make_shared<TankGameData>(tables)); }

    TankGameData tables;
};

// One row of the parameterised test: the three inputs that select an initialisation row, and the
// sum of the slots of the AI row it names.
struct CountCase {
    Mode mode;
    int level;
    bool thirdMode;
    int expected;
};

// Joins the fixture with the parameter interface, so that each case gets freshly built tables and
// a full reset afterwards.
class TankNumTest : public TankInitCtrlTest, public ::testing::WithParamInterface<CountCase> {};

// The sum runs over the text counts of the chosen row: level 4 in Endless leads to "ffa-high",
// where five slots of "3" make 15. The check on errors makes sure that a right total did not come
// with a complaint about the data.
TEST_P(TankNumTest, SumsTheSlotCountsOfTheModesRow) {
    GlobalPersistanceData::CurrentGameMode = GetParam().mode;
    PlayerInfoSystem::playerLevel.SetValue(GetParam().level);
    MainMenuUICtrl::isThirdModle = GetParam().thirdMode;
    EXPECT_EQ(TankInitCtrl::GetTankNum(), GetParam().expected);
    EXPECT_TRUE(errors().empty()) << testing::PrintToString(errors());
}

// Levels 3 and 4 sit on either side of the boundary between two ranges. The last case repeats the
// first one's mode and level with the seasonal flag set, so the change from 3 to 4 can come from
// the flag alone.
INSTANTIATE_TEST_SUITE_P(Cases, TankNumTest,
                         ::testing::Values(CountCase{Mode::Endless, 1, false, 3}, CountCase{Mode::Endless, 3, false, 3},
                                           CountCase{Mode::Endless, 4, false, 15},
                                           CountCase{Mode::HighLevel, 7, false, 35},
                                           CountCase{Mode::MidLevel, 2, false, 4},
                                           // Tower defence has no row of its own: the catch-all.
                                           CountCase{Mode::TD, 1, false, 6},
                                           // The seasonal mode plays as free-for-all on the brawl's rows.
                                           CountCase{Mode::Endless, 1, true, 4}));

// A failed read must give -1, since 0 is also what a valid row of empty slots adds up to and a
// caller could not tell the two apart.
TEST_F(TankInitCtrlTest, AMissingOrBrokenRowIsAnErrorNotZeroTanks) {
    // The damage function edits the tables in place, and the fragment is the part of the message
    // that names the culprit, so a different error does not pass for the expected one.
    struct Case {
        const char* what;
        std::function<void(TankGameData&)> damage;
        const char* fragment;
    };
    // Kept because the damage is done to the fixture's own tables; without a fresh start the
    // cleared rows of the first case would decide all the later ones.
    const TankGameData intact = tables;
    // The cases break one link at a time for Endless at level 1: the initialisation row, the AI
    // row it names, then a count. The negative count matters because 2 + 0 - 1 would give a
    // believable total of 1, so a check of the sum alone would miss it.
    const Case cases[] = {
        {"no init rows", [](TankGameData& t) { t._AIInitConfigure.clear(); }, "no AI-initialisation row"},
        {"named AI row missing", [](TankGameData& t) { t._AIConfigure.erase(t._AIConfigure.begin()); },
         "no AI row \"ffa-low\""},
        {"count not a number", [](TankGameData& t) { t._AIInitConfigure[0].aiConfig = "broken"; }, "AI_2 \"two\""},
        {"negative count", [](TankGameData& t) { t._AIConfigure[0].AI_3 = "-1"; }, "AI_3 \"-1\""},
    };
    // The order is restore, damage, publish, ask. The fragments differ from case to case, so a
    // message left over from an earlier one cannot satisfy a later check.
    for (const Case& c : cases) {
        tables = intact;
        c.damage(tables);
        Use();
        EXPECT_EQ(TankInitCtrl::GetTankNum(), -1) << c.what;
        EXPECT_TRUE(ErrorContains(c.fragment)) << c.what << ": " << testing::PrintToString(errors());
    }
}

}  // namespace

namespace {

using battle_test::BattleTest;

// Places the real component on a bare map and lets frames run. Its AI row asks for two tanks in
// slot 1 and one in slot 3, which leaves slot 2 as a gap in the schedule.
class MatchSetUpTest : public BattleTest {
protected:
    // The rows are filled in before UseTables and the map is requested and given a frame before
    // any set-up exists. That frame is not part of the tests' count, which starts at 0 with the
    // first frame after PlaceSetUp.
    MatchSetUpTest() {
        GlobalPersistanceData::Instance().tankScenes = 1;
        tables->_AIInitConfigure = {AIInitRow()};
        tables->_AIConfigure = {CountsRow({{1, "2"}, {3, "1"}})};
        UseTables();
        RequestBareMap();
        Frames(1);
    }
    // Empties the resource cache, so that the next test does not start with what this one loaded.
    ~MatchSetUpTest() override { core::Resources::ClearCache(); }

    // Mode "0" with levels "1-30" points at the row named "c", the name CountsRow gives to its
    // rows; the two must agree or no counts are found.
    static AIInitConfigure AIInitRow() {
        AIInitConfigure row{};
        row.gameMode = "0";
        row.playerLevel = "1-30";
        row.aiConfig = "c";
        row.aiUpdateConfig = "AI_1";
        return row;
    }
    // An AI row named "c": every slot 0 but the given ones.
    static AIConfigure CountsRow(const std::map<int, std::string>& counts) {
        AIConfigure row{};
        row.config = "c";
        int slot = 0;
        // Walks the schema instead of naming 35 members. A slot's number is its place among the
        // text columns other than config, so the result depends on the schema listing AI_1 first
        // and the rest in order. Columns of another type are passed over by the null result of
        // get_if.
        for (const auto& column : ConfigSchema<AIConfigure>::Columns()) {
            auto member = std::get_if<std::string AIConfigure::*>(&column.member);
            if (!member || column.name == std::string("config")) continue;
            ++slot;
            // Slots are numbered from 1: {{1, "2"}, {3, "1"}} sets AI_1 and AI_3. The text is
            // stored unchecked, which lets a test pass "x".
            row.*(*member) = counts.contains(slot) ? counts.at(slot) : "0";
        }
        return row;
    }

    // Hands back the component so that tests can read its counters. The tables must be in use by
    // then, as the rows are read in the first frame that follows.
    TankInitCtrl* PlaceSetUp() { return core::GameObject::Create("TankInitCtrl")->AddComponent<TankInitCtrl>(); }

    // Runs frames 0..last and notes the frame each listed tank first appears in.
    std::map<int, int> BirthFrames(const std::vector<int>& ids, int last, int firstFrame = 0) {
        // A tank is looked for after the frame has run, so the number noted is that of the frame
        // that made it. firstFrame just shifts the labels: from 3 to 30 runs 28 frames. With an
        // empty list of ids the function serves to let time pass, 61 frames for a last of 60.
        std::map<int, int> born;
        for (int frame = firstFrame; frame <= last; ++frame) {
            Frames(1);
            for (int id : ids)
                if (!born.contains(id) && Tank(id)) born[id] = frame;
        }
        return born;
    }
};

// An id is the slot times 100 plus a count from 0 within the slot, so slot 1 yields 100 and 101
// and slot 3 yields 300. Half a second is 15 frames here, which puts the three births near 21, 36
// and 51.
TEST_F(MatchSetUpTest, ThePlayerAtFrameTwoThenOneComputerTankEveryHalfSecondFromFrameSix) {
    TankInitCtrl* setup = PlaceSetUp();
    std::map<int, int> born = BirthFrames({1, 100, 101, 300}, 60);
    // Has to stop the test on failure: reading born[id] for a tank that never came would insert a
    // 0 and report a misleading frame.
    ASSERT_EQ(born.size(), 4u);
    EXPECT_EQ(born[1], 2);
    // One frame of tolerance either way is allowed for the timed births, while the player's frame
    // is checked exactly.
    EXPECT_NEAR(born[100], 6 + 15, 1);
    EXPECT_NEAR(born[101], 6 + 30, 1);
    EXPECT_NEAR(born[300], 6 + 45, 1);  // slot 2 is empty and costs no wait
    EXPECT_EQ(TankCount(), 4);
    // The computer total leaves the player out, so it is one less than the number of tanks on the
    // field, and it must agree with what GetTankNum computes from the same rows.
    EXPECT_EQ(setup->aiCount, 3);
    EXPECT_EQ(TankInitCtrl::GetTankNum(), 3);
    EXPECT_EQ(Tank(100)->aIConfigure().level, "AI_1");
    EXPECT_EQ(Tank(300)->aIConfigure().level, "AI_3");
    // tick carries the match's total, the same for all three, while currentTick is the tank's own
    // running number. The numbers 1 to 3 are used up, so index stands at 4, the next to hand out.
    for (int id : {100, 101, 300}) EXPECT_EQ(Tank(id)->aIConfigure().tick, 3);
    EXPECT_EQ(Tank(100)->aIConfigure().currentTick, 1);
    EXPECT_EQ(Tank(300)->aIConfigure().currentTick, 3);
    EXPECT_EQ(setup->index, 4);

    // The map request and the camera came at frame 0.
    int maps = 0, cameras = 0;
    // Counts instead of stopping at the first match, so that a second map request or camera would
    // fail the test too.
    for (GameEntity* e : game().GetEntities<GameEntity>()) {
        if (e->isNextMap()) {
            ++maps;
            EXPECT_EQ(e->num().num, 1);
        }
        if (e->isCamera()) {
            ++cameras;
            EXPECT_FLOAT_EQ(e->cameraDistance().value, 22.0f);
        }
    }
    EXPECT_EQ(maps, 1);
    EXPECT_EQ(cameras, 1);
    // The text after << is evaluated on failure alone, so front() is not called on an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// Raising the event does its work at once: the checks right after it see the field empty before
// another frame has run.
TEST_F(MatchSetUpTest, ARestartBringsThePlayerBackTwoFramesLaterAndTheRunningNumberGoesOn) {
    TankInitCtrl* setup = PlaceSetUp();
    BirthFrames({}, 60);
    GameEntity* oldPlayer = Tank(1);
    ASSERT_NE(oldPlayer, nullptr);
    // Copied out now because the old entity may not be read once it has been destroyed and its
    // object reused.
    const int oldIndex = oldPlayer->CreationIndex();  // the context may hand the same object out again
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    EXPECT_TRUE(oldPlayer->isDestroy());
    EXPECT_EQ(TankCount(), 0);
    // The player must still be missing after the first frame and present after the second, which
    // pins the delay to exactly two frames.
    Frames(1);
    EXPECT_EQ(Tank(1), nullptr);
    Frames(1);
    ASSERT_NE(Tank(1), nullptr);
    EXPECT_NE(Tank(1)->CreationIndex(), oldIndex);
    // The labels go on from the two frames already run. The window closes at 30, after the first
    // computer tank and before the second is due, so a single number is used.
    std::map<int, int> born = BirthFrames({100}, 30, 3);
    ASSERT_TRUE(born.contains(100));
    // The first round used 1 to 3, so the next tank gets 4 and index moves to 5; a counter reset
    // by the restart would give 1 and 2.
    EXPECT_EQ(Tank(100)->aIConfigure().currentTick, 4);
    EXPECT_EQ(setup->index, 5);
}

TEST_F(MatchSetUpTest, ABadCountIsReportedOnceAndOnlyItsSlotStaysEmpty) {
    // Replaces the fixture's row, which is still in time because no set-up has been placed. Slots
    // 1 and 3 around the bad one show that reading carries on past it.
    tables->_AIConfigure = {CountsRow({{1, "1"}, {2, "x"}, {3, "1"}})};
    UseTables();
    TankInitCtrl* setup = PlaceSetUp();
    BirthFrames({}, 60);
    EXPECT_NE(Tank(100), nullptr);
    EXPECT_NE(Tank(300), nullptr);
    // The player and one tank each from slots 1 and 3. aiCount does not follow these two births,
    // so with a bad row it is no measure of the tanks on the field.
    EXPECT_EQ(TankCount(), 3);
    EXPECT_EQ(setup->aiCount, 0);  // the total stays as it was
    int reports = 0;
    // Adds 1 for each matching line. The 61 frames have passed by now, so a report repeated every
    // frame or for every birth would push the count above 1.
    for (const std::string& line : errors()) reports += line.find("AI_2 \"x\"") != std::string::npos;
    EXPECT_EQ(reports, 1);
}

// Follows the tutorial through its events, where each step relies on the one before. The flag must
// be set before the set-up is placed, since it decides which start is taken.
TEST_F(MatchSetUpTest, TheTutorialBringsItsOwnTankAndTheMatchTanksOnlyWhenItEnds) {
    GlobalPersistanceData::isGuidance = true;
    PlaceSetUp();
    BirthFrames({}, 40);
    ASSERT_NE(Tank(1), nullptr);
    EXPECT_EQ(Tank(1)->position().position, GuidanceSettingDate::tankPos);
    // During the tutorial the player has the timer component but not the flag itself; the flag
    // appears when the tutorial ends.
    EXPECT_FALSE(Tank(1)->isInvincible());
    EXPECT_TRUE(Tank(1)->hasInvincibleTime());
    // In a normal match the first computer tank is out by about frame 21, so a count of 1 after 41
    // frames shows the schedule is held back.
    EXPECT_EQ(TankCount(), 1);

    GameEvent::evtGameGuidance.Raise(GuidanceState::OnUpSkill);
    // No frame runs between the event and this check, so the tank has to be made inside the event
    // handler.
    ASSERT_NE(Tank(201), nullptr);
    EXPECT_EQ(Tank(201)->position().position, GuidanceSettingDate::tankAIPos);
    EXPECT_EQ(Tank(201)->aIConfigure().level, "AI_2");
    EXPECT_FALSE(TestCtrl::instance->ai攻击());
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnKillAi);
    EXPECT_TRUE(TestCtrl::instance->ai移动());

    // Finishing clears the static flag, turns on the player's invincibility and writes the save
    // key. The save check asks whether the key exists, not what it holds.
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnGuidFinish);
    EXPECT_FALSE(GlobalPersistanceData::isGuidance);
    EXPECT_TRUE(Tank(1)->isInvincible());
    EXPECT_TRUE(save::Shared().Values().Exists(savekeys::kIsGuidance));
    BirthFrames({}, 50);
    // The player and tank 201 stay on the field and the row's three tanks join them. Three waits
    // of 15 frames take 45, which fits in the 51 run here.
    EXPECT_EQ(TankCount(), 2 + 3);
}

// ---------------------------------------------------------------- composition

class CompositionTest : public MatchSetUpTest {
protected:
    // Frame 0 runs in the fixture's context first, so that the rows are read, and then Ctx is
    // switched to the local one. No frames run after that in these tests, so the schedule adds no
    // tanks and the recorded entities come from Compose.
    CompositionTest() {
        setup = PlaceSetUp();
        Frames(1);  // frame 0: rows read
        // Tanks of these tests live in contexts of their own, which take the recorders with them.
        setup->Ctx = &local;
        // Subscribed before any entity exists in the local context, so the record of each one
        // starts with its first component. Characters made alongside a tank are recorded in the
        // same way.
        local.game().OnEntityCreated().Subscribe([this](ecs::Context& context, ecs::Entity* entity) {
            std::vector<std::string>& names = added[entity->CreationIndex()];
            // The handler keeps a reference to the list inside the map; this holds because
            // std::map does not move its elements when others are inserted.
            entity->OnComponentAdded().Subscribe([&names, &context](ecs::Entity*, int index, ecs::IComponent*) {
                names.push_back(context.ComponentName(index));
            });
        });
    }
    // Starts from an empty entity, so what is recorded is what setEntityComponent adds. The
    // arguments 1, 0, 2 are the position, which the target's check relies on.
    GameEntity* Compose(int id, const std::string& tankName, bool isAI, const std::string& level) {
        GameEntity* e = local.game().CreateEntity();
        setup->setEntityComponent(e, id, tankName, 1, 0, 2, isAI, level);
        return e;
    }
    const std::vector<std::string>& Added(GameEntity* e) { return added[e->CreationIndex()]; }

    Contexts local;
    TankInitCtrl* setup = nullptr;
    std::map<int, std::vector<std::string>> added;
};

// Compared as a set, so the order of these fifteen among themselves is free while their place
// among the other components is fixed.
const std::set<std::string> kStats = {
    "Level",       "Exp",        "Health",   "Attack",          "ExtraSpeed", "MoreAttackSpeed",
    "ShootRange",  "ShellSpeed", "BagCount", "CurrentBagCount", "Crit",       "AttenuationCoefficient",
    "AttackRange", "Through",    "Elastic"};

// The order of the components, with the stats writer's fifteen folded into one "stats" entry.
std::vector<std::string> Folded(const std::vector<std::string>& names) {
    // "stats" goes where the first stat is met and later ones leave no entry: TankCanFire, Level,
    // Exp, CurrentHealth becomes TankCanFire, stats, CurrentHealth. Stats scattered further down
    // or added twice are therefore not noticed.
    std::vector<std::string> out;
    std::set<std::string> stats;
    for (const std::string& n : names) {
        if (kStats.contains(n)) {
            if (stats.empty()) out.push_back("stats");
            stats.insert(n);
        } else {
            out.push_back(n);
        }
    }
    // Makes up for the folding: a tank lacking even one of the fifteen fails here, although its
    // folded list would look complete.
    EXPECT_EQ(stats, kStats);
    return out;
}

TEST_F(CompositionTest, AComputerTankGetsEveryComponentInOrderAndItsCharacter) {
    GameEntity* tank = Compose(100, "tank2", true, "AI_1");
    // A vector, so order, omissions and extra components all count. A component added to the
    // composition has to be entered here at its exact place.
    const std::vector<std::string> expected = {"ID",
                                               "TankSkinID",
                                               "InvincibleTime",
                                               "Invincible",
                                               "NoHealth",
                                               "ViewAsset",
                                               "Tank",
                                               "Rotation",
                                               "Position",
                                               "IsExplosedExp",
                                               "ShellType",
                                               "BagCountCD",
                                               "Scale",
                                               "TankLockTimer",
                                               "SkillType",
                                               "SkillPutDown",
                                               "FirePutDown",
                                               "TankCanFire",
                                               "stats",
                                               "CurrentHealth",
                                               "CurrentHealthToFull",
                                               "CurrentExp",
                                               "Score",
                                               "Render",
                                               "InGrass",
                                               "Shell_DaoDanLevel",
                                               "Shell_PaoDanLevel",
                                               "Shell_SanDanLevel",
                                               "LockFire",
                                               "OutputCount",
                                               "AI",
                                               "AIConfigure",
                                               "AutoAddExp",
                                               "AIBattleType",
                                               "AIStatusInBattle",
                                               "AITarget",
                                               "Name",
                                               "Flag",
                                               "CharacterMove",
                                               "TankDontMove",
                                               "HurtByWho",
                                               "BattleAirDropDistance"};
    EXPECT_EQ(Folded(Added(tank)), expected);
    EXPECT_FLOAT_EQ(tank->invincibleTime().tick, 60.0f);
    EXPECT_FLOAT_EQ(tank->currentHealth().currentHealth, tank->health().Health);
    EXPECT_EQ(tank->aIConfigure().lockTargetID, -1);
    // Stops the test on a missing target, because the next two lines reach through it. The target
    // is a named object of its own that starts at the tank's position.
    ASSERT_TRUE(tank->aITarget().targetT);
    EXPECT_EQ(tank->aITarget().targetT->gameObject()->name(), "100target");
    EXPECT_EQ(tank->aITarget().targetT->position(), (core::Vector3{1, 0, 2}));
    // The character is a second entity that shares the tank's ID. Its AI component marks it as a
    // computer's, as the player's character has the same list without it.
    GameEntity* character = tank->characterMove().value.Get();
    ASSERT_NE(character, nullptr);
    EXPECT_EQ(Added(character), (std::vector<std::string>{"Position", "ID", "Character", "AI"}));
    EXPECT_EQ(character->iD().ID, 100);
    EXPECT_FALSE(tank->hasDoubleKill());
    EXPECT_FALSE(tank->isIsFirstKill());
}

// Compared with the computer's list, DoubleKill and IsFirstKill come in after TankSkinID, and the
// six entries from AI to AITarget are gone.
TEST_F(CompositionTest, ThePlayersTankCarriesItsSkinItsStreakAndNoComputerParts) {
    // Must be set before Compose, which turns the number into the skin text "3002". The asset name
    // comes from the tank name instead.
    GlobalPersistanceData::MyCurrentTankID.SetValue(3002);
    GameEntity* tank = Compose(1, "tank3", false, "");
    const std::vector<std::string> expected = {"ID",
                                               "TankSkinID",
                                               "DoubleKill",
                                               "IsFirstKill",
                                               "InvincibleTime",
                                               "Invincible",
                                               "NoHealth",
                                               "ViewAsset",
                                               "Tank",
                                               "Rotation",
                                               "Position",
                                               "IsExplosedExp",
                                               "ShellType",
                                               "BagCountCD",
                                               "Scale",
                                               "TankLockTimer",
                                               "SkillType",
                                               "SkillPutDown",
                                               "FirePutDown",
                                               "TankCanFire",
                                               "stats",
                                               "CurrentHealth",
                                               "CurrentHealthToFull",
                                               "CurrentExp",
                                               "Score",
                                               "Render",
                                               "InGrass",
                                               "Shell_DaoDanLevel",
                                               "Shell_PaoDanLevel",
                                               "Shell_SanDanLevel",
                                               "LockFire",
                                               "OutputCount",
                                               "Name",
                                               "Flag",
                                               "CharacterMove",
                                               "TankDontMove",
                                               "HurtByWho",
                                               "BattleAirDropDistance"};
    EXPECT_EQ(Folded(Added(tank)), expected);
    EXPECT_EQ(tank->tankSkinID().tankSkinID, "3002");
    EXPECT_EQ(tank->viewAsset().assetName, "tank3");
    EXPECT_FLOAT_EQ(tank->invincibleTime().tick, 90.0f);
    EXPECT_EQ(tank->flag().flagName, "none");
    EXPECT_EQ(Added(tank->characterMove().value.Get()), (std::vector<std::string>{"Position", "ID", "Character"}));
}

// Each call picks one of the alternatives "1" and "3" and puts "tank" before it. The skin is drawn
// separately but must start with the digit of the type picked, so tank3 gets 3001 to 3007.
TEST_F(CompositionTest, AlternativesSplitAtTheListMarkAndSkinsFollowTheChosenType) {
    std::set<std::string> assets;
    // Both types have to turn up in the draws. With an even choice, 40 equal picks in a row have a
    // chance of about 2 in 2^40, so the size check below does not fail by bad luck in practice.
    for (int i = 0; i < 40; ++i) {
        GameEntity* tank = Compose(200 + i, "1、3", true, "AI_1");
        const std::string& asset = tank->viewAsset().assetName;
        const std::string& skin = tank->tankSkinID().tankSkinID;
        assets.insert(asset);
        ASSERT_TRUE(asset == "tank1" || asset == "tank3") << asset;
        // Asserted first because the lines below index the fourth character.
        ASSERT_EQ(skin.size(), 4u);
        EXPECT_EQ(skin.substr(0, 3), asset == "tank1" ? "100" : "300");
        EXPECT_GE(skin[3], '1');
        EXPECT_LE(skin[3], '7');
    }
    EXPECT_EQ(assets.size(), 2u);
    // This type gets a fixed skin with no draw. The calls after it bypass the draw by passing the
    // last digit directly: "tank9" with 3 gives "9003", and "tank0" has no skin and gives an empty
    // text.
    EXPECT_EQ(Compose(300, "tank7", true, "AI_1")->tankSkinID().tankSkinID, "7001");
    EXPECT_EQ(TankInitCtrl::ComputerSkinID("tank0", 3), "");
    EXPECT_EQ(TankInitCtrl::ComputerSkinID("tank9", 3), "9003");
}

TEST_F(CompositionTest, TwoTanksInOneFrameGetConsecutiveRunningNumbersAndTheSameTotal) {
    // Set by hand to differ from the 3 that the fixture's rows add up to, which shows that tick is
    // taken from this field at the time of composing.
    setup->aiCount = 6;
    GameEntity* a = Compose(100, "tank1", true, "AI_1");
    GameEntity* b = Compose(101, "tank1", true, "AI_1");
    // Compared with each other and not with fixed values: the number has to advance per tank, not
    // per frame, since no frame passes between the two calls.
    EXPECT_EQ(b->aIConfigure().currentTick, a->aIConfigure().currentTick + 1);
    EXPECT_EQ(a->aIConfigure().tick, 6);
    EXPECT_EQ(b->aIConfigure().tick, 6);
    EXPECT_NE(a->name().name, b->name().name);
}

// Needs no fixture, as the lookup is static and takes the layout and the row as arguments. Layouts
// 0 and 6 lie just outside the known range and must give the default point, not read past the
// table.
TEST(TankInitCtrlTables, LayoutOneRepeatsItsFirstRowAndUnknownLayoutsStandAtTheDefault) {
    EXPECT_EQ(TankInitCtrl::PlayerSpawnPoint(1, 7), (core::Vector3{-38, 0, 36}));
    EXPECT_EQ(TankInitCtrl::PlayerSpawnPoint(1, 0), TankInitCtrl::PlayerSpawnPoint(1, 7));
    EXPECT_EQ(TankInitCtrl::PlayerSpawnPoint(4, 3), (core::Vector3{41.57f, 0, 34.34f}));
    EXPECT_EQ(TankInitCtrl::PlayerSpawnPoint(0, 0), (core::Vector3{0, 0, 20}));
    EXPECT_EQ(TankInitCtrl::PlayerSpawnPoint(6, 2), (core::Vector3{0, 0, 20}));
}

}  // namespace

namespace {

// The data lint checks the tables; the arena scenes choose which lock and reload rows they read.
TEST_F(MatchSetUpTest, EveryArenaSceneNamesLockAndReloadRowsThatExist) {
    for (int scene : {1, 2, 3, 4}) {
        std::ifstream in(std::string(TANK_ASSETS_DIR) + "/scenes/" + std::to_string(scene) + ".json");
        // A missing or malformed scene file makes parse throw, which fails the test instead of
        // skipping the scene.
        const nlohmann::json tree = nlohmann::json::parse(in);
        int setUps = 0;
        for (const auto& object : tree["objects"]) {
            if (!object.contains("components")) continue;
            for (const auto& component : object["components"]) {
                if (component.value("type", "") != "TankInitCtrl") continue;
                ++setUps;
                // A component that does not state num is checked as row 1.
                const int num = component.value("num", 1);
                EXPECT_NE(MyInfoData::getLockCDConfigure(num), nullptr) << "scene " << scene;
                EXPECT_NE(MyInfoData::getReLoadConfigure(num), nullptr) << "scene " << scene;
            }
        }
        // Guards the loops above: a scene with no set-up would otherwise pass without a single row
        // having been checked.
        EXPECT_EQ(setUps, 1) << "scene " << scene;
    }
}

}  // namespace
