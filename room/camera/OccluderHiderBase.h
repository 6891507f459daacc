// What the room's occluder hiders share. At most once per interval, and only after the main
// camera moved, turned or zoomed, a hider sweeps a thin box from the camera to each aim point
// (one role in single mode; the farthest and nearest of its roles in view in group mode),
// switches off the renderers under every scenery collider the box touches, and switches them
// on again once their collider is no longer touched. A hider names the roles group mode
// considers and the scenery layers that count.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include "core/pool/QuickList.h"
#include "platform/engine/Component.h"
#include "platform/engine/Transform.h"
#include "platform/mesh/Renderer.h"
#include "platform/physics/Physics.h"
#include "platform/render/Camera.h"

namespace Tamsel {
namespace Catalog {
class FieldReader;
}

class OccluderHiderBase : public Engine::Component {
public:
    // A hiding collider with the renderers switched off for it, in the order they were hidden.
    struct HiddenEntry {
        Physics::Collider* key = nullptr;
        std::weak_ptr<Physics::Collider> collider;
        std::vector<std::weak_ptr<Engine::Renderer>> renderers;
    };
    static constexpr int kMaxHitsPerAim = 20;

    ~OccluderHiderBase() override;

    bool isCulling = false;
    bool isGroupCulling = false;
    std::weak_ptr<Engine::GameObject> aimGO;
    std::vector<HiddenEntry> cullingObjects;
    int layerMask = 0;
    std::weak_ptr<Render::Camera> cam;
    float updateInterval = 0.1f;
    float preUpdateTime = 0;
    glm::mat4 preCamMatrix{0.0f};
    float preFOV = 0;
    std::vector<glm::vec3> bounds;  // the role box's corners, built on the first frame
    float H = 2;
    float W = 1;
    float Z = 1;
    std::array<Physics::RaycastHit, kMaxHitsPerAim> raycastHits;
    Common::QuickList<Physics::Collider*> tobeRemoved;
    Common::QuickList<Physics::RaycastHit> allRaycastHit;

    void StartCulling(const std::shared_ptr<Engine::GameObject>& aimTarget);
    void StartCullingGroup();
    void StopCulling();
    void CheckCollisionMultiPos(const std::vector<glm::vec3>* aimPosList);

    bool IsHiding(const Physics::Collider& collider) const;
    // The points a check now would aim at (group or single mode).
    std::vector<glm::vec3> CurrentAimPoints() const;

protected:
    // The roles group mode considers, in order, every one still there.
    virtual std::vector<std::shared_ptr<Engine::Transform>> GroupRoles() const = 0;
    // The layers whose colliders hide, taken when the hider first runs.
    virtual int SceneryLayerMask() const = 0;

    void Start() override;
    void LateUpdate() override;

private:
    std::vector<glm::vec3> GroupAimPoints(const Render::Camera& camera) const;
};
// The fields a scene sets: updateInterval, H, W, Z.
void ReadFields(Catalog::FieldReader& r, OccluderHiderBase& c);

}  // namespace Tamsel
