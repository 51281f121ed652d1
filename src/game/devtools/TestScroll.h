// An auto-scrolling list: it drifts down by itself until the first press on it.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class ScrollRect;
}

class TestScroll : public core::Behaviour {
public:
    static inline bool isMove = false;
    core::Ref<ui::ScrollRect> scrollRect;  ///< the object's own scroll view when not set

    void OnStart() override;
    void OnUpdate() override;
    // The next vertical position after `current`, `dt` seconds on.
    [[nodiscard]] static float Next(float current, float dt);

    static constexpr float kSpeed = 0.05f;  ///< of the whole list per second
};
