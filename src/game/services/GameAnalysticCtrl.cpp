// The analytics object's counters, day roll-over, markers and their saves.
#include "game/services/GameAnalysticCtrl.h"

#include <chrono>

#include "game/data/SaveKeys.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/LocalNow.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/WebClient.h"
#include "platform/save/Storage.h"

namespace {

// The daily counters, reset on a new day, with their save keys.
struct DailyCounter {
    // Init reads the counter from this key, and OnCloseGame compares it with its own list of texts
    // before it writes.
    const char* key;
    // A pointer to the member, so one loop can reset, load or save a counter through this->*field.
    int GameAnalysticCtrl::*field;
};
// Init resets and loads just the counters listed here. A new advertising counter also needs its
// key text in the OnCloseGame loop, or it is loaded but never written back.
constexpr DailyCounter kDaily[] = {
    {savekeys::kTodayGameCount, &GameAnalysticCtrl::todayGameCount},
    {savekeys::kTodayOpenGame, &GameAnalysticCtrl::todayOpenGame},
    {savekeys::kRewardAd, &GameAnalysticCtrl::rewardAd},
    {savekeys::kReviveRewardAd, &GameAnalysticCtrl::reviveRewardAd},
    {savekeys::kGiftRewardAd, &GameAnalysticCtrl::giftRewardAd},
    {savekeys::kSettleRewardAd, &GameAnalysticCtrl::settleRewardAd},
    {savekeys::kDemoRewardAd, &GameAnalysticCtrl::demoRewardAd},
    {savekeys::kGemRewardAd, &GameAnalysticCtrl::gemRewardAd},
    {savekeys::kInterad, &GameAnalysticCtrl::interad},
    {savekeys::kReviveInterad, &GameAnalysticCtrl::reviveInterad},
    {savekeys::kDeathInterad, &GameAnalysticCtrl::deathInterad},
    {savekeys::kTimeInterad, &GameAnalysticCtrl::timeInterad},
};

// Indexed by the value of Layer1, so the order must follow the enum: OpenGame is 3 and takes the
// fourth text.
const char* const kLayer1Names[] = {
    "HomeScreen",
    "PlayCountTotal",
    "PlayCount",
    "OpenGame",
    "EnterGame",
    "SkinBuy",
    "TimeLimitTime",
    "EndlessTime",
    "ChristmasTime",
    "TimeLimitTimeRevive",
    "EndlessTimeRevive",
    "ChristmasRevive",
    "TimeLimitSkill",
    "EndlessTimeSkill",
    "ReviveScreen",
    "SettlementScreen",
    "RateScreen",
    "ShareScene",
    "Task",
    "GameTime",
    "Interloadingtime",
    "VideoWatchtime",
    "VideoWatchCount",
    "ReviveVideoWatch",
    "InterVideoWatch",
    "GiftVideoWatch",
    "SettlementReviveVideoWatch",
    "DemoVideoWatch",
    "GemVideoWatch",
    "Videoloaded",
    "InterWatchtime",
    "InterWatchCount",
    "ReviveInterWatch",
    "DeathInterWatch",
    "TimeLimitPassInterWatch",
    "Interloaded",
    "NetState",
    "Jx_AD",
    "GamePlay",
    "Guide",
    "UpLevel",
    "christmasModle",
    "TankUpgrade",
    "SkillUpgrade",
    "JxAds",
    "IdleZombieLevel",
};
// Catches a name added or removed on one side only. Two swapped names still compile and would send
// events under the wrong category. IdleZombieLevel has to stay the last value for the count to
// hold.
static_assert(std::size(kLayer1Names) == static_cast<std::size_t>(GameAnalysticCtrl::Layer1::IdleZombieLevel) + 1);

const char* Flag(bool value) {
    return value ? "True" : "False";
}

}  // namespace

// A value outside the table gives an empty text. A negative one becomes a huge index in the cast,
// so the single upper check covers both ends.
const char* GameAnalysticCtrl::Layer1Name(Layer1 layer) {
    const auto index = static_cast<std::size_t>(layer);
    return index < std::size(kLayer1Names) ? kLayer1Names[index] : "";
}

