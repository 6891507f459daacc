// The frame-rate display of debug builds: on its first run it switches its object off unless
// the build mode is "debug" (any case); then every checkInterval seconds of real time it
// writes the frames per second since the last check, "FPS:{0:F1}", into fpsText.
#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/ui/Text.h"

namespace Tamsel {

class FPSChecker : public Engine::Component {
public:
    float checkInterval = 0.5f;
    float fps = 0;
    std::shared_ptr<UI::Text> fpsText;  // set with the object
    int totalFrames = 0;
    // Real time of the last check. 0 at first: the first value divides the frames counted
    // since the component started by the real time since the app started.
    float preCheckTime = 0;

protected:
    void Start() override;
    void Update() override;
};

}  // namespace Tamsel
