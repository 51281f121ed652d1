// Injectable clocks: monotonic real time and the wall clock, each with a real and a manual form.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace core {

// Seconds on a monotonic clock; only differences mean anything.
class RealtimeClock {
public:
    virtual ~RealtimeClock() = default;
    [[nodiscard]] virtual double Now() const = 0;
};

// The machine's steady clock, counted from construction.
class SteadyRealtimeClock final : public RealtimeClock {
public:
    SteadyRealtimeClock();
    [[nodiscard]] double Now() const override;

private:
    std::chrono::steady_clock::time_point start_;
};

// Counts time in whole frames plus free seconds. Adding 1/30 s thirty times
// does not make a second in floating point; counting frames does, so a
// simulated clock lands on whole seconds exactly and never drifts.
class FrameTime {
public:
    explicit FrameTime(double start = 0.0, int framesPerSecond = 30);
    [[nodiscard]] double Seconds() const;
    void Set(double seconds);
    void Advance(double seconds) { extra_ += seconds; }
    void AdvanceFrames(std::int64_t frames = 1) { frames_ += frames; }
    [[nodiscard]] int FramesPerSecond() const { return framesPerSecond_; }

private:
    double start_;
    double extra_ = 0.0;
    std::int64_t frames_ = 0;
    int framesPerSecond_;
};

// Moves only when told: tests and the simulated-time host.
class ManualRealtimeClock final : public RealtimeClock {
public:
    explicit ManualRealtimeClock(double start = 0.0, int framesPerSecond = 30) : time_(start, framesPerSecond) {}
    [[nodiscard]] double Now() const override { return time_.Seconds(); }
    void Set(double seconds) { time_.Set(seconds); }
    void Advance(double seconds) { time_.Advance(seconds); }
    void AdvanceFrames(std::int64_t frames = 1) { time_.AdvanceFrames(frames); }

private:
    FrameTime time_;
};

// A calendar reading. month 1..12, day 1..31, dayOfWeek 0 = Sunday .. 6 = Saturday.
struct LocalDateTime {
    int year = 1970;
    int month = 1;
    int day = 1;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int millisecond = 0;
    int dayOfWeek = 4;
    bool operator==(const LocalDateTime&) const = default;
};

// The calendar reading of a Unix time shifted by utcOffsetSeconds (exact, no zone database).
[[nodiscard]] LocalDateTime CalendarFromUnix(double unixSeconds, std::int64_t utcOffsetSeconds = 0);
// Whole seconds from 1970-01-01 00:00 to the reading, counting it as if it were UTC.
// Day arithmetic on local dates ("today's local midnight as if UTC") uses this.
[[nodiscard]] std::int64_t SecondsAsIfUtc(const LocalDateTime& when);

// The wall clock: Unix time in UTC and the local calendar reading of it.
class WallClock {
public:
    virtual ~WallClock() = default;
    [[nodiscard]] virtual double UnixTime() const = 0;  ///< seconds since 1970-01-01 UTC, fractional
    [[nodiscard]] virtual LocalDateTime Local() const = 0;
    // Whole seconds since 1970-01-01 UTC, rounded down.
    [[nodiscard]] std::int64_t UnixSeconds() const;
};

// The system clock and the system's time zone (TZ).
class SystemWallClock final : public WallClock {
public:
    [[nodiscard]] double UnixTime() const override;
    [[nodiscard]] LocalDateTime Local() const override;
};

// A wall clock that moves only when told. Local readings use the system's zone
// unless a fixed UTC offset is set (tests pin it so they pass in any zone).
class ManualWallClock final : public WallClock {
public:
    explicit ManualWallClock(double unixTime = 0.0, int framesPerSecond = 30) : time_(unixTime, framesPerSecond) {}
    [[nodiscard]] double UnixTime() const override { return time_.Seconds(); }
    [[nodiscard]] LocalDateTime Local() const override;
    void Set(double unixTime) { time_.Set(unixTime); }
    void Advance(double seconds) { time_.Advance(seconds); }
    void AdvanceFrames(std::int64_t frames = 1) { time_.AdvanceFrames(frames); }
    void SetUtcOffset(std::optional<std::int64_t> seconds) { utcOffset_ = seconds; }

private:
    FrameTime time_;
    std::optional<std::int64_t> utcOffset_;
};

// The local reading of a Unix time in the system's zone.
[[nodiscard]] LocalDateTime SystemLocalTime(double unixSeconds);

}  // namespace core
