// Where TimeTools reads the time: the UTC wall clock and the local time zone's offset.
// The system clock serves by default; tests and tools install a ManualClock.
#pragma once

#include <cstdint>

#include "core/time/DateTime.h"

namespace Tamsel::Common {

class Clock {
public:
    virtual ~Clock() = default;
    // Ticks of the UTC wall clock now.
    virtual int64_t UtcNowTicks() const = 0;
    // Local minus UTC, in ticks, at the instant given in UTC ticks (daylight time included).
    virtual int64_t UtcOffsetTicksAt(int64_t utcTicks) const = 0;
};

class SystemClock final : public Clock {
public:
    int64_t UtcNowTicks() const override;
    int64_t UtcOffsetTicksAt(int64_t utcTicks) const override;
};

// A clock that shows a set instant and a fixed offset until it is moved.
class ManualClock final : public Clock {
public:
    ManualClock(DateTime utcNow, int offsetMinutes) : utcTicks_(utcNow.Ticks()), offsetMinutes_(offsetMinutes) {}

    void SetUtcNow(DateTime utcNow) { utcTicks_ = utcNow.Ticks(); }
    void Advance(int64_t ticks) { utcTicks_ += ticks; }
    void SetOffsetMinutes(int offsetMinutes) { offsetMinutes_ = offsetMinutes; }

    int64_t UtcNowTicks() const override { return utcTicks_; }
    int64_t UtcOffsetTicksAt(int64_t) const override { return offsetMinutes_ * kTicksPerMinute; }

private:
    int64_t utcTicks_;
    int64_t offsetMinutes_;
};

}  // namespace Tamsel::Common
