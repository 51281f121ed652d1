// EngineModules: the engine's module objects a program makes after the engine and drops before it.
#pragma once

#include "platform/native/DesktopWrapper.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/Pool.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Tween.h"

namespace app {

// The game and the battle benchmark make the same set, so a match runs alike in both.
struct EngineModules {
    explicit EngineModules(const native::AdvertSettings& ads) : wrapper(ads) { native::SetCurrentWrapper(&wrapper); }
    ~EngineModules() { native::SetCurrentWrapper(nullptr); }
    EngineModules(const EngineModules&) = delete;
    EngineModules& operator=(const EngineModules&) = delete;

    physics::World physics;
    rx::TimerScheduler timers;
    tween::TweenEngine tweens;
    pool::PoolManager pools;
    native::DesktopWrapper wrapper;
    native::AdvertPause advertPause{wrapper};
};

}  // namespace app
