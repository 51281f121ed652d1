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
    void GA_GameTime(const std::string& time);  ///< play-time mark: "15s", "35s", "60s"

    // Main menu and its pages.
    void GA_EditName();
    void GA_Level();
    void GA_SetBt(const std::string& choese);
    void GA_Task();
    void GA_Rank();
    void GA_Achievement();
    void GA_Skill();
    void GA_Turn();
    void GA_Upgrade();
    void GA_IdleTDEnter();

    // Tanks and the match.
    void GA_SkinBuys(int tankId, bool bought);
    void GA_PlaychristmasModle();
    void GA_TimeLimitSkill(int level, const std::string& skill);
    void GA_EndlessTimeSkill(int level, const std::string& skill);

    // End of match: durations in whole seconds since the match start or the last revive.
    void GA_TimeLimitTime(int killCount);
    void GA_EndlseeTime(int killCount);
    void GA_ThirdModleTime(int killCount);
    void GA_TimelimitTimeRevive(int killCount);
    void GA_EndlessTimeRevive(int killCount);
    void GA_ChristmasRevive(int killCount);
    void GA_ReviveShow();
    void GA_NoReviveWatchVedio(int killCount);
    void GA_ReviveWatchVedio(int killCount);            ///< also the usage step "g"
    void GA_SettlementScreen(const std::string& mode);  ///< also the usage step "j"
    void GA_HomeBtn();
    void GA_RestartBtn();
    void GA_SettlementUpgrade();
    void GA_ShareSettlement(int bestScore);
    void GA_ShareSkin(int bestScore);
    void GA_UpFreeDetailAdVedioWatch(const std::string& kind);

    // Progress.
    void GA_Task(int taskId, int taskLevel);
    void GA_UpLevel(int level);
    void GA_TankUpgrade(int model, int levelIndex);
    void GA_UpgradeSkill(const std::string& skill, int level);
    void GA_IdleTDLevel(int level, bool isSuccess);

    // Rewarded-video requests: each raises the day's counters of its placement,
    // then reports the counts.
    void GA_ReviveVideoWatch();
    void GA_InterVideoWatch();
    void GA_GiftVideoWatch();
    void GA_DemoVideoWatch(int tankId);
    void GA_GemVideoWatch();
    void GA_CoinBufferVedioWatch();
    void GA_GemBufferVedioWatch();
    void GA_ExpBufferVedioWatch();
    void GA_OfflineVedioWatch();
    void GA_UpdateRewardCoinVedioWatch();
    void GA_UpdateSkillRewardCoinVedioWatch();
    void GA_UpdateReduceTimeVedioWatch();
    void GA_MainWatchGemAdVedioWatch();
    void GA_UpFreeAdVedioWatch();
    void GA_VideoWatchCount(int number);
    void GA_ReviveVideoWatch(int number);
    void GA_GiftVideoWatch(int number);
    void GA_DemoVideoWatchTotal(int number);
    void GA_GemVideoWatch(int number);

    // Rewarded-video availability, with the video-ready flag.
    void GA_ReviveVideoloaded(bool isload);
    void GA_GiftVideoloaded(bool isload);
    void GA_SettlementReviveVideoloaded(bool isload);
    void GA_DemoVideoloaded(bool isload);
    void GA_GemVideoloaded(bool isload);
    void GA_CoinBufferVideoloaded(bool isload);
    void GA_GemBufferVideoloaded(bool isload);
    void GA_ExpBufferVideoloaded(bool isload);
    void GA_OfflineVideoloaded(bool isload);
    void GA_TankUpgradeVideoloaded(bool isload);
    void GA_TankUpgradeReudceTimeVideoloaded(bool isload);
    void GA_MainGemWatchAdVideoloaded(bool isload);
    void GA_SkillUpgradeVideoloaded(bool isload);
    void GA_CheckInVideoloaded(bool isload);
    void GA_IdleTDSkill1Videoloaded(bool isload);
    void GA_IdleTDSkill2Videoloaded(bool isload);
    void GA_IdleTDTryTankPieceVideoloaded(bool isload);

    // The advertising configuration request.
    void GA_NetOk();
    void GA_GetServersDateSuccess();
    void GA_GetServersDateFailed();

    // Whole seconds from start to end: negative when end is earlier.
    [[nodiscard]] static long long WholeSeconds(const save::DateTime& start, const save::DateTime& end);

private:
    GameAnalysticCtrl();
    template <typename T>
    [[nodiscard]] static T Load(std::string_view key);
    void Send(Layer1 layer, const std::string& second, const std::string& third = {});
    void VideoRequest(const char* word, int GameAnalysticCtrl::*kindCounter);
    void VideoLoaded(const char* word, bool isload);
    static void RecordFlow(const std::string& code);
    [[nodiscard]] static save::DateTime Now();

    static void ForwardGuide(GuidanceState state);

    static inline Service service_;
    static inline GameAnalysticCtrl* current_ = nullptr;  ///< the live instance, for the guidance listener
};
