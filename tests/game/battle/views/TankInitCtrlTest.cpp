// The coming match's computer tanks, as the loading page and the HUD count them.
#include <gtest/gtest.h>

#include "game/battle/views/TankInitCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/TankGameData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "support/EngineFixture.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

// An AI row: `config`, then counts for AI_1, AI_2, ... (the rest "0").
AIConfigure AiRow(std::string config, std::vector<std::string> counts) {
    AIConfigure row{};
    row.config = std::move(config);
    std::string* slots[] = {&row.AI_1,  &row.AI_2,  &row.AI_3,  &row.AI_4,  &row.AI_5,  &row.AI_6,  &row.AI_7,
                            &row.AI_8,  &row.AI_9,  &row.AI_10, &row.AI_11, &row.AI_12, &row.AI_13, &row.AI_14,
                            &row.AI_15, &row.AI_16, &row.AI_17, &row.AI_18, &row.AI_19, &row.AI_20, &row.AI_21,
                            &row.AI_22, &row.AI_23, &row.AI_24, &row.AI_25, &row.AI_26, &row.AI_27, &row.AI_28,
                            &row.AI_29, &row.AI_30, &row.AI_31, &row.AI_32, &row.AI_33, &row.AI_34, &row.AI_35};
    for (std::size_t i = 0; i < 35; ++i) *slots[i] = i < counts.size() ? counts[i] : "0";
    return row;
}

AIInitConfigure InitRow(std::string mode, std::string levels, std::string config) {
    AIInitConfigure row{};
    row.gameMode = std::move(mode);
    row.playerLevel = std::move(levels);
    row.aiConfig = std::move(config);
    return row;
}

class TankInitCtrlTest : public testing_support::EngineTest {
protected:
    TankInitCtrlTest() {
        tables._AIInitConfigure = {InitRow("0", "1-3", "ffa-low"), InitRow("0", "4-999", "ffa-high"),
                                   InitRow("1", "1-999", "timed"), InitRow("2", "1-999", "wild"),
                                   // The last row catches every other mode and level.
                                   InitRow("0", "1-999", "rest")};
        tables._AIConfigure = {AiRow("ffa-low", {"2", "0", "1"}),
                               AiRow("ffa-high", {"3", "3", "3", "3", "3"}),
                               AiRow("timed", std::vector<std::string>(35, "1")),
                               AiRow("wild", {"0", "4"}),
                               AiRow("rest", {"6"}),
                               AiRow("broken", {"2", "two"})};
        Use();
        MainMenuUICtrl::ShareThirdMode();
    }
    ~TankInitCtrlTest() override {
        MainMenuUICtrl::isThirdModle = false;
        GlobalPersistanceData::CurrentGameMode = Mode::Endless;
        PlayerInfoSystem::playerLevel.SetValue(1);
        MyInfoData::Reset();
    }
    void Use() { MyInfoData::SetGameData(std::make_shared<TankGameData>(tables)); }

    TankGameData tables;
};

struct CountCase {
    Mode mode;
    int level;
    bool thirdMode;
    int expected;
};

class TankNumTest : public TankInitCtrlTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(TankNumTest, SumsTheSlotCountsOfTheModesRow) {
    GlobalPersistanceData::CurrentGameMode = GetParam().mode;
    PlayerInfoSystem::playerLevel.SetValue(GetParam().level);
    MainMenuUICtrl::isThirdModle = GetParam().thirdMode;
    EXPECT_EQ(TankInitCtrl::GetTankNum(), GetParam().expected);
    EXPECT_TRUE(errors().empty()) << testing::PrintToString(errors());
}

INSTANTIATE_TEST_SUITE_P(Cases, TankNumTest,
                         ::testing::Values(CountCase{Mode::Endless, 1, false, 3}, CountCase{Mode::Endless, 3, false, 3},
                                           CountCase{Mode::Endless, 4, false, 15},
                                           CountCase{Mode::HighLevel, 7, false, 35},
                                           CountCase{Mode::MidLevel, 2, false, 4},
                                           // Tower defence has no row of its own: the catch-all.
                                           CountCase{Mode::TD, 1, false, 6},
                                           // The seasonal mode plays as free-for-all on the brawl's rows.
                                           CountCase{Mode::Endless, 1, true, 4}));

TEST_F(TankInitCtrlTest, AMissingOrBrokenRowIsAnErrorNotZeroTanks) {
    struct Case {
        const char* what;
        std::function<void(TankGameData&)> damage;
        const char* fragment;
    };
    const TankGameData intact = tables;
    const Case cases[] = {
        {"no init rows", [](TankGameData& t) { t._AIInitConfigure.clear(); }, "no AI-initialisation row"},
        {"named AI row missing", [](TankGameData& t) { t._AIConfigure.erase(t._AIConfigure.begin()); },
         "no AI row \"ffa-low\""},
        {"count not a number", [](TankGameData& t) { t._AIInitConfigure[0].aiConfig = "broken"; }, "AI_2 \"two\""},
        {"negative count", [](TankGameData& t) { t._AIConfigure[0].AI_3 = "-1"; }, "AI_3 \"-1\""},
    };
    for (const Case& c : cases) {
        tables = intact;
        c.damage(tables);
        Use();
        EXPECT_EQ(TankInitCtrl::GetTankNum(), -1) << c.what;
        EXPECT_TRUE(ErrorContains(c.fragment)) << c.what << ": " << testing::PrintToString(errors());
    }
}

}  // namespace
