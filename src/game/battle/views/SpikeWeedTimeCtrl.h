// The map's spike clock: raises and lowers every spike trap together in the rhythm of the spike
// row, and fades its own look with them.
#pragma once

#include <optional>

#include "game/frame/GameEventBus.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/render/Drawable.h"

// The shared up/down event of the spikes: true when they rise.
class SpikeStatusEvent : public GameEventBus<bool> {};

class SpikeWeedTimeCtrl : public core::Behaviour {
public:
    static constexpr float kFadeRate = 5.0f;  ///< of "_value" per second, as a lerp factor

    static inline constinit SpikeStatusEvent spikeStatusEvt{};  ///< heard by every trap

    bool status = false;               ///< spikes are up
    core::Ref<render::Drawable> rend;  ///< the spike look it fades through "_value"
    float value = 0.0f;                ///< current "_value"
    float targetValue = 0.0f;          ///< 1 while up, 0 while down

    void OnStart() override;  ///< spikes start down, then the rhythm runs for the whole scene
    void OnUpdate() override;

    // Down for the row's `time` seconds, up for its `holdOnTime`, again; the row is read again
    // before every wait.
    core::Routine Cycle();

private:
    // A duration of the spike row in seconds; nothing, with an error line, without a row or number.
    static std::optional<float> Seconds(bool up);
    void Raise(bool up);
};

void RegisterSpikeWeedTimeCtrlType();
