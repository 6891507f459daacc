/*
 * Runs each cast in the same stages: reject unusable input, walk the enabled colliders, drop those
 * filtered out by state or layer, drop those whose world box is out of reach, then run the exact
 * shape test. Hits gather in one shared scratch list, which Deliver sorts and copies into the
 * caller's buffer. The list is reused, so a cast must be done with it before the next one begins.
 */
#include "platform/physics/Physics.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/engine/GameObject.h"

namespace Tamsel::Physics {
namespace {

// Holds a plain pointer; shared ownership is taken in Deliver, just for the hits that fit the
// buffer.
struct Found {
    Collider* collider;
    ShapeHit hit;
};

// One scratch list for every cast (they all run on the main thread, one at a time).
std::vector<Found>& Scratch() {
    // Clearing keeps the capacity, so later casts seldom allocate.
    static std::vector<Found> found;
    found.clear();
    return found;
}

bool Counts(const Collider& collider, int layerMask) {
    if (!collider.isActiveAndEnabled()) return false;
    auto go = collider.gameObject();
    // Bit n of the mask stands for layer n: with mask ~(1 << 2), layer 2 shifts down to a 0 and is
    // skipped. The layer must lie in 0 to 31, since a longer shift is undefined.
    return go && ((static_cast<unsigned>(layerMask) >> go->layer()) & 1u);
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

int Deliver(std::vector<Found>& found, std::span<RaycastHit> results) {
    // Nearest first; equal distances keep the colliders' order.
    std::stable_sort(found.begin(), found.end(),
                     [](const Found& a, const Found& b) { return a.hit.distance < b.hit.distance; });
    // The cut comes after the sort, so a short buffer keeps the nearest hits. Entries beyond the
    // count keep their old contents.
    const size_t count = std::min(found.size(), results.size());
    for (size_t i = 0; i < count; ++i) {
        auto& out = results[i];
        out.collider = std::static_pointer_cast<Collider>(found[i].collider->shared_from_this());
        out.point = found[i].hit.point;
        out.normal = found[i].hit.normal;
        out.distance = found[i].hit.distance;
    }
    return static_cast<int>(count);
}

}  // namespace

int Physics::RaycastNonAlloc(const Engine::Ray& ray, std::span<RaycastHit> results, float maxDistance, int layerMask) {
    // NaN needs its own check because it compares false with everything; an infinite distance is
    // allowed.
    if (results.empty() || !Finite(ray.origin) || !Finite(ray.direction) || ray.direction == glm::vec3(0.0f) ||
        std::isnan(maxDistance) || maxDistance < 0) {
        return 0;
    }
    auto& found = Scratch();
    for (Collider* collider : Collider::enabledColliders()) {
        if (!Counts(*collider, layerMask)) continue;
        if (!RayMeetsBounds(ray, maxDistance, collider->bounds())) continue;
        ShapeHit hit;
        if (collider->RaycastShape(ray, maxDistance, hit)) found.push_back({collider, hit});
    }
    return Deliver(found, results);
}

bool Physics::Raycast(const Engine::Ray& ray, RaycastHit& hit, float maxDistance, int layerMask) {
    // On a miss nothing is written, so hit keeps what it held.
    return RaycastNonAlloc(ray, std::span<RaycastHit>(&hit, 1), maxDistance, layerMask) == 1;
}

int Physics::BoxCastNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                             std::span<RaycastHit> results, const glm::quat& orientation, float maxDistance,
                             int layerMask) {
    if (results.empty() || !Finite(center) || !Finite(halfExtents) || !Finite(direction) || std::isnan(maxDistance) ||
        maxDistance < 0) {
        return 0;
    }
    const glm::vec3 unit = Engine::Ray::Normalised(direction);
    // Without a direction the box stays where it is: only what it overlaps counts.
    const float reach = unit == glm::vec3(0.0f) ? 0.0f : maxDistance;
    const float turn = glm::length(orientation);
    // The shape code needs a unit quaternion, as it uses the conjugate for the inverse. (2, 0, 0,
    // 0) becomes (1, 0, 0, 0); a zero or non-finite one becomes no rotation.
    const glm::quat rotation = std::isfinite(turn) && turn > 1e-12f ? orientation / turn : glm::quat(1, 0, 0, 0);
    const SweptBox swept{center, glm::abs(halfExtents), rotation};
    // Infinity times a zero direction component is NaN, which would spoil the bounds, so a huge
    // finite length stands in here. The exact test below still gets the real reach.
    const Engine::Bounds sweptBounds = SweptBounds(swept, unit, std::isfinite(reach) ? reach : 1e30f);
    auto& found = Scratch();
    for (Collider* collider : Collider::enabledColliders()) {
        if (!Counts(*collider, layerMask)) continue;
        if (!BoundsOverlap(sweptBounds, collider->bounds())) continue;
        ShapeHit hit;
        if (collider->BoxCastShape(swept, unit, reach, hit)) found.push_back({collider, hit});
    }
    return Deliver(found, results);
}

}  // namespace Tamsel::Physics
