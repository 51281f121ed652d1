// The analytics object: daily and total usage counters, the new-day flag,
// one-time "first" markers, the rewarded placement number and the analytics
// event operations whose send hook an analytics service may attach to.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/frame/GameEvent.h"
#include "game/frame/Singleton.h"
#include "platform/save/DateTime.h"

class GameAnalysticCtrl : public Singleton<GameAnalysticCtrl> {
    friend class Singleton<GameAnalysticCtrl>;

public:
    // The event category of the first family, in its fixed order from 0.
    enum class Layer1 {
        HomeScreen,
        PlayCountTotal,
        PlayCount,
        OpenGame,
        EnterGame,
        SkinBuy,
        TimeLimitTime,
        EndlessTime,
        ChristmasTime,
        TimeLimitTimeRevive,
        EndlessTimeRevive,
        ChristmasRevive,
        TimeLimitSkill,
        EndlessTimeSkill,
        ReviveScreen,
        SettlementScreen,
        RateScreen,
        ShareScene,
        Task,
        GameTime,
        Interloadingtime,
        VideoWatchtime,
        VideoWatchCount,
        ReviveVideoWatch,
        InterVideoWatch,
        GiftVideoWatch,
        SettlementReviveVideoWatch,
        DemoVideoWatch,
        GemVideoWatch,
        Videoloaded,
        InterWatchtime,
        InterWatchCount,
        ReviveInterWatch,
        DeathInterWatch,
        TimeLimitPassInterWatch,
        Interloaded,
        NetState,
        Jx_AD,
        GamePlay,
        Guide,
        UpLevel,
        christmasModle,
        TankUpgrade,
        SkillUpgrade,
        JxAds,
        IdleZombieLevel,
    };
    [[nodiscard]] static const char* Layer1Name(Layer1 layer);

    ~GameAnalysticCtrl();

    // ---- state (saved under the key of the same name on focus loss and quit) ----
    bool isRevive = false;   ///< the player has revived in the current match
    int todayGameCount = 0;  ///< matches started today
    int todayOpenGame = 0;   ///< main-menu openings today
    int gameCount = 0;       ///< matches started in total
    int rewardAd = 0;        ///< rewarded videos requested today
    int reviveRewardAd = 0;
    int giftRewardAd = 0;
    int settleRewardAd = 0;
    int demoRewardAd = 0;
    int gemRewardAd = 0;
    int interad = 0;
    int reviveInterad = 0;
    int deathInterad = 0;
    int timeInterad = 0;
    int videoId = 0;  ///< rewarded placement number
    int interId = -1;
    save::DateTime lastPlayTime{};  ///< loaded at start-up
    save::DateTime startGameTime{};
    save::DateTime startGameTimeRevive{};
    bool isFirstOpenGame = false;   ///< the main menu has never been opened here
    bool isFirstEnterGame = false;  ///< no match has ever started here
    bool isSecondDay = false;       ///< this launch is the first of a new calendar day

    // ---- counters ----
    void Init();
    void OnCloseGame();
    void AddPlayTimes();
    void UpdateStartGameTime();
    void SetRevive();
    void AddOpenGameTimes();
    void OnGuide(GuidanceState state);

    // The calendar rule: the saved day lies before today's.
    [[nodiscard]] static bool IsNewDay(const save::DateTime& last, const save::DateTime& now);

    // ---- events of the first family ----
    // The send hook: does nothing unless an analytics service is attached.
    static void SendGA(const std::string& layer1, const std::string& layer2, const std::string& layer3);
    using Service = std::function<void(const std::string&, const std::string&, const std::string&)>;
    static void AttachService(Service service) { service_ = std::move(service); }

    void GA_OpenGameNetState(bool isNet);
    void GA_CloseGameNetState(bool isNet);
    void GA_PlayCountTotal(int num);
    void GA_PlayCount(int num);
    void GA_OpenGame();
    void GA_EnterGame();
    void GA_NewUser(int step);
    void GA_Mode(const std::string& mode);
    void GA_EnterGameMode(const std::string& mode);

private:
    GameAnalysticCtrl();
    template <typename T>
    [[nodiscard]] static T Load(std::string_view key);
    void Send(Layer1 layer, const std::string& second, const std::string& third = {});
    static void RecordFlow(const std::string& code);
    [[nodiscard]] static save::DateTime Now();

    static inline Service service_;
};
