/*
 * Places a camera on a circle round its follow target, with height and radius mixed from three
 * orbits, and turns it towards its aim. Each update moves the two input axes first, then sets the
 * position and lets extensions hear the Body stage. Aiming comes after that, so it starts from
 * whatever position an extension has left. The later stages may still change the rotation before
 * ApplyState takes the result.
 */
#include "platform/vcam/FreeLookCamera.h"

#include <glm/geometric.hpp>

#include "platform/catalog/ComponentRegistry.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Mathf.h"
#include "platform/engine/Rotation.h"
#include "platform/vcam/InputAxisProvider.h"
#include "platform/vcam/VcamFields.h"

namespace Tamsel::Vcam {

void ReadFields(Catalog::FieldReader& r, Orbit& o) {
    r.Read("height", o.height);
    r.Read("radius", o.radius);
}

void ReadFields(Catalog::FieldReader& r, FreeLookCamera& c) {
    ReadBaseFields(r, c);
    r.Read("lens", c.lens);
    r.Read("topRig", c.orbits[FreeLookCamera::kTop]);
    r.Read("middleRig", c.orbits[FreeLookCamera::kMiddle]);
    r.Read("bottomRig", c.orbits[FreeLookCamera::kBottom]);
    r.Read("xAxis", c.xAxis);
    r.Read("yAxis", c.yAxis);
}

namespace {
const Catalog::RegisterComponent<FreeLookCamera> kFreeLook{"FreeLookCamera"};
}  // namespace

FreeLookCamera::FreeLookCamera() {
    // Wrapping over the default -180 to 180 lets the camera circle without end.
    xAxis.wrap = true;
    xAxis.inputAxisName = "Mouse X";
    yAxis.minValue = 0.0f;
    yAxis.maxValue = 1.0f;
    yAxis.Value = 0.5f;
    // This axis spans 0 to 1 rather than degrees, so its speed is far below the default 300.
    yAxis.maxSpeed = 2.0f;
    yAxis.inputAxisName = "Mouse Y";
    yAxis.invertInput = true;
}

FreeLookCamera::~FreeLookCamera() = default;

Orbit FreeLookCamera::OrbitAt(float vertical) const {
    const float v = Engine::Mathf::Clamp01(vertical);
    const Orbit& from = v <= 0.5f ? orbits[kBottom] : orbits[kMiddle];
    const Orbit& to = v <= 0.5f ? orbits[kMiddle] : orbits[kTop];
    // Each half of the range is stretched to 0 to 1. With the default orbits, 0.75 gives t = 0.5
    // between middle and top: height 2.25, radius 3.
    const float t = v <= 0.5f ? v * 2.0f : (v - 0.5f) * 2.0f;
    return {Engine::Mathf::Lerp(from.height, to.height, t), Engine::Mathf::Lerp(from.radius, to.radius, t)};
}

void FreeLookCamera::UpdateCameraState(const glm::vec3& worldUp, float deltaTime) {
    auto go = gameObject();
    if (!go) return;
    worldUp_ = worldUp;
    // Bound again on each update, so a provider that appears later is picked up.
    if (auto provider = inputAxisProvider()) {
        xAxis.SetInputAxisProvider(0, provider);
        yAxis.SetInputAxisProvider(1, provider);
    }
    xAxis.Update(deltaTime);
    yAxis.Update(deltaTime);

    CameraState state;
    state.position = go->transform().position();
    state.rotation = go->transform().rotation();
    state.lens = lens;
    if (auto target = Follow()) {
        const Orbit orbit = OrbitAt(yAxis.Value);
        // The heading turns about the world's y axis and ignores the target's own rotation. With
        // the default orbits, heading 0 and vertical 0.5 give the offset (0, 1.5, -4).
        state.position = target->position() +
                         Engine::AngleAxis(xAxis.Value, {0, 1, 0}) * glm::vec3(0.0f, orbit.height, -orbit.radius);
    }
    InvokePostPipelineStage(Stage::Body, state, deltaTime);
    auto aimAt = LookAt() ? LookAt() : Follow();
    if (aimAt) {
        const glm::vec3 toward = aimAt->position() - state.position;
        // A target at the camera's own place gives no direction to look in, so the rotation is
        // left alone.
        if (glm::length(toward) > 1e-5f) state.rotation = Engine::LookRotation(toward, worldUp);
    }
    for (Stage stage : {Stage::Aim, Stage::Noise, Stage::Finalize}) InvokePostPipelineStage(stage, state, deltaTime);
    ApplyState(state);
}

}  // namespace Tamsel::Vcam
