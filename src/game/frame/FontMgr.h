// The three fonts the font fitters hand out, set in the scene.
#pragma once

#include <string>

#include "game/frame/Singleton.h"

class FontMgr : public MonoSingleton<FontMgr> {
public:
    // Font names as text elements carry them; empty is the text element's default font.
    std::string cnTrade;  ///< traditional Chinese
    std::string en;       ///< every language but Thai and traditional Chinese
    std::string th;       ///< Thai
};
