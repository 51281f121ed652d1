// The match-wide switches that let computer tanks fire and move.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class TestCtrl : public core::Behaviour {
public:
    // The persistent object "ai行为控制器"; empty before the first match.
    static inline core::Ref<TestCtrl> instance;

    // Makes the persistent switch object when there is none yet.
    static void init();
    // Both switches at once, as the set-up, the restart and the result screen turn them; nothing
    // before the first match.
    static void SwitchBoth(bool on);

    // Computer tanks may fire.
    [[nodiscard]] bool ai攻击() const { return aiAttack_; }
    void ai攻击(bool value) { aiAttack_ = value; }
    // Computer tanks may think and move.
    [[nodiscard]] bool ai移动() const { return aiMove_; }
    void ai移动(bool value) { aiMove_ = value; }

    void OnCreate() override;
    void OnDestroy() override;

private:
    bool aiAttack_ = false;
    bool aiMove_ = false;
};
