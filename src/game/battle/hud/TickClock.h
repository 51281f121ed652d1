// The clock text of the battle HUD: a count of passes as minutes and seconds.
#pragma once

#include <string>

#include "game/frame/FPSCtrl.h"

namespace tickclock {

struct Value {
    int minute = 0;
    int second = 0;
    int rest = 0;  ///< passes left over after the whole minutes
    bool operator==(const Value&) const = default;
};

// Minutes are whole minutes of FPSCtrl::FPS passes; seconds count 30 passes each, as the
// clocks always have.
[[nodiscard]] inline Value Split(int ticks) {
    if (ticks < 0) ticks = 0;
    const int perMinute = (FPSCtrl::FPS > 0 ? FPSCtrl::FPS : 30) * 60;
    Value v;
    v.minute = ticks / perMinute;
    v.rest = ticks - v.minute * perMinute;
    v.second = v.rest / 30;
    return v;
}

// A number in decimal with a leading "0" when it is 9 or less.
[[nodiscard]] inline std::string TwoDigits(int n) {
    return n <= 9 ? "0" + std::to_string(n) : std::to_string(n);
}

[[nodiscard]] inline std::string MinutesSeconds(const Value& v) {
    return TwoDigits(v.minute) + ":" + TwoDigits(v.second);
}

}  // namespace tickclock
