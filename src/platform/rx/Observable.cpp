// Fault reporting for subscribers.
#include "platform/rx/Observable.h"

#include "platform/core/Log.h"

namespace rx::detail {

void ReportObserverFault(const char* message) noexcept {
    try {
        core::ErrorChannel::Report(core::Str("exception in a subscriber: ", message));
    } catch (...) {
    }
}

}  // namespace rx::detail
