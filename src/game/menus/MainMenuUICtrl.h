// The main menu panel, and the localised text lookup nearly every screen calls.
// For now the screen offers the five match modes as plain buttons; the rest of
// it (tanks, sign-in check, red dots) is built with the menus.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "game/data/ConfigRecords.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/Language.h"
#include "game/frame/PanelMgr.h"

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
};
