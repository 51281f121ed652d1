// Font switching by language.
#include "game/frame/FontFiit.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/FontMgr.h"
#include "platform/ui/Text.h"

// Fits once for the current language, then again at each change. Texts added under the object
// later keep their own font until the next change.
void FontFiit::OnStart() {
    Font_fit(GlobalPersistanceData::GetCurrentLanguage());
    GlobalPersistanceData::CurrentLanguageChangeEvent.AddListener(this, &FontFiit::Font_fit);
}

void FontFiit::OnDestroy() {
    // The event is static and outlives this object, so the listener has to be removed before the
    // object goes.
    GlobalPersistanceData::CurrentLanguageChangeEvent.RemoveListener(this, &FontFiit::Font_fit);
}

void FontFiit::Font_fit(Language language) {
    const FontMgr& fonts = FontMgr::Instance();
    const std::string& font = language == Language::Thai     ? fonts.th
                              : language == Language::CNTrad ? fonts.cnTrade
                                                             : fonts.en;
    for (ui::Text* text : gameObject()->GetComponentsInChildren<ui::Text>(true)) {
        // The tag is read from the text's own object, so tagging a parent does not protect its
        // children.
        if (text->gameObject()->CompareTag(kKeepFontTag)) continue;
        text->font = font;
    }
}
