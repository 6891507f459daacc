/*
 * Converts between Unix stamps and date-times, tests deadlines and words the time left, all
 * against one replaceable clock. A stamp is scaled to ticks and added to the 1970 start, which
 * gives a UTC date-time; Remaining subtracts the clock's time from it, and the text methods pick a
 * pattern by the largest unit left. Stamp units differ by method (ticks, milliseconds or seconds),
 * so check the scaling before passing one method's value to another. Local time enters only
 * through ToLocalTime and ToUniversalTime.
 */
#include "core/time/TimeTools.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <initializer_list>
#include <limits>
#include <stdexcept>

namespace Tamsel::Common {
namespace {

// Built on first use, so the clock is ready even when another static initializer asks for the
// time. Returned by reference so that SetClock can replace it.
std::shared_ptr<const Clock>& InstalledClock() {
    static std::shared_ptr<const Clock> clock = std::make_shared<SystemClock>();
    return clock;
}

// An argument of the fixed formats: a number, or a text already formatted.
struct FormatArg {
    FormatArg(int64_t value) : text(std::to_string(value)) {}
    FormatArg(std::string value) : text(std::move(value)) {}
    std::string text;
};

// Fills the {n} and {n:Dw} placeholders (at least w digits, after any minus sign) of one
// of the fixed formats.
std::string Format(std::string_view pattern, std::initializer_list<FormatArg> args) {
    std::string out;
    for (size_t i = 0; i < pattern.size();) {
        if (pattern[i] != '{') {
            out.push_back(pattern[i++]);
            continue;
        }
        // Patterns must be well formed: each opening brace needs its closing one, and the index
        // must be below the number of arguments, as neither is checked.
        const size_t close = pattern.find('}', i);
        const std::string_view field = pattern.substr(i + 1, close - i - 1);
        i = close + 1;
        size_t index = 0, width = 0;
        const auto colon = field.find(":D");
        std::from_chars(field.data(), field.data() + std::min(colon, field.size()), index);
        if (colon != std::string_view::npos) std::from_chars(field.data() + colon + 2, field.data() + field.size(), width);
        std::string text = args.begin()[index].text;
        const size_t sign = !text.empty() && text.front() == '-' ? 1 : 0;
        // Zeros go in after the sign: "-5" at width 2 becomes "-05", while "123" stays as it is.
        if (text.size() - sign < width) text.insert(sign, width - (text.size() - sign), '0');
        out += text;
    }
    return out;
}

std::string TwoDigits(int value) {
    std::string text = std::to_string(value);
    if (value >= 0 && value < 10) text.insert(text.begin(), '0');
    return text;
}

int64_t CheckedProduct(int64_t value, int64_t factor) {
    int64_t product = 0;
    if (__builtin_mul_overflow(value, factor, &product)) throw std::out_of_range("date-time outside the years 1 to 9999");
    return product;
}

// Reads a decimal 64-bit integer: leading white space and one sign allowed, nothing else.
int64_t ParseDecimal(std::string_view text) {
    const size_t start = text.find_first_not_of(" \t\n\v\f\r");
    // Text of white space alone gives npos, which min cuts to the full length; the empty rest is
    // then refused below.
    text.remove_prefix(std::min(start, text.size()));
    const bool negative = !text.empty() && text.front() == '-';
    if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
    if (text.empty() || text.find_first_not_of("0123456789") != std::string_view::npos)
        throw std::invalid_argument("stamp is not a decimal integer");
    uint64_t magnitude = 0;
    // The negative range reaches one further, to 2^63. Negating in unsigned arithmetic below
    // yields that lowest value without signed overflow.
    const auto limit = static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + (negative ? 1 : 0);
    if (std::from_chars(text.data(), text.data() + text.size(), magnitude).ec != std::errc{} || magnitude > limit)
        throw std::overflow_error("stamp does not fit in 64 bits");
    return negative ? static_cast<int64_t>(0 - magnitude) : static_cast<int64_t>(magnitude);
}

// Truncates toward zero; NaN gives 0 and values beyond int saturate.
int TruncateToInt(float value) {
    if (std::isnan(value)) return 0;
    // Casting a float outside int's range is undefined, so the limits are tested first. The int
    // maximum rounds up to 2^31 as a float, hence >= and not >.
    if (value >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
    if (value <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
    return static_cast<int>(value);
}

// Time left from now until the given date-time, between instants.
TimeSpan Remaining(DateTime until) { return TimeTools::ToUniversalTime(until) - TimeTools::UtcNow(); }

}  // namespace

const DateTime TimeTools::StartTime_UTC{kUnixEpochTicks, DateTimeKind::Utc};

void TimeTools::SetClock(std::shared_ptr<const Clock> clock) {
    // A null clock brings the system clock back, so CurrentClock always has an object to
    // dereference. A reference taken from it earlier may dangle after this call.
    InstalledClock() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

const Clock& TimeTools::CurrentClock() { return *InstalledClock(); }

DateTime TimeTools::UtcNow() { return DateTime(CurrentClock().UtcNowTicks(), DateTimeKind::Utc); }

DateTime TimeTools::Now() { return ToLocalTime(UtcNow()); }

DateTime TimeTools::ToUniversalTime(DateTime value) {
    if (value.Kind() == DateTimeKind::Utc) return value;
    const Clock& clock = CurrentClock();
    // The offset in force at the instant the local reading stands for.
    const int64_t guess = value.Ticks() - clock.UtcOffsetTicksAt(value.Ticks());
    // The first lookup treats the local reading as UTC and can land on the wrong side of a
    // daylight change. Say the offset goes from +1 h to +2 h at 01:00 UTC: local 01:30 first gets
    // +2 h, so the guess is 23:30 the day before; there the offset is +1 h, which gives the right
    // 00:30.
    return DateTime(value.Ticks() - clock.UtcOffsetTicksAt(guess), DateTimeKind::Utc);
}

DateTime TimeTools::ToLocalTime(DateTime value) {
    if (value.Kind() != DateTimeKind::Utc) return value;
    return DateTime(value.Ticks() + CurrentClock().UtcOffsetTicksAt(value.Ticks()), DateTimeKind::Local);
}

DateTime TimeTools::StampToDateTime(std::string_view timeStamp) {
    // Four more zeros turn milliseconds into ticks: "1500" becomes 15000000, 1.5 seconds after the
    // start.
    return StartTime_UTC.AddTicks(ParseDecimal(std::string(timeStamp) + "0000"));
}

DateTime TimeTools::StampToDateTime(int64_t mTime) {
    return StartTime_UTC.AddTicks(CheckedProduct(mTime, kTicksPerMillisecond));
}

// Goes through the text form, so a value too large for 64-bit ticks throws std::overflow_error,
// where the int64_t overload throws std::out_of_range.
DateTime TimeTools::StampToDateTimeMilTime(int64_t d) { return StampToDateTime(std::to_string(d)); }

std::string TimeTools::StampToDateTimeReturnStr(int64_t timeStamp) {
    // The argument counts ticks since 1970, not milliseconds.
    const DateTime local = ToLocalTime(StartTime_UTC.AddTicks(timeStamp));
    std::string year = std::to_string(local.Year());
    year.insert(0, 4 - std::min<size_t>(4, year.size()), '0');
    return year + "/" + TwoDigits(local.Month()) + "/" + TwoDigits(local.Day()) + " " + TwoDigits(local.Hour()) + ":" +
           TwoDigits(local.Minute());
}

DateTime TimeTools::GetTime(int64_t TimeStamp, bool AccurateToMilliseconds) {
    // 1500 means 1.5 seconds with the flag set and 25 minutes without it.
    return StartTime_UTC.AddTicks(CheckedProduct(TimeStamp, AccurateToMilliseconds ? kTicksPerMillisecond : kTicksPerSecond));
}

std::string TimeTools::DateTimeToStamp(DateTime now) { return std::to_string(DateTimeToStamp_Long(now)); }

int64_t TimeTools::DateTimeToStamp_Long(DateTime now) {
    return (ToUniversalTime(now) - StartTime_UTC).Ticks / kTicksPerMillisecond;
}

int64_t TimeTools::DateTimeToStampOutLong(DateTime now, bool AccurateToMilliseconds) {
    const int64_t milliseconds = DateTimeToStamp_Long(now);
    return AccurateToMilliseconds ? milliseconds : milliseconds / 1000;
}

int64_t TimeTools::NowTimeStamp() { return (UtcNow() - StartTime_UTC).Ticks / kTicksPerMillisecond; }

// Compares milliseconds and gives -1 no special meaning, unlike the two checks below.
bool TimeTools::HasExpired(int64_t timeStamp) { return timeStamp < NowTimeStamp(); }

bool TimeTools::IsPastDue(int64_t timdStamp) {
    // Takes seconds; -1 stands for no deadline. A deadline equal to the current second is not yet
    // past due.
    return timdStamp != -1 && timdStamp < DateTimeToStampOutLong(Now(), false);
}

bool TimeTools::IsPastDueBySec(int64_t timdStamp) {
    // The true flag makes this a comparison in milliseconds, so the argument must be in
    // milliseconds too.
    return timdStamp != -1 && timdStamp < DateTimeToStampOutLong(Now(), true);
}

// These four return parts, not totals: with 1 day, 3 hours and 20 minutes left, GetHours gives 3.
// Past the end they turn zero or negative. Each reads the clock anew, so parts fetched one by one
// may belong to different moments.
int TimeTools::GetDays(DateTime endtime) { return Remaining(endtime).Days(); }
int TimeTools::GetHours(DateTime endtime) { return Remaining(endtime).Hours(); }
int TimeTools::GetMinutes(DateTime endtime) { return Remaining(endtime).Minutes(); }
int TimeTools::GetSeconds(DateTime endtime) { return Remaining(endtime).Seconds(); }

int64_t TimeTools::GetShoretsTimeLong(std::vector<int64_t>& times) {
    // Reorders the caller's vector. With {50, 0, -1, 20} the result is 20; -1 comes back when only
    // -1 and 0 are present or the list is empty.
    std::sort(times.begin(), times.end());
    const auto found = std::find_if(times.begin(), times.end(), [](int64_t t) { return t != -1 && t != 0; });
    return found == times.end() ? -1 : *found;
}

std::string TimeTools::GetTargetTimes(int64_t deadLinetimeTamp) {
    const bool pastDue = IsPastDue(deadLinetimeTamp);
    const DateTime t = GetTime(deadLinetimeTamp, false);
    if (pastDue) {
        const DateTime local = ToLocalTime(t);
        return Format(pastdueFormate, {local.Year(), local.Month(), local.Day(), local.Hour(), TwoDigits(local.Minute())});
    }
    const TimeSpan left = Remaining(t);
    // The first non-zero unit decides the pattern. Under a minute left, or a deadline of -1 (not
    // past due, but with a negative remainder), falls through to the fixed text.
    if (left.Days() > 0) return Format(nonePastFormat_Day, {left.Days(), left.Hours(), left.Minutes()});
    if (left.Hours() > 0) return Format(nonePastFormat_Min, {left.Hours(), left.Minutes()});
    if (left.Minutes() > 0) return Format(nonePastFormat_Second, {left.Minutes()});
    return "有效期 ：0分";
}

bool TimeTools::IsInFreeze(int64_t deadLinetimeTamp, int targetDaysFreeze) {
    if (!IsPastDue(deadLinetimeTamp)) return false;
    // The freeze begins once the deadline has passed and includes its last instant: 7 days after a
    // deadline at noon on the 10th, it still holds at noon on the 17th.
    return GetTime(deadLinetimeTamp, false).AddDays(targetDaysFreeze) >= UtcNow();
}

std::string TimeTools::GetTargetTimesWithFreeze(int64_t deadLinetimeTamp, int targetDaysFreeze) {
    // Does not test whether a freeze is running; after its end the parts are zero or negative.
    const TimeSpan left = Remaining(GetTime(deadLinetimeTamp, false).AddDays(targetDaysFreeze));
    return Format(freezeHadTime, {left.Days(), left.Hours()});
}

std::string TimeTools::GetTargetTimesBySpecial(int64_t deadLinetimeTamp) {
    if (IsPastDue(deadLinetimeTamp)) return "-1";
    const TimeSpan left = Remaining(GetTime(deadLinetimeTamp, false));
    if (left.Days() > 0) return Format(nonePastFormat_HourMinSec, {left.Days(), left.Hours(), left.Minutes()});
    if (left.Hours() > 0) return Format(nonePastFormat_HourMinSec, {left.Hours(), left.Minutes(), left.Seconds()});
    if (left.Minutes() > 0) return Format(nonePastFormat_MinSec, {left.Minutes(), left.Seconds()});
    // Minutes are 0 here but still passed, which keeps seconds at index 1 as in the branch above.
    if (left.Seconds() > 0) return Format(nonePastFormat_SecOnly, {left.Minutes(), left.Seconds()});
    return "00:00";
}

std::string TimeTools::GetFormatedTime(float secondTime) {
    // Hours are not folded into days. 3725.9 gives 1, 2 and 5, fractions dropped; 90000 gives 25
    // hours.
    const int hours = TruncateToInt(secondTime / 60.0f / 60.0f);
    const int minutes = TruncateToInt(std::fmod(secondTime / 60.0f, 60.0f));
    const int seconds = TruncateToInt(std::fmod(secondTime, 60.0f));
    if (hours > 0) return Format(normalFormat_HH_mm_ss, {hours, minutes, seconds});
    return Format(minutes > 0 ? nonePastFormat_MinSec : nonePastFormat_SecOnly, {minutes, seconds});
}

}  // namespace Tamsel::Common
