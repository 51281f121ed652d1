// The main menu panel, and the localised text lookup nearly every screen calls.
// For now the screen offers the five match modes as plain buttons; the rest of
// it (tanks, sign-in check, red dots) is built with the menus.
#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>

#include "game/data/ConfigRecords.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/Language.h"
#include "game/frame/PanelMgr.h"
#include "game/menus/CostType.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

class MainMenuUICtrl : public PanelBase {
public:
    // A mode button: the child of "modes" that starts it, the mode, the scene to load.
    struct ModeButton {
        const char* child;
        GlobalPersistanceData::GameMode mode;
        int scene;
        bool thirdMode;
    };
    static const std::array<ModeButton, 5> kModeButtons;

    static inline bool isThirdModle = false;      ///< the seasonal third mode is being played
    static inline bool isChristmasModle = false;  ///< the seasonal button started this match
    static inline int InitMainUICount = 0;        ///< menu openings this run; start-up zeroes it

    void Init(std::vector<std::any> args) override { PanelBase::Init(std::move(args)); }
    void OnCreate() override;
    void OnStart() override;  ///< the menu's music
    void OnDestroy() override;

    // What a mode button does: the mode, the seasonal flags, then the loading page.
    static void StartMode(const ModeButton& button);
    // The mode and seasonal flags of a button, without the page.
    static void SetMode(const ModeButton& button);
    // `--scene K`: what the button of scene K and the loading page set up before the scene
    // loads (the mode, the seasonal flags, the map layout and its request). Other scenes: nothing.
    static void PrepareSceneFromCommandLine(int scene);
    // Lets the configuration lookups see `isThirdModle` (its match uses other tank rows).
    static void ShareThirdMode();

    // The text of `contentID` (exact match, first row) in the player's language; the
    // empty text, with an error line, when no row has it; empty for no language.
    [[nodiscard]] static std::string getContentTxt(std::string_view contentID);
    // The cell `language` selects in a text row; empty outside CNSimple..Turkish.
    [[nodiscard]] static const std::string& TextFor(const TextConfig& row, Language language);

    // the tank carousel
    static inline core::Ref<MainMenuUICtrl> Instance;      ///< the open menu, set when its carousel is bound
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
    core::Ref<core::GameObject> UnlockWatchAdBTN;  ///< the gem-video button; shown next to a tank not owned
    static constexpr float kSwipeMin = 40;         ///< screen pixels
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
};