// Creating the object loads the save and sends the first network event. A service attached later
// misses that event; AttachService is static, so it can be called beforehand.
GameAnalysticCtrl::GameAnalysticCtrl() {
    Init();
}

GameAnalysticCtrl::~GameAnalysticCtrl() {
    // Only the live instance clears the pointer. If a newer one has already run Init, current_ is
    // its own and must stay.
    if (current_ == this) current_ = nullptr;
}

// One listener for the process that reaches whichever instance is live: the
// instance can go (tests reset it) without touching the bus, which may itself
// be gone when the instance is destroyed at exit.
void GameAnalysticCtrl::ForwardGuide(GuidanceState state) {
    // Guidance that arrives while no instance is live is dropped.
    if (current_) current_->OnGuide(state);
}

// A missing number reads as zero. A missing date reads as 1 January of year 1, which lies before
// any real launch, so the first launch counts as a new day.
template <typename T>
T GameAnalysticCtrl::Load(std::string_view key) {
    if constexpr (std::is_same_v<T, save::DateTime>)
        return save::Shared().Values().Load<save::DateTime>(key, save::MakeDateTime(1, 1, 1));
    else
        return save::Shared().Values().Load<T>(key, T{});
}

save::DateTime GameAnalysticCtrl::Now() {
    return services::LocalNow();
}

// Saved 31 January 23:59 and now 1 February 00:01 gives true; 08:00 and 22:00 on one date gives
// false.
bool GameAnalysticCtrl::IsNewDay(const save::DateTime& last, const save::DateTime& now) {
    // Whole calendar dates, so a month or year end counts like any other
    // midnight, and a clock set back to an earlier date starts no new day.
    return std::chrono::floor<std::chrono::days>(last) < std::chrono::floor<std::chrono::days>(now);
}

// Running this again overwrites the counters with the saved values, so counts raised since the
// last OnCloseGame are lost.
void GameAnalysticCtrl::Init() {
    lastPlayTime = Load<save::DateTime>(savekeys::kLastPlayTime);
    // Needs lastPlayTime loaded first, and decides whether the loop below loads or zeroes. The
    // zeros stay in memory until OnCloseGame saves them with the new date.
    isSecondDay = IsNewDay(lastPlayTime, Now());
    for (const DailyCounter& c : kDaily) this->*c.field = isSecondDay ? 0 : Load<int>(c.key);
    // Its own key: the profile keeps a "gameCount" of another meaning (the loading tips).
    gameCount = Load<int>(savekeys::kAnalyticsGameCount);

    save::SaveFile& values = save::Shared().Values();
    // The presence of the key is the marker, not its value: GA_OpenGame stores false, and the flag
    // is still down at the next start.
    isFirstOpenGame = !values.Exists(savekeys::kIsFirstOpenGame);
    isFirstEnterGame = !values.Exists("isFirstEnterGame");

    GA_OpenGameNetState(net::Shared().IsReachable());
    current_ = this;
    // The static makes the subscription happen once per process though Init runs for each
    // instance. A second listener would handle each guidance step twice.
    static const bool subscribed = [] {
        GameEvent::evtGameGuidance.AddListener(&GameAnalysticCtrl::ForwardGuide);
        return true;
    }();
    (void)subscribed;
}

// Writes the current totals rather than differences, so repeated calls do no harm to the counts.
// Each call sends another CloseGame event.
void GameAnalysticCtrl::OnCloseGame() {
    save::SaveFile& values = save::Shared().Values();
    save::Database::Batch together(values.Db());  // one sync for the day's counters
    values.Save("todayGameCount", todayGameCount);
    values.Save(savekeys::kAnalyticsGameCount, gameCount);
    values.Save(savekeys::kLastPlayTime, Now());
    for (const char* key : {"rewardAd", "reviveRewardAd", "giftRewardAd", "settleRewardAd", "demoRewardAd",
                            "gemRewardAd", "interad", "reviveInterad", "deathInterad", "timeInterad"}) {
        // Looks the text up in the table to find its member; a text without a matching table key
        // writes nothing.
        for (const DailyCounter& c : kDaily)
            if (std::string_view(c.key) == key) values.Save(key, this->*c.field);
    }
    values.Save("todayOpenGame", todayOpenGame);
    values.Save(savekeys::kLastPlayTime, Now());
    GA_CloseGameNetState(net::Shared().IsReachable());
}

