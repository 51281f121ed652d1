// GameOverUIController: the end-of-match screen of an arena match (template "GameOverUI").
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/data/RewardInfo.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace core {
class GameObject;
}
namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

// One screen per battle scene, opened by the game-over system and the wilderness panel. From
// the entry it runs: [victory overlay] -> revive offer or headline tip -> place -> chest ->
// results (pays the match once) -> replay, home or upgrade. A watched revive video closes it
// and re-arms the entry for the next death.
class GameOverUIController : public core::Behaviour {
public:
    static constexpr const char* kResource = "GameOverUI";
    static constexpr const char* kTimeOverResource = "timeOver";

    // The screen of the loaded battle scene; empty before the first result and after the scene.
    static inline core::Ref<GameOverUIController> instance;
    static inline int killCount = 0;        ///< kills of the match just ended
    static inline int reviveTimes = 0;      ///< revives used in this match
    static inline std::string hurtMenName;  ///< the killer's name (the wilderness panel writes it too)
    static inline bool isFirstGameOver = true;

    // The scene's screen, made hidden and inert when it has none yet; null, with an error line,
    // when the template is missing. The arena set-up calls it while the match loads, so a death
    // builds nothing.
    static GameOverUIController* Build();
    // The entry: makes the screen when the scene has none, stores the figures and, once per
    // match, vibrates and starts the flow.
    static void ShowGameOverUI(int _killCount, int level, int task, int goldCount, const std::string& killByWho,
                               int rank);
    // Closes the screen for a replay or a revive and re-arms the entry; nothing when not shown.
    static void HideGameOverUI();

    void show();                            ///< seen, interactable, catching touches
    void hide();                            ///< the offer hidden; the screen inert and letting touches through
    void gameOverShow(bool isCloseRevive);  ///< a failed revive video: on to the chest
    void gameOverHide();                    ///< the results panel away
    void setMessage(int kills, int level, int task, int goldCount, const std::string& killByWho, int rank);
    void initUI(int kills, int level, int task);  ///< the mode dispatch
    void setNameText();

    // ---- revive offer ----
    // Whether a death in the current mode is offered a revive (the third mode's own rule included).
    [[nodiscard]] static bool OffersRevive(int kills, int level, int task);
    void reviveShow();
    void reviveHide();
    void ShowGiveUpBt();
    void HeartAnimPlay(bool isPlay);
    void OnContinueShow();
    void OnReviveClick(ui::Button* pressed);

    // ---- chest ----
    void ShowBox(int boxId);
    void SoundBoxMusic();
    void OnBoxAdFinihSuccess(int coinCount, int gemCount, int expCount);
    void OnBoxAdFinihFailed();
    void CloseBox();

    // ---- results ----
    void _gameOverShow(int kills, int level, int task);
    int UpdateExp(int skillCount, int rank);
    int SetReward();
    void GameOverShowAni(int index);
    void SetRewardShow();
    void UpdateIsShowUpgrade(int level);
    void ShowUpgrade();
    void NoAdTip();
    void OnGetRewardSuccess();
    void ShowNativeAd();
    void doubleText();
    void ShowTip();

