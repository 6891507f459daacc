// A scripted pointer: actions pinned to frame numbers, played through a pointer router while
// the engine steps at a fixed frame rate. Frame N is the engine's N-th frame; an action for
// frame N is queued just before that frame and delivered early in it.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/ui/PointerRouter.h"

namespace Tamsel::UI {

class PointerTimeline {
public:
    static constexpr float kFrameSeconds = 1.0f / 30.0f;

    PointerTimeline(Tamsel::Engine::Engine& engine, PointerRouter& router, float frameSeconds = kFrameSeconds);

    PointerTimeline& Down(int frame, glm::vec2 position, int pointerId = 0);
    PointerTimeline& Move(int frame, glm::vec2 position, int pointerId = 0);
    PointerTimeline& Up(int frame, glm::vec2 position, int pointerId = 0);

    // Steps the engine until its frame count reaches lastFrame.
    void RunTo(int lastFrame);

private:
    enum class Kind { Down, Move, Up };
    struct Step {
        Kind kind;
        glm::vec2 position;
        int pointerId;
    };
    PointerTimeline& Add(int frame, Kind kind, glm::vec2 position, int pointerId);

    Tamsel::Engine::Engine& engine_;
    PointerRouter& router_;
    float frameSeconds_;
    std::map<int, std::vector<Step>> steps_;
};

}  // namespace Tamsel::UI