// Both counts go up before they are sent, so the events include the match now starting: 20 in
// total and 4 today are reported as "21" and "5".
void GameAnalysticCtrl::AddPlayTimes() {
    isRevive = false;
    ++todayGameCount;
    ++gameCount;
    GA_PlayCountTotal(gameCount);
    GA_PlayCount(todayGameCount);
}

void GameAnalysticCtrl::UpdateStartGameTime() {
    startGameTime = Now();
}

// Keeps startGameTime as it is, so time since the match start and time since the revive can both
// still be measured.
void GameAnalysticCtrl::SetRevive() {
    isRevive = true;
    startGameTimeRevive = Now();
}

// Sends nothing; the count reaches the save in OnCloseGame.
void GameAnalysticCtrl::AddOpenGameTimes() {
    ++todayOpenGame;
}

void GameAnalysticCtrl::OnGuide(GuidanceState state) {
    switch (state) {
        case GuidanceState::OnEatEXP:
            GA_NewUser(1);
            break;
        case GuidanceState::OnUpSkill:
            GA_NewUser(2);
            break;
        case GuidanceState::OnKillAi:
            GA_NewUser(3);
            // Outside the one-time check in GA_NewUser, so this step is recorded on each OnKillAi.
            RecordFlow("d");
            break;
        default:
            break;
    }
}

// ---- the send hook and the events kept with the counters ----

void GameAnalysticCtrl::SendGA(const std::string& layer1, const std::string& layer2, const std::string& layer3) {
    // Calling an empty std::function throws, so without a service the event is dropped here.
    if (service_) service_(layer1, layer2, layer3);
}

void GameAnalysticCtrl::Send(Layer1 layer, const std::string& second, const std::string& third) {
    SendGA(Layer1Name(layer), second, third);
}

void GameAnalysticCtrl::GA_OpenGameNetState(bool isNet) {
    Send(Layer1::NetState, "OpenGame", Flag(isNet));
}
void GameAnalysticCtrl::GA_CloseGameNetState(bool isNet) {
    Send(Layer1::NetState, "CloseGame", Flag(isNet));
}
void GameAnalysticCtrl::GA_PlayCountTotal(int num) {
    Send(Layer1::PlayCountTotal, std::to_string(num));
}
void GameAnalysticCtrl::GA_PlayCount(int num) {
    Send(Layer1::PlayCount, std::to_string(num));
}

// The flag drops at the first call, so code that needs it must read it before. The event itself
// goes out on every call.
void GameAnalysticCtrl::GA_OpenGame() {
    isFirstOpenGame = false;
    save::Shared().Values().Save(savekeys::kIsFirstOpenGame, false);
    Send(Layer1::OpenGame, "");
}

void GameAnalysticCtrl::GA_EnterGame() {
    isFirstEnterGame = false;
    save::Shared().Values().Save("isFirstEnterGame", false);
    Send(Layer1::EnterGame, "");
}

// The marker key does not contain the step, so the first step to arrive is the one sent for this
// save.
void GameAnalysticCtrl::GA_NewUser(int step) {
    save::SaveFile& values = save::Shared().Values();
    if (values.Exists("GA_NewUser")) return;
    // Saved before sending, so the step is used up even when no service is attached.
    values.Save("GA_NewUser", "true");
    Send(Layer1::Guide, "level" + std::to_string(step));
}

// The button event goes out on each press, while GA_EnterGameMode lets through only the first mode
// ever entered on this save.
void GameAnalysticCtrl::GA_Mode(const std::string& mode) {
    Send(Layer1::HomeScreen, "ModeBtn", mode);
    GA_EnterGameMode(mode);
}

void GameAnalysticCtrl::GA_EnterGameMode(const std::string& mode) {
    save::SaveFile& values = save::Shared().Values();
    if (values.Exists("GA_EnterGameMode")) return;
    values.Save("GA_EnterGameMode", "true");
    Send(Layer1::GamePlay, mode);
}

// Lets the event operations in the other source file record a step without including FlowAnalytics
// themselves.
void GameAnalysticCtrl::RecordFlow(const std::string& code) {
    FlowAnalytics::Record(code);
}
