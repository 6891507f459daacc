/*
 * Hides scenery between the camera and the roles, and brings it back. LateUpdate decides whether a
 * check is due, CurrentAimPoints picks the points for the current mode, and CheckCollisionMultiPos
 * sweeps towards them and brings cullingObjects into line with the hits. That list is the sole
 * record of what is switched off, so an entry's renderers go back on before the entry is dropped.
 * Start has to run first, because it finds the camera and the layer mask.
 */
#include "room/camera/OccluderHiderBase.h"

#include <algorithm>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/catalog/SerialisedFields.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Time.h"
#include "platform/render/Frustum.h"

namespace Tamsel {

void ReadFields(Catalog::FieldReader& r, OccluderHiderBase& c) {
    r.Read("updateInterval", c.updateInterval);
    r.Read("H", c.H);
    r.Read("W", c.W);
    r.Read("Z", c.Z);
}

namespace {
void SwitchOn(const OccluderHiderBase::HiddenEntry& entry) {
    for (const auto& weak : entry.renderers) {
        if (auto renderer = weak.lock(); Engine::IsAlive(renderer)) renderer->set_enabled(true);
    }
}
}  // namespace

OccluderHiderBase::~OccluderHiderBase() = default;

void OccluderHiderBase::StartCulling(const std::shared_ptr<Engine::GameObject>& aimTarget) {
    // Sets just the mode and the aim. Scenery hidden for an earlier aim stays hidden until the
    // next check compares it with the new hits.
    isCulling = true;
    isGroupCulling = false;
    aimGO = aimTarget;
}

void OccluderHiderBase::StartCullingGroup() {
    isCulling = true;
    isGroupCulling = true;
}

void OccluderHiderBase::StopCulling() {
    isCulling = false;
    isGroupCulling = false;
    aimGO.reset();
    // Must come before the clear: once the entries are gone, nothing knows which renderers to
    // switch on again.
    for (const auto& entry : cullingObjects) SwitchOn(entry);
    cullingObjects.clear();
}

bool OccluderHiderBase::IsHiding(const Physics::Collider& collider) const {
    // The address alone is not enough, since a new collider can be allocated where a destroyed one
    // was. An expired entry therefore does not match.
    return std::any_of(cullingObjects.begin(), cullingObjects.end(),
                       [&](const HiddenEntry& e) { return e.key == &collider && !e.collider.expired(); });
}

void OccluderHiderBase::Start() {
    cam = Render::Camera::main();
    layerMask = SceneryLayerMask();
}

void OccluderHiderBase::LateUpdate() {
    if (bounds.empty()) {
        // Half sizes, so the box is centred on the role's origin: the defaults W 1, H 2, Z 1 give
        // corners at ±0.5, ±1, ±0.5. Built once; later changes to the three fields have no effect.
        const float x = W / 2, y = H / 2, z = Z / 2;
        bounds = {{x, y, z}, {x, y, -z}, {-x, y, -z}, {-x, y, z}, {x, -y, z}, {x, -y, -z}, {-x, -y, -z}, {-x, -y, z}};
    }
    if (!isCulling) return;
    auto camera = cam.lock();
    if (!Engine::IsAlive(camera)) return;
    const float now = Engine::Time::time();
    // Counted from the last frame that got past both tests. A camera that has rested longer than
    // the interval is checked in the first frame it moves.
    if (now < preUpdateTime + updateInterval) return;
    const glm::mat4& matrix = camera->gameObject()->transform().localToWorldMatrix();
    if (matrix == preCamMatrix && camera->fieldOfView == preFOV) return;
    // Recorded before the aim is looked at, so a frame without an aim object still uses up its
    // interval and its camera change.
    preFOV = camera->fieldOfView;
    preCamMatrix = matrix;
    preUpdateTime = now;

    // Single mode without an aim object (or with one that is gone): the hidden set stays.
    if (!isGroupCulling && !Engine::IsAlive(aimGO.lock())) return;
    const std::vector<glm::vec3> aims = CurrentAimPoints();
    CheckCollisionMultiPos(&aims);
}

std::vector<glm::vec3> OccluderHiderBase::CurrentAimPoints() const {
    auto camera = cam.lock();
    if (!Engine::IsAlive(camera)) return {};
    if (isGroupCulling) return GroupAimPoints(*camera);
    auto aim = aimGO.lock();
    if (!Engine::IsAlive(aim)) return {};
    return {aim->transform().position()};
}

std::vector<glm::vec3> OccluderHiderBase::GroupAimPoints(const Render::Camera& camera) const {
    const Render::FrustumPlanes planes = Render::CalculateFrustumPlanes(camera);
    const glm::vec3 eye = camera.gameObject()->transform().position();
    std::shared_ptr<Engine::Transform> farthest, nearest;
    float farDistance = -std::numeric_limits<float>::infinity();
    float nearDistance = std::numeric_limits<float>::infinity();
    for (const auto& role : GroupRoles()) {
        const glm::mat4& toWorld = role->localToWorldMatrix();
        // Grows to the world-axis box around the transformed corners. A 1 by 1 footprint turned 45
        // degrees spans about 1.41 each way, so the visibility test errs towards counting a role
        // as in view.
        glm::vec3 lo(std::numeric_limits<float>::infinity()), hi(-std::numeric_limits<float>::infinity());
        // Before the first frame the box is not built yet: the role counts as its origin.
        const std::vector<glm::vec3> origin{glm::vec3(0.0f)};
        for (const glm::vec3& corner : bounds.empty() ? origin : bounds) {
            const glm::vec3 p(toWorld * glm::vec4(corner, 1));
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        if (!Render::TestPlanesAABB(planes, Engine::Bounds::FromMinMax(lo, hi))) continue;
        const glm::vec3 d = role->position() - eye;
        // The squared distance orders the roles just as well and saves the root. The strict
        // comparisons below keep the earlier role on a tie.
        const float distance = glm::dot(d, d);
        if (distance > farDistance) {
            farDistance = distance;
            farthest = role;
        }
        if (distance < nearDistance) {
            nearDistance = distance;
            nearest = role;
        }
    }
    std::vector<glm::vec3> aims;
    if (farthest) aims.push_back(farthest->position());
    // A single visible role is both farthest and nearest and yields one aim point, not two.
    if (nearest && nearest != farthest) aims.push_back(nearest->position());
    return aims;
}

void OccluderHiderBase::CheckCollisionMultiPos(const std::vector<glm::vec3>* aimPosList) {
    // Without aim points, as when no role is in view, nothing is switched on or off.
    if (!aimPosList || aimPosList->empty()) return;
    auto camera = cam.lock();
    if (!Engine::IsAlive(camera)) return;
    const glm::vec3 origin = camera->gameObject()->transform().position();
    for (const glm::vec3& aim : *aimPosList) {
        const glm::vec3 d = aim - origin;
        const float length = glm::length(d);
        // An aim at the camera's own position has no direction; zero avoids dividing by a length
        // of 0.
        const glm::vec3 direction = length > 0.00001f ? d / length : glm::vec3(0.0f);
        // The sweep ends at the aim, so scenery behind the role does not count. raycastHits is
        // reused for each aim, which is why its hits are copied to allRaycastHit straight away.
        const int count = Physics::Physics::BoxCastNonAlloc(origin, {0.1f, 0.5f, 0.1f}, direction, raycastHits,
                                                            glm::quat(1, 0, 0, 0), length, layerMask);
        for (int i = 0; i < count; ++i) allRaycastHit.Add(raycastHits[static_cast<size_t>(i)]);
    }
    auto hitByThisCheck = [this](const Physics::Collider* collider) {
        for (int i = 0; i < allRaycastHit.Size(); ++i) {
            if (allRaycastHit[i].collider.get() == collider) return true;
        }
        return false;
    };
    // Keys are gathered first and erased afterwards, because erasing here would invalidate the
    // loop over cullingObjects. A collider hit towards either aim stays hidden.
    for (const auto& entry : cullingObjects) {
        if (entry.collider.expired() || !hitByThisCheck(entry.key)) tobeRemoved.Add(entry.key);
    }
    while (tobeRemoved.Size() > 0) {
        Physics::Collider* key = tobeRemoved.PopBack();
        auto it = std::find_if(cullingObjects.begin(), cullingObjects.end(),
                               [key](const HiddenEntry& e) { return e.key == key; });
        if (it == cullingObjects.end()) continue;
        SwitchOn(*it);
        cullingObjects.erase(it);
    }
    for (int i = 0; i < allRaycastHit.Size(); ++i) {
        const auto& collider = allRaycastHit[i].collider;
        // A collider hit towards both aims appears twice; the second time it is already in
        // cullingObjects and is passed over.
        if (!collider || IsHiding(*collider)) continue;
        HiddenEntry entry{collider.get(), collider, {}};
        for (const auto& renderer : collider->gameObject()->GetComponentsInChildren<Engine::Renderer>()) {
            renderer->set_enabled(false);
            entry.renderers.push_back(renderer);
        }
        cullingObjects.push_back(std::move(entry));
    }
    // The scratch hits hold no colliders between checks.
    for (auto& hit : raycastHits) hit = {};
    // Left in place, these hits would count in the next check and keep scenery hidden that is no
    // longer touched.
    allRaycastHit.Clear();
}

}  // namespace Tamsel
