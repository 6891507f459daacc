/*
 * Turns raw pointer input into enter, exit, press, click and drag events on scene objects. Input
 * calls just queue actions; a frame hook, added on enabling, delivers them in order early in the
 * frame. Each action first updates its pointer's position and raycast, then runs the press, move
 * or release step on state kept per pointer id, so several touches are tracked apart. A press
 * records which objects get the release, click and drag that follow. Disabling removes the hook
 * and clears the queue and the pointers.
 */
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "platform/ui/ExecuteEvents.h"
#include "platform/ui/Raycasting.h"

namespace Tamsel::UI {
namespace {
using Tamsel::Engine::GameObject;
using ObjectPtr = std::shared_ptr<GameObject>;

std::weak_ptr<EventSystem> g_current;

// Presses closer together than this count as one multi-click.
constexpr float kMultiClickSeconds = 0.3f;

// The object and its ancestors, innermost first.
std::vector<ObjectPtr> Chain(ObjectPtr object) {
    std::vector<ObjectPtr> chain;
    // Stops at the first object that is not alive, so a null or destroyed start gives an empty
    // chain.
    for (; Tamsel::Engine::IsAlive(object); object = object->transform().parent()) chain.push_back(object);
    return chain;
}

bool Contains(const std::vector<ObjectPtr>& objects, const ObjectPtr& object) {
    return std::find(objects.begin(), objects.end(), object) != objects.end();
}

ObjectPtr GetDragHandler(const ObjectPtr& object) {
    // The nearest object that takes any part of a drag.
    for (auto o = object; o; o = o->transform().parent()) {
        if (ExecuteEvents::CanHandle<ExecuteEvents::Drag>(*o) || ExecuteEvents::CanHandle<ExecuteEvents::BeginDrag>(*o) ||
            ExecuteEvents::CanHandle<ExecuteEvents::EndDrag>(*o)) {
            return o;
        }
    }
    return nullptr;
}
}  // namespace

std::shared_ptr<EventSystem> EventSystem::current() {
    auto system = g_current.lock();
    return Tamsel::Engine::IsAlive(system) ? system : nullptr;
}

void EventSystem::OnEnable() {
    g_current = std::static_pointer_cast<EventSystem>(shared_from_this());
    // The system enabled last is the current one. The hook holds it weakly, so it does not keep
    // the system alive.
    std::weak_ptr<EventSystem> self = g_current;
    hookId_ = Tamsel::Engine::Engine::Current().AddFrameHook(Tamsel::Engine::FramePhase::EarlyUpdate, [self] {
        if (auto system = self.lock(); system && system->isActiveAndEnabled()) system->DeliverQueued();
    });
}

void EventSystem::OnDisable() {
    Tamsel::Engine::Engine::Current().RemoveFrameHook(hookId_);
    hookId_ = 0;
    // A disabled system forgets its pointers; pending actions are dropped, not replayed later.
    queue_.clear();
    pointers_.clear();
    // Another system may have been enabled since and taken over; its place must not be cleared
    // here.
    if (g_current.lock().get() == this) g_current.reset();
}

void EventSystem::Queue(ActionKind kind, glm::vec2 position, int pointerId) {
    // A system that is off takes no input.
    if (isActiveAndEnabled()) queue_.push_back({kind, position, pointerId});
}

void EventSystem::PointerDown(glm::vec2 position, int pointerId) { Queue(ActionKind::Down, position, pointerId); }
void EventSystem::PointerMove(glm::vec2 position, int pointerId) { Queue(ActionKind::Move, position, pointerId); }
void EventSystem::PointerUp(glm::vec2 position, int pointerId) { Queue(ActionKind::Up, position, pointerId); }

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    return it == pointers_.end() ? nullptr : &it->second;
}

ObjectPtr EventSystem::RaycastTop(glm::vec2 position) const {
    for (const auto& hit : RaycastAll(Tamsel::Engine::Engine::Current(), position)) {
        if (auto object = hit.gameObject.lock(); Tamsel::Engine::IsAlive(object)) return object;
    }
    return nullptr;
}

void EventSystem::DeliverQueued() {
    // Actions queued by the handlers themselves wait for the next frame.
    auto actions = std::exchange(queue_, {});
    for (const auto& action : actions) {
        // A handler may switch the system off; the rest of this batch is then dropped.
        if (!isActiveAndEnabled()) return;
        Deliver(action);
    }
}

PointerEventData& EventSystem::DataFor(int pointerId) {
    auto [it, inserted] = pointers_.try_emplace(pointerId);
    if (inserted) it->second.pointerId = pointerId;
    return it->second;
}

void EventSystem::Deliver(const Action& action) {
    PointerEventData& data = DataFor(action.pointerId);
    // Done before any step, because the steps read the raycast from the pointer data. A release
    // forced by a second down therefore tests the new position.
    UpdatePosition(data, action.position);
    switch (action.kind) {
        case ActionKind::Down:
            if (data.pressed) ProcessRelease(data);  // a second down without an up ends the first press
            HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.lock());
            ProcessPress(data);
            break;
        case ActionKind::Move:
            ProcessMove(data);
            break;
        case ActionKind::Up:
            // Treated as a move first, so that a final change of position still reaches hover and
            // drag before the release.
            ProcessMove(data);
            if (data.pressed) ProcessRelease(data);
            break;
    }
}

