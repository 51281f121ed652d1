// The desktop's headset state: a flag, false unless set.
#include "platform/native/Headset.h"

namespace native {

namespace {
bool gPlugged = false;
}  // namespace

bool IsHeadSetPlugging() {
    return gPlugged;
}

void SetHeadSetPlugging(bool plugged) {
    gPlugged = plugged;
}

}  // namespace native
