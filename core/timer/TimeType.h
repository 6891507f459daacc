// The two clocks of the timers: the engine's game time (scaled, the same throughout a frame)
// and real seconds since the application started.
#pragma once

#include "platform/engine/Time.h"

namespace Tamsel::Common {

enum class TimeType : int { GameTime = 0, RealTime = 1 };

inline float ReadClock(TimeType type) {
    return type == TimeType::RealTime ? Tamsel::Engine::Time::realtimeSinceStartup() : Tamsel::Engine::Time::time();
}

}  // namespace Tamsel::Common
