// Colliders: the shapes the physics casts find. A collider takes its shape from its own
// settings and its object's transform, rotation and scale included, at the moment of a cast;
// it counts while it is enabled on an active object, on its object's layer.
#pragma once

#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "platform/engine/Component.h"
#include "platform/engine/Instantiate.h"
#include "platform/mesh/Bounds.h"
#include "platform/physics/Shapes.h"

namespace Tamsel::Physics {

class Collider : public Engine::Component {
public:
    ~Collider() override;

    // The world box around the shape.
    virtual Engine::Bounds bounds() const = 0;
    // Where a ray or a swept box first touches the shape (distance 0 when they overlap at
    // the start); false when they do not touch within maxDistance.
    virtual bool RaycastShape(const Engine::Ray& ray, float maxDistance, ShapeHit& hit) const = 0;
    virtual bool BoxCastShape(const SweptBox& swept, const glm::vec3& direction, float maxDistance,
                              ShapeHit& hit) const = 0;

    // The colliders that count now (enabled, on active objects), in the order they were enabled.
    static const std::vector<Collider*>& enabledColliders();

protected:
    // Subclasses that override these call them first.
    void OnEnable() override;
    void OnDisable() override;
};

// A box: `center` and `size` in the object's own space.
class BoxCollider : public Collider, public Engine::ICloneableComponent {
public:
    ~BoxCollider() override;
    void CloneTo(Engine::GameObject& clone) const override;

    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};

    BoxShape shape() const;
    Engine::Bounds bounds() const override;
    bool RaycastShape(const Engine::Ray& ray, float maxDistance, ShapeHit& hit) const override;
    bool BoxCastShape(const SweptBox& swept, const glm::vec3& direction, float maxDistance,
                      ShapeHit& hit) const override;
};

// A sphere: `center` in the object's own space; the radius grows with the largest of the
// object's world scales.
class SphereCollider : public Collider, public Engine::ICloneableComponent {
public:
    ~SphereCollider() override;
    void CloneTo(Engine::GameObject& clone) const override;

    glm::vec3 center{0.0f};
    float radius = 0.5f;

    SphereShape shape() const;
    Engine::Bounds bounds() const override;
    bool RaycastShape(const Engine::Ray& ray, float maxDistance, ShapeHit& hit) const override;
    bool BoxCastShape(const SweptBox& swept, const glm::vec3& direction, float maxDistance,
                      ShapeHit& hit) const override;
};

}  // namespace Tamsel::Physics
