// The game's coloured debug log, silent in this build.
#pragma once

#include <string_view>

class MyLog {
public:
    MyLog() = delete;
    enum class LogColor { red = 0, blue = 1, yellow = 2 };
    // Does nothing.
    static void DebugLog(std::string_view, LogColor) {}
};
