/*
 * Reads the system's UTC time as ticks and asks the C library for the zone's offset at a given
 * instant.
 */
#include "core/time/Clock.h"

#include <chrono>
#include <ctime>

namespace Tamsel::Common {

int64_t SystemClock::UtcNowTicks() const {
    const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
    return kUnixEpochTicks + std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10'000'000>>>(sinceEpoch).count();
}

int64_t SystemClock::UtcOffsetTicksAt(int64_t utcTicks) const {
    const int64_t unixTicks = utcTicks - kUnixEpochTicks;
    // Rounds down, since division truncates toward zero: one tick before 1970 gives 0 - 1 = second
    // -1.
    const std::time_t seconds = static_cast<std::time_t>(unixTicks / kTicksPerSecond - (unixTicks % kTicksPerSecond < 0));
    std::tm local{};
    if (localtime_r(&seconds, &local) == nullptr) return 0;
    return int64_t{local.tm_gmtoff} * kTicksPerSecond;
}

}  // namespace Tamsel::Common
