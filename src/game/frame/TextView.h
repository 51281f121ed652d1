// A label shown by text id in the player's language, shown again when the language changes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/frame/Language.h"
#include "platform/core/Behaviour.h"

namespace ui {
class Text;
}

class TextView : public core::Behaviour {
public:
    void OnCreate() override;
    void OnDestroy() override;

    // Parses the ids, fetches their rows and shows the first; once only.
    void Init();
    // `Ids` from `String2Ids`: every piece between single spaces that reads as a
    // 32-bit integer, in order; the rest (empty pieces included) is skipped.
    void WriteString2Ids();
    // Shows `Ids[index]` in the current language and keeps it as `ID`.
    void SetCurrentID(int index);
    // Shows the row of `id` in `lang`; `none` leaves the label as it is.
    void Show(std::int32_t id, Language lang);
    void LanguageChange(Language lang);

    bool isInit = false;
    std::string String2Ids;         ///< set in the scene
    std::vector<std::int32_t> Ids;  ///< every parsed id, repeats kept, so indices match the scene's list
    std::int32_t ID = 0;            ///< on display; 0 before the first SetCurrentID
    core::Ref<ui::Text> text;       ///< the label's own text element
    std::map<std::int32_t, TextConfig> TextConfigDict;  ///< rows of `Ids`, fetched once; a repeated id once
};
