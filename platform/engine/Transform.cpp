/*
 * Keeps an object's place in the hierarchy and converts between its local and world pose. Only the
 * local pose is authoritative: world setters translate their value into the parent's space and
 * store it locally, then mark the subtree dirty. Reading a world value recomputes the cached
 * matrix and rotation on demand, refreshing ancestors first. Reparenting goes through the owning
 * GameObject, after which the old world pose can be restored.
 */
#include "platform/engine/Transform.h"

#include <glm/geometric.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Pose.h"
#include "platform/engine/Rotation.h"

namespace Tamsel::Engine {

const std::string& Transform::name() const { return owner_.name(); }

// Points at this transform but counts on the owner's control block, so the owner must itself be
// held by a shared_ptr.
std::shared_ptr<Transform> Transform::shared() const {
    return std::shared_ptr<Transform>(owner_.shared_from_this(), const_cast<Transform*>(this));
}

// ---------------------------------------------------------------- hierarchy

Transform* Transform::parentTransform() const {
    auto parent = parent_.lock();
    return parent ? &parent->transform() : nullptr;
}

std::shared_ptr<GameObject> Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<size_t>(index)];
}

// Searches depth first and backtracks: for "a/b" with two live children named "a", the second is
// tried when the first has no "b". Children that are no longer alive are passed over.
std::shared_ptr<GameObject> Transform::Find(const std::string& path) const {
    const auto slash = path.find('/');
    const std::string head = path.substr(0, slash);
    for (const auto& child : children_) {
        if (!child->IsAlive() || child->name() != head) continue;
        if (slash == std::string::npos) return child;
        if (auto found = child->transform().Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform& Transform::root() {
    Transform* t = this;
    while (Transform* p = t->parentTransform()) t = p;
    return *t;
}

bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->parentTransform()) {
        if (t == &ancestor) return true;
    }
    return false;
}

// An object without a parent reports 0, the same as a first child.
int Transform::GetSiblingIndex() const {
    auto parent = parent_.lock();
    if (!parent) return 0;
    const auto& list = parent->transform().children_;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].get() == &owner_) return static_cast<int>(i);
    }
    return 0;
}

// Builds the path from the leaf upward, "c", then "b/c", then "a/b/c", and discards it when the
// walk passes the top without meeting the ancestor.
std::string Transform::PathFrom(const Transform& ancestor) const {
    std::string path;
    for (const Transform* t = this; t; t = t->parentTransform()) {
        if (t == &ancestor) return path;
        path = path.empty() ? t->name() : t->name() + "/" + path;
    }
    return {};
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    SetParent(parent ? parent->owner_.shared_from_this() : nullptr, worldPositionStays);
}

void Transform::SetParent(const std::shared_ptr<GameObject>& parent, bool worldPositionStays) {
    // Both are taken before the move, because afterwards the world pose would be computed from the
    // new parent.
    const glm::mat4 world = localToWorldMatrix();
    const glm::quat worldRotation = rotation();
    owner_.SetParent(parent);
    if (parent_.lock() != parent) return;  // refused
    if (worldPositionStays) SetWorldPose(world, worldRotation);
}

// ---------------------------------------------------------------- local pose

void Transform::set_localPosition(const glm::vec3& value) {
    localPosition_ = value;
    MarkWorldDirty();
}

void Transform::set_localRotation(const glm::quat& value) {
    // Unit length matters beyond this setter: the code uses the conjugate as the inverse rotation,
    // which holds only for unit quaternions.
    localRotation_ = glm::normalize(value);
    MarkWorldDirty();
}

void Transform::set_localScale(const glm::vec3& value) {
    localScale_ = value;
    MarkWorldDirty();
}

glm::vec3 Transform::localEulerAngles() const { return EulerAngles(localRotation_); }

void Transform::set_localEulerAngles(const glm::vec3& degrees) { set_localRotation(Euler(degrees)); }

void Transform::SetLocalPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    localPosition_ = position;
    localRotation_ = glm::normalize(rotation);
    MarkWorldDirty();
}

glm::mat4 Transform::localMatrix() const { return TRS(localPosition_, localRotation_, localScale_); }

// ---------------------------------------------------------------- world pose

void Transform::MarkWorldDirty() {
    if (worldDirty_) return;  // everything below is dirty already
    worldDirty_ = true;
    inverseDirty_ = true;
    for (const auto& child : children_) child->transform().MarkWorldDirty();
}

// Recurses towards the root until it meets a clean ancestor, then fills the caches on the way back
// down.
void Transform::UpdateWorld() const {
    if (!worldDirty_) return;
    const Transform* parent = parentTransform();
    if (parent) {
        // This line must come first: the call refreshes the parent, and the next line reads the
        // parent's cached rotation directly.
        localToWorld_ = parent->localToWorldMatrix() * localMatrix();
        worldRotation_ = glm::normalize(parent->worldRotation_ * localRotation_);
    } else {
        localToWorld_ = localMatrix();
        worldRotation_ = localRotation_;
    }
    worldDirty_ = false;
    // The inverse is left until worldToLocalMatrix asks for it, so transforms that never need it
    // don't pay for the inversion.
    inverseDirty_ = true;
}

