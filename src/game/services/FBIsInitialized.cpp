/*
 * Switches the time scale between 1 and 0, whatever it was.
 */
#include "game/services/FBIsInitialized.h"

#include "platform/core/Time.h"

void FBIsInitialized::OnHideUnity(bool isGameShown) {
    core::Time::SetTimeScale(isGameShown ? 1.0f : 0.0f);
}
