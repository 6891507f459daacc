/*
 * Turns queued pointer actions into enter, exit, press, click and drag notifications. PointerDown,
 * PointerMove and PointerUp only queue; a frame hook in the early update applies the batch in
 * order. For each action the pointer's position and topmost hit are refreshed first, and the
 * hover, press, move and release steps then work from that one hit. What a pointer has pressed,
 * hovered or dragged is kept in its PointerData between actions, mostly as weak references, so
 * each step has to cope with objects that are gone.
 */
#include "platform/ui/PointerRouter.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/HitTest.h"
#include "platform/ui/PointerDispatch.h"

namespace Tamsel::UI {
namespace {
using Tamsel::Engine::GameObject;
using ObjectPtr = std::shared_ptr<GameObject>;

// The router enabled last; weak, so it doesn't keep the component alive.
std::weak_ptr<PointerRouter> g_current;

// Presses closer together than this count as one multi-click.
constexpr float kMultiClickSeconds = 0.3f;

// The object and its ancestors, innermost first.
std::vector<ObjectPtr> Chain(ObjectPtr object) {
    std::vector<ObjectPtr> chain;
    for (; Tamsel::Engine::IsAlive(object); object = object->transform().parent()) chain.push_back(object);
    return chain;
}

bool Contains(const std::vector<ObjectPtr>& objects, const ObjectPtr& object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

ObjectPtr FindDragReceiver(const ObjectPtr& object) {
    // The nearest object that takes any part of a drag.
    for (auto o = object; o; o = o->transform().parent()) {
        // Any one of the three handlers is enough, so an object that only wants the end of a drag
        // still becomes the drag target.
        if (PointerDispatch::CanReceive<PointerDispatch::Drag>(*o) ||
            PointerDispatch::CanReceive<PointerDispatch::BeginDrag>(*o) ||
            PointerDispatch::CanReceive<PointerDispatch::EndDrag>(*o)) {
            return o;
        }
    }
    return nullptr;
}
}  // namespace

std::shared_ptr<PointerRouter> PointerRouter::current() {
    auto system = g_current.lock();
    return Tamsel::Engine::IsAlive(system) ? system : nullptr;
}

void PointerRouter::OnEnable() {
    g_current = std::static_pointer_cast<PointerRouter>(shared_from_this());
    // The hook holds a weak reference, so it neither keeps the router alive nor calls one that's
    // gone.
    std::weak_ptr<PointerRouter> self = g_current;
    hookId_ = Tamsel::Engine::Engine::Current().AddFrameHook(Tamsel::Engine::FramePhase::EarlyUpdate, [self] {
        if (auto system = self.lock(); system && system->isActiveAndEnabled()) system->DeliverQueued();
    });
}

void PointerRouter::OnDisable() {
    Tamsel::Engine::Engine::Current().RemoveFrameHook(hookId_);
    hookId_ = 0;
    // A disabled router forgets its pointers; pending actions are dropped, not replayed later.
    queue_.clear();
    pointers_.clear();
    touches_.Clear();
    // Only the current router clears the slot; an older one going off must not unseat the one
    // enabled after it.
    if (g_current.lock().get() == this) g_current.reset();
}

void PointerRouter::Queue(ActionKind kind, glm::vec2 position, int pointerId) {
    // A router that is off takes no input.
    if (isActiveAndEnabled()) queue_.push_back({kind, position, pointerId});
}

void PointerRouter::PointerDown(glm::vec2 position, int pointerId) { Queue(ActionKind::Down, position, pointerId); }
void PointerRouter::PointerMove(glm::vec2 position, int pointerId) { Queue(ActionKind::Move, position, pointerId); }
void PointerRouter::PointerUp(glm::vec2 position, int pointerId) { Queue(ActionKind::Up, position, pointerId); }

const PointerData* PointerRouter::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

ObjectPtr PointerRouter::TopObjectAt(glm::vec2 position) const {
    for (const auto& hit : HitTestAll(Tamsel::Engine::Engine::Current(), position)) {
        if (auto object = hit.gameObject.lock(); Tamsel::Engine::IsAlive(object)) return object;
    }
    return nullptr;
}

void PointerRouter::DeliverQueued() {
    // Actions queued by the handlers themselves wait for the next frame.
    auto actions = std::exchange(queue_, {});
    touches_.BeginFrame();
    for (const auto& action : actions) {
        // A handler may have switched the router off, in which case the rest of this batch is
        // dropped.
        if (!isActiveAndEnabled()) return;
        Apply(action);
    }
}

PointerData& PointerRouter::DataFor(int pointerId) {
    // Release leaves the entry in place, so pressCount and pressTime carry over to the next press
    // with the same id.
    auto [it, inserted] = pointers_.try_emplace(pointerId);
    if (inserted) it->second.pointerId = pointerId;
    return it->second;
}

void PointerRouter::Apply(const Action& action) {
    // touches_ is told before any handler of this action is called; the mouse is not recorded as a
    // touch.
    if (action.pointerId != kMousePointerId) {
        switch (action.kind) {
            case ActionKind::Down: touches_.Down(action.pointerId, action.position); break;
            case ActionKind::Move: touches_.Move(action.pointerId, action.position); break;
            case ActionKind::Up: touches_.Up(action.pointerId, action.position); break;
        }
    }
    PointerData& data = DataFor(action.pointerId);
    UpdatePosition(data, action.position);
    switch (action.kind) {
        case ActionKind::Down:
            if (data.pressed) ProcessRelease(data);  // a second down without an up ends the first press
            // Enter goes out before down, because a touch hovers nothing until it lands.
            HandleEnterExit(data, data.currentHit.gameObject.lock());
            ProcessPress(data);
            break;
        case ActionKind::Move:
            ProcessMove(data);
            break;
        case ActionKind::Up:
            // The way to the release point counts as a move: with a threshold of 10, a down at x 0
            // and an up at x 30 send BeginDrag and Drag before the release.
            ProcessMove(data);
            if (data.pressed) ProcessRelease(data);
            break;
    }
}

void PointerRouter::UpdatePosition(PointerData& data, glm::vec2 position) {
    data.delta = position - data.position;
    data.position = position;
    // Emptied first, so a point over nothing leaves no hit from the previous position behind.
    data.currentHit = {};
    for (const auto& hit : HitTestAll(Tamsel::Engine::Engine::Current(), position)) {
        if (hit.isValid()) {
            data.currentHit = hit;
            break;
        }
    }
}

// Compares the ancestor chains of the old and new target and notifies only where they differ:
// going from A to B inside one panel, A gets the exit, B the enter, and the panel hears nothing. A
// null target sends exits to the whole old chain.
void PointerRouter::HandleEnterExit(PointerData& data, const ObjectPtr& target) {
    const auto oldChain = Chain(data.hoverTarget.lock());
    const auto newChain = Chain(target);
    for (const auto& object : oldChain) {
        if (Contains(newChain, object)) continue;
        PointerDispatch::Deliver<PointerDispatch::PointerExit>(object, data);
        std::erase_if(data.hoveredObjects, [&](const auto& h) { return h.lock() == object || h.expired(); });
    }
    // Set between the two loops: exit handlers still read the old target, enter handlers the new
    // one.
    data.hoverTarget = target;
    for (const auto& object : newChain) {
        if (Contains(oldChain, object)) continue;
        data.hoveredObjects.push_back(object);
        PointerDispatch::Deliver<PointerDispatch::PointerEnter>(object, data);
    }
}

void PointerRouter::ProcessPress(PointerData& data) {
    const auto hit = data.currentHit.gameObject.lock();
    data.pressed = true;
    data.clickPending = true;
    data.dragging = false;
    // The jump from the pointer's last known place to the press is not a movement, so down
    // handlers read a zero delta.
    data.delta = {0, 0};
    data.pressPosition = data.position;
    data.pressHit = data.currentHit;

    auto pressed = PointerDispatch::DeliverUpward<PointerDispatch::PointerDown>(hit, data);
    // With no down handler in the chain, the nearest click handler becomes the press target;
    // otherwise the release would have nothing to compare with and a click-only object would never
    // be clicked.
    if (!pressed) pressed = PointerDispatch::FindReceiver<PointerDispatch::PointerClick>(hit);

    const float now = Tamsel::Engine::Time::unscaledTime();
    // Each gap is measured from the previous press, not the first: presses at 1.0, 1.2, 1.4 and
    // 1.9 seconds count 1, 2, 3 and 1. Neither place nor target matters.
    if (data.pressCount > 0 && now - data.pressTime < kMultiClickSeconds) {
        data.pressCount += 1;
    } else {
        data.pressCount = 1;
    }
    data.pressTime = now;
    data.pressTarget = pressed;
    data.rawPressTarget = hit;
    data.dragTarget = FindDragReceiver(hit);
}

void PointerRouter::ProcessMove(PointerData& data) {
    // A touch is over objects only while it is down; the mouse hovers.
    if (data.pressed || data.pointerId == kMousePointerId) HandleEnterExit(data, data.currentHit.gameObject.lock());
    if (!data.pressed) return;
    auto drag = data.dragTarget.lock();
    if (!Tamsel::Engine::IsAlive(drag)) return;
    // Straight distance from the press point, not the path travelled: with a threshold of 10, an
    // offset of (6, 8) is exactly 10 and starts the drag.
    if (!data.dragging && glm::distance(data.position, data.pressPosition) >= static_cast<float>(dragThresholdPixels)) {
        PointerDispatch::Deliver<PointerDispatch::BeginDrag>(drag, data);
        data.dragging = true;
        auto pressed = data.pressTarget.lock();
        // The drag belongs to another object, such as a list around the pressed button. The button
        // gets its up now and is forgotten, so the release sends it neither a second up nor a
        // click.
        if (pressed && pressed != drag) {
            PointerDispatch::Deliver<PointerDispatch::PointerUp>(pressed, data);
            data.clickPending = false;
            data.pressTarget.reset();
            data.rawPressTarget.reset();
        }
    }
    // The move that crosses the threshold sends both BeginDrag and Drag; an action at an unchanged
    // position sends no Drag.
    if (data.dragging && data.moved()) PointerDispatch::Deliver<PointerDispatch::Drag>(drag, data);
}

void PointerRouter::ProcessRelease(PointerData& data) {
    const auto hit = data.currentHit.gameObject.lock();
    const auto pressed = data.pressTarget.lock();
    // A press that found no target leaves this null, and Deliver then does nothing.
    PointerDispatch::Deliver<PointerDispatch::PointerUp>(pressed, data);
    const auto clickHandler = PointerDispatch::FindReceiver<PointerDispatch::PointerClick>(hit);
    // A click needs the press target to be the nearest click handler under the release point too.
    // A child that handles only down inside a clickable parent takes the press, so neither of them
    // gets a click.
    if (pressed && pressed == clickHandler && data.clickPending)
        PointerDispatch::Deliver<PointerDispatch::PointerClick>(pressed, data);
    if (data.dragging) PointerDispatch::Deliver<PointerDispatch::EndDrag>(data.dragTarget.lock(), data);

    // The press state is cleared only after up, click and EndDrag, whose handlers can still read
    // it.
    data.pressed = false;
    data.clickPending = false;
    data.dragging = false;
    data.pressTarget.reset();
    data.rawPressTarget.reset();
    data.dragTarget.reset();
    // A lifted touch is over nothing, so everything it hovered gets an exit; the mouse keeps its
    // hover.
    if (data.pointerId != kMousePointerId) HandleEnterExit(data, nullptr);
}

}  // namespace Tamsel::UI