const glm::mat4& Transform::localToWorldMatrix() const {
    UpdateWorld();
    return localToWorld_;
}

const glm::mat4& Transform::worldToLocalMatrix() const {
    UpdateWorld();
    if (inverseDirty_) {
        worldToLocal_ = glm::inverse(localToWorld_);
        inverseDirty_ = false;
    }
    return worldToLocal_;
}

// glm matrices are column-major, so column 3 holds the translation.
glm::vec3 Transform::position() const { return glm::vec3(localToWorldMatrix()[3]); }

glm::quat Transform::rotation() const {
    UpdateWorld();
    return worldRotation_;
}

// Undoing the rotation leaves the scale on the diagonal: a root turned 90 degrees about Y with
// scale (2, 3, 4) gives back (2, 3, 4). Off-diagonal shear is ignored.
glm::vec3 Transform::lossyScale() const {
    const glm::mat3 unrotated = glm::mat3_cast(glm::conjugate(rotation())) * glm::mat3(localToWorldMatrix());
    return {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
}

glm::vec3 Transform::eulerAngles() const { return EulerAngles(rotation()); }

void Transform::set_position(const glm::vec3& value) {
    const Transform* parent = parentTransform();
    // With an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored
    // as (2, 0, 0).
    localPosition_ = parent ? MultiplyPoint(parent->worldToLocalMatrix(), value) : value;
    MarkWorldDirty();
}

// World rotation is parent * local, so the local one is the parent's inverse times the wanted
// value.
void Transform::set_rotation(const glm::quat& value) {
    const Transform* parent = parentTransform();
    localRotation_ = glm::normalize(parent ? glm::conjugate(parent->rotation()) * value : value);
    MarkWorldDirty();
}

void Transform::set_eulerAngles(const glm::vec3& degrees) { set_rotation(Euler(degrees)); }

void Transform::SetPositionAndRotation(const glm::vec3& position, const glm::quat& rotation) {
    set_position(position);
    set_rotation(rotation);
}

// The rotation comes separately because the matrix mixes it with scale. Under an unrotated parent
// of scale 2, a world scale of 1 becomes a local scale of 0.5. Shear that a scale along the local
// axes can't express is dropped.
void Transform::SetWorldPose(const glm::mat4& world, const glm::quat& worldRotation) {
    const Transform* parent = parentTransform();
    const glm::mat4 local = parent ? parent->worldToLocalMatrix() * world : world;
    localPosition_ = glm::vec3(local[3]);
    localRotation_ = glm::normalize(parent ? glm::conjugate(parent->rotation()) * worldRotation : worldRotation);
    // What the local rotation leaves of the local matrix is the scale along the local axes.
    const glm::mat3 unrotated = glm::mat3_cast(glm::conjugate(localRotation_)) * glm::mat3(local);
    localScale_ = {unrotated[0][0], unrotated[1][1], unrotated[2][2]};
    MarkWorldDirty();
}

glm::vec3 Transform::right() const { return rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Transform::up() const { return rotation() * glm::vec3(0, 1, 0); }
glm::vec3 Transform::forward() const { return rotation() * glm::vec3(0, 0, 1); }

glm::vec3 Transform::TransformPoint(const glm::vec3& point) const { return MultiplyPoint(localToWorldMatrix(), point); }
glm::vec3 Transform::TransformDirection(const glm::vec3& direction) const { return rotation() * direction; }
glm::vec3 Transform::TransformVector(const glm::vec3& vector) const {
    return MultiplyVector(localToWorldMatrix(), vector);
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& point) const {
    return MultiplyPoint(worldToLocalMatrix(), point);
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& direction) const {
    return glm::conjugate(rotation()) * direction;
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& vector) const {
    return MultiplyVector(worldToLocalMatrix(), vector);
}

void Transform::Translate(const glm::vec3& translation, Space relativeTo) {
    // A Self translation is turned but not scaled, so moving by (0, 0, 1) covers one world unit
    // whatever the object's scale.
    set_position(position() + (relativeTo == Space::Self ? TransformDirection(translation) : translation));
}

// The side of the multiplication picks the axes: turn on the right acts before the existing
// rotation, hence about the object's own axes; on the left it acts after the world rotation, hence
// about the world axes.
void Transform::Rotate(const glm::vec3& eulerDegrees, Space relativeTo) {
    const glm::quat turn = Euler(eulerDegrees);
    if (relativeTo == Space::Self) {
        set_localRotation(localRotation_ * turn);
    } else {
        set_rotation(turn * rotation());
    }
}

void Transform::Rotate(const glm::vec3& axis, float degrees, Space relativeTo) {
    const glm::quat turn = AngleAxis(degrees, axis);
    if (relativeTo == Space::Self) {
        set_localRotation(localRotation_ * turn);
    } else {
        set_rotation(turn * rotation());
    }
}

void Transform::LookAt(const glm::vec3& worldPosition, const glm::vec3& worldUp) {
    const glm::vec3 direction = worldPosition - position();
    // A target at the object's own position gives no direction, so the rotation stays as it is.
    if (glm::length(direction) == 0.0f) return;
    set_rotation(LookRotation(direction, worldUp));
}

}  // namespace Tamsel::Engine
