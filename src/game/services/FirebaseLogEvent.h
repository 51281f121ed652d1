// FirebaseLogEvent: the analytics bridge of an outside SDK the game does not carry;
// its calls do nothing, the headset question goes to the device.
#pragma once

#include <string>

#include "game/frame/Singleton.h"

class FirebaseLogEvent : public MonoSingleton<FirebaseLogEvent> {
public:
    void LogEvent(const std::string& /*category*/, const std::string& /*label*/, const std::string& /*value*/) {}
    // The phone answers false; a desktop reports what the device knows (nothing, unless scripted).
    [[nodiscard]] static bool IsHeadSetPlugging();
    static void PauseOtherAppMusic() {}
};
