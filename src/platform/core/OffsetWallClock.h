// A wall clock moved by a fixed number of seconds, and the `--clock-offset` flag that asks for one.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/core/Clock.h"
#include "platform/core/CommandLine.h"

namespace core {

// Another wall clock moved by `offsetSeconds`, so a run can cross days and
// cooldowns. Local readings keep the base clock's current UTC offset.
class OffsetWallClock final : public WallClock {
public:
    OffsetWallClock(const WallClock& base, double offsetSeconds) : base_(&base), offset_(offsetSeconds) {}
    [[nodiscard]] double UnixTime() const override { return base_->UnixTime() + offset_; }
    [[nodiscard]] LocalDateTime Local() const override;
    [[nodiscard]] double Offset() const { return offset_; }

private:
    const WallClock* base_;
    double offset_;
};

// The furthest --clock-offset moves the clock: 100 years of seconds either way,
// which keeps every date the game computes inside the calendar it stores.
inline constexpr std::int64_t kMaxClockOffset = 3'155'760'000;

// Registers `--clock-offset SECONDS` (a whole number within ±kMaxClockOffset).
void RegisterClockOffsetFlag(FlagRegistry& registry, std::optional<std::int64_t>* slot);

}  // namespace core
