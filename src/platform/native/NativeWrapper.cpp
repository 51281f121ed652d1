// The registry of the present native wrapper, and the event property writer.
#include "platform/native/NativeWrapper.h"

#include <nlohmann/json.hpp>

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

std::string PropertiesToJson(const std::vector<std::pair<std::string, std::string>>& properties) {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    for (const auto& [key, value] : properties) out[key] = value;
    // Invalid UTF-8 is replaced rather than thrown on: an event must never stop the game.
    return out.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

}  // namespace native
