/*
 * Ties the classes of the game's frame, menus and services to the text names by which data can
 * refer to them. Each class is entered under a string, and chained Field and Method calls tie
 * further strings to its members; a few menu classes do this in registration functions of their
 * own, called from here. The compiler checks the member pointers but not the strings, so a changed
 * string still builds while data that uses the old one no longer matches.
 */
#include "game/frame/GameFrameTypes.h"

#include "game/frame/FPSCtrl.h"
#include "game/frame/FitSCreen.h"
#include "game/frame/Init.h"
#include "game/frame/OpenGame.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/SceneCtrl.h"
#include "game/frame/TTUIPage.h"
#include "game/frame/TextView.h"
#include "game/frame/UIBase.h"
#include "game/menus/AchievementCtrl.h"
#include "game/menus/BuyTankPanel.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/SelectLanguage.h"
#include "game/menus/SelectLanguageItemCtrl.h"
#include "game/menus/SettingsCtrl.h"
#include "game/menus/SignInTypes.h"
#include "game/menus/SkillUpgradeUICtrl.h"
#include "game/menus/TokenNotEnoghUICtrl.h"
#include "game/services/AndroidPlatformWrapper.h"
#include "game/services/NetWork.h"
#include "game/services/NoFill.h"
#include "platform/core/Animator.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

