/*
 * Registers a callback with the current engine, using a shared token to tell whether that
 * registration still exists.
 */
#include "platform/web/MainLoopHook.h"

#include "platform/engine/Engine.h"

namespace Tamsel::Web {

MainLoopHook::MainLoopHook(std::function<void()> onFrame)
    : onFrame_(std::make_shared<std::function<void()>>(std::move(onFrame))) {}

void MainLoopHook::Ensure() {
    if (!registration_.expired() || !Engine::Engine::HasCurrent()) return;
    auto token = std::make_shared<int>(0);
    // Only the hook's lambda keeps the token after return, so dropping the hook expires
    // registration_.
    registration_ = token;
    Engine::Engine::Current().AddFrameHook(Engine::FramePhase::EarlyUpdate,
                                           [fn = onFrame_, token] { (*fn)(); });
}

}  // namespace Tamsel::Web
