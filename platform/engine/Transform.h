// The transform of a scene object: its place in the hierarchy and its pose.
//
// The world is left-handed with +y up and +z forward (+x right). A pose is a position, a
// rotation (a unit quaternion) and a scale along the object's own axes; the local pose is
// relative to the parent, the world pose is the product of the poses from the root down.
// Both matrices are cached and recomputed only after a pose above or at the object changed.
//
// Rotations compose like matrices: q1 * q2 turns by q2 first, then by q1. Euler angles are
// in degrees and applied Z, then X, then Y (about the parent's axes); read back they lie in
// [0, 360).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/quaternion.hpp>
#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

namespace Tamsel::Engine {

class GameObject;
class Engine;

enum class Space { World, Self };

class Transform {
public:
    explicit Transform(GameObject& owner) : owner_(owner) {}
    Transform(const Transform&) = delete;
    Transform& operator=(const Transform&) = delete;

    GameObject& gameObject() const { return owner_; }
    const std::string& name() const;
    // A handle that keeps the owning object alive (it shares the object's ownership).
    std::shared_ptr<Transform> shared() const;

    // --- hierarchy
    std::shared_ptr<GameObject> parent() const { return parent_.lock(); }
    // The parent's transform; none at the root.
    Transform* parentTransform() const;
    // A stable copy of the children, in order.
    std::vector<std::shared_ptr<GameObject>> children() const { return children_; }
    // The live list itself, for walks that run no code which could change it.
    const std::vector<std::shared_ptr<GameObject>>& childList() const { return children_; }
    int childCount() const { return static_cast<int>(children_.size()); }
    std::shared_ptr<GameObject> GetChild(int index) const;
    // The first child with that name, or a path of names separated by '/'.
    std::shared_ptr<GameObject> Find(const std::string& path) const;
    // The topmost transform above this one (itself at the root).
    Transform& root();
    bool IsChildOf(const Transform& ancestor) const;  // true for itself too
    int GetSiblingIndex() const;
    // The names from `ancestor` (excluded) down to this transform, joined by '/'; empty for
    // the ancestor itself or when it is not above this one.
    std::string PathFrom(const Transform& ancestor) const;

    // Moves the object under `parent` (none: to the root of its scene). worldPositionStays
    // keeps the world position, rotation and, as far as a scale along the new local axes can,
    // the world scale; otherwise the local pose is kept and the world pose follows the parent.
    // Refused moves (see GameObject::SetParent) change nothing.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetParent(const std::shared_ptr<GameObject>& parent, bool worldPositionStays = true);

    // --- local pose
    const glm::vec3& localPosition() const { return localPosition_; }
    const glm::quat& localRotation() const { return localRotation_; }
    const glm::vec3& localScale() const { return localScale_; }
    void set_localPosition(const glm::vec3& value);
    void set_localRotation(const glm::quat& value);
    void set_localScale(const glm::vec3& value);
    glm::vec3 localEulerAngles() const;
    void set_localEulerAngles(const glm::vec3& degrees);
    void SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    // The local matrix: translation * rotation * scale.
    glm::mat4 localMatrix() const;

    // --- world pose
    glm::vec3 position() const;
    glm::quat rotation() const;
    // The world scale that remains once the world rotation is taken out of the world matrix
    // (exact unless a rotated child sits under a non-uniform scale).
    glm::vec3 lossyScale() const;
    glm::vec3 eulerAngles() const;
    void set_position(const glm::vec3& value);
    void set_rotation(const glm::quat& value);
    void set_eulerAngles(const glm::vec3& degrees);
    void SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation);
    const glm::mat4& localToWorldMatrix() const;
    const glm::mat4& worldToLocalMatrix() const;

    // The object's own axes in world space.
    glm::vec3 right() const;
    glm::vec3 up() const;
    glm::vec3 forward() const;

    // Points take position, rotation and scale; directions only the rotation; vectors the
    // rotation and scale.
    glm::vec3 TransformPoint(const glm::vec3& point) const;
    glm::vec3 TransformDirection(const glm::vec3& direction) const;
    glm::vec3 TransformVector(const glm::vec3& vector) const;
    glm::vec3 InverseTransformPoint(const glm::vec3& point) const;
    glm::vec3 InverseTransformDirection(const glm::vec3& direction) const;
    glm::vec3 InverseTransformVector(const glm::vec3& vector) const;

    void Translate(const glm::vec3& translation, Space relativeTo = Space::Self);
    // Turns by Euler angles (Z, X, Y) about the own axes or the world axes.
    void Rotate(const glm::vec3& eulerDegrees, Space relativeTo = Space::Self);
    void Rotate(const glm::vec3& axis, float degrees, Space relativeTo = Space::Self);
    // Turns the forward axis toward a world point, the up axis toward worldUp.
    void LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp = glm::vec3(0, 1, 0));

private:
    friend class GameObject;
    friend class Engine;

    // The world pose of this transform and everything below it must be recomputed.
    void MarkWorldDirty();
    void UpdateWorld() const;
    // Sets the local pose so that the world matrix becomes `world` with world rotation `rotation`.
    void SetWorldPose(const glm::mat4& world, const glm::quat& rotation);

    GameObject& owner_;
    std::weak_ptr<GameObject> parent_;
    std::vector<std::shared_ptr<GameObject>> children_;

    glm::vec3 localPosition_{0.0f};
    glm::quat localRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 localScale_{1.0f};

    // World cache: valid while worldDirty_ is false. A clean transform has a clean parent, so
    // marking stops at a transform that is dirty already.
    mutable glm::mat4 localToWorld_{1.0f};
    mutable glm::mat4 worldToLocal_{1.0f};
    mutable glm::quat worldRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    mutable bool worldDirty_ = true;
    mutable bool inverseDirty_ = true;
};

}  // namespace Tamsel::Engine
