/*
 * Sets a camera's rotation, either from two input-driven angles or from the direction to a target.
 * Both stages write only state.rotation. The target one also reads state.position, so the position
 * must be settled before it runs, or the camera looks from the wrong spot.
 */
#include "platform/vcam/AimStages.h"

#include <glm/geometric.hpp>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Rotation.h"
#include "platform/vcam/VirtualCameraBase.h"

namespace Tamsel::Vcam {

void ReadFields(Catalog::FieldReader& r, PovAim& c) {
    r.Read("verticalAxis", c.verticalAxis);
    r.Read("horizontalAxis", c.horizontalAxis);
}

void ReadFields(Catalog::FieldReader& r, LookAtAim& c) { r.Read("trackedObjectOffset", c.trackedObjectOffset); }

namespace {
const Catalog::RegisterComponent<PovAim> kPovAim{"PovAim"};
const Catalog::RegisterComponent<LookAtAim> kLookAtAim{"LookAtAim"};
}  // namespace

PovAim::PovAim() {
    verticalAxis.minValue = -70.0f;
    verticalAxis.maxValue = 70.0f;
    verticalAxis.inputAxisName = "Mouse Y";
    verticalAxis.invertInput = true;
    horizontalAxis.wrap = true;
    horizontalAxis.inputAxisName = "Mouse X";
}

PovAim::~PovAim() = default;

void PovAim::MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float deltaTime) {
    // Handed over on every call and before the updates, so a provider that appears or changes
    // later drives the axes from that same call on.
    if (auto provider = vcam.inputAxisProvider()) {
        horizontalAxis.SetInputAxisProvider(0, provider);
        verticalAxis.SetInputAxisProvider(1, provider);
    }
    horizontalAxis.Update(deltaTime);
    verticalAxis.Update(deltaTime);
    // Relative to the camera's parent, when it has one.
    glm::quat frame(1, 0, 0, 0);
    // The parent's rotation goes on the left of the product below, so both angles are measured in
    // the parent's axes and the view turns along with it.
    if (auto go = vcam.gameObject(); go && go->transform().parentTransform())
        frame = go->transform().parentTransform()->rotation();
    state.rotation = frame * Engine::Euler(verticalAxis.Value, horizontalAxis.Value, 0);
}

LookAtAim::~LookAtAim() = default;

void LookAtAim::MutateCameraState(VirtualCameraBase& vcam, CameraState& state, float) {
    auto target = vcam.LookAt();
    if (!target) return;
    // The offset is rotated with the target, so an offset of (0, 0, 1) stays one unit ahead of it
    // whichever way it faces.
    const glm::vec3 point = target->position() + target->rotation() * trackedObjectOffset;
    const glm::vec3 toward = point - state.position;
    // With the camera practically on the point there is no direction to look in; the rotation
    // already in the state is kept.
    if (glm::length(toward) < 1e-5f) return;
    state.rotation = Engine::LookRotation(toward, vcam.worldUp());
}

}  // namespace Tamsel::Vcam
