// The no-advert content of the notice: a loading animation, and a poll that
// closes the notice once a video is ready (or gives up with a tip).
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

class NoFill : public core::Behaviour {
public:
    // Runs once when a video becomes ready while the content shows.
    static inline std::function<void()> callBack;

    static constexpr const char* kLoadingTemplate = "prefab/adLoadingAni";
    static constexpr float kPollSeconds = 0.4f;
    static constexpr float kTipAfterSeconds = 5.0f;
    static constexpr float kTipShowSeconds = 1.0f;

    core::Ref<core::GameObject> ani;  ///< the loading animation
    core::Ref<core::GameObject> tip;  ///< network there, but no video came

    // The polling state, in real seconds since start (time may be stopped).
    bool isEnable = false;
    float startTime = 0;
    bool isTipTime = false;
    float tipStartShowTime = 0;
    bool isShow = false;

    void OnCreate() override;
    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;

    // Network, and a video the native layer has loaded (or the developer flag).
    [[nodiscard]] static bool VideoReady();
};