    // ---- buttons ----
    void RePlayGame();  ///< the offer of a free power-up first, by chance; then the replay
    void OnBackToMainUi();
    void OnUpgrade();
    void OnShare();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // ---- set in the template ----
    core::Ref<ui::CanvasGroup> canvasGroup;          ///< the whole screen
    core::Ref<ui::CanvasGroup> reviveCanvasGroup;    ///< the revive offer
    core::Ref<ui::CanvasGroup> deadShowCanvaGroup;   ///< the offer's "dead" banner
    core::Ref<ui::CanvasGroup> gameOverCanvasGroup;  ///< the results panel
    core::Ref<core::GameObject> top;                 ///< the chest
    core::Ref<ui::Text> thirdTipText;                ///< the headline tip before the place
    core::Ref<core::GameObject> gameoverRankAni, reviveRankAni, rankGo;
    core::Ref<core::GameObject> guangPtclObj, box_startPartical;
    core::Ref<ui::Text> titleText;  ///< the results' headline ("Mid/gameover")
    core::Ref<ui::Text> killCountText, rankText, killTip, tiptxt, expTxt, goldCountText;
    core::Ref<ui::Text> expNameTxt, rankNameText, killNameText, goldNameCountText, replayNameText;
    core::Ref<ui::Text> reviveNameText, reviveTxt, rewardsNameText, rewardsCountText;
    core::Ref<ui::Image> rankImg, coinImg;
    std::string gemsp = "UI/gem", coinsp = "UI/coin";
    core::Ref<ui::Text> coinTexView;          ///< "coins" or "gems" under the reward figure
    std::vector<std::string> coinTexViewIds;  ///< its two text ids: gems, coins
    core::Ref<ui::Button> replayBtn, backtoMainUIBtn, upgradeBtn, shareBtn, reviveBtn, doubleBtn;
    core::Ref<ui::Text> CoinCountText, GemCountText;
    core::Ref<core::GameObject> gameOverTip;  ///< the tip card
    // revive offer
    core::Ref<core::GameObject> bigRevive;
    core::Ref<ui::Image> Heart;
    core::Ref<ui::Button> reviveUIBtnCircle, reviveUIBtn, contineBtn;
    core::Ref<ui::Text> reviveKillText, reviveTip;
    // chest
    core::Ref<ui::Text> boxTitleTxt, boxTipTxt;
    core::Ref<ui::Image> topRewardImg;
    core::Ref<ui::Button> getRewardBt, continueBt;
    core::Ref<core::GameObject> goodBar, boxMainPart, boxOtherPart;
    // trial offer
    core::Ref<ui::CanvasGroup> rewardAdGroup, nativeadGroup, noadTipCanvasGroup;
    core::Ref<ui::Button> rewardBt, rewardNativeBt;
    core::Ref<ui::Image> rewardImg;
    core::Ref<ui::Text> rewardTxt, rewardBtTxt;
    core::Ref<core::GameObject> hasRewardObj;
    // level-up panel
    core::Ref<core::GameObject> upgradeObj;
    core::Ref<ui::Text> lastLevelTxt, nowLevelTxt, firstTxt, secondTxt;
    // Fixed labels of the layout and the text ids they show, in pairs.
    std::vector<core::Ref<ui::Text>> labelTexts;
    std::vector<std::string> labelIds;

    // ---- state ----
    bool inGameOver = false;  ///< from the entry until HideGameOverUI; the joystick ignores moves meanwhile
    bool istrue = false;      ///< the once-per-match guard
    int goldCount = 0, level = 0, task = 0;
    std::string killByWho;
    int _killCount = 0, _rank = 0, _goldCount = 0;
    bool isShowRankAnied = false;
    bool isShowBoxAd = false;
    int reGameCount = 1;  ///< 1 when made, one more per replay
    float startTime = 0;  ///< real seconds since start at the first entry (at the making before it)
    // level-up
    bool isShowUpgrade = false;
    bool isGetUpgradeReward = false;
    int upgradeLevel = 0;
    int gemCount = 0, coinCount = 0;
    int fromLevel = 0;  ///< the level before the rise shown on the panel
    std::vector<RewardInfo> levelUpItems;
    std::vector<int> levelUpItemLevels;
    std::string demoPlayPath;
    int boxId = 0;  ///< the chest of this entry, 0 before it shows

    // The badge of a place: gold for 1, silver for 2, bronze for every other (0 included).
    [[nodiscard]] static const std::string& RankSprite(int rank);
    // The kill tip's text: text 61 with the killer's name in red; empty for a won match or one the
    // clock ended.
    [[nodiscard]] static std::string KillTip(const std::string& killByWho, int rank);

    // Steps the flow has gone through in this entry, for tests and the autoplay driver.
    enum class Step { Hidden, Overlay, Revive, Tip, Rank, Chest, Results };
    [[nodiscard]] Step step() const { return step_; }

private:
    core::Routine waitinitUI(float time);
    core::Routine showBox(bool isCloseRevived);
    core::Routine OnDeadHide();
    core::Routine Upgrade();
    core::Routine PlayMusic();
    core::Routine ShowTip2();
    core::Routine NoAdTipFade();
    void SetGameoverRankAni();
    void SetReviveRankAni();
    void FillRank(core::GameObject* display);
    void ChestRequest();
    void TrialRequest();
    void StartTrial(int id);
    void Replay();
    void SetBoxLook(int box);
    void ShowLevelUpItems(std::size_t from);

    Step step_ = Step::Hidden;
    bool resultsDone_ = false;    ///< the results step of this entry has run
    bool replayPending_ = false;  ///< a replay (or its offer) is under way
    bool entered_ = false;        ///< the entry has run once in this scene
    int chestCoins_ = 0, chestGems_ = 0, chestExp_ = 0;
    std::vector<std::pair<ui::Button*, std::uint64_t>> listeners_;
    core::RoutineHandle flow_{};
};

void RegisterGameOverUIControllerType();
