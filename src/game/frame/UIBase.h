// Layout values of an in-match control, one set per device class; the set
// the device takes is chosen at every read.
#pragma once

#include "platform/core/Behaviour.h"

namespace core {
class Transform;
}

class UIBase : public core::Behaviour {
public:
    float iphone_X = 0, iphone_Y = 0, iphone_Scale = 1;     ///< ordinary phone
    float iphoneX_X = 0, iphoneX_Y = 0, iphoneX_Scale = 1;  ///< tall-screen phone
    float ipad_X = 0, ipad_Y = 0, ipad_Scale = 1;           ///< tablet

    [[nodiscard]] float x() const { return Pick(iphoneX_X, ipad_X, iphone_X); }
    [[nodiscard]] float y() const { return Pick(iphoneX_Y, ipad_Y, iphone_Y); }
    [[nodiscard]] float scale() const { return Pick(iphoneX_Scale, ipad_Scale, iphone_Scale); }

    // Uniform scale on all three axes.
    void setThisPosition(core::Transform* tran) const;

private:
    [[nodiscard]] static float Pick(float tall, float tablet, float phone);
};
