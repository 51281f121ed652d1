/*
 * Passes FPS to the device at start and caches 60 / FPS, which is 2 at 30; changing FPS after the
 * first read leaves the cached value as it was.
 */
#include "game/frame/FPSCtrl.h"

#include "platform/core/Device.h"

float FPSCtrl::lerpValue() {
    if (_lerpValue < 0.0f) _lerpValue = 60.0f / static_cast<float>(FPS);
    return _lerpValue;
}

void FPSCtrl::OnStart() {
    core::CurrentDevice().SetTargetFrameRate(FPS);
}
