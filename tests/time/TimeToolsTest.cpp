// Time texts on a manual clock, in UTC and at UTC+8: stamps count from the Unix epoch,
// tests compare instants, local time only shows.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/time/TimeTools.h"

namespace {

using Tamsel::Common::DateTime;
using Tamsel::Common::DateTimeKind;
using Tamsel::Common::kTicksPerDay;
using Tamsel::Common::kTicksPerHour;
using Tamsel::Common::kTicksPerMillisecond;
using Tamsel::Common::kTicksPerMinute;
using Tamsel::Common::kTicksPerSecond;
using Tamsel::Common::ManualClock;
using Tamsel::Common::TimeTools;

constexpr int64_t kNowSeconds = 1710072000;  // 2024-03-10 12:00:00 UTC
// The extra 400 ms make lost fractions visible: the same instant is ...400 as a millisecond stamp
// but exactly kNowSeconds as a second stamp, and time left until a whole second always falls .4 s
// short.
constexpr int64_t kNowMilliseconds = kNowSeconds * 1000 + 400;  // the clock shows .4 s past it
constexpr int64_t kPastDeadline = 1709600700;  // 2024-03-05 01:05:00 UTC

struct Zone {
    // Must be whole hours: the expected hour and the test name both divide it by 60.
    int offsetMinutes;
    std::string pastDueText;  // kPastDeadline as the device shows it
    std::string stampText;
};

// Runs each test under a clock fixed at one instant and shown at the zone's offset, so a result
// that differs between zones can only come from the conversion to local time.
class TimeToolsInZone : public ::testing::TestWithParam<Zone> {
protected:
    void SetUp() override {
        clock_ = std::make_shared<ManualClock>(
            DateTime(2024, 3, 10, 12, 0, 0, DateTimeKind::Utc).AddTicks(400 * kTicksPerMillisecond),
            GetParam().offsetMinutes);
        TimeTools::SetClock(clock_);
    }
    // TimeTools keeps the clock between calls, so a null one puts the system clock back before the
    // next test runs.
    void TearDown() override { TimeTools::SetClock(nullptr); }

