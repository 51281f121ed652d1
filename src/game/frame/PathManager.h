// Resource names of effects, sprites, sounds and screens.
#pragma once

#include <string>

// Two kinds of constant live here: std::string objects first, then constexpr character pointers.
// Names outside ASCII depend on this file's encoding, so saving it in another one would change the
// bytes that are looked up.
class PathManager {
public:
    // The class is just a scope for constants, so no object of it can be made.
    PathManager() = delete;

    // The strings can be passed as const std::string& or have their address taken without a copy.
    // PlayParticalNoPool relies on that when it selects one by pointer.
    static inline const std::string guideLeadFrame = "P_Novice_guide_Lead_frame_1";
    static inline const std::string downLan = "P_Novice_guide_Lead_frame_2";
    static inline const std::string arrow = "P_Novice_guide_Red_indicator_box";
    // Some effect names carry the "Prefab/" folder and others do not, so a caller cannot add the
    // prefix to all of them alike.
    static inline const std::string eatBlood = "Prefab/P_Restore_HP";
    static inline const std::string eatExp = "Prefab/P_gain_experience";
    static inline const std::string fullBlood = "Prefab/P_Full_blood_upgrade";
    static inline const std::string stabbed = "Prefab/P_tank_stabbed_loop";
    static inline const std::string death = "Tank_Eeplosion";
    // Differs from upskill below by one capital letter. Both are strings, so mixing them up
    // compiles and loads another effect.
    static inline const std::string upSkill = "Prefab/P_Upgrade_properties";
    static inline const std::string invincible = "Prefab/P_invincible";
    static inline const std::string magnet = "Magnet";
    // PlayParticalNoPool hands this and the next three names to the resource loader unchanged, so
    // they must be complete as written. Types 0 and 1 are uicoin and uigem, the reverse of the
    // order here.
    static inline const std::string uigem = "P_zuanshi";
    static inline const std::string uicoin = "P_jinbi";
    static inline const std::string upskill = "p_tank_upgrade";
    static inline const std::string upskill_1 = "p_tank_upgrade_1";
    static inline const std::string shadow = "shadowImg";
    static inline const std::string lablebkYellow = "UI/level/金色";
    static inline const std::string lablebkGre = "UI/level/灰色";
    static inline const std::string purpleBk = "UI/level/purple";
    static inline const std::string blue = "UI/level/blue";
    static inline const std::string rewardPanelPre = "RewardPanel";
    // The number in the text does not follow the constant's name throughout: gemPath1 ends in 1,
    // gemPath_Midle in 2 and gemPath_high in 4, while the 3 belongs to plain gemPath. Pick a size
    // by constant, not by counting.
    static inline const std::string gemPath1 = "UI/shop/钻石1";
    static inline const std::string idleTDGemPath = "UI/shop/宝石";
    static inline const std::string coinPath1 = "UI/shop/金币1";
    static inline const std::string gemPath_Midle = "UI/shop/钻石2";
    static inline const std::string coinPath_Midle = "UI/shop/金币2";
    static inline const std::string gemPath_high = "UI/shop/钻石4";
    static inline const std::string coinPath_high = "UI/shop/金币4";
    static inline const std::string gemPath = "UI/shop/钻石3勾边";
    // Unlike gemPath, this name has no number, so it does not fit the series of the other coin
    // images.
    static inline const std::string coinPath = "UI/shop/金币奖励";
    // The ranks are written as Chinese numerals, so a rank number has to select a constant and
    // cannot be appended to a common stem.
    static inline const std::string firstRank = "UI/第一";
    static inline const std::string secondRank = "UI/第二";
    static inline const std::string thirdRank = "UI/第三";
    static inline const std::string comment;  ///< never set
    // The three card names without a number are strings, while their variants ending in 5 are
    // character pointers. Code that chooses between them needs a common type.
    static inline const std::string coinBufferImg = "UI/shop/coinCard";
    static inline const std::string expBufferImg = "UI/shop/expCard";
    static inline const std::string gemBufferImg = "UI/shop/gemCard";
    // Sound names are mixed too: this one, skinbutton and levelup include "Audio/", the other five
    // are bare.
    static inline const std::string ButtonClickbackAudio = "Audio/ButtonClickback";
    static inline const std::string eatexpAudio = "eatexp";
    static inline const std::string getgemsAudio = "getgems";
    static inline const std::string gethealthAudio = "gethealth";
    static inline const std::string skinbuttonAudio = "Audio/skinbutton";
    static inline const std::string levelupAudio = "Audio/levelup";
    static inline const std::string timmingAudio = "second";
    static inline const std::string goAudio = "go";

