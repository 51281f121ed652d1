// The registry of the present native wrapper.
#include "platform/native/NativeWrapper.h"

namespace native {

namespace {
NativeWrapper* current = nullptr;
}

NativeWrapper* CurrentWrapper() {
    return current;
}
void SetCurrentWrapper(NativeWrapper* wrapper) {
    current = wrapper;
}

}  // namespace native
