// The pointer router: pointer actions injected by the input layer (or a test) are
// queued and delivered early in the next frame, before components update, to the objects
// under the pointer: enter and exit, down, up, click, begin drag, drag and end drag.
//
// Pointer ids 0 and up are touches: a touch enters its object when it goes down and leaves
// it when it goes up. kMousePointerId is the mouse, which hovers between presses.
//
// Delivery, per action:
//   down: enter; down to the nearest object that takes it (else the press goes to the
//         nearest that takes clicks); the nearest object that takes drags is noted.
//   move: enter and exit; once the pointer is dragThresholdPixels away from where it went
//         down, begin drag (and, when the drag object is not the pressed one, up to the
//         pressed one, which then gets no click); then drag on each move that moves.
//   up:   the move first, then up to the pressed object, click when the pointer is still
//         over the object that takes clicks and that object got the press, end drag, and
//         for a touch exit.
#pragma once

#include <glm/vec2.hpp>
#include <map>
#include <memory>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/ui/PointerData.h"
#include "platform/ui/TouchInput.h"

namespace Tamsel::UI {

class PointerRouter : public Tamsel::Engine::Component {
public:
    static constexpr int kMousePointerId = -1;

    // The enabled router that was enabled last, or none.
    static std::shared_ptr<PointerRouter> current();

    int dragThresholdPixels = 10;

    // Queued for the next frame; ignored while the router is off.
    void PointerDown(glm::vec2 position, int pointerId = 0);
    void PointerMove(glm::vec2 position, int pointerId = 0);
    void PointerUp(glm::vec2 position, int pointerId = 0);

    // The state of a pointer the router has seen, or none.
    const PointerData* pointer(int pointerId) const;
    size_t pendingActionCount() const { return queue_.size(); }
    // The touches as of this frame's delivery (see TouchInput.h).
    const TouchTracker& touches() const { return touches_; }

    // The topmost object under the point, or none.
    std::shared_ptr<Tamsel::Engine::GameObject> TopObjectAt(glm::vec2 position) const;

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    enum class ActionKind { Down, Move, Up };
    struct Action {
        ActionKind kind;
        glm::vec2 position;
        int pointerId;
    };

    void Queue(ActionKind kind, glm::vec2 position, int pointerId);
    void DeliverQueued();
    void Apply(const Action& action);
    PointerData& DataFor(int pointerId);
    void UpdatePosition(PointerData& data, glm::vec2 position);
    void HandleEnterExit(PointerData& data, const std::shared_ptr<Tamsel::Engine::GameObject>& target);
    void ProcessPress(PointerData& data);
    void ProcessMove(PointerData& data);
    void ProcessRelease(PointerData& data);

    std::vector<Action> queue_;
    std::map<int, PointerData> pointers_;
    TouchTracker touches_;
    int hookId_ = 0;
};

}  // namespace Tamsel::UI
