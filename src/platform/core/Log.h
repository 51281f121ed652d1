// The game's logger (switchable, levelled) and the platform's error channel.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>

namespace core {

enum class LogLevel { Debug, Info, Warning, Error };

// Joins any streamable values into one text: Str("hp ", 3, "/", 10).
template <typename... Args>
std::string Str(const Args&... args) {
    std::ostringstream out;
    (out << ... << args);
    return out.str();
}

// The game's own diagnostics. Start-up switches it off, as the engine logger
// the game was written against is switched off; nothing relies on its lines.
class Logger {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Debug(std::string_view text) { Write(LogLevel::Debug, text); }
    static void Info(std::string_view text) { Write(LogLevel::Info, text); }
    static void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
    static void Error(std::string_view text) { Write(LogLevel::Error, text); }
    static void Write(LogLevel level, std::string_view text);

    static void SetEnabled(bool enabled);
    [[nodiscard]] static bool Enabled();
    static void SetMinLevel(LogLevel level);
    // Replaces where lines go (default: standard error). Tests capture here.
    static void SetSink(Sink sink);
    static void ResetSink();
};

// Platform errors: framework errors, load and data errors, refusals. Always
// reaches its sink (standard error by default), whatever the game's logger does.
class ErrorChannel {
public:
    using Sink = std::function<void(std::string_view)>;

    static void Report(std::string_view text);
    static void SetSink(Sink sink);
    static void ResetSink();
    [[nodiscard]] static long long Count();  ///< reports since start, for tests and summaries
};

}  // namespace core
