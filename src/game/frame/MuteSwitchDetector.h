// The phone's mute switch: the platform layer's "true"/"false" message silences
// or restores every sound, the audio-manager package included.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/frame/GameEventBus.h"
#include "game/frame/Singleton.h"
#include "platform/core/Object.h"

class MuteSwitchDetector : public MonoSingleton<MuteSwitchDetector> {
public:
    class MuteSwitchChangedEvent : public GameEventBus<bool> {};

    // Once at start-up: finds the package's main object, listens, and confirms "not muted".
    void Init();
    // The platform layer's message entry; text other than a flag changes nothing.
    void OnMuteStateChanged(std::string message);
    void MuteEvent(bool isMute);

    void OnDestroy() override;

    // "true" or "false" in any letter case, surrounding blanks ignored.
    [[nodiscard]] static std::optional<bool> ParseFlag(std::string_view text);

    std::unique_ptr<MuteSwitchChangedEvent> onMuteSwitchChanged;
    core::Ref<core::GameObject> soundManagerObject;  ///< the package's main object; looked up again while empty
};
