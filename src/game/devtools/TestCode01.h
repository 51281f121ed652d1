// Makes its drawing see-through, and sorts a small table by value for the log.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/core/Behaviour.h"

class TestCode01 : public core::Behaviour {
public:
    void OnStart() override;
    // Logs a 50, b 13, c 4, d 22, e 18 by value, largest first, as "key:value" error lines.
    void SotrDic();
    [[nodiscard]] static std::vector<std::pair<std::string, int>> Sorted();

    static constexpr float kAlpha = 0.1f;
};
