// Conversions between numeric stamps and date-times, expiry tests, and the fixed texts
// for a validity period, a freeze period after it, and countdowns.
//
// Every stamp counts from one origin, the Unix epoch 1970-01-01 00:00 UTC. Stamps become
// UTC date-times; tests compare instants (a local date-time is converted with the clock's
// offset first), and the local time zone is used only to display a date-time. So expiry
// fires at the same instant whatever the device's time zone.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/time/Clock.h"
#include "core/time/DateTime.h"

namespace Tamsel::Common {

class TimeTools {
public:
    TimeTools() = delete;

    // Composite formats: {n} is argument n in decimal, {n:D2} at least two digits.
    static constexpr std::string_view pastdueFormate = "已过期: {0}/{1}/{2}  {3}:{4}";
    static constexpr std::string_view nonePastFormat_Day = "有效期: {0}天{1}小时{2}分";
    static constexpr std::string_view nonePastFormat_Min = "有效期: {0}小时{1}分";
    static constexpr std::string_view nonePastFormat_Second = "有效期: {0}分";
    static constexpr std::string_view freezeHadTime = "距离炫酷值失效：{0}天{1}小时";
    static constexpr std::string_view nonePastFormat_HourMinSec = "{0}:{1}:{2}";
    static constexpr std::string_view nonePastFormat_MinSec = "{0:D2}:{1:D2}";
    static constexpr std::string_view nonePastFormat_SecOnly = "{0:D2}:{1:D2}";
    static constexpr std::string_view normalFormat_HH_mm_ss = "{0:D2}:{1:D2}:{2:D2}";
    static const DateTime StartTime_UTC;

    // The clock every operation reads; none restores the system clock.
    static void SetClock(std::shared_ptr<const Clock> clock);
    static const Clock& CurrentClock();

    static DateTime Now();     // local wall clock
    static DateTime UtcNow();  // UTC wall clock
    static DateTime ToUniversalTime(DateTime value);  // Unspecified counts as local
    static DateTime ToLocalTime(DateTime value);

    // Stamps to UTC date-times. The text form appends "0000" and reads ticks: it throws
    // std::invalid_argument unless the text is a decimal integer, std::overflow_error
    // beyond 64 bits; a result outside the years 1 to 9999 throws std::out_of_range.
    static DateTime StampToDateTime(std::string_view timeStamp);
    static DateTime StampToDateTime(int64_t mTime);
    static DateTime StampToDateTimeMilTime(int64_t d);
    // Ticks (100 ns units) after the epoch, shown in local time as "yyyy/MM/dd HH:mm".
    static std::string StampToDateTimeReturnStr(int64_t timeStamp);
    static DateTime GetTime(int64_t TimeStamp, bool AccurateToMilliseconds);

    // Date-times to milliseconds (or seconds) since the epoch, truncated toward zero.
    static std::string DateTimeToStamp(DateTime now);
    static int64_t DateTimeToStamp_Long(DateTime now);
    static int64_t DateTimeToStampOutLong(DateTime now, bool AccurateToMilliseconds);
    static int64_t NowTimeStamp();

    static bool HasExpired(int64_t timeStamp);   // milliseconds
    static bool IsPastDue(int64_t timdStamp);    // seconds; -1 never
    static bool IsPastDueBySec(int64_t timdStamp);  // milliseconds despite the name; -1 never

    // Components of endtime minus now.
    static int GetDays(DateTime endtime);
    static int GetHours(DateTime endtime);
    static int GetMinutes(DateTime endtime);
    static int GetSeconds(DateTime endtime);

    // Sorts the list ascending in place; the smallest element that is neither -1 nor 0,
    // else -1.
    static int64_t GetShoretsTimeLong(std::vector<int64_t>& times);

    // Deadlines in seconds since the epoch.
    static std::string GetTargetTimes(int64_t deadLinetimeTamp);
    static bool IsInFreeze(int64_t deadLinetimeTamp, int targetDaysFreeze);
    static std::string GetTargetTimesWithFreeze(int64_t deadLinetimeTamp, int targetDaysFreeze);
    static std::string GetTargetTimesBySpecial(int64_t deadLinetimeTamp);

    // A duration in seconds as HH:mm:ss, or mm:ss under an hour.
    static std::string GetFormatedTime(float secondTime);
};

}  // namespace Tamsel::Common
