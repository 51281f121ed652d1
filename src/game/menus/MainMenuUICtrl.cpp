// The localised text lookup.
#include "game/menus/MainMenuUICtrl.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "platform/core/Log.h"

const std::string& MainMenuUICtrl::TextFor(const TextConfig& row, Language language) {
    static const std::string none;
    switch (language) {
        case Language::CNSimple: return row.CNSimple;
        case Language::CNTrad: return row.CNTrad;
        case Language::English: return row.English;
        case Language::Japanese: return row.Japanese;
        case Language::German: return row.German;
        case Language::Swedish: return row.Swedish;
        case Language::Korean: return row.Korean;
        case Language::Danish: return row.Danish;
        case Language::Thai: return row.Thai;
        case Language::Arabic: return row.Arabic;
        case Language::Portuguese: return row.Portuguese;
        case Language::French: return row.French;
        case Language::Russian: return row.Russian;
        case Language::Vietnames: return row.Vietnamese;
        case Language::Turkish: return row.Turkish;
        default: return none;
    }
}

std::string MainMenuUICtrl::getContentTxt(std::string_view contentID) {
    Language language = GlobalPersistanceData::GetCurrentLanguage();
    const TextConfig* row = MyInfoData::getTextConfigure(contentID);
    if (!row) {
        core::Logger::Error(core::Str("contentID:", contentID, "  no text row has this id"));
        return {};
    }
    return TextFor(*row, language);
}
