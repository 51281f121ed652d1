// How the main menu's side buttons reach the screens that live in their own files.
#include "game/frame/PanelMgr.h"
#include "game/menus/AchievementCtrl.h"
#include "game/menus/HeadCtrl.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/SettingsCtrl.h"
#include "game/menus/SignAwardCtrl.h"
#include "game/menus/SkillUpgradeUICtrl.h"
#include "game/menus/TankUpgradePage.h"
#include "game/menus/TokenNotEnoghUICtrl.h"

// One line per screen, keyed by the template path its button opens. try_emplace keeps an
// opener a test has put in place.
void MainMenuUICtrl::RegisterSideScreens() {
    sideScreens.try_emplace(SettingsCtrl::kResource,
                            [] { PanelMgr::Instance().OpenPanel<SettingsCtrl>(SettingsCtrl::kResource); });
    sideScreens.try_emplace(SignAwardCtrl::kResource,
                            [] { PanelMgr::Instance().OpenPanel<SignAwardCtrl>(SignAwardCtrl::kResource); });
    sideScreens.try_emplace(HeadCtrl::kResource, [] { PanelMgr::Instance().OpenPanel<HeadCtrl>(HeadCtrl::kResource); });
    sideScreens.try_emplace(SkillUpgradeUICtrl::kResource,
                            [] { PanelMgr::Instance().OpenPanel<SkillUpgradeUICtrl>(SkillUpgradeUICtrl::kResource); });
    sideScreens.try_emplace(AchievementCtrl::kResource,
                            [] { PanelMgr::Instance().OpenPanel<AchievementCtrl>(AchievementCtrl::kResource); });
    if (!showTankUpgradePage)
        showTankUpgradePage = [](std::optional<int> tankId) {
            if (tankId)
                TTUIPage::ShowPage<TankUpgradePage>(*tankId);
            else
                TTUIPage::ShowPage<TankUpgradePage>();
        };
    if (!notEnoughPrompt)
        notEnoughPrompt = [](CostType shortOf) {
            PanelMgr::Instance().OpenPanel<TokenNotEnoghUICtrl>(TokenNotEnoghUICtrl::kResource, {shortOf});
        };
}
