// The main menu panel (mode buttons, match start, profile strip, side buttons, gem
// videos, red dots, run hooks), and the localised text lookup nearly every screen calls.
#pragma once

#include <any>
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/Language.h"
#include "game/frame/PanelMgr.h"
#include "game/menus/CostType.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/rx/Disposable.h"
#include "platform/save/DateTime.h"
#include "platform/tween/Tween.h"

namespace core {
class GameObject;
}
namespace ui {
class Button;
class CanvasGroup;
class Image;
class InputField;
class Text;
}  // namespace ui
class GemPartical;

// What a tap on a mode button does.
enum class ButtonType { none = 0, free = 1, playGame = 2, Unlock = 3 };
// The mode button last tapped while it offered a trial.
enum class WhichButtonType { none = 0, limit = 1, mid = 2, hight = 3, Christmas = 4 };

class MainMenuUICtrl : public PanelBase {
public:
    // A mode button: the child of "modes" that starts it, the mode, the scene to load.
    struct ModeButton {
        const char* child;
        GlobalPersistanceData::GameMode mode;
        int scene;
        bool thirdMode;
    };
    // Free-for-all, wilderness, timed, third mode, tower defence, in that order.
    static const std::array<ModeButton, 5> kModeButtons;
    enum ModeIndex { kLimit = 0, kMid = 1, kHight = 2, kChristmas = 3, kTD = 4 };

    static constexpr int midCount = 100;          ///< kills that unlock the wilderness brawl
    static constexpr int kFreeGemCoolDown = 300;  ///< seconds between free-gem videos
    static constexpr int kMainGemCoolDown = 60;   ///< seconds between main gem videos
    static constexpr int rewardCount = 25;        ///< gems of one gem video before a card

    static inline core::Ref<MainMenuUICtrl> Instance;
    static inline bool isThirdModle = false;       ///< the seasonal third mode is being played
    static inline bool isChristmasModle = false;   ///< the seasonal button started this match
    static inline bool isShowLockAni = false;      ///< the end screen asks for the unlock animation
    static inline bool isHaveShowLockAni = false;  ///< saved under "isHaveShowLockAni"
    static inline bool isShowUpgradePage = false;  ///< the end screen asks for the upgrade page
    static inline int InitMainUICount = 0;         ///< menu openings this run; start-up zeroes it

    // Side screens that are built elsewhere register how they open, by template path;
    // a button whose screen is not registered writes an error line and does nothing.
    static inline std::map<std::string, std::function<void()>, std::less<>> sideScreens;
    static void RegisterSideScreens();  ///< fills `sideScreens` with the screens built so far
    // The tank upgrade page with a tank ID as its data (or none); unset while that page is not built.
    static inline std::function<void(std::optional<int>)> showTankUpgradePage;

    // ---- the look of the mode buttons, worked out without the panel
    struct ModeLook {
        bool interactable = false;
        bool usable = false;  ///< unlocked background and the `unLock` label colour
        bool trialBadge = false;
        bool lockOverlay = false;   ///< the wilderness kill-lock overlay
        bool padlockReady = false;  ///< the wilderness padlock shows "ready" and shakes
    };
    struct ButtonStates {
        ButtonType limitType = ButtonType::none;
        ButtonType midType = ButtonType::none;
        ButtonType hightType = ButtonType::none;
        std::array<ModeLook, 4> looks{};  ///< free-for-all, wilderness, timed, third mode
        bool lockIconShown = false;
        bool lockIconVideo = false;  ///< the badge shows the video symbol, else the padlock
        std::string midKillNum;      ///< "kills/100" while the wilderness is locked
    };
    // The four arena buttons for the shown tank; nothing for an unknown trial status
    // (the buttons stay as they are). `limitBefore` is kept when every button locks.
    [[nodiscard]] static std::optional<ButtonStates> ComputeButtonStates(bool isOwn, int freeStatus, bool midUnlocked,
                                                                         int kills, ButtonType limitBefore);

    // ---- gem videos, worked out without the panel
    // Seconds left of a cooldown of `length` started at `start`; a start in the future
    // (the clock went back) counts as over.
    [[nodiscard]] static int CoolDownLeft(double now, double start, int length);
    // "minutes:seconds" as plain numbers: 65 reads "1:5".
    [[nodiscard]] static std::string CoolDownText(int seconds);
    // The gem card a free-gem video uses: 5, else 2, else 1 (no card).
    [[nodiscard]] static int GemCardMultiplier(const std::map<int, int>& cards);
    // Experience bar fill; empty when the level needs nothing.
    [[nodiscard]] static float ExpFill(int exp, int need);