    std::shared_ptr<ManualClock> clock_;
};

TEST_P(TimeToolsInZone, StampsCountFromTheUnixEpoch) {
    EXPECT_EQ(TimeTools::NowTimeStamp(), kNowMilliseconds);
    EXPECT_EQ(TimeTools::DateTimeToStamp_Long(TimeTools::Now()), kNowMilliseconds);
    EXPECT_EQ(TimeTools::DateTimeToStamp_Long(TimeTools::UtcNow()), kNowMilliseconds);
    EXPECT_EQ(TimeTools::DateTimeToStamp(TimeTools::Now()), std::to_string(kNowMilliseconds));
    // With false the stamp is in whole seconds, so the .4 s is dropped.
    EXPECT_EQ(TimeTools::DateTimeToStampOutLong(TimeTools::Now(), false), kNowSeconds);
    // Noon UTC reads as 12 or, at UTC+8, as 20, still on the same day.
    EXPECT_EQ(TimeTools::Now().Hour(), 12 + GetParam().offsetMinutes / 60);

    const DateTime known(2023, 11, 14, 22, 13, 20, DateTimeKind::Utc);
    // Five routes to one instant: text and integer stamps in milliseconds, then GetTime, whose
    // flag is false for seconds and true for milliseconds.
    for (const DateTime& made : {TimeTools::StampToDateTime("1700000000000"), TimeTools::StampToDateTime(int64_t{1700000000000}),
                                 TimeTools::StampToDateTimeMilTime(1700000000000), TimeTools::GetTime(1700000000, false),
                                 TimeTools::GetTime(1700000000000, true)}) {
        EXPECT_EQ(made, known);
        EXPECT_EQ(made.Kind(), DateTimeKind::Utc);
        EXPECT_EQ(TimeTools::DateTimeToStamp_Long(made), 1700000000000);
    }
    // A local reading of the same instant gives the same stamp.
    EXPECT_EQ(TimeTools::DateTimeToStamp_Long(TimeTools::ToLocalTime(known)), 1700000000000);
    // This one takes ticks since the epoch, not seconds or milliseconds, and gives local time:
    // 01:05 UTC shows as 09:05 at UTC+8.
    EXPECT_EQ(TimeTools::StampToDateTimeReturnStr(kPastDeadline * kTicksPerSecond), GetParam().stampText);
}

TEST_P(TimeToolsInZone, ExpiryFiresAtTheSameInstantInEveryZone) {
    EXPECT_TRUE(TimeTools::HasExpired(TimeTools::NowTimeStamp() - 1));
    EXPECT_FALSE(TimeTools::HasExpired(TimeTools::NowTimeStamp() + 60000));
    // Units differ between the checks: IsPastDue takes seconds, while HasExpired and
    // IsPastDueBySec take milliseconds.
    EXPECT_TRUE(TimeTools::IsPastDue(kNowSeconds - 1));
    EXPECT_FALSE(TimeTools::IsPastDue(kNowSeconds + 60));
    EXPECT_TRUE(TimeTools::IsPastDueBySec(kNowMilliseconds - 1));
    EXPECT_FALSE(TimeTools::IsPastDueBySec(kNowMilliseconds + 1000));
    // -1 stands for no deadline; read as an instant it would lie just before 1970 and count as
    // past due.
    EXPECT_FALSE(TimeTools::IsPastDue(-1));
    EXPECT_FALSE(TimeTools::IsPastDueBySec(-1));
}

TEST_P(TimeToolsInZone, ValidityAndCountdownTexts) {
    struct Case {
        int64_t secondsAhead;  // deadline after the whole second of now (now is .4 s later)
        std::string validity, countdown;
    };
    // Fractions are cut, not rounded: 3 h 5 min ahead leaves 3:04:59.6, hence 4 minutes and
    // "3:4:59". With days left the countdown is days:hours:minutes, unpadded; below an hour it is
    // padded minutes:seconds. In the last case the deadline passed .4 s ago, yet both texts still
    // show zero instead of the expired form.
    const Case cases[] = {
        {2 * 86400 + 3 * 3600 + 4 * 60 + 30, "有效期: 2天3小时4分", "2:3:4"},
        {3 * 3600 + 5 * 60, "有效期: 3小时4分", "3:4:59"},
        {91, "有效期: 1分", "01:30"},
        {30, "有效期 ：0分", "00:29"},
        {0, "有效期 ：0分", "00:00"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.secondsAhead);
        EXPECT_EQ(TimeTools::GetTargetTimes(kNowSeconds + c.secondsAhead), c.validity);
        EXPECT_EQ(TimeTools::GetTargetTimesBySpecial(kNowSeconds + c.secondsAhead), c.countdown);
    }
    // A past deadline shows its local date and time: month, day and hour unpadded, minute padded.
    EXPECT_EQ(TimeTools::GetTargetTimes(kPastDeadline), GetParam().pastDueText);
    EXPECT_EQ(TimeTools::GetTargetTimesBySpecial(kPastDeadline), "-1");
}

TEST_P(TimeToolsInZone, FreezeFollowsTheDeadline) {
    const int64_t yesterday = kNowSeconds - 86400;
    // A freeze runs for the given days after the deadline. Three days from yesterday end two days
    // from now, less .4 s, so 1 day and 23 whole hours remain.
    EXPECT_TRUE(TimeTools::IsInFreeze(yesterday, 3));
    EXPECT_EQ(TimeTools::GetTargetTimesWithFreeze(yesterday, 3), "距离炫酷值失效：1天23小时");
    EXPECT_FALSE(TimeTools::IsInFreeze(yesterday, 1));  // ended .4 s ago
    EXPECT_FALSE(TimeTools::IsInFreeze(kNowSeconds + 60, 3));  // not past due yet
}

TEST_P(TimeToolsInZone, ComponentsOfTheTimeLeft) {
    const int64_t left = 1 * kTicksPerDay + 2 * kTicksPerHour + 3 * kTicksPerMinute + 4 * kTicksPerSecond;
    // The last end is built from bare ticks and counts as local time; taken as UTC, it would be 8
    // hours too far ahead at UTC+8.
    for (const DateTime& end : {TimeTools::Now().AddTicks(left), TimeTools::UtcNow().AddTicks(left),
                                DateTime(TimeTools::Now().Ticks() + left)}) {
        // Each getter returns one component, not a total: 26 hours left give 1 day and 2 hours.
        EXPECT_EQ(TimeTools::GetDays(end), 1);
        EXPECT_EQ(TimeTools::GetHours(end), 2);
        EXPECT_EQ(TimeTools::GetMinutes(end), 3);
        EXPECT_EQ(TimeTools::GetSeconds(end), 4);
    }
    EXPECT_EQ(TimeTools::GetHours(TimeTools::Now().AddTicks(-2 * kTicksPerHour)), -2);
}

// The suffix becomes part of the test name, where a minus sign is not allowed, so a zone west of
// UTC needs another naming.
INSTANTIATE_TEST_SUITE_P(Zones, TimeToolsInZone,
                         ::testing::Values(Zone{0, "已过期: 2024/3/5  1:05", "2024/03/05 01:05"},
                                           Zone{8 * 60, "已过期: 2024/3/5  9:05", "2024/03/05 09:05"}),
                         [](const auto& info) { return "UtcPlus" + std::to_string(info.param.offsetMinutes / 60); });

TEST(TimeTools, FormatsDurations) {
    // Hours appear only when they are not zero, and 5.9 s is cut to 5. A negative duration carries
    // its sign into each nonzero part, so -65 gives -1 and -5. NaN reads as zero, and a huge value
    // stops at the largest 32-bit hour count.
    const std::vector<std::pair<float, std::string>> cases = {
        {3725.0f, "01:02:05"}, {65.0f, "01:05"}, {5.9f, "00:05"}, {0.0f, "00:00"},
        {-5.0f, "00:-05"},     {-65.0f, "-01:-05"}, {std::nanf(""), "00:00"}, {1e30f, "2147483647:44:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(TimeTools::GetFormatedTime(seconds), text) << seconds;
}

TEST(TimeTools, ShortestStampSkipsNoneAndZero) {
    struct Case {
        std::vector<int64_t> times, sorted;
        int64_t shortest;
    };
    const std::vector<Case> cases = {
        {{0, -1, 30, 20}, {-1, 0, 20, 30}, 20},
        {{0, -1}, {-1, 0}, -1},
        {{}, {}, -1},
    };
    // Copied on purpose, since the call sorts the vector it is given. The result is the first
    // positive stamp, or -1 when there is none.
    for (auto c : cases) {
        EXPECT_EQ(TimeTools::GetShoretsTimeLong(c.times), c.shortest);
        EXPECT_EQ(c.times, c.sorted);
    }
}

TEST(TimeTools, RefusesBadStampsAndDatesOutOfRange) {
    // Leading space and one sign are accepted. The four appended zeros turn milliseconds into
    // ticks, so "12" becomes 120000 ticks, and a trailing space ends up inside the number and is
    // refused.
    EXPECT_EQ(TimeTools::DateTimeToStamp_Long(TimeTools::StampToDateTime(" +12")), 12);
    EXPECT_EQ(TimeTools::DateTimeToStamp_Long(TimeTools::StampToDateTime("-5")), -5);
    EXPECT_EQ(TimeTools::StampToDateTime(""), TimeTools::StartTime_UTC);  // "" + "0000" reads as 0
    for (const char* bad : {"12a", "+-5", "1 2", "12 ", "0x10"})
        EXPECT_THROW(TimeTools::StampToDateTime(bad), std::invalid_argument) << bad;
    EXPECT_THROW(TimeTools::StampToDateTime("99999999999999999999"), std::overflow_error);
    // About 9.2e15 ms at 10000 ticks each no longer fits 64 bits.
    EXPECT_THROW(TimeTools::StampToDateTimeMilTime(std::numeric_limits<int64_t>::max() / 1000), std::overflow_error);
    // Roughly 31,700 years after 1970, far beyond year 9999, the last a DateTime holds.
    EXPECT_THROW(TimeTools::StampToDateTime(int64_t{1'000'000'000'000'000}), std::out_of_range);
    EXPECT_THROW(TimeTools::GetTime(std::numeric_limits<int64_t>::max(), false), std::out_of_range);
    EXPECT_THROW(DateTime(9999, 12, 31).AddDays(1), std::out_of_range);
    EXPECT_THROW(DateTime(2023, 2, 29), std::out_of_range);
}

TEST(TimeTools, SystemClockIsTheDefault) {
    TimeTools::SetClock(nullptr);
    const auto unixMs = std::chrono::duration_cast<std::chrono::milliseconds>(
                            std::chrono::system_clock::now().time_since_epoch()).count();
    // The two clock readings are taken one after the other, so they may differ; 5 s leaves room
    // for a slow machine.
    EXPECT_NEAR(static_cast<double>(TimeTools::NowTimeStamp()), static_cast<double>(unixMs), 5000.0);
    EXPECT_FALSE(TimeTools::HasExpired(TimeTools::NowTimeStamp() + 60000));
}

}  // namespace
