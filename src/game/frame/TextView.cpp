// Localised labels by text id.
#include "game/frame/TextView.h"

#include <string_view>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Log.h"
#include "platform/ui/Text.h"

void TextView::OnCreate() {
    GlobalPersistanceData::CurrentLanguageChangeEvent.AddListener(this, &TextView::LanguageChange);
    Init();
}

void TextView::OnDestroy() {
    GlobalPersistanceData::CurrentLanguageChangeEvent.RemoveListener(this, &TextView::LanguageChange);
}

void TextView::Init() {
    // Init is public, so it may run before OnCreate does; the flag keeps a second call from
    // fetching rows again and resetting the label to the first id.
    if (isInit) return;
    WriteString2Ids();
    text = GetComponent<ui::Text>();
    for (std::int32_t id : Ids) {
        if (TextConfigDict.contains(id)) continue;  // a repeated id: its row is already here
        const TextConfig* row = MyInfoData::getTextConfigure(id);
        // The id stays in Ids even without a row, so the positions SetCurrentID takes do not
        // shift; showing such an id logs another error and leaves the label alone.
        if (!row) {
            core::Logger::Error(core::Str(id, gameObject()->name()));
            continue;
        }
        TextConfigDict.emplace(id, *row);
    }
    if (!Ids.empty()) SetCurrentID(0);
    isInit = true;
}

void TextView::WriteString2Ids() {
    Ids.clear();
    std::string_view rest = String2Ids;
    while (true) {
        // The last piece has no space after it: find gives npos, substr then takes the whole rest,
        // and the loop ends only after parsing it. "5 x 8" yields 5 and 8.
        const std::size_t space = rest.find(' ');
        if (auto id = configparse::ParseInt(rest.substr(0, space))) Ids.push_back(*id);
        if (space == std::string_view::npos) break;
        rest.remove_prefix(space + 1);
    }
}

void TextView::SetCurrentID(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= Ids.size()) {
        core::Logger::Info(core::Str("SetCurrentID out of range:", index));
        return;
    }
    ID = Ids[static_cast<std::size_t>(index)];
    Show(ID, GlobalPersistanceData::GetCurrentLanguage());
}

void TextView::Show(std::int32_t id, Language lang) {
    auto row = TextConfigDict.find(id);
    if (row == TextConfigDict.end()) {
        core::Logger::Error(core::Str("我没有这个Id对应的文字", id));
        return;
    }
    if (!text) text = GetComponent<ui::Text>();
    // A box sized for one language must hold the longer ones too.
    if (text) text->bestFit = true;
    // Unlike the lookup, no language keeps what the label shows rather than blanking it.
    const int value = static_cast<int>(lang);
    if (!text || value < static_cast<int>(Language::CNSimple) || value > static_cast<int>(Language::Turkish)) return;
    text->SetText(MainMenuUICtrl::TextFor(row->second, lang));
}

// Uses the language the event carries and the id kept by the last SetCurrentID; the row is already
// in TextConfigDict, so a switch of language fetches nothing.
void TextView::LanguageChange(Language lang) {
    Show(ID, lang);
}
