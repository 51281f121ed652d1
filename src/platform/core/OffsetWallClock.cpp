// The moved wall clock: Unix time plus the offset, read in the base clock's zone.
#include "platform/core/OffsetWallClock.h"

#include <cmath>

namespace core {

LocalDateTime OffsetWallClock::Local() const {
    const double base = base_->UnixTime();
    const std::int64_t zone = SecondsAsIfUtc(base_->Local()) - static_cast<std::int64_t>(std::floor(base));
    return CalendarFromUnix(base + offset_, zone);
}

void RegisterClockOffsetFlag(FlagRegistry& registry, std::optional<std::int64_t>* slot) {
    registry.AddInt("--clock-offset", "SECONDS",
                    "move the wall clock the game reads by SECONDS (negative: back), to cross days and cooldowns",
                    -kMaxClockOffset, kMaxClockOffset, slot);
}

}  // namespace core
