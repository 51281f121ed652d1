// The main menu panel, and the localised text lookup nearly every screen calls.
// Its screen (mode buttons, sign-in check, red dots) is built with the menus;
// until then the panel only carries its template.
#pragma once

#include <string>
#include <string_view>

#include "game/data/ConfigRecords.h"
#include "game/frame/Language.h"
#include "game/frame/PanelMgr.h"

class MainMenuUICtrl : public PanelBase {
public:
    void Init(std::vector<std::any> args) override { PanelBase::Init(std::move(args)); }

    // The text of `contentID` (exact match, first row) in the player's language; the
    // empty text, with an error line, when no row has it; empty for no language.
    [[nodiscard]] static std::string getContentTxt(std::string_view contentID);
    // The cell `language` selects in a text row; empty outside CNSimple..Turkish.
    [[nodiscard]] static const std::string& TextFor(const TextConfig& row, Language language);
};
