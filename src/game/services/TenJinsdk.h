// TenJinsdk: the install-attribution callback; keeps the install channel under the
// preference "Channel".
#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"

class TenJinsdk : public core::Behaviour {
public:
    static constexpr std::size_t kMaxValueLength = 64;

    void OnStart() override;
    // What the attribution service knows of this install: "ad_network", "campaign_id", ...
    void DeferredDeeplinkCallback(const std::map<std::string, std::string>& data);

    // Why an attribution value may not be stored or sent, or nothing: 1 to 64
    // characters of letters, digits, space, '_', '-' and '.'.
    [[nodiscard]] static std::optional<std::string> ValueProblem(std::string_view value);
};
