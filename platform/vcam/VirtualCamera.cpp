/*
 * Builds a camera state on each update from the object's own pose and the lens field, passed
 * through the four stages in order. At each stage the matching component changes the state first
 * and the extensions hear after it, so later stages work on all earlier changes. ApplyState takes
 * the result. The readers for the lens and the base fields serve the free-look camera as well.
 */
#include "platform/vcam/VirtualCamera.h"

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/vcam/VcamFields.h"

namespace Tamsel::Vcam {

void ReadFields(Catalog::FieldReader& r, LensSettings& l) {
    r.Read("fieldOfView", l.fieldOfView);
    r.Read("orthographicSize", l.orthographicSize);
    r.Read("nearClipPlane", l.nearClipPlane);
    r.Read("farClipPlane", l.farClipPlane);
}

void ReadBaseFields(Catalog::FieldReader& r, VirtualCameraBase& c) {
    r.Read("priority", c.priority);
    r.Read("follow", c.follow);
    r.Read("lookAt", c.lookAt);
}

void ReadFields(Catalog::FieldReader& r, VirtualCamera& c) {
    ReadBaseFields(r, c);
    r.Read("lens", c.lens);
}

namespace {
const Catalog::RegisterComponent<VirtualCamera> kVirtualCamera{"VirtualCamera"};
}  // namespace

VirtualCamera::~VirtualCamera() = default;

std::shared_ptr<CameraStage> VirtualCamera::GetStageComponent(Stage stage) const {
    auto go = gameObject();
    if (!go) return nullptr;
    for (const auto& candidate : go->GetComponents<CameraStage>()) {
        // Disabled stages are passed over, so a second one of the same kind can take the place of
        // the first.
        if (candidate->enabled() && candidate->stage() == stage) return candidate;
    }
    return nullptr;
}

void VirtualCamera::UpdateCameraState(const glm::vec3& worldUp, float deltaTime) {
    auto go = gameObject();
    if (!go) return;
    worldUp_ = worldUp;
    CameraState state;
    state.position = go->transform().position();
    state.rotation = go->transform().rotation();
    state.lens = lens;
    for (Stage stage : {Stage::Body, Stage::Aim, Stage::Noise, Stage::Finalize}) {
        // Looked up afresh on each update, so enabling or disabling a stage counts from the next
        // one. A kind with no component leaves the state unchanged.
        if (auto component = GetStageComponent(stage)) component->MutateCameraState(*this, state, deltaTime);
        InvokePostPipelineStage(stage, state, deltaTime);
    }
    ApplyState(state);
}

}  // namespace Tamsel::Vcam
