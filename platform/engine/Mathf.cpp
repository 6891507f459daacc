#include "platform/engine/Mathf.h"

#include "platform/engine/Time.h"

namespace Tamsel::Engine::Mathf {

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime, float maxSpeed,
                 float deltaTime) {
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * deltaTime;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    const float originalTarget = target;
    const float maxChange = maxSpeed * smoothTime;
    const float change = Clamp(current - target, -maxChange, maxChange);
    target = current - change;
    const float temp = (currentVelocity + omega * change) * deltaTime;
    currentVelocity = (currentVelocity - omega * temp) * decay;
    float output = target + (change + temp) * decay;
    // Overshoot guard: never past the target. The velocity there is 0 (also for a frame of no
    // time, where dividing the step by the frame time would give no number).
    if ((originalTarget - current > 0.0f) == (output > originalTarget)) {
        output = originalTarget;
        currentVelocity = 0.0f;
    }
    return output;
}

float SmoothDamp(float current, float target, float& currentVelocity, float smoothTime) {
    return SmoothDamp(current, target, currentVelocity, smoothTime, std::numeric_limits<float>::infinity(),
                      Time::deltaTime());
}

bool SubnormalsPreserved() {
    // volatile keeps the compiler from folding the arithmetic at build time.
    volatile float tiny = Epsilon;
    volatile float eight = 8.0f;
    const float product = tiny * eight;
    volatile float half = std::numeric_limits<float>::min() / 2.0f;  // a subnormal operand
    const float sum = half + tiny;
    return product > 0.0f && sum > half;
}

}  // namespace Tamsel::Engine::Mathf
