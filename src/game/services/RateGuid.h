// RateGuid: the rating prompt of the end-of-match layout. Each one made counts a
// death of the run; the 3rd asks with a close button, the 8th without.
#pragma once

#include <cstdint>
#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace ui {
class Button;
class CanvasGroup;
}  // namespace ui

class RateGuid : public core::Behaviour {
public:
    static constexpr const char* kResource = "RateGuid";
    static constexpr int kClosableDeath = 3;
    static constexpr int kFixedDeath = 8;
    // A decline holds the prompt back for a day.
    static constexpr std::int64_t kDeclineHoldSeconds = 86'399;
    static constexpr float kShowFadeSeconds = 0.5f;

    static inline int DeadCount = 0;            ///< prompts made in this run, one per death screen
    static inline bool IsRateGuidShow = false;  ///< the player-died screen waits while it is set

    core::Ref<ui::Button> CloseBtn, NoBtn, YesBtn;
    // The store pages are settings; the Android one is opened.
    std::string RateUrl_Android, RateUrl_IOS;

    void Show();
    void Hide();
    // Whole seconds since 1970 UTC, through a 32-bit signed value as it was stored.
    [[nodiscard]] static std::int64_t GetSecondsByCurrentTime();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // The buttons' steps.
    void OnClose();
    void OnNo();
    void OnYes();

    static void ResetForTests() {
        DeadCount = 0;
        IsRateGuidShow = false;
    }

private:
    static void ReportEvaluation(bool rated);

    core::Ref<ui::CanvasGroup> group_;
    tween::Tween fade_;
    std::uint64_t closeListener_ = 0, noListener_ = 0, yesListener_ = 0;
    bool wired_ = false;
    bool shown_ = false;
};
