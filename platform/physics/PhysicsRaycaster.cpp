/*
 * Finds the colliders under a screen point by casting a ray from the camera on the same object and
 * appending what it meets to the caller's list, nearest first. The camera is looked up on each
 * call, so it may be added or removed at any time; without an enabled one nothing is appended. The
 * cast writes into a static buffer that is emptied before returning.
 */
#include "platform/physics/PhysicsRaycaster.h"

#include <cmath>
#include <glm/geometric.hpp>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/physics/Physics.h"

namespace Tamsel::Physics {

void ReadFields(Catalog::FieldReader& r, PhysicsRaycaster& c) {
    r.Read("eventMask", c.eventMask);
    r.Read("maxRayIntersections", c.maxRayIntersections);
}

namespace {
const Catalog::RegisterComponent<PhysicsRaycaster> kPhysicsRaycaster{"PhysicsRaycaster"};

std::vector<RaycastHit>& Hits() {
    static std::vector<RaycastHit> hits;
    return hits;
}
}  // namespace

PhysicsRaycaster::~PhysicsRaycaster() = default;

std::shared_ptr<Render::Camera> PhysicsRaycaster::eventCamera() const { return GetComponent<Render::Camera>(); }

int PhysicsRaycaster::finalEventMask() const {
    auto camera = eventCamera();
    // A layer must be set in both masks: culling 0110 and event 0011 leave 0010.
    return camera ? camera->cullingMask & eventMask : eventMask;
}

float PhysicsRaycaster::eventCameraDepth() const {
    auto camera = eventCamera();
    return camera ? camera->depth : 0.0f;
}

void PhysicsRaycaster::Raycast(glm::vec2 screenPoint, std::vector<UI::PointerHit>& out) const {
    auto camera = eventCamera();
    if (!camera || !camera->isActiveAndEnabled()) return;
    // Valid points run from 0 up to but not including the size: at width 800, 799.5 passes and 800
    // does not.
    if (screenPoint.x < 0 || screenPoint.y < 0 || screenPoint.x >= static_cast<float>(camera->pixelWidth()) ||
        screenPoint.y >= static_cast<float>(camera->pixelHeight())) {
        return;
    }
    const Engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    // From the near plane to the far plane along this ray (longer off the view's axis).
    auto go = camera->gameObject();
    // The cosine of the angle between the ray and the view axis. With a depth of 100 and a cosine
    // of 0.8, the far plane is 125 away along the ray.
    const float along = std::fabs(glm::dot(ray.direction, go->transform().forward()));
    const float depth = camera->farClipPlane - camera->nearClipPlane;
    const float distance = camera->orthographic || along < 1e-6f ? depth : depth / along;

    auto& hits = Hits();
    // Every hit is wanted: the buffer grows until the cast leaves room to spare.
    size_t room = std::max<size_t>(hits.size(), 16);
    int count = 0;
    for (;;) {
        hits.resize(room);
        count = Physics::RaycastNonAlloc(ray, hits, distance, finalEventMask());
        // A full buffer cannot show whether hits were cut off. With 40 hits, room goes from 16 to
        // 32 to 64, and the last pass proves the list complete.
        if (static_cast<size_t>(count) < room) break;
        room *= 2;
    }
    // Hits are already sorted, so the limit drops the farthest.
    if (maxRayIntersections > 0) count = std::min(count, maxRayIntersections);
    for (int i = 0; i < count; ++i) {
        const auto& hit = hits[static_cast<size_t>(i)];
        out.push_back({hit.gameObject(), UI::HitSource::Collider, hit.distance, screenPoint});
    }
    // The scratch hits hold no colliders between tests.
    hits.clear();
}

}  // namespace Tamsel::Physics
