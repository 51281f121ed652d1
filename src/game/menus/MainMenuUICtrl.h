// The main menu panel. Its screen (mode buttons, sign-in check, red dots) is
// built with the menus; until then the panel only carries its template.
#pragma once

#include "game/frame/PanelMgr.h"

class MainMenuUICtrl : public PanelBase {
public:
    void Init(std::vector<std::any> args) override { PanelBase::Init(std::move(args)); }
};
