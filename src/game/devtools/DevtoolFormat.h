// Numbers as the harnesses print them: reals to 7 significant digits, so a frame rate of
// 1 / (1/30 s) reads 30 rather than 29.999998.
#pragma once

#include <cstdio>
#include <string>

namespace devtool_format {

[[nodiscard]] inline std::string Number(float value) {
    char buffer[32];
    const int n = std::snprintf(buffer, sizeof buffer, "%.7g", static_cast<double>(value));
    return n > 0 ? std::string(buffer, static_cast<std::size_t>(n)) : std::string("?");
}

[[nodiscard]] inline std::string Number(int value) {
    return std::to_string(value);
}

}  // namespace devtool_format
