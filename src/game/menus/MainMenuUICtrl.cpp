// The main menu's mode buttons and the localised text lookup.
#include "game/menus/MainMenuUICtrl.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/SaveKeys.h"
#include "game/frame/AudioController.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/UITweenTool.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/save/Storage.h"
#include "platform/ui/Widgets.h"

using Mode = GlobalPersistanceData::GameMode;

// The seasonal third mode plays as free-for-all on its own scene.
const std::array<MainMenuUICtrl::ModeButton, 5> MainMenuUICtrl::kModeButtons{{
    {"Endless", Mode::Endless, 1, false},
    {"MidLevel", Mode::MidLevel, 2, false},
    {"HighLevel", Mode::HighLevel, 3, false},
    {"ThirdMode", Mode::Endless, 4, true},
    {"TD", Mode::TD, 6, false},
}};

void MainMenuUICtrl::OnCreate() {
    UITweenTool::Instance().isMain = true;
    isChristmasModle = false;
    // The tutorial match is pending until its end writes this key.
    GlobalPersistanceData::isGuidance = !save::Shared().Values().Exists(savekeys::kIsGuidance);
    core::Transform* modes = transform()->Find("modes");
    for (const ModeButton& mode : kModeButtons) {
        core::Transform* child = modes ? modes->Find(mode.child) : nullptr;
        ui::Button* button = child ? child->gameObject()->GetComponent<ui::Button>() : nullptr;
        if (!button) {
            core::ErrorChannel::Report(core::Str("main menu: no button \"modes/", mode.child, "\""));
            continue;
        }
        const ModeButton* which = &mode;
        button->onClick.AddListener([which] { StartMode(*which); });
    }
}

void MainMenuUICtrl::OnStart() {
    AudioController::Instance().BGMPlay(AudioName::mainmenu, 1.0f);
}

void MainMenuUICtrl::ShareThirdMode() {
    MyInfoData::SetThirdModeQuery([] { return isThirdModle; });
}

void MainMenuUICtrl::OnDestroy() {
    if (UITweenTool::Exists()) UITweenTool::Instance().isMain = false;
}

void MainMenuUICtrl::SetMode(const ModeButton& button) {
    GlobalPersistanceData::CurrentGameMode = button.mode;
    // Cleared by the other modes, or a later free-for-all match would still count
    // its tanks as the seasonal one.
    isThirdModle = button.thirdMode;
    if (button.thirdMode) isChristmasModle = true;
}

void MainMenuUICtrl::StartMode(const ModeButton& button) {
    SetMode(button);
    PanelMgr::Instance().OpenPanel<LoadingScenesCtrl>("UIPrefab/加载页面", {button.scene});
}

void MainMenuUICtrl::PrepareSceneFromCommandLine(int scene) {
    for (const ModeButton& button : kModeButtons) {
        if (button.scene != scene) continue;
        SetMode(button);
        LoadingScenesCtrl::PrepareMap(scene);
        return;
    }
}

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