// Has to run before anything looks up a class or member by one of these names. The first call does
// all the work and later calls return at the flag, so more than one start-up path may call it.
void RegisterGameFrameTypes() {
    static bool done = false;
    if (done) return;
    // Set before the registrations, not after them, so a call made from inside one of the
    // functions below returns at once instead of starting over. It also means that if a
    // registration throws, a later call does not resume the rest.
    done = true;
    core::RegisterType<FPSCtrl>("FPSCtrl");
    core::RegisterType<SceneCtrl>("SceneCtrl").Field("deviceID", &SceneCtrl::deviceID);
    core::RegisterType<FitSCreen>("FitSCreen");
    // Init::OnCreate schedules PauseOtherMusic through Invoke with this same text, so the string
    // here and the one there have to change together.
    core::RegisterType<Init>("Init").Method("PauseOtherMusic", &Init::PauseOtherMusic).Method("Load", &Init::Load);
    // The text name and the C++ name differ here: data that says "Close" reaches CloseInvoked.
    // PanelBase is entered ahead of the registrations below that pass it as their second template
    // argument, and its layer entry is written only here.
    core::RegisterType<PanelBase>("PanelBase")
        .Field("layer", &PanelBase::layer)
        .Method("Close", &PanelBase::CloseInvoked);
    core::RegisterType<PanelMgr>("PanelMgr");
    core::RegisterType<OpenGame>("OpenGame");
    // This call and the two after it hand over to code that registers its own classes. They sit
    // behind the same flag, so through this function they run once too.
    MainMenuUICtrl::RegisterType();
    RegisterSignInTypes();
    AchievementCtrl::RegisterTypes();
    // The second template argument names PanelBase as the base, which is why layer and Close are
    // not repeated in this list. Spellings such as VFXhight and ResdataBTN are lookup keys:
    // correcting one here without the data that uses it breaks the match.
    core::RegisterType<SettingsCtrl, PanelBase>("SettingsCtrl")
        .Field("SFXSlider", &SettingsCtrl::SFXSlider)
        .Field("VFXSlider", &SettingsCtrl::VFXSlider)
        .Field("shadowSlider", &SettingsCtrl::shadowSlider)
        .Field("VFXImage", &SettingsCtrl::VFXImage)
        .Field("VFXlow", &SettingsCtrl::VFXlow)
        .Field("VFXmid", &SettingsCtrl::VFXmid)
        .Field("VFXhight", &SettingsCtrl::VFXhight)
        .Field("shadowImage", &SettingsCtrl::shadowImage)
        .Field("shadowlow", &SettingsCtrl::shadowlow)
        .Field("shadowhight", &SettingsCtrl::shadowhight)
        .Field("LeftHandedToggle", &SettingsCtrl::LeftHandedToggle)
        .Field("leftHandedCG", &SettingsCtrl::leftHandedCG)
        .Field("UnleftHandedCG", &SettingsCtrl::UnleftHandedCG)
        .Field("openSelectLanguage", &SettingsCtrl::openSelectLanguage)
        .Field("CloseBTN", &SettingsCtrl::CloseBTN)
        .Field("GDPRBtn", &SettingsCtrl::GDPRBtn)
        .Field("SaveBTN", &SettingsCtrl::SaveBTN)
        .Field("ResdataBTN", &SettingsCtrl::ResdataBTN)
        .Field("canvasGroup", &SettingsCtrl::canvasGroup);
    // The first sixteen entries form a grid: JiaSu, HuDun, ChongFeng and XvLi each have a BTN, a
    // GRP, a Describe and a LevelText. Another skill of this kind therefore needs four more
    // entries, one in each block. The entries from UpGradeBTN on exist once for the whole panel.
    core::RegisterType<SkillUpgradeUICtrl, PanelBase>("SkillUpgradeUICtrl")
        .Field("JiaSuBTN", &SkillUpgradeUICtrl::JiaSuBTN)
        .Field("HuDunBTN", &SkillUpgradeUICtrl::HuDunBTN)
        .Field("ChongFengBTN", &SkillUpgradeUICtrl::ChongFengBTN)
        .Field("XvLiBTN", &SkillUpgradeUICtrl::XvLiBTN)
        .Field("JiaSuGRP", &SkillUpgradeUICtrl::JiaSuGRP)
        .Field("HuDunGRP", &SkillUpgradeUICtrl::HuDunGRP)
        .Field("ChongFengGRP", &SkillUpgradeUICtrl::ChongFengGRP)
        .Field("XvLiGRP", &SkillUpgradeUICtrl::XvLiGRP)
        .Field("JiaSuDescribe", &SkillUpgradeUICtrl::JiaSuDescribe)
        .Field("HuDunDescribe", &SkillUpgradeUICtrl::HuDunDescribe)
        .Field("ChongFengDescribe", &SkillUpgradeUICtrl::ChongFengDescribe)
        .Field("XvLiDescribe", &SkillUpgradeUICtrl::XvLiDescribe)
        .Field("JiaSuLevelText", &SkillUpgradeUICtrl::JiaSuLevelText)
        .Field("HuDunLevelText", &SkillUpgradeUICtrl::HuDunLevelText)
        .Field("ChongFengLevelText", &SkillUpgradeUICtrl::ChongFengLevelText)
        .Field("XvLiLevelText", &SkillUpgradeUICtrl::XvLiLevelText)
        .Field("UpGradeBTN", &SkillUpgradeUICtrl::UpGradeBTN)
        .Field("LevelUpText", &SkillUpgradeUICtrl::LevelUpText)
        .Field("LevelUpCostText", &SkillUpgradeUICtrl::LevelUpCostText)
        .Field("LevelUpCostIcon", &SkillUpgradeUICtrl::LevelUpCostIcon)
        .Field("lvUpMaskImg", &SkillUpgradeUICtrl::lvUpMaskImg)
        .Field("upgradeBtnAnim", &SkillUpgradeUICtrl::upgradeBtnAnim)
        .Field("UpImage", &SkillUpgradeUICtrl::UpImage)
        .Field("coinImg", &SkillUpgradeUICtrl::coinImg)
        .Field("CurrentTankImage", &SkillUpgradeUICtrl::CurrentTankImage)
        .Field("CloseSkillUpgradeUIBTN", &SkillUpgradeUICtrl::CloseSkillUpgradeUIBTN)
        .Field("videoBtn", &SkillUpgradeUICtrl::videoBtn)
        .Field("adTimingTxt", &SkillUpgradeUICtrl::adTimingTxt)
        .Field("adRewardCoinCount", &SkillUpgradeUICtrl::adRewardCoinCount)
        .Field("canvasGroup", &SkillUpgradeUICtrl::canvasGroup);
    // Entered by name alone: unlike the panels around it, it passes no base and lists no members.
    core::RegisterType<BuyTankPanel>("BuyTankPanel");
    core::RegisterType<SelectLanguage, PanelBase>("SelectLanguage")
        .Field("closeBtn", &SelectLanguage::closeBtn)
        .Field("canvasGroup", &SelectLanguage::canvasGroup);
    core::RegisterType<SelectLanguageItemCtrl>("SelectLanguageItemCtrl")
        .Field("toggle", &SelectLanguageItemCtrl::toggle)
        .Field("language", &SelectLanguageItemCtrl::language);
    // The key here is CanvasGrp, while the other panels in this function use canvasGroup, so an
    // entry copied from one of them would not fit. The spellings TokenNotEnogh and timmingTxt are
    // keys as well.
    core::RegisterType<TokenNotEnoghUICtrl, PanelBase>("TokenNotEnoghUICtrl")
        .Field("CanvasGrp", &TokenNotEnoghUICtrl::CanvasGrp)
        .Field("BGBTN", &TokenNotEnoghUICtrl::BGBTN)
        .Field("CloseBTN", &TokenNotEnoghUICtrl::CloseBTN)
        .Field("watchAdBt", &TokenNotEnoghUICtrl::watchAdBt)
        .Field("TokenNotEnoghText", &TokenNotEnoghUICtrl::TokenNotEnoghText)
        .Field("countTXT", &TokenNotEnoghUICtrl::countTXT)
        .Field("rewardImg", &TokenNotEnoghUICtrl::rewardImg)
        .Field("timmingTxt", &TokenNotEnoghUICtrl::timmingTxt);
    // Registered with PanelBase as its base like the menu panels, whereas NoFill below is not;
    // noFillObj is a member of this class and separate from that type's own entry.
    core::RegisterType<NetWork, PanelBase>("NetWork")
        .Field("canvasGroup", &NetWork::canvasGroup)
        .Field("goSetBt", &NetWork::goSetBt)
        .Field("laterBt", &NetWork::laterBt)
        .Field("noNetObj", &NetWork::noNetObj)
        .Field("noFillObj", &NetWork::noFillObj)
        .Field("shadowObj", &NetWork::shadowObj);
    core::RegisterType<NoFill>("NoFill").Field("tip", &NoFill::tip);
    core::RegisterType<TTUIRoot>("TTUIRoot");
    // Nine values in three sets, iphone, iphoneX and ipad, each with X, Y and Scale. The keys are
    // easy to mix up: iphone_X is the X of the iphone set, while iphoneX_X is the X of the iphoneX
    // set.
    core::RegisterType<UIBase>("UIBase")
        .Field("iphone_X", &UIBase::iphone_X)
        .Field("iphone_Y", &UIBase::iphone_Y)
        .Field("iphone_Scale", &UIBase::iphone_Scale)
        .Field("iphoneX_X", &UIBase::iphoneX_X)
        .Field("iphoneX_Y", &UIBase::iphoneX_Y)
        .Field("iphoneX_Scale", &UIBase::iphoneX_Scale)
        .Field("ipad_X", &UIBase::ipad_X)
        .Field("ipad_Y", &UIBase::ipad_Y)
        .Field("ipad_Scale", &UIBase::ipad_Scale);
    // Only methods are listed, a Finish and a Failed one for each of RewardAd and InterAd, which
    // makes them callable by text. Whoever calls them by name depends on the exact string, prefix
    // included.
    core::RegisterType<AndroidPlatformWrapper>("AndroidPlatformWrapper")
        .Method("PlatformCallback_FinishRewardAd", &AndroidPlatformWrapper::PlatformCallback_FinishRewardAd)
        .Method("PlatformCallback_FailedRewardAd", &AndroidPlatformWrapper::PlatformCallback_FailedRewardAd)
        .Method("PlatformCallback_FinishInterAd", &AndroidPlatformWrapper::PlatformCallback_FinishInterAd)
        .Method("PlatformCallback_FailedInterAd", &AndroidPlatformWrapper::PlatformCallback_FailedInterAd);
}
