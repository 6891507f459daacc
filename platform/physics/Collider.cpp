/*
 * Keeps the process-wide list of enabled colliders that the casts walk, and turns a collider's
 * settings into a world-space shape on request. Enabling adds a raw pointer to the list; disabling
 * or destruction takes it out, so no entry outlives its collider. Bounds and cast calls build the
 * shape anew from the object's current transform, so nothing needs refreshing when an object
 * moves.
 */
#include "platform/physics/Collider.h"

#include <algorithm>
#include <cmath>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Pose.h"

namespace Tamsel::Physics {
namespace {

// Never destroyed: a collider held until the process ends still leaves it safely.
std::vector<Collider*>& Enabled() {
    static auto* colliders = new std::vector<Collider*>();
    return *colliders;
}

// Erasing a pointer that is not in the list does nothing, so the destructor may run this again
// after OnDisable.
void Forget(Collider* collider) { std::erase(Enabled(), collider); }

}  // namespace

void ReadFields(Catalog::FieldReader& r, BoxCollider& c) {
    r.Read("center", c.center);
    r.Read("size", c.size);
}

void ReadFields(Catalog::FieldReader& r, SphereCollider& c) {
    r.Read("center", c.center);
    r.Read("radius", c.radius);
}

namespace {
const Catalog::RegisterComponent<BoxCollider> kBoxCollider{"BoxCollider"};
const Catalog::RegisterComponent<SphereCollider> kSphereCollider{"SphereCollider"};
}  // namespace

// A collider leaves the list when it is switched off and, at the latest, when it goes.
Collider::~Collider() { Forget(this); }

void Collider::OnEnable() {
    // A second entry would make one collider give two hits in the same cast.
    if (std::find(Enabled().begin(), Enabled().end(), this) == Enabled().end()) Enabled().push_back(this);
}

void Collider::OnDisable() { Forget(this); }

// This is the live list, not a copy: enabling or disabling a collider while looping over it
// invalidates the loop.
const std::vector<Collider*>& Collider::enabledColliders() { return Enabled(); }

BoxCollider::~BoxCollider() = default;

void BoxCollider::CloneTo(Engine::GameObject& clone) const {
    // Copying is field by field, so a setting added to the class must be added here too.
    auto copy = clone.AddComponent<BoxCollider>();
    copy->center = center;
    copy->size = size;
    copy->set_enabled(enabled());
}

BoxShape BoxCollider::shape() const {
    auto go = gameObject();
    if (!go) return {};
    // The shape is the cube [-1, 1]^3 under a matrix, hence half the size: a size of (2, 4, 6)
    // scales by (1, 2, 3).
    const glm::mat4 local = Engine::TRS(center, glm::quat(1, 0, 0, 0), size * 0.5f);
    return BoxShape::FromMatrix(go->transform().localToWorldMatrix() * local);
}

Engine::Bounds BoxCollider::bounds() const { return shape().bounds(); }

bool BoxCollider::RaycastShape(const Engine::Ray& ray, float maxDistance, ShapeHit& hit) const {
    return RayCast(ray, maxDistance, shape(), hit);
}

bool BoxCollider::BoxCastShape(const SweptBox& swept, const glm::vec3& direction, float maxDistance,
                               ShapeHit& hit) const {
    return BoxCast(swept, direction, maxDistance, shape(), hit);
}

SphereCollider::~SphereCollider() = default;

void SphereCollider::CloneTo(Engine::GameObject& clone) const {
    auto copy = clone.AddComponent<SphereCollider>();
    copy->center = center;
    copy->radius = radius;
    copy->set_enabled(enabled());
}

SphereShape SphereCollider::shape() const {
    auto go = gameObject();
    if (!go) return {};
    const auto& t = go->transform();
    // Mirroring makes a scale negative, so its magnitude counts: scale (1, -3, 2) turns radius 0.5
    // into 1.5.
    const glm::vec3 scale = glm::abs(t.lossyScale());
    return {t.TransformPoint(center), std::fabs(radius) * std::max({scale.x, scale.y, scale.z})};
}

Engine::Bounds SphereCollider::bounds() const { return shape().bounds(); }

bool SphereCollider::RaycastShape(const Engine::Ray& ray, float maxDistance, ShapeHit& hit) const {
    return RayCast(ray, maxDistance, shape(), hit);
}

bool SphereCollider::BoxCastShape(const SweptBox& swept, const glm::vec3& direction, float maxDistance,
                                  ShapeHit& hit) const {
    return BoxCast(swept, direction, maxDistance, shape(), hit);
}

}  // namespace Tamsel::Physics
