// A fresh engine stepped at 30 frames per second; each frame the module list is ticked after
// the engine's frame, as the application's first-scene component does.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "core/log/UnityLogHelper.h"
#include "core/timer/ModuleContext.h"
#include "platform/engine/Engine.h"
#include "tests/events/ConsoleCapture.h"

namespace Tamsel::Testing {

class FrameClock {
public:
    static constexpr float kFrame = 1.0f / 30.0f;

    FrameClock() {
        Tamsel::Common::UnityLogHelper::ResetForTesting();
        module->Init();
        Tamsel::Common::ModuleContext::currentModule = module;
    }
    ~FrameClock() {
        Tamsel::Common::ModuleContext::currentModule = nullptr;
        Tamsel::Common::UnityLogHelper::ResetForTesting();
    }

    int frame() const { return engine.time().frameCount; }
    void set_timeScale(float scale) { engine.time().timeScale = scale; }

    // One engine frame, then the module list tick.
    void Step(float seconds = kFrame) {
        engine.Step(seconds);
        module->Update();
    }
    void StepTo(int targetFrame) {
        while (frame() < targetFrame) Step();
    }

    Tamsel::Engine::Engine engine;
    ConsoleCapture console;
    std::shared_ptr<Tamsel::Common::LogicModule> module = std::make_shared<Tamsel::Common::LogicModule>();
};

}  // namespace Tamsel::Testing
