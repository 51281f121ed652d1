// Frame time as the game reads it.
#pragma once

#include "platform/core/Engine.h"

namespace core::Time {
[[nodiscard]] inline float deltaTime() { return Engine::Current().deltaTime(); }
[[nodiscard]] inline float unscaledDeltaTime() { return Engine::Current().unscaledDeltaTime(); }
[[nodiscard]] inline float time() { return static_cast<float>(Engine::Current().time()); }
[[nodiscard]] inline float unscaledTime() { return static_cast<float>(Engine::Current().unscaledTime()); }
[[nodiscard]] inline float realtimeSinceStartup() { return static_cast<float>(Engine::Current().realtimeSinceStartup()); }
[[nodiscard]] inline float timeScale() { return Engine::Current().timeScale(); }
inline void SetTimeScale(float scale) { Engine::Current().SetTimeScale(scale); }
[[nodiscard]] inline int frameCount() { return static_cast<int>(Engine::Current().frameCount()); }
// The wall clock: whole Unix seconds in UTC, and the local date-time.
[[nodiscard]] inline std::int64_t UnixSeconds() { return Engine::Current().wallClock().UnixSeconds(); }
[[nodiscard]] inline LocalDateTime Now() { return Engine::Current().wallClock().Local(); }
}  // namespace core::Time
