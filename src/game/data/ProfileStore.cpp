#include "game/data/ProfileStore.h"

#include "platform/core/Engine.h"
#include "platform/save/Storage.h"

namespace profile {

save::SaveFile& Values() {
    return save::Shared().Values();
}

const core::WallClock& Wall() {
    static const core::SystemWallClock system;
    if (core::Engine::HasCurrent()) return core::Engine::Current().wallClock();
    return system;
}

save::DateTime LocalNow() {
    if (auto now = save::FromCalendar(Wall().Local())) return *now;
    return save::MakeDateTime(2000, 1, 1);  // a clock outside years 1..9999
}

save::DateTime LocalToday() {
    return std::chrono::floor<std::chrono::days>(LocalNow());
}

std::int64_t NowTicks() {
    return LocalNow().time_since_epoch().count();
}

void ReportUnusable(std::string_view key, std::string_view why) {
    core::ErrorChannel::Report(core::Str("saved value \"", key, "\" ", why, "; using its default"));
}

}  // namespace profile
