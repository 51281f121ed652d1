// The game's logger and the platform's error channel.
#include "platform/core/Log.h"

#include <cstdio>

namespace core {
namespace {

// Two separate outlets work the same way: each keeps its settings in a function-local static built
// on first use, and a line goes to the installed sink or, when none is set, to standard error.
// Logger::Write can drop a line by its switch or level, while ErrorChannel::Report counts and
// delivers every one.
const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

struct LoggerState {
    bool enabled = true;
    LogLevel minLevel = LogLevel::Info;
    Logger::Sink sink;
};

LoggerState& State() {
    static LoggerState state;
    return state;
}

struct ErrorState {
    ErrorChannel::Sink sink;
    long long count = 0;
};

ErrorState& Errors() {
    static ErrorState state;
    return state;
}

}  // namespace

void Logger::Write(LogLevel level, std::string_view text) {
    LoggerState& s = State();
    // The enum's order is the severity order, so under the default Info minimum a Debug line stops
    // here and no sink sees it.
    if (!s.enabled || level < s.minLevel) return;
    if (s.sink) {
        s.sink(level, text);
        return;
    }
    // A string_view need not end in a null character, so the precision argument bounds the read.
    std::fprintf(stderr, "[%s] %.*s\n", LevelName(level), static_cast<int>(text.size()), text.data());
}

void Logger::SetEnabled(bool enabled) { State().enabled = enabled; }
bool Logger::Enabled() { return State().enabled; }
void Logger::SetMinLevel(LogLevel level) { State().minLevel = level; }
void Logger::SetSink(Sink sink) { State().sink = std::move(sink); }
void Logger::ResetSink() { State().sink = nullptr; }

void ErrorChannel::Report(std::string_view text) {
    ErrorState& s = Errors();
    // Counted before the sink runs, so a sink that reads Count() finds this report included.
    ++s.count;
    if (s.sink) {
        s.sink(text);
        return;
    }
    std::fprintf(stderr, "[platform] %.*s\n", static_cast<int>(text.size()), text.data());
}

void ErrorChannel::SetSink(Sink sink) { Errors().sink = std::move(sink); }
void ErrorChannel::ResetSink() { Errors().sink = nullptr; }
long long ErrorChannel::Count() { return Errors().count; }

}  // namespace core
