// Ray and box casts against the enabled colliders, filtered by a layer mask (bit n for layer
// n). Hits come nearest first; a collider that overlaps the cast where it starts is hit at
// distance 0 (its point is the cast's start and its normal points back along the cast).
#pragma once

#include <limits>
#include <memory>
#include <span>

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Ray.h"
#include "platform/physics/Collider.h"

namespace Tamsel::Physics {

struct RaycastHit {
    std::shared_ptr<Collider> collider;
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;

    std::shared_ptr<Engine::GameObject> gameObject() const { return collider ? collider->gameObject() : nullptr; }
};

class Physics {
public:
    static constexpr int kAllLayers = -1;
    // Every layer but "Ignore Raycast" (layer 2).
    static constexpr int kDefaultRaycastLayers = ~(1 << 2);
    static constexpr float kInfinity = std::numeric_limits<float>::infinity();

    // The nearest hit of a ray; false when it hits nothing.
    static bool Raycast(const Engine::Ray& ray, RaycastHit& hit, float maxDistance = kInfinity,
                        int layerMask = kDefaultRaycastLayers);
    // The nearest hits, as many as the buffer holds; returns how many were written.
    static int RaycastNonAlloc(const Engine::Ray& ray, std::span<RaycastHit> results, float maxDistance = kInfinity,
                               int layerMask = kDefaultRaycastLayers);
    // A box of half extents `halfExtents` turned by `orientation`, centred at `center`, moved
    // along `direction` (any length; a zero one finds only what overlaps the box at the start)
    // for at most maxDistance; the nearest hits, as many as the buffer holds.
    static int BoxCastNonAlloc(const glm::vec3& center, const glm::vec3& halfExtents, const glm::vec3& direction,
                               std::span<RaycastHit> results, const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                               float maxDistance = kInfinity, int layerMask = kDefaultRaycastLayers);
};

}  // namespace Tamsel::Physics
