// The services' behaviours by name for templates and scenes.
#include "game/services/ServiceTypes.h"

#include "game/frame/GameFrameTypes.h"
#include "game/services/AdMgr.h"
#include "game/services/CommentCtrl.h"
#include "game/services/FBIsInitialized.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/RateGuid.h"
#include "game/services/ShareScript.h"
#include "game/services/StoreKitMgr.h"
#include "game/services/TapjoyMgr.h"
#include "game/services/TenJinsdk.h"
#include "game/services/UserAttribute.h"
#include "game/services/VibratorCtrl.h"
#include "game/services/ZQGameCenterCtrl.h"
#include "game/services/buglysdk.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

// The flag is set before the first registration, so a repeated call, even one reached from inside
// this function, returns at once and each name below is registered by a single pass.
void RegisterServiceTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    // Keep this ahead of CommentCtrl, whose registration names PanelBase as its base type.
    RegisterGameFrameTypes();  // the panel base
    core::RegisterType<AdMgr>("AdMgr").Method("GetServerConfig", &AdMgr::GetServerConfig);
    core::RegisterType<FlowAnalytics>("FlowAnalytics");
    core::RegisterType<UserAttribute>("UserAttribute");
    // The strings are the names that templates and scenes use, so renaming one means changing that
    // data too. OnClose, OnNo and OnYes have no entry here, so data cannot reach them by name
    // through this registration; Show and Hide it can.
    core::RegisterType<RateGuid>("RateGuid")
        .Field("CloseBtn", &RateGuid::CloseBtn)
        .Field("NoBtn", &RateGuid::NoBtn)
        .Field("YesBtn", &RateGuid::YesBtn)
        .Field("RateUrl_Android", &RateGuid::RateUrl_Android)
        .Field("RateUrl_IOS", &RateGuid::RateUrl_IOS)
        .Method("Show", &RateGuid::Show)
        .Method("Hide", &RateGuid::Hide);
    // The second template argument gives the base type, which the other registrations here leave
    // out.
    core::RegisterType<CommentCtrl, PanelBase>("CommentCtrl")
        .Field("closeBt", &CommentCtrl::closeBt)
        .Field("noCommentBt", &CommentCtrl::noCommentBt)
        .Field("CommentBt", &CommentCtrl::CommentBt)
        .Field("canvasGroup", &CommentCtrl::canvasGroup);
    // A call by this name does more than open a page: GoComment first saves the comment-given
    // flag, which makes later Init calls return early.
    core::RegisterType<StoreKitMgr>("StoreKitMgr").Method("GoComment", &StoreKitMgr::GoComment);
    core::RegisterType<ShareScript>("ShareScript").Method("ShareWithNative", &ShareScript::ShareWithNative);
    core::RegisterType<VibratorCtrl>("VibratorCtrl").Method("playVibrator", &VibratorCtrl::playVibrator);
    core::RegisterType<ZQGameCenterCtrl>("ZQGameCenterCtrl");
    core::RegisterType<TenJinsdk>("TenJinsdk");
    core::RegisterType<FirebaseLogEvent>("FirebaseLogEvent");
    core::RegisterType<FBIsInitialized>("FBIsInitialized").Method("OnHideUnity", &FBIsInitialized::OnHideUnity);
    core::RegisterType<buglysdk>("buglysdk");
    core::RegisterType<TapjoyMgr>("TapjoyMgr");
}
