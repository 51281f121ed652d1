/*
 * Registers the component types of the sign-in calendar, the player information and the level
 * rewards with the type registry. Each type gets a string name, and its listed fields are paired
 * with C++ members, so a template can address them by text. The three panels also name PanelBase
 * as their base, while the calendar's day item stands alone. A member without a Field line here is
 * not reachable by name through this registration.
 */
#include "game/menus/SignInTypes.h"

#include "game/menus/HeadCtrl.h"
#include "game/menus/LevelRewardCtrl.h"
#include "game/menus/SignAwardCtrl.h"
#include "game/menus/SignAwardItemCtrl.h"
#include "platform/core/Animator.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

void RegisterSignInTypes() {
    // The flag is set before the registering starts, so a repeated or nested call returns at once
    // and no type is registered twice.
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterAnimationTypes();  // the calendar's template plays its show clip
    core::RegisterType<SignAwardItemCtrl>("SignAwardItemCtrl")
        .Field("awardImage", &SignAwardItemCtrl::awardImage)
        .Field("awardText", &SignAwardItemCtrl::awardText)
        .Field("awardNum", &SignAwardItemCtrl::awardNum)
        .Field("Guo", &SignAwardItemCtrl::Guo)
        .Field("Bg", &SignAwardItemCtrl::Bg)
        .Field("Day", &SignAwardItemCtrl::Day);
    // Runtime state such as isSignToday and _dayId, and the claim dialog's objects and buttons,
    // are not listed, so code has to set them.
    core::RegisterType<SignAwardCtrl, PanelBase>("SignAwardCtrl")
        .Field("signAwardItems", &SignAwardCtrl::signAwardItems)
        .Field("dayTxts", &SignAwardCtrl::dayTxts)
        .Field("CoinSprit", &SignAwardCtrl::CoinSprit)
        .Field("DiamondSprit", &SignAwardCtrl::DiamondSprit)
        .Field("cg", &SignAwardCtrl::cg)
        .Field("GetBtn", &SignAwardCtrl::GetBtn)
        .Field("CloseBtn", &SignAwardCtrl::CloseBtn)
        .Field("signinTxt", &SignAwardCtrl::signinTxt);
    core::RegisterType<HeadCtrl, PanelBase>("HeadCtrl")
        .Field("canvasGroup", &HeadCtrl::canvasGroup)
        .Field("nameInputFile", &HeadCtrl::nameInputFile)
        .Field("closeBt", &HeadCtrl::closeBt)
        .Field("openLevelRewardBt", &HeadCtrl::openLevelRewardBt)
        .Field("useBt", &HeadCtrl::useBt)
        .Field("headImg", &HeadCtrl::headImg)
        .Field("headBar", &HeadCtrl::headBar)
        .Field("expFillImg", &HeadCtrl::expFillImg)
        .Field("expTxt", &HeadCtrl::expTxt)
        .Field("levelTxt", &HeadCtrl::levelTxt)
        .Field("nameTxt", &HeadCtrl::nameTxt)
        .Field("lockTxt", &HeadCtrl::lockTxt);
    core::RegisterType<LevelRewardCtrl, PanelBase>("LevelRewardCtrl")
        .Field("canvasGroup", &LevelRewardCtrl::canvasGroup)
        .Field("closeBt", &LevelRewardCtrl::closeBt)
        .Field("content", &LevelRewardCtrl::content)
        .Field("downLableTxt", &LevelRewardCtrl::downLableTxt)
        .Field("itemPre", &LevelRewardCtrl::itemPre)
        .Field("scrollRect", &LevelRewardCtrl::scrollRect)
        .Field("tipImg", &LevelRewardCtrl::tipImg);
}
