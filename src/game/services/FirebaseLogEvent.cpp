/*
 * Passes the headset question to the native layer, keeping no state.
 */
#include "game/services/FirebaseLogEvent.h"

#include "platform/native/Headset.h"

bool FirebaseLogEvent::IsHeadSetPlugging() {
    return native::IsHeadSetPlugging();
}