    // ---- panel
    void Init(std::vector<std::any> args) override;
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    // ---- mode buttons and match start
    void updateBtnState(bool isOwn, int freeStatus);
    void limitBtnListener();
    void midBtnListener();
    void hightBtnListener();
    void christmasModleBtnListener();  ///< the third mode's tap, level check first
    void idleTDBtnListener();
    void clickFreeListener();
    void FreeCallBack();
    // After a trial video (`free`) or a purchase: the shown tank becomes current; only a
    // trial then starts the mode that was tapped, a purchase only buys.
    core::Routine FreeCallBackRotine(bool free);
    void ShowlockTxt();
    void ShowlockTxt(Language lg);
    void ShowLockAni();

    // What a mode button does: the mode, the seasonal flags, the records, then the loading page.
    static void StartMode(const ModeButton& button);
    // The mode and seasonal flags of a button, without the page.
    static void SetMode(const ModeButton& button);
    // `--scene K`: what the button of scene K and the loading page set up before the scene
    // loads (the mode, the seasonal flags, the map layout and its request). Other scenes: nothing.
    static void PrepareSceneFromCommandLine(int scene);
    // Lets the configuration lookups see `isThirdModle` (its match uses other tank rows).
    static void ShareThirdMode();
    // "gt_start_play" for a mode, with the level and the mode's label.
    static void SendStartPlay(std::string_view ectypeType, std::string_view ectypeId = "0");

    // ---- side buttons, gem videos, red dots, run hooks
    void OpenSideScreen(std::string_view path);
    void GCBtnClick();
    void checkTime();
    core::Routine coolDownRotine();
    void resetTime();
    void WatchFreeGem();
    // The free-gem video paid off with card `times` (1: none): the reward pop-up, whose
    // continue grants the gems and then takes one use of the card.
    void FreeGemPaid(int times);
    static void PayFreeGem(int times);
    void CheckTimming();
    core::Routine Timming();
    void WatchMainGem();
    void OnWatchAdSuccess();
    void SetPointDic(int id, bool isPoint);
    void InitRedPoint();
    void ShowUpgradeRedPoint(int coin);
    void ShowSkillUpgradeRedPoint(int coin);
    void UpdateExpFill(int exp);
    void InitCheckIn();
    void OnOpenMainGame();
    // Lets the phone's splash screen go, once per process; nothing in the game calls it.
    static void HideSplash();
    // On a screen at least 1.9 times as wide as high the two button columns move inwards, once.
    void ShiftForWideScreen(float aspect);
    static constexpr float kWideScreen = 1.9f;
    // The free-gem button shows, the offer-wall button hides; `AdMgr::isShowTajoy` 1 swaps them.
    void ShowFreeGemOrOfferWall();

    // ---- state
    ButtonType limitType = ButtonType::none;
    ButtonType midType = ButtonType::none;
    ButtonType hightType = ButtonType::none;
    WhichButtonType whichBtnType = WhichButtonType::none;
    bool midShakeRotine = false;
    int coolDown = 0;
    bool canCoolDown = false;
    bool isTimming = false;
    double dis = 0;
    save::DateTime lastWatchTime = save::MakeDateTime(1, 1, 1);
    bool isGCEnable = true;
    std::map<int, bool> pointDic;
    int rankEvents = 0;                    ///< rank taps that counted (one per 10 s)
    std::vector<tween::Tween> tweenerLst;  ///< killed when the panel is disabled
    bool wideShifted = false;

    // ---- template objects
    // The template lists these in kModeButtons' order; missing entries stay empty.
    std::vector<core::Ref<ui::Button>> modeBtns;
    std::vector<core::Ref<ui::Text>> modeTexts;  ///< the labels of the four arena buttons
    std::vector<core::Ref<core::GameObject>> trialBadges;
    core::Ref<ui::Text> trialText;  ///< the free-for-all badge's text
    core::Ref<core::GameObject> midLockTrans;
    core::Ref<ui::Text> midKillNumText;
    core::Ref<ui::Image> midLockIconImg;
    core::Ref<core::GameObject> christmasModleTrans;
    core::Ref<ui::Text> lockTxt;
    core::Ref<ui::Image> lockIcon;
    core::Ref<core::GameObject> lockAnimation;
    core::Ref<ui::Text> idleTDLvTxt;
    core::Color unLock{1, 0.97f, 0.9f, 1};
    core::Color Lock{0.55f, 0.55f, 0.55f, 1};
    core::Color unLockBg{0.79f, 0.51f, 0.17f, 1};
    core::Color LockBg{0.33f, 0.33f, 0.33f, 1};
    std::string lockSprite = "UI/lock";
    std::string videoSprite = "UI/视频";
    std::string LockBackGroundImg = "UI/lock";
    std::string UnLockBackGroundImg = "UI/unlock";

