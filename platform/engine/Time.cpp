/*
 * Forwards each static call to the TimeState of whichever engine is current at that moment; no
 * time is stored here.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Engine.h"

namespace Tamsel::Engine {
namespace {
TimeState& Now() { return Engine::Current().time(); }
}  // namespace

// The narrowing costs precision as time grows: beyond 131072 seconds a float moves in steps of
// 1/64 second.
float Time::time() { return static_cast<float>(Now().time); }
double Time::timeAsDouble() { return Now().time; }
float Time::unscaledTime() { return static_cast<float>(Now().unscaledTime); }
float Time::realtimeSinceStartup() { return static_cast<float>(Now().realtimeSinceStartup); }
float Time::deltaTime() { return Now().deltaTime; }
float Time::unscaledDeltaTime() { return Now().unscaledDeltaTime; }
float Time::smoothDeltaTime() { return Now().smoothDeltaTime; }
float Time::fixedDeltaTime() { return Now().fixedDeltaTime; }
float Time::timeScale() { return Now().timeScale; }
// Negative scales become 0: -0.5 is stored as 0.
void Time::set_timeScale(float scale) { Now().timeScale = scale < 0 ? 0 : scale; }
int Time::frameCount() { return Now().frameCount; }

}  // namespace Tamsel::Engine
