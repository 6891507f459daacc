/*
 * Maps calendar fields to ticks and back through the chrono calendar, with days since 1970 as the
 * link. Both constructors refuse values outside the years 1 to 9999, and AddTicks and AddDays
 * build their results through the tick constructor, so they keep that range too.
 */
#include "core/time/DateTime.h"

#include <chrono>
#include <stdexcept>

namespace Tamsel::Common {
namespace {

std::chrono::year_month_day CivilDate(int64_t ticks) {
    // The comparison subtracts one day for a negative remainder, so one tick before 1970 gives day
    // -1, 1969-12-31, not day 0.
    const auto daysFromUnixEpoch = (ticks - kUnixEpochTicks) / kTicksPerDay - ((ticks - kUnixEpochTicks) % kTicksPerDay < 0);
    return std::chrono::year_month_day{std::chrono::sys_days{std::chrono::days{daysFromUnixEpoch}}};
}

int64_t CheckedTicks(int64_t ticks) {
    if (ticks < DateTime::kMinTicks || ticks > DateTime::kMaxTicks)
        throw std::out_of_range("date-time outside the years 1 to 9999");
    return ticks;
}

}  // namespace

DateTime::DateTime(int64_t ticks, DateTimeKind kind) : ticks_(CheckedTicks(ticks)), kind_(kind) {}

DateTime::DateTime(int year, int month, int day, int hour, int minute, int second, DateTimeKind kind) : kind_(kind) {
    const std::chrono::year_month_day date{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                                           std::chrono::day{static_cast<unsigned>(day)}};
    // date.ok() turns down days the month lacks, such as February 30.
    if (year < 1 || year > 9999 || !date.ok() || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 ||
        second > 59)
        throw std::out_of_range("invalid date-time");
    const int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
    ticks_ = kUnixEpochTicks + days * kTicksPerDay + hour * kTicksPerHour + minute * kTicksPerMinute +
             second * kTicksPerSecond;
}

int DateTime::Year() const { return static_cast<int>(CivilDate(ticks_).year()); }
int DateTime::Month() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).month())); }
int DateTime::Day() const { return static_cast<int>(static_cast<unsigned>(CivilDate(ticks_).day())); }

DateTime DateTime::AddTicks(int64_t ticks) const {
    int64_t sum = 0;
    // The sum may overflow 64 bits before the constructor can check its range, so overflow is
    // caught here and reported with the same exception.
    if (__builtin_add_overflow(ticks_, ticks, &sum)) throw std::out_of_range("date-time outside the years 1 to 9999");
    return DateTime(sum, kind_);
}

DateTime DateTime::AddDays(int days) const { return AddTicks(int64_t{days} * kTicksPerDay); }

}  // namespace Tamsel::Common
