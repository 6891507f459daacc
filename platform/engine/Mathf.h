// Float helpers with the engine's semantics.
//
// The approximate compare relies on subnormal floats: 8 x the smallest positive float is a
// subnormal, so a build that flushes subnormals to zero (fast-math, flush-to-zero) changes
// what it answers near 0. Such builds are refused here, and a test checks the running code.
#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#if defined(__FAST_MATH__)
#error "the engine's float compare needs IEEE subnormals: build without -ffast-math"
#endif

namespace Tamsel::Engine::Mathf {

// The smallest positive float (a subnormal).
inline constexpr float Epsilon = std::numeric_limits<float>::denorm_min();
inline constexpr float PI = 3.14159265358979323846f;
inline constexpr float Deg2Rad = PI / 180.0f;
inline constexpr float Rad2Deg = 180.0f / PI;

// a equals b when |b - a| < max(0.000001 * max(|a|, |b|), 8 * Epsilon).
inline bool Approximately(float a, float b) {
    return std::fabs(b - a) < std::max(0.000001f * std::max(std::fabs(a), std::fabs(b)), Epsilon * 8.0f);
}

inline float Clamp(float value, float min, float max) { return value < min ? min : (value > max ? max : value); }
inline float Clamp01(float value) { return Clamp(value, 0.0f, 1.0f); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
// value wrapped into [0, length).
inline float Repeat(float value, float length) {
    return Clamp(value - std::floor(value / length) * length, 0.0f, length);
}

// Critically damped smoothing of `current` toward `target` over about `smoothTime` seconds
// (at least 0.0001), with the exponential decay approximated by 1 / (1 + x + 0.48 x^2 +
// 0.235 x^3). currentVelocity is carried from call to call; the step toward the target is
// at most maxSpeed * smoothTime; a step that would pass the target stops on it with the
// velocity 0.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime);
// The same without a speed limit, over the current frame's game time.
float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime);

// True when subnormal floats survive arithmetic in the calling thread (no flush-to-zero or
// denormals-are-zero mode is set).
bool SubnormalsPreserved();

}  // namespace Tamsel::Engine::Mathf
