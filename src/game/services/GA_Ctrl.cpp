// The second family's texts.
#include "game/services/GA_Ctrl.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/services/AnalyzeLogic.h"

namespace {
// The labels use this exact capitalised spelling, so every yes-or-no event reads alike.
const char* Flag(bool value) {
    return value ? "True" : "False";
}
}  // namespace

// The click events from here to clickset share category and action; only the label tells the
// buttons apart.
void GA_Ctrl::EditName() {
    AnalyzeLogic::LogEvent("UIScene", "click", "EditName");
}
void GA_Ctrl::clickendless() {
    AnalyzeLogic::LogEvent("UIScene", "click", "endless");
}
void GA_Ctrl::clickmidlevel() {
    AnalyzeLogic::LogEvent("UIScene", "click", "midlevel");
}
void GA_Ctrl::clickhighlevel() {
    AnalyzeLogic::LogEvent("UIScene", "click", "highlevel");
}
void GA_Ctrl::clickset() {
    AnalyzeLogic::LogEvent("UIScene", "click", "set");
}
// The tank goes into the label here: id 3 gives "tank_3".
void GA_Ctrl::usetankstartgame(int id) {
    AnalyzeLogic::LogEvent("UIScene", "use", "tank_" + std::to_string(id));
}

// Here the tank is the action and the label holds the flag, so id 3 with true sends "tankbuy",
// "tank_3", "True".
void GA_Ctrl::unlocktank(int id, bool state) {
    AnalyzeLogic::LogEvent("tankbuy", "tank_" + std::to_string(id), Flag(state));
}
// The action is the bare id, "3" rather than "tank_3", so it does not group with unlocktank's
// events for the same tank.
void GA_Ctrl::freeVideoForTank(int id) {
    AnalyzeLogic::LogEvent("tankbuy", std::to_string(id), "watchvideo");
}
// The flag is ignored, so both of its values send the same event; type "a" with content "b" gives
// the label "a_b".
void GA_Ctrl::VideofreeCoin(const std::string& type, bool /*istrue*/, const std::string& content) {
    AnalyzeLogic::LogEvent("Shop", "click", type + "_" + content);
}

// The mode picks the category, while timelevel becomes the action and diedlevel the label.
// CurrentGameMode is read at the moment of the call, so report before the mode changes.
void GA_Ctrl::MyTankDied(int timelevel, int diedlevel) {
    const char* category = nullptr;
    switch (GlobalPersistanceData::CurrentGameMode) {
        case GlobalPersistanceData::GameMode::Endless:
            category = "EndlessLevelTime";
            break;
        case GlobalPersistanceData::GameMode::HighLevel:
            category = "HighLevelTime";
            break;
        case GlobalPersistanceData::GameMode::MidLevel:
            category = "MidLevelTime";
            break;
        default:
            // Leaving here is required: category is still null, and building a std::string from a
            // null pointer is undefined.
            return;
    }
    AnalyzeLogic::LogEvent(category, std::to_string(timelevel), std::to_string(diedlevel));
}

// Selects by mode as MyTankDied does, with its own set of categories; a new mode has to be added
// to both switches or it reports nothing. Level becomes the action and the skill name the label.
void GA_Ctrl::Gameskillchoose(int level, const std::string& skillName) {
    const char* category = nullptr;
    switch (GlobalPersistanceData::CurrentGameMode) {
        case GlobalPersistanceData::GameMode::Endless:
            category = "EndlessSkillchoose";
            break;
        case GlobalPersistanceData::GameMode::HighLevel:
            category = "HighLevelSkillchoose";
            break;
        case GlobalPersistanceData::GameMode::MidLevel:
            // This text has no "Level" in it, unlike the two above, so a search by that pattern
            // misses it.
            category = "MidSkillchoose";
            break;
        default:
            return;
    }
    AnalyzeLogic::LogEvent(category, std::to_string(level), skillName);
}

void GA_Ctrl::Settlementcontinue() {
    AnalyzeLogic::LogEvent("TankScene", "click", "continue");
}
// Shares its action with SettlementScreeneviveloaded; only the category says which screen
// reported.
void GA_Ctrl::ScreenReviveloaded(bool state) {
    AnalyzeLogic::LogEvent("ReviveScreen", "reviveloaded", Flag(state));
}
void GA_Ctrl::ScreenContinueclick() {
    // The label is "continuec", distinct from the "continue" that Settlementcontinue sends under
    // another category.
    AnalyzeLogic::LogEvent("ReviveScreen", "click", "continuec");
}
void GA_Ctrl::ScreenReviveClick() {
    AnalyzeLogic::LogEvent("ReviveScreen", "click", "Revivevideowatch");
}
void GA_Ctrl::SettlementScreeneviveloaded(bool state) {
    AnalyzeLogic::LogEvent("SettlementScreen", "reviveloaded", Flag(state));
}
void GA_Ctrl::SettlementDoubleCoinClick() {
    AnalyzeLogic::LogEvent("SettlementScreen", "click", "Settlement2coinsvideowatch");
}

// One answer sends three events, because an event has room for a single value. With yes, 90, 12
// and 3, the category "Evaluationpage_yes" gets GamingTime "90", KillNumber "12" and Rank "3".
// Nothing in the events links the three together.
void GA_Ctrl::Evaluationpage(bool yesOrNo, int gamingTime, int killNumber, int rank) {
    const std::string category = yesOrNo ? "Evaluationpage_yes" : "Evaluationpage_no";
    AnalyzeLogic::LogEvent(category, "GamingTime", std::to_string(gamingTime));
    AnalyzeLogic::LogEvent(category, "KillNumber", std::to_string(killNumber));
    AnalyzeLogic::LogEvent(category, "Rank", std::to_string(rank));
}

// Filed under "SettlementScreen" like the two share events below, so the action is what separates
// them.
void GA_Ctrl::SignAward(bool state) {
    AnalyzeLogic::LogEvent("SettlementScreen", "SignAward", Flag(state));
}
void GA_Ctrl::ShareCount(bool state) {
    AnalyzeLogic::LogEvent("SettlementScreen", "sharegameovercount", Flag(state));
}
void GA_Ctrl::ShareCountGetTank(bool state) {
    AnalyzeLogic::LogEvent("SettlementScreen", "sharegettank", Flag(state));
}
