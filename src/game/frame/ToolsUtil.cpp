// Unix-time helpers.
#include "game/frame/ToolsUtil.h"

#include <chrono>
#include <cmath>

#include "platform/core/Engine.h"

int ToolsUtil::GetSecondsByCurrentTime() {
    // Without a current engine the system clock answers instead, so the call does not depend on a
    // running game.
    if (core::Engine::HasCurrent()) return static_cast<int>(core::Engine::Current().wallClock().UnixSeconds());
    return static_cast<int>(core::SystemWallClock().UnixSeconds());
}

int ToolsUtil::float2Int(float value) {
    // For example, 2.5 gives 3 and -2.5 gives -3.
    return static_cast<int>(std::lround(static_cast<double>(value)));
}

double JX::Tool::Data::TotalSeconds(save::DateTime dt) {
    const auto epoch = std::chrono::local_days{std::chrono::year{1970} / 1 / 1};
    return std::chrono::duration<double>(dt - epoch).count();
}
