// Engine time, as the frame loop sets it. Game time is scaled and constant within a frame.
#pragma once

namespace Tamsel::Engine {

struct TimeState {
    double time = 0;                 // game time since start, scaled
    double unscaledTime = 0;         // frame time since start, unscaled
    double realtimeSinceStartup = 0; // real clock since start
    float deltaTime = 0;             // game time of the current frame
    float unscaledDeltaTime = 0;
    float smoothDeltaTime = 0;  // deltaTime smoothed: s += (deltaTime - s) * 0.2 each frame
    float fixedDeltaTime = 0.02f;
    float maximumDeltaTime = 1.0f / 3.0f;  // a long stall counts as at most this much game time
    float timeScale = 1;
    double fixedTime = 0;
    int frameCount = 0;
};

// Static view of the current engine's time.
class Time {
public:
    static float time();
    static double timeAsDouble();
    static float unscaledTime();
    static float realtimeSinceStartup();
    static float deltaTime();
    static float unscaledDeltaTime();
    static float smoothDeltaTime();
    static float fixedDeltaTime();
    static float timeScale();
    static void set_timeScale(float scale);
    static int frameCount();
};

}  // namespace Tamsel::Engine
