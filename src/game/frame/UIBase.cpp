/*
 * Picks one of three layout values by device class, testing for a tall phone, then a tablet, with
 * the ordinary phone as fallback.
 */
#include "game/frame/UIBase.h"

#include "game/frame/SceneCtrl.h"
#include "platform/core/Transform.h"

float UIBase::Pick(float tall, float tablet, float phone) {
    SceneCtrl& device = SceneCtrl::instance();
    if (device.ihponeX()) return tall;
    if (device.ipad()) return tablet;
    return phone;
}

void UIBase::setThisPosition(core::Transform* tran) const {
    if (!tran) return;
    const float s = scale();
    // Only the scale is written; x() and y() are not applied here.
    tran->SetLocalScale({s, s, s});
}