    // From here on the entries are compile-time pointers. Comparing two with == compares
    // addresses, not text, and joining them with + needs a std::string on one side.
    static constexpr const char* coinBuffer5Img = "UI/shop/coinCard5";
    static constexpr const char* expBuffer5Img = "UI/shop/expCard5";
    static constexpr const char* gemBuffer5Img = "UI/shop/gemCard5";
    static constexpr const char* giftImg = "gameover/gift";
    static constexpr const char* addMenueImg = "UI/add";
    static constexpr const char* subMenueImg = "UI/sub";
    static constexpr const char* oneCrown = "huangguan_jin";
    static constexpr const char* twoCrown = "huangguan_yin";
    static constexpr const char* threeCrown = "huangguan_tong";
    // This name and the next four have no folder, while the screens from mainMenuePanel to
    // noenoughPanel start with "UIPrefab/". Code that builds a path must know which form it holds.
    static constexpr const char* TankUpgradePagePrePath = "坦克升级系统";
    static constexpr const char* offlineRewardPrePath = "离线奖励界面";
    static constexpr const char* OfflineScenesPagePath = "挂机场景界面";
    static constexpr const char* taskTipPagePath = "taskTipPanel";
    static constexpr const char* FreeUpPanel = "FreeUpPanel";
    // OpenGame spells out this text and that of noadLoadPanel as literals, so renaming either
    // template means changing both files.
    static constexpr const char* mainMenuePanel = "UIPrefab/主界面";
    static constexpr const char* settingPanel = "UIPrefab/设置界面";
    static constexpr const char* languagePanel = "UIPrefab/多语言";
    static constexpr const char* loadingPanel = "UIPrefab/加载页面";
    static constexpr const char* commentPanel = "UIPrefab/好评引导";
    static constexpr const char* achievementPanel = "UIPrefab/成就与任务界面";
    static constexpr const char* skillUpgradePanel = "UIPrefab/技能升级界面";
    static constexpr const char* noadLoadPanel = "UIPrefab/无广告界面";
    static constexpr const char* playerInfoPanel = "UIPrefab/玩家信息";
    static constexpr const char* levelRewardPanel = "UIPrefab/等级奖励";
    static constexpr const char* signPanel = "UIPrefab/签到界面";
    static constexpr const char* noenoughPanel = "UIPrefab/钱不够弹窗";
    static constexpr const char* skillIconImg = "UI/skill";
    static constexpr const char* killTank = "UI/task/击杀坦克总数";
    // The xx here, and the x in later task names, is part of the stored name; nothing in this
    // class replaces it with a number.
    static constexpr const char* gameUPgrade = "UI/task/在游戏中升到xx级";
    static constexpr const char* killModle = "UI/task/使用不同的皮肤游戏";
    static constexpr const char* playTimes = "UI/task/游戏局数";
    static constexpr const char* upgradeTimes = "UI/task/升级xx次";
    static constexpr const char* attackTimes = "UI/task/一共发射炮弹";
    static constexpr const char* watchVedioTimes = "UI/task/看x次视频";
    static constexpr const char* demoPlayTimes = "UI/task/进行x次试玩";
    // Selected and unselected image of one toggle; the two button images below form a similar
    // pair. Change both halves together.
    static constexpr const char* choiceToggleImg = "UI/shopping/当前选项";
    static constexpr const char* unChoiceToggleImg = "UI/shopping/未选项";
    static constexpr const char* activeRewardBtImg = "UI/task/达成按钮";
    static constexpr const char* unActiveRewardBtImg = "UI/task/未达成按钮";
    // The three boxes differ by the final digit alone, unlike the rank images.
    static constexpr const char* box1 = "UI/top/宝箱1";
    static constexpr const char* box2 = "UI/top/宝箱2";
    static constexpr const char* box3 = "UI/top/宝箱3";
    static constexpr const char* expImg = "gameover/EXPImg";
};
