/*
 * Makes the pop-up behaviours known to the type registry by name, together with the fields,
 * routine and method that are reached through text. The member pointers follow a rename at compile
 * time, but the quoted names do not.
 */
#include "game/frame/PopupTypes.h"

#include "game/frame/AndroidBack.h"
#include "game/frame/BtnAnimCtrl.h"
#include "game/frame/DelayPlay.h"
#include "game/frame/TipPanel.h"
#include "game/frame/TipsCtrl.h"
#include "game/frame/UITweenTool.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

void RegisterPopupTypes() {
    // The flag is set before registering, so repeated calls return at once and no type is entered
    // twice.
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<AndroidBack>("AndroidBack")
        .Field("backGoup", &AndroidBack::backGoup)
        .Field("noBt", &AndroidBack::noBt)
        .Field("yesBt", &AndroidBack::yesBt)
        .Field("shadowImg", &AndroidBack::shadowImg);
    core::RegisterType<UITweenTool>("UITweenTool");
    core::RegisterType<TipPanel>("TipPanel");
    core::RegisterType<TipsCtrl>("TipsCtrl")
        .Field("_CanvasGroup", &TipsCtrl::_CanvasGroup)
        .Field("tipsText", &TipsCtrl::tipsText)
        .Field("fadeOutTime", &TipsCtrl::fadeOutTime)
        .Routine("fadeOut", &TipsCtrl::fadeOut);
    // Registered by name alone, without fields or methods.
    core::RegisterType<BtnAnimCtrl>("BtnAnimCtrl");
    core::RegisterType<DelayPlay>("DelayPlay")
        .Field("delayTime", &DelayPlay::delayTime)
        .Field("delayObj", &DelayPlay::delayObj)
        .Method("Show", &DelayPlay::Show);
}
