/*
 * Files pointer actions under frame numbers and feeds them to the router as the engine advances.
 * Down, Move and Up all store their step through Add, and RunTo queues the steps of the coming
 * frame before it steps the engine. RunTo picks up from the engine's current count, so a script
 * can be played in stages, with later steps added in between.
 */
#include "platform/ui/PointerTimeline.h"

namespace Tamsel::UI {

PointerTimeline::PointerTimeline(Tamsel::Engine::Engine& engine, PointerRouter& router, float frameSeconds)
    : engine_(engine), router_(router), frameSeconds_(frameSeconds) {}

// Steps that share a frame are queued in the order they were added, so a Down and an Up on one
// frame must be added in that order.
PointerTimeline& PointerTimeline::Add(int frame, Kind kind, glm::vec2 position, int pointerId) {
    steps_[frame].push_back({kind, position, pointerId});
    return *this;
}

PointerTimeline& PointerTimeline::Down(int frame, glm::vec2 position, int pointerId) {
    return Add(frame, Kind::Down, position, pointerId);
}
PointerTimeline& PointerTimeline::Move(int frame, glm::vec2 position, int pointerId) {
    return Add(frame, Kind::Move, position, pointerId);
}
PointerTimeline& PointerTimeline::Up(int frame, glm::vec2 position, int pointerId) {
    return Add(frame, Kind::Up, position, pointerId);
}

void PointerTimeline::RunTo(int lastFrame) {
    while (engine_.time().frameCount < lastFrame) {
        const int next = engine_.time().frameCount + 1;
        // With the count at 3 and lastFrame 5, this looks up frames 4 and 5; a step filed for
        // frame 3 or earlier is not played.
        if (auto it = steps_.find(next); it != steps_.end()) {
            for (const auto& step : it->second) {
                switch (step.kind) {
                    case Kind::Down:
                        router_.PointerDown(step.position, step.pointerId);
                        break;
                    case Kind::Move:
                        router_.PointerMove(step.position, step.pointerId);
                        break;
                    case Kind::Up:
                        router_.PointerUp(step.position, step.pointerId);
                        break;
                }
            }
        }
        engine_.Step(frameSeconds_);
    }
}

}  // namespace Tamsel::UI
