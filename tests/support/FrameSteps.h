// Steps the engine frame by frame until a condition holds, for tests that wait on real
// sockets: a short sleep per frame, and a bound on the frames so a fault cannot hang.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "platform/engine/Engine.h"

namespace Tamsel::Testing {

// Returns whether the condition came true within `maxFrames` frames.
inline bool StepUntil(Engine::Engine& engine, const std::function<bool()>& done, int maxFrames = 500) {
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        engine.Step(1.0f / 30.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
}

}  // namespace Tamsel::Testing