void EventSystem::UpdatePosition(PointerEventData& data, glm::vec2 position) {
    data.delta = position - data.position;
    data.position = position;
    data.pointerCurrentRaycast = {};
    for (const auto& hit : RaycastAll(Tamsel::Engine::Engine::Current(), position)) {
        if (hit.isValid()) {
            data.pointerCurrentRaycast = hit;
            break;
        }
    }
}

// Objects on both chains get neither event: moving from one child of a panel to another exits the
// first child and enters the second, while the panel stays entered. Both chains run innermost
// first.
void EventSystem::HandleEnterExit(PointerEventData& data, const ObjectPtr& target) {
    const auto oldChain = Chain(data.pointerEnter.lock());
    const auto newChain = Chain(target);
    for (const auto& object : oldChain) {
        if (Contains(newChain, object)) continue;
        ExecuteEvents::Execute<ExecuteEvents::PointerExit>(object, data);
        std::erase_if(data.hovered, [&](const auto& h) { return h.lock() == object || h.expired(); });
    }
    data.pointerEnter = target;
    for (const auto& object : newChain) {
        if (Contains(oldChain, object)) continue;
        data.hovered.push_back(object);
        ExecuteEvents::Execute<ExecuteEvents::PointerEnter>(object, data);
    }
}

void EventSystem::ProcessPress(PointerEventData& data) {
    const auto hit = data.pointerCurrentRaycast.gameObject.lock();
    data.pressed = true;
    data.eligibleForClick = true;
    data.dragging = false;
    data.delta = {0, 0};
    data.pressPosition = data.position;
    data.pointerPressRaycast = data.pointerCurrentRaycast;

    auto pressed = ExecuteEvents::ExecuteHierarchy<ExecuteEvents::PointerDown>(hit, data);
    // An object that takes no press but handles clicks is still remembered, or releasing over it
    // would raise no click.
    if (!pressed) pressed = ExecuteEvents::GetEventHandler<ExecuteEvents::PointerClick>(hit);

    const float now = Tamsel::Engine::Time::unscaledTime();
    // The gap is measured from the previous press: first presses at 1.0, 1.2 and 1.6 s give counts
    // 1, 2 and 1. Neither position nor object is compared.
    if (data.clickCount > 0 && now - data.clickTime < kMultiClickSeconds) {
        data.clickCount += 1;
    } else {
        data.clickCount = 1;
    }
    data.clickTime = now;
    data.pointerPress = pressed;
    data.rawPointerPress = hit;
    data.pointerDrag = GetDragHandler(hit);
}

void EventSystem::ProcessMove(PointerEventData& data) {
    // A touch is over objects only while it is down; the mouse hovers.
    if (data.pressed || data.pointerId == kMousePointerId) HandleEnterExit(data, data.pointerCurrentRaycast.gameObject.lock());
    if (!data.pressed) return;
    auto drag = data.pointerDrag.lock();
    if (!Tamsel::Engine::IsAlive(drag)) return;
    // The distance is taken from the press point, not the last move, so slow movement adds up;
    // with a threshold of 10, going from (0, 0) to (6, 8) begins a drag.
    if (!data.dragging && glm::distance(data.position, data.pressPosition) >= static_cast<float>(pixelDragThreshold)) {
        ExecuteEvents::Execute<ExecuteEvents::BeginDrag>(drag, data);
        data.dragging = true;
        auto pressed = data.pointerPress.lock();
        // When another object takes the drag, the pressed one gets its up now and loses the click.
        // When both are the same object, the click stays possible.
        if (pressed && pressed != drag) {
            ExecuteEvents::Execute<ExecuteEvents::PointerUp>(pressed, data);
            data.eligibleForClick = false;
            data.pointerPress.reset();
            data.rawPointerPress.reset();
        }
    }
    if (data.dragging && data.IsPointerMoving()) ExecuteEvents::Execute<ExecuteEvents::Drag>(drag, data);
}

void EventSystem::ProcessRelease(PointerEventData& data) {
    const auto hit = data.pointerCurrentRaycast.gameObject.lock();
    const auto pressed = data.pointerPress.lock();
    ExecuteEvents::Execute<ExecuteEvents::PointerUp>(pressed, data);
    const auto clickHandler = ExecuteEvents::GetEventHandler<ExecuteEvents::PointerClick>(hit);
    // The object remembered from the press must also be the click handler found under the release
    // point, so a press on one button let go over another raises no click.
    if (pressed && pressed == clickHandler && data.eligibleForClick) ExecuteEvents::Execute<ExecuteEvents::PointerClick>(pressed, data);
    if (data.dragging) ExecuteEvents::Execute<ExecuteEvents::EndDrag>(data.pointerDrag.lock(), data);

    // Reset after the events, so that their handlers still see the press and drag state.
    data.pressed = false;
    data.eligibleForClick = false;
    data.dragging = false;
    data.pointerPress.reset();
    data.rawPointerPress.reset();
    data.pointerDrag.reset();
    // A lifted touch is over nothing, so it exits what it had entered; the mouse goes on hovering.
    if (data.pointerId != kMousePointerId) HandleEnterExit(data, nullptr);
}

}  // namespace Tamsel::UI
