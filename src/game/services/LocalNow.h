// The player's clock now as a saved date-time, for the services' timers.
#pragma once

#include "platform/core/Time.h"
#include "platform/save/DateTime.h"

namespace services {

// A reading with no date-time (out of the year range) counts as 0001-01-01.
[[nodiscard]] inline save::DateTime LocalNow() {
    return save::FromCalendar(core::Time::Now()).value_or(save::MakeDateTime(1, 1, 1));
}

}  // namespace services
