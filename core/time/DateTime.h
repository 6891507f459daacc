// A calendar date-time counted in 100-nanosecond ticks from 0001-01-01 00:00, with a kind
// telling whether it is a UTC or a local wall-clock reading (Unspecified reads as local
// when converted). Arithmetic is on ticks alone; conversions between kinds need a clock's
// UTC offset and live in TimeTools.
#pragma once

#include <compare>
#include <cstdint>

namespace Tamsel::Common {

inline constexpr int64_t kTicksPerMillisecond = 10'000;
inline constexpr int64_t kTicksPerSecond = 1'000 * kTicksPerMillisecond;
inline constexpr int64_t kTicksPerMinute = 60 * kTicksPerSecond;
inline constexpr int64_t kTicksPerHour = 60 * kTicksPerMinute;
inline constexpr int64_t kTicksPerDay = 24 * kTicksPerHour;
// Ticks of 1970-01-01 00:00.
inline constexpr int64_t kUnixEpochTicks = 719'162 * kTicksPerDay;

enum class DateTimeKind { Unspecified, Utc, Local };

// Difference of two date-times; components are truncated toward zero and carry its sign.
struct TimeSpan {
    int64_t Ticks = 0;

    int Days() const { return static_cast<int>(Ticks / kTicksPerDay); }
    int Hours() const { return static_cast<int>(Ticks / kTicksPerHour % 24); }
    int Minutes() const { return static_cast<int>(Ticks / kTicksPerMinute % 60); }
    int Seconds() const { return static_cast<int>(Ticks / kTicksPerSecond % 60); }

    auto operator<=>(const TimeSpan&) const = default;
};

class DateTime {
public:
    static constexpr int64_t kMinTicks = 0;
    static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999

    DateTime() = default;
    // Both throw std::out_of_range outside the years 1 to 9999 (or for an invalid date).
    explicit DateTime(int64_t ticks, DateTimeKind kind = DateTimeKind::Unspecified);
    DateTime(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
             DateTimeKind kind = DateTimeKind::Unspecified);

    int64_t Ticks() const { return ticks_; }
    DateTimeKind Kind() const { return kind_; }

    int Year() const;
    int Month() const;
    int Day() const;
    int Hour() const { return static_cast<int>(ticks_ / kTicksPerHour % 24); }
    int Minute() const { return static_cast<int>(ticks_ / kTicksPerMinute % 60); }
    int Second() const { return static_cast<int>(ticks_ / kTicksPerSecond % 60); }

    // Throw std::out_of_range when the result leaves the years 1 to 9999.
    DateTime AddTicks(int64_t ticks) const;
    DateTime AddDays(int days) const;

    TimeSpan operator-(const DateTime& other) const { return {ticks_ - other.ticks_}; }
    // Compares readings (ticks) only, like the arithmetic.
    bool operator==(const DateTime& other) const { return ticks_ == other.ticks_; }
    auto operator<=>(const DateTime& other) const { return ticks_ <=> other.ticks_; }

private:
    int64_t ticks_ = 0;
    DateTimeKind kind_ = DateTimeKind::Unspecified;
};

}  // namespace Tamsel::Common
