// What the profile classes share: the run's save file, the local clock, and
// loading a saved value that must also pass a check before it is used.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/save/DateTime.h"
#include "platform/save/SaveFile.h"

namespace profile {

[[nodiscard]] save::SaveFile& Values();

// The engine's wall clock when an engine runs, else the system's.
[[nodiscard]] const core::WallClock& Wall();
[[nodiscard]] save::DateTime LocalNow();
[[nodiscard]] save::DateTime LocalToday();  ///< today's local midnight
[[nodiscard]] std::int64_t NowTicks();      ///< LocalNow as 100 ns ticks

// A saved value that exists but cannot be used.
void ReportUnusable(std::string_view key, std::string_view why);

// The stored value when present, readable and accepted by `usable`; the
// fallback otherwise. An unreadable or refused value is reported.
template <typename T>
[[nodiscard]] T LoadOr(std::string_view key, const T& fallback, const std::function<bool(const T&)>& usable = {}) {
    save::SaveFile& file = Values();
    if (!file.Exists(key)) return fallback;
    std::optional<T> stored = file.TryLoad<T>(key);  // the save file reports a damaged value itself
    if (!stored) return fallback;
    if (usable && !usable(*stored)) {
        ReportUnusable(key, "out of range");
        return fallback;
    }
    return *stored;
}

}  // namespace profile
