// Gives every text element under its object the font of the player's language.
#pragma once

#include "game/frame/Language.h"
#include "platform/core/Behaviour.h"

class FontFiit : public core::Behaviour {
public:
    // Text elements on objects with this tag keep their own font.
    static constexpr const char* kKeepFontTag = "noChangeFont";

    void OnStart() override;
    void OnDestroy() override;

    // Thai texts take `FontMgr::th`, traditional Chinese `cnTrade`, all others `en`;
    // inactive objects included.
    void Font_fit(Language language);
};