    core::Ref<ui::CanvasGroup> canvasGroup;
    core::Ref<ui::Text> CoinCountText;
    core::Ref<ui::Text> GemCountText;
    core::Ref<ui::Text> levelTxt;
    core::Ref<ui::Text> nameTxt;
    core::Ref<ui::InputField> InputFieldUI;  ///< the editable player name
    core::Ref<ui::Image> expFillImg;
    core::Ref<ui::Image> mainHeadImg;
    core::Ref<ui::Button> setttingBt, playerInfoOpenBt, rankBt, taskOpenBt, skillUpgradeOpenBt, upgradeOpenBt, menueBt,
        watchAdBt, offerWallBt;
    core::Ref<GemPartical> gemAni;  ///< the burst after the free-gem reward
    core::Ref<ui::Text> watchAdTxt;
    core::Ref<core::GameObject> watchAdTxtBg;
    core::Ref<core::GameObject> watchWarning;
    core::Ref<ui::Button> UnlockWatchAdBTN;
    core::Ref<ui::Text> timmingTxt;
    core::Ref<core::GameObject> achievePointTf, tankUpPointTf, skillUpPointTf, upgradePoint, idleTDPoint, menuPoint;
    core::Ref<core::GameObject> list1, list3;

    // The text of `contentID` (exact match, first row) in the player's language; the
    // empty text, with an error line, when no row has it; empty for no language.
    [[nodiscard]] static std::string getContentTxt(std::string_view contentID);
    // The same text without a copy; it lives as long as the loaded text table.
    [[nodiscard]] static const std::string& ContentText(std::string_view contentID);
    // The cell `language` selects in a text row; empty outside CNSimple..Turkish.
    [[nodiscard]] static const std::string& TextFor(const TextConfig& row, Language language);

    // the tank carousel
    std::vector<core::Ref<ui::CanvasGroup>> TankCanvases;  ///< one page per tank type, in page order
    int CurrentShowTankCanvasIndex = 0;
    core::Ref<ui::Button> LeftTankBTN;
    core::Ref<ui::Button> RightTankBTN;
    core::Ref<core::GameObject> turnTankImg;  ///< takes the swipes
    core::Vector2 clickPos;
    core::Vector2 upPos;
    core::Ref<ui::Image> TankImage;
    core::Ref<ui::Text> TankID;
    core::Ref<ui::Text> tankLevelTxt;
    int SelectedTankIDView = GlobalPersistanceData::kStartTankId;
    CostType costType = CostType::none;
    int costValue = 0;
    core::Ref<ui::Button> UnlockThisTankBTN;
    core::Ref<ui::Image> UnlockThisTankCostTypeImage;
    core::Ref<ui::Text> UnlockThisTankeCostValueText;
    static constexpr float kSwipeMin = 40;  ///< screen pixels
    // Opens the not-enough prompt with the short currency. Empty: the prompt's screen is
    // not built, so the shortfall is reported on the error channel.
    static inline std::function<void(CostType)> notEnoughPrompt;

    // Finds the carousel's parts under `root` (the "UIPrefab/坦克轮播" tree), wires its
    // buttons and becomes `Instance`. Call once, in the menu's creation.
    void BindCarousel(core::Transform* root);
    // The menu's first frame: the page of the current tank's type.
    void ShowFirstTankPage();
    // The panel initialisation's part: the template's tank becomes current and is shown.
    void InitCarousel();
    static void SelectTankIDView(int id, bool unlocked, CostType _costType, int _costValue);
    static void UnlockTankIDView(int id);
    void BuyThisTank();
    void buyCallBack();
    void ShowLeftTank();
    void ShowRightTank();
    void OnPointerDown(core::Vector2 position);
    void OnPointerUp(core::Vector2 position);
    void UpdateCarousel();  ///< per frame: the unlock button waits for a loaded video
    // The page index `index` wraps to (a negative one from the end).
    [[nodiscard]] static int WrapPage(int index, int pageCount);
    // -1 turns left, 1 turns right, 0 is no swipe.
    [[nodiscard]] static int SwipeTurn(float pressX, float releaseX);
    // The side of the square the tank picture is fitted into.
    [[nodiscard]] static float TankPictureSide(int id);
    // The unlock button's price label.
    [[nodiscard]] static std::string PriceText(CostType type, int value);
    void ShowTankLevel(int id);

    void TurnTo(int index);
    void ShowPage(int index, bool on, bool fade);
    // end of the tank carousel

    // The type and the template fields.
    static void RegisterType();

private:
    void KeepTween(tween::Tween t);  ///< into `tweenerLst`, dropping finished ones
    void ApplyStates(const ButtonStates& states);
    void WriteTrialBadges(const std::string& text);
    void ArenaTap(int index, ButtonType state);
    void UnlockMid();
    core::Routine ShakeLoop();
    core::Routine Pulse();
    core::Routine GemBurst();
    core::Routine Refresh();
    core::Routine LockAniRoutine();
    void FollowStrip();
    rx::CompositeDisposable subs_;
    float nextFreeGemStep_ = 0;
    bool coolDownRunning_ = false;
};
