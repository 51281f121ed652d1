// The spike rhythm and its fade.
#include "game/battle/views/SpikeWeedTimeCtrl.h"

#include <algorithm>
#include <cmath>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"

namespace {

// Without a readable row the spikes stay down and the row is asked again after this long.
constexpr float kRetrySeconds = 1.0f;

}  // namespace

std::optional<float> SpikeWeedTimeCtrl::Seconds(bool up) {
    const char* field = up ? "holdOnTime" : "time";
    const SpikeConfigure* row = MyInfoData::getSpikeConfigure();
    if (!row) {
        core::ErrorChannel::Report("SpikeWeedTimeCtrl: no spike row; the spikes stay down");
        return std::nullopt;
    }
    const std::string& cell = up ? row->holdOnTime : row->time;
    std::optional<float> seconds = configparse::ParseFloat(cell);
    if (!seconds)
        core::ErrorChannel::Report(core::Str("SpikeWeedTimeCtrl: the spike row's ", field, " \"", cell,
                                             "\" is not a number; the spikes stay down"));
    return seconds;
}

void SpikeWeedTimeCtrl::Raise(bool up) {
    // Listeners hear the event before status and targetValue change, so one that reads them during
    // the call sees the old state.
    spikeStatusEvt.Raise(up);
    status = up;
    targetValue = up ? 1.0f : 0.0f;
}

void SpikeWeedTimeCtrl::OnStart() {
    // Raised on the event directly, since status and targetValue already start at their lowered
    // values; only the traps need telling.
    spikeStatusEvt.Raise(false);
    StartRoutine(Cycle());
}

core::Routine SpikeWeedTimeCtrl::Cycle() {
    for (;;) {
        const std::optional<float> down = Seconds(false);
        // The wait happens even without a readable duration, so the loop pauses before it asks for
        // the row again.
        co_await core::WaitSeconds{down.value_or(kRetrySeconds)};
        if (!down) continue;
        const std::optional<float> up = Seconds(true);
        // Without a readable up time the spikes are not raised at all, and the loop goes back to
        // the down wait.
        if (!up) continue;
        Raise(true);
        co_await core::WaitSeconds{*up};
        Raise(false);
    }
}

void SpikeWeedTimeCtrl::OnUpdate() {
    if (value == targetValue) return;
    // Covers a share of the remaining gap: with frames of 0.02 s the share is 0.1, so a rise goes
    // 0, 0.1, 0.19. The clamp makes a frame of 0.2 s or longer land on the target instead of
    // passing it.
    value += (targetValue - value) * std::clamp(core::Time::deltaTime() * kFadeRate, 0.0f, 1.0f);
    // The steps shrink with the gap, so the last 0.01 is snapped; the check at the top then stops
    // further work. Snapping before the writes below gives the look the exact end value.
    if (std::fabs(value - targetValue) < 0.01f) value = targetValue;
    if (render::Drawable* look = rend.Get()) {
        look->properties.SetFloat("_value", value);
        look->properties.SetFloat("_Alpha", value);  // how the generic drawables show it
    }
}

void RegisterSpikeWeedTimeCtrlType() {
    core::RegisterType<SpikeWeedTimeCtrl>("SpikeWeedTimeCtrl").Field("rend", &SpikeWeedTimeCtrl::rend);
}
