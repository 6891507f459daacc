/*
 * Keeps the list of touches that game code polls during a frame. BeginFrame has to run before the
 * frame's Down, Move and Up calls, since it drops finished touches and zeroes the movement those
 * calls add up. TouchInput only reads the list of the current router and gives empty results
 * without one.
 */
#include "platform/ui/TouchInput.h"

#include <algorithm>

#include "platform/ui/PointerRouter.h"

namespace Tamsel::UI {

void TouchTracker::BeginFrame() {
    std::erase_if(touches_,
                  [](const Touch& t) { return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled; });
    for (auto& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
}

Touch* TouchTracker::Find(int fingerId) {
    for (auto& t : touches_) {
        // Finished touches stay listed until the next BeginFrame, so a finger that lifts and lands
        // again within one frame has two entries; skipping the finished one finds the live touch.
        if (t.fingerId == fingerId && t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) return &t;
    }
    return nullptr;
}

void TouchTracker::Down(int fingerId, glm::vec2 position) {
    // A second down without an up ends the first touch (as the router ends the first press).
    if (Touch* old = Find(fingerId)) old->phase = TouchPhase::Ended;
    touches_.push_back({fingerId, position, {0, 0}, TouchPhase::Began});
}

void TouchTracker::Move(int fingerId, glm::vec2 position) {
    Touch* t = Find(fingerId);
    if (!t || position == t->position) return;
    // Several moves in a frame add up: from x 10 to 14 to 20 gives a delta of 10, not 6.
    t->deltaPosition += position - t->position;
    t->position = position;
    // A touch that lands and moves in the same frame stays Began, so readers don't miss its start.
    if (t->phase != TouchPhase::Began) t->phase = TouchPhase::Moved;
}

void TouchTracker::Up(int fingerId, glm::vec2 position) {
    Touch* t = Find(fingerId);
    if (!t) return;
    t->deltaPosition += position - t->position;
    t->position = position;
    t->phase = TouchPhase::Ended;
}

int TouchInput::touchCount() {
    auto router = PointerRouter::current();
    return router ? static_cast<int>(router->touches().touches().size()) : 0;
}

Touch TouchInput::GetTouch(int index) {
    auto router = PointerRouter::current();
    if (!router || index < 0 || index >= static_cast<int>(router->touches().touches().size())) return {};
    return router->touches().touches()[static_cast<size_t>(index)];
}

std::vector<Touch> TouchInput::touches() {
    auto router = PointerRouter::current();
    return router ? router->touches().touches() : std::vector<Touch>{};
}

}  // namespace Tamsel::UI
