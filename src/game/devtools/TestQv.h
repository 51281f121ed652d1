// A counter that steps from 1 to 11 at random short intervals.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class Text;
}

class TestQv : public core::Behaviour {
public:
    core::Ref<ui::Text> txt;
    int id = 0;
    float timmer = 0;
    float step = 0;
    std::vector<float> fl = {0.05f, 0.2f, 0.35f};  ///< the steps to pick from, seconds

    void OnStart() override;
    void OnUpdate() override;
    void Tick(float dt);

    static constexpr int kLast = 10;  ///< counts while id is at most this
};
